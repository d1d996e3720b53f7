#pragma once

#include <cmath>
#include <cstdint>

// What the numbers a host sets on the view and the document may be. A put
// refuses anything else; a drawing file that holds something else opens with
// the default in its place, so that the drawing itself is kept.
namespace zor::limits {

inline bool IsAboveZero(double value) {
    return std::isfinite(value) && value > 0;
}

// Above 0 and within what a drawing file holds: a page side in millimetres,
// a printer paper side in tenths.
bool IsPageSide(double value);
bool IsPrinterPaperSide(double value);

// 0 (the page's own size) or a Windows paper code the printer maps to a size.
bool IsKnownPaperSize(std::int32_t code);

} // namespace zor::limits
