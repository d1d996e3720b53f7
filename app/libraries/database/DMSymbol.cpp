/*
 * Keeps the symbol, circuit and parts library files of one data folder on their own connections
 * and answers the programs' lookups, searches and blob reads and writes against them. Every query
 * goes through Run, which takes a prepared statement, binds values by position and executes it; an
 * empty answer means failure, which callers turn into false, an empty value or TDatabaseError. The
 * symbol file also carries a cached model search index and an editable table model, and both are
 * dropped whenever that file closes. List views get models whose thumbnail readers reach back here
 * through a weak pointer.
 */
#include "database/DMSymbol.h"

#include "database/LibrarySchema.h"
#include "language/LanguageStrings.h"
#include "settings/SettingsGlobals.h"

#include "io/MemoryStream.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QItemSelectionModel>
#include <QListView>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTreeWidget>

#include <atomic>

namespace zor::app {

namespace {

// The %1 takes the current name column, so for NAME_ALL_English the query reads NAME_ALL_English_1
// to _3, the three class levels, in id order.
const QString kClassQuery = "SELECT CLASS_ID, %1_1, %1_2, %1_3 FROM CLASS_DB ORDER BY id ASC";
// FillList falls back on this size when the list has no usable icon size of its own.
constexpr QSize kDefaultListImageSize(48, 48);

// A null QString would bind as NULL and match nothing.
QVariant Text(const QString& text) {
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// Each call takes the next counter value, so names never repeat within the process: the first
// module gets zor_library_symbol_0, _circuit_1 and _parts_2, and a second one gets 3, 4 and 5.
QString NextConnectionName(const char* file) {
    static std::atomic<int> next{0};
    return QString("zor_library_%1_%2").arg(file).arg(next++);
}

QByteArray StreamBytes(io::Stream& stream) {
    // Reads the whole stream from its start, whatever the current position; a size of 0 gives an
    // empty array without a read, and a short read raises StreamReadError.
    const std::int64_t size = stream.Size();
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    stream.Seek(0);
    if (size > 0 && stream.Read(bytes.data(), static_cast<std::size_t>(size)) != static_cast<std::size_t>(size))
        throw io::StreamReadError();
    return bytes;
}

} // namespace

// Opens nothing. Members are initialized in declaration order, so the connection names are taken
// in the order symbol, circuit, parts.
TDMSymbol::TDMSymbol(std::filesystem::path dataFolder, const TVersion* version, int busyTimeoutMs)
    : dataFolder_(std::move(dataFolder)),
      version_(version),
      symbol_(NextConnectionName("symbol"), busyTimeoutMs),
      circuit_(NextConnectionName("circuit"), busyTimeoutMs),
      parts_(NextConnectionName("parts"), busyTimeoutMs),
      self_(std::make_shared<TDMSymbol*>(this)) {}

// self_ is destroyed after this body, so any list reader still alive finds its weak pointer
// expired and answers empty bytes.
TDMSymbol::~TDMSymbol() {
    CloseDatabases();
}

TLibraryConnection& TDMSymbol::Connection(TLibraryFile file) {
    return file == TLibraryFile::Symbol ? symbol_ : file == TLibraryFile::Circuit ? circuit_ : parts_;
}

const TLibraryConnection& TDMSymbol::Connection(TLibraryFile file) const {
    return const_cast<TDMSymbol*>(this)->Connection(file);
}

bool TDMSymbol::OpenDatabases() {
    CloseDatabases();
    bool all = true;
    for (const TLibraryFile file : kLibraryFiles)
        all = OpenDatabase(file) && all;
    return all;
}

bool TDMSymbol::OpenDatabase(TLibraryFile file) {
    // For the symbol file this also throws away the table model and search index built on the old
    // file.
    CloseDatabase(file);
    TLibraryConnection& connection = Connection(file);
    if (!connection.Open(dataFolder_ / LibraryFileName(file), LibraryTables(file)))
        return false;
    // The class query stays usable for the program's life, in the current language.
    if (file == TLibraryFile::Symbol && !Run(symbol_, kClassQuery.arg(NameColumn()), {}))
        return symbol_.Refuse(
            TLibraryFault::Damaged,
            QString("its table CLASS_DB has no class names in %1").arg(LibraryLanguage(GLanguageName)));
    return true;
}

void TDMSymbol::CloseDatabase(TLibraryFile file) {
    if (file == TLibraryFile::Symbol) {
        // The table model holds a handle to this connection and the index holds its rows, so both
        // go before the connection closes.
        symbolTable_.reset();
        models_.Clear();
    }
    Connection(file).Close();
}

void TDMSymbol::CloseDatabases() {
    for (const TLibraryFile file : kLibraryFiles)
        CloseDatabase(file);
}

std::vector<TLibraryFailure> TDMSymbol::Failures() const {
    std::vector<TLibraryFailure> failures;
    // Only files whose connection reports a fault are listed, in kLibraryFiles order.
    for (const TLibraryFile file : kLibraryFiles) {
        const TLibraryConnection& connection = Connection(file);
        if (connection.Fault() != TLibraryFault::None)
            failures.push_back({.file = file,
                                .path = dataFolder_ / LibraryFileName(file),
                                .fault = connection.Fault(),
                                .detail = connection.FaultDetail()});
    }
    return failures;
}

QString TDMSymbol::NameColumn() const {
    // GLanguageName is read on each call, so a language change reaches the next query without
    // reopening anything.
    return "NAME_ALL_" + LibraryLanguage(GLanguageName);
}

QString TDMSymbol::AddNameColumn() const {
    return "name_add_" + LibraryLanguage(GLanguageName);
}

QString TDMSymbol::AreaColumn() const {
    // The version given at construction wins; otherwise the global one is used, and with neither
    // the area is 0. Area 3 gives AREA3, while 0 or 5 give ALL_AREA.
    const TVersion* version = version_ ? version_ : GVersion.get();
    const int area = version ? version->GetUseArea() : 0;
    return area >= 1 && area <= 4 ? QString("AREA%1").arg(area) : QString("ALL_AREA");
}

TStatementRun TDMSymbol::Run(TLibraryConnection& connection, const QString& sql, const QVariantList& values) {
    // No statement means an empty run, the failure value every caller tests with if (!q).
    QSqlQuery* query = connection.Prepared(sql);
    if (!query)
        return TStatementRun();
    // Values bind in the order of the ? marks, so callers must list them in the SQL's order, as
    // OpenSymbolModelsOfSeries does with the symbol first and the series second.
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values[i]);
    return TStatementRun(query->exec() ? query : nullptr);
}

// Classes

std::vector<TClassNode> TDMSymbol::ThreeLevelNodes(TLibraryConnection& connection) {
    std::vector<TClassRow> rows;
    if (auto q = Run(connection, kClassQuery.arg(NameColumn()), {}))
        while (q->next())
            rows.push_back({q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                            q->value(3).toString()});
    return BuildThreeLevelTree(rows);
}

std::vector<TClassNode> TDMSymbol::SymbolClassNodes() {
    return ThreeLevelNodes(symbol_);
}

std::vector<TClassNode> TDMSymbol::PartClassNodes() {
    return ThreeLevelNodes(parts_);
}

std::vector<TClassNode> TDMSymbol::CircuitClassNodes() {
    std::vector<TCircuitClassRow> rows;
    // Each row gives its ID, its parent's ID and its name, in rowid order; BuildCircuitClassTree
    // links the rows by the parent ID.
    if (auto q = Run(circuit_, "SELECT ID, CLASS_Parent, " + NameColumn() + " FROM CLASS_DB ORDER BY rowid", {}))
        while (q->next())
            rows.push_back({q->value(0).toLongLong(), q->value(1).toLongLong(), q->value(2).toString()});
    return BuildCircuitClassTree(rows);
}

void TDMSymbol::LoadSymbolClassTree(QTreeWidget* tree) {
    FillClassTree(tree, SymbolClassNodes());
}

// Read by column name on every call, so a rebuild after a language change
// reads the new language's names. A name column the file lacks is reported
// once the nodes before it are in the tree.
void TDMSymbol::LoadPartClassTree(QTreeWidget* tree) {
    std::vector<TClassRow> rows;
    QString missing;
    if (auto q = Run(parts_, "SELECT * FROM CLASS_DB ORDER BY id ASC", {})) {
        const QSqlRecord record = q->record();
        const QString name = NameColumn();
        const int classId = record.indexOf("CLASS_ID");
        // Every row has the same columns, so a missing one shows up on the first row: with
        // NAME_ALL_English_2 absent, rows ends with one row whose level1 alone is set, and the
        // loop stops.
        while (missing.isEmpty() && q->next()) {
            TClassRow& row = rows.emplace_back();
            row.classId = classId < 0 ? QString() : q->value(classId).toString();
            QString* levels[] = {&row.level1, &row.level2, &row.level3};
            for (int level = 0; level < 3; ++level) {
                const QString column = QString("%1_%2").arg(name).arg(level + 1);
                const int index = record.indexOf(column);
                if (index < 0) {
                    missing = column;
                    break;
                }
                *levels[level] = q->value(index).toString();
            }
        }
    }
    FillClassTree(tree, BuildThreeLevelTree(rows));
    if (!missing.isEmpty())
        throw TDatabaseError(QString("Field '%1' not found").arg(missing).toStdString());
}

void TDMSymbol::LoadCircuitClassTree(QTreeWidget* tree) {
    FillClassTree(tree, CircuitClassNodes());
}

bool TDMSymbol::GetClassSymbolIDs(const QString& classId, QStringList& symbolIds) {
    // Cleared first, so a failed query leaves symbolIds empty; ids come in the class's
    // SYMBOL_INDEX order.
    symbolIds.clear();
    auto q = Run(symbol_, "SELECT SYMBOL_ID FROM SYMBOL_CLASS_DB WHERE CLASS_ID = ? ORDER BY SYMBOL_INDEX",
                       {Text(classId)});
    if (!q)
        return false;
    while (q->next())
        symbolIds << q->value(0).toString();
    return true;
}

bool TDMSymbol::GetClassSymbols(const QString& classId, std::vector<TClassSymbolRow>& rows) {
    rows.clear();
    // The first SYMBOL_DB row of each, as the single lookups take it.
    const QString first = "(SELECT %1 FROM SYMBOL_DB S WHERE S.SYMBOL_ID = C.SYMBOL_ID ORDER BY S.rowid LIMIT 1)";
    // %1 gives each subquery its column; a class symbol with no SYMBOL_DB row yields NULL, which
    // reads as ID 0 and an empty additional name.
    auto q = Run(symbol_,
                       "SELECT C.SYMBOL_ID, " + first.arg("ID") + ", " + first.arg(AddNameColumn()) +
                           " FROM SYMBOL_CLASS_DB C WHERE C.CLASS_ID = ? ORDER BY C.SYMBOL_INDEX",
                       {Text(classId)});
    if (!q)
        return false;
    while (q->next())
        rows.push_back({q->value(0).toString(), q->value(1).toLongLong(), q->value(2).toString()});
    return true;
}

// Searches

bool TDMSymbol::ReadModelRows(const QString& sql, const QVariantList& values, std::vector<TModelRow>& rows) {
    // The SQL must select series ID, row ID, model number and symbol link in that order.
    rows.clear();
    auto q = Run(symbol_, sql, values);
    if (!q)
        return false;
    while (q->next())
        rows.push_back({q->value(0).toString(), q->value(1).toLongLong(), q->value(2).toString(),
                        q->value(3).toString()});
    return true;
}

bool TDMSymbol::SearchModelNo(const QString& text, std::vector<TModelRow>& rows) {
    rows.clear();
    const QString area = AreaColumn();
    const TChangeStamp stamp = symbol_.ChangeStamp();
    // The cached rows serve every search while the area column and the symbol file's change stamp
    // stay the same; a different area or stamp reloads them once.
    if (!models_.IsFor(area, stamp)) {
        models_.Clear();
        // The rows of a search for any text; ties in the order the model
        // number's index gives them.
        std::vector<TModelRow> all;
        // A failed read returns with the cache cleared and rows empty, so the next search tries
        // the read again.
        if (!ReadModelRows("SELECT A.SERIES_ID, A.ID, A.MODEL_NO, A.SYMBOL_LINK FROM MODEL_DB A WHERE A." + area +
                               " = 1 AND A.MODEL_NO IS NOT NULL AND A.SYMBOL_LINK <> '0' "
                               "ORDER BY A.MODEL_NO ASC, A.ID ASC",
                           {}, all))
            return false;
        models_.Reset(area, stamp, std::move(all));
    }
    // Matching the text is left to models_.Find over the cached rows, so a search runs no query.
    rows = models_.Find(text);
    return true;
}

bool TDMSymbol::OpenModelsOfSeries(const QString& seriesId, std::vector<TModelRow>& rows) {
    // Column names cannot be bound, so AreaColumn is spliced into the SQL; it only yields AREA1 to
    // AREA4 or ALL_AREA.
    return ReadModelRows("SELECT SERIES_ID, ID, MODEL_NO, SYMBOL_LINK FROM MODEL_DB WHERE " + AreaColumn() +
                             " = 1 AND SERIES_ID = ? ORDER BY MODEL_NO ASC",
                         {Text(seriesId)}, rows);
}

bool TDMSymbol::OpenSymbolModelsOfSeries(const QString& seriesId, const QString& symbolId,
                                         std::vector<TModelRow>& rows) {
    return ReadModelRows("SELECT SERIES_ID, ID, MODEL_NO, SYMBOL_LINK FROM MODEL_DB WHERE SYMBOL_LINK = ? AND " +
                             AreaColumn() + " = 1 AND SERIES_ID = ? ORDER BY MODEL_NO ASC",
                         {Text(symbolId), Text(seriesId)}, rows);
}

bool TDMSymbol::SearchSymbolName(const QString& text, std::vector<TSymbolNameRow>& rows) {
    rows.clear();
    const QString name = NameColumn();
    // instr over lower() of both sides makes a case-insensitive substring match, so the text valve
    // finds Gate Valve. SQLite's lower folds only ASCII letters, and an empty text matches every
    // non-null name, since instr then answers 1.
    auto q = Run(symbol_,
                       "SELECT ID, SYMBOL_ID, " + name + " FROM SYMBOL_DB WHERE instr(lower(" + name +
                           "), lower(?)) > 0 ORDER BY " + name + " ASC",
                       {Text(text)});
    if (!q)
        return false;
    while (q->next())
        rows.push_back({q->value(0).toLongLong(), q->value(1).toString(), q->value(2).toString()});
    return true;
}

// Series

bool TDMSymbol::GetSeriesNames(QStringList& names) {
    auto q = Run(symbol_, "SELECT SERIES_ID, SERIES_NAME FROM SERIES_DB ORDER BY SERIES_NAME ASC", {});
    if (!q)
        return false;
    // All series are read before SeriesHasModels runs its own queries; only series with a linked
    // model in the current area are named.
    std::vector<std::pair<QString, QString>> series;
    while (q->next())
        series.emplace_back(q->value(0).toString(), q->value(1).toString());
    for (const auto& [id, name] : series)
        if (SeriesHasModels(id))
            names << name;
    // True whenever SERIES_DB has any row, even if no series passed the check; names is appended
    // to, not cleared.
    return !series.empty();
}

QString TDMSymbol::QueryTextOrThrow(const QString& sql, const QString& value, const QString& what) {
    auto q = Run(symbol_, sql, {Text(value)});
    // A failed run raises with the connection's last error text, or not open; a query with no row
    // answers a null QString.
    if (!q) {
        const QString error = symbol_.IsOpen() ? symbol_.Database().lastError().text() : "not open";
        throw TDatabaseError(("The symbol library cannot answer the " + what + ": " + error).toStdString());
    }
    return q->next() ? q->value(0).toString() : QString();
}

QString TDMSymbol::GetSeriesIDByName(const QString& name) {
    return QueryTextOrThrow("SELECT SERIES_ID FROM SERIES_DB WHERE SERIES_NAME = ?", name, "series ID");
}

QString TDMSymbol::GetSeriesNameByID(const QString& seriesId) {
    return QueryTextOrThrow("SELECT SERIES_NAME FROM SERIES_DB WHERE SERIES_ID = ?", seriesId, "series name");
}

bool TDMSymbol::SeriesHasModels(const QString& seriesId) {
    // An empty or null ID answers false without a query.
    if (seriesId.isEmpty())
        return false;
    auto q = Run(symbol_,
                       "SELECT 1 FROM MODEL_DB WHERE " + AreaColumn() +
                           " = 1 AND SERIES_ID = ? AND SYMBOL_LINK <> '0' LIMIT 1",
                       {seriesId});
    return q && q->next();
}

bool TDMSymbol::GetSymbolSeriesNames(QStringList& names, const QString& symbolId) {
    // names is appended to, not cleared; all series IDs are gathered first, then each one is
    // looked up.
    auto q = Run(symbol_, "SELECT DISTINCT SERIES_ID FROM MODEL_DB WHERE SYMBOL_LINK = ? ORDER BY SERIES_ID",
                       {Text(symbolId)});
    if (!q)
        return false;
    QStringList ids;
    while (q->next())
        ids << q->value(0).toString();
    for (const QString& id : ids) {
        auto s = Run(symbol_, "SELECT SERIES_ID, SERIES_NAME FROM SERIES_DB WHERE SERIES_ID = ?", {Text(id)});
        if (!s)
            return false;
        std::vector<std::pair<QString, QString>> series;
        while (s->next())
            series.emplace_back(s->value(0).toString(), s->value(1).toString());
        // A model naming a series that is not listed ends the answer there.
        if (series.empty())
            return false;
        // Each series still has to pass SeriesHasModels to be named; what earlier IDs added stays
        // in names even when a later one answers false.
        for (const auto& [seriesId, name] : series)
            if (SeriesHasModels(seriesId))
                names << name;
    }
    return true;
}

// Symbols

QVariant TDMSymbol::SymbolValue(const QString& column, const QString& key, const QVariant& value) {
    // column and key are spliced in and come only from this file's fixed names; only the first row
    // counts, and no row gives an invalid QVariant, which reads as an empty string.
    auto q = Run(symbol_, "SELECT " + column + " FROM SYMBOL_DB WHERE " + key + " = ?", {value});
    return q && q->next() ? q->value(0) : QVariant();
}

QString TDMSymbol::GetSymbolNameByID(std::int64_t id) {
    return SymbolValue(NameColumn(), "ID", QVariant::fromValue<qint64>(id)).toString();
}

QString TDMSymbol::GetSymbolIDByID(std::int64_t id) {
    return SymbolValue("SYMBOL_ID", "ID", QVariant::fromValue<qint64>(id)).toString();
}

QString TDMSymbol::GetSymbolCodeByID(std::int64_t id) {
    return SymbolValue("CODE_ALL_English", "ID", QVariant::fromValue<qint64>(id)).toString();
}

QString TDMSymbol::GetSymbolNameBySymbolID(const QString& symbolId) {
    return SymbolValue(NameColumn(), "SYMBOL_ID", Text(symbolId)).toString();
}

QString TDMSymbol::GetSymbolAddNameBySymbolID(const QString& symbolId) {
    return SymbolValue(AddNameColumn(), "SYMBOL_ID", Text(symbolId)).toString();
}

QString TDMSymbol::GetSymbolCodeBySymbolID(const QString& symbolId) {
    return SymbolValue("CODE_ALL_English", "SYMBOL_ID", Text(symbolId)).toString();
}

std::int64_t TDMSymbol::GetIDBySymbolID(const QString& symbolId) {
    const QVariant id = SymbolValue("ID", "SYMBOL_ID", Text(symbolId));
    // A missing row answers 0 here, while FindSymbolID below answers -1.
    return id.isValid() ? id.toLongLong() : 0;
}

std::int64_t TDMSymbol::FindSymbolID(const QString& symbolId) {
    const QVariant id = SymbolValue("ID", "SYMBOL_ID", Text(symbolId));
    return id.isValid() ? id.toLongLong() : -1;
}

bool TDMSymbol::ReadBlob(TLibraryConnection& connection, const QString& sql, const QVariant& key,
                         io::Stream& stream) {
    try {
        // The blob is written at the stream's current position without clearing the stream; with
        // no row nothing is written, yet true comes back.
        auto q = Run(connection, sql, {key});
        if (!q)
            return false;
        if (q->next()) {
            const QByteArray bytes = q->value(0).toByteArray();
            stream.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        // Rewound so the caller reads from the start; any exception from the stream answers false.
        stream.Seek(0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TDMSymbol::LoadSymbolImageBySymbolID(const QString& symbolId, io::Stream& stream) {
    return ReadBlob(symbol_, "SELECT SYMBOL_IMAGE FROM SYMBOL_DB WHERE SYMBOL_ID = ?", Text(symbolId), stream);
}

bool TDMSymbol::LoadSymbolDataBySymbolID(const QString& symbolId, io::Stream& stream) {
    return ReadBlob(symbol_, "SELECT SYMBOL_DATA FROM SYMBOL_DB WHERE SYMBOL_ID = ?", Text(symbolId), stream);
}

bool TDMSymbol::LoadSymbolDataByID(std::int64_t id, io::Stream& stream) {
    return ReadBlob(symbol_, "SELECT SYMBOL_DATA FROM SYMBOL_DB WHERE ID = ?", QVariant::fromValue<qint64>(id),
                    stream);
}

bool TDMSymbol::LoadSymbolImage(std::int64_t id, QImage& image) {
    auto q = Run(symbol_, "SELECT SYMBOL_IMAGE FROM SYMBOL_DB WHERE ID = ?", {QVariant::fromValue<qint64>(id)});
    if (!q)
        return false;
    // No row answers true and leaves image as it was, while an empty blob clears it.
    if (!q->next())
        return true;
    const QByteArray bytes = q->value(0).toByteArray();
    if (bytes.isEmpty()) {
        image = QImage();
        return true;
    }
    QImage loaded;
    // Undecodable bytes answer false and leave image untouched, since only a loaded image is
    // assigned.
    if (!loaded.loadFromData(bytes))
        return false;
    image = loaded;
    return true;
}

bool TDMSymbol::UpdateSymbolBlob(std::int64_t id, const QString& column, const QByteArray& bytes) {
    auto q = Run(symbol_, "UPDATE SYMBOL_DB SET " + column + " = ? WHERE ID = ?",
                       {bytes, QVariant::fromValue<qint64>(id)});
    // Success needs an updated row, so an ID that is not in SYMBOL_DB answers false.
    return q && q->numRowsAffected() > 0;
}

bool TDMSymbol::SaveSymbolImage(std::int64_t id, const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A null image is refused; the picture is stored as BMP whatever format it came from.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP"))
        return false;
    return UpdateSymbolBlob(id, "SYMBOL_IMAGE", bytes);
}

bool TDMSymbol::SaveSymbolDataByID(std::int64_t id, io::Stream& stream) {
    try {
        // A short read raises in StreamBytes and comes back as false, with nothing written.
        return UpdateSymbolBlob(id, "SYMBOL_DATA", StreamBytes(stream));
    } catch (const std::exception&) {
        return false;
    }
}

// Circuits and parts

bool TDMSymbol::ListItems(TLibraryConnection& connection, const QString& sql, const QVariant& classId,
                          std::vector<TLibraryListItem>& items) {
    items.clear();
    // Column 0 must be the rowid and column 1 the name; each item keeps the rowid so its data can
    // be read back.
    auto q = Run(connection, sql, {classId});
    if (!q)
        return false;
    while (q->next())
        items.push_back({q->value(1).toString(), q->value(0).toLongLong()});
    return true;
}

bool TDMSymbol::GetCircuitItems(std::int64_t classId, std::vector<TLibraryListItem>& items) {
    return ListItems(circuit_,
                     "SELECT rowid, " + NameColumn() + " FROM Circuit_DB WHERE CLASS_ID = ? ORDER BY rowid",
                     QVariant::fromValue<qint64>(classId), items);
}

bool TDMSymbol::GetPartsItems(const QString& classId, std::vector<TLibraryListItem>& items) {
    return ListItems(parts_, "SELECT rowid, " + NameColumn() + " FROM PARTS_DB WHERE Class_ID = ? ORDER BY rowid",
                     Text(classId), items);
}

bool TDMSymbol::LoadCircuitDataByRowID(std::int64_t rowId, io::Stream& stream) {
    return ReadBlob(circuit_, "SELECT CIRCUIT_DATA FROM Circuit_DB WHERE rowid = ?",
                    QVariant::fromValue<qint64>(rowId), stream);
}

bool TDMSymbol::LoadPartsDataByRowID(std::int64_t rowId, io::Stream& stream) {
    return ReadBlob(parts_, "SELECT PARTS_DATA FROM PARTS_DB WHERE rowid = ?", QVariant::fromValue<qint64>(rowId),
                    stream);
}

void TDMSymbol::FillList(QListView* list, vecdraft::IVecdraft* control, TLibraryBlob kind, bool ok,
                         std::vector<TLibraryListItem> items, TLibraryListModel::TDataReader reader) {
    // A failed query still installs a model, an empty one, so the previous class's items do not
    // linger.
    if (!ok)
        items.clear();
    // The chosen size is set back on the list so that the model and the view agree on it.
    const QSize size = list->iconSize().isValid() && !list->iconSize().isEmpty() ? list->iconSize()
                                                                                 : kDefaultListImageSize;
    list->setIconSize(size);
    // One item's size stands for all, so the view asks only visible items
    // for their thumbnails.
    list->setUniformItemSizes(true);
    // Both are taken before setModel, which makes a new selection model and leaves the old one
    // undeleted.
    QAbstractItemModel* oldModel = list->model();
    QItemSelectionModel* oldSelection = list->selectionModel();
    list->setModel(new TLibraryListModel(std::move(items), std::move(reader), control, kind, size, list));
    delete oldSelection;
    // Only a model of this type that is parented to this list is deleted, so a model set from
    // elsewhere is left alone.
    if (dynamic_cast<TLibraryListModel*>(oldModel) && oldModel->parent() == list)
        delete oldModel;
}

TLibraryListModel::TDataReader TDMSymbol::RowReader(bool (TDMSymbol::*load)(std::int64_t, io::Stream&)) {
    // Once this object is gone, lock fails and the reader answers empty bytes instead of calling
    // into it.
    std::weak_ptr<TDMSymbol*> module = self_;
    return [module, load](std::int64_t rowId) {
        io::MemoryStream stream;
        const auto self = module.lock();
        if (!self || !((*self)->*load)(rowId, stream))
            return QByteArray();
        return QByteArray(reinterpret_cast<const char*>(stream.Bytes().data()),
                          static_cast<qsizetype>(stream.Bytes().size()));
    };
}

void TDMSymbol::LoadCircuitList(std::int64_t classId, QListView* list, vecdraft::IVecdraft* control) {
    std::vector<TLibraryListItem> items;
    const bool ok = GetCircuitItems(classId, items);
    FillList(list, control, TLibraryBlob::Elements, ok, std::move(items), RowReader(&TDMSymbol::LoadCircuitDataByRowID));
}

void TDMSymbol::LoadPartsList(QListView* list, vecdraft::IVecdraft* control, const QString& classId) {
    std::vector<TLibraryListItem> items;
    const bool ok = GetPartsItems(classId, items);
    FillList(list, control, TLibraryBlob::Templet, ok, std::move(items), RowReader(&TDMSymbol::LoadPartsDataByRowID));
}

QSqlTableModel* TDMSymbol::SymbolTableModel() {
    // Made on first use while the symbol file is open; a failed select leaves it null, so the next
    // call tries again.
    if (!symbolTable_ && symbol_.IsOpen()) {
        symbolTable_ = std::make_unique<QSqlTableModel>(nullptr, symbol_.Database());
        symbolTable_->setTable("SYMBOL_DB");
        if (!symbolTable_->select())
            symbolTable_.reset();
    }
    return symbolTable_.get();
}

QSqlDatabase TDMSymbol::Database(TLibraryFile file) const {
    const TLibraryConnection& connection = Connection(file);
    return connection.IsOpen() ? connection.Database() : QSqlDatabase();
}

} // namespace zor::app
