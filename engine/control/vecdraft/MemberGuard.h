#pragma once

#include "com/ComObject.h"
#include "control/objects/IntfConvert.h"
#include "control/plumbing/ControlLink.h"
#include "model/math/CADTypes.h"
#include "typelib/VecdraftControl.h"

#include <string_view>

// What the control's simple members share: the guard of IVecdraft with a
// checked out value, and the flags the control keeps for the host.
namespace zor::member {

// Any non-zero value is true, as automation callers pass it.
inline bool IsTrue(com::VARIANT_BOOL value) {
    return value != 0;
}

// A body that returns nothing, inside the guard of IVecdraft.
template <class Body>
com::HRESULT Run(Body&& body) {
    return com::ComObject::Guard(vecdraft::IID_IVecdraft, std::forward<Body>(body));
}

// A put with a rule for its value: a value that breaks it is refused with
// E_INVALIDARG and the refusal as description, and changes nothing.
template <class Body>
com::HRESULT PutIf(bool allowed, std::u16string_view refusal, Body&& body) {
    return Run([&]() -> com::HRESULT {
        if (!allowed)
            return com::ComObject::ReportError(vecdraft::IID_IVecdraft, com::E_INVALIDARG, refusal);
        body();
        return com::S_OK;
    });
}

// A getter: E_POINTER for no place to put it, else the value read.
template <class T, class Read>
com::HRESULT Get(T* result, Read&& read) {
    return ReadInto(vecdraft::IID_IVecdraft, result, std::forward<Read>(read));
}

// A flag the control keeps for the host alone; it fails like every other
// member once the control is gone.
inline com::HRESULT GetKept(const TControlLinkPtr& link, const bool& flag, com::VARIANT_BOOL* result) {
    return Get(result, [&] {
        link->Control();
        return ToVariantBool(flag);
    });
}

inline com::HRESULT PutKept(const TControlLinkPtr& link, bool& flag, com::VARIANT_BOOL value) {
    return Run([&] {
        link->Control();
        flag = IsTrue(value);
    });
}

} // namespace zor::member
