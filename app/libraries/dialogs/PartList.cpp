/*
 * Edits a parts-list table: display mode, alignment, font, column order and visibility, row
 * sorting and layer. The columns are checkable items in CheckListBox1. A name is edited in the
 * floating Edit1, which is committed when it loses focus, on a double-click and again on OK. Each
 * add, rename and delete is also recorded in the four lists the caller lends through SetNames,
 * case-insensitively. That way a column deleted after renames takes its earlier names with it, a
 * new column may reuse a deleted name, and renaming an added column changes its entry in the added
 * list. OK drops blank columns and sets Accepted; Cancel clears it.
 */
#include "dialogs/PartList.h"

#include "dialogs/DialogParts.h"
#include "dialogs/TextProperty.h"
#include "language/ColorCombo.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"
#include "language/SafeFormat.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zor::app {
namespace {

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }

// Case-insensitive and returns the first match, so "Qty" finds "QTY".
int IndexOfName(const QStringList& list, const QString& name) {
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The index of the last pair whose new name is name, or -1; old names are never matched.
int IndexOfNewName(const QStringList& pairs, const QString& name) {
    // Only odd positions hold new names in the old/new pairs. The scan runs from the end, so the
    // latest rename wins: in ["A","B","B","C"], "c" gives 3 and "B" gives 1.
    for (int i = static_cast<int>(pairs.size()) - 1; i >= 1; --i)
        if (i % 2 == 1 && pairs[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Case-insensitive, so "price" is not added next to "Price".
void AppendOnce(QStringList& list, const QString& name) {
    if (IndexOfName(list, name) < 0)
        list.append(name);
}

// The item belongs to list; the check box sets whether that column is shown.
QListWidgetItem* NewColumnItem(QListWidget* list, const QString& text, bool checked) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

TFrmPartList::TFrmPartList(QWidget* parent) : TfrmShell(parent) {
    setObjectName("FrmPartList");
    LblFormCaption()->setText("Parts List");
    auto* column = new QVBoxLayout(panClient());

    auto* table = Named(new QGroupBox("Table", panClient()), "GroupBox1");
    auto* tableGrid = new QGridLayout(table);
    rbDisplayAccumulated = Named(new QRadioButton("Display accumulated parts", table), "rbDisplayAccumulated");
    rbDisplayAll = Named(new QRadioButton("Display all parts", table), "rbDisplayAll");
    rbDisplayAll->setChecked(true);
    tableGrid->addWidget(rbDisplayAccumulated, 0, 0, 1, 2);
    tableGrid->addWidget(rbDisplayAll, 0, 2, 1, 2);
    // Each label is owned by its group box and gets an object name, so it can be found by that
    // name.
    const auto label = [&](QGridLayout* grid, QWidget* owner, const char* name, const char* caption, int row, int col) {
        grid->addWidget(Named(new QLabel(caption, owner), name), row, col);
    };
    label(tableGrid, table, "Label1", "Align", 1, 0);
    CmbHorizontalAlign = Named(new QComboBox(table), "CmbHorizontalAlign");
    CmbHorizontalAlign->addItems({"Left", "Center", "Right"});
    tableGrid->addWidget(CmbHorizontalAlign, 1, 1);
    label(tableGrid, table, "Label2", "Font", 1, 2);
    CmbFontName = Named(new QComboBox(table), "CmbFontName");
    tableGrid->addWidget(CmbFontName, 1, 3);
    label(tableGrid, table, "Label3", "Size", 2, 0);
    EdtFontSize = Named(new QSpinBox(table), "EdtFontSize");
    EdtFontSize->setRange(0, 72);
    EdtFontSize->setValue(9);
    tableGrid->addWidget(EdtFontSize, 2, 1);
    label(tableGrid, table, "Label4", "Color", 2, 2);
    CbFontColor = Named(new TColorCombo(table), "CbFontColor");
    tableGrid->addWidget(CbFontColor, 2, 3);
    column->addWidget(table);

    auto* columns = Named(new QGroupBox("Column Arrangement", panClient()), "GroupBox2");
    auto* columnsGrid = new QGridLayout(columns);
    CheckListBox1 = Named(new QListWidget(columns), "CheckListBox1");
    columnsGrid->addWidget(CheckListBox1, 0, 0, 5, 1);
    btnUp = NamedButton(columns, "btnUp", "Up");
    btnDown = NamedButton(columns, "btnDown", "Down");
    btnAdd = NamedButton(columns, "btnAdd", "Add");
    btnDelete = NamedButton(columns, "btnDelete", "Delete");
    columnsGrid->addWidget(btnUp, 0, 1);
    columnsGrid->addWidget(btnDown, 1, 1);
    columnsGrid->addWidget(btnAdd, 2, 1);
    columnsGrid->addWidget(btnDelete, 3, 1);
    // The in-place editor floats over the list's item; no layout places it.
    Edit1 = Named(new QLineEdit(columns), "Edit1");
    Edit1->setFrame(false);
    Edit1->hide();
    column->addWidget(columns, 1);

    auto* sort = Named(new QGroupBox("Row Sort", panClient()), "GroupBox3");
    auto* sortGrid = new QGridLayout(sort);
    cbbSortKey = Named(new QComboBox(sort), "cbbSortKey");
    cbbSortKey->setEnabled(false);
    rbUnsorted = Named(new QRadioButton("Unsorted", sort), "rbUnsorted");
    rbUnsorted->setChecked(true);
    rbAscendingSort = Named(new QRadioButton("Ascending", sort), "rbAscendingSort");
    rbDescendingSort = Named(new QRadioButton("Descending", sort), "rbDescendingSort");
    sortGrid->addWidget(cbbSortKey, 0, 0, 1, 3);
    sortGrid->addWidget(rbUnsorted, 1, 0);
    sortGrid->addWidget(rbAscendingSort, 1, 1);
    sortGrid->addWidget(rbDescendingSort, 1, 2);
    column->addWidget(sort);

    auto* layer = new QHBoxLayout;
    layer->addWidget(Named(new QLabel("Layer", panClient()), "Label5"));
    SpLayer = Named(new QSpinBox(panClient()), "SpLayer");
    SpLayer->setRange(0, 8);
    layer->addWidget(SpLayer);
    layer->addStretch();
    column->addLayout(layer);
    AddOkCancelRow(column, panClient(), "BtnOk", BtnOk, "BtnCancle", BtnCancle);

    // The Delete button's state follows the current row.
    connect(CheckListBox1, &QListWidget::currentRowChanged, this, [this] { CheckListBox1Click(); });
    connect(CheckListBox1, &QListWidget::itemDoubleClicked, this, [this] { CheckListBox1DblClick(); });
    connect(btnUp, &QPushButton::clicked, this, [this] { btnUpClick(); });
    connect(btnDown, &QPushButton::clicked, this, [this] { btnDownClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    // All three sort buttons share one handler, which reads rbUnsorted itself.
    for (QRadioButton* button : {rbUnsorted, rbAscendingSort, rbDescendingSort})
        connect(button, &QRadioButton::clicked, this, [this] { rbUnsortedClick(); });
    // BtnOkClick runs before accept, so Accepted and the cleaned lists are ready when the dialog
    // closes.
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        BtnOkClick();
        accept();
    });
    connect(BtnCancle, &QPushButton::clicked, this, [this] {
        Accepted = false;
        reject();
    });
    // The filter commits Edit1 when it loses focus and updates the sort keys when the combo gains
    // focus.
    Edit1->installEventFilter(this);
    cbbSortKey->installEventFilter(this);
    resize(460, 620);
}

void TFrmPartList::FormCreate() {
    TfrmShell::FormCreate();
    // The font list is filled once per dialog. The colour combo is refilled on each show.
    FillFontNames(*CmbFontName);
}

void TFrmPartList::FormShow() { RefillColorCombo(*CbFontColor); }

void TFrmPartList::showEvent(QShowEvent* event) {
    TfrmShell::showEvent(event);
    FormShow();
}

// A focus loss caused by switching windows does not commit the edit, so the user can come back and
// go on typing. The editing_ check stops a second commit after Edit1Exit has hidden the editor.
bool TFrmPartList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason && editing_)
        Edit1Exit();
    if (watched == cbbSortKey && event->type() == QEvent::FocusIn)
        cbbSortKeyEnter();
    return TfrmShell::eventFilter(watched, event);
}

void TFrmPartList::CheckListBox1Click() {
    const QListWidgetItem* item = CheckListBox1->currentItem();
    // Delete is disabled only when a row is selected and its name is in the read-only list. With
    // no row, or no such list, it stays enabled.
    btnDelete->setEnabled(!item || !names_.readOnly || IndexOfName(*names_.readOnly, item->text()) < 0);
}

// Moves the selected row by step and keeps it selected. Row 0 going up, or the last row going
// down, does nothing.
void TFrmPartList::Move(int step) {
    const int row = CheckListBox1->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= CheckListBox1->count())
        return;
    QListWidgetItem* item = CheckListBox1->takeItem(row);
    CheckListBox1->insertItem(target, item);
    CheckListBox1->setCurrentRow(target);
}

void TFrmPartList::btnUpClick() { Move(-1); }
void TFrmPartList::btnDownClick() { Move(1); }

// The new column starts blank, and so does its entry in the added list. Naming it appends the real
// name, and any blank that is left is removed on OK.
void TFrmPartList::btnAddClick() {
    NewColumnItem(CheckListBox1, QStringLiteral("  "), true);
    CheckListBox1->setCurrentRow(CheckListBox1->count() - 1);
    if (names_.added)
        names_.added->append(QStringLiteral("   "));
    CheckListBox1->setFocus();
}

void TFrmPartList::CheckListBox1DblClick() {
    const QListWidgetItem* item = CheckListBox1->currentItem();
    if (!item)
        return;
    // The editor is a child of the group box, not of the list, so the item rectangle is moved from
    // viewport coordinates into the group box's coordinates.
    const QRect rect = CheckListBox1->visualItemRect(item);
    const QPoint origin = CheckListBox1->viewport()->mapTo(Edit1->parentWidget(), QPoint(0, 0));
    // Shifted 17 px right and narrowed by the same 17 px, so it sits over the item text and stays
    // inside the list's width.
    Edit1->setGeometry(origin.x() + rect.left() + 17, origin.y() + rect.top() + 1, CheckListBox1->width() - 17,
                       rect.height() + 2);
    QFont font = Edit1->font();
    font.setPointSize(CheckListBox1->font().pointSize());
    Edit1->setFont(font);
    Edit1->setText(item->text());
    // Set before the editor gets focus, so any focus loss from here on commits the text.
    editing_ = true;
    Edit1->show();
    Edit1->raise();
    Edit1->setFocus();
    Edit1->selectAll();
}

// Compares trimmed text against every other row, so renaming a column to " qty " is refused when
// "Qty" exists. The selected row itself is skipped, so changing only case or spacing is allowed.
bool TFrmPartList::NameAllowed(const QString& old, const QString& name) const {
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (i != CheckListBox1->currentRow() && CheckListBox1->item(i)->text().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return false;
    if (IsBlank(old))
        return true; // a new column may take a deleted name back
    if (names_.deleted && IndexOfName(*names_.deleted, name) >= 0)
        return false; // renaming onto a column still to be deleted would make two of them
    return true;
}

// Does nothing unless the added, renamed and deleted lists are all lent. For example, renaming
// "Price" to "Cost" when "Price" is in added turns that entry into "Cost", and the pair
// "Price","Cost" is still appended.
void TFrmPartList::RecordName(const QString& old, const QString& name) {
    if (!names_.added || !names_.renamed || !names_.deleted)
        return;
    if (IsBlank(old)) {
        // Every copy in deleted is removed, so the name is not deleted again after it has been
        // added.
        for (int i = IndexOfName(*names_.deleted, name); i >= 0; i = IndexOfName(*names_.deleted, name))
            names_.deleted->removeAt(i);
        AppendOnce(*names_.added, name);
        return;
    }
    // The pair moves the values of a column made at an earlier confirmation; an
    // added column is also added under its new name where it is still missing.
    const int added = IndexOfName(*names_.added, old);
    if (added >= 0)
        (*names_.added)[added] = name;
    names_.renamed->append(old);
    names_.renamed->append(name);
}

// editing_ is cleared before hide, because hiding the focused editor sends a focus-out that would
// otherwise come back here.
void TFrmPartList::Edit1Exit() {
    editing_ = false;
    Edit1->hide();
    QListWidgetItem* item = CheckListBox1->currentItem();
    if (!item)
        return;
    const QString old = item->text();
    const QString edited = Edit1->text();
    // Emptying the text removes the column from the list only; none of the name lists is changed.
    if (IsBlank(edited)) {
        delete item;
        return;
    }
    // Compares the text untrimmed, so adding only spaces still goes on to be checked and recorded.
    if (edited == old)
        return;
    const QString name = edited.trimmed();
    // A refused name is dropped without a message, and the item keeps its old text.
    if (!NameAllowed(old, name))
        return; // the old name stays
    RecordName(old, name);
    item->setText(name);
}

// A blank column, or a dialog without lent lists, is only removed from the list. Otherwise the
// name leaves added and goes to deleted together with every earlier name it had.
void TFrmPartList::btnDeleteClick() {
    QListWidgetItem* item = CheckListBox1->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    const QString question =
        FormatLanguageText(ReadLanguageString(GLanguageName, LanguageKey::PartListColumnDelete), {name});
    if (LangMessageDlg(question, QApplication::applicationName(), TMsgDlgType::mtConfirmation, {}, mbYes | mbNo) != mrYes)
        return;
    if (!IsBlank(name) && names_.added && names_.deleted && names_.renamed) {
        const int added = IndexOfName(*names_.added, name);
        if (added >= 0)
            names_.added->removeAt(added);
        AppendOnce(*names_.deleted, name);
        // Back along the renames that led to this name: the earlier names go too,
        // and the pairs with them, so that no later column is renamed by them.
        QString current = name;
        // For renames ["A","B","B","C"], deleting "C" adds "B" and then "A" to deleted and leaves
        // renamed empty.
        for (int i = IndexOfNewName(*names_.renamed, current); i >= 0; i = IndexOfNewName(*names_.renamed, current)) {
            current = (*names_.renamed)[i - 1];
            AppendOnce(*names_.deleted, current);
            names_.renamed->remove(i - 1, 2);
        }
    }
    delete item;
    // Updates Delete for whichever row is now current.
    CheckListBox1Click();
}

// A sort key only matters when a direction is chosen. Going back to Unsorted clears both the
// selection and the text.
void TFrmPartList::rbUnsortedClick() {
    cbbSortKey->setEnabled(!rbUnsorted->isChecked());
    if (rbUnsorted->isChecked()) {
        cbbSortKey->setCurrentIndex(-1);
        cbbSortKey->setEditText({});
    }
}

// The quantity key is offered only for accumulated parts. It is appended when missing in that mode
// and removed in the all-parts mode, each time the combo gets focus.
void TFrmPartList::cbbSortKeyEnter() {
    const QString quantity = ReadLanguageString(GLanguageName, LanguageKey::PartListQuantity);
    const int at = cbbSortKey->findText(quantity);
    if (rbDisplayAccumulated->isChecked() && at < 0)
        cbbSortKey->addItem(quantity);
    else if (rbDisplayAll->isChecked() && at >= 0)
        cbbSortKey->removeItem(at);
}

void TFrmPartList::BtnOkClick() {
    // A pending name edit lands on its own item before blank items go.
    if (editing_)
        Edit1Exit();
    // Runs from the bottom up, so deleting a row does not shift the rows still to be checked.
    for (int i = CheckListBox1->count() - 1; i >= 0; --i)
        if (IsBlank(CheckListBox1->item(i)->text()))
            delete CheckListBox1->item(i);
    if (names_.added)
        names_.added->removeIf([](const QString& name) { return IsBlank(name); });
    Accepted = true;
}

} // namespace zor::app
