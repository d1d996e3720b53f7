#pragma once

#include "control/plumbing/ControlLink.h"
#include "typelib/VecdraftControlStubs.h"

#include <functional>
#include <memory>
#include <string>

namespace zor {

class TCustomProperties;
class TElement;

// An element's custom properties as a host sees them, coupled to the labels
// that show them on the sheet (a label shows the property its LabelName
// names, case ignored). Also the creatable Properties class: a list of the
// host's own, with no element and so no labels, which it fills and hands
// over for a drop.
//
// Labels come and go through the edit service as undo steps; the list itself
// changes directly, and every such change marks the drawing modified.
class TPropertiesIntf final : public com::ComImpl<vecdraft::IPropertiesUnavailable> {
public:
    // The host's own empty list, freed with the object.
    explicit TPropertiesIntf(com::ServerModule* module);
    // The list of the element `owner` finds on every call (throwing once the
    // element is gone).
    TPropertiesIntf(TControlLinkPtr link, std::function<TElement&()> owner);
    ~TPropertiesIntf() override;

    // A name not in the list reads as an empty string.
    com::HRESULT get_Values(const com::BString& name, com::Variant* result) override;
    // A value equal to the current one changes nothing.
    com::HRESULT put_Values(const com::BString& name, const com::Variant& value) override;
    com::HRESULT get_Count(std::int32_t* result) override;
    com::HRESULT Delete(const com::BString& name) override;
    // Answers the property's index; -1 for an empty name, which adds nothing.
    com::HRESULT Add(const com::BString& name, const com::Variant& value, std::int32_t* result) override;
    com::HRESULT get_Names(std::int32_t index, com::BString* result) override;
    // Refuses a name another property has (case ignored).
    com::HRESULT put_Names(std::int32_t index, const com::BString& name) override;
    com::HRESULT IndexOfName(const com::BString& name, std::int32_t* result) override;
    // Takes every label away, then empties the list; no change notice.
    com::HRESULT Clear() override;
    // The flags by index: one outside the list reads false and is not written.
    com::HRESULT get_ValueShow(std::int32_t index, com::VARIANT_BOOL* result) override;
    com::HRESULT put_ValueShow(std::int32_t index, com::VARIANT_BOOL value) override;
    com::HRESULT get_IsTitles(std::int32_t index, com::VARIANT_BOOL* result) override;
    com::HRESULT put_IsTitles(std::int32_t index, com::VARIANT_BOOL value) override;
    com::HRESULT get_IsReadOnly(std::int32_t index, com::VARIANT_BOOL* result) override;
    com::HRESULT put_IsReadOnly(std::int32_t index, com::VARIANT_BOOL value) override;
    // True when a label shows the property and its IsLabel flag is set.
    com::HRESULT get_IsLabel(const com::BString& name, com::VARIANT_BOOL* result) override;
    // Adds or removes the property's label, then sets the flag.
    com::HRESULT put_IsLabel(const com::BString& name, com::VARIANT_BOOL value) override;

private:
    // What one call works on: the list, and its element when it has one.
    struct TTarget {
        TCustomProperties& list;
        TElement* owner;
    };

    TTarget Resolve() const;
    // The element's change notice, and the drawing marked modified.
    void Changed(const TTarget& target) const;
    void Modified() const;
    // Sets the value, shows it on the property's label, fires the notice.
    void Store(const TTarget& target, const std::string& name, const com::Variant& value) const;
    template <class Body>
    com::HRESULT Run(Body body);
    com::HRESULT GetFlag(std::int32_t index, com::VARIANT_BOOL* result, bool (TCustomProperties::*get)(int) const);
    com::HRESULT PutFlag(std::int32_t index, com::VARIANT_BOOL value, bool (TCustomProperties::*get)(int) const,
                         void (TCustomProperties::*set)(int, bool));

    TControlLinkPtr link_;
    std::function<TElement&()> owner_;
    std::unique_ptr<TCustomProperties> own_;
};

} // namespace zor
