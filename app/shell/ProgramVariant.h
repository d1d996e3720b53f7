#pragma once

#include <QString>

#include <cstdint>

// What differs between the drawing program and the symbol tool, defined once
// per program in its own files.
namespace zor::app::variant {

// The application's title from the product's window title.
QString ApplicationTitle(const QString& productTitle);
// The main window's caption.
QString MainCaption();
// Whether the splash is shown at start.
bool ShowsSplash();
// Whether the program keeps the recent-files list.
bool KeepsFileHistory();
// Whether a new connector gets the drawing's extra property names.
bool ConnectorTakesAddedNames();
// Whether another program's user-library change rebuilds this one's tree.
bool FollowsUserLibChanges();
// The program's bit among a command row's programs.
std::uint8_t CommandProgram();

} // namespace zor::app::variant
