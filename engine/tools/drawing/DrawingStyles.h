#pragma once

#include "model/styles/AreaStyle.h"
#include "model/styles/LineStyle.h"

#include <cstdint>
#include <memory>

namespace zor {

// The styles new figures get: a solid black outline; areas unfilled, with
// the fill colour given for when the user turns the fill on.
std::unique_ptr<TLineStyle> NewFigureLineStyle();
std::unique_ptr<TAreaStyle> NewFigureAreaStyle(std::int32_t fillColor);

} // namespace zor
