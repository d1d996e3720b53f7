#pragma once

#include "model/math/CADMatrix.h"
#include "model/math/CADTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zor {

class TElement;
class TGeometry;

// The shape of one element as it is stored: its geometry's points (a whole
// copy of a composite geometry), its connection points and its angle.
class TShapeSnapshot {
public:
    explicit TShapeSnapshot(const TElement& element);
    TShapeSnapshot(TShapeSnapshot&&) noexcept;
    TShapeSnapshot& operator=(TShapeSnapshot&&) noexcept;
    ~TShapeSnapshot();
    // Puts everything back exactly, the angle without passing it to members.
    void Restore(TElement& element) const;
    // The element's shape is this one, bit for bit.
    bool Matches(const TElement& element) const;

private:
    std::optional<TCADArrayPoint> points_;
    std::optional<TCADMatrix> pictureMatrix_;
    std::unique_ptr<TGeometry> composite_;
    TCADArrayPoint connectionPoints_;
    double angle_ = 0;
};

// The shapes of the elements an edit changes, put back exactly by Restore.
// Undoing an edit from a snapshot, rather than by the opposite edit, loses
// nothing: the inverse of a turn is not exact in floating point, and no
// opposite drag brings back a collapsed line or a path that tidying shortened.
class TShapesSnapshot {
public:
    // Each element once; later additions of one already held are ignored.
    void Add(TElement& element);
    // The element and its labels.
    void AddWithLabels(TElement& element);
    // All that moves with the element when it is transformed: its labels, its
    // members (nested), the connector sockets that sit on any of them, and the
    // connectors that follow all these.
    void AddWithFollowers(TElement& element);
    void Restore() const;
    // Every element has the shape noted, bit for bit: Restore would change nothing.
    bool Unchanged() const;
    // Tells the document of each element that it changed, or before that,
    // that it is about to.
    void Changed() const;
    void Changing() const;
    bool Holds(const TElement* element) const { return held_.count(element) != 0; }

private:
    std::vector<std::pair<TElement*, TShapeSnapshot>> shapes_;
    std::unordered_set<const TElement*> held_;
};

// Calls visit once for the element and each element that moves with it when
// it is transformed (see AddWithFollowers), owners before what they own.
void ForEachFollower(TElement& element, const std::function<void(TElement&)>& visit);
// Tells the document that the connectors following the element changed: they
// were routed anew.
void ConnectorsChanged(TElement& element);

} // namespace zor
