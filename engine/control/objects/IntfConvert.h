#pragma once

#include "com/ComObject.h"
#include "com/OleSysError.h"
#include "model/math/CADTypes.h"
#include "typelib/VecdraftControl.h"

#include <string>

namespace zor {

// Conversions between the engine's values and the automation types of the
// object model's members.

inline vecdraft::TxCADPoint ToTxPoint(const TCADPoint& p) {
    return {p.X, p.Y, p.Z};
}

inline TCADPoint FromTxPoint(const vecdraft::TxCADPoint& p) {
    return MakeCADPoint3D(p.x, p.y, p.z);
}

// The two z fields are left as the caller had them.
inline void ToTxRect(const TCADRect& r, vecdraft::TxCADRect& result) {
    result.LeftTop.x = r.Left;
    result.LeftTop.y = r.Top;
    result.RightBottom.x = r.Right;
    result.RightBottom.y = r.Bottom;
}

inline com::VARIANT_BOOL ToVariantBool(bool value) {
    return value ? com::VARIANT_TRUE : com::VARIANT_FALSE;
}

// A read member's body in the guard of iid: E_POINTER without a place for
// the result, else the value read.
template <class T, class Read>
com::HRESULT ReadInto(const com::GUID& iid, T* result, Read read) {
    return com::ComObject::Guard(iid, [&] {
        if (!result)
            return com::E_POINTER;
        *result = read();
        return com::S_OK;
    });
}

// The list's index error for an index outside 0..count-1.
inline void CheckListIndex(std::int32_t index, std::int32_t count) {
    if (index < 0 || index >= count)
        throw com::OleSysError("List index out of bounds (" + std::to_string(index) + ")", com::E_INVALIDARG);
}

} // namespace zor
