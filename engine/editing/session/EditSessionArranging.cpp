// Aligning, sizing, spacing, turning, mirroring, nudging, grouping and the
// drawing order of selected elements: each one undo step.

#include "editing/session/EditSession.h"

#include "editing/commands/CombinationElementCommand.h"
#include "editing/commands/MoveElementPositionCommand.h"
#include "editing/commands/TransformElementCommand.h"
#include "editing/commands/UnCombinationElementCommand.h"
#include "editing/history/CommandGroup.h"
#include "editing/history/UndoCaptions.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"

#include <algorithm>
#include <map>

namespace zor {

namespace {

TCADPoint RectCentre(const TCADRect& r) {
    return MakeCADPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

} // namespace

void TEditSession::AlignElement(TxAlignElement mode) {
    if (!enabledEdit_ || selection_.Count() < 2)
        return;
    const TCADRect b = selection_.Bounds();
    auto group = std::make_unique<TCommandGroup>(*this, UndoCaption(TUndoCaption::Align));
    bool moves = false;
    for (TElement* element : Selected()) {
        const TCADRect r = element->GetRect();
        // Without extent (a parts list not laid out), as the bounds leave it
        // out; a connector follows its ends and is not moved itself.
        if (IsCADRectEmpty(r) || element->GetKind() == etConnector)
            continue;
        double dx = 0;
        double dy = 0;
        switch (mode) {
        case aeTop: dy = b.Top - r.Top; break;
        case aeBottom: dy = b.Bottom - r.Bottom; break;
        case aeLeft: dx = b.Left - r.Left; break;
        case aeRight: dx = b.Right - r.Right; break;
        case aeHorizontalClient: dx = RectCentre(b).X - RectCentre(r).X; break;
        case aeVerticalClient: dy = RectCentre(b).Y - RectCentre(r).Y; break;
        }
        moves = moves || dx != 0 || dy != 0;
        group->Add(std::make_unique<TMoveElementCommand>(*this, *element, MakeCADPoint(dx, dy)));
    }
    // Where nothing moves, no undo step that changes nothing.
    if (moves)
        RunGroup(std::move(group));
}

void TEditSession::SameSize(TxSameSizeType mode) {
    if (!enabledEdit_ || selection_.Count() < 2 || (mode != ssWidth && mode != ssHeight))
        return;
    const std::vector<TElement*> selected = Selected();
    const TCADRect reference = selected.front()->GetRect();
    const double w0 = CADRectWidth(reference);
    const double h0 = CADRectHeight(reference);
    auto group = std::make_unique<TCommandGroup>(*this, UndoCaption(TUndoCaption::SetWidth));
    bool scales = false;
    for (std::size_t i = 1; i < selected.size(); ++i) {
        const TCADRect r = selected[i]->GetRect();
        // A size of 0 on the axis (a vertical line's width) cannot be scaled to another.
        const double have = mode == ssWidth ? CADRectWidth(r) : CADRectHeight(r);
        const double want = mode == ssWidth ? w0 : h0;
        // One of that size already keeps it: no undo step that changes nothing.
        if (have == 0 || want == 0 || have == want)
            continue;
        const double fx = mode == ssWidth ? want / have : 1;
        const double fy = mode == ssHeight ? want / have : 1;
        group->Add(std::make_unique<TScaleElementCommand>(*this, *selected[i], RectCentre(r), fx, fy));
        scales = true;
    }
    if (scales)
        RunGroup(std::move(group));
}

void TEditSession::SpaceElement(TxSpaceElementType mode) {
    if (!enabledEdit_ || selection_.Count() < 3 || (mode != seHorizontal && mode != seVertical))
        return;
    const bool horizontal = mode == seHorizontal;
    struct TItem {
        TElement* element;
        TCADRect r;
    };
    std::vector<TItem> items;
    for (TElement* element : Selected())
        items.push_back({element, element->GetRect()});
    std::stable_sort(items.begin(), items.end(), [&](const TItem& a, const TItem& b) {
        return horizontal ? a.r.Left < b.r.Left : a.r.Bottom < b.r.Bottom;
    });
    const auto size = [&](const TCADRect& r) { return horizontal ? CADRectWidth(r) : CADRectHeight(r); };
    const TCADRect& first = items.front().r;
    const TCADRect& last = items.back().r;
    double inner = 0;
    for (std::size_t i = 1; i + 1 < items.size(); ++i)
        inner += size(items[i].r);
    const double span = horizontal ? last.Left - first.Right : last.Bottom - first.Top;
    const double gap = (span - inner) / static_cast<double>(items.size() - 1);
    double pos = horizontal ? first.Right : first.Top;
    auto group = std::make_unique<TCommandGroup>(*this, UndoCaption(TUndoCaption::ChangeSpacing));
    bool moves = false;
    for (std::size_t i = 1; i + 1 < items.size(); ++i) {
        pos += gap;
        const TCADRect& r = items[i].r;
        const TCADPoint offset = horizontal ? MakeCADPoint(pos - r.Left, 0) : MakeCADPoint(0, pos - r.Bottom);
        moves = moves || offset.X != 0 || offset.Y != 0;
        group->Add(std::make_unique<TMoveElementCommand>(*this, *items[i].element, offset));
        pos += size(r);
    }
    // Where nothing moves, no undo step that changes nothing.
    if (moves)
        RunGroup(std::move(group));
}

void TEditSession::Rotate(double degrees) {
    if (!enabledEdit_ || selection_.Count() < 1)
        return;
    // A parts list read as stored is laid out at the turn's first change: its
    // centre is taken from that layout, or Redo turns it about another point.
    document_.UpdateGrids();
    auto group = std::make_unique<TCommandGroup>(*this, UndoCaption(TUndoCaption::Rotate));
    for (TElement* element : Selected())
        if (element->GetKind() != etConnector)
            group->Add(
                std::make_unique<TRotateElementCommand>(*this, *element, RectCentre(element->GetRect()), degrees));
    RunGroup(std::move(group));
}

void TEditSession::Mirror(int mirrorX, int mirrorY) {
    if (!enabledEdit_ || selection_.Count() < 1)
        return;
    auto group = std::make_unique<TCommandGroup>(*this, UndoCaption(TUndoCaption::Mirror));
    // A connector follows its ends; a parts list is laid out afresh from its
    // extent's top left corner, which a mirror about its centre keeps.
    for (TElement* element : Selected())
        if (element->GetKind() != etConnector && element->GetKind() != etGrid)
            group->Add(std::make_unique<TMirrorElementCommand>(*this, *element, RectCentre(element->GetRect()), mirrorX,
                                                               mirrorY));
    // A selection that is its own mirror image stays as it was.
    RunUnlessUnchanged(std::move(group));
}

void TEditSession::Inching(const TCADPoint& offset) {
    if (!enabledEdit_ || selection_.Count() < 1)
        return;
    auto group = std::make_unique<TCommandGroup>(*this, UndoCaption(TUndoCaption::Nudge));
    for (TElement* element : Selected())
        group->Add(std::make_unique<TMoveElementCommand>(*this, *element, offset));
    // Elements so far out that the offset is lost in their rounding stay.
    RunUnlessUnchanged(std::move(group));
}

void TEditSession::Combination() {
    if (!enabledEdit_ || selection_.Count() < 2)
        return;
    Run(std::make_unique<TCombinationElementCommand>(*this, Selected()), false);
}

void TEditSession::UnCombination(int index) {
    if (!enabledEdit_ || selection_.Count() < 1)
        return;
    auto group = std::make_unique<TCommandGroup>(*this, UndoCaption(TUndoCaption::Uncombine));
    for (TElement* element : Selected()) {
        const bool lockedSymbol = element->GetKind() == etElement && lockElementGroup_ && index == 0;
        if (element->GetChildren().Count() == 0 || element->GetKind() == etGrid || lockedSymbol)
            continue;
        group->Add(std::make_unique<TUnCombinationElementCommand>(*this, *element));
    }
    RunGroup(std::move(group));
}

// ---- drawing order

// The place of each element in its layer's list is taken before any command
// runs. Elements moving the same way are ordered so that none jumps over
// another that moves too: the one nearest to where they go moves first, and
// several elements keep their order among themselves.
void TEditSession::Order(const std::vector<TElement*>& elements, bool forward, bool toEnd, bool grouped) {
    if (!enabledEdit_)
        return;
    struct TMove {
        TElement* element;
        int from;
        int to;
    };
    std::vector<TMove> moves;
    for (TElement* element : elements) {
        TLayer* layer = element ? element->GetLayer() : nullptr;
        if (!layer)
            continue;
        // The element moves with its listed members; places count among the
        // list's other elements.
        const TElements& list = layer->GetElements();
        const std::vector<TElement*> block = TMoveElementPositionCommand::Block(list, *element);
        const int i = list.IndexOf(element);
        if (i < 0)
            continue;
        const int others = list.Count() - static_cast<int>(block.size());
        const int before = i - static_cast<int>(std::ranges::count_if(block, [&](TElement* e) {
                               return e != element && list.IndexOf(e) < i;
                           }));
        const int to = forward ? (toEnd ? others : std::min(before + 1, others)) : (toEnd ? 0 : std::max(before - 1, 0));
        moves.push_back({element, before, to});
    }
    if (moves.empty())
        return;
    // To the end: the frontmost last, so the others keep their order before it;
    // one step: the frontmost first, so that it makes room.
    std::stable_sort(moves.begin(), moves.end(), [&](const TMove& a, const TMove& b) {
        const bool ascending = forward == toEnd;
        return ascending ? a.from < b.from : a.from > b.from;
    });
    if (!grouped)
        moves.erase(moves.begin() + 1, moves.end());
    // The lists as the moves leave them. One step stops at the element moved
    // before, which could go no further: none jumps over another. Elements
    // that lie where they go already, in their order, change nothing and make
    // no undo step.
    struct TPlaced {
        std::vector<TElement*> order;
        const TElement* first = nullptr;
        const TElement* last = nullptr;
    };
    std::map<TLayer*, TPlaced> after;
    for (TMove& move : moves) {
        TLayer* layer = move.element->GetLayer();
        const TElements& list = layer->GetElements();
        TPlaced& placed = after.try_emplace(layer, TPlaced{list.Items()}).first->second;
        std::vector<TElement*>& order = placed.order;
        const std::vector<TElement*> block = TMoveElementPositionCommand::Block(list, *move.element);
        std::vector<TElement*> taken;
        std::erase_if(order, [&](TElement* e) {
            const bool in = std::ranges::find(block, e) != block.end();
            if (in)
                taken.push_back(e);
            return in;
        });
        const auto at = [&](const TElement* e) { return static_cast<int>(std::ranges::find(order, e) - order.begin()); };
        if (!toEnd && placed.first)
            move.to = forward ? std::min(move.to, at(placed.first)) : std::max(move.to, at(placed.last) + 1);
        move.to = std::clamp(move.to, 0, static_cast<int>(order.size()));
        order.insert(order.begin() + move.to, taken.begin(), taken.end());
        placed.first = taken.front();
        placed.last = taken.back();
    }
    if (std::ranges::all_of(after, [](const auto& entry) { return entry.first->GetElements().Items() == entry.second.order; }))
        return;
    if (!grouped) {
        const TMove& move = moves.front();
        Run(std::make_unique<TMoveElementPositionCommand>(*this, *move.element, move.from, move.to), false);
        // The command repaints nothing.
        RefreshWindow(true);
        return;
    }
    auto group = std::make_unique<TCommandGroup>(*this, UndoCaption(TUndoCaption::MovePosition));
    for (const TMove& move : moves)
        group->Add(std::make_unique<TMoveElementPositionCommand>(*this, *move.element, move.from, move.to));
    RunGroup(std::move(group));
}

void TEditSession::BringElementsToFront(const std::vector<TElement*>& elements, bool top) {
    Order(elements, true, top, true);
}

void TEditSession::BringElementToFront(TElement& element, bool top) {
    Order({&element}, true, top, false);
}

void TEditSession::SendElementsToBack(const std::vector<TElement*>& elements, bool bottom) {
    Order(elements, false, bottom, true);
}

void TEditSession::SendElementToBack(TElement& element, bool bottom) {
    Order({&element}, false, bottom, false);
}

} // namespace zor
