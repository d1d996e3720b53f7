#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>

namespace zor::app {

// The three library files, their tables and columns, in one place: the
// module that reads them, the build step that writes the starter library and
// the tests all take them from here.
enum class TLibraryFile { Symbol, Circuit, Parts };
// The three in the order the programs open them.
inline constexpr TLibraryFile kLibraryFiles[] = {TLibraryFile::Symbol, TLibraryFile::Circuit, TLibraryFile::Parts};

// "Data/SymbolDB.sqlite" and its two siblings, relative to the data folder.
std::filesystem::path LibraryFileName(TLibraryFile file);

// The ten languages' suffix spelling, as the column names use it.
const QStringList& LibraryLanguages();
// "English" for a name that is none of the ten (any case), else its spelling.
QString LibraryLanguage(const QString& name);

// The statements that create one file's tables and indexes, in order.
QStringList LibrarySchemaStatements(TLibraryFile file);
// The tables those statements create: what a file must hold to be a library.
QStringList LibraryTables(TLibraryFile file);

// Creates a new file with the schema; fails (with error set) when path exists.
// For the tools that make libraries; the programs never create one.
bool CreateLibraryFile(const std::filesystem::path& path, TLibraryFile file, QString* error);

} // namespace zor::app
