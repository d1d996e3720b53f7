#pragma once

#include <QImage>
#include <QString>

namespace zor::app {

// The agreement text as a picture, 500 pixels wide: the language's title
// over the terms, with white rows between paragraphs where a printout may
// split. height 0: as high as the text needs.
QImage DrawAgreementPicture(const QString& languageName, int height = 0);

// The splash picture, 496 x 320.
QImage DrawSplashPicture(const QString& version);

} // namespace zor::app
