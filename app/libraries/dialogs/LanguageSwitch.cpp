// The language switch that OK of the language dialog runs: settings, global
// texts, the current drawing, the library trees and every open form.
#include "dialogs/LanguageSet.h"

#include "database/DMSymbol.h"
#include "database/LibraryClassTree.h"
#include "dialogs/LanguageSwitchHost.h"
#include "language/ElementNameLists.h"
#include "language/LanguageFile.h"
#include "language/LanguageForm.h"
#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"
#include "language/QtTranslation.h"
#include "settings/Version.h"

#include "com/ComPtr.h"
#include "com/VariantConvert.h"
#include "typelib/VecdraftControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <array>
#include <utility>
#include <vector>

namespace zor::app {

namespace {

using com::ComPtr;
using vecdraft::IElement;
using vecdraft::IProperties;
using vecdraft::IVecdraft;

// Returns an empty list for a null control, or when the list or its count cannot be read. An item
// that cannot be fetched is skipped, so positions in the result need not match the control's
// indexes.
std::vector<ComPtr<IElement>> DrawingElements(IVecdraft* control) {
    std::vector<ComPtr<IElement>> elements;
    ComPtr<vecdraft::IElements> list;
    std::int32_t count = 0;
    if (!control || control->get_Elements(list.Put()) != com::S_OK || !list || list->get_Count(&count) != com::S_OK)
        return elements;
    // A negative count reserves nothing and the loop below does not run.
    elements.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t i = 0; i < count; ++i) {
        ComPtr<IElement> element;
        if (list->get_Items(i, element.Put()) == com::S_OK && element)
            elements.push_back(std::move(element));
    }
    return elements;
}

// Starts from etGeometry, so a call that leaves kind unwritten reads as geometry.
vecdraft::TxElementType KindOf(IElement* element) {
    vecdraft::TxElementType kind = vecdraft::etGeometry;
    element->get_ElementType(&kind);
    return kind;
}

// May return null; every caller checks before using it.
ComPtr<IProperties> PropertiesOf(IElement* element) {
    ComPtr<IProperties> properties;
    element->get_Properties(properties.Put());
    return properties;
}

std::int32_t PropertyCount(IProperties* properties) {
    std::int32_t count = 0;
    properties->get_Count(&count);
    return count;
}

// An empty string when the name at index cannot be read.
QString PropertyName(IProperties* properties, std::int32_t index) {
    com::BString name;
    if (properties->get_Names(index, &name) != com::S_OK)
        return {};
    return QString::fromStdU16String(name);
}

// The index of the property named name, or fallback when there is none.
std::int32_t IndexOfName(IProperties* properties, const QString& name, std::int32_t fallback) {
    std::int32_t index = -1;
    // A negative index counts as missing too, so fallback is returned; a fallback of -1 tells the
    // caller to skip.
    if (properties->IndexOfName(name.toStdU16String(), &index) != com::S_OK || index < 0)
        return fallback;
    return index;
}

// Reads false unless the call sets the flag.
bool IsLabel(IProperties* properties, const QString& name) {
    com::VARIANT_BOOL shown = com::VARIANT_FALSE;
    properties->get_IsLabel(name.toStdU16String(), &shown);
    return shown != com::VARIANT_FALSE;
}

void SetIsLabel(IProperties* properties, const QString& name, bool shown) {
    properties->put_IsLabel(name.toStdU16String(), shown ? com::VARIANT_TRUE : com::VARIANT_FALSE);
}

// The five property names as pairs of the previous language's and the current one's.
std::array<std::pair<QString, QString>, 5> RenamedProperties() {
    return {{{GPrevPropertySymbolID, GPropertySymbolID},
             {GPrevPropertyModel, GPropertyModel},
             {GPrevPropertyName, GPropertyName},
             {GPrevPropertyCode, GPropertyCode},
             {GPrevPropertyComment, GPropertyComment}}};
}

// A grid title and its check state, saved before the rename so both can be put back afterwards.
struct TSavedTitle {
    QString title;
    com::VARIANT_BOOL checked = com::VARIANT_FALSE;
};

void Refresh(IVecdraft* control) {
    if (control)
        control->Refresh(com::VARIANT_TRUE);
}

} // namespace

