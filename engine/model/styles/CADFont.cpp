/*
 * Implements the font description: every setter goes through Set, which stores a differing value
 * and then fires OnChange, while Assign copies all members and fires at most once. Size in points
 * is never stored; it is converted to and from the pixel height at 96 pixels per inch.
 */
#include "model/styles/CADFont.h"

#include "model/math/DeviceRounding.h"

#include <algorithm>
#include <limits>

namespace zor {

// The default height is MulDiv(-9, 96, 72) = -12 pixels, which GetSize turns back into 9 points.
TCADFont::TCADFont()
    : name_(DefaultName),
      charset_(DefaultCharset),
      color_(DefaultColor),
      height_(MulDiv(-std::int64_t{DefaultSize}, PixelsPerInch, 72)),
      pitch_(fpDefault),
      style_(0) {}

void TCADFont::Assign(const TCADFont& source) {
    if (&source == this)
        return;
    // Equality is taken before copying, so the single notice reflects whether any member actually
    // changed.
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
    return MulDiv(-std::int64_t{height_}, 72, PixelsPerInch);
}

template <class T>
void TCADFont::Set(T& member, const T& value) {
    // An equal value returns early, so setting the same value again fires no notice.
    if (member == value)
        return;
    member = value;
    Changed();
}

void TCADFont::SetName(const std::string& name) {
    Set(name_, name);
}
void TCADFont::SetCharset(std::uint8_t charset) {
    Set(charset_, charset);
}
void TCADFont::SetColor(std::int32_t color) {
    Set(color_, color);
}
void TCADFont::SetHeight(std::int32_t height) {
    Set(height_, height);
}
void TCADFont::SetSize(std::int32_t size) {
    // A size of 12 points becomes a height of -16 pixels.
    Set(height_, MulDiv(-std::int64_t{size}, PixelsPerInch, 72));
}
void TCADFont::SetPitch(std::uint8_t pitch) {
    Set(pitch_, pitch);
}
void TCADFont::SetStyle(std::uint8_t style) {
    Set(style_, style);
}

void TCADFont::Changed() {
    if (OnChange)
        OnChange(this);
}

} // namespace zor
