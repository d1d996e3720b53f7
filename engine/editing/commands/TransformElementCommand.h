#pragma once

#include "editing/history/Command.h"
#include "editing/history/EditContext.h"
#include "editing/history/ElementSnapshot.h"

#include "editing/history/UndoCaptions.h"
#include "model/elements/GeometryTransform.h"

#include <optional>
#include <string>

namespace zor {

class TElement;

// Moves, scales, turns or mirrors one element (with its labels, connection
// points, sockets and members) by a transform recorded when the command is
// made, and its connectors follow it. Undo gives back exactly the shapes all
// these had. A connector itself is left as it is.
class TTransformElementCommand : public TCommand {
public:
    TTransformElementCommand(IEditContext& context, TElement& element);

    std::string GetCaption() const override { return UndoCaption(TUndoCaption::Transform); }
    void Execute() override;
    void Undo() override;
    std::optional<std::int32_t> TransformedElementID() const override;
    // A connector, or shapes the transform leaves as they were (as far out
    // as a damaged file may put them, an offset is lost in their rounding).
    bool ChangedNothing() const override { return !before_ || before_->Unchanged(); }

    TElement& Element() const { return element_; }
    TGeometryTransform& Transform() { return transform_; }

protected:
    IEditContext& Context() const { return context_; }
    // A transform with a value that is not a finite number, or a factor of 0,
    // would leave points that no undo brings back.
    static void Require(bool valid, const char* what);

    // Between noting the shapes and transforming: the rotation adds its angle.
    virtual void BeforeTransform() {}

private:
    IEditContext& context_;
    TElement& element_;
    TGeometryTransform transform_;
    std::optional<TShapesSnapshot> before_;
};

class TMoveElementCommand : public TTransformElementCommand {
public:
    // std::invalid_argument for an offset that is not finite.
    TMoveElementCommand(IEditContext& context, TElement& element, const TCADPoint& offset);
    std::string GetCaption() const override { return UndoCaption(TUndoCaption::MoveElements); }
    const TCADPoint& Offset() const { return offset_; }

private:
    TCADPoint offset_;
};

class TScaleElementCommand : public TTransformElementCommand {
public:
    // Scales as far as the element's top group lets its width and height
    // change. std::invalid_argument for a factor of 0 or any value not finite.
    TScaleElementCommand(IEditContext& context, TElement& element, const TCADPoint& origin, double factorX,
                         double factorY);
    std::string GetCaption() const override { return UndoCaption(TUndoCaption::Resize); }
};

class TRotateElementCommand : public TTransformElementCommand {
public:
    // Degrees, counter-clockwise. std::invalid_argument for values not finite.
    TRotateElementCommand(IEditContext& context, TElement& element, const TCADPoint& centre, double degrees);
    std::string GetCaption() const override { return UndoCaption(TUndoCaption::Rotate); }
    double Radians() const { return radians_; }

protected:
    void BeforeTransform() override;

private:
    double radians_;
};

class TMirrorElementCommand : public TTransformElementCommand {
public:
    // A switch is on when not 0; see TGeometryTransform::Mirror.
    TMirrorElementCommand(IEditContext& context, TElement& element, const TCADPoint& centre, double firstAxis,
                          double secondAxis);
    std::string GetCaption() const override { return UndoCaption(TUndoCaption::Mirror); }
};

} // namespace zor
