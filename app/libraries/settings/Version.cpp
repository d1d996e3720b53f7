/*
 * Reads and writes the Version section of a folder's Version.ini through ini::IniFile, touching
 * the file on every getter and setter call so that another program's changes show at the next
 * read. Constructing a TVersion runs InitInstallLanguage: InstallerFile confines the installer's
 * file to the folder, that file's first line is read and the file deleted, and on a first start
 * LanguageOfCode turns the code into the name stored as DefaultLanguageName. SettingText decodes
 * stored UTF-8 for display.
 */
#include "settings/Version.h"

#include <QStringDecoder>

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>

namespace zor::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "Version";
// The first line of a language file is a short number.
constexpr std::streamsize kMaxCodeLine = 256;

// The file the installer named, when it is a regular file inside folder;
// links are followed, so a link leading out of the folder is refused.
std::optional<fs::path> InstallerFile(const fs::path& folder, const std::string& named) {
    if (named.empty())
        return std::nullopt;
    std::error_code ec;
    // canonical needs an existing folder, and resolving it puts canonical paths on both sides of
    // the comparison below.
    const fs::path home = fs::canonical(folder, ec);
    if (ec)
        return std::nullopt;
    // canonical follows every link, so link.txt is judged by where it leads; symlink_status then
    // refuses folders and other non-regular entries.
    const fs::path file = fs::canonical(home / named, ec);
    if (ec || !fs::is_regular_file(fs::symlink_status(file, ec)))
        return std::nullopt;
    // Inside only when all of home matched and file has more: home /x/data and file
    // /x/data/sub/lan.txt leave sub/lan.txt, while /x/out/lan.txt stops at out.
    const auto [inHome, inFile] = std::mismatch(home.begin(), home.end(), file.begin(), file.end());
    if (inHome != home.end() || inFile == file.end())
        return std::nullopt;
    return file;
}

} // namespace

// An unlisted code, 1049 among them, gives the empty name, which InitInstallLanguage still stores.
QString LanguageOfCode(int code) {
    switch (code) {
    case 1000: return QStringLiteral("Russian"); // the installer's code, not 1049
    case 1031: return QStringLiteral("German");
    case 1033: return QStringLiteral("English");
    case 1034: return QStringLiteral("Spanish");
    case 1036: return QStringLiteral("French");
    case 1040: return QStringLiteral("Italian");
    case 1041: return QStringLiteral("Japanese");
    case 1042: return QStringLiteral("Korean");
    case 2052: return QStringLiteral("Chinese");
    case 2070: return QStringLiteral("Portuguese");
    default: return {};
    }
}

QString SettingText(const std::string& bytes) {
    // ConvertInitialBom keeps a leading EF BB BF as U+FEFF instead of dropping it, so a value read
    // and written back keeps its mark.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

TVersion::TVersion(const fs::path& folder) : folder_(folder), ini_(folder / "Version.ini") {
    InitInstallLanguage();
}

QString TVersion::GetAboutVersion() const {
    // ReadAboutVersion leaves GAboutVersion empty for a missing key, unlike this default.
    return SettingText(ini_.ReadString(kSection, "AboutVersion", "1.0.01"));
}
bool TVersion::GetAutoSave() const {
    return ini_.ReadBool(kSection, "AutoSave", false);
}
int TVersion::GetAutoSaveInterval() const {
    return ini_.ReadInteger(kSection, "AutoSaveInterval", 5);
}
QString TVersion::GetDefaultLanguageName() const {
    return SettingText(ini_.ReadString(kSection, "DefaultLanguageName", "English"));
}
int TVersion::GetFileHistoryMax() const {
    return ini_.ReadInteger(kSection, "FileHistoryMax", 5);
}
bool TVersion::GetKeepConnectLineTool() const {
    return ini_.ReadBool(kSection, "KeepConnectLineTool", false);
}
bool TVersion::GetSplashShowSet() const {
    return ini_.ReadBool(kSection, "SplashShowSet", true);
}
int TVersion::GetUseArea() const {
    return ini_.ReadInteger(kSection, "UseArea", 1);
}
int TVersion::GetLanguageFlag(std::string_view language) const {
    return ini_.ReadInteger(kSection, language, 0);
}
bool TVersion::GetAutoBack() const {
    return ini_.ReadBool(kSection, "AutoBack", true);
}
int TVersion::GetTimeInv() const {
    return ini_.ReadInteger(kSection, "TimeInv", 5);
}
bool TVersion::GetAutoBackError() const {
    return ini_.ReadBool(kSection, "AutoBackError", false);
}

void TVersion::SetAutoSave(bool value) {
    ini_.WriteBool(kSection, "AutoSave", value);
}
void TVersion::SetAutoSaveInterval(int value) {
    ini_.WriteInteger(kSection, "AutoSaveInterval", value);
}
void TVersion::SetDefaultLanguageName(const QString& value) {
    // toStdString gives UTF-8, the encoding SettingText decodes, so a leading U+FEFF survives the
    // round trip.
    ini_.WriteString(kSection, "DefaultLanguageName", value.toStdString());
}
void TVersion::SetKeepConnectLineTool(bool value) {
    ini_.WriteBool(kSection, "KeepConnectLineTool", value);
}
void TVersion::SetSplashShowSet(bool value) {
    ini_.WriteBool(kSection, "SplashShowSet", value);
}
void TVersion::SetUseArea(int value) {
    ini_.WriteInteger(kSection, "UseArea", value);
}
void TVersion::SetAutoBackError(bool value) {
    ini_.WriteBool(kSection, "AutoBackError", value);
}

void TVersion::InitInstallLanguage() {
    const std::string named = ini_.ReadString(kSection, "InstallLanPath", "");
    // A missing StartNum reads 0, so it counts as a first start.
    const int startNum = ini_.ReadInteger(kSection, "StartNum", 0);
    const std::optional<fs::path> file = InstallerFile(folder_, named);
    if (!file)
        return;
    std::string line(kMaxCodeLine, '\0');
    {
        std::ifstream in(*file, std::ios::binary);
        if (!in)
            return;
        in.read(line.data(), kMaxCodeLine);
        // A short file sets eof and fail but not bad, so it is still used; on a real read error
        // nothing is deleted.
        if (in.bad())
            return;
        line.resize(static_cast<std::size_t>(in.gcount()));
    }
    // When there is no newline, find gives npos and min turns it into the whole length;
    // 1000\nignored keeps 1000.
    line.resize(std::min(line.find('\n'), line.size()));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::error_code ec;
    // Removed before StartNum or the number is checked, so the file is read at most once; a failed
    // removal is ignored.
    fs::remove(*file, ec);
    if (startNum != 0)
        return;
    const std::optional<std::int32_t> code = ini::ParseInteger(line);
    if (!code)
        return;
    // The name is written before StartNum, so a failure between the two writes leaves StartNum at
    // 0.
    try {
        SetDefaultLanguageName(LanguageOfCode(*code));
        ini_.WriteInteger(kSection, "StartNum", 1);
    } catch (const ini::IniError&) {
        // The first start goes on with the settings as they are.
    }
}

} // namespace zor::app
