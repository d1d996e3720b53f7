#pragma once

#include <QIcon>
#include <QString>

namespace zor::app {

struct TCommandRow;

// The name of the picture a command's items show: its own, or that of the
// command it runs; empty when it has none.
QString PictureName(const TCommandRow& row);

// The picture itself; null when the command has none.
QIcon CommandPicture(const TCommandRow& row);

} // namespace zor::app
