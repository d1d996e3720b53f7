#pragma once

#include "com/ComObject.h"
#include "control/ControlLink.h"
#include "model/math/CADTypes.h"
#include "typelib/VecdraftControl.h"

// What the control's simple members share: the guard with a checked out
// value, and the automation forms of flags and points.
namespace zor::member {

inline com::VARIANT_BOOL VariantBool(bool value) {
    return value ? com::VARIANT_TRUE : com::VARIANT_FALSE;
}

// Any non-zero value is true, as automation callers pass it.
inline bool IsTrue(com::VARIANT_BOOL value) {
    return value != 0;
}

inline TCADPoint EnginePoint(const vecdraft::TxCADPoint& point) {
    return {point.x, point.y, point.z};
}

inline vecdraft::TxCADPoint HostPoint(const TCADPoint& point) {
    return {point.X, point.Y, point.Z};
}

// A body that returns nothing, inside the guard of IVecdraft.
template <class Body>
com::HRESULT Run(Body&& body) {
    return com::ComObject::Guard(vecdraft::IID_IVecdraft, std::forward<Body>(body));
}

// A getter: E_POINTER for no place to put it, else the value read.
template <class T, class Read>
com::HRESULT Get(T* result, Read&& read) {
    return Run([&] {
        if (!result)
            return com::E_POINTER;
        *result = read();
        return com::S_OK;
    });
}

// A flag the control keeps for the host alone; it fails like every other
// member once the control is gone.
inline com::HRESULT GetKept(const TControlLinkPtr& link, const bool& flag, com::VARIANT_BOOL* result) {
    return Get(result, [&] {
        link->Control();
        return VariantBool(flag);
    });
}

inline com::HRESULT PutKept(const TControlLinkPtr& link, bool& flag, com::VARIANT_BOOL value) {
    return Run([&] {
        link->Control();
        flag = IsTrue(value);
    });
}

} // namespace zor::member
