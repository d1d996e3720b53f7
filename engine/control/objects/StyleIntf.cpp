/*
 * Exposes a style to a host, reading and writing its line, area and text settings. Every property
 * goes through Get or Put. Get hands the reader whatever source_.read returns, possibly null. Put
 * asks source_.write for the style, fails without one, and marks the drawing modified only when
 * the change lambda reports a real change. Area and text settings are reached through
 * AreaPropertiesOf and TextPropertiesOf, which pick them by the style's exact dynamic class.
 */
#include "control/objects/StyleIntf.h"

#include "control/objects/FontIntf.h"
#include "control/vecdraft/Vecdraft.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/TextStyle.h"

#include <typeinfo>
#include <utility>

namespace zor {

using com::HRESULT;
using com::OLE_COLOR;

namespace {

// The settings a style of the exact class Own has, or a complex style; a
// class derived from either is not taken for them.
template <class Own, class Settings>
const Settings* SettingsOf(const TStyle* style, const Settings& (Own::*own)() const,
                           const Settings& (TComplexStyle::*complex)() const) {
    // With no style there are no settings, so the getters fall back to their zero answers.
    if (!style)
        return nullptr;
    // typeid on the dereferenced pointer gives the dynamic class, so the static_cast and the
    // member pointer are applied only once the class is known to match.
    if (typeid(*style) == typeid(Own))
        return &(static_cast<const Own*>(style)->*own)();
    // A complex style carries both area and text settings, so it answers both lookups.
    if (typeid(*style) == typeid(TComplexStyle))
        return &(static_cast<const TComplexStyle*>(style)->*complex)();
    return nullptr;
}

} // namespace

const TAreaStyleProperties* AreaPropertiesOf(const TStyle* style) {
    return SettingsOf<TAreaStyle, TAreaStyleProperties>(style, &TAreaStyle::GetAreaProperties,
                                                        &TComplexStyle::GetAreaProperties);
}

TAreaStyleProperties* AreaPropertiesOf(TStyle* style) {
    // The non-const overload reuses the const lookup and casts the result back, since the style it
    // was given was not const.
    return const_cast<TAreaStyleProperties*>(AreaPropertiesOf(static_cast<const TStyle*>(style)));
}

const TTextStyleProperties* TextPropertiesOf(const TStyle* style) {
    return SettingsOf<TTextStyle, TTextStyleProperties>(style, &TTextStyle::GetTextProperties,
                                                        &TComplexStyle::GetTextProperties);
}

TTextStyleProperties* TextPropertiesOf(TStyle* style) {
    return const_cast<TTextStyleProperties*>(TextPropertiesOf(static_cast<const TStyle*>(style)));
}

namespace {

// Sets the value when it differs; true when it did.
template <class T, class Set>
bool Store(T current, T value, Set set) {
    // Returning false lets Put skip SetModified. For example, putting LineWidth 3 on a width
    // already 3 leaves the drawing unmodified.
    if (current == value)
        return false;
    set(value);
    return true;
}

OLE_COLOR ColorOf(std::int32_t color) {
    // Both conversions keep the same 32 bits, so a colour survives the round trip through the
    // model's int32 storage unchanged.
    return static_cast<OLE_COLOR>(color);
}

std::int32_t ColorOf(OLE_COLOR color) {
    return static_cast<std::int32_t>(color);
}

std::uint8_t LowByte(std::int32_t value) {
    // Keeps bits 0 to 7. For example, 0x103 becomes 3 and 0x108 becomes 8.
    return static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace

TStyleIntf::TStyleIntf(TControlLinkPtr link, TStyleSource source)
    : ComImpl(link->Module()), link_(std::move(link)), source_(std::move(source)) {}

// Both lambdas hold their own copy of element and call it on every use. std::as_const selects the
// const GetStyle overload for reads, so reading never takes the path that writes use.
TStyleSource TStyleIntf::OfElement(std::function<TElement&()> element) {
    return {[element]() -> const TStyle* { return std::as_const(element()).GetStyle(); },
            [element]() -> TStyle* { return element().GetStyle(); }};
}

template <class T, class Read>
HRESULT TStyleIntf::Get(T* result, Read read) {
    return Guard(vecdraft::IID_IStyle, [&] {
        // A null result pointer answers E_POINTER before any style is looked up.
        if (!result)
            return com::E_POINTER;
        *result = read(source_.read());
        return com::S_OK;
    });
}

template <class Change>
HRESULT TStyleIntf::Put(Change change) {
    return Guard(vecdraft::IID_IStyle, [&] {
        TStyle* style = source_.write();
        // With nothing to change, the put fails with E_FAIL rather than being ignored.
        if (!style)
            throw com::OleSysError("The object has no style to change", com::E_FAIL);
        // Only a change that altered something marks the drawing modified. Nothing here repaints
        // or records an undo step.
        if (change(*style))
            link_->Control().Document().SetModified(true);
    });
}

HRESULT TStyleIntf::get_FillColor(OLE_COLOR* result) {
    return Get(result, [](const TStyle* style) {
        const TAreaStyleProperties* area = AreaPropertiesOf(style);
        return area ? ColorOf(area->GetColor()) : OLE_COLOR{0};
    });
}

HRESULT TStyleIntf::put_FillColor(OLE_COLOR value) {
    return Put([&](TStyle& style) {
        TAreaStyleProperties* area = AreaPropertiesOf(&style);
        // A style without area settings makes this false, so the put succeeds without changing
        // anything.
        return area && Store(area->GetColor(), ColorOf(value), [&](std::int32_t v) { area->SetColor(v); });
    });
}

HRESULT TStyleIntf::get_LineColor(OLE_COLOR* result) {
    return Get(result, [](const TStyle* style) {
        return style ? ColorOf(style->GetLineProperties().GetColor()) : OLE_COLOR{0};
    });
}

HRESULT TStyleIntf::put_LineColor(OLE_COLOR value) {
    return Put([&](TStyle& style) {
        TLineStyleProperties& line = style.GetLineProperties();
        return Store(line.GetColor(), ColorOf(value), [&](std::int32_t v) { line.SetColor(v); });
    });
}

HRESULT TStyleIntf::get_LineType(std::int32_t* result) {
    // The line type is a byte, widened here to the host's int32.
    return Get(result,
               [](const TStyle* style) { return style ? std::int32_t{style->GetLineProperties().GetLineType()} : 0; });
}

HRESULT TStyleIntf::put_LineType(std::int32_t value) {
    // The value is normalized before Put, so Store compares like with like. For example, 5 stays 5
    // and both 9 and -1 become 0.
    const std::uint8_t type = value >= 1 && value <= 8 ? static_cast<std::uint8_t>(value) : 0;
    return Put([&](TStyle& style) {
        TLineStyleProperties& line = style.GetLineProperties();
        return Store(line.GetLineType(), type, [&](std::uint8_t v) { line.SetLineType(v); });
    });
}

HRESULT TStyleIntf::get_LineWidth(std::int32_t* result) {
    return Get(result, [](const TStyle* style) { return style ? style->GetLineProperties().GetWidth() : 0; });
}

HRESULT TStyleIntf::put_LineWidth(std::int32_t value) {
    return Put([&](TStyle& style) {
        TLineStyleProperties& line = style.GetLineProperties();
        return Store(line.GetWidth(), value, [&](std::int32_t v) { line.SetWidth(v); });
    });
}

HRESULT TStyleIntf::get_Font(com::IFont** result) {
    return Guard(vecdraft::IID_IStyle, [&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        // The font wrapper is made only when text settings exist now. It receives link_ and
        // source_, so it resolves the style on each call just as this wrapper does.
        if (TextPropertiesOf(source_.read()))
            *result = com::ComPtr<com::IFont>(com::MakeObject<TFontIntf>(link_, source_)).Detach();
        return com::S_OK;
    });
}

HRESULT TStyleIntf::get_FontColor(OLE_COLOR* result) {
    return Get(result, [](const TStyle* style) {
        const TTextStyleProperties* text = TextPropertiesOf(style);
        return text ? ColorOf(text->GetFont().GetColor()) : OLE_COLOR{0};
    });
}

HRESULT TStyleIntf::put_FontColor(OLE_COLOR value) {
    return Put([&](TStyle& style) {
        TTextStyleProperties* text = TextPropertiesOf(&style);
        return text &&
               Store(text->GetFont().GetColor(), ColorOf(value), [&](std::int32_t v) { text->GetFont().SetColor(v); });
    });
}

HRESULT TStyleIntf::get_FillType(std::int32_t* result) {
    return Get(result, [](const TStyle* style) {
        const TAreaStyleProperties* area = AreaPropertiesOf(style);
        return area ? std::int32_t{area->GetFillType()} : 0;
    });
}

HRESULT TStyleIntf::put_FillType(std::int32_t value) {
    // For example, 0x103 stores 3, while 0x108 keeps 8 and is then rejected as above 7.
    const std::uint8_t type = LowByte(value);
    return Put([&](TStyle& style) {
        TAreaStyleProperties* area = AreaPropertiesOf(&style);
        // Any failed test short-circuits to false before Store, so a rejected type leaves the fill
        // type and the modified flag untouched.
        return area && type <= 7 && Store(area->GetFillType(), type, [&](std::uint8_t v) { area->SetFillType(v); });
    });
}

HRESULT TStyleIntf::get_ArrowSize(std::int32_t* result) {
    return Get(result, [](const TStyle* style) {
        if (!style)
            throw com::OleSysError("The object has no style", com::E_FAIL);
        return style->GetLineProperties().GetArrowSize();
    });
}

HRESULT TStyleIntf::put_ArrowSize(std::int32_t value) {
    return Put([&](TStyle& style) {
        TLineStyleProperties& line = style.GetLineProperties();
        return Store(line.GetArrowSize(), value, [&](std::int32_t v) { line.SetArrowSize(v); });
    });
}

HRESULT TStyleIntf::get_TextHorizontalAlign(vecdraft::TxTextHorizontalAlignType* result) {
    return Get(result, [](const TStyle* style) {
        const TTextStyleProperties* text = TextPropertiesOf(style);
        // Without text settings the answer is 0, cast to the enum.
        return static_cast<vecdraft::TxTextHorizontalAlignType>(text ? text->GetHorizontalAlign() : 0);
    });
}

HRESULT TStyleIntf::put_TextHorizontalAlign(vecdraft::TxTextHorizontalAlignType value) {
    // There is no range check, so a value such as 0x102 stores alignment 2 as is.
    const auto align = static_cast<TTextHorizontalAlign>(LowByte(value));
    return Put([&](TStyle& style) {
        TTextStyleProperties* text = TextPropertiesOf(&style);
        return text &&
               Store(text->GetHorizontalAlign(), align, [&](TTextHorizontalAlign v) { text->SetHorizontalAlign(v); });
    });
}

HRESULT TStyleIntf::get_TextVerticalAlign(vecdraft::TxTextVerticalAlign* result) {
    return Get(result, [](const TStyle* style) {
        const TTextStyleProperties* text = TextPropertiesOf(style);
        return static_cast<vecdraft::TxTextVerticalAlign>(text ? text->GetVerticalAlign() : 0);
    });
}

HRESULT TStyleIntf::put_TextVerticalAlign(vecdraft::TxTextVerticalAlign value) {
    // Same low-byte narrowing as the horizontal alignment, also unchecked.
    const auto align = static_cast<TTextVerticalAlign>(LowByte(value));
    return Put([&](TStyle& style) {
        TTextStyleProperties* text = TextPropertiesOf(&style);
        return text && Store(text->GetVerticalAlign(), align, [&](TTextVerticalAlign v) { text->SetVerticalAlign(v); });
    });
}

} // namespace zor
