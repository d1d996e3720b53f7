/*
 * Rebuilds a drawing path from the arguments and keeps it only when it names a regular file.
 */
#include "CommandLine.h"

#include <QFileInfo>

namespace zor::app {

QString DrawingFileArgument(const QStringList& arguments) {
    if (arguments.isEmpty())
        return {};
    const QString path = arguments.join(QLatin1Char(' '));
    const QFileInfo file(path);
    return file.isFile() ? path : QString();
}

} // namespace zor::app
