/*
 * Maps property names through the active drawing's name table and finds the next element code.
 * When no drawing is open, the input passes back.
 */
#include "ElementCode.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"

#include "language/LanguageStrings.h"

namespace zor::app {

QString TFrmMain::LookupChildKeyValue(const QString& name) const {
    const TFrmDrawCAD* window = ActiveDrawingWindow();
    return window ? window->PropertyNames().Lookup(name) : name;
}

QString TFrmMain::NextElementCode(const QString& code) const {
    vecdraft::IVecdraft* control = CurrentDrawingControl();
    // Without a control, the code only loses its surrounding whitespace.
    if (!control)
        return code.trimmed();
    return app::NextElementCode(*control, LookupChildKeyValue(GPropertyCode), code);
}

} // namespace zor::app
