#pragma once

#include <filesystem>
#include <memory>

namespace zor::app {

// The program's library database module, one for the program's life.
class ISymbolDatabase {
public:
    virtual ~ISymbolDatabase() = default;
};

// Opens the module over the data folder; raises std::runtime_error naming
// the file and the cause when it cannot.
using TSymbolDatabaseFactory = std::unique_ptr<ISymbolDatabase> (*)(const std::filesystem::path& dataFolder);

// The programs' own factory. The databases are not part of the program yet:
// it makes an empty module that opens nothing.
std::unique_ptr<ISymbolDatabase> OpenProgramSymbolDatabase(const std::filesystem::path& dataFolder);

} // namespace zor::app
