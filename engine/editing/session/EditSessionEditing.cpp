// Adding and deleting elements, labels and connection points; layers and
// selecting everything.

#include "editing/session/EditSession.h"

#include "editing/commands/AddConnectionPointCommand.h"
#include "editing/commands/AddElementCommand.h"
#include "editing/commands/AddElementLabelCommand.h"
#include "editing/commands/DelConnectionPointCommand.h"
#include "editing/commands/DelElementCommand.h"
#include "editing/commands/LabelSizing.h"
#include "editing/commands/MoveElementToLayerCommand.h"
#include "editing/commands/UpdateConnecotrSocketRelationCommand.h"
#include "editing/commands/UpdateConnectionPointCommand.h"
#include "editing/commands/UpdateConnectorRelationCommand.h"
#include "editing/commands/UpdateElementLabelCommand.h"
#include "editing/history/CommandGroup.h"
#include "editing/history/UndoCaptions.h"
#include "model/connectors/ConnectorElement.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/document/CADViewData.h"
#include "model/elements/LabelElement.h"
#include "model/geometry/TextGeometry.h"
#include "model/styles/StyleProperties.h"

#include <algorithm>
#include <unordered_set>

namespace zor {

namespace {

bool IsDescendant(const TElement& element, const TElement& ancestor) {
    int depth = 0;
    for (const TElement* up = element.GetParent(); up && depth <= kMaxElementNesting; up = up->GetParent(), ++depth)
        if (up == &ancestor)
            return true;
    return false;
}

// The connectors and sockets listed by the element and by its members, each
// once, leaving out those that are members of the element themselves (they
// go with it).
std::vector<TElement*> OutsideConnectors(TElement& element) {
    std::vector<TElement*> found;
    std::unordered_set<const TElement*> seen;
    const auto collect = [&](auto& self, TElement& from, int depth) -> void {
        for (TElement* entry : from.GetConnectors().Items())
            if (!IsDescendant(*entry, element) && seen.insert(entry).second)
                found.push_back(entry);
        if (depth < kMaxElementNesting)
            for (TElement* child : from.GetChildren().Items())
                if (child->GetParent() == &from)
                    self(self, *child, depth + 1);
    };
    collect(collect, element, 0);
    return found;
}

// Centre of a label of size d at a position around the owner's extent r.
TCADPoint LabelCentre(const TCADRect& r, const TCADPoint& d, int position) {
    const double midX = (r.Left + r.Right) / 2;
    const double midY = (r.Top + r.Bottom) / 2;
    switch (position) {
    case 0: return MakeCADPoint(r.Left, r.Top + d.Y / 2);
    case 1: return MakeCADPoint(midX, r.Top + d.Y / 2);
    case 2: return MakeCADPoint(r.Right, r.Top + d.Y / 2);
    case 3: return MakeCADPoint(r.Right + d.X / 2, midY);
    case 4: return MakeCADPoint(r.Right, r.Bottom - d.Y / 2);
    case 5: return MakeCADPoint(midX, r.Bottom - d.Y / 2);
    case 6: return MakeCADPoint(r.Left, r.Bottom - d.Y / 2);
    case 7: return MakeCADPoint(r.Left - d.X / 2, midY);
    default: return MakeCADPoint(midX, midY);
    }
}

} // namespace

// ---- adding

TElement* TEditSession::Add(std::unique_ptr<TCommand> command, TElement& element) {
    Run(std::move(command), true, [&](TCommand& pushed) {
        selection_.Clear();
        pushed.Execute();
        selection_.Add(&element);
    });
    return &element;
}

TElement* TEditSession::AddElement(std::unique_ptr<TElement> element, const std::string& caption, bool withChildren) {
    if (!enabledEdit_ || !element)
        return nullptr;
    auto command = std::make_unique<TAddElementCommand>(*this, std::move(element), caption, withChildren);
    TElement& added = command->Element();
    return Add(std::move(command), added);
}

TElement* TEditSession::AddElement(TElement& removed, const std::string& caption, bool withChildren) {
    if (!enabledEdit_)
        return nullptr;
    return Add(std::make_unique<TAddElementCommand>(*this, removed, caption, withChildren), removed);
}

void TEditSession::AddElements(std::vector<std::unique_ptr<TElement>> elements, bool withChildren) {
    if (!enabledEdit_ || elements.empty())
        return;
    auto group = std::make_unique<TCommandGroup>(*this, UndoCaption(TUndoCaption::AddElements));
    std::vector<TElement*> added;
    for (auto& element : elements) {
        if (!element)
            continue;
        auto command = std::make_unique<TAddElementCommand>(*this, std::move(element), "", withChildren);
        added.push_back(&command->Element());
        group->Add(std::move(command));
    }
    if (group->Count() == 0)
        return;
    Run(std::move(group), true, [&](TCommand& pushed) {
        selection_.Clear();
        pushed.Execute();
        selection_.AddElements(added);
    });
}

// ---- deleting

// The commands that take one element out of the drawing. A connector lets go
// of both ends; any other element takes along every connector attached to it
// or to one of its members, and every socket placed on it, each with its own
// connectors. Every element is deleted once, however often it is met.
void TEditSession::PlanDelete(TCommandGroup& group, TElement& element, std::unordered_set<const TElement*>& deleted) {
    const auto deleteOnce = [&](TElement& target) {
        if (!deleted.insert(&target).second)
            return;
        group.Add(std::make_unique<TDelElementCommand>(*this, target));
    };
    // Detached once, before it goes: detached again after an element it
    // joins went, Undo would attach it to that element before the element is
    // back, and the connector would follow a place the element is not at.
    const auto detach = [&](TConnectorElement& connector) {
        if (deleted.contains(&connector))
            return;
        group.Add(std::make_unique<TUpdateConnectorRelationCommand>(*this, connector, nullptr, -1, true));
        group.Add(std::make_unique<TUpdateConnectorRelationCommand>(*this, connector, nullptr, -1, false));
    };
    if (auto* connector = dynamic_cast<TConnectorElement*>(&element)) {
        detach(*connector);
    } else {
        if (auto* socket = dynamic_cast<TConnectorSocketElement*>(&element))
            group.Add(std::make_unique<TUpdateConnecotrSocketRelationCommand>(*this, *socket, nullptr));
        for (TElement* entry : OutsideConnectors(element)) {
            if (auto* attached = dynamic_cast<TConnectorElement*>(entry)) {
                detach(*attached);
                deleteOnce(*attached);
            } else if (entry->GetKind() == etConnectorSocket && !deleted.contains(entry)) {
                PlanDelete(group, *entry, deleted);
            }
        }
    }
    deleteOnce(element);
}

void TEditSession::Delete() {
    if (!enabledEdit_ || selection_.Count() == 0)
        return;
    const std::int32_t point = selection_.GetSelectedConnectionPoint();
    if (point >= 0) {
        Run(std::make_unique<TDelConnectionPointCommand>(*this, *selection_.GetItem(0), point), false);
        return;
    }
    auto group = std::make_unique<TCommandGroup>(*this, UndoCaption(TUndoCaption::Delete));
    std::unordered_set<const TElement*> deleted;
    for (TElement* element : Selected())
        PlanDelete(*group, *element, deleted);
    RunGroup(std::move(group));
}

// ---- labels, connection points, layers

TElement* TEditSession::AddLabel(TElement& owner, const std::string& labelName, int position, const std::string& text) {
    if (!enabledEdit_ || owner.GetKind() == etLabel)
        return nullptr;
    auto label = std::make_unique<TLabelElement>(&document_);
    label->SetLabelName(labelName);
    auto geometry = std::make_unique<TTextGeometry>();
    geometry->SetText(text);
    label->SetGeometry(std::move(geometry));
    auto style = std::make_unique<TComplexStyle>();
    style->GetLineProperties().SetLineType(kNoOutline);
    style->GetLineProperties().SetColor(0);
    style->GetAreaProperties().SetFillType(kNoFill);
    style->GetAreaProperties().SetColor(kWhite);
    label->SetStyle(std::move(style));
    ITextMeasurer& measurer = document_.GetTextMeasurer();
    const TCADPoint size = LabelBoxSize(*label, text, measurer);
    static_cast<TSimpleGeometry*>(label->GetGeometry())->SetPointArray({LabelCentre(owner.GetRect(), size, position)});
    SizeLabelToText(*label, text, measurer);
    auto command = std::make_unique<TAddElementLabelCommand>(*this, owner, std::move(label));
    TElement& added = command->Label();
    Run(std::move(command), false);
    return &added;
}

void TEditSession::DeleteLabel(TElement& owner, TElement& label) {
    if (!enabledEdit_ || owner.GetKind() == etLabel || label.GetLabelOwner() != &owner)
        return;
    Run(std::make_unique<TDelElementCommand>(*this, label), false);
}

// A label left as it is makes no step: a host that sets an element's
// properties while the element goes in (a paste's) would add an empty one.
void TEditSession::UpdateLabel(TElement& label, const std::string& text) {
    if (!enabledEdit_)
        return;
    auto command = std::make_unique<TUpdateElementLabelCommand>(*this, label, text);
    if (!command->WouldChangeNothing())
        Run(std::move(command), false);
}

void TEditSession::AddConnectionPoint(TElement& element, const TCADPoint& point) {
    if (enabledEdit_)
        Run(std::make_unique<TAddConnectionPointCommand>(*this, element, point), false);
}

void TEditSession::UpdateConnectionPoint(TElement& element, int index, const TCADPoint& point) {
    if (enabledEdit_)
        Run(std::make_unique<TUpdateConnectionPointCommand>(*this, element, index, point), false);
}

void TEditSession::MoveElementToLayer(TElement& element, int layer) {
    if (!enabledEdit_)
        return;
    Run(std::make_unique<TMoveElementToLayerCommand>(*this, element, layer), false);
    // The command repaints nothing: the element may now draw in another order.
    RefreshWindow(true);
}

void TEditSession::SelectAll() {
    selection_.Clear();
    selection_.AddElements(document_.GetElements().Items());
    RefreshWindow(false);
}

} // namespace zor
