/*
 * Tests the starter library writer from start to finish. WriteStarterLibrary builds the symbol,
 * circuit and parts database files from the names table in a temporary folder. Each test reads
 * those files back through its own SQLite connection (Written) and the model's stream loaders. The
 * checks cover loading of every stored blob, port counts and grid placement, circuit wiring,
 * byte-for-byte repeatability, the benchmark size option, and error messages that leave the old
 * library untouched. The WrittenLibrary fixture writes the library once per suite and checks
 * names, classes, port numbers, sheet frames and fills.
 */
#include "starter/StarterLibrary.h"
#include "starter/StarterNames.h"
#include "starter/StarterSymbols.h"

#include "database/LibrarySchema.h"

#include "io/MemoryStream.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementTrees.h"
#include "model/elements/Elements.h"
#include "model/elements/LabelElement.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/geometry/TextGeometry.h"
#include "model/styles/ComplexStyle.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

namespace zor::app::starter {
namespace {

namespace fs = std::filesystem;

// The names table every test builds from, taken from a path the build defines; the bad-input test
// copies and edits it.
const fs::path kNames = ZOR_STARTER_NAMES;

// Returns the message of a TStarterError thrown by run, or an empty string when run finishes; any
// other exception passes through to the test.
std::string ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const TStarterError& error) {
        return error.what();
    }
    return "";
}

// Whole file as bytes; a file that cannot be opened yields an empty vector, so comparing two such
// reads still works.
std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The written library's rows, read through a connection of the test's own.
class Written {
public:
    // Each instance opens a connection under a fresh numbered name, so several can be open at
    // once, as when Symbol() opens one while a test already holds another.
    explicit Written(const fs::path& file) : name_("starter_test_" + QString::number(next_++)) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
        db.setDatabaseName(QString::fromStdString(file.string()));
        EXPECT_TRUE(db.open());
    }
    // Drops the named connection; the local QSqlDatabase copy from the constructor and each Rows
    // query are already gone by then.
    ~Written() { QSqlDatabase::removeDatabase(name_); }
    // Runs sql and keeps only its first two columns, the first as text and the second as bytes, so
    // every query here selects two columns, padding with '' when one is enough.
    std::vector<std::pair<QString, QByteArray>> Rows(const QString& sql) {
        std::vector<std::pair<QString, QByteArray>> rows;
        QSqlQuery q(sql, QSqlDatabase::database(name_));
        while (q.next())
            rows.emplace_back(q.value(0).toString(), q.value(1).toByteArray());
        return rows;
    }

private:
    static inline int next_ = 0;
    QString name_;
};

