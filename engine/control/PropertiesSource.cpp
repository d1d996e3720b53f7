/*
 * Puts a typed getter of ICustomPropertySource in front of each IProperties member and turns any
 * failed result into com::OleSysError through Check. A value is read by name, not by index.
 */
#include "control/PropertiesSource.h"

#include "com/ErrorInfo.h"
#include "com/OleSysError.h"
#include "com/WideString.h"

namespace zor {

namespace {

// Takes the error text the failing member left. When that text is empty a fixed message is used,
// and the result code goes with the exception either way.
void Check(com::HRESULT hr) {
    if (com::Failed(hr)) {
        const std::string text = com::Utf16ToUtf8(com::TakeErrorDescription());
        throw com::OleSysError(text.empty() ? "The host's property list failed to answer" : text, hr);
    }
}

} // namespace

int TPropertiesSource::GetCount() const {
    std::int32_t count = 0;
    Check(properties_.get_Count(&count));
    return count;
}

std::string TPropertiesSource::GetName(int index) const {
    com::BString name;
    Check(properties_.get_Names(index, &name));
    return com::Utf16ToUtf8(name);
}

// Takes two calls: get_Names turns the index into a name, then get_Values is asked by that name. A
// failure in either throws before a value is returned.
com::Variant TPropertiesSource::GetValue(int index) const {
    com::BString name;
    Check(properties_.get_Names(index, &name));
    com::Variant value;
    Check(properties_.get_Values(name, &value));
    return value;
}

bool TPropertiesSource::GetValueShow(int index) const {
    com::VARIANT_BOOL value = com::VARIANT_FALSE;
    Check(properties_.get_ValueShow(index, &value));
    return value != com::VARIANT_FALSE;
}

bool TPropertiesSource::GetIsTitles(int index) const {
    com::VARIANT_BOOL value = com::VARIANT_FALSE;
    Check(properties_.get_IsTitles(index, &value));
    return value != com::VARIANT_FALSE;
}

} // namespace zor
