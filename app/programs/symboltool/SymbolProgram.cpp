/*
 * Gives the symbol tool its title, caption, window and command program code, and makes a single
 * TSymbolProgram the linked program.
 */
#include "SymbolProgram.h"
#include "ProgramVariant.h"
#include "CommandTable.h"
#include "SymbolWindow.h"

namespace zor::app {

// For a product title "P" this returns "P - Symbol creation tool".
QString TSymbolProgram::ApplicationTitle(const QString& productTitle) const {
    return productTitle + QStringLiteral(" - Symbol creation tool");
}

QString TSymbolProgram::MainCaption() const {
    return QStringLiteral("Tool");
}

std::unique_ptr<IProgramWindow> TSymbolProgram::MakeWindow(TFrmMain& main) const {
    return std::make_unique<TSymbolWindow>(main);
}

std::uint8_t TSymbolProgram::CommandProgram() const {
    return cpSymbolTool;
}

// The function-local static is built on the first call, and the same instance is returned on every
// call after that.
const IProgram& variant::LinkedProgram() {
    static const TSymbolProgram program;
    return program;
}

} // namespace zor::app
