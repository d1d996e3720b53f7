#pragma once

#include "ini/IniFile.h"

#include <QString>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace zor::app {

// The keys of the language flags the installer writes, one per language.
inline constexpr std::array<std::string_view, 10> kLanguageFlags = {
    "Chinese", "English", "German", "Italian", "Japanese", "Korean", "French", "Portuguese", "Russian", "Spanish"};

// The language name of an installer's language code; empty for an unknown code.
QString LanguageOfCode(int code);

// A settings file's text (UTF-8) as the program shows it. Every character
// stays: a value is no file, so a byte-order mark at its start is part of it.
QString SettingText(const std::string& bytes);

// The program settings in Version.ini, section "Version". Every getter reads
// the file as it is now and answers its default when the file or key is
// missing; every setter writes at once and raises ini::IniError when it cannot.
class TVersion {
public:
    // Opens folder's Version.ini and runs InitInstallLanguage.
    explicit TVersion(const std::filesystem::path& folder);

    QString GetAboutVersion() const;
    bool GetAutoSave() const;
    int GetAutoSaveInterval() const;
    QString GetDefaultLanguageName() const;
    int GetFileHistoryMax() const;
    bool GetKeepConnectLineTool() const;
    bool GetSplashShowSet() const;
    int GetUseArea() const;
    // The stored flag of one of kLanguageFlags.
    int GetLanguageFlag(std::string_view language) const;
    bool GetAutoBack() const;
    int GetTimeInv() const;
    bool GetAutoBackError() const;

    void SetAutoSave(bool value);
    void SetAutoSaveInterval(int value);
    void SetDefaultLanguageName(const QString& value);
    void SetKeepConnectLineTool(bool value);
    void SetSplashShowSet(bool value);
    void SetUseArea(int value);
    void SetAutoBackError(bool value);

    // First start after an installation: the installer's language file (named
    // by "InstallLanPath") is read once and deleted; while "StartNum" is 0 its
    // code sets "DefaultLanguageName" and "StartNum" becomes 1. Only a regular
    // file inside the settings folder is read or deleted. Failures are
    // silent: what was written before stays.
    void InitInstallLanguage();

private:
    std::filesystem::path folder_;
    ini::IniFile ini_;
};

} // namespace zor::app
