#pragma once

#include <filesystem>

namespace zor::app::starter {

// Writes Data/SymbolDB.sqlite, CircuitLib.sqlite and PartsLib.sqlite of the
// starter library into dataFolder's Data/, each beside its target first and
// renamed into place, so a failed run leaves no half library. The texts come
// from the name table. Raises TStarterError naming the row at fault. Needs a
// QGuiApplication (the symbol pictures are drawn with fonts). A symbolCount
// above the starter's own makes a benchmark library: the symbols repeated
// under new IDs up to that many rows (never shipped).
void WriteStarterLibrary(const std::filesystem::path& nameTable, const std::filesystem::path& dataFolder,
                         int symbolCount = 0);

} // namespace zor::app::starter
