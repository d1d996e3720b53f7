/*
 * Provides RefreshAll and TEditHold, which holds document notices, view repaints and selection
 * updates for its lifetime and releases them in the reverse order.
 */
#include "editing/commands/EditContext.h"

#include "editing/selection/SelectedObjects.h"
#include "model/document/CADViewData.h"

namespace zor {

void RefreshAll(IEditContext& context) {
    context.Selection().Refresh();
    context.RefreshView();
}

TEditHold::TEditHold(IEditContext& context) : context_(context) {
    context_.Document().Notices().Hold();
    context_.BeginViewUpdate();
    context_.Selection().BeginUpdate();
}

TEditHold::~TEditHold() {
    context_.Selection().EndUpdate();
    context_.EndViewUpdate();
    context_.Document().Notices().Release();
}

} // namespace zor
