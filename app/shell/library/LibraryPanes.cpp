/*
 * Builds the library panel's pages inside the frame's notebooks and connects their widgets to the
 * symbol database and the current drawing control. Choosing a tree node fills an icon list. Typing
 * or choosing a search fills a string grid, and the selected row's picture is shown, while OK
 * places that row's symbol at the view centre. Presses on the three lists' viewports reach
 * eventFilter, where the press-to-drag helper decides when a drag starts; the list then loads its
 * record, checks it and starts the drag. Most handlers run inside Guarded and return quietly when
 * there is no database or control.
 */
#include "LibraryPanes.h"

#include "ElementAccess.h"
#include "ElementDefaults.h"
#include "ElementsDataObject.h"
#include "FrameParts.h"
#include "IDrawing.h"
#include "LibraryElementDragDrop.h"
#include "LibraryWorkspace.h"
#include "SelectionAccess.h"
#include "TempletPicture.h"

#include "database/DMSymbol.h"
#include "database/LibraryPicture.h"
#include "grid/StringGrid.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "language/SafeFormat.h"

#include "com/StreamToVariant.h"
#include "dragdrop/DragDropConst.h"
#include "dragdrop/DragPayload.h"
#include "io/MemoryStream.h"

#include <QApplication>
#include <QBitmap>
#include <QBuffer>
#include <QComboBox>
#include <QHelpEvent>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zor::app {

namespace {

// The icon edge, in pixels, of the symbol and parts lists; the circuit list uses 96.
constexpr int kThumbnail = 48;
constexpr int kGridRowHeight = 18;
// A stored picture larger than this is not read.
constexpr std::int64_t kMaxStoredPicture = 16 * 1024 * 1024;
// QImageReader::setAllocationLimit takes megabytes, so decoding one picture may allocate at most
// 64 MB.
constexpr int kPictureAllocationMB = 64;

QVBoxLayout* Column(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    return column;
}

// The libraries' "none" for a symbol link counts as no symbol.
bool IsSymbol(const QString& link) {
    // For example, "" and "0" both give false and "12" gives true.
    return !link.isEmpty() && link != QStringLiteral("0");
}

std::vector<std::uint8_t> Bytes(io::MemoryStream& stream) {
    return stream.TakeBytes();
}

// The language's message that an item of a list cannot be read.
QString UnreadableItemText(const TLanguageKey& message, const QString& item) {
    // The current language file is opened on every call, and the message is filled with item.
    return FormatLanguageText(TLanguageFile::Open(GLanguageName).Read(message), {item});
}

// White shows the list's background.
QIcon Thumbnail(const QImage& image) {
    QPixmap pixmap = QPixmap::fromImage(image);
    // Pure white pixels fall outside the mask, so a white background shows the list's own colour.
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor)));
    return QIcon(pixmap);
}

} // namespace

