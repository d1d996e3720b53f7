// Writes the agreement pictures of the ten languages into a folder, their
// texts from the language files of another.
#include "Artwork.h"

#include "language/LanguageFile.h"
#include "settings/Version.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <picture folder> <language file folder>\n", argv[0]);
        return 2;
    }
    const zor::app::TLanguageFolderScope texts(argv[2]);
    for (std::string_view language : zor::app::kLanguageFlags) {
        const QString name = QString::fromLatin1(language.data(), static_cast<qsizetype>(language.size()));
        const QString file = QString::fromLocal8Bit(argv[1]) + u'/' + name + QStringLiteral(".bmp");
        if (!zor::app::DrawAgreementPicture(name).save(file, "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
