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
// the cause when there can be no module at all.
using TSymbolDatabaseFactory = std::unique_ptr<ISymbolDatabase> (*)(const std::filesystem::path& dataFolder);

// The programs' own factory: the symbol, circuit and parts files of Data/,
// each opened on its own; the module's Failures name those left out.
std::unique_ptr<ISymbolDatabase> OpenProgramSymbolDatabase(const std::filesystem::path& dataFolder);
// The same, waiting busyTimeoutMs for a file another program holds locked.
std::unique_ptr<ISymbolDatabase> OpenSymbolDatabase(const std::filesystem::path& dataFolder, int busyTimeoutMs);

} // namespace zor::app