TLibraryPanes::TLibraryPanes(ILibraryWorkspace& main, IFrameParts& frame)
    : QObject(&main.Window()), main_(main), frame_(frame) {
    // Pages in the first notebook are 0 symbol classes, 1 model search, 2 series search, 3 name
    // search and 4 circuit classes; parts are page 1 of the second notebook.
    QStackedWidget* pages = frame_.Notebook1();
    BuildTreePage(pages->widget(0), TreeView1, "TreeView1", ListView1, "ListView1", kThumbnail);
    EdtModelNo = new QLineEdit;
    EdtModelNo->setObjectName(QStringLiteral("EdtModelNo"));
    // The model and series grids get four columns (model, symbol link, id, series id, as
    // FillModelGrid writes them), and the name grid gets two (name, symbol id).
    BuildSearchPage(pages->widget(1), EdtModelNo, ModelPane, 4);
    CmbSeries = new QComboBox;
    CmbSeries->setObjectName(QStringLiteral("CmbSeries"));
    BuildSearchPage(pages->widget(2), CmbSeries, SeriesPane, 4);
    EdtName = new QLineEdit;
    EdtName->setObjectName(QStringLiteral("EdtName"));
    BuildSearchPage(pages->widget(3), EdtName, NamePane, 2);
    BuildTreePage(pages->widget(4), tvCircuitClass, "tvCircuitClass", lvCircuit, "lvCircuit", 96);
    QWidget* parts = frame_.Notebook2()->widget(1);
    BuildTreePage(parts, tvPartClass, "tvPartClass", lvParts, "lvParts", kThumbnail);
    // The panes' widgets are numbered 1 to 3 in model, series, name order; for example, the series
    // grid becomes SgModelNo2.
    int suffix = 1;
    for (TSearchPane* pane : {&ModelPane, &SeriesPane, &NamePane}) {
        pane->grid->setObjectName(QStringLiteral("SgModelNo%1").arg(suffix));
        pane->picture->setObjectName(QStringLiteral("ImgSymbolImage%1").arg(suffix));
        pane->memo->setObjectName(QStringLiteral("EdtNameAll%1").arg(suffix));
        pane->ok->setObjectName(QStringLiteral("SpeedButton%1").arg(suffix));
        ++suffix;
    }

    connect(EdtModelNo, &QLineEdit::textChanged, this, [this] { Guarded([this] { EdtModelNoChange(); }); });
    // This handler is not wrapped here because CmbSeriesChange guards its own steps.
    connect(CmbSeries, &QComboBox::activated, this, [this] { CmbSeriesChange(); });
    connect(EdtName, &QLineEdit::textChanged, this, [this] { Guarded([this] { EdtNameChange(); }); });
    for (TSearchPane* pane : {&ModelPane, &SeriesPane, &NamePane}) {
        connect(pane->ok, &QAbstractButton::clicked, this, [this, pane] { Guarded([this, pane] { OkClick(*pane); }); });
        // Choosing a row shows its symbol: the name grid holds the symbol id in column 1 and the
        // name in column 0, and the other grids hold a symbol link in column 1.
        pane->grid->SetSelectCellHook([this, pane](int, int row, bool&) {
            Guarded([&] { pane == &NamePane ? ShowNameRow(row) : ShowModelRow(*pane, row); });
        });
    }
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { Guarded([&] { TreeView1Change(node); }); });
    connect(tvCircuitClass, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { Guarded([&] { tvCircuitClassChange(node); }); });
    connect(tvPartClass, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { Guarded([&] { tvPartClassChange(node); }); });
    // Each tree's folder icons follow expanding and collapsing, and the remembered node is
    // forgotten when that tree is reset or loses rows.
    for (QTreeWidget* tree : {TreeView1, tvCircuitClass, tvPartClass}) {
        FollowExpansion(tree);
        remembered_.Watch(tree);
    }
}

TLibraryPanes::~TLibraryPanes() = default;

TDMSymbol* TLibraryPanes::Database() const {
    return main_.DMSymbol();
}

// Presses on viewport reach eventFilter, which is the only path by which list drags start.
void TLibraryPanes::WatchPress(QWidget* viewport) {
    viewport->installEventFilter(this);
}

// A class tree over a list of icons, the list's presses watched for drags.
template <class List>
void TLibraryPanes::BuildTreePage(QWidget* page, QTreeWidget*& tree, const char* treeName, List*& list,
                                  const char* listName, int iconSize) {
    auto* split = new QSplitter(Qt::Vertical, page);
    tree = new QTreeWidget(split);
    tree->setObjectName(QString::fromLatin1(treeName));
    tree->setHeaderHidden(true);
    list = new List(split);
    list->setObjectName(QString::fromLatin1(listName));
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(iconSize, iconSize));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setDragEnabled(false); // our own drags start from the watched presses
    WatchPress(list->viewport());
    Column(page)->addWidget(split);
}

