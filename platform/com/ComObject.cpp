/*
 * Ties each object's lifetime to its server module's live-object count and turns failures into an
 * HRESULT plus a thread error description, converting UTF-8 exception text to UTF-16 on the way.
 */
#include "com/ComObject.h"

#include "com/OleSysError.h"
#include "com/ServerModule.h"
#include "com/WideString.h"

#include <exception>
#include <new>
#include <stdexcept>

namespace zor::com {

ComObject::ComObject(ServerModule* module) noexcept : module_(module) {
    if (module_)
        module_->ObjectCreated();
}

ComObject::~ComObject() {
    if (module_)
        module_->ObjectDestroyed();
}

HRESULT ComObject::ReportError(const GUID& iid, HRESULT hr, std::u16string_view description) noexcept {
    try {
        // The source string is left empty; only the interface and the text are recorded.
        SetErrorInfo(CreateErrorInfo(iid, {}, BString(description)));
    } catch (...) {
        // Without memory for the text the caller still gets the code.
        SetErrorInfo(nullptr);
    }
    return hr;
}

namespace {

HRESULT ReportUtf8(const GUID& iid, HRESULT hr, const char* text) noexcept {
    try {
        return ComObject::ReportError(iid, hr, Utf8ToUtf16(text));
    } catch (...) {
        SetErrorInfo(nullptr);
        return hr;
    }
}

} // namespace

HRESULT ComObject::ReportCurrentException(const GUID& iid) noexcept {
    try {
        throw;
    } catch (const OleSysError& e) {
        // A caught OleSysError whose code is not a failure, such as S_OK, is reported as E_FAIL,
        // so a thrown exception never reads as success.
        return ReportUtf8(iid, Failed(e.Code()) ? e.Code() : E_FAIL, e.what());
    } catch (const std::bad_alloc&) {
        return ReportError(iid, E_OUTOFMEMORY, u"Out of memory");
    } catch (const std::exception& e) {
        return ReportUtf8(iid, E_UNEXPECTED, e.what());
    } catch (...) {
        return ReportError(iid, E_UNEXPECTED, u"Unknown exception");
    }
}

} // namespace zor::com