// Loads every symbol blob as a templet and checks that it is an element whose connection points
// are whole multiples of kPortGrid, then checks the port count of selected symbols.
TEST(StarterLibrary, EverySymbolReadsBackAsATempletWithItsPortsOnTheGrid) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    WriteStarterLibrary(kNames, folder);
    Written symbols(folder / LibraryFileName(TLibraryFile::Symbol));
    const auto rows = symbols.Rows("SELECT SYMBOL_ID, SYMBOL_DATA FROM SYMBOL_DB ORDER BY ID");
    ASSERT_EQ(rows.size(), StarterSymbols().size());
    std::map<QString, int> ports;
    for (const auto& [id, data] : rows) {
        SCOPED_TRACE(id.toStdString());
        io::MemoryStream stream(std::vector<std::uint8_t>(data.begin(), data.end()));
        const std::unique_ptr<TElement> symbol = LoadTempletFromStream(stream, nullptr, nullptr, false);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->GetKind(), etElement);
        const TCADPoints& points = symbol->GetConnectionPoints();
        for (int i = 0; i < points.GetCount(); ++i) {
            TCADPoint p;
            points.GetPoint(i, p);
            // std::remainder gives the distance to the nearest multiple, so with a 5 mm grid x =
            // -10 gives 0 and x = 2 gives 2, which fails.
            EXPECT_DOUBLE_EQ(std::remainder(p.X, kPortGrid), 0.0) << i;
            EXPECT_DOUBLE_EQ(std::remainder(p.Y, kPortGrid), 0.0) << i;
        }
        // Kept per id so the table below can look counts up; an id never seen reads back as 0.
        ports[id] = points.GetCount();
    }
    // Ports by kind: the valve's own, one more for each pilot, two more for
    // each pilot stage fed from outside.
    const std::pair<const char*, int> expected[] = {
        {"CYL-DA", 2},     {"CYL-SA-SR", 1},   {"V22-NC-PB", 2},      {"V32-NC-PIL", 4}, {"V52-SOL-SOL", 5},
        {"V52-PIL-PIL", 7}, {"V53-EC", 5},     {"V53-EC-PIL", 7},     {"V52-SOLX-SOLX", 9}, {"VF-OR", 3},
        {"VP-SEQ", 3},     {"SUP-TMR-NC", 4},  {"SUP-SRC", 1},        {"LN-JX", 4},      {"FRM-A4P", 0}};
    // Worked from the rule above: V52-PIL-PIL is 5 own ports plus one per pilot, 5 + 1 + 1 = 7,
    // and V52-SOLX-SOLX adds two per external pilot stage, 5 + 2 + 2 = 9.
    for (const auto& [id, count] : expected)
        EXPECT_EQ(ports[id], count) << id;

    // A circuit: an Elements record, then the zero 24-byte drag point.
    Written circuits(folder / LibraryFileName(TLibraryFile::Circuit));
    // Every stored circuit must parse up to exactly its trailing point, and every connector must
    // end up linked at both ends.
    const auto circuitRows = circuits.Rows("SELECT NAME_ALL_English, CIRCUIT_DATA FROM Circuit_DB");
    EXPECT_GE(circuitRows.size(), 15u);
    for (const auto& [name, data] : circuitRows) {
        SCOPED_TRACE(name.toStdString());
        // Guarantees the 24 trailing bytes exist, so right(24) and end() - 24 stay inside the
        // blob.
        ASSERT_GT(data.size(), 24);
        EXPECT_EQ(data.right(24), QByteArray(24, '\0'));
        // Only the bytes before the trailing zero point are parsed, so a stream left unread at the
        // end means extra data in the record.
        io::MemoryStream stream(std::vector<std::uint8_t>(data.begin(), data.end() - 24));
        TCADViewData document;
        TElements list(&document);
        LoadElementsFromStream(stream, &document, list, true);
        std::vector<std::unique_ptr<TElement>> trees; // the caller's: those without a parent
        // Only parentless elements go into trees, which deletes them when the loop iteration ends.
        for (TElement* element : list.Items())
            if (!element->GetParent())
                trees.emplace_back(element);
        EXPECT_EQ(stream.Position(), stream.Size()) << "nothing between the record and the point";
        // Connector ends are resolved to elements here, so begin and end are read only after this
        // call.
        document.LinkElements(list, false);
        int connectors = 0, connected = 0;
        for (TElement* element : list.Items())
            if (const auto* connector = dynamic_cast<const TConnectorElement*>(element)) {
                ++connectors;
                // A connector counts only when both its begin and its end element are set.
                connected += connector->GetBeginElement() && connector->GetEndElement() ? 1 : 0;
            }
        EXPECT_GE(connectors, 2);
        EXPECT_EQ(connected, connectors) << "every pipe has both its ends";
    }

    // Each parts blob must load as a templet on its own; only load failures are checked, not
    // content.
    Written parts(folder / LibraryFileName(TLibraryFile::Parts));
    for (const auto& [name, data] : parts.Rows("SELECT NAME_ALL_English, PARTS_DATA FROM PARTS_DB")) {
        io::MemoryStream stream(std::vector<std::uint8_t>(data.begin(), data.end()));
        EXPECT_NE(LoadTempletFromStream(stream, nullptr, nullptr, false), nullptr) << name.toStdString();
    }
}

// Two writes of the same table into separate folders must give byte-identical files, so nothing in
// the output may vary between runs.
TEST(StarterLibrary, TheSameInputWritesTheSameFiles) {
    QTemporaryDir one;
    QTemporaryDir two;
    WriteStarterLibrary(kNames, one.path().toStdString());
    WriteStarterLibrary(kNames, two.path().toStdString());
    for (TLibraryFile file : {TLibraryFile::Symbol, TLibraryFile::Circuit, TLibraryFile::Parts})
        EXPECT_EQ(FileBytes(one.path().toStdString() / LibraryFileName(file)),
                  FileBytes(two.path().toStdString() / LibraryFileName(file)))
            << LibraryFileName(file);
}

