#pragma once

#include "update/UpdateDownloader.h"

#include <QString>

#include <filesystem>
#include <functional>

namespace zor::app {

// The update server and proxy settings shared by the wizard and the proxy dialog.
struct TUrlInfo {
    QString wsdlLocation; // the web-service description
    TProxySettings proxy;
};

// The proxy password typed this session; no file ever holds it.
QString& SessionProxyPassword();

// Reads "HTTPURL" of a Version.ini: the URL and the proxy settings, the
// password from the session.
TProxySettings ReadHttpProxy(const std::filesystem::path& versionIni, QString* url);
// Writes the "HTTPURL" keys; "UserPassword" is written empty, so that a value
// an older version stored is gone. Raises ini::IniError when it cannot write.
void WriteHttpProxy(const std::filesystem::path& versionIni, const QString& url, const TProxySettings& proxy);
// Writes the proxy keys of System.ini's "System" section the same way.
void WriteSystemProxy(const std::filesystem::path& systemIni, const TProxySettings& proxy);

// The proxy dialog's web-service probe. No service protocol is part of this
// system: it makes no call and answers 1.
int ProbeWebService(const TUrlInfo& info);

// The main window's help command, run by F1 in the update dialogs.
std::function<void()>& UpdateHelpHook();

} // namespace zor::app
