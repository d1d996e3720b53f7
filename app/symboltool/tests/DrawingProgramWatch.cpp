// A drawing program's main window in a process of its own, for the symbol
// tool's tests: shown over the data folder given, it lists the user-library
// folder given and prints a line with its tree and its list whenever either
// changes. Dialogs are answered with a cancel; it runs until it is ended.

#include "FrmMain.h"
#include "ModalRunner.h"
#include "ProgramVariant.h"
#include "UserLibPane.h"

#include "language/LanguageFile.h"
#include "language/MessageDlg.h"
#include "registration/RegisterControl.h"
#include "settings/SettingsGlobals.h"

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <string>

namespace {

using namespace zor::app;

// Every dialog run through this runner returns 0 at once, which QDialog reads as rejected.
class TCancelDialogs final : public IModalDialogRunner {
public:
    int Run(QDialog&) override { return 0; }
};

// No button is reported as clicked for any message box.
class TCancelMessages final : public IMessageBoxRunner {
public:
    QAbstractButton* Run(QMessageBox&) override { return nullptr; }
};

// Depth first, each folder's path before its subfolders': A, then A/B, then C.
void Folders(const QTreeWidgetItem* node, const QString& above, QStringList& out) {
    for (int i = 0; i < node->childCount(); ++i) {
        const QString path = above + node->child(i)->text(0);
        out << path;
        Folders(node->child(i), path + u'/', out);
    }
}

// "tree=A,A/B list=x.dat,y.dat"
QString State(TUserLibPane& pane) {
    QStringList folders;
    // Without a root the tree part of the line stays empty.
    if (const QTreeWidgetItem* root = pane.Root())
        Folders(root, {}, folders);
    QStringList entries;
    for (int i = 0; i < pane.LvUserLib->count(); ++i)
        if (const TUserLibData* entry = pane.Entry(pane.LvUserLib->item(i)))
            entries << QFileInfo(entry->dataPath).fileName();
    // Sorted, so the list's display order alone never changes the line.
    entries.sort();
    return QStringLiteral("tree=%1 list=%2").arg(folders.join(u','), entries.join(u','));
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Exit code 2 for wrong arguments, 3 when the control cannot be registered.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data folder> <listed folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path home = argv[1];
    const QString listed = QString::fromLocal8Bit(argv[2]);
    TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    TCancelDialogs dialogs;
    TModalDialogRunnerScope dialogScope(dialogs);
    TCancelMessages messages;
    TMessageBoxRunnerScope messageScope(messages);
    std::string error;
    if (!RegisterControl(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
    }
    // The settings globals exist before the window and are freed only after the block below has
    // destroyed it.
    CreateSettingsGlobals(home, variant::KeepsFileHistory());
    int result = 0;
    {
        TFrmMain main(TFrmMain::TOptions{.dataFolder = home, .arguments = {}});
        main.SetCaption(QStringLiteral("Main"));
        main.show();
        TUserLibPane& pane = *main.UserLib();
        // Selects the top-level folder whose text equals the one given; with several, the last
        // match stays selected, and with none the selection is left as it is.
        for (int i = 0; pane.Root() && i < pane.Root()->childCount(); ++i)
            if (pane.Root()->child(i)->text(0) == listed)
                pane.TvUserLib->setCurrentItem(pane.Root()->child(i));
        QString last;
        QTimer poll;
        // The first tick always prints, since a state line is never empty; later ticks print only
        // on a change.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const QString now = State(pane);
            if (now == last)
                return;
            last = now;
            // Flushed at once so a process reading the pipe sees each line as it is printed.
            std::printf("%s\n", qPrintable(now));
            std::fflush(stdout);
        });
        // Polled every 5 ms until the application's event loop ends.
        poll.start(5);
        result = application.exec();
    }
    FreeSettingsGlobals();
    return result;
}
