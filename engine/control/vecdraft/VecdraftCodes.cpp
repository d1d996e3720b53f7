/*
 * Looks up the highest code recorded under a property and letter in the element code index,
 * converting the property name from UTF-16 to UTF-8 first. The result is S_OK with the code, or
 * S_FALSE with zero when the index has none.
 */
#include "control/vecdraft/ElementCodeIndex.h"
#include "control/vecdraft/Vecdraft.h"

#include "com/VariantConvert.h"

namespace zor {

com::HRESULT TVecdraft::GetHighestCode(const com::BString& property, const com::BString& letter, std::int64_t* highest) {
    return Guard(vecdraft::IID_IControlCodes, [&] {
        if (!highest)
            return com::E_POINTER;
        *highest = 0;
        CheckAlive();
        const std::optional<std::int64_t> found = codes_->Highest(com::Utf16ToUtf8(property), letter);
        if (!found)
            return com::S_FALSE;
        *highest = *found;
        return com::S_OK;
    });
}

} // namespace zor
