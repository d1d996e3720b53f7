#pragma once

#include "com/Variant.h"
#include "model/records/CustomProperties.h"
#include "typelib/VecdraftControl.h"

#include <string>
#include <vector>

namespace zor {

// A host's property list as the engine copies it into a dropped element:
// any IProperties, read through its members, so that a host's own
// implementation serves as well as the library's Properties objects. The
// list is read whole on construction: a member the host fails throws
// com::OleSysError with its result and text before anything has changed.
class TPropertiesSource final : public ICustomPropertySource {
public:
    explicit TPropertiesSource(vecdraft::IProperties& properties);

    int GetCount() const override { return static_cast<int>(items_.size()); }
    std::string GetName(int index) const override { return At(index).name; }
    com::Variant GetValue(int index) const override { return At(index).value; }
    bool GetValueShow(int index) const override { return At(index).valueShow; }
    bool GetIsTitles(int index) const override { return At(index).isTitles; }

private:
    struct TItem {
        std::string name;
        com::Variant value;
        bool valueShow = false;
        bool isTitles = false;
    };

    const TItem& At(int index) const { return items_.at(static_cast<std::size_t>(index)); }

    std::vector<TItem> items_;
};

} // namespace zor
