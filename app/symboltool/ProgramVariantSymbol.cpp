/*
 * Answers the program-variant questions for the symbol tool: its title gets a fixed suffix, and
 * splash, file history, connector names and following user-library changes are all switched off.
 */
#include "ProgramVariant.h"

#include "CommandTable.h"

namespace zor::app::variant {

QString ApplicationTitle(const QString& productTitle) {
    return productTitle + QStringLiteral(" - Symbol creation tool");
}

QString MainCaption() {
    return QStringLiteral("Tool");
}

bool ShowsSplash() {
    return false;
}

bool KeepsFileHistory() {
    return false;
}

bool ConnectorTakesAddedNames() {
    return false;
}

bool FollowsUserLibChanges() {
    return false;
}

std::uint8_t CommandProgram() {
    return cpSymbolTool;
}

} // namespace zor::app::variant
