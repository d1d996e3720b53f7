/*
 * Runs the language dialog: a two-column list of language rows with flags, a default-language box,
 * the sales area combo and a box for showing the setting window at start. Each show resets
 * Accepted, colours the rows whose language flag is 0, and selects the row of GLanguageName.
 * Choosing a row whose flag is 0 undoes the selection and disables the three controls below the
 * list; any other row enables them. Cancel clears Accepted and closes.
 */
#include "dialogs/LanguageSet.h"

#include "dialogs/DialogParts.h"
#include "dialogs/LanguageFlags.h"
#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"
#include "settings/Version.h"

#include "gdi/Color.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zor::app {

namespace {

constexpr std::uint32_t kUninstalledColour = 0xC8D0D4;

// Rows follow kLanguageNames, so a language's row is its position there; a name not in the list
// gives -1.
int RowOf(const QString& language) {
    for (std::size_t row = 0; row < kLanguageNames.size(); ++row)
        if (language == TFrmLanguageSet::LanguageOfRow(static_cast<int>(row)))
            return static_cast<int>(row);
    return -1;
}

} // namespace

QString TFrmLanguageSet::LanguageOfRow(int row) {
    // row must index kLanguageNames.
    const std::string_view name = kLanguageNames[static_cast<std::size_t>(row)];
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

TFrmLanguageSet::TFrmLanguageSet(TVersion& version, TDMSymbol* library, ILanguageSwitchHost* host, QWidget* parent)
    : TfrmShell(parent), version_(version), library_(library), host_(host) {
    setObjectName("FrmLanguageSet");
    LblFormCaption()->setText("Language");
    auto* column = new QVBoxLayout(panClient());
    lvLanguage = Named(new QTreeWidget(panClient()), "lvLanguage");
    lvLanguage->setColumnCount(2);
    lvLanguage->setHeaderLabels({"", "Language"});
    lvLanguage->setRootIsDecorated(false);
    lvLanguage->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvLanguage->setSelectionMode(QAbstractItemView::SingleSelection);
    lvLanguage->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Grid lines under the rows; the selected row keeps the usual highlight.
    lvLanguage->setStyleSheet("QTreeWidget::item { border-bottom: 1px solid #d0d0d0; }"
                              "QTreeWidget::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
    // The first column holds only the flag and is 40 wide; the name column takes the rest.
    lvLanguage->setColumnWidth(0, 40);
    lvLanguage->header()->setStretchLastSection(true);
    for (std::size_t row = 0; row < kLanguageNames.size(); ++row) {
        auto* item = new QTreeWidgetItem(lvLanguage, {QString(), LanguageOfRow(static_cast<int>(row))});
        item->setIcon(0, LanguageFlag(static_cast<int>(row)));
    }
    // The icon size matches the 24 by 16 flags.
    lvLanguage->setIconSize(QSize(24, 16));
    column->addWidget(lvLanguage, 1);
    cbDefault = Named(new QCheckBox("Default language", panClient()), "cbDefault");
    column->addWidget(cbDefault);
    auto* area = new QHBoxLayout;
    area->addWidget(Named(new QLabel("Area product selection", panClient()), "Label1"));
    cbbArea = Named(new QComboBox(panClient()), "cbbArea");
    cbbArea->addItems({"Asia", "Europe", "South America", "North America"});
    area->addWidget(cbbArea, 1);
    column->addLayout(area);
    CbSet = Named(new QCheckBox("Next time when start show setting window", panClient()), "CbSet");
    column->addWidget(CbSet);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = NamedButton(panClient(), "btnOk", "Ok");
    btnCancel = NamedButton(panClient(), "btnCancel", "Cancel");
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    connect(lvLanguage, &QTreeWidget::itemSelectionChanged, this, &TFrmLanguageSet::lvLanguageSelectItem);
    connect(btnOk, &QPushButton::clicked, this, &TFrmLanguageSet::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmLanguageSet::btnCancelClick);
    resize(360, 420);
}

void TFrmLanguageSet::showEvent(QShowEvent* event) {
    TfrmShell::showEvent(event);
    FormShow();
}

void TFrmLanguageSet::FormShow() {
    // Accepted is cleared on every show, so closing without OK leaves it false.
    Accepted = false;
    // Rows are marked on every show, and marks are removed from rows that are installed now.
    MarkUninstalledRows();
    defaultRow_ = RowOf(version_.GetDefaultLanguageName());
    lvLanguage->clearSelection();
    const int current = RowOf(GLanguageName);
    if (current >= 0) {
        // The keyboard goes on from the selected row, not from the first.
        QTreeWidgetItem* item = lvLanguage->topLevelItem(current);
        // NoUpdate sets the current item without touching the selection, and setSelected then
        // selects that one row.
        lvLanguage->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        item->setSelected(true);
    }
    // This is called directly as well, because with no current row the selection may not change
    // and no signal would update the controls.
    lvLanguageSelectItem();
    cbDefault->setChecked(current >= 0 && current == defaultRow_);
    // Area numbers start at 1 and the items follow their order, so area 2 selects index 1,
    // "Europe".
    cbbArea->setCurrentIndex(version_.GetUseArea() - 1);
    CbSet->setChecked(version_.GetSplashShowSet());
}

void TFrmLanguageSet::MarkUninstalledRows() {
    for (int row = 0; row < lvLanguage->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = lvLanguage->topLevelItem(row);
        if (SetUnuseLanguageState(row))
            item->setForeground(1, gdi::ToQColor(kUninstalledColour));
        else
            item->setData(1, Qt::ForegroundRole, QVariant());
    }
}

int TFrmLanguageSet::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = lvLanguage->selectedItems();
    return selected.isEmpty() ? -1 : lvLanguage->indexOfTopLevelItem(selected.front());
}

bool TFrmLanguageSet::SetUnuseLanguageState(int row) const {
    // Rows outside the list count as installed, so an empty selection (-1) is never undone.
    if (row < 0 || row >= static_cast<int>(kLanguageNames.size()))
        return false;
    // A language flag of 0 marks the row as not installed.
    return version_.GetLanguageFlag(kLanguageNames[static_cast<std::size_t>(row)]) == 0;
}

void TFrmLanguageSet::lvLanguageSelectItem() {
    const int row = SelectedRow();
    if (row >= 0 && SetUnuseLanguageState(row)) {
        // A language that is not installed cannot be chosen.
        const QSignalBlocker quiet(lvLanguage);
        lvLanguage->clearSelection();
        lvLanguage->setCurrentItem(nullptr);
        cbDefault->setEnabled(false);
        cbbArea->setEnabled(false);
        CbSet->setEnabled(false);
        return;
    }
    CbSet->setEnabled(true);
    cbbArea->setEnabled(true);
    // The default box cannot be changed on the row that is already the default, and it is checked
    // only there.
    cbDefault->setEnabled(row != defaultRow_);
    cbDefault->setChecked(row >= 0 && row == defaultRow_);
}

void TFrmLanguageSet::btnCancelClick() {
    Accepted = false;
    close();
}

} // namespace zor::app
