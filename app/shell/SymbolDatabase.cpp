/*
 * Opens the program's library database module over a data folder, and turns a failed open into an
 * error naming the cause. OpenProgramSymbolDatabase builds the module and opens it. Only on
 * failure does it run OpenFailure, which checks the symbol, circuit and parts files in that order.
 * It reports the first file that is missing or lacks the SQLite header, or else a general message.
 */
#include "SymbolDatabase.h"

#include "database/DMSymbol.h"
#include "database/LibrarySchema.h"

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace zor::app {

namespace {

class TProgramDatabase final : public ISymbolDatabase {
public:
    explicit TProgramDatabase(const std::filesystem::path& dataFolder) : module_(dataFolder) {}
    TDMSymbol* Module() override { return &module_; }
    bool Open() { return module_.OpenDatabases(); }

private:
    TDMSymbol module_;
};

// Whether the file starts as every SQLite database does.
bool HasDatabaseHeader(const std::filesystem::path& path) {
    static constexpr char kHeader[] = "SQLite format 3"; // with its terminating zero, 16 bytes
    char head[sizeof kHeader] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    // A file shorter than the 16 header bytes fails the count check before any comparison is made.
    return in.gcount() == std::streamsize(sizeof head) && std::memcmp(head, kHeader, sizeof head) == 0;
}

// Which file stopped the open, for the one message the start shows.
std::string OpenFailure(const std::filesystem::path& dataFolder) {
    for (const TLibraryFile file : {TLibraryFile::Symbol, TLibraryFile::Circuit, TLibraryFile::Parts}) {
        const std::filesystem::path path = dataFolder / LibraryFileName(file);
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            return "The library database " + path.string() + " is missing.";
        if (!HasDatabaseHeader(path))
            return "The library database " + path.string() + " is damaged or is no library file.";
    }
    // Reached only when all three files exist and carry the header.
    return "The library databases in " + (dataFolder / "Data").string() +
           " cannot be opened: one of them is damaged or is no library file.";
}

} // namespace

std::unique_ptr<ISymbolDatabase> OpenProgramSymbolDatabase(const std::filesystem::path& dataFolder) {
    // If Open fails and the throw follows, the unique_ptr deletes the module.
    auto database = std::make_unique<TProgramDatabase>(dataFolder);
    if (!database->Open())
        throw std::runtime_error(OpenFailure(dataFolder));
    return database;
}

} // namespace zor::app