// The third argument asks for 200 symbol rows; every row needs its own SYMBOL_ID and its own class
// and index pair.
TEST(StarterLibrary, ABenchmarkLibraryRepeatsTheSymbolsUnderNewIDs) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    WriteStarterLibrary(kNames, folder, 200);
    Written symbols(folder / LibraryFileName(TLibraryFile::Symbol));
    const auto counts = symbols.Rows("SELECT count(*), count(DISTINCT SYMBOL_ID) FROM SYMBOL_DB");
    ASSERT_EQ(counts.size(), 1u);
    // count(*) comes back through toString here and through toByteArray in the second column; both
    // compare with "200".
    EXPECT_EQ(counts[0].first, "200");
    EXPECT_EQ(counts[0].second, "200");
    // Joining CLASS_ID and SYMBOL_INDEX with '/' counts each pair once, so 200 distinct pairs
    // means no two rows share a place in one class.
    const auto classes = symbols.Rows("SELECT count(*), count(DISTINCT CLASS_ID || '/' || SYMBOL_INDEX) FROM SYMBOL_CLASS_DB");
    EXPECT_EQ(classes[0].first, "200");
    EXPECT_EQ(classes[0].second, "200") << "each class keeps one order";
}

// A good library is written first; each bad table must then fail with a message naming the row,
// leave the symbol file's bytes unchanged, and leave no file with the ".new" suffix behind.
TEST(StarterLibrary, ABadRowStopsTheBuildNamingTheRowAndKeepsTheOldLibrary) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    WriteStarterLibrary(kNames, folder);
    const fs::path symbolFile = folder / LibraryFileName(TLibraryFile::Symbol);
    const std::vector<std::uint8_t> before = FileBytes(symbolFile);

    std::ifstream in(kNames, std::ios::binary);
    const std::string table{std::istreambuf_iterator<char>(in), {}};
    struct Case {
        const char* what;
        std::string table;
        const char* message;
    };
    // Replaces one Russian text with a single space, which the writer must treat as empty.
    std::string emptyRussian = table;
    emptyRussian.replace(emptyRussian.find("\tЦилиндр двустороннего действия"),
                         std::string("\tЦилиндр двустороннего действия").size(), "\t ");
    std::string missingKey = table;
    // "cyl_double" is 10 characters; renaming the key leaves CYL-DA without texts.
    missingKey.replace(missingKey.find("cyl_double\t"), 10, "cyl_dbl");
    std::string noSeparator = table;
    // "name_separator" is 14 characters; renaming it removes the separator that composed names
    // need.
    noSeparator.replace(noSeparator.find("name_separator\t"), 14, "name_sep");
    const Case cases[] = {
        {"an empty text", emptyRussian, "(cyl_double): the Russian text is empty"},
        {"a symbol without texts", missingKey, "CYL-DA: no texts for \"cyl_double\""},
        {"a row without its languages", table + "short\tonly\n", "(short): not every language has a text"},
        {"a composed name without the separator", noSeparator, "no texts for \"name_separator\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bad table sits beside the library and the build writes into the same folder, so the
        // old files are the ones at risk.
        const fs::path bad = folder / "names.tsv";
        std::ofstream(bad, std::ios::binary) << c.table;
        const std::string error = ErrorOf([&] { WriteStarterLibrary(bad, folder); });
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(FileBytes(symbolFile), before);
        EXPECT_FALSE(fs::exists(symbolFile.string() + ".new"));
    }

    const std::pair<TValveRow, const char*> valves[] = {
        {{"V-X", "k", {"b0>t0", "b0|"}, 1, "thumb", "spring", "b0=1"}, "V-X: unknown actuator \"thumb\""},
        {{"V-Y", "k", {"b0>t9", "b0|"}, 1, "spring", "spring", "b0=1"}, "V-Y: unknown port slot \"t9\""},
        {{"V-Z", "k", {"b0>t0"}, 0, "spring", "spring", "b0=1"}, "V-Z: a valve needs two or three positions"},
    };
    // Each row goes through DrawValve and Build and must fail with a message that starts with the
    // row's symbol id.
    for (const auto& [row, message] : valves)
        EXPECT_NE(ErrorOf([&] { DrawValve(row).Build(row.symbolId); }).find(message), std::string::npos) << message;
    // The centre is padded onto the grid of the first port; a second port
    // 2 mm from it cannot lie on that grid too.
    TSymbolDrawing offGrid;
    // The line gives the drawing an extent; the two ports 2 mm apart cannot both be multiples of 5
    // mm.
    offGrid.Line({0, 0, 0}, {10, 0, 0});
    offGrid.Port({0, 0, 0});
    offGrid.Port({2, 0, 0});
    EXPECT_NE(ErrorOf([&] { offGrid.Build("odd"); }).find("odd: a port lies off the 5 mm grid"), std::string::npos);
}

