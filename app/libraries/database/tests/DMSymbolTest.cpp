/*
 * Tests TDMSymbol against real library files in a scratch folder, filled through files_, a
 * connection other than the module's. Each test writes rows into the symbol, circuit or parts file
 * and calls Open so the module opens its databases. It then checks the module's lookups, searches,
 * class trees and writes against those rows. The fixture builds files_, then version_ from its
 * folder with sales area 0, then module_ from both, so the members' order matters. Some tests also
 * open a file with raw sqlite3 or a separate process to check locking and the file left behind.
 */
#include "database/DMSymbol.h"

#include "LibraryFixture.h"

#include "language/LanguageStrings.h"
#include "settings/Version.h"

#include "io/MemoryStream.h"

#include <QProcess>
#include <QSqlTableModel>
#include <QTreeWidget>

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

namespace zor::app::test {
namespace {

using F = TLibraryFile;

// Sets the program's language for one scope.
class LanguageScope {
public:
    // The old name is copied before it is overwritten, so each case's language is undone when the
    // scope ends and cannot leak into later cases or tests.
    explicit LanguageScope(const QString& name) : old_(GLanguageName) { GLanguageName = name; }
    ~LanguageScope() { GLanguageName = old_; }

private:
    QString old_;
};

// Reduces rows to their names in order, so EXPECT_EQ compares whole lists and a wrong order or an
// extra row fails.
QStringList Names(const std::vector<TSymbolNameRow>& rows) {
    QStringList names;
    for (const TSymbolNameRow& row : rows)
        names << row.name;
    return names;
}

QStringList ModelNos(const std::vector<TModelRow>& rows) {
    QStringList models;
    for (const TModelRow& row : rows)
        models << row.modelNo;
    return models;
}

// Copies the stream's whole buffer from its start, whatever its position, so a comparison sees
// every byte that was loaded.
QByteArray Bytes(const io::MemoryStream& stream) {
    return QByteArray(reinterpret_cast<const char*>(stream.Bytes().data()),
                      static_cast<qsizetype>(stream.Bytes().size()));
}

class DMSymbolTest : public ::testing::Test {
protected:
    // Area 0 is the default. As the area test shows, it selects ALL_AREA, so models made with the
    // default flags are found.
    DMSymbolTest() : version_(files_.Folder()) { version_.SetUseArea(0); }

