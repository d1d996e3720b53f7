/*
 * Checks that the desktop services read file paths from clipboard URLs. An empty clipboard or
 * plain text gives no paths, and a mix of local and web URLs gives only the local paths, in their
 * order. Services hands out this same object as clipboard, file chooser and launcher.
 */
#include "view/DesktopOleServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace zor;

// Files copied in a file manager arrive as URLs; only local files can be
// embedded, in the order they were copied.
TEST(DesktopOleServices, ClipboardGivesTheLocalFilesItsUrlsName) {
    TDesktopOleServices desktop;
    QClipboard& clipboard = *QGuiApplication::clipboard();

    clipboard.clear();
    EXPECT_TRUE(desktop.LocalFiles().empty());
    clipboard.setText(QStringLiteral("/tmp/not/a/url"));
    EXPECT_TRUE(desktop.LocalFiles().empty()) << "plain text is not a file";

    // QClipboard::setMimeData takes ownership of this object, so the test never deletes it.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/valve sheet.pdf")),
                   QUrl(QStringLiteral("https://example.org/cylinder.pdf")),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/Ventil \u00DC.txt"))});
    clipboard.setMimeData(data);
    // The https URL is dropped, and the paths come back as UTF-8 std::strings.
    EXPECT_EQ(desktop.LocalFiles(), (std::vector<std::string>{"/tmp/valve sheet.pdf", "/tmp/Ventil \xC3\x9C.txt"}));

    const TOleServices services = desktop.Services();
    EXPECT_EQ(services.Clipboard, &desktop);
    EXPECT_EQ(services.FileChooser, &desktop);
    EXPECT_EQ(services.Launcher, &desktop);
    clipboard.clear();
}
