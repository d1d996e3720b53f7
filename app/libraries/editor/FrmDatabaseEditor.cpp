/*
 * Builds a docked editor over three library tables, one per tab, each with its own grid model.
 * Switching tabs opens that tab's model, binds it to the grid and previews the first record.
 * Moving the grid's current row reads that record's blob column and renders it through the drawing
 * control into the image label. Dropping elements onto the preview panel takes the drop target's
 * captured stream, checks that it renders, asks first if the checkbox is on, then writes it into
 * the current record and reselects it. Double-clicking the preview sends the record's data back
 * into the drawing.
 */
#include "editor/FrmDatabaseEditor.h"

#include "database/DMSymbol.h"
#include "dialogs/DialogParts.h"
#include "editor/EditorSeams.h"
#include "editor/LibraryBlobs.h"
#include "language/LanguageForm.h"
#include "language/MessageDlg.h"
#include "language/LanguageStrings.h"

#include "com/StreamToVariant.h"
#include "dragdrop/DragDropConst.h"
#include "io/MemoryStream.h"
#include "typelib/VecdraftControl.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QShowEvent>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace zor::app {

namespace {

constexpr QSize kImageSize(128, 128);

// Copies the bytes into a memory stream and converts it to the variant form that the drawing
// control's methods take.
com::Variant BytesToVariant(const QByteArray& bytes) {
    io::MemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return com::StreamToVariant(stream);
}

// Any result other than S_OK, other success codes included, becomes an editor error naming the
// refused member, so imgDblClick stops at the first failing step.
void Check(com::HRESULT hr, const char* member) {
    if (hr != com::S_OK)
        throw TEditorError(LanguageMessage(LanguageKey::EditorDrawingRefused, {QString::fromLatin1(member)}));
}

} // namespace

// Indexed by TTab, so the tab bar's order, the models_ slots and this table line up. Index 1 is
// the circuit library, whose blob holds an element set rather than a template.
const std::array<TEditorTab, 3>& TFrmDatabaseEditor::Tabs() {
    static const std::array<TEditorTab, 3> tabs{{
        {"Symbol library", TLibraryFile::Symbol, "SYMBOL_DB", "SYMBOL_DATA", TLibraryBlob::Templet},
        {"Circuit library", TLibraryFile::Circuit, "Circuit_DB", "CIRCUIT_DATA", TLibraryBlob::Elements},
        {"Parts library", TLibraryFile::Parts, "PARTS_DB", "PARTS_DATA", TLibraryBlob::Templet},
    }};
    return tabs;
}