    // A symbol row; name in English unless other columns are given.
    void Symbol(int id, const QString& symbolId, const QString& name, const QString& code = "V",
                const QByteArray& data = {}) {
        // The add name is always the name plus " add", which the first test reads back through
        // GetSymbolAddNameBySymbolID.
        files_.Exec(F::Symbol,
                    "INSERT INTO SYMBOL_DB (ID, SYMBOL_ID, NAME_ALL_English, name_add_English, CODE_ALL_English, "
                    "SYMBOL_DATA) VALUES (?, ?, ?, ?, ?, ?)",
                    {id, symbolId, name, name + " add", code, data});
    }
    // Every area flag defaults to 1, so a test passes flags only to keep a model out of some area.
    void Model(int id, const QString& series, const QString& modelNo, const QString& link, int all = 1,
               std::array<int, 4> areas = {1, 1, 1, 1}) {
        files_.Exec(F::Symbol,
                    "INSERT INTO MODEL_DB (ID, SERIES_ID, MODEL_NO, SYMBOL_LINK, ALL_AREA, AREA1, AREA2, AREA3, AREA4) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {id, series, modelNo, link, all, areas[0], areas[1], areas[2], areas[3]});
    }
    void Series(const QString& id, const QString& name) {
        files_.Exec(F::Symbol, "INSERT INTO SERIES_DB (SERIES_ID, SERIES_NAME) VALUES (?, ?)", {id, name});
    }
    void Open() { ASSERT_TRUE(module_.OpenDatabases()); }

    LibraryFolder files_{"zor_dm_symbol"};
    TVersion version_;
    TDMSymbol module_{files_.Folder(), &version_};
};

// Each text holds a quote, a LIKE wildcard or SQL comment syntax. It is used as a symbol ID, a
// name, a series ID and a model number. Every lookup must return exactly the row made for it, and
// no table's row count may change.
TEST_F(DMSymbolTest, HostileTextsFindExactlyTheirRowsAndLeaveEveryTableIntact) {
    const QString hostile[] = {"O'Brien", "50%", "a_b", "'; DROP TABLE MODEL_DB; --"};
    int id = 1;
    for (const QString& text : hostile) {
        Symbol(id, text, "Valve " + text);
        Series("S" + text, "Series " + text);
        Model(id, "S" + text, "M-" + text, text);
        ++id;
    }
    // Rows a wildcard or a dropped quote would also match.
    Symbol(10, "OBrien", "Valve 50x");
    Symbol(11, "axb", "Valve axb");
    Model(10, "Sa_b", "M-5012", "axb");
    Model(11, "Sa_b", "M-axb", "axb");
    // Quotes in both the symbol ID and the class ID, read back through GetClassSymbolIDs after the
    // loop.
    files_.Exec(F::Symbol, "INSERT INTO SYMBOL_CLASS_DB VALUES (?, ?, 1)", {"O'Brien", "C'1"});
    Open();
    const QStringList tables = {"SYMBOL_DB", "MODEL_DB", "SERIES_DB", "SYMBOL_CLASS_DB", "CLASS_DB"};
    // Counted after Open, so the check at the end covers only the lookups and searches below.
    std::map<QString, long long> before;
    for (const QString& table : tables)
        before[table] = files_.Count(F::Symbol, table);

    // IDs restart at 1 because each hostile text's rows were given the ID of its place in the
    // list.
    id = 1;
    for (const QString& text : hostile) {
        SCOPED_TRACE(text.toStdString());
        std::vector<TSymbolNameRow> names;
        ASSERT_TRUE(module_.SearchSymbolName(text, names));
        EXPECT_EQ(Names(names), QStringList{"Valve " + text});
        std::vector<TModelRow> models;
        ASSERT_TRUE(module_.SearchModelNo(text, models));
        EXPECT_EQ(ModelNos(models), QStringList{"M-" + text});
        EXPECT_EQ(module_.GetSymbolNameBySymbolID(text), "Valve " + text);
        EXPECT_EQ(module_.GetSymbolAddNameBySymbolID(text), "Valve " + text + " add");
        EXPECT_EQ(module_.GetSymbolCodeBySymbolID(text), "V");
        EXPECT_EQ(module_.GetIDBySymbolID(text), id);
        EXPECT_EQ(module_.FindSymbolID(text), id);
        EXPECT_EQ(module_.GetSeriesIDByName("Series " + text), "S" + text);
        EXPECT_EQ(module_.GetSeriesNameByID("S" + text), "Series " + text);
        EXPECT_TRUE(module_.SeriesHasModels("S" + text));
        // Narrowed by series and by symbol link. The model made for each text links to that text,
        // so exactly one model is expected.
        ASSERT_TRUE(module_.OpenSymbolModelsOfSeries("S" + text, text, models));
        EXPECT_EQ(ModelNos(models), QStringList{"M-" + text});
        QStringList series;
        EXPECT_TRUE(module_.GetSymbolSeriesNames(series, text));
        EXPECT_EQ(series, QStringList{"Series " + text});
        io::MemoryStream data;
        // Only success is checked here, since these symbols were written with empty data.
        EXPECT_TRUE(module_.LoadSymbolDataBySymbolID(text, data));
        ++id;
    }
    QStringList ids;
    ASSERT_TRUE(module_.GetClassSymbolIDs("C'1", ids));
    EXPECT_EQ(ids, QStringList{"O'Brien"});
    for (const QString& table : tables)
        EXPECT_EQ(files_.Count(F::Symbol, table), before[table]) << table.toStdString();
}

// Area 7 and area -1 lie outside 1 to 4 and, like 0, must select ALL_AREA. Model M-all has
// ALL_AREA set and no area flags, so it is found only through ALL_AREA. Each case checks the
// column and both the search and the series list.
TEST_F(DMSymbolTest, TheSalesAreaAndTheLanguageChooseColumnsFromFixedListsOnly) {
    Model(1, "S1", "M-all", "X", 1, {0, 0, 0, 0});
    Model(2, "S1", "M-area3", "X", 0, {0, 0, 1, 0});
    Model(3, "S1", "M-area1", "X", 0, {1, 0, 0, 0});
    struct AreaCase {
        int useArea;
        const char* column;
        QStringList found;
    } const areas[] = {{3, "AREA3", {"M-area3"}}, {7, "ALL_AREA", {"M-all"}}, {1, "AREA1", {"M-area1"}},
                       {0, "ALL_AREA", {"M-all"}},  {-1, "ALL_AREA", {"M-all"}}};
    // Only row 1 has French names, while the English name stays "Valve" for the fallback cases.
    files_.Exec(F::Symbol,
                "INSERT INTO SYMBOL_DB (ID, SYMBOL_ID, NAME_ALL_English, NAME_ALL_French, name_add_French) "
                "VALUES (1, 'X', 'Valve', 'Distributeur', 'Dist')");
    Open();
    for (const AreaCase& c : areas) {
        SCOPED_TRACE(c.useArea);
        version_.SetUseArea(c.useArea);
        EXPECT_EQ(module_.AreaColumn(), c.column);
        std::vector<TModelRow> rows;
        ASSERT_TRUE(module_.SearchModelNo("M-", rows));
        EXPECT_EQ(ModelNos(rows), c.found);
        ASSERT_TRUE(module_.OpenModelsOfSeries("S1", rows));
        EXPECT_EQ(ModelNos(rows), c.found);
    }
    struct LanguageCase {
        const char* language;
        const char* column;
        const char* name;
    } const languages[] = {{"French", "NAME_ALL_French", "Distributeur"},
                           {"fRENCH", "NAME_ALL_French", "Distributeur"},
                           {"../x", "NAME_ALL_English", "Valve"},
                           {"", "NAME_ALL_English", "Valve"},
                           {"English FROM SYMBOL_DB; --", "NAME_ALL_English", "Valve"}};
    for (const LanguageCase& c : languages) {
        SCOPED_TRACE(c.language);
        const LanguageScope language(c.language);
        EXPECT_EQ(module_.NameColumn(), c.column);
        EXPECT_EQ(module_.GetSymbolNameByID(1), c.name);
        EXPECT_EQ(module_.GetSymbolNameBySymbolID("x"), c.name) << "SYMBOL_IDs compare without case";
    }
}

// A SYMBOL_LINK of "0" marks a model without a symbol. GetSeriesNames fails when there is no
// series at all, and it lists a series only if the series has a linked model in the current area.
TEST_F(DMSymbolTest, ModelsWithoutASymbolAreLeftOutOfSearchesAndSeriesLists) {
    QStringList names;
    Open();
    EXPECT_FALSE(module_.GetSeriesNames(names)) << "no series at all";
    EXPECT_TRUE(names.isEmpty());
    // These rows are written after Open, so the module must see changes made through another
    // connection.
    Series("S1", "Linked");
    Series("S2", "Only unlinked");
    Series("S3", "Only other areas");
    Model(1, "S1", "A-1", "V1");
    Model(2, "S2", "A-2", "0");
    // S3's only model is in no area, so "Only other areas" is also missing from the series names.
    Model(3, "S3", "A-3", "V1", 0, {0, 0, 0, 0});
    std::vector<TModelRow> rows;
    ASSERT_TRUE(module_.SearchModelNo("A-", rows));
    EXPECT_EQ(ModelNos(rows), QStringList{"A-1"});
    EXPECT_EQ(rows[0].seriesId, "S1");
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].symbolLink, "V1");
    ASSERT_TRUE(module_.GetSeriesNames(names));
    EXPECT_EQ(names, QStringList{"Linked"});
    EXPECT_FALSE(module_.SeriesHasModels("S2"));
    EXPECT_FALSE(module_.SeriesHasModels(""));
    ASSERT_TRUE(module_.OpenModelsOfSeries("S2", rows));
    EXPECT_EQ(ModelNos(rows), QStringList{"A-2"}) << "a series' own list keeps its unlinked models";
}

// The model search filters the models in memory: it must answer what the
// table answers to the name search's comparison (letters of every script
// without case), and see every change of the file.
TEST_F(DMSymbolTest, AModelSearchAnswersAsTheTableDoesAfterEveryChange) {
    // Mixed case, LIKE wildcards, a backslash, German umlauts and Cyrillic in both cases, paired
    // so that each search has a twin that differs only in case.
    const char* const models[] = {"ABC", "abc", "xAbY", "50%", "5000", "a_b", "axb", "a\\b", "Ärger", "ärger",
                                  "MX-0012", "mx-0012", "КЛАПАН-5", "клапан-6"};
    int id = 1;
    for (const char* model : models)
        Model(id++, "S1", QString::fromUtf8(model), "V1");
    // Unlinked, so the reference query and the search must both leave it out. Row 99 below has a
    // NULL MODEL_NO.
    Model(id++, "S1", "ABD", "0");
    files_.Exec(F::Symbol, "INSERT INTO MODEL_DB (ID, SERIES_ID, SYMBOL_LINK, ALL_AREA) VALUES (99, 'S1', 'V1', 1)");
    Open();
    // What the table answers, asked through the module's connection, whose
    // lower() is the one the name search uses.
    const auto like = [this](const QString& text) {
        QSqlQuery q(module_.Database(F::Symbol));
        // instr with lower() treats %, _ and backslash as plain characters. The ORDER BY gives the
        // order the search must keep, with equal numbers ordered by ID.
        q.prepare("SELECT MODEL_NO, ID FROM MODEL_DB WHERE " + module_.AreaColumn() +
                  " = 1 AND MODEL_NO IS NOT NULL AND instr(lower(MODEL_NO), lower(?)) > 0 AND SYMBOL_LINK <> '0' "
                  "ORDER BY MODEL_NO ASC, ID ASC");
        q.addBindValue(text);
        EXPECT_TRUE(q.exec());
        QStringList found;
        while (q.next())
            found << q.value(0).toString() + "#" + q.value(1).toString();
        return found;
    };
    const auto search = [this](const QString& text) {
        std::vector<TModelRow> rows;
        EXPECT_TRUE(module_.SearchModelNo(text, rows));
        QStringList found;
        for (const TModelRow& row : rows)
            found << row.modelNo + "#" + QString::number(row.id);
        return found;
    };
    // Covers the empty text, case variants, each wildcard alone and in context, umlauts in both
    // cases, Cyrillic, and a text that matches nothing.
    const char* const texts[] = {"", "a", "AB", "b", "%", "50%", "_", "a_b", "\\", "ä", "Ä", "RGER", "mx-00",
                                 "MX-0012", "клапан", "КЛАПАН-6", "no such model"};
    const auto agree = [&](const char* when) {
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(when) + ": " + text);
            EXPECT_EQ(search(QString::fromUtf8(text)), like(QString::fromUtf8(text)));
        }
    };
    agree("as written");
    // Binary order puts "ABC" before "abc" before "xAbY", so each row's ID also pins the order.
    EXPECT_EQ(search("ab"), QStringList({"ABC#1", "abc#2", "xAbY#3"})) << "ASCII letters without case";
    EXPECT_EQ(search("ä"), QStringList({"Ärger#9", "ärger#10"})) << "other scripts' letters too";
    EXPECT_EQ(search("Клапан"), QStringList({"КЛАПАН-5#13", "клапан-6#14"}));

    // Written by another connection, by this module's own, and another sales area.
    Model(50, "S1", "ABX", "V1");
    agree("after another program's insert");
    EXPECT_TRUE(search("abx").contains("ABX#50"));
    QSqlQuery own(module_.Database(F::Symbol));
    ASSERT_TRUE(own.exec("DELETE FROM MODEL_DB WHERE ID = 50"));
    agree("after the module's own delete");
    EXPECT_FALSE(search("abx").contains("ABX#50"));
    ASSERT_TRUE(module_.Database(F::Symbol).transaction());
    ASSERT_TRUE(own.exec("INSERT INTO MODEL_DB (ID, SERIES_ID, MODEL_NO, SYMBOL_LINK, ALL_AREA) "
                         "VALUES (51, 'S1', 'ABY', 'V1', 1)"));
    // Rows the module's connection has written but not committed must be found while its
    // transaction is open.
    EXPECT_TRUE(search("aby").contains("ABY#51")) << "inside the module's own transaction";
    ASSERT_TRUE(module_.Database(F::Symbol).rollback());
    EXPECT_FALSE(search("aby").contains("ABY#51")) << "rolled back";
    // Model 1 is taken out of area 2 before the switch, so the area-2 search must both use AREA2
    // and drop ABC#1.
    files_.Exec(F::Symbol, "UPDATE MODEL_DB SET AREA2 = 0 WHERE ID = 1");
    version_.SetUseArea(2);
    agree("in another sales area");
    EXPECT_FALSE(search("ab").contains("ABC#1"));
}

