/*
 * Serves a host's list of elements. Every member calls the list source items_ anew, so counts,
 * items and bounds follow later changes, and a gone owner makes that call throw. Plain reads work
 * on the current list. Reordering, scaling and moving first copy the list with Snapshot, then hand
 * the copy to the edit service as undoable commands. Saving copies the listed elements into a
 * TElements and writes them to a file stream that is committed only after everything is written.
 */
#include "control/objects/ElementsIntf.h"

#include "control/objects/ElementIntf.h"
#include "control/objects/IntfConvert.h"
#include "control/vecdraft/Vecdraft.h"
#include "editing/commands/TransformElementCommand.h"
#include "editing/history/CommandGroup.h"
#include "editing/history/UndoCaptions.h"
#include "editing/service/EditService.h"
#include "exchange/files/SaveFileStream.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/elements/Element.h"
#include "model/elements/ElementTrees.h"
#include "model/elements/Elements.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <utility>

namespace zor {

using com::HRESULT;
using com::VARIANT_BOOL;
using vecdraft::TxCADPoint;

namespace {

// Whether element is one of the trees or among their members, at any depth.
bool InTrees(const TElement& element, const std::vector<TElement*>& trees) {
    // Depth-first over each tree and its children, so the recursion goes as deep as groups are
    // nested.
    for (const TElement* tree : trees) {
        if (tree == &element)
            return true;
        // For example, an element inside a group inside an item is found at the second level of
        // recursion.
        if (InTrees(element, tree->GetChildren().Items()))
            return true;
    }
    return false;
}

} // namespace

TElementsIntf::TElementsIntf(TControlLinkPtr link, TItems items)
    : ComImpl(link->Module()), link_(std::move(link)), items_(std::move(items)) {}

// Each member runs in the guard for IElements, so an error thrown by the list source or an edit
// becomes that call's result.
template <class Body>
HRESULT TElementsIntf::Member(Body&& body) {
    return Guard(vecdraft::IID_IElements, std::forward<Body>(body));
}

// Callers that go on to edit take this copy, while pure reads call items_() directly.
std::vector<TElement*> TElementsIntf::Snapshot() const {
    // The list may be the one an edit reorders.
    return items_();
}

HRESULT TElementsIntf::get_Count(std::int32_t* result) {
    return ReadInto(vecdraft::IID_IElements, result, [&] { return static_cast<std::int32_t>(items_().size()); });
}

HRESULT TElementsIntf::get_Items(std::int32_t index, vecdraft::IElement** result) {
    return Member([&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        const std::vector<TElement*>& items = items_();
        // The vector is indexed without a check of its own, so this check must reject anything
        // outside 0 to size-1; with 3 items, only 0, 1 and 2 pass.
        CheckListIndex(index, static_cast<std::int32_t>(items.size()));
        *result = TElementIntfFactory::CreateIntf(link_, *items[static_cast<std::size_t>(index)]).Detach();
        return com::S_OK;
    });
}

HRESULT TElementsIntf::BringToFront(VARIANT_BOOL top) {
    // Any nonzero VARIANT_BOOL counts as true, not only VARIANT_TRUE.
    return Member([&] { link_->Control().EditService().BringElementsToFront(Snapshot(), top != 0); });
}

HRESULT TElementsIntf::SendToBack(VARIANT_BOOL bottom) {
    return Member([&] { link_->Control().EditService().SendElementsToBack(Snapshot(), bottom != 0); });
}

HRESULT TElementsIntf::SaveToFile(const com::BString& fileName) {
    return Member([&] {
        TElements list;
        for (TElement* element : items_())
            list.Add(element);
        TSaveFileStream file(QString::fromStdU16String(fileName));
        // If writing throws, Commit on the next line is skipped.
        SaveElementsToStream(file, list);
        file.Commit();
    });
}

HRESULT TElementsIntf::Zoom(double scaleX, double scaleY, TxCADPoint origin) {
    return Member([&] {
        TEditService& service = link_->Control().EditService();
        // One group for the call, so the whole scale is undone as a single step.
        auto group = std::make_unique<TCommandGroup>(service, UndoCaption(TUndoCaption::Scale));
        for (TElement* element : Snapshot())
            group->Add(std::make_unique<TScaleElementCommand>(service, *element, FromTxPoint(origin), scaleX, scaleY));
        service.Execute(std::move(group));
    });
}

HRESULT TElementsIntf::get_Center(TxCADPoint* result) {
    return ReadInto(vecdraft::IID_IElements, result,
                    [&] { return ToTxPoint(CADRectCenter(TElements::RectOf(items_()))); });
}

HRESULT TElementsIntf::put_Center(TxCADPoint center) {
    return Member([&] {
        TEditService& service = link_->Control().EditService();
        const std::vector<TElement*> items = Snapshot();
        // The offset is the target minus the centre of the items' common bounds. Bounds centred at
        // (10,20) with a target of (15,20) give an offset of (5,0) for each element.
        const TCADPoint c = CADRectCenter(TElements::RectOf(items));
        const TCADPoint offset = MakeCADPoint(center.x - c.X, center.y - c.Y);
        auto group = std::make_unique<TCommandGroup>(service, UndoCaption(TUndoCaption::MoveElements));
        // Sockets are held back because whether a socket moves depends on whether its owner is
        // among the items being moved.
        std::vector<TElement*> sockets;
        for (TElement* element : items) {
            if (element->GetKind() == etConnectorSocket)
                sockets.push_back(element);
            else
                group->Add(std::make_unique<TMoveElementCommand>(service, *element, offset));
        }
        for (TElement* socket : sockets) {
            const auto* asSocket = dynamic_cast<const TConnectorSocketElement*>(socket);
            const TElement* owner = asSocket ? asSocket->GetOwnerElement() : nullptr;
            // An owner that is an item, or lies inside one, already carries its socket along, so
            // adding a move here would shift the socket twice.
            if (owner && InTrees(*owner, items))
                continue;
            // A socket whose owner stays takes only the horizontal part: an offset of (5,3) moves
            // it by (5,0). A socket with no owner, or one that is not a TConnectorSocketElement,
            // takes the full offset.
            const TCADPoint step = owner ? MakeCADPoint(offset.X, 0) : offset;
            group->Add(std::make_unique<TMoveElementCommand>(service, *socket, step));
        }
        // The group is empty only for an empty list, and then no undo step is added.
        if (group->Count() > 0)
            service.Execute(std::move(group));
    });
}

HRESULT TElementsIntf::get_Width(double* result) {
    return ReadInto(vecdraft::IID_IElements, result, [&] { return CADRectWidth(TElements::RectOf(items_())); });
}

HRESULT TElementsIntf::get_Height(double* result) {
    return ReadInto(vecdraft::IID_IElements, result, [&] { return CADRectHeight(TElements::RectOf(items_())); });
}

// It fills a caller's struct through ToTxRect rather than returning a value, so it checks the
// pointer itself instead of using ReadInto.
HRESULT TElementsIntf::get_Rect(vecdraft::TxCADRect* result) {
    return Member([&] {
        if (!result)
            return com::E_POINTER;
        ToTxRect(TElements::RectOf(items_()), *result);
        return com::S_OK;
    });
}

} // namespace zor
