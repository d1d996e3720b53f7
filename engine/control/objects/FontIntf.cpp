/*
 * Reads and writes the font of a style's text settings for a host. Get goes through the style
 * source's read side and Put through its write side; both look the font up anew on each call and
 * fail when the style has no text settings. Put compares name, height and style before and after
 * the change and marks the drawing modified only when one of them differs. The four style flags
 * share one pair of bit helpers.
 */
#include "control/objects/FontIntf.h"

#include "com/VariantConvert.h"
#include "com/WideString.h"
#include "control/vecdraft/Vecdraft.h"
#include "model/document/CADViewData.h"
#include "model/styles/CADFont.h"
#include "model/styles/TextStyleProperties.h"

#include <limits>
#include <utility>

namespace zor {

using com::BOOL;
using com::HRESULT;

namespace {

// TextPropertiesOf giving null means the style has no text part, and that becomes an E_FAIL error
// instead of a null dereference.
template <class Style>
auto& FontOf(Style* style) {
    auto* text = TextPropertiesOf(style);
    if (!text)
        throw com::OleSysError("The style no longer has a font", com::E_FAIL);
    return text->GetFont();
}

} // namespace

TFontIntf::TFontIntf(TControlLinkPtr link, TStyleSource source)
    : ComImpl(link->Module()), link_(std::move(link)), source_(std::move(source)) {}

template <class T, class Read>
HRESULT TFontIntf::Get(T* result, Read read) {
    return Guard(com::IID_IFont, [&] {
        if (!result)
            return com::E_POINTER;
        *result = read(FontOf(source_.read()));
        return com::S_OK;
    });
}

template <class Change>
HRESULT TFontIntf::Put(Change change) {
    return Guard(com::IID_IFont, [&] {
        TCADFont& font = FontOf(source_.write());
        // Copies are taken before the change because the change acts on this same font object.
        // Only these three are compared, so a change that leaves them all equal does not mark the
        // drawing modified.
        const std::string name = font.GetName();
        const std::int32_t height = font.GetHeight();
        const std::uint8_t style = font.GetStyle();
        change(font);
        if (font.GetName() != name || font.GetHeight() != height || font.GetStyle() != style)
            link_->Control().Document().SetModified(true);
    });
}

HRESULT TFontIntf::get_Name(std::u16string* result) {
    return Get(result, [](const TCADFont& font) { return com::Utf8ToUtf16(font.GetName()); });
}

HRESULT TFontIntf::put_Name(const std::u16string& name) {
    return Put([&](TCADFont& font) { font.SetName(com::Utf16ToUtf8(name)); });
}

HRESULT TFontIntf::get_Size(com::CY* result) {
    // CY is fixed-point with four decimal places, so 12 points read as 120000.
    return Get(result, [](const TCADFont& font) { return com::CY{std::int64_t{font.GetSize()} * 10000}; });
}

HRESULT TFontIntf::put_Size(com::CY size) {
    return Put([&](TCADFont& font) {
        // The currency value is turned into whole points through a Variant conversion; 120000
        // gives 12.
        const std::int64_t points = com::VariantToInt64(com::Variant::FromCurrency(size.int64));
        // Checked before SetSize, so a rejected value leaves the font untouched, and Put throws
        // before it reaches SetModified.
        if (points < 1 || points > std::numeric_limits<std::int32_t>::max())
            throw com::OleSysError("A font size must be at least one point", com::E_INVALIDARG);
        font.SetSize(static_cast<std::int32_t>(points));
    });
}

HRESULT TFontIntf::GetStyleBit(BOOL* result, std::uint8_t bit) {
    return Get(result, [&](const TCADFont& font) { return BOOL{(font.GetStyle() & bit) != 0}; });
}

HRESULT TFontIntf::PutStyleBit(BOOL on, std::uint8_t bit) {
    return Put([&](TCADFont& font) {
        const std::uint8_t style = font.GetStyle();
        // Sets or clears only the given bit, and any nonzero BOOL sets it. With style 0b0101 and
        // bit 0b0001, off gives 0b0100 and on leaves 0b0101.
        font.SetStyle(static_cast<std::uint8_t>(on ? style | bit : style & ~bit));
    });
}

HRESULT TFontIntf::get_Bold(BOOL* result) {
    return GetStyleBit(result, fsBold);
}
HRESULT TFontIntf::put_Bold(BOOL bold) {
    return PutStyleBit(bold, fsBold);
}
HRESULT TFontIntf::get_Italic(BOOL* result) {
    return GetStyleBit(result, fsItalic);
}
HRESULT TFontIntf::put_Italic(BOOL italic) {
    return PutStyleBit(italic, fsItalic);
}
HRESULT TFontIntf::get_Underline(BOOL* result) {
    return GetStyleBit(result, fsUnderline);
}
HRESULT TFontIntf::put_Underline(BOOL underline) {
    return PutStyleBit(underline, fsUnderline);
}
HRESULT TFontIntf::get_Strikethrough(BOOL* result) {
    return GetStyleBit(result, fsStrikeOut);
}
HRESULT TFontIntf::put_Strikethrough(BOOL strikethrough) {
    return PutStyleBit(strikethrough, fsStrikeOut);
}

} // namespace zor