// One grid model per tab is made up front, so each tab keeps its own query. None is opened until
// TabControl1Change runs.
TFrmDatabaseEditor::TFrmDatabaseEditor(TDMSymbol& module, QWidget* parent)
    : QWidget(parent), module_(module), dropTarget_(std::make_unique<TMyElementDragDrop>()) {
    setObjectName(QStringLiteral("FrmDatabaseEditor"));
    for (auto& model : models_)
        model = std::make_unique<TLibraryGridModel>();

    auto* top = Named(new QWidget(this), "pnleditortop");
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(2, 2, 2, 2);
    edit1_ = Named(new QLineEdit(top), "Edit1");
    button2_ = Named(new QPushButton(QStringLiteral("定位"), top), "Button2");
    topLayout->addWidget(edit1_, 1);
    topLayout->addWidget(button2_);

    grid_ = Named(new QTableView(this), "DBGrid1");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are the font's height plus 4 pixels.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);

    pnlImg_ = Named(new QWidget(this), "pnlImg");
    // Adds 8 pixels to the 128×128 image, so pnlImgResize centres it 4 pixels in from each side of
    // a 136×136 panel.
    pnlImg_->setMinimumSize(kImageSize + QSize(8, 8));
    img_ = Named(new QLabel(pnlImg_), "img");
    img_->setFixedSize(kImageSize);
    ShowPicture(BlankLibraryImage(kImageSize));

    auto* middle = new QHBoxLayout;
    middle->addWidget(grid_, 1);
    middle->addWidget(pnlImg_);

    tabs_ = Named(new QTabBar(this), "TabControl1");
    tabs_->setShape(QTabBar::RoundedSouth);
    for (const TEditorTab& tab : Tabs())
        tabs_->addTab(tab.caption);
    chkUpdateNotice_ = Named(new QCheckBox(QStringLiteral("Show Update Notice"), this), "chkUpdateNotice");
    chkUpdateNotice_->setChecked(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(tabs_);
    bottom->addStretch(1);
    bottom->addWidget(chkUpdateNotice_);

    // Kept hidden, as designed: nothing answers its button.
    auto* hidden = Named(new QWidget(this), "Panel1");
    auto* hiddenLayout = new QHBoxLayout(hidden);
    button1_ = Named(new QPushButton(QStringLiteral("Update(&U)"), hidden), "Button1");
    hiddenLayout->addWidget(button1_);
    hidden->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    layout->addWidget(hidden);

    // This runs before the currentChanged connection, so it loads nothing. showEvent loads the
    // first table.
    tabs_->setCurrentIndex(tabSymbol);
    // Every handler runs through GuardEditorEvent, so a throw becomes an error box. Return in the
    // search box does the same as the locate button.
    connect(tabs_, &QTabBar::currentChanged, this, [this] { GuardEditorEvent([this] { TabControl1Change(); }); });
    connect(button2_, &QPushButton::clicked, this, [this] { GuardEditorEvent([this] { Button2Click(); }); });
    connect(edit1_, &QLineEdit::returnPressed, this, [this] { GuardEditorEvent([this] { Button2Click(); }); });
    // The filter watches the panel for resizes, to recentre the image, and the image for double
    // clicks.
    pnlImg_->installEventFilter(this);
    img_->installEventFilter(this);

    LoadFormLanguage(this, GLanguageName);

    // The drop target calls back here: QueryDrop decides whether a drop is accepted and
    // ElementDrop writes it. The drop's keys, position and effect are ignored.
    dropTarget_->OnQueryDrop = [this](dragdrop::TDataObject& data, bool& accept) { QueryDrop(data, accept); };
    dropTarget_->OnDrop = [this](dragdrop::TDataObject&, dragdrop::KeyState, int, int, dragdrop::TDragDropEffect&) {
        GuardEditorEvent([this] { ElementDrop(); });
    };
}

TFrmDatabaseEditor::~TFrmDatabaseEditor() {
    // The grid lets go of the models before they close.
    grid_->setModel(nullptr);
    // Members are destroyed before the QWidget base deletes its children, so pnlImg_ would outlive
    // dropTarget_. Unhooking it here keeps the panel from being left with a dead target.
    dropTarget_->SetControl(nullptr);
}

void TFrmDatabaseEditor::SetView(vecdraft::IVecdraft* control) {
    dropTarget_->SetView(control);
}

// currentIndex is -1 on an empty bar. Any index outside the three entries falls back to the symbol
// tab, so indexing models_ and Tabs() stays in range.
int TFrmDatabaseEditor::CurrentTab() const {
    const int index = tabs_->currentIndex();
    return index >= 0 && index < static_cast<int>(Tabs().size()) ? index : tabSymbol;
}

void TFrmDatabaseEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window restored by the window system is not shown anew.
    if (event->spontaneous())
        return;
    // The drop target is attached only once the form is shown. Each show that is not spontaneous
    // reloads the current tab's table.
    dropTarget_->SetControl(pnlImg_);
    GuardEditorEvent([this] { TabControl1Change(); });
}

// The filter only observes and returns the base result, so resizes and double clicks still reach
// their widgets.
bool TFrmDatabaseEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnlImg_ && event->type() == QEvent::Resize)
        pnlImgResize();
    else if (watched == img_ && event->type() == QEvent::MouseButtonDblClick)
        GuardEditorEvent([this] { imgDblClick(); });
    return QWidget::eventFilter(watched, event);
}

