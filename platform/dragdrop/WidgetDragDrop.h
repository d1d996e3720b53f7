#pragma once

#include "dragdrop/DragDrop.h"
#include "dragdrop/DragRunner.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace zor::dragdrop {

// The drag-and-drop component of one widget: it watches the widget's drag
// events through an event filter (the widget is never subclassed) and starts
// drags from it through a drag runner.
//
// On Qt a refused drag enter is final: the widget gets no move or drop events
// for that drag, where TDragDrop alone would still answer moves with copy.
// Qt's drag loop decides itself when to drop or cancel, so QueryContinueDrag
// is not asked; GiveFeedback is told each change of the drop action.
class WidgetDragDrop : public TDragDrop {
public:
    WidgetDragDrop();
    ~WidgetDragDrop() override;

    QWidget* Control() const { return control_; }
    // Makes control the drop target in place of the current one; null for
    // none. A control destroyed first is left alone.
    void SetControl(QWidget* control);
    // None: the window system's drag.
    void SetDragRunner(std::shared_ptr<DragRunner> runner);

protected:
    // Without a control there is nothing to drag from.
    DropEffects RunDrag(const std::shared_ptr<TDataObject>& data, DropEffects allowed) override;

private:
    class TargetFilter;

    void RegisterTarget();
    void RevokeTarget();

    std::unique_ptr<TargetFilter> filter_;
    QPointer<QWidget> control_;
    bool controlAcceptedDrops_ = false;
    std::shared_ptr<DragRunner> runner_;
};

} // namespace zor::dragdrop
