/*
 * Gives the byte size of a variant's fixed-size scalar types and builds readable type names for
 * messages. VarTypeName writes the flag words first, then the name from BaseTypeName, or a
 * four-digit hex code when the base type is not in its table.
 */
#include "com/VarType.h"

#include <cstdio>

namespace zor::com {

// Variant uses this to decide how many bytes a scalar takes in its 8-byte value area.
std::size_t ScalarSize(VARTYPE baseType) {
    switch (baseType) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR: return 4;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_I8:
    case VT_UI8: return 8;
    // Includes VT_DECIMAL, which Variant::FromValueBytes handles as a case of its own.
    default: return 0;
    }
}

namespace {

const char* BaseTypeName(VARTYPE t) {
    switch (t) {
    case VT_EMPTY: return "Empty";
    case VT_NULL: return "Null";
    case VT_I2: return "Smallint";
    case VT_I4: return "Integer";
    case VT_R4: return "Single";
    case VT_R8: return "Double";
    case VT_CY: return "Currency";
    case VT_DATE: return "Date";
    case VT_BSTR: return "String";
    case VT_DISPATCH: return "Dispatch";
    case VT_ERROR: return "Error";
    case VT_BOOL: return "Boolean";
    case VT_VARIANT: return "Variant";
    case VT_UNKNOWN: return "Unknown";
    case VT_DECIMAL: return "Decimal";
    case VT_I1: return "ShortInt";
    case VT_UI1: return "Byte";
    case VT_UI2: return "Word";
    case VT_UI4: return "LongWord";
    case VT_I8: return "Int64";
    case VT_UI8: return "UInt64";
    case VT_INT: return "Int";
    case VT_UINT: return "UInt";
    case VT_RECORD: return "Record";
    default: return nullptr;
    }
}

} // namespace

// Flags come before the base name, so VT_ARRAY | VT_UI1 (0x2011) gives "Array Byte" and VT_BYREF |
// VT_R8 gives "Ref Double".
std::string VarTypeName(VARTYPE vt) {
    std::string name;
    if (vt & VT_BYREF)
        name += "Ref ";
    if (vt & VT_ARRAY)
        name += "Array ";
    // Only the low twelve bits pick the name. An unlisted type such as 0x0FFF gives "Unknown type
    // 0FFF".
    if (const char* base = BaseTypeName(vt & VT_TYPEMASK)) {
        name += base;
    } else {
        char code[16];
        std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(vt & VT_TYPEMASK));
        name += "Unknown type ";
        name += code;
    }
    return name;
}

} // namespace zor::com