// Settings first, then the global texts, then, only with a host, the drawing and the library
// trees, and last every open form. Accepted is set only at the end.
void TFrmLanguageSet::btnOkClick() {
    const int row = SelectedRow();
    const QString chosen = row >= 0 ? LanguageOfRow(row) : QString();
    // The settings first: a write that fails leaves the program in the language it had.
    if (row >= 0 && cbDefault->isChecked() && chosen != version_.GetDefaultLanguageName())
        version_.SetDefaultLanguageName(chosen);
    // Combo index 0 is area 1, so index 2 writes area 3. Each setting is written only when it
    // differs from the stored one.
    if (cbbArea->currentIndex() + 1 != version_.GetUseArea())
        version_.SetUseArea(cbbArea->currentIndex() + 1);
    if (CbSet->isChecked() != version_.GetSplashShowSet())
        version_.SetSplashShowSet(CbSet->isChecked());
    if (row >= 0 && chosen != GLanguageName)
        GLanguageName = chosen;

    // From the splash host_ is null. Then the control is null, the element list is empty, and only
    // the global texts and the open forms are translated.
    IVecdraft* control = host_ ? host_->CurrentControl() : nullptr;
    // The drawing is painted once, when every element has its new texts.
    if (control)
        control->BeginUpdate();
    const std::vector<ComPtr<IElement>> elements = DrawingElements(control);
    // The name label follows the name property through its rename.
    std::vector<bool> labels;
    // labels[i] belongs to elements[i]; the same vector is walked again below, which keeps that
    // pairing.
    labels.reserve(elements.size());
    for (const auto& element : elements) {
        const ComPtr<IProperties> properties = PropertiesOf(element.Get());
        // Read under the name GPropertyName has before the property strings load.
        labels.push_back(properties && IsLabel(properties.Get(), GPropertyName));
        if (properties)
            SetIsLabel(properties.Get(), GPropertyName, false);
    }

    LoadLanguageStrings(GLanguageName, "Property");

    // The order matters: symbol names are found under the old property names, which
    // TranslateDrawingProperties replaces next.
    if (host_) {
        TranslateSymbolNames();
        TranslateDrawingProperties();
        TranslateConnectorNames();
        ReloadClassTrees();
        // Refreshed once before the label flags return and once after, while updates are still
        // held.
        Refresh(control);
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (const ComPtr<IProperties> properties = PropertiesOf(elements[i].Get()))
                SetIsLabel(properties.Get(), GPropertyName, labels[i]);
        Refresh(control);
        if (control)
            control->EndUpdate();
        // Called after EndUpdate, once the labels are back.
        host_->AfterDrawingTranslated();
    }

    TranslateOpenForms(GLanguageName);
    Accepted = true;
    close();
}