// Missing rows answer -1 from FindSymbolID, 0 from GetIDBySymbolID and an empty string from the
// text lookups. Writes to a missing ID return false and insert nothing.
TEST_F(DMSymbolTest, LookupsAnswerTheirSentinelsAndWritesNeedTheirRow) {
    Symbol(1, "V1", "Valve", "V", "data");
    Series("S1", "First");
    Model(1, "S1", "A-1", "V1");
    Model(2, "S9", "A-2", "V1"); // a series without a SERIES_DB row
    Model(3, "S1", "A-3", "V2");
    Open();
    EXPECT_EQ(module_.FindSymbolID("none"), -1);
    EXPECT_EQ(module_.GetIDBySymbolID("none"), 0);
    EXPECT_EQ(module_.GetSymbolNameByID(99), "");
    EXPECT_EQ(module_.GetSymbolIDByID(1), "V1");
    EXPECT_EQ(module_.GetSymbolCodeByID(1), "V");
    EXPECT_EQ(module_.GetSeriesIDByName("none"), "");

    QStringList series;
    // The models of V1 are in S1 and S9. The names are gathered in order, and the failure on S9
    // keeps the name already found for S1.
    EXPECT_FALSE(module_.GetSymbolSeriesNames(series, "V1")) << "S9 has no series row";
    EXPECT_EQ(series, QStringList{"First"}) << "the names before it stay";
    series.clear();
    // A symbol with no models is a success with an empty list.
    EXPECT_TRUE(module_.GetSymbolSeriesNames(series, "no models"));
    EXPECT_TRUE(series.isEmpty());

    // Writes: a missing row is a failure and nothing is added.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    io::MemoryStream data(std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_FALSE(module_.SaveSymbolImage(42, image));
    EXPECT_FALSE(module_.SaveSymbolDataByID(42, data));
    EXPECT_EQ(files_.Count(F::Symbol, "SYMBOL_DB"), 1);
    ASSERT_TRUE(module_.SaveSymbolImage(1, image));
    ASSERT_TRUE(module_.SaveSymbolDataByID(1, data));
    QImage loaded;
    ASSERT_TRUE(module_.LoadSymbolImage(1, loaded));
    EXPECT_EQ(loaded.size(), QSize(8, 6));
    EXPECT_EQ(loaded.pixelColor(3, 3), QColor(Qt::red));
    QImage untouched(2, 2, QImage::Format_RGB32);
    // A missing row still returns true but leaves the given image unchanged, here kept at 2 by 2.
    EXPECT_TRUE(module_.LoadSymbolImage(42, untouched));
    EXPECT_EQ(untouched.size(), QSize(2, 2));
    io::MemoryStream back;
    ASSERT_TRUE(module_.LoadSymbolDataByID(1, back));
    EXPECT_EQ(Bytes(back), QByteArray("\x01\x02\x03"));
    // The loaded stream is left at position 0, ready to read.
    EXPECT_EQ(back.Position(), 0);
    io::MemoryStream picture;
    // The lowercase "v1" finds V1, and the picture's bytes begin with "BM", the BMP signature.
    ASSERT_TRUE(module_.LoadSymbolImageBySymbolID("v1", picture));
    EXPECT_EQ(Bytes(picture).left(2), "BM");

    QSqlTableModel* table = module_.SymbolTableModel();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 1);
}

