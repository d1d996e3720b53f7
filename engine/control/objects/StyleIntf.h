#pragma once

#include "control/plumbing/ControlLink.h"
#include "typelib/VecdraftControlStubs.h"

#include <functional>

namespace zor {

class TAreaStyleProperties;
class TElement;
class TStyle;
class TTextStyleProperties;

// Where a style wrapper finds its style, anew on every call, so that it
// follows a style the owner replaced and fails once the owner is gone (both
// throw com::OleSysError then). An owner without a style gives none.
struct TStyleSource {
    // The style as it is drawn, for reading.
    std::function<const TStyle*()> read;
    // The style to change: the owner's own (an element first copies one it
    // shares with others).
    std::function<TStyle*()> write;
};

// A style's kinds of settings, decided by its exact class: area and complex
// styles have area settings, text and complex styles text settings; none for
// the other kinds and for no style.
const TAreaStyleProperties* AreaPropertiesOf(const TStyle* style);
TAreaStyleProperties* AreaPropertiesOf(TStyle* style);
const TTextStyleProperties* TextPropertiesOf(const TStyle* style);
TTextStyleProperties* TextPropertiesOf(TStyle* style);

// A style as a host sees it. Changes are immediate, not undoable, and do not
// repaint; each one marks the control's drawing modified. Reads of a wrapper
// without a style answer 0 (ArrowSize fails); every put fails.
class TStyleIntf final : public com::ComImpl<vecdraft::IStyleUnavailable> {
public:
    TStyleIntf(TControlLinkPtr link, TStyleSource source);

    // The style of an element found by `element`.
    static TStyleSource OfElement(std::function<TElement&()> element);

    com::HRESULT get_FillColor(com::OLE_COLOR* result) override;
    com::HRESULT put_FillColor(com::OLE_COLOR value) override;
    com::HRESULT get_LineColor(com::OLE_COLOR* result) override;
    com::HRESULT put_LineColor(com::OLE_COLOR value) override;
    com::HRESULT get_LineType(std::int32_t* result) override;
    // 1 to 8 are stored as they are, anything else as 0.
    com::HRESULT put_LineType(std::int32_t value) override;
    com::HRESULT get_LineWidth(std::int32_t* result) override;
    com::HRESULT put_LineWidth(std::int32_t value) override;
    // A live font over the style's text font; none without text settings.
    com::HRESULT get_Font(com::IFont** result) override;
    com::HRESULT get_FontColor(com::OLE_COLOR* result) override;
    com::HRESULT put_FontColor(com::OLE_COLOR value) override;
    com::HRESULT get_FillType(std::int32_t* result) override;
    // Only the low byte counts; one above 7 is ignored.
    com::HRESULT put_FillType(std::int32_t value) override;
    com::HRESULT get_ArrowSize(std::int32_t* result) override;
    com::HRESULT put_ArrowSize(std::int32_t value) override;
    com::HRESULT get_TextHorizontalAlign(vecdraft::TxTextHorizontalAlignType* result) override;
    // The low byte, unchecked.
    com::HRESULT put_TextHorizontalAlign(vecdraft::TxTextHorizontalAlignType value) override;
    com::HRESULT get_TextVerticalAlign(vecdraft::TxTextVerticalAlign* result) override;
    com::HRESULT put_TextVerticalAlign(vecdraft::TxTextVerticalAlign value) override;

private:
    template <class T, class Read>
    com::HRESULT Get(T* result, Read read);
    // change: applies the value to the style, true when anything changed.
    template <class Change>
    com::HRESULT Put(Change change);

    TControlLinkPtr link_;
    TStyleSource source_;
};

} // namespace zor
