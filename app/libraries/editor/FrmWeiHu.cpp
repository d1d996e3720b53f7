/*
 * Builds a maintenance window with three pages: a symbol grid with its picture, and grids over the
 * circuit and parts tables. Seven numbered buttons, each run under GuardEditorEvent, do the work.
 * They replace a symbol's picture or element data, import element files for every symbol from a
 * folder, load or save a picture, and rewrite a circuit or parts record from a chosen file.
 * picture_ is shared between them: loading a file or clicking a symbol sets it, while storing and
 * saving read it. FormShow binds the grids to their models on each show that is not spontaneous,
 * and the buttons need it to have run.
 */
#include "editor/FrmWeiHu.h"

#include "database/DMSymbol.h"
#include "dialogs/DialogParts.h"
#include "editor/LibraryBlobs.h"

#include "io/MemoryStream.h"
#include "typelib/VecdraftControl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <vector>

namespace zor::app {

namespace {

// Qt filter strings: groups are separated by ";;" and the first group is the default.
const QString kElementFilter = QStringLiteral("Element data (*.dat);;All files (*)");
const QString kPictureFilter = QStringLiteral("Pictures (*.bmp *.png *.jpg *.jpeg);;All files (*)");
// A batch import commits this often, so a stop keeps what was done without
// paying a commit per record.
constexpr qint64 kImportCommitMs = 1000;
// and lets the window handle its events this often: often enough to answer
// the user at once, rarely enough that painting does not slow the import.
constexpr qint64 kImportEventsMs = 15;

// A read-only grid that selects one whole row at a time, set up like the database editor's grid.
QTableView* Grid(QWidget* parent, const char* name) {
    auto* grid = Named(new QTableView(parent), name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

// A symbol ID names a file in the chosen folder: one that could name a path
// elsewhere is never used.
bool IsPlainFileName(const QString& id) {
    // Rejects empty IDs, either slash, NUL and any "..". So "R1" passes, but "a/b" and "x..y" are
    // skipped, because ".." counts anywhere, not only as a path part.
    return !id.isEmpty() && !id.contains('/') && !id.contains('\\') && !id.contains(QStringLiteral("..")) &&
           !id.contains(QChar(0));
}

// Copies the bytes into a memory stream for the module's save calls.
io::MemoryStream StreamOf(const QByteArray& bytes) {
    return io::MemoryStream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace

TFrmWeiHu::TFrmWeiHu(TDMSymbol& module, QWidget* parent) : QWidget(parent, Qt::Window), module_(module) {
    setObjectName(QStringLiteral("FrmWeiHu"));
    setWindowTitle(QStringLiteral("FrmWeiHu"));
    // Each button is stored at index number-1, so Button(n) and handlers[n-1] match the number in
    // its name. They are laid out in the order 1, 2, 3, 4, 7, 5, 6.
    auto button = [this](QWidget* owner, int number, const QString& caption) {
        buttons_[number - 1] = new QPushButton(caption, owner);
        buttons_[number - 1]->setObjectName(QStringLiteral("Button%1").arg(number));
        return buttons_[number - 1];
    };

    pages_ = Named(new QTabWidget(this), "PageControl1");
    auto* symbols = Named(new QWidget(pages_), "TabSheet1");
    auto* group = Named(new QGroupBox(QStringLiteral("图记号中的位图管理"), symbols), "GroupBox1");
    grid1_ = Grid(group, "DBGrid1");
    image1_ = Named(new QLabel(group), "Image1");
    // The label does not scale its pixmap, so a larger picture is cut at 128×128 on screen while
    // picture_ keeps it whole.
    image1_->setFixedSize(128, 128);
    image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* groupLayout = new QGridLayout(group);
    groupLayout->addWidget(grid1_, 0, 0, 3, 1);
    groupLayout->addWidget(image1_, 0, 1);
    groupLayout->addWidget(button(group, 1, QStringLiteral("更新位图")), 1, 1);
    groupLayout->addWidget(button(group, 2, QStringLiteral("更新矢量数据")), 2, 1, Qt::AlignTop);
    groupLayout->setColumnStretch(0, 1);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(Named(new QLabel(QStringLiteral("目录路径:"), symbols), "Label1"));
    // Starts empty: the folder is the user's to name.
    edit1_ = Named(new QLineEdit(symbols), "Edit1");
    folderRow->addWidget(edit1_, 1);
    auto* actions = new QHBoxLayout;
    actions->addWidget(button(symbols, 3, QStringLiteral("批量导入图记号")));
    actions->addWidget(button(symbols, 4, QStringLiteral("导入位图")));
    actions->addWidget(button(symbols, 7, QStringLiteral("Button7")));
    label2_ = Named(new QLabel(symbols), "Label2");
    actions->addWidget(label2_, 1);
    auto* symbolsLayout = new QVBoxLayout(symbols);
    symbolsLayout->addWidget(group, 1);
    symbolsLayout->addLayout(folderRow);
    symbolsLayout->addLayout(actions);
    pages_->addTab(symbols, QStringLiteral("图记号"));

    // A grid over one library table and the button that rewrites a record's data.
    auto queryPage = [&](const char* sheet, const char* gridName, int number, const QString& caption,
                         const QString& title) {
        auto* page = Named(new QWidget(pages_), sheet);
        QTableView* grid = Grid(page, gridName);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(grid, 1);
        pageLayout->addWidget(button(page, number, caption), 0, Qt::AlignLeft);
        pages_->addTab(page, title);
        return grid;
    };
    grid2_ = queryPage("TabSheet2", "DBGrid2", 5, QStringLiteral("更新回路库图数据"), QStringLiteral("回路库"));
    grid3_ = queryPage("TabSheet3", "DBGrid3", 6, QStringLiteral("更新零件库图数据"), QStringLiteral("TabSheet3"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    resize(720, 520);

    using Handler = void (TFrmWeiHu::*)();
    const Handler handlers[7] = {&TFrmWeiHu::Button1Click, &TFrmWeiHu::Button2Click, &TFrmWeiHu::Button3Click,
                                 &TFrmWeiHu::Button4Click, &TFrmWeiHu::Button5Click, &TFrmWeiHu::Button6Click,
                                 &TFrmWeiHu::Button7Click};
    // Each click calls its handler through a member pointer, pairing buttons_[i] with handlers[i].
    for (int i = 0; i < 7; ++i)
        connect(buttons_[i], &QPushButton::clicked, this,
                [this, handler = handlers[i]] { GuardEditorEvent([this, handler] { (this->*handler)(); }); });
    // clicked fires on mouse clicks only, so moving the row with the keyboard loads no picture.
    connect(grid1_, &QTableView::clicked, this, [this] { GuardEditorEvent([this] { DBGrid1CellClick(); }); });
}

TFrmWeiHu::~TFrmWeiHu() {
    // query1_ and query2_ are destroyed before the QWidget base deletes the grids, so each grid
    // drops its model first.
    for (QTableView* grid : {grid1_, grid2_, grid3_})
        grid->setModel(nullptr);
}

QPushButton* TFrmWeiHu::Button(int number) const {
    // Numbers run from 1 to 7 as in the names; any other number gives nullptr.
    return number >= 1 && number <= 7 ? buttons_[number - 1] : nullptr;
}

void TFrmWeiHu::SetView(vecdraft::IVecdraft* control) {
    view_ = com::ComPtr<vecdraft::IVecdraft>(control);
}

void TFrmWeiHu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        // The window is centred on its screen only when it has no parent widget. Every show that
        // is not spontaneous rebinds and reloads the grids.
        if (QScreen* screen = this->screen(); screen && !parentWidget())
            move(screen->availableGeometry().center() - rect().center());
        GuardEditorEvent([this] { FormShow(); });
    }
}

// The symbol grid binds to the module's table model, re-selected so it matches the database, and
// its two blob columns are hidden by field name. The circuit and parts models are bound even when
// an open fails, and the failure is thrown afterwards.
void TFrmWeiHu::FormShow() {
    QSqlTableModel* symbols = module_.SymbolTableModel();
    if (!symbols)
        throw TEditorError(QStringLiteral("The symbol library is not open."));
    symbols->select();
    grid1_->setModel(symbols);
    // The grid shows records, not their pictures and element data.
    for (const char* blob : {"SYMBOL_IMAGE", "SYMBOL_DATA"})
        grid1_->setColumnHidden(symbols->fieldIndex(QString::fromLatin1(blob)), true);
    const bool circuits = query1_.Open(module_.Database(TLibraryFile::Circuit), QStringLiteral("Circuit_DB"));
    const bool parts = query2_.Open(module_.Database(TLibraryFile::Parts), QStringLiteral("PARTS_DB"));
    for (auto [grid, query] : {std::pair{grid2_, &query1_}, std::pair{grid3_, &query2_}}) {
        grid->setModel(query);
        grid->setColumnHidden(0, true);
    }
    if (!circuits || !parts)
        throw TEditorError(QStringLiteral("The circuit or parts library is not open."));
}

// Reads the ID field of the current row, not the cell shown. Throws when FormShow has not bound a
// table model yet or no row is current.
std::int64_t TFrmWeiHu::CurrentSymbolID() const {
    auto* symbols = qobject_cast<QSqlTableModel*>(grid1_->model());
    const int row = grid1_->currentIndex().row();
    if (!symbols || row < 0)
        throw TEditorError(QStringLiteral("Choose a symbol first."));
    return symbols->record(row).value(QStringLiteral("ID")).toLongLong();
}

void TFrmWeiHu::SetPicture(const QImage& image) {
    picture_ = image;
    image1_->setPixmap(QPixmap::fromImage(image));
}

// A failed load leaves the previous picture in place.
void TFrmWeiHu::DBGrid1CellClick() {
    QImage image;
    if (module_.LoadSymbolImage(CurrentSymbolID(), image))
        SetPicture(image);
}

void TFrmWeiHu::Button1Click() {
    if (picture_.isNull())
        throw TEditorError(QStringLiteral("There is no picture to store."));
    if (!module_.SaveSymbolImage(CurrentSymbolID(), picture_))
        throw TEditorError(QStringLiteral("The picture could not be stored."));
}

// A cancelled choice returns a null QByteArray, which callers test with isNull to stop quietly.
QByteArray TFrmWeiHu::ChooseElementFile() {
    const QString path = chooser_.open(this, kElementFilter);
    return path.isEmpty() ? QByteArray() : ReadElementFile(path);
}

void TFrmWeiHu::Button2Click() {
    // The symbol is fixed before the dialog opens. The data must pass RequireLibraryRecord as a
    // template before it is stored, and the shared model is then re-selected to show it.
    const std::int64_t id = CurrentSymbolID();
    const QByteArray bytes = ChooseElementFile();
    if (bytes.isNull())
        return;
    RequireLibraryRecord(view_.Get(), TLibraryBlob::Templet, bytes);
    io::MemoryStream stream = StreamOf(bytes);
    if (!module_.SaveSymbolDataByID(id, stream))
        throw TEditorError(QStringLiteral("The element data could not be stored."));
    if (QSqlTableModel* symbols = module_.SymbolTableModel())
        symbols->select();
}

// Imports <folder>/<SYMBOL_ID>.dat into each record whose ID is a plain file name and whose file
// exists; the rest are skipped silently. The whole ID list is read and the query finished before
// any write.
void TFrmWeiHu::Button3Click() {
    // importing_ stops a second import from starting while processEvents runs the loop below; the
    // pages are disabled as well.
    if (importing_)
        return;
    QSqlDatabase db = module_.Database(TLibraryFile::Symbol);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT ID, SYMBOL_ID FROM SYMBOL_DB ORDER BY ID")))
        throw TEditorError(query.lastError().text());
    std::vector<std::pair<std::int64_t, QString>> records;
    while (query.next())
        records.emplace_back(query.value(0).toLongLong(), query.value(1).toString());
    query.finish();

    const QDir folder(edit1_->text());
    importing_ = true;
    pages_->setEnabled(false);
    // If no transaction can begin, open stays false and each write stands alone with no commits.
    bool open = db.transaction();
    QElapsedTimer sinceCommit;
    sinceCommit.start();
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    QString failure;
    for (const auto& [id, symbolId] : records) {
        // Events run at most every 15 ms, which keeps the window painting and the status label
        // current.
        if (sinceEvents.elapsed() >= kImportEventsMs) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        label2_->setText(QStringLiteral("正在导入ID:") + QString::number(id));
        try {
            if (!IsPlainFileName(symbolId))
                continue;
            const QString path = folder.filePath(symbolId + QStringLiteral(".dat"));
            if (!QFileInfo(path).isFile())
                continue;
            const QByteArray bytes = ReadElementFile(path);
            RequireLibraryRecord(view_.Get(), TLibraryBlob::Templet, bytes);
            io::MemoryStream stream = StreamOf(bytes);
            if (!module_.SaveSymbolDataByID(id, stream))
                throw TEditorError(QStringLiteral("The element data could not be stored."));
        } catch (const std::exception& error) {
            failure = QStringLiteral("The import stopped at ID %1 (%2): %3")
                          .arg(QString::number(id), symbolId, QString::fromStdString(error.what()));
            break;
        }
        // Once 1000 ms have passed since the last commit, the transaction is committed and a new
        // one begun. If that begin fails, later records are written without one.
        if (open && sinceCommit.elapsed() >= kImportCommitMs) {
            db.commit();
            open = db.transaction();
            sinceCommit.restart();
        }
    }
    // A commit failure is reported only when no record failure is already being reported.
    if (open && !db.commit() && failure.isEmpty())
        failure = QStringLiteral("The import could not be saved: ") + db.lastError().text();
    pages_->setEnabled(true);
    importing_ = false;
    // The grid is re-selected whether or not the import finished, so it shows every record that
    // was committed.
    if (QSqlTableModel* symbols = module_.SymbolTableModel())
        symbols->select();
    if (!failure.isEmpty())
        throw TEditorError(failure);
}

void TFrmWeiHu::Button4Click() {
    // With the dialog cancelled, the edit's current text is read as the picture path; this is the
    // same field the import uses as its folder. A chosen file replaces that text.
    const QString chosen = chooser_.open(this, kPictureFilter);
    if (!chosen.isEmpty())
        edit1_->setText(chosen);
    QImageReader reader(edit1_->text());
    const QImage image = reader.read();
    if (image.isNull())
        throw TEditorError(QStringLiteral("Cannot load the picture %1: %2").arg(edit1_->text(), reader.errorString()));
    SetPicture(image);
}

// The model decides the kind and the file. query1_ is the circuit library, whose data must pass as
// an element set; any other model is treated as parts and checked as a template.
void TFrmWeiHu::StoreQueryBlob(TLibraryGridModel& query, QTableView* grid, const QString& table,
                               const QString& column) {
    const std::int64_t rowId = query.RowID(grid->currentIndex().row());
    if (rowId < 0)
        throw TEditorError(QStringLiteral("Choose a record first."));
    const QByteArray bytes = ChooseElementFile();
    if (bytes.isNull())
        return;
    const bool circuit = &query == &query1_;
    RequireLibraryRecord(view_.Get(), circuit ? TLibraryBlob::Elements : TLibraryBlob::Templet, bytes);
    const TLibraryFile file = circuit ? TLibraryFile::Circuit : TLibraryFile::Parts;
    WriteLibraryBlob(module_.Database(file), table, column, rowId, bytes);
    // Taken before Refresh, so the chosen column survives whatever Refresh does to the current
    // index. It never drops below 1, so the hidden column 0 is never current.
    const int column0 = std::max(grid->currentIndex().column(), 1);
    query.Refresh();
    grid->setCurrentIndex(query.index(query.RowOf(rowId), column0));
}

void TFrmWeiHu::Button5Click() {
    StoreQueryBlob(query1_, grid2_, QStringLiteral("Circuit_DB"), QStringLiteral("CIRCUIT_DATA"));
}

void TFrmWeiHu::Button6Click() {
    StoreQueryBlob(query2_, grid3_, QStringLiteral("PARTS_DB"), QStringLiteral("PARTS_DATA"));
}

void TFrmWeiHu::Button7Click() {
    if (picture_.isNull())
        throw TEditorError(QStringLiteral("There is no picture to save."));
    const QString path = chooser_.save(this, QStringLiteral("Bitmap (*.bmp)"));
    if (path.isEmpty())
        return;
    // QSaveFile replaces the path only on commit, so a failed write leaves any existing file as it
    // was. The picture is always written as BMP, whatever name was chosen.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture_.save(&file, "BMP") || !file.commit())
        throw TEditorError(QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
}

} // namespace zor::app
