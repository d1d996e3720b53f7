/*
 * Bounds for page sides, printer paper sides and paper codes; a side must be finite, above zero
 * and no larger than the document's stated largest side.
 */
#include "control/vecdraft/SettingLimits.h"

#include "model/document/CADViewData.h"

#include <QPageSize>

namespace zor::limits {

bool IsPageSide(double value) {
    return IsAboveZero(value) && value <= TCADViewData::LargestPageSide;
}

bool IsPrinterPaperSide(double value) {
    return IsAboveZero(value) && value <= TCADViewData::LargestPrinterPaperSide;
}

bool IsKnownPaperSize(std::int32_t code) {
    // Code 0 is accepted without asking Qt.
    return code == 0 || QPageSize::id(code) != QPageSize::Custom;
}

} // namespace zor::limits
