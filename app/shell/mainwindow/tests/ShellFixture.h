#pragma once

// A data folder of its own with the English and Japanese agreement pictures,
// a registry of its own, and scripted answers for modal dialogs and message
// boxes, which record what was shown.

#include "Artwork.h"
#include "FrmMain.h"
#include "ModalRunner.h"

#include "FileText.h"
#include "ScopedEnv.h"
#include "TempFolder.h"

#include "language/LanguageFile.h"
#include "language/MessageDlg.h"
#include "registration/RegisterControl.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace zor::app::test {

namespace fs = std::filesystem;

class TScriptedDialogs final : public IModalDialogRunner {
public:
    // By object name, else by class name; a dialog without an action is rejected.
    std::map<QString, std::function<int(QDialog&)>> actions;
    QStringList shown;

    int Run(QDialog& dialog) override {
        const QString name =
            dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className()) : dialog.objectName();
        shown << name;
        const auto action = actions.find(name);
        return action == actions.end() ? int(QDialog::Rejected) : action->second(dialog);
    }
};

class TScriptedMessages final : public IMessageBoxRunner {
public:
    std::deque<QMessageBox::StandardButton> answers;
    QStringList texts;

    QAbstractButton* Run(QMessageBox& box) override {
        texts << box.text();
        if (answers.empty())
            return nullptr;
        const QMessageBox::StandardButton answer = answers.front();
        answers.pop_front();
        return box.button(answer);
    }
};

class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        fs::create_directories(Home() / "Language");
        for (const char* language : {"English", "Japanese"})
            DrawAgreementPicture(QString::fromLatin1(language))
                .save(QString::fromStdString((Home() / "Language" / (std::string(language) + ".bmp")).string()), "BMP");
        WriteVersion("");
    }

    fs::path Home() const { return folder_.Path() / "home"; }
    fs::path Registry() const { return folder_.Path() / "registry.reg"; }
    // Version.ini with the installer's section and the given lines after it.
    void WriteVersion(const std::string& lines) const {
        std::ofstream(Home() / "Version.ini") << "[Version]\r\nEnglish=1\r\nJapanese=1\r\n" << lines;
    }
    std::string VersionText() const { return zor::test::FileText(Home() / "Version.ini"); }

    zor::test::TempFolder folder_{"zor_shell"};
    zor::test::ScopedEnv registryEnv_{"ZORDRAW_REGISTRY", (folder_.Path() / "registry.reg").c_str()};
    // The programs' messages stay among the test's own windows.
    zor::test::ScopedEnv channelEnv_{"ZOR_CHANNEL_FOLDER", (folder_.Path() / "channel").c_str()};
    TLanguageFolderScope languages_{ZOR_LANGUAGE_DIR};
    TScriptedDialogs dialogs;
    TModalDialogRunnerScope dialogScope_{dialogs};
    TScriptedMessages messages;
    TMessageBoxRunnerScope messageScope_{messages};
};

// A shell with the control registered, for tests of the main window.
class MainWindowShellTest : public ShellTest {
protected:
    MainWindowShellTest() {
        std::string error;
        EXPECT_TRUE(RegisterControl(&error)) << error;
    }
    std::unique_ptr<TFrmMain> Main(QStringList arguments = {}) {
        auto main = std::make_unique<TFrmMain>(TFrmMain::TOptions{
            .dataFolder = Home(), .arguments = arguments, .programFolder = ProgramFolder()});
        main->SetCaption(QStringLiteral("Main"));
        return main;
    }
    // The installed documents' folder, apart from the data folder.
    fs::path ProgramFolder() const { return Home() / "program"; }
    std::unique_ptr<TFrmMain> Shown() {
        auto main = Main();
        main->show();
        return main;
    }
};

} // namespace zor::app::test
