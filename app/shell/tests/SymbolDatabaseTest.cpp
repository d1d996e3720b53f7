/*
 * Checks that opening the program's symbol database fails with a message naming the file at fault,
 * first when SymbolDB.sqlite is absent and then when it holds no database, and that the built
 * starter library opens and lists symbols.
 */
#include "SymbolDatabase.h"

#include "TempFolder.h"

#include "database/DMSymbol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zor::app::test {
namespace {

namespace fs = std::filesystem;

// Returns the message of the runtime_error the open throws, or an empty string when the open
// succeeds; exceptions of other types pass through.
std::string OpenError(const fs::path& folder) {
    try {
        OpenProgramSymbolDatabase(folder);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

TEST(ProgramSymbolDatabase, OpensTheBuiltLibraryAndNamesWhatStopsIt) {
    zor::test::TempFolder folder("program_symbol_database");
    fs::create_directories(folder.Path() / "Data");
    EXPECT_NE(OpenError(folder.Path()).find("SymbolDB.sqlite is missing"), std::string::npos);

    for (const char* name : {"SymbolDB.sqlite", "CircuitLib.sqlite", "PartsLib.sqlite"})
        std::ofstream(folder.Path() / "Data" / name) << "no library";
    EXPECT_NE(OpenError(folder.Path()).find("SymbolDB.sqlite is damaged"), std::string::npos);
    // Ten bytes is the length of "no library" as written above.
    EXPECT_EQ(fs::file_size(folder.Path() / "Data" / "SymbolDB.sqlite"), 10u) << "a damaged file is left as it was";

    const std::unique_ptr<ISymbolDatabase> database = OpenProgramSymbolDatabase(ZOR_PRISTINE_FOLDER);
    ASSERT_NE(database->Module(), nullptr);
    std::vector<TSymbolNameRow> rows;
    EXPECT_TRUE(database->Module()->SearchSymbolName(QString(), rows));
    EXPECT_FALSE(rows.empty()) << "the starter library lists its symbols";
}

} // namespace
} // namespace zor::app::test
