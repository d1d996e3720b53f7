#include "EditCommands.h"
#include "ElementAccess.h"
#include "ElementCode.h"

#include "CodeBatch.h"
#include "CommandWorkspace.h"
#include "Commands.h"
#include "SelectionAccess.h"

#include "host/UpdateHold.h"
#include "language/LanguageStrings.h"
#include "settings/CADInfo.h"

#include <QAction>

namespace zor::app {

using vecdraft::IElement;
using vecdraft::IVecdraft;

namespace {

// The Labels submenu's items and the standard property each shows.
struct TLabelItem {
    const char* item;
    const char* command;
    const QString* property;
};
const TLabelItem kLabelItems[] = {
    {"NLabelName", "ActLabelName", &GPropertyName},
    {"NLabelModel", "ActLabelModel", &GPropertyModel},
    {"NLabelCode", "ActLabelCode", &GPropertyCode},
};

} // namespace

QString TEditCommands::LabelProperty(const char* item) const {
    for (const TLabelItem& entry : kLabelItems)
        if (QLatin1StringView(entry.item) == QLatin1StringView(item))
            return main_.LookupChildKeyValue(*entry.property);
    return {};
}

namespace {} // namespace

// The code labels travel with the copy; the drawing is left alone. What the
// Labels menu showed is kept for the paste.
void TEditCommands::ActCopyExecute() {
    IVecdraft* control = CurrentControl();
    if (!control)
        return;
    copiedLabelState_ = Item(QStringLiteral("NLabelCode"))->isChecked();
    Check(control->Copy());
}

// The pasted elements are the selection: symbols take the next free codes,
// and every element shows its code label as the copy did.
void TEditCommands::ActPasteExecute() {
    IVecdraft* control = CurrentControl();
    if (!control)
        return;
    const std::int32_t before = CountOf(*ElementsOf(*control).Get());
    bool pasted = false;
    {
        // The codes and labels given after the paste undo with it, as one step.
        const vecdraft::TUpdateHold hold(*control);
        Check(hold.Begun());
        pasted = PasteAndNumber(*control, before);
    }
    if (pasted)
        Check(control->Refresh(com::VARIANT_TRUE));
}

bool TEditCommands::PasteAndNumber(IVecdraft& control, std::int32_t before) {
    {
        const TCodeBatch batch(WindowOf(&control));
        Check(control.Paste(com::VARIANT_FALSE));
    }
    // Nothing pasted (the clipboard held nothing the drawing takes, or a text
    // being typed took it): the selection is still the user's, with its codes.
    if (CountOf(*ElementsOf(control).Get()) == before)
        return false;
    const QString code = LabelProperty("NLabelCode");
    com::ComPtr<vecdraft::IElements> selection = SelectionOf(control);
    const std::int32_t count = CountOf(*selection.Get());
    // One after another, the drawing read once: each new code is in use for the next.
    TElementCodes codes(control, code);
    for (std::int32_t i = 0; i < count; ++i) {
        com::ComPtr<IElement> element = ItemOf(*selection.Get(), i);
        if (KindOf(*element.Get()) != vecdraft::etElement)
            continue;
        com::ComPtr<vecdraft::IProperties> properties = PropertiesOf(*element.Get());
        const QString next = codes.Next(PropertyText(*properties.Get(), code));
        Check(properties->put_Values(code.toStdU16String(), com::Variant::FromString(next.toStdU16String())));
    }
    // The labels came with the copy; the new codes reach them through their properties.
    for (std::int32_t i = 0; i < count; ++i)
        SetIsLabel(*ItemOf(*selection.Get(), i).Get(), code, copiedLabelState_);
    return true;
}

void TEditCommands::SetSelectionLabels(const QString& property, bool show) {
    IVecdraft* control = CurrentControl();
    if (!control)
        return;
    com::ComPtr<vecdraft::IElements> selection = SelectionOf(*control);
    const std::int32_t count = CountOf(*selection.Get());
    for (std::int32_t i = 0; i < count; ++i)
        SetIsLabel(*ItemOf(*selection.Get(), i).Get(), property, show);
    Check(control->Refresh(com::VARIANT_TRUE));
}

void TEditCommands::SetElementConnectorCode(bool show, IElement& element) {
    const com::VARIANT_BOOL value = show ? com::VARIANT_TRUE : com::VARIANT_FALSE;
    Check(element.put_BConnectorCode(value));
    com::ComPtr<vecdraft::IElements> children = ChildrenOf(element);
    const std::int32_t count = CountOf(*children.Get());
    for (std::int32_t i = 0; i < count; ++i)
        SetElementConnectorCode(show, *ItemOf(*children.Get(), i).Get());
}

void TEditCommands::ApplyConnectorCodeVisibility() {
    IVecdraft* control = CurrentControl();
    if (!control)
        return;
    const int type = TCADInfo(main_.DataFolder()).GetShowConnectorCodeType();
    if (type == 1 || type == 2) {
        com::ComPtr<vecdraft::IElements> elements;
        Check(control->get_Elements(elements.Put()));
        const std::int32_t count = elements ? CountOf(*elements.Get()) : 0;
        for (std::int32_t i = 0; i < count; ++i)
            SetElementConnectorCode(type == 1, *ItemOf(*elements.Get(), i).Get());
    }
    Check(control->Refresh(com::VARIANT_TRUE));
}

void TEditCommands::CreateLabelCommands() {
    // An item shows the first selected element's label, checked as the menu
    // opens; a click turns every selected element's label to the item's new check.
    for (const TLabelItem& entry : kLabelItems) {
        TCommand& label = Command(entry.command);
        label.OnExecute = [this, &label, item = QString::fromLatin1(entry.item), property = entry.property] {
            label.Checked = Item(item)->isChecked();
            SetSelectionLabels(main_.LookupChildKeyValue(*property), label.Checked);
        };
    }
    TCommand& labels = Command("actLabels");
    labels.OnExecute = [this] {
        for (const TLabelItem& entry : kLabelItems)
            Item(QString::fromLatin1(entry.item))->setText(LabelProperty(entry.item));
    };
    // Each element turns by its own state, not by the item's check.
    Command("ActSetConnectorCode").OnExecute = [this] {
        IVecdraft* control = CurrentControl();
        if (!control)
            return;
        com::ComPtr<vecdraft::IElements> selection;
        Check(control->get_Selection(selection.Put()));
        if (!selection)
            return;
        const std::int32_t count = CountOf(*selection.Get());
        for (std::int32_t i = 0; i < count; ++i) {
            com::ComPtr<IElement> element = ItemOf(*selection.Get(), i);
            com::VARIANT_BOOL shown = com::VARIANT_FALSE;
            Check(element->get_BConnectorCode(&shown));
            SetElementConnectorCode(shown == com::VARIANT_FALSE, *element.Get());
        }
        Check(control->Refresh(com::VARIANT_TRUE));
    };
}

} // namespace zor::app
