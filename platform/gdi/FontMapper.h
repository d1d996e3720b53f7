#pragma once

#include "gdi/Font.h"

#include <QFont>
#include <QStringList>

namespace zor::gdi {

// The installed families to paint a logical font with, best first: the face
// itself when installed, else its stand-in, and always a CJK-capable family
// last so Chinese texts show whatever the face. Needs a QGuiApplication.
QStringList FontFamiliesFor(const Font& font);

// The Qt font for a logical font whose height is not 0: pixel sizes, so the
// result does not depend on the device's resolution.
QFont ToQFont(const Font& font);

} // namespace zor::gdi