// Writes into each element's name property the library's name for the symbol its ID property
// holds. Only called when host_ is set. Elements without an ID, without a name property, or with
// an ID the library does not know keep their name.
void TFrmLanguageSet::TranslateSymbolNames() {
    if (!library_)
        return;
    for (const auto& element : DrawingElements(host_->CurrentControl())) {
        const ComPtr<IProperties> properties = PropertiesOf(element.Get());
        if (!properties)
            continue;
        // By the names the properties still have; the usual positions only where a name is missing,
        // so columns added or removed never put a symbol's name into another property.
        const std::int32_t count = PropertyCount(properties.Get());
        // With 7 properties, a missing ID name falls back to index 6 and a missing name to index
        // 3. With 6 or fewer, a missing name gives -1 and the element is skipped.
        const bool usual = count > 6;
        const std::int32_t idIndex = IndexOfName(properties.Get(), GPrevPropertySymbolID, usual ? 6 : -1);
        const std::int32_t nameIndex = IndexOfName(properties.Get(), GPrevPropertyName, usual ? 3 : -1);
        if (idIndex < 0 || nameIndex < 0)
            continue;
        com::Variant value;
        // The value is read under the name the property at idIndex actually has, which may differ
        // from GPrevPropertySymbolID when the fallback was used.
        if (properties->get_Values(PropertyName(properties.Get(), idIndex).toStdU16String(), &value) != com::S_OK)
            continue;
        const QString symbolId = QString::fromStdU16String(com::VariantToString(value));
        if (symbolId.isEmpty())
            continue;
        const std::int64_t found = library_->FindSymbolID(symbolId);
        // FindSymbolID gives -1 when the ID is not in the library.
        if (found == -1)
            continue;
        properties->put_Values(PropertyName(properties.Get(), nameIndex).toStdU16String(),
                               com::Variant::FromString(library_->GetSymbolNameByID(found).toStdU16String()));
        // The label is switched off here; btnOkClick puts back the flag it saved before.
        SetIsLabel(properties.Get(), GPropertyName, false);
    }
}

// Three passes over the same elements. First it saves every grid's titles under their new names.
// Then it renames the five properties on every element. Last it rebuilds each grid and puts its
// titles back in the saved order and check states.
void TFrmLanguageSet::TranslateDrawingProperties() {
    IVecdraft* control = host_ ? host_->CurrentControl() : nullptr;
    const auto renamed = RenamedProperties();
    const std::vector<ComPtr<IElement>> elements = DrawingElements(control);

    // Each table's titles in its order, with the new names.
    std::vector<std::pair<ComPtr<vecdraft::IGridElement>, std::vector<TSavedTitle>>> tables;
    for (const auto& element : elements) {
        if (KindOf(element.Get()) != vecdraft::etGrid)
            continue;
        auto grid = element.As<vecdraft::IGridElement>();
        ComPtr<vecdraft::ITitles> titles;
        if (!grid || grid->get_Titles(titles.Put()) != com::S_OK || !titles)
            continue;
        std::int32_t count = 0;
        titles->Count(&count);
        std::vector<TSavedTitle> saved;
        for (std::int32_t j = 0; j < count; ++j) {
            com::BString text;
            TSavedTitle title;
            titles->get_Item(j, &text);
            titles->get_Checked(j, &title.checked);
            title.title = QString::fromStdU16String(text);
            // Only the first matching pair renames a title.
            for (const auto& [before, after] : renamed)
                if (title.title == before) {
                    title.title = after;
                    break;
                }
            saved.push_back(std::move(title));
        }
        tables.emplace_back(std::move(grid), std::move(saved));
    }

    for (const auto& element : elements) {
        const ComPtr<IProperties> properties = PropertiesOf(element.Get());
        if (!properties)
            continue;
        const std::int32_t count = PropertyCount(properties.Get());
        // Indexes of the five old names in this element. If a name occurs twice, the later index
        // wins.
        std::array<std::int32_t, 5> found;
        found.fill(-1);
        for (std::int32_t i = 0; i < count; ++i) {
            const QString name = PropertyName(properties.Get(), i);
            for (std::size_t k = 0; k < renamed.size(); ++k)
                if (name == renamed[k].first)
                    found[k] = i;
        }
        for (std::size_t k = 0; k < renamed.size(); ++k)
            if (found[k] >= 0)
                properties->put_Names(found[k], renamed[k].second.toStdU16String());
    }

    for (const auto& [grid, saved] : tables) {
        // The titles follow the renamed properties first: while the drawing's updates
        // are held, nothing else makes them.
        grid->Update();
        ComPtr<vecdraft::ITitles> titles;
        if (grid->get_Titles(titles.Put()) != com::S_OK || !titles)
            continue;
        for (std::size_t j = 0; j < saved.size(); ++j) {
            std::int32_t at = -1;
            // A saved title the rebuilt grid does not have is skipped; its slot keeps whatever
            // title is there.
            if (titles->IndexOf(saved[j].title.toStdU16String(), &at) != com::S_OK || at < 0)
                continue;
            const auto position = static_cast<std::int32_t>(j);
            // For example, saved [Code, Name] and rebuilt [Name, Code]: at j = 0, Code is found at
            // 1 and moved to 0, which leaves Name at 1.
            titles->Move(at, position);
            titles->put_Checked(position, saved[j].checked);
        }
        grid->Update();
    }
    Refresh(control);
}

