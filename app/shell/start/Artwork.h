#pragma once

#include <QImage>
#include <QString>

namespace zor::app {

// The agreement text as a picture, 500 pixels wide: the title over the
// terms, both in the language's words (English where its file has none), with white rows between paragraphs where a printout may
// split. height 0: as high as the text needs.
QImage DrawAgreementPicture(const QString& languageName, int height = 0);

// The splash picture, 496 x 320, with the program's subtitle and version.
QImage DrawSplashPicture(const QString& version, const QString& subtitle);

} // namespace zor::app
