/*
 * The drawing program's variant answers: the product title unchanged, the caption Main, and yes to
 * the splash, file history, connector names and user library changes.
 */
#include "ProgramVariant.h"

#include "CommandTable.h"

namespace zor::app::variant {

QString ApplicationTitle(const QString& productTitle) {
    return productTitle;
}

QString MainCaption() {
    return QStringLiteral("Main");
}

bool ShowsSplash() {
    return true;
}

bool KeepsFileHistory() {
    return true;
}

bool ConnectorTakesAddedNames() {
    return true;
}

bool FollowsUserLibChanges() {
    return true;
}

std::uint8_t CommandProgram() {
    return cpDrawing;
}

} // namespace zor::app::variant
