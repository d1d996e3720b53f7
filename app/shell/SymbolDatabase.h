#pragma once

#include <filesystem>
#include <memory>

namespace zor::app {

class TDMSymbol;

// The program's library database module, one for the program's life.
class ISymbolDatabase {
public:
    virtual ~ISymbolDatabase() = default;
    // The open module; null where a test stands in for it.
    virtual TDMSymbol* Module() { return nullptr; }
};

// Opens the module over the data folder; raises std::runtime_error naming
// the file and the cause when it cannot.
using TSymbolDatabaseFactory = std::unique_ptr<ISymbolDatabase> (*)(const std::filesystem::path& dataFolder);

// The programs' own factory: the symbol, circuit and parts files of Data/.
std::unique_ptr<ISymbolDatabase> OpenProgramSymbolDatabase(const std::filesystem::path& dataFolder);

} // namespace zor::app