// A failed open is thrown only after the grid and the preview are updated for the new tab, so the
// error box appears over the tab's own model.
void TFrmDatabaseEditor::TabControl1Change() {
    const TEditorTab& tab = Tab();
    TLibraryGridModel& model = ADOQuery1();
    const bool opened = model.Open(module_.Database(tab.file), tab.table);
    if (grid_->model() != &model) {
        // The view makes a selection model per model and leaves the old one.
        QItemSelectionModel* old = grid_->selectionModel();
        grid_->setModel(&model);
        delete old;
        // Each new selection model gets its own currentRowChanged connection; the deleted one took
        // its connection with it.
        connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { GuardEditorEvent([this] { ADOQuery1AfterScroll(); }); });
    }
    // Column 0 holds the rowid that CurrentRowID and RowOf rely on.
    grid_->setColumnHidden(0, true);
    // Selecting the first record previews it; an empty table shows blank.
    if (model.rowCount() > 0)
        SelectRow(0);
    else
        ADOQuery1AfterScroll();
    if (!opened)
        throw TEditorError(LanguageMessage(LanguageKey::CannotOpenBecause, {tab.table, model.LastError()}));
}

// Returns -1 while the grid shows another model, as before the first TabControl1Change. Otherwise
// it asks the model for the current row, which is -1 when nothing is current.
std::int64_t TFrmDatabaseEditor::CurrentRowID() const {
    if (grid_->model() != models_[static_cast<std::size_t>(CurrentTab())].get())
        return -1;
    return models_[static_cast<std::size_t>(CurrentTab())]->RowID(grid_->currentIndex().row());
}

// A negative row clears the current index. Otherwise the current column is kept but never drops
// below 1, so the hidden rowid column is never current. With no current index the column is -1, so
// the new index is (row, 1).
void TFrmDatabaseEditor::SelectRow(int row) {
    if (row < 0) {
        grid_->setCurrentIndex({});
        return;
    }
    const QModelIndex at = grid_->model()->index(row, std::max(grid_->currentIndex().column(), 1));
    grid_->setCurrentIndex(at);
    grid_->scrollTo(at);
}

void TFrmDatabaseEditor::ShowPicture(const QImage& image) {
    img_->setPixmap(QPixmap::fromImage(image));
}

// With no record an empty blob is passed. Whenever CheckLibraryRecord gives no image, a blank
// picture of the label's size is shown instead.
void TFrmDatabaseEditor::ADOQuery1AfterScroll() {
    const TEditorTab& tab = Tab();
    const std::int64_t rowId = CurrentRowID();
    const QByteArray blob = rowId < 0 ? QByteArray() : ReadLibraryBlob(module_.Database(tab.file), tab.table, tab.blobColumn, rowId);
    ShowPicture(CheckLibraryRecord(dropTarget_->View(), tab.kind, blob, img_->size()).value_or(BlankLibraryImage(img_->size())));
}

// Centres the 128×128 label in the panel: a 300×200 panel puts it at (86, 36), and 301 wide gives
// 86.5, truncated to 86. A panel smaller in either direction pins the label to the top left.
void TFrmDatabaseEditor::pnlImgResize() {
    const QSize panel = pnlImg_->size();
    const QSize image = img_->size();
    if (panel.width() >= image.width() && panel.height() >= image.height())
        img_->move(static_cast<int>(std::trunc((panel.width() - image.width()) / 2.0)),
                   static_cast<int>(std::trunc((panel.height() - image.height()) / 2.0)));
    else
        img_->move(0, 0);
}

// A circuit record's element set is loaded whole. A template record is set as the drawing's
// template and dropped at its centre. Nothing happens without a control, a record or data.
void TFrmDatabaseEditor::imgDblClick() {
    vecdraft::IVecdraft* control = dropTarget_->View();
    const std::int64_t rowId = CurrentRowID();
    if (!control || rowId < 0)
        return;
    const TEditorTab& tab = Tab();
    const QByteArray blob = ReadLibraryBlob(module_.Database(tab.file), tab.table, tab.blobColumn, rowId);
    if (blob.isEmpty())
        return;
    const com::Variant data = BytesToVariant(blob);
    if (tab.kind == TLibraryBlob::Elements) {
        Check(control->LoadElements(data), "LoadElements");
        return;
    }
    Check(control->SetTempletElement(data, nullptr, vecdraft::etElement), "SetTempletElement");
    vecdraft::TxCADPoint center{};
    Check(control->get_Center(&center), "Center");
    com::ComPtr<vecdraft::IElement> dropped;
    Check(control->Drop(center, dropped.Put()), "Drop");
}

