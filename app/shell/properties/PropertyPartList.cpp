/*
 * Keeps the drawing's parts-list columns in step with the window's name lists, and runs the
 * parts-list dialog. The free functions add, delete and rename a named property on every symbol,
 * connector and socket, and collect read-only names across all elements. PartList fills the dialog
 * from the first grid's style, titles and sort settings. When the dialog is accepted, it copies
 * the edited name lists back to the window and lets ApplyToGrid write each selected grid under a
 * single update hold.
 */
#include "PropertyCommand.h"

#include "ElementAccess.h"
#include "PropertyFont.h"
#include "PropertyRows.h"

#include "dialogs/PartList.h"
#include "host/UpdateHold.h"
#include "language/ColorCombo.h"
#include "language/LanguageStrings.h"
#include "language/PropertyNames.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>

#include <memory>

namespace zor::app {

using namespace vecdraft;

namespace {


// Only these three kinds carry parts-list columns, and every other kind is skipped.
bool CarriesColumns(IElement& element) {
    const TxElementType kind = KindOf(element);
    return kind == etElement || kind == etConnector || kind == etConnectorSocket;
}

// Every symbol, connector and socket of the drawing with its properties.
template <class Visit>
void ForEachCarrier(IVecdraft& control, Visit visit) {
    const auto all = ElementsOf(control);
    // The count is taken once before the loop; the visitors here change only properties, not the
    // element list.
    for (std::int32_t i = 0, n = CountOf(*all.Get()); i < n; ++i)
        if (const auto element = ItemOf(*all.Get(), i); CarriesColumns(*element.Get()))
            visit(*PropertiesOf(*element.Get()).Get());
}

// Returns -1 when the name is absent, and callers test for exactly that value.
std::int32_t IndexOfName(IProperties& properties, const QString& name) {
    std::int32_t index = -1;
    Check(properties.IndexOfName(name.toStdU16String(), &index));
    return index;
}

QString TitleAt(ITitles& titles, std::int32_t index) {
    com::BString text;
    Check(titles.get_Item(index, &text));
    return QString::fromStdU16String(text);
}

std::int32_t TitleCount(ITitles& titles) {
    std::int32_t count = 0;
    Check(titles.Count(&count));
    return count;
}

bool CheckedAt(ITitles& titles, std::int32_t index) {
    com::VARIANT_BOOL checked = com::VARIANT_FALSE;
    Check(titles.get_Checked(index, &checked));
    return IsTrue(checked);
}

com::ComPtr<ITitles> TitlesOf(IGridElement& grid) {
    com::ComPtr<ITitles> titles;
    Check(grid.get_Titles(titles.Put()));
    return titles;
}

QString BString(IGridElement& grid, com::HRESULT (IGridElement::*get)(com::BString*)) {
    com::BString text;
    Check((grid.*get)(&text));
    return QString::fromStdU16String(text);
}

bool Flag(IGridElement& grid, com::HRESULT (IGridElement::*get)(com::VARIANT_BOOL*)) {
    com::VARIANT_BOOL value = com::VARIANT_FALSE;
    Check((grid.*get)(&value));
    return IsTrue(value);
}

// Writes a text member only when it differs, so an unchanged dialog changes no byte.
void SetText(IGridElement& grid, com::HRESULT (IGridElement::*get)(com::BString*),
             com::HRESULT (IGridElement::*put)(const com::BString&), const QString& text) {
    if (BString(grid, get) != text)
        Check((grid.*put)(text.toStdU16String()));
}

void SetFlag(IGridElement& grid, com::HRESULT (IGridElement::*get)(com::VARIANT_BOOL*),
             com::HRESULT (IGridElement::*put)(com::VARIANT_BOOL), bool value) {
    if (Flag(grid, get) != value)
        Check((grid.*put)(ToVariantBool(value)));
}

} // namespace

void AddElementProperties(IVecdraft& control, const QStringList& names) {
    // Names already present keep their current flags; only missing names are added, each marked as
    // a title and as writable.
    if (names.isEmpty())
        return;
    ForEachCarrier(control, [&](IProperties& properties) {
        for (const QString& name : names)
            if (IndexOfName(properties, name) == -1) {
                const std::int32_t index = AddProperty(properties, name, {});
                Check(properties.put_IsTitles(index, com::VARIANT_TRUE));
                Check(properties.put_IsReadOnly(index, com::VARIANT_FALSE));
            }
    });
}

void DeleteElementProperties(IVecdraft& control, const QStringList& names) {
    if (names.isEmpty())
        return;
    ForEachCarrier(control, [&](IProperties& properties) {
        for (const QString& name : names)
            if (IndexOfName(properties, name) != -1)
                Check(properties.Delete(name.toStdU16String()));
    });
}

void RenameElementProperties(IVecdraft& control, const QStringList& pairs) {
    if (pairs.size() < 2)
        return;
    ForEachCarrier(control, [&](IProperties& properties) {
        // Works through the list two entries at a time and ignores a trailing odd name: [A, B, C]
        // renames A to B and does nothing with C. Each renamed property is marked as a title.
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
            if (const std::int32_t index = IndexOfName(properties, pairs[i]); index != -1) {
                Check(properties.put_Names(index, pairs[i + 1].toStdU16String()));
                Check(properties.put_IsTitles(index, com::VARIANT_TRUE));
            }
    });
}

void CollectReadOnlyPropertyNames(IVecdraft& control, QStringList& list) {
    // Seeded from the list, so a name already there is never appended again. New names keep the
    // order in which they are first met, across every element and not only column carriers.
    QSet<QString> known(list.begin(), list.end());
    const auto all = ElementsOf(control);
    for (std::int32_t i = 0, n = CountOf(*all.Get()); i < n; ++i) {
        const auto properties = PropertiesOf(*ItemOf(*all.Get(), i).Get());
        std::int32_t count = 0;
        Check(properties->get_Count(&count));
        for (std::int32_t p = 0; p < count; ++p) {
            com::VARIANT_BOOL readOnly = com::VARIANT_FALSE;
            Check(properties->get_IsReadOnly(p, &readOnly));
            if (!IsTrue(readOnly))
                continue;
            com::BString wide;
            Check(properties->get_Names(p, &wide));
            const QString name = QString::fromStdU16String(wide);
            if (!known.contains(name)) {
                known.insert(name);
                list << name;
            }
        }
    }
}

QString PartListGroupBy(const TPropertyNameLists& names) {
    // Joins with commas the effective symbol-ID name, the series column, the effective model name
    // and each added column, so added columns Colour and Maker make the text end in ,Colour,Maker.
    QString text = names.Effective(TStandardProperty::SymbolID) + QLatin1Char(',') + kSeriesId + QLatin1Char(',') +
                   names.Effective(TStandardProperty::Model);
    for (const QString& name : names.Added)
        text += QLatin1Char(',') + name;
    return text;
}

// What the dialog showed of the first grid, to write back only what changed.
struct TPartListShown {
    // The index in the colour combo, taken from ColorToIndex of the first grid's font colour.
    int fontColour = 0;
};

static void ApplyToGrid(IVecdraft& control, IGridElement& grid, TFrmPartList& form, const TFontFields& font,
                        const TPartListShown& shown, const TPropertyNameLists& names) {
    // The second Update comes after the column renames, deletes and adds, and before the titles
    // are read.
    Check(grid.Update());
    com::ComPtr<IStyle> style;
    Check(grid.get_Style(style.Put()));
    font.Write(*style.Get());
    // Every index above 6 gives table entry 6; an index of -1, or one equal to the shown index,
    // writes nothing.
    if (form.CbFontColor->currentIndex() >= 0 && form.CbFontColor->currentIndex() != shown.fontColour)
        Check(style->put_FontColor(GColorTable[static_cast<std::size_t>(std::min(form.CbFontColor->currentIndex(), 6))]));
    // Adding runs last, so a name that a rename already produced is found and not added again.
    RenameElementProperties(control, names.Renamed);
    DeleteElementProperties(control, names.Deleted);
    AddElementProperties(control, names.Added);
    Check(grid.Update());
    const auto titles = TitlesOf(grid);
    std::int32_t position = 0;
    // Moves the titles into the dialog's order, where position counts only titles the grid has.
    // With titles [A, B] and list [B, A], B moves from 1 to 0, after which A already sits at 1 and
    // is not moved.
    for (int j = 0; j < form.CheckListBox1->count(); ++j) {
        const QListWidgetItem* item = form.CheckListBox1->item(j);
        std::int32_t k = -1;
        Check(titles->IndexOf(item->text().toStdU16String(), &k));
        if (k == -1)
            continue; // a column no element carries yet
        if (k != position)
            Check(titles->Move(k, position));
        const bool checked = item->checkState() == Qt::Checked;
        if (CheckedAt(*titles.Get(), position) != checked)
            Check(titles->put_Checked(position, ToVariantBool(checked)));
        ++position;
    }
    const bool group = form.rbDisplayAccumulated->isChecked();
    SetFlag(grid, &IGridElement::get_Group, &IGridElement::put_Group, group);
    // The group-by text and the group title are written only while grouping is on; turning
    // grouping off leaves the stored values.
    if (group) {
        SetText(grid, &IGridElement::get_GroupBy, &IGridElement::put_GroupBy, PartListGroupBy(names));
        SetText(grid, &IGridElement::get_GroupTitle, &IGridElement::put_GroupTitle,
                ReadLanguageString(GLanguageName, LanguageKey::PartListQuantity));
    }
    SetText(grid, &IGridElement::get_SortKey, &IGridElement::put_SortKey, form.cbbSortKey->currentText());
    SetFlag(grid, &IGridElement::get_Sorted, &IGridElement::put_Sorted, !form.rbUnsorted->isChecked());
    TxSortDirection direction{};
    Check(grid.get_SortDirection(&direction));
    // With neither direction button checked, the stored direction is kept.
    const TxSortDirection wanted = form.rbAscendingSort->isChecked()    ? tsdAscending
                                   : form.rbDescendingSort->isChecked() ? tsdDescending
                                                                        : direction;
    if (wanted != direction)
        Check(grid.put_SortDirection(wanted));
}

void TPropertyCommand::PartList(const TElementList& elements, TSelectionClass cls) {
    IVecdraft& control = *context_.control;
    // A first element that is not a grid ends the command without opening a dialog.
    const auto grid = elements.front().As<IGridElement>();
    if (!grid)
        return;
    // The dialog edits copies: a cancelled dialog leaves the window's lists as they were.
    TPropertyNameLists lists = *context_.names;
    // Read-only names are always collected again from the drawing rather than taken from the
    // window.
    lists.ReadOnly.clear();
    CollectReadOnlyPropertyNames(control, lists.ReadOnly);
    std::unique_ptr<TFrmPartList> form(CreateForm<TFrmPartList>(context_.parent));
    form->SetNames({&lists.Added, &lists.Deleted, &lists.Renamed, &lists.ReadOnly});
    com::ComPtr<IStyle> style;
    Check(grid->get_Style(style.Put()));
    TFontFields font;
    // Vertical alignment and the style list are left null because this form shows neither.
    font.Fill(*style.Get(), {.horizontal = form->CmbHorizontalAlign, .name = form->CmbFontName, .size = form->EdtFontSize});
    TPartListShown shown;
    com::OLE_COLOR colour = 0;
    Check(style->get_FontColor(&colour));
    shown.fontColour = ColorToIndex(colour);
    FillColorCombo(*form->CbFontColor, false);
    form->CbFontColor->setCurrentIndex(shown.fontColour);
    form->CheckListBox1->clear();
    form->cbbSortKey->clear();
    QSet<QString> listed;
    const auto add = [&](const QString& name, bool checked) {
        form->cbbSortKey->addItem(name);
        auto* item = new QListWidgetItem(name, form->CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        listed.insert(name);
    };
    // The grid's own titles come first, in its order and with its check marks; titles found
    // elsewhere in the drawing follow, unchecked. Each name goes into both the check list and the
    // sort-key combo.
    const auto titles = TitlesOf(*grid.Get());
    for (std::int32_t i = 0, n = TitleCount(*titles.Get()); i < n; ++i)
        add(TitleAt(*titles.Get(), i), CheckedAt(*titles.Get(), i));
    com::ComPtr<ITitles> all;
    Check(control.get_AllTitles(all.Put()));
    for (std::int32_t i = 0, n = TitleCount(*all.Get()); i < n; ++i)
        if (const QString name = TitleAt(*all.Get(), i); !listed.contains(name))
            add(name, false);
    const bool group = Flag(*grid.Get(), &IGridElement::get_Group);
    form->rbDisplayAccumulated->setChecked(group);
    form->rbDisplayAll->setChecked(!group);
    // A stored sort key that is not listed leaves no item selected.
    form->cbbSortKey->setCurrentIndex(form->cbbSortKey->findText(BString(*grid.Get(), &IGridElement::get_SortKey)));
    const bool sorted = Flag(*grid.Get(), &IGridElement::get_Sorted);
    form->rbUnsorted->setChecked(!sorted);
    // The direction buttons are set only for a sorted grid, so an unsorted grid shows neither of
    // them checked.
    if (sorted) {
        TxSortDirection direction{};
        Check(grid->get_SortDirection(&direction));
        form->rbAscendingSort->setChecked(direction == tsdAscending);
        form->rbDescendingSort->setChecked(direction == tsdDescending);
    }
    TCommonFields common;
    // No visibility box is passed, so the layer is the only common field this form shows.
    common.Fill(*elements.front().Get(), nullptr, *form->SpLayer);
    // Grid fields apply to a single element or to an all-parts-list selection; otherwise only the
    // layer is editable.
    const bool grids = elements.size() == 1 || cls == TSelectionClass::PartsList;
    if (!grids)
        for (QWidget* field : std::initializer_list<QWidget*>{
                 form->rbDisplayAccumulated, form->rbDisplayAll, form->CmbHorizontalAlign, form->CmbFontName,
                 form->EdtFontSize, form->CbFontColor, form->CheckListBox1, form->btnUp, form->btnDown, form->btnAdd,
                 form->btnDelete, form->cbbSortKey, form->rbUnsorted, form->rbAscendingSort, form->rbDescendingSort})
            field->setEnabled(false);
    if (!RunUntilAcceptable(*form, [&] { return font.Acceptable(); }))
        return;
    // The window's lists are replaced only when the dialog could edit them.
    if (grids)
        *context_.names = lists;
    // One hold over every write: the parts lists are rebuilt once at its end,
    // not once per property written.
    const TUpdateHold hold(control);
    for (const auto& element : elements) {
        if (grids) {
            const auto each = element.As<IGridElement>();
            // While grid fields are enabled, elements that are not grids are skipped, including
            // for the layer.
            if (!each)
                continue;
            ApplyToGrid(control, *each.Get(), *form, font, shown, *context_.names);
            common.Write(*element.Get());
            Check(each->Update());
        } else {
            common.Write(*element.Get());
        }
    }
    Refresh();
}

} // namespace zor::app
