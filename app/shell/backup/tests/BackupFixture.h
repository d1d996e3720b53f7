#pragma once

// A shown main window over a data folder of the test's own, with helpers to
// change drawings and to wait for the work timers leave on the event loop.

#include "AutoBackup.h"
#include "AutoSave.h"
#include "DrawingWindowFixture.h"
#include "FrmDrawCAD.h"
#include "ShellFixture.h"
#include "Shell.h"

#include "ProcessStateScope.h"

#include "language/LanguageStrings.h"

#include "com/WideString.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

namespace zor::app::test {

// Counts restarts instead of starting anything.
class TRecordingShell final : public IShell {
public:
    int restarts = 0;
    bool OpenDocument(const QString&) override { return true; }
    bool StartProgram(const std::filesystem::path&, const QStringList&) override { return true; }
    bool MoveToTrash(const QString&) override { return true; }
    bool RestartThis() override {
        ++restarts;
        return true;
    }
};

class BackupTest : public MainWindowShellTest {
protected:
    static com::BString Wide(const fs::path& path) { return com::Utf8ToUtf16(path.string()); }
    fs::path Bak() const { return Home() / "Bak"; }

    static void AddSocket(TFrmDrawCAD& window, double x = 10) {
        com::ComPtr<vecdraft::IElement> socket;
        Check(window.Control().DrawConnectorSocket({x, 10, 0}, socket.Put()));
    }
    static bool IsChange(TFrmDrawCAD& window) {
        com::VARIANT_BOOL changed = com::VARIANT_FALSE;
        Check(window.Control().get_IsChange(&changed));
        return changed != com::VARIANT_FALSE;
    }
    static bool CanUndo(TFrmDrawCAD& window) {
        com::VARIANT_BOOL undo = com::VARIANT_FALSE;
        Check(window.Control().get_EnableUndo(&undo));
        return undo != com::VARIANT_FALSE;
    }
    static int Elements(vecdraft::IVecdraft& control) {
        com::ComPtr<vecdraft::IElements> elements;
        Check(control.get_Elements(elements.Put()));
        std::int32_t count = 0;
        Check(elements->get_Count(&count));
        return count;
    }
    // The bytes a copy-save of the window writes now.
    std::string CopyBytes(TFrmDrawCAD& window) const {
        const fs::path copy = folder_.Path() / "copy.zord";
        Check(window.Control().SaveCopyToFile(Wide(copy)));
        return zor::test::FileText(copy);
    }
    // Turns the event loop until done answers true.
    static void Until(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10'000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Closes the main window normally, answering No to every save question.
    void CloseWithoutSaving(TFrmMain& main) {
        messages.answers.assign(8, QMessageBox::No);
        main.close();
        messages.answers.clear();
    }
    QStringList BakFiles(const QString& pattern) const {
        return QDir(QString::fromStdString(Bak().string())).entryList({pattern}, QDir::Files, QDir::Name);
    }

    // The texts checked are English ones; what the window loads goes with the test.
    zor::test::ValueScope<QString> language_{GLanguageName, QStringLiteral("English")};
    zor::test::ValueScope<QString> title_{GMainTitle, QString()};
    TRecordingShell shell;
    TShellScope shellScope_{shell};
    TScriptedFileDialogs files;
    TFileDialogsScope filesScope_{files};
};

} // namespace zor::app::test
