#include "starter/StarterLibrary.h"
#include "starter/StarterNames.h"
#include "starter/StarterSymbols.h"

#include "database/LibrarySchema.h"

#include "io/MemoryStream.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementTrees.h"
#include "model/elements/Elements.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace zor::app::starter {
namespace {

namespace fs = std::filesystem;

const fs::path kNames = ZOR_STARTER_NAMES;

std::string ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const TStarterError& error) {
        return error.what();
    }
    return "";
}

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The written library's rows, read through a connection of the test's own.
class Written {
public:
    explicit Written(const fs::path& file) : name_("starter_test_" + QString::number(next_++)) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name_);
        db.setDatabaseName(QString::fromStdString(file.string()));
        EXPECT_TRUE(db.open());
    }
    ~Written() { QSqlDatabase::removeDatabase(name_); }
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
            EXPECT_DOUBLE_EQ(std::remainder(p.X, kPortGrid), 0.0) << i;
            EXPECT_DOUBLE_EQ(std::remainder(p.Y, kPortGrid), 0.0) << i;
        }
        ports[id] = points.GetCount();
    }
    // Ports by kind: the valve's own, one more for each pilot.
    const std::pair<const char*, int> expected[] = {{"CYL-DA", 2},      {"CYL-SA-SR", 1},   {"V22-NC-PB", 2},
                                                    {"V32-NC-PIL", 4},  {"V52-SOL-SOL", 5}, {"V52-PIL-PIL", 7},
                                                    {"V53-EC", 5},      {"SUP-SRC", 1},     {"FRM-A4P", 0}};
    for (const auto& [id, count] : expected)
        EXPECT_EQ(ports[id], count) << id;

    // A circuit: an Elements record, then the zero 24-byte drag point.
    Written circuits(folder / LibraryFileName(TLibraryFile::Circuit));
    const auto circuitRows = circuits.Rows("SELECT NAME_ALL_English, CIRCUIT_DATA FROM Circuit_DB");
    EXPECT_EQ(circuitRows.size(), 5u);
    for (const auto& [name, data] : circuitRows) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_GT(data.size(), 24);
        EXPECT_EQ(data.right(24), QByteArray(24, '\0'));
        io::MemoryStream stream(std::vector<std::uint8_t>(data.begin(), data.end() - 24));
        TCADViewData document;
        TElements list(&document);
        LoadElementsFromStream(stream, &document, list, true);
        std::vector<std::unique_ptr<TElement>> trees; // the caller's: those without a parent
        for (TElement* element : list.Items())
            if (!element->GetParent())
                trees.emplace_back(element);
        EXPECT_EQ(stream.Position(), stream.Size()) << "nothing between the record and the point";
        document.LinkElements(list, false);
        int connected = 0;
        for (TElement* element : list.Items())
            if (const auto* connector = dynamic_cast<const TConnectorElement*>(element))
                connected += connector->GetBeginElement() && connector->GetEndElement() ? 1 : 0;
        EXPECT_GE(connected, 2);
    }

    Written parts(folder / LibraryFileName(TLibraryFile::Parts));
    for (const auto& [name, data] : parts.Rows("SELECT NAME_ALL_English, PARTS_DATA FROM PARTS_DB")) {
        io::MemoryStream stream(std::vector<std::uint8_t>(data.begin(), data.end()));
        EXPECT_NE(LoadTempletFromStream(stream, nullptr, nullptr, false), nullptr) << name.toStdString();
    }
}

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

TEST(StarterLibrary, ABenchmarkLibraryRepeatsTheSymbolsUnderNewIDs) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    WriteStarterLibrary(kNames, folder, 200);
    Written symbols(folder / LibraryFileName(TLibraryFile::Symbol));
    const auto counts = symbols.Rows("SELECT count(*), count(DISTINCT SYMBOL_ID) FROM SYMBOL_DB");
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0].first, "200");
    EXPECT_EQ(counts[0].second, "200");
    const auto classes = symbols.Rows("SELECT count(*), count(DISTINCT CLASS_ID || '/' || SYMBOL_INDEX) FROM SYMBOL_CLASS_DB");
    EXPECT_EQ(classes[0].first, "200");
    EXPECT_EQ(classes[0].second, "200") << "each class keeps one order";
}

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
    std::string emptyRussian = table;
    emptyRussian.replace(emptyRussian.find("\tЦилиндр двустороннего действия"),
                         std::string("\tЦилиндр двустороннего действия").size(), "\t ");
    std::string missingKey = table;
    missingKey.replace(missingKey.find("cyl_double\t"), 10, "cyl_dbl");
    const Case cases[] = {
        {"an empty text", emptyRussian, "(cyl_double): the Russian text is empty"},
        {"a symbol without texts", missingKey, "CYL-DA: no texts for \"cyl_double\""},
        {"a row without its languages", table + "short\tonly\n", "(short): not every language has a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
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
    for (const auto& [row, message] : valves)
        EXPECT_NE(ErrorOf([&] { DrawValve(row).Build(row.symbolId); }).find(message), std::string::npos) << message;
    TSymbolDrawing offGrid;
    offGrid.Line({0, 0, 0}, {10, 0, 0});
    offGrid.Port({2, 0, 0});
    EXPECT_NE(ErrorOf([&] { offGrid.Build("odd"); }).find("odd: a port lies off the 5 mm grid"), std::string::npos);
}

} // namespace
} // namespace zor::app::starter
