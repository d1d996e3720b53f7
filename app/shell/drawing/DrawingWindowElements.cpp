/*
 * Gives each element added to a drawing window its defaults. During a paste the drawing's codes
 * are read only once for the whole batch.
 */
#include "ElementDefaults.h"
#include "FrmDrawCAD.h"
#include "DrawingWorkspace.h"
#include "ProgramVariant.h"

namespace zor::app {

void TFrmDrawCAD::ElementAfterAdd(vecdraft::IElement& element) {
    // Inside a paste the drawing's codes are read once for all its elements.
    if (codeBatches_ > 0 && !batchCodes_)
        batchCodes_.emplace(Control(), propertyNames_.Effective(TStandardProperty::Code));
    // Without a workspace there is no symbol library, and the linked program's variant decides
    // about connector names.
    const bool done = ApplyElementDefaults(element, {.names = propertyNames_,
                                                     .elementNames = elementNames_,
                                                     .control = Control(),
                                                     .library = main_ ? main_->DMSymbol() : nullptr,
                                                     .connectorTakesAddedNames = (main_ ? main_->Program() : variant::LinkedProgram()).ConnectorTakesAddedNames(),
                                                     .codes = batchCodes_ ? &*batchCodes_ : nullptr});
    // When the defaults report done, the workspace goes back to the select tool.
    if (done && main_)
        main_->ReturnSelectTool();
}

void TFrmDrawCAD::EndCodeBatch() {
    if (--codeBatches_ == 0)
        batchCodes_.reset();
}

} // namespace zor::app
