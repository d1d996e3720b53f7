/*
 * Fills each element just added to a drawing window with its defaults, from the window's names,
 * its control and the main window's symbol library.
 */
#include "ElementDefaults.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "ProgramVariant.h"

namespace zor::app {

void TFrmDrawCAD::ElementAfterAdd(vecdraft::IElement& element) {
    const bool done = ApplyElementDefaults(element, {.names = propertyNames_,
                                                     .elementNames = elementNames_,
                                                     .control = Control(),
                                                     .library = main_ ? main_->DMSymbol() : nullptr,
                                                     .connectorTakesAddedNames = variant::ConnectorTakesAddedNames()});
    // Once the defaults report done, the main window returns to the select tool.
    if (done && main_)
        main_->ReturnSelectTool();
}

} // namespace zor::app
