/*
 * Builds the three SQLite files of the starter library: symbols with their classes, pictures,
 * series and models; fitting parts; and example circuits. WriteStarterLibrary reads the name table
 * once and hands each Fill function to WriteFile. WriteFile opens a private connection on a
 * temporary file, runs the fill inside one transaction, and renames the file over its target only
 * after a commit. The Fill functions share Exec, LanguageColumns and Placeholders to build INSERTs
 * whose per-language columns follow LibraryLanguages(). Templet and SymbolImage turn a built
 * element into the blobs stored with each row, and any failure is raised as TStarterError.
 */
#include "starter/StarterLibrary.h"

#include "database/LibrarySchema.h"
#include "starter/StarterCircuits.h"
#include "starter/StarterNames.h"
#include "starter/StarterSymbols.h"

#include "io/MemoryStream.h"
#include "model/elements/ElementTrees.h"
#include "view/render/CADViewPort.h"
#include "view/render/DocumentRenderer.h"

#include <QBuffer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

namespace zor::app::starter {

namespace {

// Width and height in pixels of every symbol picture; SymbolImage rejects a render of any other
// size.
constexpr int kSymbolImageSize = 48;

// One class row: its table id, the code that symbols and parts refer to, its depth in the tree,
// and the name-table key of its texts.
struct TClassRow {
    int id;
    const char* classId;
    int level; // 1 to 3
    const char* nameKey;
};

// Every symbol's classId must be one of these codes, or FillSymbols stops before it inserts any
// symbol row.
const TClassRow kSymbolClasses[] = {
    {1, "C1", 1, "cls_actuators"},        {2, "C11", 2, "cls_cylinders"},      {3, "C111", 3, "cls_cyl_standard"},
    {4, "C112", 3, "cls_cyl_single"},     {5, "C113", 3, "cls_cyl_double"},    {6, "C114", 3, "cls_cyl_special"},
    {7, "C12", 2, "cls_rotary"},          {8, "C13", 2, "cls_vacuum"},         {9, "C2", 1, "cls_valves"},
    {10, "C21", 2, "cls_directional"},    {11, "C211", 3, "cls_22"},           {12, "C212", 3, "cls_32"},
    {13, "C213", 3, "cls_42"},            {14, "C214", 3, "cls_52"},           {15, "C215", 3, "cls_three_positions"},
    {16, "C22", 2, "cls_flow_valves"},    {17, "C23", 2, "cls_pressure"},      {18, "C3", 1, "cls_supply"},
    {19, "C31", 2, "cls_preparation"},    {20, "C32", 2, "cls_exhausts"},      {21, "C33", 2, "cls_instruments"},
    {22, "C5", 1, "cls_lines"},           {23, "C4", 1, "cls_frames"},
};
// FillParts writes the code 'P1' literally into every part row, so it must agree with this row.
const TClassRow kPartClasses[] = {{1, "P1", 1, "cls_fittings"}};

// Invented series and model numbers, from no catalogue, spread over the areas.
struct TModelRow {
    const char* series;
    const char* modelNo;
    const char* symbolId;
    int area[5]; // ALL_AREA, AREA1..AREA4
};
// Series ids and names for SERIES_DB; each model's series field refers to one of these ids.
const std::pair<const char*, const char*> kSeries[] = {{"SR-A", "ZA cylinders"}, {"SR-V", "ZV valves"},
                                                       {"SR-Z", "ZS accessories"}};
// Each model is linked to a symbol id, and its five flags go to ALL_AREA and AREA1..AREA4 in that
// order.
const TModelRow kModels[] = {
    {"SR-A", "ZA-D-16-50", "CYL-DA", {1, 1, 0, 0, 0}},     {"SR-A", "ZA-D-32-100", "CYL-DA", {1, 0, 1, 0, 0}},
    {"SR-A", "ZA-S-16-25", "CYL-SA-SR", {1, 0, 0, 1, 0}},  {"SR-V", "ZV-52-DS-18", "V52-SOL-SOL", {1, 0, 0, 0, 1}},
    {"SR-V", "ZV-32-PB-18", "V32-NC-PB", {1, 1, 1, 0, 0}}, {"SR-V", "ZV-53-CC-14", "V53-CC", {1, 0, 0, 1, 1}},
    {"SR-Z", "ZS-SIL-18", "0", {1, 1, 1, 1, 1}},
};

// Serialises the element through SaveTempletToStream into a memory stream, then copies the bytes
// into the QByteArray stored as SYMBOL_DATA or PARTS_DATA.
QByteArray Templet(const TElement& element) {
    io::MemoryStream stream;
    SaveTempletToStream(stream, element);
    return QByteArray(reinterpret_cast<const char*>(stream.Bytes().data()),
                      static_cast<qsizetype>(stream.Bytes().size()));
}

QByteArray SymbolImage(TElement& element) {
    // A 48 x 48 viewport at 96 dpi feeds the renderer. The bitmap is forced to RGB32 before it is
    // saved as BMP, so every stored picture has the same pixel format.
    const TCADViewPort screen(gdi::Rect{0, 0, kSymbolImageSize, kSymbolImageSize}, false, 96);
    TDocumentRenderer renderer(screen);
    const QImage image =
        renderer.DrawElementToBitmap(element, kSymbolImageSize, kSymbolImageSize).convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A render of the wrong size and a failed encode are both fatal, so no symbol row gets an
    // empty or odd picture.
    if (image.size() != QSize(kSymbolImageSize, kSymbolImageSize) || !image.save(&buffer, "BMP"))
        throw TStarterError("The picture of a symbol could not be drawn");
    return bytes;
}

// One file: created beside the target, filled in one transaction, renamed
// over the target.
void WriteFile(const std::filesystem::path& target, TLibraryFile kind, const std::function<void(QSqlQuery&)>& fill) {
    // The target path plus ".new". A leftover from an earlier failed run is removed first, so
    // CreateLibraryFile starts from nothing.
    const std::filesystem::path temporary = target.string() + ".new";
    std::filesystem::remove(temporary);
    QString error;
    if (!CreateLibraryFile(temporary, kind, &error))
        throw TStarterError(error.toStdString());
    // One connection name per target file, so the three files written in turn never share a Qt
    // connection.
    const QString name = "starter_" + QString::fromStdString(target.filename().string());
    try {
        {
            // The database and the query live in an inner block, so both are destroyed before
            // removeDatabase, which needs the connection unused. The same holds on the exception
            // path, because unwinding destroys them before the catch body runs.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(QString::fromStdString(temporary.string()));
            if (!db.open() || !db.transaction())
                throw TStarterError(db.lastError().text().toStdString());
            QSqlQuery query(db);
            // All of the fill's INSERTs run inside the one transaction; a throw skips the commit,
            // and the catch discards the file.
            fill(query);
            if (!db.commit())
                throw TStarterError(db.lastError().text().toStdString());
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    } catch (...) {
        // Drop the connection and the half-written temporary file, then rethrow, so the target is
        // left untouched.
        QSqlDatabase::removeDatabase(name);
        std::filesystem::remove(temporary);
        throw;
    }
    // Reached only after a successful commit, so the target is either replaced by a complete file
    // or not touched at all.
    std::filesystem::rename(temporary, target);
}

// Prepares sql, binds the values by position in order, and executes. A failure at either step
// throws with the database error followed by the statement text.
void Exec(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    if (!query.prepare(sql))
        throw TStarterError(query.lastError().text().toStdString() + ": " + sql.toStdString());
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        throw TStarterError(query.lastError().text().toStdString() + ": " + sql.toStdString());
}

// "NAME_ALL_<L><suffix>" of every language, and their texts.
std::pair<QStringList, QVariantList> LanguageColumns(const QString& prefix, const QStringList& texts,
                                                      const QString& suffix = {}) {
    // Pairs column i with text i for each language, in LibraryLanguages() order. For example,
    // prefix "NAME_ALL_", language "English" and suffix "_2" give the column "NAME_ALL_English_2".
    // texts needs at least one entry per language, and name-table rows have exactly that many.
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < LibraryLanguages().size(); ++i) {
        columns << prefix + LibraryLanguages()[i] + suffix;
        values << texts[i];
    }
    return {columns, values};
}

// Comma-separated question marks, one per bound value: 3 gives "?, ?, ?" and 0 gives an empty
// string.
QString Placeholders(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << "?";
    return marks.join(", ");
}

// Inserts each row in [first, last) with its id, its code and its per-language names. The level
// picks the column suffix, so a level-3 class fills NAME_ALL_<language>_3. The class code names
// the row in any missing-key error.
void InsertClasses(QSqlQuery& query, const TStarterNames& names, const TClassRow* first, const TClassRow* last) {
    for (const TClassRow* row = first; row != last; ++row) {
        const auto [columns, values] =
            LanguageColumns("NAME_ALL_", names.Texts(row->nameKey, row->classId), "_" + QString::number(row->level));
        Exec(query,
             "INSERT INTO CLASS_DB (id, CLASS_ID, " + columns.join(", ") + ") VALUES (?, ?, " +
                 Placeholders(columns.size()) + ")",
             QVariantList{row->id, row->classId} + values);
    }
}

// Writes the symbol classes, one SYMBOL_DB row and one SYMBOL_CLASS_DB row per symbol id, and then
// the series and models. A count above the number of starter symbols repeats them round-robin
// until there are count rows.
void FillSymbols(QSqlQuery& query, const TStarterNames& names, int count) {
    InsertClasses(query, names, std::begin(kSymbolClasses), std::end(kSymbolClasses));
    // Each symbol is drawn once; a benchmark library repeats them under new IDs.
    struct TDrawn {
        const TStarterSymbol* symbol;
        QByteArray image;
        QByteArray data;
    };
    const std::vector<TStarterSymbol> symbols = StarterSymbols();
    // Holds pointers into symbols, which stays unchanged for the rest of the function, together
    // with each symbol's picture and template blob, each built once.
    std::vector<TDrawn> drawn;
    for (const TStarterSymbol& symbol : symbols) {
        const std::unique_ptr<TElement> element = symbol.drawing.Build(symbol.symbolId);
        drawn.push_back({&symbol, SymbolImage(*element), Templet(*element)});
    }
    // Running position of the symbols within each class, starting at 0. Every symbol's class is
    // checked here, so an unknown class fails before any symbol row is written.
    std::map<std::string, int> indexInClass;
    for (const TClassRow& row : kSymbolClasses)
        indexInClass[row.classId] = 0;
    for (const TStarterSymbol& symbol : symbols)
        if (!indexInClass.contains(symbol.classId))
            throw TStarterError(symbol.symbolId + ": no class " + symbol.classId);
    // Never fewer rows than symbols, so a count of 0 writes each symbol exactly once.
    const int total = std::max(count, static_cast<int>(drawn.size()));
    for (int id = 1; id <= total; ++id) {
        // Row id uses symbol (id - 1) mod N. With N symbols and count 2N, rows N+1..2N reuse
        // symbols 1..N under ids "<symbolId>-<row>", which keeps SYMBOL_ID unique.
        const TDrawn& d = drawn[static_cast<std::size_t>(id - 1) % drawn.size()];
        const TStarterSymbol& symbol = *d.symbol;
        QString who = QString::fromStdString(symbol.symbolId);
        if (id > static_cast<int>(drawn.size()))
            who += "-" + QString::number(id);
        // The names come from the symbol's '+'-joined keys. When nameAdd is empty, the add-name
        // columns repeat these texts; otherwise every language gets nameAdd unchanged.
        const QStringList texts = names.Joined(QString::fromStdString(symbol.nameKey), who);
        const QStringList addNames = symbol.nameAdd.empty()
                                         ? texts
                                         : QStringList(QList<QString>(texts.size(), QString::fromStdString(symbol.nameAdd)));
        auto [columns, values] = LanguageColumns("NAME_ALL_", texts);
        const auto [addColumns, addValues] = LanguageColumns("name_add_", addNames);
        columns += addColumns;
        values += addValues;
        // NAME_ADD takes the English entry of the add names, alongside the picture and template
        // drawn once above.
        Exec(query,
             "INSERT INTO SYMBOL_DB (ID, SYMBOL_ID, NAME_ADD, CODE_ALL_English, SYMBOL_IMAGE, SYMBOL_DATA, " +
                 columns.join(", ") + ") VALUES (?, ?, ?, ?, ?, ?, " + Placeholders(columns.size()) + ")",
             QVariantList{id, who, addNames[LibraryLanguages().indexOf("English")],
                          QString::fromStdString(symbol.code), d.image, d.data} +
                 values);
        // SYMBOL_INDEX counts 1, 2, 3 within each class in insertion order, repeated rows
        // included.
        Exec(query, "INSERT INTO SYMBOL_CLASS_DB (SYMBOL_ID, CLASS_ID, SYMBOL_INDEX) VALUES (?, ?, ?)",
             {who, QString::fromStdString(symbol.classId), ++indexInClass[symbol.classId]});
    }
    int id = 0;
    for (const auto& [series, name] : kSeries)
        Exec(query, "INSERT INTO SERIES_DB (SERIES_ID, SERIES_NAME) VALUES (?, ?)", {series, name});
    id = 0;
    // MODEL_DB ids count up from 1 in table order.
    for (const TModelRow& model : kModels)
        Exec(query,
             "INSERT INTO MODEL_DB (ID, SERIES_ID, MODEL_NO, SYMBOL_LINK, ALL_AREA, AREA1, AREA2, AREA3, AREA4) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {++id, model.series, model.modelNo, model.symbolId, model.area[0], model.area[1], model.area[2],
              model.area[3], model.area[4]});
}

// A fitting drawing chosen by its number of ways. 1 gives a straight line from x -5 to 5. 2 gives
// an elbow from x -5 to 0 that turns up to y 5. 3 gives a tee: the straight line plus a branch
// down to y -5. Each has a circle of radius 1 at the origin and no ports.
TSymbolDrawing Fitting(int ways) {
    TSymbolDrawing d;
    d.Line({-5, 0, 0}, {ways == 2 ? 0.0 : 5.0, 0, 0});
    if (ways == 2)
        d.Line({0, 0, 0}, {0, 5, 0});
    if (ways == 3)
        d.Line({0, 0, 0}, {0, -5, 0});
    d.Circle({0, 0, 0}, 1);
    return d;
}

// Writes one PARTS_DB row per fitting under class P1, with its texts. A temporary drawing is built
// for each fitting, and only its template blob is kept.
void FillParts(QSqlQuery& query, const TStarterNames& names) {
    InsertClasses(query, names, std::begin(kPartClasses), std::end(kPartClasses));
    const std::pair<const char*, int> parts[] = {{"part_tee", 3}, {"part_elbow", 2}, {"part_straight", 1}};
    for (const auto& [key, ways] : parts) {
        const auto [columns, values] = LanguageColumns("NAME_ALL_", names.Texts(key, "parts"));
        Exec(query,
             "INSERT INTO PARTS_DB (Class_ID, PARTS_DATA, " + columns.join(", ") + ") VALUES ('P1', ?, " +
                 Placeholders(columns.size()) + ")",
             QVariantList{Templet(*Fitting(ways).Build(key))} + values);
    }
}

// Writes the two-level circuit class tree, then one Circuit_DB row per starter circuit.
void FillCircuits(QSqlQuery& query, const TStarterNames& names) {
    // Two levels: the basic circuits, and under them what they teach.
    const std::tuple<int, int, const char*> classes[] = {
        {1, 0, "cls_circuits_basic"}, {2, 1, "cls_cylinder_control"}, {3, 1, "cls_logic"},
        {4, 1, "cls_speed"},          {5, 1, "cls_pressure_time"},    {6, 1, "cls_sequences"},
        {7, 1, "cls_safety"}};
    // Parent 0 marks the root class; every other class hangs under class 1.
    for (const auto& [id, parent, key] : classes) {
        const auto [columns, values] = LanguageColumns("NAME_ALL_", names.Texts(key, "circuit classes"));
        Exec(query,
             "INSERT INTO CLASS_DB (ID, CLASS_Parent, " + columns.join(", ") + ") VALUES (?, ?, " +
                 Placeholders(columns.size()) + ")",
             QVariantList{id, parent} + values);
    }
    // The circuits are built from a fresh set of starter symbols, with the name table supplying
    // their texts. Each row stores the circuit's class id as a 64-bit value, followed by its data.
    for (const TStarterCircuit& circuit : StarterCircuits(StarterSymbols(), &names)) {
        const auto [columns, values] =
            LanguageColumns("NAME_ALL_", names.Texts(QString::fromStdString(circuit.nameKey), "circuits"));
        Exec(query,
             "INSERT INTO Circuit_DB (CLASS_ID, CIRCUIT_DATA, " + columns.join(", ") + ") VALUES (?, ?, " +
                 Placeholders(columns.size()) + ")",
             QVariantList{QVariant::fromValue<qint64>(circuit.classId), circuit.data} + values);
    }
}

} // namespace

// The name table is read before any file is touched, so a bad table writes nothing. The files are
// then written one after another. Each is replaced as a whole, but a failure in a later file
// leaves the earlier ones already replaced.
void WriteStarterLibrary(const std::filesystem::path& nameTable, const std::filesystem::path& dataFolder,
                         int symbolCount) {
    const TStarterNames names(nameTable);
    std::filesystem::create_directories(dataFolder / "Data");
    WriteFile(dataFolder / LibraryFileName(TLibraryFile::Symbol), TLibraryFile::Symbol,
              [&](QSqlQuery& q) { FillSymbols(q, names, symbolCount); });
    WriteFile(dataFolder / LibraryFileName(TLibraryFile::Parts), TLibraryFile::Parts,
              [&](QSqlQuery& q) { FillParts(q, names); });
    WriteFile(dataFolder / LibraryFileName(TLibraryFile::Circuit), TLibraryFile::Circuit,
              [&](QSqlQuery& q) { FillCircuits(q, names); });
}

} // namespace zor::app::starter