void TLibraryPanes::BuildSearchPage(QWidget* page, QWidget* input, TSearchPane& pane, int columns) {
    QVBoxLayout* column = Column(page);
    input->setParent(page);
    column->addWidget(input);
    pane.grid = new TStringGrid(page);
    pane.grid->SetColCount(columns);
    pane.grid->SetRowCount(1);
    pane.grid->SetRowSelect(true);
    pane.grid->SetDefaultRowHeight(kGridRowHeight);
    // Only column 0 is visible; the hidden columns carry the link, id and series that the handlers
    // read.
    for (int col = 1; col < columns; ++col)
        pane.grid->setColumnHidden(col, true);
    column->addWidget(pane.grid, 1);
    pane.picture = new QLabel(page);
    pane.picture->setFixedHeight(160);
    pane.picture->setMinimumWidth(1);
    pane.picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(pane.picture);
    pane.memo = new QPlainTextEdit(page);
    pane.memo->setReadOnly(true);
    pane.memo->setFixedHeight(48);
    column->addWidget(pane.memo);
    pane.ok = new QToolButton(page);
    pane.ok->setText(QStringLiteral("OK"));
    column->addWidget(pane.ok, 0, Qt::AlignRight);
}

// Trees and lists.

// Each list's items in cells of one size, arranged again as the list resizes;
// the user library's list, once it exists, as the symbol list.
void TLibraryPanes::ArrangeLists() {
    const QSize symbolCell(72, 92);
    for (QListView* list : {static_cast<QListView*>(ListView1), lvParts,
                            main_.Window().findChild<QListView*>(QStringLiteral("LvUserLib"))}) {
        if (!list)
            continue;
        list->setResizeMode(QListView::Adjust);
        list->setGridSize(symbolCell);
    }
    lvCircuit->setResizeMode(QListView::Adjust);
    // Circuit cells are larger to hold the circuit list's 96-pixel icons.
    lvCircuit->setGridSize(QSize(160, 160));
}

void TLibraryPanes::LoadSymbolClassTree() {
    if (TDMSymbol* database = Database())
        database->LoadSymbolClassTree(TreeView1);
}

void TLibraryPanes::SetClassTreeIcons() {
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        QTreeWidgetItem* node = *it;
        // Parent nodes show the closed folder with their stored selected image, while leaves keep
        // their stored image and show the open folder when selected.
        if (node->childCount() > 0)
            SetNodeImages(node, 0, node->data(0, kTreeSelectedImageRole).toInt());
        else
            SetNodeImages(node, node->data(0, kTreeImageRole).toInt(), 1);
    }
}

void TLibraryPanes::LoadCircuitClassTree() {
    if (TDMSymbol* database = Database())
        database->LoadCircuitClassTree(tvCircuitClass);
}

void TLibraryPanes::LoadPartClassTree() {
    if (TDMSymbol* database = Database())
        database->LoadPartClassTree(tvPartClass);
}

void TLibraryPanes::TreeView1Change(QTreeWidgetItem* node) {
    TDMSymbol* database = Database();
    // A node without a class key in its user data lists nothing, and neither does any change while
    // no drawing control is open.
    if (!database || !main_.CurrentDrawingControl() || !node || !node->data(0, Qt::UserRole).isValid())
        return;
    remembered_.Highlight(TreeView1, node);
    std::vector<TClassSymbolRow> rows;
    if (!database->GetClassSymbols(node->data(0, Qt::UserRole).toString(), rows))
        return;
    ListView1->setUpdatesEnabled(false);
    ListView1->clear();
    QStringList unreadable;
    for (const TClassSymbolRow& row : rows) {
        QImage image = BlankLibraryImage(QSize(kThumbnail, kThumbnail));
        // The flag is reset for each row, so it tells only whether this row's templet data was
        // unreadable.
        pictureFailed_ = false;
        // A row that yields no picture at all is left out. An unreadable row is still listed with
        // its blank thumbnail and is named in the status.
        if (!DrawSymbolImage(row.symbolId, image))
            continue;
        if (pictureFailed_)
            unreadable << row.addName;
        auto* item = new QListWidgetItem(Thumbnail(image), row.addName, ListView1);
        // The numeric id is kept for the info tip and the drag, which both load by id.
        item->setData(Qt::UserRole, QVariant::fromValue<qint64>(row.id));
    }
    ListView1->setUpdatesEnabled(true);
    if (!unreadable.isEmpty())
        Status(UnreadableItemText(LanguageKey::LibraryPictureUnreadable, unreadable.join(QStringLiteral(", "))));
}

