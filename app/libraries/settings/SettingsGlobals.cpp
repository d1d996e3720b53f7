/*
 * Owns the program-wide settings objects, which are made together from one folder and freed with
 * the recent-files list saved first. It also reads Version.ini's DisplayAgree and AboutVersion
 * values into globals, and can clear DisplayAgree.
 */
#include "settings/SettingsGlobals.h"

#include <exception>

namespace zor::app {

std::unique_ptr<TVersion> GVersion;
std::unique_ptr<TCharset> GCharset;
std::unique_ptr<TCADInfo> GCADInfo;
std::unique_ptr<TFileHistory> GFileHistory;
bool GDisplayAgree = true;
QString GAboutVersion;

namespace {

ini::IniFile VersionIni(const std::filesystem::path& folder) {
    return ini::IniFile(folder / "Version.ini");
}

} // namespace

void CreateSettingsGlobals(const std::filesystem::path& folder, bool withFileHistory) {
    GVersion = std::make_unique<TVersion>(folder);
    GCharset = std::make_unique<TCharset>(folder);
    GCADInfo = std::make_unique<TCADInfo>(folder);
    if (withFileHistory)
        GFileHistory =
            std::make_unique<TFileHistory>(folder, [] { return GVersion ? GVersion->GetFileHistoryMax() : 0; });
}

void FreeSettingsGlobals() {
    // The list is written first: its length is one of the settings.
    const std::unique_ptr<TFileHistory> history = std::move(GFileHistory);
    std::exception_ptr failed;
    try {
        if (history)
            history->Save();
    } catch (const FileHistoryError&) {
        failed = std::current_exception();
    }
    GVersion.reset();
    GCharset.reset();
    GCADInfo.reset();
    if (failed)
        std::rethrow_exception(failed);
}

void ReadDisplayAgree(const std::filesystem::path& folder) {
    GDisplayAgree = VersionIni(folder).ReadBool("Version", "DisplayAgree", true);
}

void ClearDisplayAgree(const std::filesystem::path& folder) {
    VersionIni(folder).WriteBool("Version", "DisplayAgree", false);
}

void ReadAboutVersion(const std::filesystem::path& folder) {
    // The raw string passes through SettingText before it is kept.
    GAboutVersion = SettingText(VersionIni(folder).ReadString("Version", "AboutVersion", ""));
}

} // namespace zor::app
