#include "FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace zor::app {
namespace {

// Runs `answer` on the real file dialog once it is shown.
void OnShownDialog(const std::function<void(QFileDialog&)>& answer) {
    auto* watch = new QTimer;
    QObject::connect(watch, &QTimer::timeout, [watch, answer] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            watch->stop();
            watch->deleteLater();
            answer(*dialog);
        }
    });
    watch->start(5);
}

std::string Canonical(const QString& folder) {
    return QFileInfo(folder).canonicalFilePath().toStdString();
}

QString TypedName(QFileDialog& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return edit ? edit->text() : QString();
}

// Started from the program's folder, the first dialog of a session offered
// that folder to save into; the user's own folder is offered instead, and a
// folder the user chose is offered again.
TEST(FileDialogsTest, OfferTheUsersFolderNotTheWorkingFolderAndThenTheFolderLastChosen) {
    QTemporaryDir programFolder;
    QTemporaryDir chosen;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(programFolder.path()));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString usersFolder = QDir(documents).exists() ? documents : QDir::homePath();

    QString offered, typed;
    OnShownDialog([&](QFileDialog& dialog) {
        offered = dialog.directory().absolutePath();
        typed = TypedName(dialog);
        dialog.reject();
    });
    EXPECT_TRUE(FileDialogs().SaveFileName(nullptr, QStringLiteral("Drawings (*.zord)"), QStringLiteral("zord"),
                                           QStringLiteral("Circuit1")).isEmpty());
    EXPECT_EQ(Canonical(offered), Canonical(usersFolder));
    EXPECT_NE(Canonical(offered), Canonical(programFolder.path()));
    EXPECT_EQ(typed, u"Circuit1") << "the proposed name stays";

    OnShownDialog([&](QFileDialog& dialog) {
        offered = dialog.directory().absolutePath();
        dialog.reject();
    });
    FileDialogs().OpenFileName(nullptr, QStringLiteral("Drawings (*.zord)"));
    EXPECT_EQ(Canonical(offered), Canonical(usersFolder)) << "opening too";

    // The user goes to a folder of their own and saves there.
    OnShownDialog([&](QFileDialog& dialog) {
        dialog.setDirectory(chosen.path());
        dialog.selectFile(chosen.filePath(QStringLiteral("valves.zord")));
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(FileDialogs().SaveFileName(nullptr, QStringLiteral("Drawings (*.zord)"), QStringLiteral("zord"),
                                         QStringLiteral("Circuit1")),
              chosen.filePath(QStringLiteral("valves.zord")));
    OnShownDialog([&](QFileDialog& dialog) {
        offered = dialog.directory().absolutePath();
        dialog.reject();
    });
    FileDialogs().OpenFileName(nullptr, QStringLiteral("Drawings (*.zord)"));
    EXPECT_EQ(Canonical(offered), Canonical(chosen.path())) << "the folder last chosen";

    QDir::setCurrent(before);
}

} // namespace
} // namespace zor::app