// The library the build writes, written once for the tests that only read it.
class WrittenLibrary : public ::testing::Test {
protected:
    // Writes the library once before the suite's first test; the directory lives on the heap
    // because it must outlive each test and be removed at TearDownTestSuite.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        WriteStarterLibrary(kNames, dir_->path().toStdString());
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static fs::path File(TLibraryFile file) { return dir_->path().toStdString() / LibraryFileName(file); }
    // Returns the loaded templet for symbolId, or nullptr unless exactly one row has that id.
    static std::unique_ptr<TElement> Symbol(const QString& symbolId) {
        Written symbols(File(TLibraryFile::Symbol));
        const auto rows = symbols.Rows("SELECT SYMBOL_ID, SYMBOL_DATA FROM SYMBOL_DB WHERE SYMBOL_ID = '" + symbolId + "'");
        if (rows.size() != 1)
            return nullptr;
        io::MemoryStream stream(std::vector<std::uint8_t>(rows[0].second.begin(), rows[0].second.end()));
        return LoadTempletFromStream(stream, nullptr, nullptr, false);
    }
    static inline QTemporaryDir* dir_ = nullptr;
};

// At least 150 symbols with distinct ids, each with a non-blank name in every language and filed
// in exactly one class that exists.
TEST_F(WrittenLibrary, OneHundredFiftySymbolsEachNamedInEveryLanguageAndFiledInTheTree) {
    Written symbols(File(TLibraryFile::Symbol));
    const auto count = symbols.Rows("SELECT count(*), count(DISTINCT SYMBOL_ID) FROM SYMBOL_DB");
    EXPECT_GE(count[0].first.toInt(), 150);
    EXPECT_EQ(count[0].first, count[0].second);
    // No two symbols share a name in any language: a name tells them apart.
    for (const QString& language : LibraryLanguages()) {
        SCOPED_TRACE(language.toStdString());
        const auto names = symbols.Rows("SELECT count(DISTINCT NAME_ALL_" + language + "), count(*) FROM SYMBOL_DB "
                                        "WHERE trim(NAME_ALL_" + language + ") <> ''");
        // Counting only non-blank names, both the distinct count and the row count must equal the
        // symbol count: a blank name lowers the row count and a shared name lowers the distinct
        // count.
        EXPECT_EQ(names[0].first, count[0].first);
        EXPECT_EQ(names[0].second, count[0].first);
    }
    // Every symbol in one class of the tree, every class with its names.
    const auto unfiled = symbols.Rows("SELECT SYMBOL_ID, '' FROM SYMBOL_DB WHERE SYMBOL_ID NOT IN "
                                      "(SELECT SYMBOL_ID FROM SYMBOL_CLASS_DB c JOIN CLASS_DB k ON k.CLASS_ID = c.CLASS_ID)");
    // The streamed message is built only on failure, so unfiled[0] is read only when the list is
    // not empty.
    EXPECT_TRUE(unfiled.empty()) << unfiled.size() << " unfiled, first " << unfiled[0].first.toStdString();
    // Any symbol filed in more than one class shows up here.
    const auto twice = symbols.Rows("SELECT SYMBOL_ID, count(*) FROM SYMBOL_CLASS_DB GROUP BY SYMBOL_ID HAVING count(*) > 1");
    EXPECT_TRUE(twice.empty());
}

// Children whose text is all digits are the ISO port numbers; each must lie within 8 mm of a port,
// and the distinct numbers must match the expected set, which is empty for CYL-DA.
TEST_F(WrittenLibrary, EachPortShowsItsISONumberBesideItAsAConnectorCode) {
    const std::pair<const char*, std::set<std::string>> cases[] = {
        {"V22-NO-PIL", {"1", "2", "10"}},
        {"V32-NC-PIL", {"1", "2", "3", "12"}},
        {"V52-PIL-PIL", {"1", "2", "3", "4", "5", "12", "14"}},
        {"V52-SOLX-SOLX", {"1", "2", "3", "4", "5", "12", "14", "82", "84"}},
        {"V53-PC-PIL", {"1", "2", "3", "4", "5", "12", "14"}},
        {"VF-AND", {"1", "2"}},
        {"VP-SEQ", {"1", "2", "12"}},
        {"SUP-TMR-NC", {"1", "2", "3", "12"}},
        {"CYL-DA", {}},
    };
    for (const auto& [id, numbers] : cases) {
        SCOPED_TRACE(id);
        const std::unique_ptr<TElement> symbol = Symbol(id);
        ASSERT_NE(symbol, nullptr);
        const TCADPoint centre = symbol->GetCenter();
        std::vector<TCADPoint> ports;
        for (int i = 0; i < symbol->GetConnectionPoints().GetCount(); ++i) {
            TCADPoint p;
            symbol->GetConnectionPoints().GetPoint(i, p);
            // Connection points are stored relative to the centre, so adding it places them in the
            // same coordinates as the texts.
            ports.push_back({centre.X + p.X, centre.Y + p.Y, 0});
        }
        std::multiset<std::string> shown;
        for (const TElement* child : symbol->GetChildren().Items()) {
            const auto* text = dynamic_cast<const TTextGeometry*>(child->GetGeometry());
            if (!text || text->GetText().find_first_not_of("0123456789") != std::string::npos)
                continue;
            shown.insert(text->GetText());
            // Beside the end of a port's line.
            double nearest = 1e9;
            for (const TCADPoint& port : ports)
                nearest = std::min(nearest, std::hypot(port.X - text->GetCenter().X, port.Y - text->GetCenter().Y));
            EXPECT_LT(nearest, 8.0) << text->GetText();
        }
        // Each number once; the inlets of a logic valve share theirs.
        const std::set<std::string> distinct(shown.begin(), shown.end());
        EXPECT_EQ(distinct, numbers);
    }
}