// Selects the lowest rowid whose column equals text, ignoring case. It returns false and leaves
// the selection alone when nothing matches. Table and column are pasted into the SQL text, so they
// must be names from Tabs() or fixed literals; only text is bound.
bool TFrmDatabaseEditor::Locate(const QString& column, const QString& text) {
    const TEditorTab& tab = Tab();
    QSqlQuery query(module_.Database(tab.file));
    // lower() is the connection's Unicode-aware one.
    if (!query.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE lower(%2) = lower(?) ORDER BY rowid LIMIT 1")
                           .arg(tab.table, column)))
        throw TEditorError(query.lastError().text());
    query.addBindValue(text);
    if (!query.exec())
        throw TEditorError(query.lastError().text());
    if (!query.next())
        return false;
    // If RowOf gives a negative row, SelectRow clears the current index.
    SelectRow(ADOQuery1().RowOf(query.value(0).toLongLong()));
    return true;
}

// The text is trimmed, so "  R1 " searches for "R1". The SYMBOL_ID search runs only while the
// current column is 1, whatever the name search found, and a match there replaces the name match.
void TFrmDatabaseEditor::Button2Click() {
    const QString text = edit1_->text().trimmed();
    if (ADOQuery1().rowCount() > 0)
        SelectRow(0);
    Locate(QStringLiteral("NAME_ADD"), text);
    // The first data column: column 0 is the hidden rowid.
    if (grid_->currentIndex().column() == 1)
        Locate(QStringLiteral("SYMBOL_ID"), text);
}

// A drop is accepted only when a drawing control exists and the data offers this tab's format:
// element sets on the circuit tab, templates on the others.
void TFrmDatabaseEditor::QueryDrop(dragdrop::TDataObject& data, bool& accept) {
    const dragdrop::FormatEtc format = Tab().kind == TLibraryBlob::Elements ? dragdrop::InitElementsFormatEtc()
                                                                           : dragdrop::InitTempletFormatEtc();
    accept = dropTarget_->View() && data.QueryGetData(format) == com::S_OK;
}

// No is the default button, so Enter or closing the box keeps the record unchanged. Only the Yes
// button counts as consent.
bool TFrmDatabaseEditor::AskUpdate() {
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                    LanguageMessage(LanguageKey::EditorAskUpdate, {}), QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return MessageBoxRunner().Run(box) == box.button(QMessageBox::Yes);
}

// The drop target keeps the dropped data in the stream for this tab's kind, and exchange empties
// it so the same bytes are never written twice. The data must render before anything is written,
// and the new picture stays shown even if the user declines. After the write, the model is
// refreshed and the same rowid is reselected, which previews it again from the database.
void TFrmDatabaseEditor::ElementDrop() {
    const TEditorTab& tab = Tab();
    QByteArray& stream = tab.kind == TLibraryBlob::Elements ? dropTarget_->ElementsStream() : dropTarget_->TempletStream();
    const QByteArray bytes = std::exchange(stream, QByteArray());
    if (bytes.isEmpty())
        return;
    // The record shown now is the one written, whatever is re-read meanwhile.
    const std::int64_t rowId = CurrentRowID();
    if (rowId < 0)
        throw TEditorError(LanguageMessage(LanguageKey::EditorNoRecord, {}));
    const std::optional<QImage> picture = CheckLibraryRecord(dropTarget_->View(), tab.kind, bytes, img_->size());
    if (!picture)
        throw TEditorError(LanguageMessage(LanguageKey::EditorDropRefused, {}));
    ShowPicture(*picture);
    if (chkUpdateNotice_->isChecked() && !AskUpdate())
        return;
    WriteLibraryBlob(module_.Database(tab.file), tab.table, tab.blobColumn, rowId, bytes);
    TLibraryGridModel& model = ADOQuery1();
    model.Refresh();
    SelectRow(model.RowOf(rowId));
}

} // namespace zor::app
