// The creation members: the templet a host drops, and the elements the edit
// service makes at a point.

#include "control/vecdraft/Vecdraft.h"

#include "com/ErrorInfo.h"
#include "com/OleSysError.h"
#include "control/objects/ElementIntf.h"
#include "control/objects/IntfConvert.h"
#include "control/objects/PropertiesSource.h"
#include "editing/service/EditService.h"
#include "io/MemoryStream.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementTrees.h"
#include "model/grid/GridElement.h"
#include "model/ole/OleElement.h"
#include "model/records/CustomProperties.h"
#include "model/records/StreamUtils.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zor {

using com::BString;
using com::HRESULT;
using com::OleSysError;
using vecdraft::IID_IVecdraft;
using vecdraft::TxCADPoint;

namespace {

// The kind of the templet's top element, which fixes its class; none for no
// record. A record that does not read raises its reader's error.
std::optional<std::uint8_t> TempletClassKind(TCADViewData& document, const std::vector<std::uint8_t>& record) {
    // Empty data means no templet: the caller skips the kind check and hands the empty record on,
    // which empties the buffer.
    if (record.empty())
        return std::nullopt;
    io::MemoryStream stream(record);
    // The record is read against the drawing only to learn its top element's kind; the edit
    // service stores the bytes themselves.
    return LoadTempletFromStream(stream, &document, nullptr, false)->GetKind();
}

// A plain element changes between the plain kinds; every other class keeps its own.
bool ClassCarriesKind(std::uint8_t classKind, std::uint8_t kind) {
    // A plain templet asked for kind 1 passes because 0, 1 and 3 are all plain; a templet of class
    // 2 accepts only 2.
    return IsPlainElementKind(classKind) ? IsPlainElementKind(kind) : kind == classKind;
}

// The wrapper of a new element as the interface its kind offers.
template <class Wanted>
HRESULT HandOut(const TControlLinkPtr& link, TElement* element, Wanted** result) {
    // The edit service made nothing here: the call succeeds and *result stays null, as every
    // caller cleared it first.
    if (!element)
        return com::S_OK;
    // The wrapper is asked for the interface the member returns; if its kind does not offer it,
    // that QueryInterface failure becomes the member's result.
    return TElementIntfFactory::CreateIntf(link, *element)
        ->QueryInterface(com::IidOf<Wanted>, reinterpret_cast<void**>(result));
}

} // namespace

HRESULT TVecdraft::SetTempletElement(const com::Variant& elementData, vecdraft::IProperties* properties,
                                     vecdraft::TxElementType elementType) {
    return Guard(IID_IVecdraft, [&] {
        // The kind is checked before any data is read, so a value such as -1 or 8 fails with
        // E_INVALIDARG even when the record is also bad.
        if (static_cast<std::int32_t>(elementType) < etGeometry ||
            static_cast<std::int32_t>(elementType) > kLastElementKind)
            return ReportError(IID_IVecdraft, com::E_INVALIDARG,
                               u"There is no element kind " + com::Utf8ToUtf16(std::to_string(elementType)));
        // Past the range check, the kind fits the byte the edit service takes.
        const auto kind = static_cast<std::uint8_t>(elementType);
        io::MemoryStream stream;
        VariantToMemoryStream(elementData, stream);
        std::vector<std::uint8_t> record = stream.TakeBytes();
        std::optional<std::uint8_t> classKind;
        // Only the reader's std::runtime_error is turned into E_INVALIDARG with its text; any
        // other exception is left to Guard.
        try {
            classKind = TempletClassKind(Document(), record);
        } catch (const std::runtime_error& e) {
            return ReportError(IID_IVecdraft, com::E_INVALIDARG,
                               u"The element data is not a templet record: " + com::Utf8ToUtf16(e.what()));
        }
        // With no record there is no class to compare, so empty data passes with any kind in
        // range.
        if (classKind && !ClassCarriesKind(*classKind, kind))
            return ReportError(IID_IVecdraft, com::E_INVALIDARG,
                               u"A templet element of kind " + com::Utf8ToUtf16(std::to_string(*classKind)) +
                                   u" cannot take the kind " + com::Utf8ToUtf16(std::to_string(kind)));
        // The properties source is local to this call; the edit service gets its address, or null
        // when the host passed no properties.
        std::optional<TPropertiesSource> source;
        if (properties)
            source.emplace(*properties);
        // The buffer is replaced only here, after every check has passed, so a refused call leaves
        // the previous templet in place.
        EditService().SetTempletElement(std::move(record), source ? &*source : nullptr, kind);
        return com::S_OK;
    });
}

HRESULT TVecdraft::Drop(TxCADPoint point, vecdraft::IElement** result) {
    return Guard(IID_IVecdraft, [&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        // If nothing is dropped at the point, the call succeeds with a null element.
        return HandOut(link_, EditService().Drop(FromTxPoint(point)), result);
    });
}

HRESULT TVecdraft::DrawConnector(TxCADPoint begin, TxCADPoint end, vecdraft::IConnectorElement** result) {
    return Guard(IID_IVecdraft, [&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        // Both ends are converted from host points before drawing; the wrapper must offer
        // IConnectorElement.
        return HandOut(link_, EditService().DrawConnector(FromTxPoint(begin), FromTxPoint(end)), result);
    });
}

HRESULT TVecdraft::DrawElementListGrid(TxCADPoint point, vecdraft::IGridElement** result) {
    return Guard(IID_IVecdraft, [&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        // The new grid's wrapper is handed out as IGridElement.
        return HandOut(link_, EditService().DrawElementListGrid(FromTxPoint(point)), result);
    });
}

HRESULT TVecdraft::DrawOleElement(TxCADPoint point, vecdraft::IElement** result) {
    return Guard(IID_IVecdraft, [&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        // Like Drop, an OLE element that is not made leaves *result null with S_OK.
        return HandOut(link_, EditService().DrawOleElement(FromTxPoint(point)), result);
    });
}

} // namespace zor
