#pragma once

#include "control/plumbing/ControlLink.h"
#include "typelib/VecdraftControlStubs.h"

#include <functional>
#include <string>
#include <vector>

namespace zor {

class TCADViewData;

// Column titles as a host sees them: a list of titles and the list of
// those checked, changed in place. For a grid they take effect at its next
// Update. Both may be one list (the control's list of all titles): then
// every title reads checked and unchecking one removes it.
class TTitlesIntf final : public com::ComImpl<vecdraft::ITitlesUnavailable> {
public:
    struct TLists {
        std::vector<std::string>& titles;
        std::vector<std::string>& checked;
        // The drawing that stores the lists, marked modified by a change;
        // none for lists it does not store.
        TCADViewData* document;
    };
    // The lists as they are now; throws com::OleSysError when their owner is gone.
    using TResolve = std::function<TLists()>;

    TTitlesIntf(com::ServerModule* module, TResolve lists);

    com::HRESULT Count(std::int32_t* result) override;
    com::HRESULT get_Item(std::int32_t index, com::BString* result) override;
    com::HRESULT put_Item(std::int32_t index, const com::BString& title) override;
    // Titles compare without regard to case.
    com::HRESULT get_Checked(std::int32_t index, com::VARIANT_BOOL* result) override;
    com::HRESULT put_Checked(std::int32_t index, com::VARIANT_BOOL checked) override;
    // The checked list keeps its order.
    com::HRESULT Move(std::int32_t curIndex, std::int32_t newIndex) override;
    com::HRESULT IndexOf(const com::BString& name, std::int32_t* result) override;

private:
    // The lists, with index checked against the titles.
    TLists At(std::int32_t index) const;
    static void Changed(const TLists& lists);

    TResolve lists_;
};

} // namespace zor
