/*
 * Reads and writes the proxy settings of Version.ini's [HTTPURL] and System.ini's [System]
 * sections through ini::IniFile, and holds two process-wide values: the session's proxy password
 * and the help hook. Reading takes the password from the session; both writers share one helper,
 * so both files get the same keys.
 */
#include "update/UrlInfo.h"

#include "ini/IniFile.h"

namespace zor::app {

namespace {

std::string Std(const QString& text) { return text.toStdString(); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

void WriteProxyKeys(ini::IniFile& file, std::string_view section, const TProxySettings& proxy) {
    // Flags are stored as "1" or "0"; reading treats only "1" as true.
    file.WriteString(section, "UseProxy", proxy.useProxy ? "1" : "0");
    file.WriteString(section, "ProxyAddress", Std(proxy.address));
    file.WriteString(section, "ProxyPort", Std(proxy.port));
    file.WriteString(section, "UserLogin", proxy.login ? "1" : "0");
    file.WriteString(section, "UserName", Std(proxy.userName));
    file.WriteString(section, "UserPassword", "");
}

} // namespace

QString& SessionProxyPassword() {
    // A function-local static, made on first call and shared by every caller for the rest of the
    // process.
    static QString password;
    return password;
}

TProxySettings ReadHttpProxy(const std::filesystem::path& versionIni, QString* url) {
    const ini::IniFile file(versionIni);
    if (url)
        *url = Q(file.ReadString("HTTPURL", "Url", ""));
    return {.useProxy = file.ReadString("HTTPURL", "UseProxy", "") == "1",
            .address = Q(file.ReadString("HTTPURL", "ProxyAddress", "")),
            .port = Q(file.ReadString("HTTPURL", "ProxyPort", "")),
            .login = file.ReadString("HTTPURL", "UserLogin", "") == "1",
            .userName = Q(file.ReadString("HTTPURL", "UserName", "")),
            .password = SessionProxyPassword()};
}

void WriteHttpProxy(const std::filesystem::path& versionIni, const QString& url, const TProxySettings& proxy) {
    ini::IniFile file(versionIni);
    file.WriteString("HTTPURL", "Url", Std(url));
    WriteProxyKeys(file, "HTTPURL", proxy);
}

void WriteSystemProxy(const std::filesystem::path& systemIni, const TProxySettings& proxy) {
    ini::IniFile file(systemIni);
    WriteProxyKeys(file, "System", proxy);
}

int ProbeWebService(const TUrlInfo&) { return 1; }

std::function<void()>& UpdateHelpHook() {
    // Empty until something assigns it; callers test it before calling.
    static std::function<void()> hook;
    return hook;
}

} // namespace zor::app
