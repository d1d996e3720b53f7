/*
 * Hands the host the drawing's object model as wrappers that reach the engine through the control
 * link. The lists reread their items on every access, so they stay live. The titles are gathered
 * into a member that every title list reads back.
 */
#include "control/vecdraft/Vecdraft.h"

#include "control/objects/ElementsIntf.h"
#include "control/objects/TitlesIntf.h"
#include "editing/service/EditService.h"
#include "model/document/CADViewData.h"

namespace zor {

using com::HRESULT;
using vecdraft::IElements;

namespace {

// Each wrapper reads its items through the items callable whenever it is used, not once at
// creation, so later changes to the drawing or selection show up.
template <class Items>
HRESULT ListOf(const TControlLinkPtr& link, IElements** result, Items items) {
    if (!result)
        return com::E_POINTER;
    *result = nullptr;
    *result = com::MakeObject<TElementsIntf>(link, items).Detach();
    return com::S_OK;
}

} // namespace

HRESULT TVecdraft::get_Elements(IElements** result) {
    return Guard(vecdraft::IID_IVecdraft, [&] {
        CheckAlive();
        // The callable captures the link, not the document, and resolves the document anew on each
        // call; once the engine is down, that lookup throws RPC_E_DISCONNECTED.
        return ListOf(link_, result, [link = link_]() -> const std::vector<TElement*>& {
            return link->Control().Document().GetElements().Items();
        });
    });
}

HRESULT TVecdraft::get_Selection(IElements** result) {
    return Guard(vecdraft::IID_IVecdraft, [&] {
        CheckAlive();
        return ListOf(link_, result, [link = link_]() -> const std::vector<TElement*>& {
            return link->Control().EditService().Selection().Items();
        });
    });
}

HRESULT TVecdraft::get_AllTitles(vecdraft::ITitles** result) {
    return Guard(vecdraft::IID_IVecdraft, [&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        // Each call overwrites the one shared list, so title wrappers handed out earlier also read
        // the titles of this latest call; EditService() throws once the engine is down.
        allTitles_ = EditService().AllTitles();
        // One list for both, as the hosts know it: every title reads checked.
        auto lists = [link = link_] {
            TVecdraft& control = link->Control();
            // The third member stays null.
            return TTitlesIntf::TLists{control.allTitles_, control.allTitles_, nullptr};
        };
        *result = com::MakeObject<TTitlesIntf>(link_->Module(), lists).Detach();
        return com::S_OK;
    });
}

} // namespace zor
