/*
 * Copies a host's property list into memory once, so the engine later reads a fixed snapshot. Each
 * host call passes through Check, which turns a failed result into com::OleSysError carrying the
 * host's error text, or a fixed message when the host left none.
 */
#include "control/objects/PropertiesSource.h"

#include "com/ErrorInfo.h"
#include "com/OleSysError.h"
#include "com/WideString.h"

namespace zor {

namespace {

void Check(com::HRESULT hr) {
    if (com::Failed(hr)) {
        const std::string text = com::Utf16ToUtf8(com::TakeErrorDescription());
        throw com::OleSysError(text.empty() ? "The host's property list failed to answer" : text, hr);
    }
}

} // namespace

TPropertiesSource::TPropertiesSource(vecdraft::IProperties& properties) {
    std::int32_t count = 0;
    Check(properties.get_Count(&count));
    for (std::int32_t i = 0; i < count; ++i) {
        TItem item;
        com::BString name;
        Check(properties.get_Names(i, &name));
        item.name = com::Utf16ToUtf8(name);
        // The value is fetched by the name just read, because get_Values takes a name rather than
        // an index.
        Check(properties.get_Values(name, &item.value));
        com::VARIANT_BOOL flag = com::VARIANT_FALSE;
        Check(properties.get_ValueShow(i, &flag));
        item.valueShow = flag != com::VARIANT_FALSE;
        Check(properties.get_IsTitles(i, &flag));
        item.isTitles = flag != com::VARIANT_FALSE;
        items_.push_back(std::move(item));
    }
}

} // namespace zor
