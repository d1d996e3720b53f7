#include "FileDialogs.h"

#include "files/ShellFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <pwd.h>
#include <unistd.h>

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

// What a test run leaves for the user, the dialog's settings (its last
// folder and history) and a file put in the trash, stays in the test
// program's own home: a run wrote them into the real one.
TEST(FileDialogsTest, WhatTheTestsLeaveForTheUserStaysOutOfTheRealHome) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const QString realHome = QDir(QString::fromLocal8Bit(user->pw_dir)).canonicalPath() + u'/';
    OnShownDialog([](QFileDialog& dialog) { dialog.reject(); });
    FileDialogs().OpenFileName(nullptr, QStringLiteral("Drawings (*.zord)"));
    const QString settings = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    EXPECT_TRUE(QFileInfo::exists(settings)) << settings.toStdString();

    QTemporaryDir folder;
    const QString thrown = folder.filePath(QStringLiteral("thrown.zord"));
    QFile(thrown).open(QIODevice::WriteOnly);
    ASSERT_TRUE(DeleteToRecycleBin(thrown));
    const QString trashed = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QStringLiteral("/Trash/files/thrown.zord");
    EXPECT_TRUE(QFileInfo::exists(trashed)) << trashed.toStdString();

    for (const QString& left : {settings, trashed}) {
        const QString canonical = QFileInfo(left).canonicalFilePath();
        EXPECT_FALSE(canonical.startsWith(realHome)) << canonical.toStdString();
    }
}

} // namespace
} // namespace zor::app
