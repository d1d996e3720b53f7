/*
 * Keeps one error-info object per thread. CreateErrorInfo builds an object holding the failing
 * interface's GUID, a source and a description. SetErrorInfo replaces the calling thread's slot,
 * and TakeErrorInfo hands the slot's content back once and leaves the slot empty.
 */
#include "com/ErrorInfo.h"

#include "com/ComObject.h"

#include <utility>

namespace zor::com {

namespace {

class ErrorInfoObject final : public ComImpl<IErrorInfo> {
public:
    ErrorInfoObject(const GUID& iid, BString source, BString description)
        : iid_(iid), source_(std::move(source)), description_(std::move(description)) {}

    HRESULT GetGUID(GUID* iid) override {
        if (!iid)
            return E_POINTER;
        *iid = iid_;
        return S_OK;
    }
    HRESULT GetSource(BString* source) override {
        return Guard(IID_IErrorInfo, [&] {
            if (!source)
                return E_POINTER;
            *source = source_;
            return S_OK;
        });
    }
    HRESULT GetDescription(BString* description) override {
        return Guard(IID_IErrorInfo, [&] {
            if (!description)
                return E_POINTER;
            *description = description_;
            return S_OK;
        });
    }

private:
    GUID iid_;
    BString source_;
    BString description_;
};

// thread_local gives every thread its own slot, so an error set on one thread is never taken on
// another.
thread_local ComPtr<IErrorInfo> currentError;

} // namespace

ComPtr<IErrorInfo> CreateErrorInfo(const GUID& iid, BString source, BString description) {
    return MakeObject<ErrorInfoObject>(iid, std::move(source), std::move(description));
}

void SetErrorInfo(ComPtr<IErrorInfo> info) noexcept {
    currentError = std::move(info);
}

ComPtr<IErrorInfo> TakeErrorInfo() noexcept {
    return std::exchange(currentError, nullptr);
}

BString TakeErrorDescription() {
    BString text;
    // When the slot is empty nothing is called and text stays default-constructed.
    if (const ComPtr<IErrorInfo> info = TakeErrorInfo())
        info->GetDescription(&text);
    return text;
}

} // namespace zor::com