QString TLibraryPanes::ListView1InfoTip(QListWidgetItem* item) {
    TDMSymbol* database = Database();
    // The tip is the symbol's name, looked up by the id stored on the item.
    return database && item ? database->GetSymbolNameByID(item->data(Qt::UserRole).toLongLong()) : QString();
}

void TLibraryPanes::tvCircuitClassChange(QTreeWidgetItem* node) {
    if (!node)
        return;
    remembered_.Highlight(tvCircuitClass, node);
    TDMSymbol* database = Database();
    vecdraft::IVecdraft* control = main_.CurrentDrawingControl();
    // Circuits load only with a class key and a current drawing control.
    if (database && control && node->data(0, Qt::UserRole).isValid())
        database->LoadCircuitList(node->data(0, Qt::UserRole).toLongLong(), lvCircuit, control);
}

void TLibraryPanes::tvPartClassChange(QTreeWidgetItem* node) {
    if (!node)
        return;
    remembered_.Highlight(tvPartClass, node);
    TDMSymbol* database = Database();
    TDrawingHost* host = main_.SymbolToolVecdraft();
    // Parts load into the symbol tool's control, not into the current drawing's.
    if (database && host && host->Control())
        database->LoadPartsList(lvParts, host->Control(), node->data(0, Qt::UserRole).toString());
}

// Pictures.

bool TLibraryPanes::DrawSymbolImage(const QString& symbolId, QImage& graphic) {
    TDMSymbol* database = Database();
    if (!database)
        return false;
    io::MemoryStream stored;
    // The stored picture is tried only when it is non-empty and at most 16 MB. When it is not, or
    // when it fails to decode, the symbol's element data is drawn by the control instead.
    if (database->LoadSymbolImageBySymbolID(symbolId, stored) && stored.Size() > 0 && stored.Size() <= kMaxStoredPicture) {
        QByteArray bytes(reinterpret_cast<const char*>(stored.Bytes().data()), qsizetype(stored.Size()));
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        // The cap makes a small file that claims a huge image fail to decode instead of allocating
        // it.
        reader.setAllocationLimit(kPictureAllocationMB);
        const QImage picture = reader.read();
        if (!picture.isNull()) {
            // The picture is drawn unscaled at the top-left, so a larger one is cropped to the
            // graphic.
            QPainter(&graphic).drawImage(0, 0, picture);
            return true;
        }
    }
    io::MemoryStream data;
    if (!database->LoadSymbolDataBySymbolID(symbolId, data))
        return false;
    // The load wrote the stream, so reading must start again from the beginning.
    data.Seek(0);
    return DrawTempletIntoGraphic(data, graphic);
}

// A record the control cannot read leaves the graphic as it was and is noted.
bool TLibraryPanes::DrawTempletIntoGraphic(io::Stream& stream, QImage& graphic) {
    const TTempletPicture drawn = DrawTempletPicture(main_.CurrentDrawingControl(), stream, graphic);
    if (drawn == TTempletPicture::Unreadable)
        pictureFailed_ = true;
    // Unreadable still counts as drawn, so callers keep the item; only NotDrawn gives false.
    return drawn != TTempletPicture::NotDrawn;
}

void TLibraryPanes::PlaceSymbolAtViewCentre(const QString& symbolId, vecdraft::IProperties* properties) {
    TDMSymbol* database = Database();
    vecdraft::IVecdraft* control = main_.CurrentDrawingControl();
    if (!database || !control)
        return;
    io::MemoryStream data;
    // The loaded record becomes the control's templet with the given properties and is then
    // dropped at the view centre.
    database->LoadSymbolDataBySymbolID(symbolId, data);
    data.Seek(0);
    Check(control->SetTempletElement(com::StreamToVariant(data), properties, vecdraft::etElement));
    vecdraft::TxCADPoint centre{};
    Check(control->get_Center(&centre));
    com::ComPtr<vecdraft::IElement> element;
    // Drop hands back the placed element, and the frame check runs only when one was placed.
    Check(control->Drop(centre, element.Put()));
    if (element)
        SendFrameBack(*control, symbolId);
}

