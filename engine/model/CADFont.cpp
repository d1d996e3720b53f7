/*
 * Holds a font's name, charset, colour, height, pitch and style, and reports each real change
 * through OnChange. The point size and the stored height are linked by ScaleRounded: height is
 * size times PixelsPerInch over 72, negated, and GetSize reverses that. Assign and every setter
 * compare before writing, so OnChange fires only when a value actually differs, and Assign fires
 * it at most once for all six fields.
 */
#include "model/CADFont.h"

#include <algorithm>
#include <limits>

namespace zor {

namespace {

// value * numerator / denominator, rounded half away from zero like the
// platform's MulDiv, negated when asked, and clamped to int32 (the value may
// come from a damaged record).
std::int32_t ScaleRounded(std::int32_t value, std::int64_t numerator, std::int64_t denominator, bool negate) {
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t half = denominator / 2;
    // Integer division truncates toward zero, so adding or subtracting half the denominator rounds
    // halves away from zero: 5/2 gives 3 and -5/2 gives -3.
    std::int64_t result = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
    if (negate)
        result = -result;
    result = std::clamp<std::int64_t>(result, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(result);
}

} // namespace

TCADFont::TCADFont()
    : name_(DefaultName), charset_(DefaultCharset), color_(DefaultColor),
      height_(ScaleRounded(DefaultSize, PixelsPerInch, 72, true)), pitch_(fpDefault), style_(0) {}

void TCADFont::Assign(const TCADFont& source) {
    if (&source == this)
        return;
    const bool same = name_ == source.name_ && charset_ == source.charset_ && color_ == source.color_ &&
                      height_ == source.height_ && pitch_ == source.pitch_ && style_ == source.style_;
    name_ = source.name_;
    charset_ = source.charset_;
    color_ = source.color_;
    height_ = source.height_;
    pitch_ = source.pitch_;
    style_ = source.style_;
    if (!same)
        Changed();
}

std::int32_t TCADFont::GetSize() const {
    // Reverses the size-to-height step. With PixelsPerInch 96, size 10 gives (960 + 36) / 72 = 13,
    // negated to -13. Height -13 then gives (-936 - 48) / 96, which truncates to -10 and is
    // negated back to 10.
    return ScaleRounded(height_, 72, PixelsPerInch, true);
}

template <class T>
void TCADFont::Set(T& member, const T& value) {
    if (member == value)
        return;
    member = value;
    Changed();
}

void TCADFont::SetName(const std::string& name) { Set(name_, name); }
void TCADFont::SetCharset(std::uint8_t charset) { Set(charset_, charset); }
void TCADFont::SetColor(std::int32_t color) { Set(color_, color); }
void TCADFont::SetHeight(std::int32_t height) { Set(height_, height); }
// A size that rounds to the current height changes nothing and sends no notification.
void TCADFont::SetSize(std::int32_t size) { Set(height_, ScaleRounded(size, PixelsPerInch, 72, true)); }
void TCADFont::SetPitch(std::uint8_t pitch) { Set(pitch_, pitch); }
void TCADFont::SetStyle(std::uint8_t style) { Set(style_, style); }

void TCADFont::Changed() {
    if (OnChange)
        OnChange(this);
}

} // namespace zor
