/*
 * Loads the tab-separated name table into a map from each key to its texts in LibraryLanguages()
 * order, checking the header and every row as it goes. Texts looks up one key, and Joined builds a
 * compound name from several keys.
 */
#include "starter/StarterNames.h"

#include "database/LibrarySchema.h"
#include "starter/StarterShapes.h"

#include <QFile>

namespace zor::app::starter {

TStarterNames::TStarterNames(const std::filesystem::path& table) {
    QFile file(QString::fromStdString(table.string()));
    if (!file.open(QIODevice::ReadOnly))
        throw TStarterError("The name table cannot be read: " + table.string());
    // Only line ends are cut: a blank last text must still count as a text.
    const QStringList lines =
        QString::fromUtf8(file.readAll()).remove('\r').split('\n', Qt::SkipEmptyParts);
    // The header must be "key" followed by the languages, exactly and in the same order, so cell c
    // of a row holds the text of language c-1.
    if (lines.isEmpty() || lines[0].split('\t') != QStringList{"key"} + LibraryLanguages())
        throw TStarterError("The name table must start with \"key\" and the ten languages: " + table.string());
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split('\t');
        const std::string where = table.filename().string() + " line " + std::to_string(i + 1) + " (" +
                                  cells[0].toStdString() + ")";
        // A row holds the key plus one cell per language; extra tabs and missing tabs both fail.
        if (cells.size() != LibraryLanguages().size() + 1)
            throw TStarterError(where + ": not every language has a text");
        for (int c = 1; c < cells.size(); ++c)
            if (cells[c].trimmed().isEmpty())
                throw TStarterError(where + ": the " + LibraryLanguages()[c - 1].toStdString() + " text is empty");
        // emplace keeps the first entry and reports false for a repeated key, which is treated as
        // an error.
        if (!rows_.emplace(cells[0], cells.mid(1)).second)
            throw TStarterError(where + ": the key is given twice");
    }
}

const QStringList& TStarterNames::Texts(const QString& key, const QString& who) const {
    const auto found = rows_.find(key);
    if (found == rows_.end())
        throw TStarterError(who.toStdString() + ": no texts for \"" + key.toStdString() + "\" in the name table");
    return found->second;
}

// "a+b" yields, per language, text(a) + separator + text(b). The separator is looked up only when
// there is more than one key, and any unknown key throws, naming who.
QStringList TStarterNames::Joined(const QString& keys, const QString& who) const {
    const QStringList parts = keys.split('+');
    QStringList joined = Texts(parts[0], who);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringList& separator = Texts("name_separator", who);
        const QStringList& next = Texts(parts[i], who);
        for (qsizetype l = 0; l < joined.size(); ++l)
            joined[l] += separator[l] + next[l];
    }
    return joined;
}

} // namespace zor::app::starter
