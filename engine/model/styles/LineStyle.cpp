/*
 * Creates a fresh, default line style when a style of this kind is needed.
 */
#include "model/styles/LineStyle.h"

namespace zor {

std::unique_ptr<TStyle> TLineStyle::NewStyle() const {
    return std::make_unique<TLineStyle>();
}

} // namespace zor
