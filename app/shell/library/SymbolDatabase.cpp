#include "SymbolDatabase.h"

#include "database/DMSymbol.h"

namespace zor::app {

namespace {

class TProgramDatabase final : public ISymbolDatabase {
public:
    TProgramDatabase(const std::filesystem::path& dataFolder, int busyTimeoutMs)
        : module_(dataFolder, nullptr, busyTimeoutMs) {}
    TDMSymbol* Module() override { return &module_; }

private:
    TDMSymbol module_;
};

} // namespace

std::unique_ptr<ISymbolDatabase> OpenSymbolDatabase(const std::filesystem::path& dataFolder, int busyTimeoutMs) {
    auto database = std::make_unique<TProgramDatabase>(dataFolder, busyTimeoutMs);
    // A file left out is for the start to tell; the others serve without it.
    database->Module()->OpenDatabases();
    return database;
}

std::unique_ptr<ISymbolDatabase> OpenProgramSymbolDatabase(const std::filesystem::path& dataFolder) {
    return OpenSymbolDatabase(dataFolder, TLibraryConnection::kBusyTimeoutMs);
}

} // namespace zor::app
