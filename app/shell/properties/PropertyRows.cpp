/*
 * Keeps a property grid in step with an element's property list and writes back only what the user
 * edited. Fill lists the properties from row 1 on and stamps each filled row's name cell with the
 * name and value it showed. Changed and WriteBack compare every row against those stamps, so
 * untouched rows never reach the properties. DuplicateName and Acceptable check the names before
 * any write. TColorChoice and TCommonFields likewise remember what a combo, a check box and a spin
 * box first showed, and write only a difference. The small helpers convert COM booleans and fetch
 * an element's style and geometry through Check.
 */
#include "PropertyRows.h"

#include "ElementAccess.h"
#include "ModalRunner.h"

#include "grid/StringGrid.h"
#include "language/ColorCombo.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QSet>
#include <QSpinBox>

namespace zor::app {

namespace {

// Where a row keeps the name and value it showed; rows the user added have none.
constexpr int kShownName = Qt::UserRole;
// Both roles live on the column-0 item only, so that one item holds a row's whole record and the
// value cell carries no marks.
constexpr int kShownValue = Qt::UserRole + 1;

// One grid row read back with its stamps. Changed is true for every unstamped row, even an empty
// one, so callers must leave out empty added rows themselves.
struct TRow {
    bool shown = false;
    QString shownName, shownValue, name, value;
    bool Changed() const { return !shown || name != shownName || value != shownValue; }
};

TRow RowOf(const TStringGrid& grid, int row) {
    TRow result;
    result.name = grid.Cell(0, row);
    result.value = grid.Cell(1, row);
    // An item that is missing, or that has no kShownName data, marks a row the user added or one
    // that Fill did not reach.
    if (const QTableWidgetItem* cell = grid.item(row, 0); cell && cell->data(kShownName).isValid()) {
        result.shown = true;
        result.shownName = cell->data(kShownName).toString();
        result.shownValue = cell->data(kShownValue).toString();
    }
    return result;
}

} // namespace

bool IsTrue(com::VARIANT_BOOL value) {
    // Any nonzero value counts as true, not just VARIANT_TRUE.
    return value != com::VARIANT_FALSE;
}

com::VARIANT_BOOL ToVariantBool(bool value) {
    return value ? com::VARIANT_TRUE : com::VARIANT_FALSE;
}

com::ComPtr<vecdraft::IStyle> StyleOf(vecdraft::IElement& element) {
    com::ComPtr<vecdraft::IStyle> style;
    Check(element.get_Style(style.Put()));
    return style;
}

vecdraft::TxGeometryType GeometryOf(vecdraft::IElement& element) {
    vecdraft::TxGeometryType kind{};
    Check(element.get_GeometryType(&kind));
    return kind;
}

// Every existing cell is wiped of its text and stamps first, so rows left over from an earlier
// fill read as empty and unstamped. The row count is not reduced here; SetRowCount sets it
// afterwards.
void TPropertyRows::Fill(vecdraft::IProperties& properties, int start, const QStringList& skip) {
    for (int row = 0; row < grid_.RowCount(); ++row)
        for (int col = 0; col < grid_.ColCount(); ++col)
            if (QTableWidgetItem* cell = grid_.item(row, col)) {
                cell->setText({});
                cell->setData(kShownName, {});
                cell->setData(kShownValue, {});
            }
    // Row 0 is the header. shownNames_ is cleared so that Changed counts only this fill's names.
    next_ = 1;
    shownNames_.clear();
    std::int32_t count = 0;
    Check(properties.get_Count(&count));
    // A negative start is treated as 0. A skipped name leaves no empty row, so the next property
    // takes the same grid row.
    for (std::int32_t i = std::max(start, 0); i < count; ++i) {
        com::BString wide;
        Check(properties.get_Names(i, &wide));
        const QString name = QString::fromStdU16String(wide);
        if (skip.contains(name))
            continue;
        const QString value = PropertyText(properties, name);
        // The grid grows one row at a time, only when the next free row is past its end.
        if (grid_.RowCount() <= next_)
            grid_.SetRowCount(next_ + 1);
        grid_.SetCell(0, next_, name);
        grid_.SetCell(1, next_, value);
        // The stamps record exactly the text just written, so the row stays unchanged until the
        // user edits the name or the value.
        grid_.item(next_, 0)->setData(kShownName, name);
        grid_.item(next_, 0)->setData(kShownValue, value);
        shownNames_ << name;
        ++next_;
    }
}

void TPropertyRows::SetRowCount(int minimum) {
    // The count is next_ when next_ is at least minimum; otherwise it is always 3 (the header and
    // two empty rows). Example: four properties give next_ = 5, and SetRowCount(2) keeps 5 rows;
    // no properties give next_ = 1, and the grid gets 3 rows.
    grid_.SetRowCount(next_ >= minimum ? next_ : 3);
}

void TPropertyRows::FillShowMarks(vecdraft::IProperties& properties, int start) {
    for (int row = 1; row < next_; ++row) {
        com::VARIANT_BOOL show = com::VARIANT_FALSE;
        // Row r shows the property at index start + r - 1, so row 1 maps to start.
        Check(properties.get_ValueShow(start + row - 1, &show));
        grid_.SetCell(2, row, IsTrue(show) ? QStringLiteral("check") : QStringLiteral("nocheck"));
    }
}

// Names are compared lowercased, and blank names are passed over, so several cleared rows never
// count as a pair. The later spelling is returned: "Model" then "model" returns "model". An empty
// result means no name repeats.
QString TPropertyRows::DuplicateName() const {
    QSet<QString> seen;
    for (int row = 1; row < grid_.RowCount(); ++row) {
        const QString name = grid_.Cell(0, row);
        if (name.isEmpty())
            continue;
        // Returns at the first repeat, so only one duplicated name is ever reported.
        if (seen.contains(name.toLower()))
            return name;
        seen.insert(name.toLower());
    }
    return {};
}

bool TPropertyRows::Acceptable() const {
    const QString twice = DuplicateName();
    if (twice.isEmpty())
        return true;
    // At most 40 characters of the name go into the error message.
    LangMessageDlg(LanguageMessage(LanguageKey::PropertyNameTwice, {twice.left(40)}),
                   QCoreApplication::applicationName(), TMsgDlgType::mtError, {}, mbOK);
    return false;
}

void RunModal(QDialog& dialog) {
    ModalDialogRunner().Run(dialog);
}

// Counts the stamped rows still in the grid while looking for an edited one. An empty row the user
// added and left blank does not count as a change.
bool TPropertyRows::Changed() const {
    int shown = 0;
    for (int row = 1; row < grid_.RowCount(); ++row) {
        const TRow r = RowOf(grid_, row);
        if (r.shown)
            ++shown;
        if (r.Changed() && !(r.name.isEmpty() && !r.shown))
            return true;
    }
    // No row was edited, but the number of stamped rows differs from the number of filled names,
    // so a filled row was dropped from the grid.
    return shown != shownNames_.size();
}

// Unchanged rows are recorded as kept. In SetOrAdd mode, and for rows that do not come from a
// property, every changed row with a name is written through AddProperty. In Replace mode a
// renamed row renames its property by index, a changed value is written under the new name, and
// the final loop deletes each filled name that no row kept.
void TPropertyRows::WriteBack(vecdraft::IProperties& properties, TMode mode) const {
    QSet<QString> kept;
    for (int row = 1; row < grid_.RowCount(); ++row) {
        const TRow r = RowOf(grid_, row);
        // A row counts as coming from a property only if its stamp holds a non-empty name.
        const bool fromProperty = r.shown && !r.shownName.isEmpty();
        // Unstamped rows always count as changed, so only filled rows that are still as shown are
        // kept here.
        if (!r.Changed()) {
            kept.insert(r.shownName);
            continue;
        }
        // In SetOrAdd mode a blanked name is simply not written, and its property stays.
        if (mode == TMode::SetOrAdd || !fromProperty) {
            if (!r.name.isEmpty())
                AddProperty(properties, r.name, r.value);
            continue;
        }
        if (r.name.isEmpty())
            continue; // blanked: removed below
        kept.insert(r.shownName);
        // The old name is looked up again because the row does not store its property index. If
        // that name is gone, the row is added under its new name instead.
        if (r.name != r.shownName) {
            std::int32_t index = -1;
            Check(properties.IndexOfName(r.shownName.toStdU16String(), &index));
            if (index < 0) {
                AddProperty(properties, r.name, r.value);
                continue;
            }
            Check(properties.put_Names(index, r.name.toStdU16String()));
        }
        // A value change alone, or one after a rename, is written under the row's current name.
        if (r.value != r.shownValue)
            AddProperty(properties, r.name, r.value);
    }
    if (mode == TMode::SetOrAdd)
        return;
    // HasProperty is checked first, so a name that is already gone is not deleted again.
    for (const QString& name : shownNames_)
        if (!kept.contains(name) && HasProperty(properties, name))
            Check(properties.Delete(name.toStdU16String()));
}

void TColorChoice::Fill(vecdraft::IVecdraft& control, vecdraft::IElement& element, TColorCombo& combo,
                        std::uint32_t own) {
    combo_ = &combo;
    std::int32_t layerID = 0;
    Check(element.get_LayerID(&layerID));
    std::int32_t layers = 0;
    Check(control.get_LayerCount(&layers));
    // A label that came with a copy or from a file lies on no layer: no
    // layer colour stands for its own.
    com::ComPtr<vecdraft::ILayer> layer;
    // A label from a copy or a file has a layer id outside 0..layers-1, so no layer is fetched,
    // useDefault stays false and the element's own colour is used.
    if (layerID >= 0 && layerID < layers)
        Check(control.get_Layers(layerID, layer.Put()));
    com::VARIANT_BOOL useDefault = com::VARIANT_FALSE;
    if (layer)
        Check(layer->get_UseDefaultStyle(&useDefault));
    // While the layer uses its default style, the combo shows that style's line colour and is
    // disabled, so the user cannot pick a colour.
    layer_ = IsTrue(useDefault);
    std::uint32_t colour = own;
    if (layer_) {
        com::ComPtr<vecdraft::IStyle> style;
        Check(layer->get_DefaultStyle(style.Put()));
        com::OLE_COLOR layerColour = 0;
        Check(style->get_LineColor(&layerColour));
        colour = layerColour;
    }
    FillColorCombo(combo, layer_);
    combo.setEnabled(!layer_);
    // The index shown first is what Changed compares against later.
    shown_ = ColorToIndex(colour);
    combo.setCurrentIndex(shown_);
}

bool TColorChoice::Changed() const {
    // A disabled combo never reports a change, so a layer colour, or a combo a caller disabled, is
    // never written. A current index of -1 also counts as no choice.
    return combo_ && combo_->isEnabled() && combo_->currentIndex() >= 0 && combo_->currentIndex() != shown_;
}

std::uint32_t TColorChoice::Colour() const {
    const int index = combo_ ? combo_->currentIndex() : 0;
    // The index is clamped to 0..6, so a missing combo or a -1 index reads entry 0 and a larger
    // index reads entry 6.
    return GColorTable[static_cast<std::size_t>(std::clamp(index, 0, 6))];
}

void TCommonFields::Fill(vecdraft::IElement& element, QCheckBox* visible, QSpinBox& layer) {
    visible_ = visible;
    layer_ = &layer;
    com::VARIANT_BOOL show = com::VARIANT_FALSE;
    Check(element.get_ShowInDetailList(&show));
    shownVisible_ = IsTrue(show);
    if (visible_)
        visible_->setChecked(shownVisible_);
    std::int32_t id = 0;
    Check(element.get_LayerID(&id));
    layer.setValue(id);
    // The layer is read back from the spin box after setValue, so an id outside the box's range is
    // remembered as the value the box actually shows. An untouched box therefore writes nothing.
    shownLayer_ = layer.value();
}

void TCommonFields::Write(vecdraft::IElement& element) const {
    // The flag is written only when a box was given and its state differs from the one shown; the
    // layer is handled the same way.
    if (visible_ && visible_->isChecked() != shownVisible_)
        Check(element.put_ShowInDetailList(ToVariantBool(visible_->isChecked())));
    if (layer_ && layer_->value() != shownLayer_)
        Check(element.put_LayerID(layer_->value()));
}

} // namespace zor::app
