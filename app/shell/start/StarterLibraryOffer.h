#pragma once

#include <QString>

#include <filesystem>

namespace zor::app {

class TDMSymbol;

// Tells once which library files the module left out and why, and offers to
// put aside those that are missing, damaged or no file and take the starter
// library of pristineFolder back in their place; what is taken back is opened
// again. A file another program holds is only told of: it is not damaged.
void OfferStarterLibrary(TDMSymbol& module, const std::filesystem::path& dataFolder,
                         const std::filesystem::path& pristineFolder, const QString& caption);

} // namespace zor::app
