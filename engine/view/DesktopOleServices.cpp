/*
 * Provides, on Qt, a file-open dialog, the local file paths on the clipboard, and opening a path
 * with the desktop's default application. Paths pass between std::string and QString through
 * QFile's file name encoding in both directions.
 */
#include "view/DesktopOleServices.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace zor {

std::optional<std::string> TDesktopOleServices::ChooseFileToOpen(const std::string& title) {
    const QString path = QFileDialog::getOpenFileName(nullptr, QString::fromStdString(title));
    // A cancelled dialog returns an empty path, which gives no result.
    if (path.isEmpty())
        return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

std::vector<std::string> TDesktopOleServices::LocalFiles() const {
    std::vector<std::string> files;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasUrls())
        return files;
    // Only local file URLs are kept; other URLs are skipped.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return files;
}

bool TDesktopOleServices::OpenWithDefaultApplication(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
}

} // namespace zor