void TLibraryPanes::SendFrameBack(vecdraft::IVecdraft& control, const QString& symbolId) {
    TDMSymbol* database = Database();
    // Only a symbol whose add name marks it as a drawing frame is moved.
    if (!database || !IsDrawingFrame(database->GetSymbolAddNameBySymbolID(symbolId)))
        return;
    const com::ComPtr<vecdraft::IElements> selection = SelectionOf(control);
    // The placed element must be the one selected element; with none or several selected, nothing
    // moves.
    if (!selection || CountOf(*selection.Get()) != 1)
        return;
    const com::ComPtr<vecdraft::IElement> placed = ItemOf(*selection.Get(), 0);
    // The selected element must carry this symbol's id before it is sent to the back.
    if (PropertyText(*PropertiesOf(*placed.Get()).Get(), GPropertySymbolID) == symbolId)
        Check(placed->SendToBack(com::VARIANT_TRUE));
}

// Searches.

void TLibraryPanes::ClearPicture(TSearchPane& pane) {
    pane.picture->clear();
    pane.memo->clear();
}

void TLibraryPanes::ShowSymbol(TSearchPane& pane, const QString& symbolId, const QString& name) {
    pane.memo->setPlainText(name);
    // The blank picture takes the label's current size.
    QImage image = BlankLibraryImage(pane.picture->size());
    DrawSymbolImage(symbolId, image);
    pane.picture->setPixmap(QPixmap::fromImage(image));
}

void TLibraryPanes::FillModelGrid(TSearchPane& pane, const std::vector<TModelRow>& rows) {
    TStringGrid& grid = *pane.grid;
    grid.setUpdatesEnabled(false);
    // The rows after the fixed ones are exactly the results; for example, one fixed row and three
    // results give four rows.
    grid.SetRowCount(grid.FixedRows() + static_cast<int>(rows.size()));
    int row = grid.FixedRows();
    for (const TModelRow& model : rows) {
        grid.SetCell(0, row, model.modelNo);
        grid.SetCell(1, row, model.symbolLink);
        grid.SetCell(2, row, QString::number(model.id));
        grid.SetCell(3, row, model.seriesId);
        ++row;
    }
    grid.setUpdatesEnabled(true);
    if (rows.empty()) {
        ClearPicture(pane);
        return;
    }
    // The first result is selected. If it has no symbol link, the pane is cleared so the picture
    // from an earlier search does not stay beside it.
    grid.SelectCell(0, grid.FixedRows());
    if (!IsSymbol(grid.Cell(1, grid.FixedRows())))
        ClearPicture(pane);
}

void TLibraryPanes::ShowModelRow(TSearchPane& pane, int row) {
    const QString link = pane.grid->Cell(1, row);
    TDMSymbol* database = Database();
    // A row without a symbol link leaves the pane's picture and name as they were.
    if (database && IsSymbol(link))
        ShowSymbol(pane, link, database->GetSymbolNameBySymbolID(link));
}

void TLibraryPanes::ShowNameRow(int row) {
    const QString symbolId = NamePane.grid->Cell(1, row);
    // A row with an empty symbol id leaves the pane as it was.
    if (!symbolId.isEmpty())
        ShowSymbol(NamePane, symbolId, NamePane.grid->Cell(0, row));
}

void TLibraryPanes::EdtModelNoChange() {
    std::vector<TModelRow> rows;
    // A failed search leaves the grid unchanged, while an empty result clears the picture.
    if (TDMSymbol* database = Database(); database && database->SearchModelNo(EdtModelNo->text(), rows))
        FillModelGrid(ModelPane, rows);
}

void TLibraryPanes::CmbSeriesChange() {
    TDMSymbol* database = Database();
    if (!database)
        return;
    std::vector<TModelRow> rows;
    bool found = false;
    // A database error is shown by the guard and leaves the pane as it was.
    Guarded([&] {
        const QString seriesId = database->GetSeriesIDByName(CmbSeries->currentText());
        // An unknown series name gives an empty id, and then no search is made.
        found = !seriesId.isEmpty() && database->OpenModelsOfSeries(seriesId, rows);
    });
    if (found)
        Guarded([&] { FillModelGrid(SeriesPane, rows); });
}

