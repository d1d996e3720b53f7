// Settings files found to lose values once: each value read and written back
// through the settings objects reads back the same.

#include "settings/SettingsGlobals.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace zor::app {
namespace {

namespace fs = std::filesystem;

// One setting of Version.ini, as text, through its getter and setter.
struct Setting {
    // Used only to label the trace of a failing check.
    const char* name;
    std::function<QString(const TVersion&)> get;
    std::function<void(TVersion&, const QString&)> set;
};

// Only settings with a setter are listed; a bool reads back through QString::number as 0 or 1, and
// its setter takes any non-zero number as true.
const Setting kSettings[] = {
    {"AutoSave", [](const TVersion& v) { return QString::number(v.GetAutoSave()); },
     [](TVersion& v, const QString& s) { v.SetAutoSave(s.toInt() != 0); }},
    {"AutoSaveInterval", [](const TVersion& v) { return QString::number(v.GetAutoSaveInterval()); },
     [](TVersion& v, const QString& s) { v.SetAutoSaveInterval(s.toInt()); }},
    {"DefaultLanguageName", [](const TVersion& v) { return v.GetDefaultLanguageName(); },
     [](TVersion& v, const QString& s) { v.SetDefaultLanguageName(s); }},
    {"KeepConnectLineTool", [](const TVersion& v) { return QString::number(v.GetKeepConnectLineTool()); },
     [](TVersion& v, const QString& s) { v.SetKeepConnectLineTool(s.toInt() != 0); }},
    {"SplashShowSet", [](const TVersion& v) { return QString::number(v.GetSplashShowSet()); },
     [](TVersion& v, const QString& s) { v.SetSplashShowSet(s.toInt() != 0); }},
    {"UseArea", [](const TVersion& v) { return QString::number(v.GetUseArea()); },
     [](TVersion& v, const QString& s) { v.SetUseArea(s.toInt()); }},
    {"AutoBackError", [](const TVersion& v) { return QString::number(v.GetAutoBackError()); },
     [](TVersion& v, const QString& s) { v.SetAutoBackError(s.toInt() != 0); }},
};

// Every value, the agreement flag last.
std::vector<std::string> ReadEvery(const TVersion& version, const fs::path& folder) {
    std::vector<std::string> values;
    for (const Setting& setting : kSettings)
        values.push_back(setting.get(version).toStdString());
    // Reading into the global GDisplayAgree, then copying it, makes the list show the file as it
    // is now.
    ReadDisplayAgree(folder);
    values.push_back(GDisplayAgree ? "1" : "0");
    return values;
}

// Each write on the file as found: the value written reads back, and every
// other value stays.
TEST(SettingsDamagedFile, AValueWrittenBackLeavesEveryValueAsRead) {
    for (const char* name : {"last-line-lone-cr-value-lost", "display-agree-not-cleared"}) {
        const test::TempFolder folder("zor_settings_damaged");
        // Built before any fixture is copied in; fresh swaps the file beneath it, which works
        // because every getter reads the file on each call.
        TVersion version(folder.Path());
        const auto fresh = [&] {
            // overwrite_existing restores the fixture's bytes before every write, so each write is
            // tried on the file as found, not on one already rewritten.
            fs::copy_file(fs::path(ZOR_FIXTURES_DIR) / "damaged/settings_ini" / name, folder / "Version.ini",
                          fs::copy_options::overwrite_existing);
            return ReadEvery(version, folder.Path());
        };
        for (const Setting& setting : kSettings) {
            SCOPED_TRACE(std::string(name) + ", " + setting.name);
            const std::vector<std::string> read = fresh();
            // Writes back the value just read; the whole list, DisplayAgree included, must match
            // what fresh read.
            setting.set(version, setting.get(version));
            EXPECT_EQ(ReadEvery(version, folder.Path()), read);
        }
        SCOPED_TRACE(std::string(name) + ", DisplayAgree");
        std::vector<std::string> read = fresh();
        ClearDisplayAgree(folder.Path());
        // The last entry is DisplayAgree's, the only one that clearing may change.
        read.back() = "0";
        EXPECT_EQ(ReadEvery(version, folder.Path()), read) << "the agreement is not asked again";
    }
}

} // namespace
} // namespace zor::app
