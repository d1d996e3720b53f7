/*
 * Forwards the host's editing commands and edit settings to the edit service, each wrapped by
 * member::Run, or by member::Get for values handed back to the host. Undo and redo take their own
 * path through StepHistory, which ends any open text edit and holds the edit service around the
 * history step. Select turns a host element handle back into an element through link_ before
 * changing the selection. Enum and integer arguments are cast to the engine's types and passed on
 * with no range check here.
 */
#include "control/objects/ElementIntf.h"
#include "control/vecdraft/MemberGuard.h"
#include "control/vecdraft/ToolRestart.h"
#include "control/vecdraft/Vecdraft.h"
#include "editing/service/EditService.h"

namespace zor {

using com::HRESULT;
using com::VARIANT_BOOL;
using member::Get;
using member::IsTrue;
using member::Run;

namespace {

// One step of the history as one edit, with painting and the selection held,
// so that each refreshes once at the end, also when the step fails: the view
// then repaints only where the step's elements were and are. An open text
// edit is committed first, as a step of its own: the step taken may take
// away the element the editor stands over, and an undo then takes back the
// typing, which a redo brings back.
void StepHistory(TCADView& view, TCADEventServer& server, TEditService& service, void (TCommandList::*step)()) {
    // The tool restart object is made in every case, but Stop is called only while the text editor
    // shows.
    TToolRestart tool(server);
    if (view.TextEditorShowing())
        tool.Stop();
    // Declared after tool, so this hold ends before tool is destroyed, whether the history step
    // returns or throws.
    const TEditHold held(service);
    (service.History().*step)();
}

} // namespace

HRESULT TVecdraft::Delete() {
    return Run([&] { EditService().Delete(); });
}

HRESULT TVecdraft::SelectAll() {
    return Run([&] { EditService().SelectAll(); });
}

HRESULT TVecdraft::Combination() {
    return Run([&] { EditService().Combination(); });
}

// The index goes to the service as the host gave it.
HRESULT TVecdraft::UnCombination(std::int32_t index) {
    return Run([&] { EditService().UnCombination(index); });
}

HRESULT TVecdraft::ShowStyle() {
    // Hosts show their own style dialog; the call stays for them.
    return Run([&] { CheckAlive(); });
}

HRESULT TVecdraft::Copy() {
    return Run([&] { EditService().Copy(); });
}

// IsTrue turns the host's flag into the bool the service takes for a special paste.
HRESULT TVecdraft::Paste(VARIANT_BOOL special) {
    return Run([&] { EditService().Paste(IsTrue(special)); });
}

HRESULT TVecdraft::Rotate(double degree) {
    return Run([&] { EditService().Rotate(degree); });
}

HRESULT TVecdraft::Redo() {
    // Redo and Undo pass the TCommandList member to call, so both share one path through
    // StepHistory.
    return Run([&] { StepHistory(View(), EventServer(), EditService(), &TCommandList::Redo); });
}

HRESULT TVecdraft::Undo() {
    return Run([&] { StepHistory(View(), EventServer(), EditService(), &TCommandList::Undo); });
}

HRESULT TVecdraft::Mirror(std::int32_t xAxis, std::int32_t yAxis) {
    return Run([&] { EditService().Mirror(xAxis, yAxis); });
}

HRESULT TVecdraft::AlignElement(vecdraft::TxAlignElement align) {
    // The value is cast by number between the host enum and the engine's own, so the two must keep
    // the same numbering.
    return Run([&] { EditService().AlignElement(static_cast<zor::TxAlignElement>(align)); });
}

HRESULT TVecdraft::get_EnableRedo(VARIANT_BOOL* result) {
    // Enabled exactly when the history has something to redo; get_EnableUndo mirrors this with
    // NothingToUndo.
    return Get(result, [&] { return ToVariantBool(!EditService().History().NothingToRedo()); });
}

HRESULT TVecdraft::get_EnableUndo(VARIANT_BOOL* result) {
    return Get(result, [&] { return ToVariantBool(!EditService().History().NothingToUndo()); });
}

HRESULT TVecdraft::Inching(vecdraft::TxCADPoint offset) {
    // FromTxPoint converts the host's point into the engine's point type before the service gets
    // it.
    return Run([&] { EditService().Inching(FromTxPoint(offset)); });
}

HRESULT TVecdraft::SameSize(vecdraft::TxSameSizeType mode) {
    return Run([&] { EditService().SameSize(static_cast<zor::TxSameSizeType>(mode)); });
}

HRESULT TVecdraft::SpaceElement(std::int32_t mode) {
    // The host passes a plain int32 here; it is cast to the engine's spacing enum unchecked.
    return Run([&] { EditService().SpaceElement(static_cast<zor::TxSpaceElementType>(mode)); });
}

HRESULT TVecdraft::Cut() {
    return Run([&] { EditService().Cut(); });
}

HRESULT TVecdraft::get_AutoConnector(VARIANT_BOOL* result) {
    return Get(result, [&] { return ToVariantBool(EditService().GetAutoConnector()); });
}

HRESULT TVecdraft::put_AutoConnector(VARIANT_BOOL value) {
    return Run([&] { EditService().SetAutoConnector(IsTrue(value)); });
}

HRESULT TVecdraft::get_EnabledEdit(VARIANT_BOOL* result) {
    return Get(result, [&] { return ToVariantBool(EditService().GetEnabledEdit()); });
}

HRESULT TVecdraft::put_EnabledEdit(VARIANT_BOOL value) {
    return Run([&] { EditService().SetEnabledEdit(IsTrue(value)); });
}

HRESULT TVecdraft::ValidateConnections(VARIANT_BOOL show, std::int32_t* result) {
    // The show flag goes in as a bool, and whatever int32 the service returns is written to
    // result.
    return Get(result, [&] { return EditService().ValidateConnections(IsTrue(show)); });
}

HRESULT TVecdraft::get_LockElementGroup(VARIANT_BOOL* result) {
    return Get(result, [&] { return ToVariantBool(EditService().GetLockElementGroup()); });
}

HRESULT TVecdraft::put_LockElementGroup(VARIANT_BOOL value) {
    return Run([&] { EditService().SetLockElementGroup(IsTrue(value)); });
}

HRESULT TVecdraft::Select(vecdraft::IElement* element, vecdraft::TxSelectAction action) {
    return Run([&] {
        TEditService& service = EditService();
        TSelectedObjects& selection = service.Selection();
        switch (action) {
        // saSelect and saDeselect resolve element through link_. saSelectAll and saDeselectAll
        // never look at it, so element may be null for those two.
        case vecdraft::saSelect: selection.Add(&TElementIntfFactory::ResolveHandle(link_, element)); break;
        case vecdraft::saDeselect: selection.Remove(&TElementIntfFactory::ResolveHandle(link_, element)); break;
        // Selecting all goes through the service, the same path SelectAll takes, not through the
        // selection list.
        case vecdraft::saSelectAll: service.SelectAll(); break;
        case vecdraft::saDeselectAll: selection.Clear(); break;
        // Any other action changes nothing.
        default: break;
        }
    });
}

HRESULT TVecdraft::get_ElementListGridVisible(VARIANT_BOOL* result) {
    return Get(result, [&] { return ToVariantBool(EditService().GetElementListGridVisible()); });
}

HRESULT TVecdraft::put_ElementListGridVisible(VARIANT_BOOL value) {
    return Run([&] { EditService().SetElementListGridVisible(IsTrue(value)); });
}

HRESULT TVecdraft::get_ElementListGridCount(std::int32_t* result) {
    // The service's grid count is narrowed to int32 for the host.
    return Get(result, [&] { return static_cast<std::int32_t>(EditService().GetElementListGridCount()); });
}

} // namespace zor