// Each frame has no part code, stays out of the detail list, measures its paper size (A3L is 420
// by 297), and carries the six title fields as non-title properties with labels.
TEST_F(WrittenLibrary, SheetFramesHaveATitleBlockToFillInAndAreNoPart) {
    const char* fields[] = {"Title", "Drawing No.", "Author", "Date", "Revision", "Sheet"};
    const std::tuple<const char*, double, double> frames[] = {
        {"FRM-A4P", 210, 297}, {"FRM-A3L", 420, 297}, {"FRM-A2L", 594, 420}};
    Written symbols(File(TLibraryFile::Symbol));
    for (const auto& [id, width, height] : frames) {
        SCOPED_TRACE(id);
        const auto code = symbols.Rows(QString("SELECT CODE_ALL_English, '' FROM SYMBOL_DB WHERE SYMBOL_ID = '") + id + "'");
        ASSERT_EQ(code.size(), 1u);
        EXPECT_EQ(code[0].first, "") << "no part code";
        const std::unique_ptr<TElement> frame = Symbol(id);
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->GetShowInDetailList());
        const TCADRect extent = frame->GetRect();
        EXPECT_DOUBLE_EQ(extent.Right - extent.Left, width);
        EXPECT_DOUBLE_EQ(extent.Top - extent.Bottom, height);
        const TCustomProperties& properties = frame->GetProperties();
        std::set<std::string> labels;
        for (const TElement* label : frame->GetLabels().Items())
            if (const auto* field = dynamic_cast<const TLabelElement*>(label)) {
                labels.insert(field->GetLabelName());
                // Inside the title block in the lower right corner.
                const TCADPoint at = field->GetCenter();
                // The allowance is a 10 mm margin plus a block 180 mm wide and 40 mm high in the
                // lower right corner.
                EXPECT_GT(at.X, extent.Right - 10 - 180);
                EXPECT_LT(at.Y, extent.Bottom + 10 + 40);
            }
        for (const char* field : fields) {
            const int index = properties.IndexOfName(field);
            ASSERT_GE(index, 0) << field;
            EXPECT_FALSE(properties.GetIsTitles(index)) << field << " is no column of a parts list";
            EXPECT_TRUE(labels.contains(field)) << field << " shows on the sheet";
        }
    }
}

// Outlines only: a symbol, a frame above all, never covers what lies under
// it; only the dots of junctions are filled.
TEST_F(WrittenLibrary, NoSymbolHidesWhatLiesUnderIt) {
    // Only rectangles and circles are checked; every one must have kNoFill unless it is a circle
    // of radius at most 1.5 in an LN-J symbol.
    for (const TStarterSymbol& starter : StarterSymbols()) {
        const std::unique_ptr<TElement> symbol = Symbol(QString::fromStdString(starter.symbolId));
        ASSERT_NE(symbol, nullptr) << starter.symbolId;
        for (const TElement* child : symbol->GetChildren().Items()) {
            const TGeometry* geometry = child->GetGeometry();
            const auto* circle = dynamic_cast<const TCircleGeometry*>(geometry);
            if (!dynamic_cast<const TRectangleGeometry*>(geometry) && !circle)
                continue;
            const auto* style = dynamic_cast<const TComplexStyle*>(child->GetStyle());
            ASSERT_NE(style, nullptr) << starter.symbolId;
            if (style->GetAreaProperties().GetFillType() == kNoFill)
                continue;
            EXPECT_TRUE(starter.symbolId.starts_with("LN-J") && circle && circle->GetRadius() <= 1.5)
                << starter.symbolId << " fills more than a junction's dot";
        }
    }
}

} // namespace
} // namespace zor::app::starter
