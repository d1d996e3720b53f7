#pragma once

#include "settings/CADInfo.h"
#include "settings/Charset.h"
#include "settings/FileHistory.h"
#include "settings/Version.h"

#include <QString>

#include <filesystem>
#include <memory>

namespace zor::app {

// The settings objects of the running program, one each, living from before
// the main window until after it.
extern std::unique_ptr<TVersion> GVersion;
extern std::unique_ptr<TCharset> GCharset;
extern std::unique_ptr<TCADInfo> GCADInfo;
extern std::unique_ptr<TFileHistory> GFileHistory; // null in the symbol tool

// Whether the agreement form is shown at start, and the version text of the
// about box (empty when Version.ini has none).
extern bool GDisplayAgree;
extern QString GAboutVersion;

// Creates GVersion (which runs the first-start language routine), GCharset,
// GCADInfo and, when asked, GFileHistory, in this order, over the files in
// folder. A recent-files list that cannot be used lives in memory only.
void CreateSettingsGlobals(const std::filesystem::path& folder, bool withFileHistory);
// Writes GFileHistory's file, then frees them all. When the writing fails
// every object is still freed and the FileHistoryError raised.
void FreeSettingsGlobals();

// Read and clear Version.ini's "DisplayAgree" (default true) into and for
// GDisplayAgree; read "AboutVersion" into GAboutVersion. Each opens the file
// for the call only. ClearDisplayAgree raises ini::IniError when it cannot write.
void ReadDisplayAgree(const std::filesystem::path& folder);
void ClearDisplayAgree(const std::filesystem::path& folder);
void ReadAboutVersion(const std::filesystem::path& folder);

} // namespace zor::app
