#pragma once

#include <QIcon>
#include <QString>

namespace zor::app {

// The pictures of the commands, built into the program: those of the icon
// theme the build took them from and those drawn for this program. Each
// name's icon is made once; its file is read when it is first drawn. An
// unknown name gives a null icon.
QIcon Picture(const QString& name);

// Whether the program holds a picture of that name.
bool HasPicture(const QString& name);

} // namespace zor::app
