/*
 * Maps property names through the current name lists and asks the current drawing for the next
 * element code. Without lists a name passes through unchanged, and without a control the given
 * code comes back only trimmed.
 */
#include "ElementCode.h"
#include "FrmMain.h"

#include "language/LanguageStrings.h"
#include "language/PropertyNames.h"

namespace zor::app {

QString TFrmMain::LookupChildKeyValue(const QString& name) const {
    const TPropertyNameLists* names = CurrentPropertyNames();
    return names ? names->Lookup(name) : name;
}

QString TFrmMain::NextElementCode(const QString& code) const {
    vecdraft::IVecdraft* control = CurrentDrawingControl();
    if (!control)
        return code.trimmed();
    return app::NextElementCode(*control, LookupChildKeyValue(GPropertyCode), code);
}

} // namespace zor::app
