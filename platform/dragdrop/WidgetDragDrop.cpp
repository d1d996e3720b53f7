/*
 * Ties a TDragDrop to one QWidget. As a drop target, a TargetFilter installed on the control takes
 * its drag enter, move, drop and leave events, calls the matching TDragDrop entry point, and
 * accepts or ignores the Qt event from the result. The data object made on enter stays in the
 * filter until leave, drop or a refused enter. As a source, RunDrag wraps the data object in
 * DataObjectMimeData and hands it to a drag runner. SetControl revokes the old control before
 * registering the new one, and revoking restores the control's own acceptDrops setting.
 */
#include "dragdrop/WidgetDragDrop.h"

#include "dragdrop/DataObjectMimeData.h"
#include "dragdrop/MimeDataObject.h"
#include "dragdrop/QDragRunner.h"
#include "dragdrop/QtDropEffects.h"

#include <QDragMoveEvent>
#include <QDropEvent>

namespace zor::dragdrop {

// Turns the control's drag events into the target's entry points. The widget
// does not see them: the answer is given here.
class WidgetDragDrop::TargetFilter : public QObject {
public:
    explicit TargetFilter(WidgetDragDrop& owner) : owner_(owner) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events for any other object pass through untouched.
        if (watched != owner_.control_)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        // Enter and move events derive from QDropEvent in Qt, so the static cast holds for all
        // three.
        case QEvent::Drop: Deliver(*static_cast<QDropEvent*>(event)); return true;
        case QEvent::DragLeave:
            // The kept data object is released before the owner hears of the leave.
            dragData_.reset();
            owner_.DragLeave();
            return true;
        default: return false;
        }
    }

private:
    // effect goes in as the source's allowed effects and comes back as the target's choice. The
    // catch-all lets no exception leave Qt's event dispatch.
    void Deliver(QDropEvent& event) noexcept {
        try {
            const QPoint at = event.position().toPoint();
            const KeyState keys = KeyStateFromQt(event.modifiers(), event.buttons());
            DropEffects effect = DropEffectsFromQt(event.possibleActions());
            HRESULT result = com::S_OK;
            if (event.type() == QEvent::DragEnter) {
                // Kept until the drag leaves or drops: handlers may hold on
                // to the data object for the whole drag.
                dragData_ = DataObjectOf(event.mimeData());
                result = owner_.DragEnter(*dragData_, keys, at.x(), at.y(), effect);
            } else if (event.type() == QEvent::DragMove) {
                result = owner_.DragOver(keys, at.x(), at.y(), effect);
            } else {
                // The drop reads from the drop event's own MIME data, not from the object kept
                // since enter.
                auto data = DataObjectOf(event.mimeData());
                dragData_.reset();
                result = owner_.Drop(*data, keys, at.x(), at.y(), effect);
            }
            // For example, S_OK with move|link sets MoveAction and accepts. S_OK with no effect,
            // or any failure, refuses.
            const Qt::DropAction action = QtDropAction(effect);
            if (com::Succeeded(result) && action != Qt::IgnoreAction) {
                event.setDropAction(action);
                event.accept();
            } else {
                Refuse(event);
            }
        } catch (...) {
            Refuse(event);
        }
    }

    // A refused enter ends the drag here: nothing else comes for it.
    void Refuse(QDropEvent& event) noexcept {
        // Only a refused enter releases the data; a refused move keeps it for later moves of the
        // same drag.
        if (event.type() == QEvent::DragEnter)
            dragData_.reset();
        event.ignore();
    }

    WidgetDragDrop& owner_;
    std::shared_ptr<TDataObject> dragData_;
};

// The filter is made once and lives as long as this object, so the pointer installed on each
// control stays valid.
WidgetDragDrop::WidgetDragDrop() : filter_(std::make_unique<TargetFilter>(*this)) {}

WidgetDragDrop::~WidgetDragDrop() {
    RevokeTarget();
}

void WidgetDragDrop::SetControl(QWidget* control) {
    // Setting the same control again changes nothing.
    if (control == control_)
        return;
    RevokeTarget();
    control_ = control;
    RegisterTarget();
}

void WidgetDragDrop::SetDragRunner(std::shared_ptr<DragRunner> runner) {
    runner_ = std::move(runner);
}

void WidgetDragDrop::RegisterTarget() {
    if (!control_)
        return;
    // Saved so that RevokeTarget can return the widget to how it was.
    controlAcceptedDrops_ = control_->acceptDrops();
    control_->setAcceptDrops(true);
    control_->installEventFilter(filter_.get());
}

void WidgetDragDrop::RevokeTarget() {
    // control_ is a QPointer, so a widget destroyed first reads null here and is left alone.
    if (!control_)
        return;
    control_->removeEventFilter(filter_.get());
    control_->setAcceptDrops(controlAcceptedDrops_);
}

DropEffects WidgetDragDrop::RunDrag(const std::shared_ptr<TDataObject>& data, DropEffects allowed) {
    if (!control_)
        return DROPEFFECT_NONE;
    // Held for the whole drag, should a handler replace it meanwhile.
    const std::shared_ptr<DragRunner> runner = runner_ ? runner_ : std::make_shared<QDragRunner>();
    const Qt::DropAction action =
        runner->Run(control_, std::make_unique<DataObjectMimeData>(data), QtDropActions(allowed),
                    [this](Qt::DropAction changed) { GiveFeedback(DropEffectsFromQt(changed)); });
    // A cancelled drag returns IgnoreAction, which has no bits and maps to DROPEFFECT_NONE.
    return DropEffectsFromQt(action);
}

} // namespace zor::dragdrop