// GetClassSymbols fetches in one query what GetClassSymbolIDs, GetIDBySymbolID and
// GetSymbolAddNameBySymbolID give one by one. Each row must agree with them, including the
// sentinels for a missing symbol.
TEST_F(DMSymbolTest, AClassesSymbolsInOneQueryAgreeWithTheSingleLookups) {
    Symbol(1, "V1", "Valve");
    Symbol(2, "V2", "Cylinder");
    // V2 has two rows in any case. The expected ID is 2, the one the single lookup also answers.
    Symbol(3, "v2", "Second row of V2");
    for (const auto& [symbolId, index] : {std::pair{"V2", 1}, {"gone", 2}, {"V1", 3}})
        files_.Exec(F::Symbol, "INSERT INTO SYMBOL_CLASS_DB VALUES (?, 'C', ?)", {symbolId, index});
    Open();
    QStringList ids;
    ASSERT_TRUE(module_.GetClassSymbolIDs("c", ids));
    // The class "c" finds "C", and the IDs come back in the class table's index order, not in
    // insertion or ID order.
    EXPECT_EQ(ids, (QStringList{"V2", "gone", "V1"}));
    std::vector<TClassSymbolRow> rows;
    ASSERT_TRUE(module_.GetClassSymbols("c", rows));
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].symbolId, ids[static_cast<int>(i)]);
        EXPECT_EQ(rows[i].id, module_.GetIDBySymbolID(ids[static_cast<int>(i)])) << i;
        EXPECT_EQ(rows[i].addName, module_.GetSymbolAddNameBySymbolID(ids[static_cast<int>(i)])) << i;
    }
    EXPECT_EQ(rows[0].id, 2);
    // "gone" has no symbol row, so its ID is GetIDBySymbolID's sentinel 0.
    EXPECT_EQ(rows[1].id, 0);
}

