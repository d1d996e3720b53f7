#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <map>

namespace zor::app::starter {

// The library's texts in the ten languages, from a UTF-8 table: a header
// "key" and the ten language names, then a key and ten texts per row.
class TStarterNames {
public:
    // Raises TStarterError naming the row for a missing language, a missing
    // or empty text, or a key given twice.
    explicit TStarterNames(const std::filesystem::path& table);

    // The texts of key in the order of LibraryLanguages(); TStarterError for
    // an unknown key, naming who asked.
    const QStringList& Texts(const QString& key, const QString& who) const;
    // The texts of keys joined by '+', each language's joined with its
    // "name_separator" text: "val_32+nc" gives "3/2 valve, normally closed".
    QStringList Joined(const QString& keys, const QString& who) const;

private:
    std::map<QString, QStringList> rows_;
};

} // namespace zor::app::starter
