/*
 * Hands out the style, property and connection-point wrappers of an element. Each new wrapper is
 * built over a finder that resolves the element through this wrapper on every call, and none is
 * made once the element no longer resolves.
 */
#include "control/objects/ElementIntf.h"
#include "control/objects/PointsIntf.h"
#include "control/objects/PropertiesIntf.h"
#include "control/objects/StyleIntf.h"

namespace zor {

using com::HRESULT;

// The finder holds a COM reference to this wrapper, so this wrapper stays alive as long as any
// style, property or point wrapper built over it.
std::function<TElement&()> TElementIntf::Finder() {
    // The wrappers handed out keep this one, which knows its element.
    return [keep = com::ComPtr<vecdraft::IElement>(this), this]() -> TElement& { return Resolve(); };
}

namespace {

// Hands out a new wrapper while the element is there.
template <class I, class Make>
HRESULT HandOut(const TElementIntf& element, I** result, Make make) {
    return com::ComObject::Guard(vecdraft::IID_IElement, [&] {
        if (!result)
            return com::E_POINTER;
        // Resolving before make() means a gone element throws here, and no wrapper is built or
        // stored in *result.
        element.Resolve();
        *result = com::ComPtr<I>(make()).Detach();
        return com::S_OK;
    });
}

} // namespace

HRESULT TElementIntf::get_Style(vecdraft::IStyle** result) {
    return HandOut(*this, result, [&] { return com::MakeObject<TStyleIntf>(Link(), TStyleIntf::OfElement(Finder())); });
}

HRESULT TElementIntf::get_Properties(vecdraft::IProperties** result) {
    return HandOut(*this, result, [&] { return com::MakeObject<TPropertiesIntf>(Link(), Finder()); });
}

HRESULT TElementIntf::get_ConnectionPoints(vecdraft::IPoints** result) {
    return HandOut(*this, result, [&] { return TPointsIntf::ConnectionPoints(Link(), Finder()); });
}

} // namespace zor
