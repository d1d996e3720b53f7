#pragma once

class QIcon;
class QPainter;
class QRect;
class QString;

namespace zor {

// An embedded file as desktops show a file: the icon of its type with its
// name under it on one or two lines, laid out for a 96 x 64 picture and
// scaled to fit bounds. A null icon is replaced by a plain document drawn
// here. Draws on what is there: the caller fills the background.
void DrawPackagePicture(QPainter& painter, const QRect& bounds, const QString& fileName, const QIcon& icon);

// The desktop icon theme's icon for a file of that name; null when the theme
// has none or there is no desktop to ask.
QIcon FileTypeIcon(const QString& fileName);

} // namespace zor
