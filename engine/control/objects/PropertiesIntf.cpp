/*
 * Gives a host a list of named custom properties: either a list the object owns itself or the
 * property list of an element found anew on every call. Every member runs through Run, which
 * resolves the target once and hands its list and owner to the body inside the guard. Value
 * changes keep the element's labels that show a property in step through the edit service and send
 * the element a change notice; the display flags only mark the drawing modified. A list owned by
 * the object has no owner and no link, so it has no labels and marks nothing modified.
 */
#include "control/objects/PropertiesIntf.h"

#include "com/VariantConvert.h"
#include "com/WideString.h"
#include "control/objects/IntfConvert.h"
#include "control/vecdraft/Vecdraft.h"
#include "editing/service/EditService.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/elements/LabelElement.h"
#include "model/records/CustomProperties.h"

#include <string>
#include <string_view>
#include <utility>

namespace zor {

using com::BString;
using com::HRESULT;
using com::Variant;
using com::VARIANT_BOOL;

namespace {

// The label of owner that shows the property `name`: the first whose
// LabelName matches without regard to case; none without an owner.
TLabelElement* LabelOf(TElement* owner, std::string_view name) {
    // A list the object owns has no owner, so it never has labels.
    if (!owner)
        return nullptr;
    for (TElement* element : owner->GetLabels().Items())
        if (auto* label = dynamic_cast<TLabelElement*>(element))
            if (com::EqualsIgnoringAsciiCase(label->GetLabelName(), name))
                return label;
    return nullptr;
}

void CheckIndex(const TCustomProperties& list, std::int32_t index) {
    if (index < 0 || index >= list.GetCount())
        throw com::OleSysError("Property index " + std::to_string(index) + " is outside the list of " +
                                   std::to_string(list.GetCount()),
                               com::E_INVALIDARG);
}

} // namespace

// A standalone list with no link and no owner, so Modified does nothing and no label is ever
// looked up.
TPropertiesIntf::TPropertiesIntf(com::ServerModule* module)
    : ComImpl(module), own_(std::make_unique<TCustomProperties>()) {}

// An element's list: the owner function is called on each use, so the element is never held
// between calls.
TPropertiesIntf::TPropertiesIntf(TControlLinkPtr link, std::function<TElement&()> owner)
    : ComImpl(link->Module()), link_(std::move(link)), owner_(std::move(owner)) {}

TPropertiesIntf::~TPropertiesIntf() = default;

TPropertiesIntf::TTarget TPropertiesIntf::Resolve() const {
    // The owned list wins when present; otherwise the element is found now, and its list and
    // address are returned.
    if (own_)
        return {*own_, nullptr};
    TElement& owner = owner_();
    return {owner.GetProperties(), &owner};
}

void TPropertiesIntf::Modified() const {
    if (link_)
        link_->Control().Document().SetModified(true);
}

void TPropertiesIntf::Changed(const TTarget& target) const {
    // Only an element's list has an element to notify; both kinds of list then mark the drawing
    // modified when linked.
    if (target.owner)
        target.owner->Changed();
    Modified();
}

void TPropertiesIntf::Store(const TTarget& target, const std::string& name, const Variant& value) const {
    TLabelElement* label = LabelOf(target.owner, name);
    // Converted first, so that a value no label can show changes nothing.
    const std::string text = label ? com::VariantToUtf8(value) : std::string();
    // The property is set before the label, so the label is updated with text computed from the
    // new value. A label is only found here, never created.
    target.list.SetValue(name, value);
    // A label exists only for an element's list, and that list's constructor set link_.
    if (label)
        link_->Control().EditService().UpdateLabel(*label, text);
    Changed(target);
}

template <class Body>
HRESULT TPropertiesIntf::Run(Body body) {
    return Guard(vecdraft::IID_IProperties, [&] { return body(Resolve()); });
}

HRESULT TPropertiesIntf::get_Values(const BString& name, Variant* result) {
    return Run([&](const TTarget& target) {
        if (!result)
            return com::E_POINTER;
        *result = target.list.GetValue(com::Utf16ToUtf8(name));
        return com::S_OK;
    });
}

HRESULT TPropertiesIntf::put_Values(const BString& name, const Variant& value) {
    return Run([&](const TTarget& target) {
        const std::string key = com::Utf16ToUtf8(name);
        // An equal value is skipped, so setting the same value again neither touches the label nor
        // marks the drawing modified.
        if (!com::VariantValuesEqual(value, target.list.GetValue(key)))
            Store(target, key, value);
        return com::S_OK;
    });
}

HRESULT TPropertiesIntf::get_Count(std::int32_t* result) {
    return Run([&](const TTarget& target) {
        if (!result)
            return com::E_POINTER;
        *result = target.list.GetCount();
        return com::S_OK;
    });
}

HRESULT TPropertiesIntf::Delete(const BString& name) {
    return Run([&](const TTarget& target) {
        const std::string key = com::Utf16ToUtf8(name);
        // The label goes as an undo step; the property itself does not come back.
        if (TLabelElement* label = LabelOf(target.owner, key))
            link_->Control().EditService().DeleteLabel(*target.owner, *label);
        // Once Delete returns, a change notice follows even if the name was not in the list.
        target.list.Delete(key);
        Changed(target);
        return com::S_OK;
    });
}

HRESULT TPropertiesIntf::Add(const BString& name, const Variant& value, std::int32_t* result) {
    return Run([&](const TTarget& target) {
        // Minus one stays the result for an empty name, which is ignored without error.
        if (result)
            *result = -1;
        if (name.empty())
            return com::S_OK;
        const std::string key = com::Utf16ToUtf8(name);
        Store(target, key, value);
        if (result)
            *result = target.list.IndexOfName(key);
        return com::S_OK;
    });
}

HRESULT TPropertiesIntf::get_Names(std::int32_t index, BString* result) {
    return Run([&](const TTarget& target) {
        if (!result)
            return com::E_POINTER;
        CheckIndex(target.list, index);
        *result = com::Utf8ToUtf16(target.list.GetName(index));
        return com::S_OK;
    });
}

HRESULT TPropertiesIntf::put_Names(std::int32_t index, const BString& name) {
    return Run([&](const TTarget& target) {
        CheckIndex(target.list, index);
        std::string key = com::Utf16ToUtf8(name);
        // An empty name, or the property's current name, leaves the list as it was and sends no
        // change notice.
        if (key.empty() || key == target.list.GetName(index))
            return com::S_OK;
        // Two properties of one name would leave the second out of reach.
        const int other = target.list.IndexOfName(key);
        // For example, renaming property 0 to a name held by property 2 fails; renaming a property
        // to its own name already returned above.
        if (other >= 0 && other != index)
            throw com::OleSysError("Another property is named \"" + key + "\" already", com::E_INVALIDARG);
        // The label that showed the old name keeps it.
        target.list.SetName(index, std::move(key));
        Changed(target);
        return com::S_OK;
    });
}

HRESULT TPropertiesIntf::IndexOfName(const BString& name, std::int32_t* result) {
    return Run([&](const TTarget& target) {
        if (!result)
            return com::E_POINTER;
        *result = target.list.IndexOfName(com::Utf16ToUtf8(name));
        return com::S_OK;
    });
}

HRESULT TPropertiesIntf::Clear() {
    return Run([&](const TTarget& target) {
        if (target.owner) {
            TEditService& edit = link_->Control().EditService();
            // Labels are removed one by one while the list still holds the names they are found
            // by; clearing the list first would leave them unreachable.
            for (int i = 0; i < target.list.GetCount(); ++i)
                if (TLabelElement* label = LabelOf(target.owner, target.list.GetName(i)))
                    edit.DeleteLabel(*target.owner, *label);
        }
        target.list.Clear();
        // Heard like any other change: the control's index of codes reads it again.
        Changed(target);
        return com::S_OK;
    });
}

HRESULT TPropertiesIntf::GetFlag(std::int32_t index, VARIANT_BOOL* result, bool (TCustomProperties::*get)(int) const) {
    return Run([&](const TTarget& target) {
        if (!result)
            return com::E_POINTER;
        *result = ToVariantBool((target.list.*get)(index));
        return com::S_OK;
    });
}

HRESULT TPropertiesIntf::PutFlag(std::int32_t index, VARIANT_BOOL value, bool (TCustomProperties::*get)(int) const,
                                 void (TCustomProperties::*set)(int, bool)) {
    return Run([&](const TTarget& target) {
        const bool on = value != com::VARIANT_FALSE;
        // An index outside the list, or a value equal to the current one, returns S_OK without
        // marking anything. Unlike value changes, a flag change sends the element no change
        // notice.
        if (index < 0 || index >= target.list.GetCount() || (target.list.*get)(index) == on)
            return com::S_OK;
        (target.list.*set)(index, on);
        Modified();
        return com::S_OK;
    });
}

HRESULT TPropertiesIntf::get_ValueShow(std::int32_t index, VARIANT_BOOL* result) {
    return GetFlag(index, result, &TCustomProperties::GetValueShow);
}
HRESULT TPropertiesIntf::put_ValueShow(std::int32_t index, VARIANT_BOOL value) {
    return PutFlag(index, value, &TCustomProperties::GetValueShow, &TCustomProperties::SetValueShow);
}
HRESULT TPropertiesIntf::get_IsTitles(std::int32_t index, VARIANT_BOOL* result) {
    return GetFlag(index, result, &TCustomProperties::GetIsTitles);
}
HRESULT TPropertiesIntf::put_IsTitles(std::int32_t index, VARIANT_BOOL value) {
    return PutFlag(index, value, &TCustomProperties::GetIsTitles, &TCustomProperties::SetIsTitles);
}
HRESULT TPropertiesIntf::get_IsReadOnly(std::int32_t index, VARIANT_BOOL* result) {
    return GetFlag(index, result, &TCustomProperties::GetIsReadOnly);
}
HRESULT TPropertiesIntf::put_IsReadOnly(std::int32_t index, VARIANT_BOOL value) {
    return PutFlag(index, value, &TCustomProperties::GetIsReadOnly, &TCustomProperties::SetIsReadOnly);
}

HRESULT TPropertiesIntf::get_IsLabel(const BString& name, VARIANT_BOOL* result) {
    return Run([&](const TTarget& target) {
        if (!result)
            return com::E_POINTER;
        const std::string key = com::Utf16ToUtf8(name);
        // A name not in the list has no flag to read.
        const int index = target.list.IndexOfName(key);
        *result = ToVariantBool(index >= 0 && LabelOf(target.owner, key) && target.list.GetIsLabel(index));
        return com::S_OK;
    });
}

HRESULT TPropertiesIntf::put_IsLabel(const BString& name, VARIANT_BOOL value) {
    return Run([&](const TTarget& target) {
        const std::string key = com::Utf16ToUtf8(name);
        const bool on = value != com::VARIANT_FALSE;
        TLabelElement* label = LabelOf(target.owner, key);
        // Nothing is done when the label's presence already matches the request, so the flag is
        // not rewritten either.
        if (on == (label != nullptr))
            return com::S_OK;
        const int index = target.list.IndexOfName(key);
        if (!on) {
            // Removal needs a label, which only an element's list has, so the owner is set on this
            // path.
            link_->Control().EditService().DeleteLabel(*target.owner, *label);
        } else {
            const Variant current = target.list.GetValue(key);
            // A property without a value gets no label, but its flag is still switched on below.
            if (!current.IsNull()) {
                if (!target.owner)
                    throw com::OleSysError("A property list of no element cannot show labels", com::E_FAIL);
                // The label is added with the property's index and its value as text.
                link_->Control().EditService().AddLabel(*target.owner, key, index, com::VariantToUtf8(current));
            }
        }
        // A name not in the list has no flag to write.
        if (index >= 0)
            target.list.SetIsLabel(index, on);
        Modified();
        return com::S_OK;
    });
}

} // namespace zor
