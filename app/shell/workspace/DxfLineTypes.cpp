/*
 * Gives the nine default DXF line-type names and packs a set of names into a variant array that
 * the control's export takes.
 */
#include "DxfLineTypes.h"

#include "com/SafeArray.h"

namespace zor::app {

std::array<QString, 9> DefaultDxfLineTypeNames() {
    return {QStringLiteral("CONTINUOUS"), QStringLiteral("DOT"),    QStringLiteral("HIDDEN"),
            QStringLiteral("DASHED"),     QStringLiteral("DASHDOT"), QStringLiteral("CENTER"),
            QStringLiteral("DIVIDE"),     QStringLiteral("PHANTOM"), QStringLiteral("BORDER")};
}

com::Variant DxfLineTypesVariant(const std::array<QString, 9>& names) {
    // One dimension holding nine variants, indexed from 0 to 8 by the loop.
    com::SafeArray array(com::VT_VARIANT, {{9, 0}});
    for (std::int32_t i = 0; i < 9; ++i)
        array.Put({&i, 1}, com::Variant::FromUtf8(names[static_cast<std::size_t>(i)].toStdString()));
    return com::Variant::FromArray(array);
}

} // namespace zor::app
