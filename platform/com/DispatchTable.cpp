/*
 * Serves IDispatch from a generated member table. Find picks the row for a dispid and call kind,
 * InvokeByTable checks that row and the argument count and runs its thunk, and IdsOfNamesByTable
 * maps a member name to its dispid. The dispatch helpers check and write out and in/out arguments,
 * reporting a bad one as an ArgumentError that InvokeByTable turns into its code and index.
 */
#include "com/DispatchTable.h"

#include "com/ErrorInfo.h"

#include <algorithm>
#include <utility>

namespace zor::com {

const DispatchMember* DispatchTable::Find(DISPID dispid, std::uint16_t flags) const {
    for (const DispatchMember& m : members) {
        if (m.dispid != dispid)
            continue;
        // A property may have separate Get and Put rows under one dispid; the first row whose kind
        // matches any bit in flags wins, so with flags 3 a Get row listed before the Method row is
        // chosen.
        const bool wanted = (m.kind == MemberKind::Method && (flags & DISPATCH_METHOD)) ||
                            (m.kind == MemberKind::Get && (flags & DISPATCH_PROPERTYGET)) ||
                            (m.kind == MemberKind::Put && (flags & DISPATCH_PROPERTYPUT));
        if (wanted)
            return &m;
    }
    return nullptr;
}

HRESULT InvokeByTable(const DispatchTable& table, void* self, DISPID member, std::uint16_t flags, DispParams* params,
                      Variant* result, ExcepInfo* excepInfo, std::uint32_t* argErr) noexcept {
    const DispatchMember* m = table.Find(member, flags);
    if (!m || !m->call)
        return DISP_E_MEMBERNOTFOUND;
    const std::span<Variant> args = params ? params->args : std::span<Variant>();
    if (args.size() != m->argCount)
        return DISP_E_BADPARAMCOUNT;
    // A thunk always gets somewhere to write its result, even when the caller wants none.
    Variant ignored;
    HRESULT hr;
    try {
        hr = m->call(self, args, result ? result : &ignored);
    } catch (const dispatch::ArgumentError& e) {
        if (argErr)
            *argErr = static_cast<std::uint32_t>(e.index);
        return e.code;
    } catch (...) {
        // Thunks only convert; a member's own exceptions stay inside its guard.
        return E_UNEXPECTED;
    }
    if (Succeeded(hr))
        return hr;
    if (!excepInfo)
        return hr;
    try {
        excepInfo->scode = hr;
        excepInfo->source = Utf8ToUtf16(table.interfaceName);
        excepInfo->description = TakeErrorDescription();
    } catch (...) {
        // If filling fails, the code stays in scode and the call still reports DISP_E_EXCEPTION.
        excepInfo->description.clear();
    }
    return DISP_E_EXCEPTION;
}

HRESULT IdsOfNamesByTable(const DispatchTable& table, const char16_t* const* names, std::uint32_t count,
                          DISPID* ids) noexcept {
    if (!names || !ids)
        return E_POINTER;
    if (count == 0)
        return S_OK;
    // Example: with two names whose first matches, ids[0] gets the dispid, ids[1] keeps
    // DISPID_UNKNOWN, and the result is DISP_E_UNKNOWNNAME.
    std::fill(ids, ids + count, DISPID_UNKNOWN);
    HRESULT hr = DISP_E_UNKNOWNNAME;
    try {
        const std::string name = Utf16ToUtf8(names[0] ? names[0] : u"");
        for (const DispatchMember& m : table.members) {
            if (EqualsIgnoringAsciiCase(name, m.name)) {
                ids[0] = m.dispid;
                hr = count == 1 ? S_OK : DISP_E_UNKNOWNNAME; // parameter names are not offered
                break;
            }
        }
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    return hr;
}

namespace dispatch {

void CheckOut(std::span<Variant> args, std::size_t index) {
    if (!args[index].IsByRef() || !args[index].Ref())
        throw ArgumentError{index, DISP_E_TYPEMISMATCH};
}

void WriteOutVariant(std::span<Variant> args, std::size_t index, Variant value) {
    CheckOut(args, index);
    const Variant& arg = args[index];
    Variant& target = *arg.Ref();
    const VARTYPE referenced = arg.Type() & ~VT_BYREF;
    // A by-reference VT_VARIANT takes any value; a typed one, such as VT_I4 by reference given a
    // double, gets the value converted to VT_I4 first.
    if (referenced != VT_VARIANT && referenced != value.Type()) {
        try {
            value = VariantChangeType(value, referenced);
        } catch (const std::exception&) {
            throw ArgumentError{index, DISP_E_TYPEMISMATCH};
        }
    }
    target = std::move(value);
}

} // namespace dispatch

} // namespace zor::com