void TLibraryPanes::EdtNameChange() {
    TDMSymbol* database = Database();
    std::vector<TSymbolNameRow> rows;
    if (!database || !database->SearchSymbolName(EdtName->text(), rows))
        return;
    TStringGrid& grid = *NamePane.grid;
    grid.setUpdatesEnabled(false);
    grid.SetRowCount(grid.FixedRows() + static_cast<int>(rows.size()));
    int row = grid.FixedRows();
    for (const TSymbolNameRow& name : rows) {
        grid.SetCell(0, row, name.name);
        grid.SetCell(1, row, name.symbolId);
        ++row;
    }
    grid.setUpdatesEnabled(true);
    if (rows.empty())
        ClearPicture(NamePane);
    else
        grid.SelectCell(0, grid.FixedRows());
}

void TLibraryPanes::FillSeriesList() {
    QStringList names;
    // The names are appended to whatever the combo box already holds.
    if (TDMSymbol* database = Database(); database && database->GetSeriesNames(names))
        CmbSeries->addItems(names);
}

void TLibraryPanes::SetModelGridColWidths() {
    for (TSearchPane* pane : {&ModelPane, &SeriesPane, &NamePane})
        pane->grid->SetColWidth(0, 500);
}

void TLibraryPanes::OkClick(TSearchPane& pane) {
    TDMSymbol* database = Database();
    const int row = pane.grid->Row();
    // Nothing is placed while the current row is a fixed one.
    if (!database || row < pane.grid->FixedRows())
        return;
    const QString symbolId = pane.grid->Cell(1, row);
    vecdraft::IVecdraft* control = main_.CurrentDrawingControl();
    if (!IsSymbol(symbolId) || !control)
        return;
    TSymbolChoice choice{.symbolId = symbolId,
                         .name = database->GetSymbolNameBySymbolID(symbolId),
                         .code = database->GetSymbolCodeBySymbolID(symbolId)};
    // Model and series results add the row's series and model; name results have neither.
    if (&pane != &NamePane) {
        choice.seriesId = pane.grid->Cell(3, row);
        choice.model = pane.grid->Cell(0, row);
        // Only the series search sets literalIdNames.
        choice.literalIdNames = &pane == &SeriesPane;
    }
    IDrawing* drawing = main_.ActiveDrawing();
    // Property names come from the active drawing when there is one.
    const auto properties = SymbolProperties(choice, control, drawing ? &drawing->PropertyNames() : nullptr);
    PlaceSymbolAtViewCentre(symbolId, properties.Get());
}

// Drags.

bool TLibraryPanes::CanDrag() const {
    // A drag needs both a database and the workspace's permission.
    return Database() && main_.LibraryDragAllowed();
}

bool TLibraryPanes::Drag(std::vector<std::uint8_t> bytes, dragdrop::ClipFormat format) {
    // The drag source is local to this call, so each press gets its own drag.
    TLibraryElementDragDrop drag;
    // All library drags start from the circuit list.
    drag.SetControl(lvCircuit);
    drag.SetDragRunner(runner_);
    drag.StartDrag(std::make_shared<TElementsDataObject>(std::move(bytes), format));
    // The result is true once the drag was started, whatever the drop does.
    return true;
}

bool TLibraryPanes::ListView1Drag(QListWidgetItem* item) {
    if (!CanDrag() || !item)
        return false;
    TDMSymbol& database = *Database();
    const std::int64_t id = item->data(Qt::UserRole).toLongLong();
    io::MemoryStream data;
    // A missing or empty record ends the press without a drag.
    if (!database.LoadSymbolDataByID(id, data) || data.Size() == 0)
        return false;
    data.Seek(0);
    // The same record is offered to every drop target before the drag starts.
    const com::Variant record = com::StreamToVariant(data);
    const TSymbolChoice choice{.symbolId = database.GetSymbolIDByID(id),
                               .name = database.GetSymbolNameByID(id),
                               .code = database.GetSymbolCodeByID(id)};
    // The drop may land on any of the program's drawings: each gets the
    // templet with its own names and next code, the first, whose refusal
    // stops the drag, before the others.
    bool first = true;
    for (const ILibraryWorkspace::TDropTarget& target : main_.LibraryDropTargets()) {
        const auto properties = SymbolProperties(choice, target.control, target.names);
        if (target.control->SetTempletElement(record, properties.Get(), vecdraft::etElement) != com::S_OK && first) {
            Status(UnreadableItemText(LanguageKey::LibrarySymbolUnreadable, item->text()));
            return false;
        }
        first = false;
    }
    // The stored bytes are dragged unchanged, in the templet format.
    Drag(Bytes(data), dragdrop::CFTempletElement());
    // After the drag, a frame just placed on any drop target goes to the back.
    for (const ILibraryWorkspace::TDropTarget& target : main_.LibraryDropTargets())
        SendFrameBack(*target.control, choice.symbolId);
    return true;
}

