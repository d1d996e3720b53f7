#pragma once

#include <QString>
#include <QStringList>

namespace zor::app {

// The drawing named on the command line (the arguments after the program's
// name): one argument is the path as given, several are joined with one
// blank, as a path with a blank split by the caller. Empty when that names no
// existing regular file.
QString DrawingFileArgument(const QStringList& arguments);

} // namespace zor::app
