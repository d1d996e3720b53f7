/*
 * Keeps the list of formats a data object offers and answers requests against it. GetData renders
 * only on a full match, QueryGetData grades the nearest miss, SetData edits the list, and
 * EnumFormatEtc hands out a snapshot of it. Agree ranks one offered entry against a request, and
 * RenderData in descendants does the rendering.
 */
#include "dragdrop/DataObject.h"

#include <algorithm>

namespace zor::dragdrop {

namespace {

// How far an offered format agrees with a request, in the order the errors are graded.
enum Agreement {
    NoFormat,
    FormatOnly,
    AndMedium,
    AndAspect,
    Full
};

// Each level is reached only when every earlier field matched, so the rank counts the agreeing
// fields in order. Mediums agree when their flag sets share any bit, so an offer of
// HGLOBAL|ISTREAM meets a request for HGLOBAL.
Agreement Agree(const FormatEtc& offered, const FormatEtc& request) {
    if (offered.cfFormat != request.cfFormat)
        return NoFormat;
    if ((offered.tymed & request.tymed) == 0)
        return FormatOnly;
    if (offered.dwAspect != request.dwAspect)
        return AndMedium;
    if (offered.lindex != request.lindex)
        return AndAspect;
    return Full;
}

} // namespace

HRESULT TDataObject::GetData(const FormatEtc& request, Medium& medium) {
    // Cleared first so that every failing path hands back an empty medium.
    medium = Medium{};
    const bool offered = std::any_of(formats_.begin(), formats_.end(),
                                     [&](const FormatEtc& format) { return Agree(format, request) == Full; });
    if (!offered)
        return DV_E_FORMATETC;
    try {
        return RenderData(request, medium);
    } catch (...) {
        medium = Medium{};
        return com::E_FAIL;
    }
}

HRESULT TDataObject::QueryGetData(const FormatEtc& request) const {
    Agreement best = NoFormat;
    for (const FormatEtc& format : formats_)
        best = std::max(best, Agree(format, request));
    switch (best) {
    case NoFormat: return DV_E_FORMATETC;
    case FormatOnly: return DV_E_TYMED;
    case AndMedium: return DV_E_DVASPECT;
    case AndAspect: return DV_E_LINDEX;
    case Full: break;
    }
    return com::S_OK;
}

HRESULT TDataObject::SetData(const FormatEtc& format, bool release) {
    if (release)
        return com::E_FAIL;
    bool replaced = false;
    // Every entry with the same clipboard format is overwritten, not only the first.
    for (FormatEtc& offered : formats_)
        if (offered.cfFormat == format.cfFormat) {
            offered = format;
            replaced = true;
        }
    if (!replaced)
        formats_.push_back(format);
    return com::E_FAIL;
}

HRESULT TDataObject::EnumFormatEtc(std::uint32_t direction, std::unique_ptr<TEnumFormatEtc>& enumerator) const {
    if (direction != DATADIR_GET) {
        enumerator.reset();
        return OLE_S_USEREG;
    }
    enumerator = std::make_unique<TEnumFormatEtc>(formats_);
    return com::S_OK;
}

} // namespace zor::dragdrop
