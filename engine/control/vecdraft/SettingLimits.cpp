#include "control/vecdraft/SettingLimits.h"

#include <QPageSize>

namespace zor::limits {

bool IsKnownPaperSize(std::int32_t code) {
    return code == 0 || QPageSize::id(code) != QPageSize::Custom;
}

} // namespace zor::limits
