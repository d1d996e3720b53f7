#pragma once

#include "com/ComObject.h"
#include "com/StdOle.h"
#include "control/objects/StyleIntf.h"
#include "control/plumbing/ControlLink.h"

namespace zor {

class TCADFont;

// The font of a style's text settings as a host's font object. It is live:
// every call finds the style anew, so a change goes straight into the style
// (firing the style's change notice) and marks the drawing modified. It fails
// once the style's owner is gone or the style no longer has a font.
class TFontIntf final : public com::ComImpl<com::IFont> {
public:
    TFontIntf(TControlLinkPtr link, TStyleSource source);

    com::HRESULT get_Name(std::u16string* result) override;
    com::HRESULT put_Name(const std::u16string& name) override;
    // Points times 10000.
    com::HRESULT get_Size(com::CY* result) override;
    // Rounded to whole points (halves to even); below one point fails.
    com::HRESULT put_Size(com::CY size) override;
    com::HRESULT get_Bold(com::BOOL* result) override;
    com::HRESULT put_Bold(com::BOOL bold) override;
    com::HRESULT get_Italic(com::BOOL* result) override;
    com::HRESULT put_Italic(com::BOOL italic) override;
    com::HRESULT get_Underline(com::BOOL* result) override;
    com::HRESULT put_Underline(com::BOOL underline) override;
    com::HRESULT get_Strikethrough(com::BOOL* result) override;
    com::HRESULT put_Strikethrough(com::BOOL strikethrough) override;

private:
    template <class T, class Read>
    com::HRESULT Get(T* result, Read read);
    // change: applies the value to the font, true when anything changed.
    template <class Change>
    com::HRESULT Put(Change change);
    com::HRESULT GetStyleBit(com::BOOL* result, std::uint8_t bit);
    com::HRESULT PutStyleBit(com::BOOL on, std::uint8_t bit);

    TControlLinkPtr link_;
    TStyleSource source_;
};

} // namespace zor
