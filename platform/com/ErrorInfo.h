#pragma once

#include "com/ComPtr.h"
#include "com/Unknown.h"
#include "com/WideString.h"

namespace zor::com {

inline constexpr GUID IID_IErrorInfo{0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

// What went wrong in the last failed call on this thread.
class IErrorInfo : public IUnknown {
public:
    using BaseInterface = IUnknown;

    // The interface whose member failed.
    virtual HRESULT GetGUID(GUID* iid) = 0;
    virtual HRESULT GetSource(BString* source) = 0;
    virtual HRESULT GetDescription(BString* description) = 0;

protected:
    ~IErrorInfo() = default;
};

template <>
struct InterfaceId<IErrorInfo> {
    static constexpr const GUID& value = IID_IErrorInfo;
};

ComPtr<IErrorInfo> CreateErrorInfo(const GUID& iid, BString source, BString description);

// One slot per thread; a failing member fills it, a succeeding guarded member
// empties it, so what a caller reads belongs to the call it just made.
void SetErrorInfo(ComPtr<IErrorInfo> info) noexcept;
// Takes the slot's content and leaves it empty, as a caller reads it once.
ComPtr<IErrorInfo> TakeErrorInfo() noexcept;
// The description of the taken error info, or empty text when there is none.
BString TakeErrorDescription();

} // namespace zor::com
