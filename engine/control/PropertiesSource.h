#pragma once

#include "model/records/CustomProperties.h"
#include "typelib/VecdraftControl.h"

namespace zor {

// A host's property list as the engine copies it into a dropped element:
// any IProperties, read through its members, so that a host's own
// implementation serves as well as the library's Properties objects. A
// member that fails throws com::OleSysError with its result and text.
class TPropertiesSource final : public ICustomPropertySource {
public:
    explicit TPropertiesSource(vecdraft::IProperties& properties) : properties_(properties) {}

    int GetCount() const override;
    std::string GetName(int index) const override;
    com::Variant GetValue(int index) const override;
    bool GetValueShow(int index) const override;
    bool GetIsTitles(int index) const override;

private:
    vecdraft::IProperties& properties_;
};

} // namespace zor
