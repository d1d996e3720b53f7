/*
 * Finds a command's picture name, falling back to the command its row runs, and loads the picture
 * by that name.
 */
#include "CommandPictures.h"

#include "CommandTable.h"

#include "Pictures.h"

namespace zor::app {

QString PictureName(const TCommandRow& row) {
    const char* name = row.picture;
    // Only one step is followed: if the row it runs has no picture either, or no row has that id,
    // the name stays empty.
    if (!*name && *row.runs)
        if (const TCommandRow* runs = FindCommandRow(row.runs))
            name = runs->picture;
    return QString::fromLatin1(name);
}

QIcon CommandPicture(const TCommandRow& row) {
    const QString name = PictureName(row);
    return name.isEmpty() ? QIcon() : Picture(name);
}

} // namespace zor::app