// Every connector's name property gets the current connector name, whatever it held before.
// Connectors whose ID cannot be read are renamed in the drawing but not in the name lists.
void TFrmLanguageSet::TranslateConnectorNames() {
    IVecdraft* control = host_ ? host_->CurrentControl() : nullptr;
    QSet<std::int32_t> connectors;
    for (const auto& element : DrawingElements(control)) {
        if (KindOf(element.Get()) != vecdraft::etConnector)
            continue;
        if (const ComPtr<IProperties> properties = PropertiesOf(element.Get()))
            properties->put_Values(GPropertyName.toStdU16String(),
                                   com::Variant::FromString(GPropertyConnectorName.toStdU16String()));
        std::int32_t id = 0;
        if (element->get_ID(&id) == com::S_OK)
            connectors.insert(id);
    }
    if (connectors.isEmpty())
        return;
    // Each list renames only the entries whose IDs were collected above.
    for (IElementNameList* list : ElementNameLists())
        list->RenameEntries(connectors, GPropertyConnectorName);
}

// Reloads the symbol and circuit class trees from the library in the new language. Each keeps the
// node at the same flattened position selected, for example the fifth node stays the fifth.
void TFrmLanguageSet::ReloadClassTrees() {
    if (!library_)
        return;
    // The same node is chosen again, by its place in the tree, and shown.
    const auto reload = [](QTreeWidget* tree, auto load) -> QTreeWidgetItem* {
        if (!tree)
            return nullptr;
        // Without a current item the first node is chosen. A position past the end of the new tree
        // gives null, and nothing is selected.
        const int index = tree->currentItem() ? AbsoluteIndex(*tree, tree->currentItem()) : 0;
        load(tree);
        QTreeWidgetItem* node = ItemAtAbsoluteIndex(*tree, index);
        if (node) {
            // Signals are blocked so selecting the node does not fire the tree's own handlers; the
            // host is told explicitly below, for the symbol tree only.
            const QSignalBlocker quiet(tree);
            tree->setCurrentItem(node);
            ExpandNodeParents(node);
        }
        return node;
    };
    QTreeWidgetItem* symbolNode =
        reload(host_->SymbolClassTree(), [this](QTreeWidget* tree) { library_->LoadSymbolClassTree(tree); });
    // Called even with a null node, which the host takes as an empty tree.
    host_->SymbolClassTreeChanged(symbolNode);
    reload(host_->CircuitClassTree(), [this](QTreeWidget* tree) { library_->LoadCircuitClassTree(tree); });
}

// A null node does nothing. Only ancestors are expanded, not node itself.
void TFrmLanguageSet::ExpandNodeParents(QTreeWidgetItem* node) {
    for (QTreeWidgetItem* parent = node ? node->parent() : nullptr; parent; parent = parent->parent())
        parent->setExpanded(true);
}

// Static, so it also works without a dialog. Qt's texts go in before the forms are translated. The
// language file is opened once and shared by every form.
void TFrmLanguageSet::TranslateOpenForms(const QString& language) {
    InstallQtTranslation(language);
    const TLanguageFile file = TLanguageFile::Open(language);
    for (QWidget* form : QApplication::topLevelWidgets()) {
        // Menus and other pop-ups without a name are their owners' to translate.
        if (form->objectName().isEmpty())
            continue;
        LoadFormLanguage(form, file);
        form->update();
    }
}

} // namespace zor::app
