#include "SymbolDatabase.h"

namespace zor::app {

namespace {

class TNoDatabase final : public ISymbolDatabase {};

} // namespace

std::unique_ptr<ISymbolDatabase> OpenProgramSymbolDatabase(const std::filesystem::path&) {
    return std::make_unique<TNoDatabase>();
}

} // namespace zor::app