// The language chooses the NAME_ALL column. Letters with case compare without it in Latin and
// Cyrillic, and Chinese has no case to fold.
TEST_F(DMSymbolTest, ANameSearchIgnoresCaseInEveryScriptAndAnEmptyTextListsAll) {
    files_.Exec(F::Symbol,
                "INSERT INTO SYMBOL_DB (ID, SYMBOL_ID, NAME_ALL_German, NAME_ALL_Russian, NAME_ALL_Chinese) VALUES "
                "(1, 'a', 'Überdruckventil', 'Клапан давления', '减压阀'), "
                "(2, 'b', 'Druckzylinder', 'Цилиндр двустороннего действия', '气缸')");
    Open();
    struct Case {
        const char* language;
        const char* typed;
        QStringList found;
    } const cases[] = {
        {"German", "ÜBERDRUCK", {"Überdruckventil"}},
        {"German", "", {"Druckzylinder", "Überdruckventil"}},
        {"Russian", "КЛАПАН", {"Клапан давления"}},
        {"Russian", "цилиндр ДВУ", {"Цилиндр двустороннего действия"}},
        {"Chinese", "气缸", {"气缸"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.typed);
        const LanguageScope language(c.language);
        std::vector<TSymbolNameRow> rows;
        ASSERT_TRUE(module_.SearchSymbolName(QString::fromUtf8(c.typed), rows));
        EXPECT_EQ(Names(rows), c.found);
    }
}

// Symbol and parts classes come from three level columns per row. Circuit classes come from parent
// IDs, where 0 means the top. The checks cover where each node attaches and what data it carries.
TEST_F(DMSymbolTest, ClassTreesKeepTheirShapesAndACyclicTableEnds) {
    const auto row = [&](TLibraryFile file, int id, const char* classId, const char* n1, const char* n2,
                         const char* n3) {
        files_.Exec(file,
                    "INSERT INTO CLASS_DB (id, CLASS_ID, NAME_ALL_English_1, NAME_ALL_English_2, NAME_ALL_English_3) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {id, classId, n1, n2, n3});
    };
    row(F::Symbol, 2, "C2", "Valves", "", "");
    // Inserted after C2 but listed first, so rows are read in id order. With no level-1 name
    // before it, "Early" becomes a top-level node.
    row(F::Symbol, 1, "C1", "", "Early", ""); // a level-2 name before any level 1
    // C3 has no level-1 name, so "Directional" hangs under the last level-1 node, "Valves". Its
    // node data is still C3.
    row(F::Symbol, 3, "C3", "", "Directional", "5/2");
    row(F::Symbol, 4, "C4", "Cylinders", "Linear", "Double");
    row(F::Parts, 1, "P1", "Fittings", "", "");
    const auto circuit = [&](int id, int parent, const char* name) {
        files_.Exec(F::Circuit, "INSERT INTO CLASS_DB (ID, CLASS_Parent, NAME_ALL_English) VALUES (?, ?, ?)",
                    {id, parent, name});
    };
    circuit(1, 0, "Basics");
    circuit(2, 1, "Cylinders");
    circuit(3, 0, "Logic");
    // Speed, with ID 4, is listed under Basics before Logic, with ID 3, so children follow right
    // after their parent.
    circuit(4, 1, "Speed");
    Open();

    // Caption, parent caption ("" at the top), data.
    using Shape = std::vector<std::tuple<QString, QString, QVariant>>;
    const auto shape = [](const std::vector<TClassNode>& nodes) {
        Shape s;
        for (const TClassNode& node : nodes)
            s.emplace_back(node.caption, node.parent < 0 ? QString() : nodes[node.parent].caption, node.data);
        return s;
    };
    EXPECT_EQ(shape(module_.SymbolClassNodes()),
              (Shape{{"Early", "", "C1"},
                     {"Valves", "", "C2"},
                     {"Directional", "Valves", "C3"},
                     {"5/2", "Directional", "C3"},
                     {"Cylinders", "", "C4"},
                     {"Linear", "Cylinders", "C4"},
                     {"Double", "Linear", "C4"}}));
    EXPECT_EQ(shape(module_.PartClassNodes()), (Shape{{"Fittings", "", "P1"}}));
    EXPECT_EQ(shape(module_.CircuitClassNodes()), (Shape{{"Basics", "", qint64(1)},
                                                         {"Cylinders", "Basics", qint64(2)},
                                                         {"Speed", "Basics", qint64(4)},
                                                         {"Logic", "", qint64(3)}}));
    QTreeWidget tree;
    module_.LoadSymbolClassTree(&tree);
    // Early, Valves and Cylinders. The grandchild of Cylinders is "Double", whose data is C4.
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(2)->child(0)->child(0)->data(0, Qt::UserRole), "C4");

    // Cycles: a class its own parent at the top, and two classes each the other's parent.
    circuit(0, 0, "Self");
    circuit(5, 6, "Ring A");
    circuit(6, 5, "Ring B");
    circuit(7, 4, "Deep");
    // Basics now has Deep as its parent, and Deep hangs under Speed under Basics. That closes a
    // third cycle, which takes in Cylinders as well.
    files_.Exec(F::Circuit, "UPDATE CLASS_DB SET CLASS_Parent = 7 WHERE ID = 1");
    const std::vector<TClassNode> cyclic = module_.CircuitClassNodes();
    // Only nodes that reach the top remain. Each cycle is dropped and the call still returns.
    EXPECT_EQ(shape(cyclic), (Shape{{"Logic", "", qint64(3)}, {"Self", "", qint64(0)}}));
    module_.LoadCircuitClassTree(&tree);
    EXPECT_EQ(tree.topLevelItemCount(), 2);
}

// The parts tree reads the columns of the current language and is rebuilt on each load. A name
// column missing for that language raises TDatabaseError.
TEST_F(DMSymbolTest, ThePartsTreeReadsTheCurrentLanguageAndKeepsItsNodesWhenAColumnIsMissing) {
    const auto row = [&](int id, const char* classId, std::array<const char*, 3> english,
                         std::array<const char*, 3> german) {
        files_.Exec(F::Parts,
                    "INSERT INTO CLASS_DB (id, CLASS_ID, NAME_ALL_English_1, NAME_ALL_English_2, NAME_ALL_English_3, "
                    "NAME_ALL_German_1, NAME_ALL_German_2, NAME_ALL_German_3) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {id, classId, english[0], english[1], english[2], german[0], german[1], german[2]});
    };
    row(2, "P2", {"Fittings", "Tees", "Equal"}, {"Verbinder", "T-Stücke", "Gleich"});
    // As in the symbol tree, a level-2 name with no level 1 before it becomes a top-level node.
    row(1, "P1", {"", "Loose", ""}, {"", "Lose", ""}); // a level-2 name before any level 1
    Open();
    // Caption path from the top, and the node's class ID.
    const auto paths = [](QTreeWidget& tree) {
        QStringList shown;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
            QString path = (*it)->text(0);
            for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
                path = up->text(0) + '/' + path;
            shown << path + '=' + (*it)->data(0, Qt::UserRole).toString();
        }
        return shown;
    };
    QTreeWidget tree;
    module_.LoadPartClassTree(&tree);
    // Only the new captions appear after each load, so loading again replaces the tree rather than
    // adding to it.
    EXPECT_EQ(paths(tree), QStringList({"Loose=P1", "Fittings=P2", "Fittings/Tees=P2", "Fittings/Tees/Equal=P2"}));
    {
        const LanguageScope german(QStringLiteral("German"));
        module_.LoadPartClassTree(&tree);
        EXPECT_EQ(paths(tree),
                  QStringList({"Lose=P1", "Verbinder=P2", "Verbinder/T-Stücke=P2", "Verbinder/T-Stücke/Gleich=P2"}));
    }
    // The module is closed while another connection drops the column, and reopened afterwards.
    module_.CloseDatabases();
    files_.Exec(F::Parts, "ALTER TABLE CLASS_DB DROP COLUMN NAME_ALL_German_3", {});
    Open();
    const LanguageScope german(QStringLiteral("German"));
    try {
        module_.LoadPartClassTree(&tree);
        ADD_FAILURE() << "a missing name column was not reported";
    } catch (const TDatabaseError& error) {
        EXPECT_STREQ(error.what(), "Field 'NAME_ALL_German_3' not found");
    }
    // The first row's names before the missing column were read.
    EXPECT_EQ(paths(tree), QStringList({"Lose=P1"}));
}

// A file that cannot be opened is reported in Failures with its file, fault and path, and is not
// created anew. The other files keep serving, and each query on the failed file answers its
// failure value.
TEST_F(DMSymbolTest, AFileThatDoesNotOpenIsLeftOutNamedAndNeverCreated) {
    Symbol(1, "V1", "Valve");
    files_.Exec(F::Circuit, "INSERT INTO Circuit_DB (CLASS_ID, NAME_ALL_English, CIRCUIT_DATA) VALUES (7, 'C', 'x')");
    std::vector<TSymbolNameRow> names;
    std::vector<TModelRow> models;
    std::vector<TLibraryListItem> items;
    QStringList list;
    io::MemoryStream stream;
    const auto symbolServes = [&] { return module_.SearchSymbolName("", names) && names.size() == 1; };
    const auto circuitServes = [&] { return module_.GetCircuitItems(7, items) && items.size() == 1; };
    // Returns a default failure unless exactly one is recorded, so each check also shows that only
    // one file failed.
    const auto failure = [&] {
        const std::vector<TLibraryFailure> failures = module_.Failures();
        return failures.size() == 1 ? failures[0] : TLibraryFailure{};
    };

    std::filesystem::rename(files_.Path(F::Circuit), files_.Folder() / "circuit.kept");
    EXPECT_FALSE(module_.OpenDatabases());
    EXPECT_FALSE(std::filesystem::exists(files_.Path(F::Circuit))) << "a lost library does not come back empty";
    EXPECT_EQ(failure().file, F::Circuit);
    EXPECT_EQ(failure().fault, TLibraryFault::Missing);
    EXPECT_EQ(failure().path, files_.Path(F::Circuit));
    EXPECT_TRUE(symbolServes()) << "the other files serve without it";
    EXPECT_FALSE(module_.GetCircuitItems(7, items));
    EXPECT_FALSE(module_.LoadCircuitDataByRowID(1, stream));
    EXPECT_TRUE(module_.CircuitClassNodes().empty());

    // Not SQLite at all.
    {
        // The stream is a temporary, closed before OpenDatabases reads the file.
        std::ofstream(files_.Path(F::Circuit), std::ios::binary) << "This is not a database, only some text.";
    }
    EXPECT_FALSE(module_.OpenDatabases());
    EXPECT_EQ(failure().fault, TLibraryFault::Damaged);
    EXPECT_TRUE(symbolServes());
    // Taken back, the file opens on its own while the others stay open.
    std::filesystem::remove(files_.Path(F::Circuit));
    std::filesystem::rename(files_.Folder() / "circuit.kept", files_.Path(F::Circuit));
    // OpenDatabase opens just this file. The symbol file's connection stays usable, as the next
    // check shows.
    EXPECT_TRUE(module_.OpenDatabase(F::Circuit));
    EXPECT_TRUE(circuitServes());
    EXPECT_TRUE(symbolServes());

    // A symbol file without its class table: every symbol query fails, the circuits serve.
    files_.Exec(F::Symbol, "ALTER TABLE CLASS_DB RENAME TO OLD_CLASS_DB");
    EXPECT_FALSE(module_.OpenDatabases());
    EXPECT_EQ(failure().file, F::Symbol);
    EXPECT_EQ(failure().fault, TLibraryFault::Damaged);
    // Opening checks the symbol file's tables. A missing CLASS_DB fails the whole file, not only
    // the class queries.
    EXPECT_EQ(failure().detail, "it holds no table CLASS_DB");
    EXPECT_TRUE(circuitServes());
    EXPECT_FALSE(module_.SearchSymbolName("", names));
    EXPECT_FALSE(module_.SearchModelNo("", models));
    EXPECT_FALSE(module_.GetClassSymbolIDs("C", list));
    EXPECT_FALSE(module_.LoadSymbolDataByID(1, stream));
    EXPECT_EQ(module_.FindSymbolID("V1"), -1);
    EXPECT_EQ(module_.GetIDBySymbolID("V1"), 0);
    EXPECT_TRUE(module_.SymbolClassNodes().empty());
    EXPECT_EQ(module_.SymbolTableModel(), nullptr);
    // These two lookups throw where the other queries return their failure values.
    EXPECT_THROW(module_.GetSeriesIDByName("x"), TDatabaseError);
    EXPECT_THROW(module_.GetSeriesNameByID("x"), TDatabaseError);
    // Nor a class name in the language in use.
    files_.Exec(F::Symbol, "ALTER TABLE OLD_CLASS_DB RENAME TO CLASS_DB");
    files_.Exec(F::Symbol, "ALTER TABLE CLASS_DB DROP COLUMN NAME_ALL_German_2");
    {
        const LanguageScope german(QStringLiteral("German"));
        // With German in use, opening requires the German class name columns.
        EXPECT_FALSE(module_.OpenDatabases());
        EXPECT_EQ(failure().fault, TLibraryFault::Damaged);
    }
    // A missing column answers the query's failure value.
    files_.Exec(F::Symbol, "ALTER TABLE MODEL_DB DROP COLUMN AREA2");
    // A missing area column does not fail the opening. Only queries made while area 2 is in use
    // fail.
    ASSERT_TRUE(module_.OpenDatabases());
    EXPECT_TRUE(module_.Failures().empty());
    version_.SetUseArea(2);
    EXPECT_FALSE(module_.SearchModelNo("x", models));
    EXPECT_FALSE(module_.SeriesHasModels("S"));
}

// Another connection holds an exclusive lock with an uncommitted rename and commits after 300 ms.
// The module's read must wait for it rather than fail, and then see the new name. The 200 ms bound
// leaves room for timer slack.
TEST_F(DMSymbolTest, AReadDuringAnotherProgramsWriteWaitsAndSucceeds) {
    Symbol(1, "V1", "Valve");
    Open();
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(files_.Path(F::Symbol).c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; UPDATE SYMBOL_DB SET NAME_ALL_English = 'Renamed'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    std::thread commit([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    });
    const auto start = std::chrono::steady_clock::now();
    const QString name = module_.GetSymbolNameByID(1);
    const auto waited = std::chrono::steady_clock::now() - start;
    commit.join();
    sqlite3_close(writer);
    EXPECT_EQ(name, "Renamed");
    EXPECT_GE(waited, std::chrono::milliseconds(200)) << "the read waited for the write";
}

// Each file gets two rows where a lookup reads one, so a statement left unfinished would keep a
// read lock. The raw writer sets no busy wait, so such a lock fails its write at once.
TEST_F(DMSymbolTest, AnotherConnectionCanWriteAfterEachKindOfLookup) {
    Symbol(1, "V1", "Valve", "V", "data");
    Symbol(2, "V1", "Second row of V1");
    Series("S1", "First");
    Series("S1", "First again");
    Model(1, "S1", "A-1", "V1");
    Model(2, "S1", "A-2", "V1");
    // Two class rows, so that even a read made while opening would leave a row unread.
    for (int id : {1, 2})
        files_.Exec(F::Symbol, "INSERT INTO CLASS_DB (id, CLASS_ID, NAME_ALL_English_1) VALUES (?, 'C', 'Valves')",
                    {id});
    for (int i = 0; i < 2; ++i) {
        files_.Exec(F::Circuit, "INSERT INTO Circuit_DB (CLASS_ID, NAME_ALL_English, CIRCUIT_DATA) VALUES (7, 'C', 'x')");
        files_.Exec(F::Parts, "INSERT INTO PARTS_DB (Class_ID, NAME_ALL_English, PARTS_DATA) VALUES ('P', 'T', 'x')");
    }
    io::MemoryStream stream;
    QImage image;
    // Each lookup reads one row and leaves the rest.
    const struct {
        const char* lookup;
        F file;
        std::function<void()> run;
    } cases[] = {
        {"opening", F::Symbol, [] {}},
        {"a symbol's value", F::Symbol, [&] { module_.GetSymbolNameBySymbolID("V1"); }},
        {"a symbol's row", F::Symbol, [&] { module_.FindSymbolID("V1"); }},
        {"a series' name", F::Symbol, [&] { module_.GetSeriesNameByID("S1"); }},
        {"a series' models", F::Symbol, [&] { module_.SeriesHasModels("S1"); }},
        {"a symbol's data", F::Symbol, [&] { module_.LoadSymbolDataBySymbolID("V1", stream); }},
        {"a symbol's picture", F::Symbol, [&] { module_.LoadSymbolImage(1, image); }},
        {"a circuit's data", F::Circuit, [&] { module_.LoadCircuitDataByRowID(1, stream); }},
        {"a part's data", F::Parts, [&] { module_.LoadPartsDataByRowID(1, stream); }},
    };
    const std::map<F, const char*> writes = {{F::Symbol, "UPDATE SERIES_DB SET SERIES_NAME = 'W'"},
                                             {F::Circuit, "UPDATE Circuit_DB SET NAME_ALL_English = 'W'"},
                                             {F::Parts, "UPDATE PARTS_DB SET NAME_ALL_English = 'W'"}};
    // Each case reopens and closes the module, so no lock from an earlier case can fail a later
    // write.
    for (const auto& c : cases) {
        Open();
        c.run();
        // No busy wait: a read lock left behind fails the write at once.
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(files_.Path(c.file).c_str(), &writer), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(writer, writes.at(c.file), nullptr, nullptr, nullptr), SQLITE_OK)
            << c.lookup << ": " << sqlite3_errmsg(writer);
        sqlite3_close(writer);
        module_.CloseDatabases();
    }
}

// After the module has written data and a picture and closed the file, a separate Python sqlite3
// reader must find the file intact. It must also find the journal mode "delete" and all 5000 data
// bytes.
TEST_F(DMSymbolTest, AnotherSQLiteReaderFindsTheFileWrittenHereIntact) {
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "/usr/bin/python3 is not installed";
    Symbol(1, "V1", "Valve");
    Open();
    io::MemoryStream data(std::vector<std::uint8_t>(5000, 7));
    ASSERT_TRUE(module_.SaveSymbolDataByID(1, data));
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(module_.SaveSymbolImage(1, image));
    module_.CloseDatabases();
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sqlite3, sys\n"
                  "c = sqlite3.connect(sys.argv[1])\n"
                  "print(c.execute('PRAGMA integrity_check').fetchone()[0], "
                  "c.execute('PRAGMA journal_mode').fetchone()[0], "
                  "len(c.execute('SELECT SYMBOL_DATA FROM SYMBOL_DB').fetchone()[0]))",
                  QString::fromStdString(files_.Path(F::Symbol).string())});
    // Gives up after 30 seconds, failing the test instead of hanging.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), "ok delete 5000");
}

} // namespace
} // namespace zor::app::test