bool TLibraryPanes::lvCircuitDrag(const QModelIndex& index) {
    return ListDrag(index, &TDMSymbol::LoadCircuitDataByRowID, TLibraryBlob::Elements,
                    LanguageKey::LibraryCircuitUnreadable);
}

bool TLibraryPanes::lvPartsDrag(const QModelIndex& index) {
    return ListDrag(index, &TDMSymbol::LoadPartsDataByRowID, TLibraryBlob::Templet, LanguageKey::LibraryPartUnreadable);
}

// Circuit and parts data is dragged as it is stored, once its framing holds.
bool TLibraryPanes::ListDrag(const QModelIndex& index, bool (TDMSymbol::*load)(std::int64_t, io::Stream&),
                             TLibraryBlob kind, const TLanguageKey& unreadable) {
    if (!CanDrag() || !index.isValid())
        return false;
    io::MemoryStream data;
    // Each list keeps its row id in the user role.
    if (!(Database()->*load)(index.data(Qt::UserRole).toLongLong(), data) || data.Size() == 0)
        return false;
    const bool elements = kind == TLibraryBlob::Elements;
    // Circuit data must split into drag elements, and parts data must parse as a templet record.
    // Otherwise the item's text is reported and nothing is dragged.
    if (elements ? !dragdrop::SplitDragElements(data.Bytes()) : !dragdrop::TempletRecord(data.Bytes())) {
        Status(UnreadableItemText(unreadable, index.data(Qt::DisplayRole).toString()));
        return false;
    }
    return Drag(Bytes(data), elements ? dragdrop::CFElements() : dragdrop::CFTempletElement());
}

void TLibraryPanes::Status(const QString& text) {
    // Without a labHint label, the message is dropped.
    if (QLabel* hint = frame_.Label(QStringLiteral("labHint")))
        hint->setText(text);
}

bool TLibraryPanes::eventFilter(QObject* watched, QEvent* event) {
    auto* viewport = qobject_cast<QWidget*>(watched);
    if (!viewport)
        return false;
    // A press that has become a drag is consumed, and the symbol list drags its current item only
    // while that item is selected.
    if (dragStart_.Starts(viewport, event)) {
        Guarded([&] {
            if (viewport == ListView1->viewport()) {
                QListWidgetItem* item = ListView1->currentItem();
                ListView1Drag(item && item->isSelected() ? item : nullptr);
            } else if (viewport == lvCircuit->viewport()) {
                // A list without a selection model passes an invalid index, which ListDrag turns
                // down.
                lvCircuitDrag(lvCircuit->selectionModel() ? lvCircuit->currentIndex() : QModelIndex());
            } else if (viewport == lvParts->viewport()) {
                lvPartsDrag(lvParts->selectionModel() ? lvParts->currentIndex() : QModelIndex());
            }
        });
        return true;
    }
    switch (event->type()) {
    case QEvent::ToolTip:
        if (viewport == ListView1->viewport()) {
            auto* help = static_cast<QHelpEvent*>(event);
            QListWidgetItem* item = ListView1->itemAt(help->pos());
            const QString tip = item ? ListView1InfoTip(item) : QString();
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, viewport);
            // Tooltip events on the symbol list are consumed whether or not there is a tip.
            return true;
        }
        break;
    default:
        break;
    }
    // All other events go on to the viewport.
    return false;
}

} // namespace zor::app
