/*
 * Checks that OpenProgramSymbolDatabase reports a fault for each library file it cannot open,
 * Missing or Damaged, leaves a damaged file untouched, and opens the pristine starter library with
 * no faults.
 */
#include "SymbolDatabase.h"

#include "TempFolder.h"

#include "database/DMSymbol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zor::app::test {
namespace {

namespace fs = std::filesystem;

// Keeps only the fault of each recorded failure, so a test can compare a plain list of faults.
std::vector<TLibraryFault> Faults(const std::unique_ptr<ISymbolDatabase>& database) {
    std::vector<TLibraryFault> faults;
    for (const TLibraryFailure& failure : database->Module()->Failures())
        faults.push_back(failure.fault);
    return faults;
}

TEST(ProgramSymbolDatabase, OpensTheBuiltLibraryAndLeavesOutWhatDoesNotOpen) {
    zor::test::TempFolder folder("program_symbol_database");
    fs::create_directories(folder.Path() / "Data");
    using enum TLibraryFault;
    // With an empty Data folder, all three library files count as Missing.
    EXPECT_EQ(Faults(OpenProgramSymbolDatabase(folder.Path())), (std::vector{Missing, Missing, Missing}));

    // Each file now exists but holds ten bytes of text, so it must count as Damaged rather than
    // Missing.
    for (const char* name : {"SymbolDB.sqlite", "CircuitLib.sqlite", "PartsLib.sqlite"})
        std::ofstream(folder.Path() / "Data" / name) << "no library";
    EXPECT_EQ(Faults(OpenProgramSymbolDatabase(folder.Path())), (std::vector{Damaged, Damaged, Damaged}));
    EXPECT_EQ(fs::file_size(folder.Path() / "Data" / "SymbolDB.sqlite"), 10u) << "a damaged file is left as it was";

    const std::unique_ptr<ISymbolDatabase> database = OpenProgramSymbolDatabase(ZOR_PRISTINE_FOLDER);
    EXPECT_TRUE(Faults(database).empty());
    std::vector<TSymbolNameRow> rows;
    // A search with an empty name must succeed and fill rows.
    EXPECT_TRUE(database->Module()->SearchSymbolName(QString(), rows));
    EXPECT_FALSE(rows.empty()) << "the starter library lists its symbols";
}

} // namespace
} // namespace zor::app::test
