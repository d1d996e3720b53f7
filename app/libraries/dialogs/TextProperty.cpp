/*
 * Builds the text property dialog: alignment, font name, size and colour fields plus a check list
 * of font styles, above the value grid inherited from the property dialog. FormCreate fills the
 * font names once, while each showing refills the colour combo and resets the grid titles.
 * FillFontStyles is separate and must be called before the style list has any items.
 */
#include "dialogs/TextProperty.h"

#include "dialogs/DialogParts.h"
#include "grid/StringGrid.h"
#include "language/ColorCombo.h"
#include "language/LanguageStrings.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace zor::app {

void FillFontNames(QComboBox& combo) {
    // Cleared first so a second call does not list every family twice.
    combo.clear();
    combo.addItems(QFontDatabase::families());
}

TFrmTextProperty::TFrmTextProperty(QWidget* parent)
    : TPropertyDialog("FrmTextProperty", "Text Property", 3, 7, parent) {
    auto* fields = new QGridLayout;
    const auto label = [&](const char* name, const char* caption, int row, int col) {
        fields->addWidget(Named(new QLabel(caption, panClient()), name), row, col);
    };
    label("Label1", "Horizontal Align", 0, 0);
    CmbHorizontalAlign = Named(new QComboBox(panClient()), "CmbHorizontalAlign");
    CmbHorizontalAlign->addItems({"Left", "Center", "Right"});
    fields->addWidget(CmbHorizontalAlign, 0, 1);
    label("Label2", "Vertical Align", 1, 0);
    CmbVerticalAlign = Named(new QComboBox(panClient()), "CmbVerticalAlign");
    CmbVerticalAlign->addItems({"Top", "Middle", "Bottom"});
    fields->addWidget(CmbVerticalAlign, 1, 1);
    label("Label3", "Font", 2, 0);
    CmbFontName = Named(new QComboBox(panClient()), "CmbFontName");
    fields->addWidget(CmbFontName, 2, 1);
    label("Label4", "Font Size", 3, 0);
    EdtFontSize = Named(new QSpinBox(panClient()), "EdtFontSize");
    // Sizes run from 0 to 72 points, starting at 9.
    EdtFontSize->setRange(0, 72);
    EdtFontSize->setValue(9);
    fields->addWidget(EdtFontSize, 3, 1);
    label("Label5", "Font Color", 4, 0);
    CbFontColor = Named(new TColorCombo(panClient()), "CbFontColor");
    fields->addWidget(CbFontColor, 4, 1);
    label("Label6", "Font Style", 0, 2);
    ClbFontStyle = Named(new QListWidget(panClient()), "ClbFontStyle");
    ClbFontStyle->setMaximumHeight(90);
    // The style list spans rows 1 to 4 of column 2, beside the alignment, font, size and colour
    // fields.
    fields->addWidget(ClbFontStyle, 1, 2, 4, 1);
    Body()->addLayout(fields);

    // Cancel only closes: the property command cleared Accepted before showing.
    connect(BtnCancle, &QPushButton::clicked, this, &QDialog::reject);
    EditValuesAndRowsFrom(3);
    resize(520, 480);
}

void TFrmTextProperty::FormCreate() {
    TPropertyDialog::FormCreate();
    FillFontNames(*CmbFontName);
    // Accepted starts false here; Cancel does not touch it.
    Accepted = false;
}

void TFrmTextProperty::FormShow() {
    RefillColorCombo(*CbFontColor);
    SetColumnTitles(3);
}

void TFrmTextProperty::FillFontStyles() {
    // Clearing first keeps repeated calls from adding the styles again; each name becomes an
    // unchecked, checkable item.
    ClbFontStyle->clear();
    for (const QString& name : GFontStyleNames) {
        auto* item = new QListWidgetItem(name, ClbFontStyle);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TFrmTextProperty::showEvent(QShowEvent* event) {
    TPropertyDialog::showEvent(event);
    // FormShow follows the base showEvent on every showing.
    FormShow();
}

} // namespace zor::app
