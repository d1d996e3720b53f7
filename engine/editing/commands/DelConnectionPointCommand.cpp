/*
 * Deletes a connection point and keeps connectors consistent with it. Execute saves the point,
 * detaches or renumbers the connector ends on that index or later ones, and removes the point.
 * Undo inserts the point at the same index and sets the saved ends back. Both run under a notice
 * hold, then clear marks and refresh the selection.
 */
#include "editing/commands/DelConnectionPointCommand.h"

#include "editing/commands/AddConnectionPointCommand.h"
#include "editing/selection/SelectedObjects.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"

namespace zor {

TDelConnectionPointCommand::TDelConnectionPointCommand(IEditContext& context, TElement& element, int index)
    : context_(context), element_(element), index_(index) {
    RequireConnectionPoint(element, index);
}

void TDelConnectionPointCommand::Execute() {
    const TNoticeHold hold(context_.Document().Notices());
    TCADPoints& points = element_.GetConnectionPoints();
    // The range is checked again here because the points may have changed since construction. When
    // the index is out of range, nothing is removed and Undo leaves the points alone.
    deleted_ = index_ >= 0 && index_ < points.GetCount();
    if (deleted_) {
        points.GetPoint(index_, removed_);
        RenumberEnds();
        points.Delete(index_);
        element_.Changed();
    }
    context_.ClearMarks();
    context_.Selection().SetSelectedConnectionPoint(-1);
    context_.Selection().Refresh();
}

void TDelConnectionPointCommand::Undo() {
    const TNoticeHold hold(context_.Document().Notices());
    if (deleted_) {
        element_.GetConnectionPoints().Insert(index_, removed_);
        RestoreEnds();
        element_.Changed();
    }
    context_.ClearMarks();
    context_.Selection().Refresh();
}

void TDelConnectionPointCommand::RenumberEnds() {
    ends_.clear();
    // Copied: detaching an end takes the connector out of the element's list.
    const std::vector<TElement*> connectors = element_.GetConnectors().Items();
    for (TElement* entry : connectors) {
        auto* connector = dynamic_cast<TConnectorElement*>(entry);
        if (!connector)
            continue;
        for (const bool begin : {true, false}) {
            TElement* end = begin ? connector->GetBeginElement() : connector->GetEndElement();
            const std::int32_t index = begin ? connector->GetBeginIndex() : connector->GetEndIndex();
            // Ends on earlier points keep their numbers. Example: deleting point 2 leaves an end
            // on 1 as it is, detaches an end on 2 with index -1, and makes an end on 4 an end on
            // 3.
            if (end != &element_ || index < index_)
                continue;
            const bool detach = index == index_;
            ends_.push_back({connector, begin, detach, index});
            const std::int32_t renumbered = detach ? -1 : index - 1;
            if (begin) {
                if (detach)
                    connector->SetBeginElement(nullptr);
                connector->SetBeginIndex(renumbered);
            } else {
                if (detach)
                    connector->SetEndElement(nullptr);
                connector->SetEndIndex(renumbered);
            }
        }
    }
}

void TDelConnectionPointCommand::RestoreEnds() {
    // Each record holds the end's index from before the renumbering, so setting it and reattaching
    // the detached ends reverses RenumberEnds.
    for (auto it = ends_.rbegin(); it != ends_.rend(); ++it) {
        if (it->begin) {
            if (it->detached)
                it->connector->SetBeginElement(&element_);
            it->connector->SetBeginIndex(it->index);
        } else {
            if (it->detached)
                it->connector->SetEndElement(&element_);
            it->connector->SetEndIndex(it->index);
        }
    }
}

} // namespace zor
