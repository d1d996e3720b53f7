/*
 * Opens an edit on construction and closes it on destruction, so one scope brackets the whole
 * edit.
 */
#include "editing/history/EditContext.h"

#include "editing/selection/SelectedObjects.h"
#include "model/document/CADViewData.h"

namespace zor {

TEditHold::TEditHold(IEditContext& context) : context_(context) {
    context_.Document().Notices().BeginEdit();
    context_.Selection().BeginUpdate();
}

// Ends in the constructor's reverse order: the selection refreshes while the document's edit is
// still open.
TEditHold::~TEditHold() {
    context_.Selection().EndUpdate();
    context_.Document().Notices().EndEdit();
}

} // namespace zor
