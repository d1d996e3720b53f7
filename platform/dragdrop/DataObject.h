#pragma once

#include "dragdrop/DragDropCodes.h"
#include "dragdrop/EnumFormatEtc.h"
#include "dragdrop/FormatEtc.h"
#include "dragdrop/Medium.h"

#include <memory>
#include <vector>

namespace zor::dragdrop {

// Data offered in a drag or on the clipboard: a list of formats, and the
// rendering of each on request, which descendants implement.
class TDataObject {
public:
    TDataObject() = default;
    virtual ~TDataObject() = default;
    TDataObject(const TDataObject&) = delete;
    TDataObject& operator=(const TDataObject&) = delete;

    // Renders the request when an offered format matches it in format, aspect
    // and index and shares a medium with it; DV_E_FORMATETC when none does.
    // A rendering that throws leaves medium empty and answers E_FAIL.
    HRESULT GetData(const FormatEtc& request, Medium& medium);
    // S_OK when GetData would render; otherwise the error of the offered format
    // that comes closest, compared in format, medium, aspect, then index.
    HRESULT QueryGetData(const FormatEtc& request) const;
    // Offers format in place of every entry of the same clipboard format, or
    // adds it. No data is kept, so the answer is always E_FAIL; with release
    // set nothing changes.
    HRESULT SetData(const FormatEtc& format, bool release);
    // DATADIR_GET: an enumerator over the offered formats. Other directions
    // give none and OLE_S_USEREG.
    HRESULT EnumFormatEtc(std::uint32_t direction, std::unique_ptr<TEnumFormatEtc>& enumerator) const;

    const std::vector<FormatEtc>& Formats() const { return formats_; }

protected:
    virtual HRESULT RenderData(const FormatEtc& format, Medium& medium) = 0;

private:
    std::vector<FormatEtc> formats_;
};

} // namespace zor::dragdrop
