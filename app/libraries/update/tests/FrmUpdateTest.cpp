/*
 * Drives the update wizard and the proxy dialog page by page against the loopback test server,
 * with every message box answered from a script. The fixture writes a Version.ini pointing at the
 * server, an old Help/a.txt and a one-line list that offers a new a.txt, then builds the wizard
 * with its connection check and certificate seams replaced. Tests step with Next, run the download
 * and check the page reached, the messages shown, the files left on disk and the log tables;
 * table-driven tests rebuild the form for each case.
 */
#include "update/FrmSetProxy.h"
#include "update/FrmUpdate.h"
#include "update/StagedUpdate.h"

#include "UpdateTempFolder.h"
#include "UpdateTestServer.h"

#include "ini/IniFile.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"
#include "skin/ChildrenOfType.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace zor::app {
namespace {

namespace fs = std::filesystem;
using test::FileText;
using test::UpdateTestServer;
using test::WriteFile;

// Records every message and answers Yes, No or OK from a script (Yes when it runs out).
class ScriptedAnswers final : public IMessageBoxRunner {
public:
    // Used front first; once it runs out, every box gets Yes.
    std::deque<QMessageBox::StandardButton> answers;
    // Each box's text in order, so a test can compare the whole sequence.
    QStringList messages;
    // Runs while the box is open, before it is answered.
    std::function<void()> onMessage;
    QAbstractButton* Run(QMessageBox& box) override {
        messages << box.text();
        if (onMessage)
            onMessage();
        QMessageBox::StandardButton answer = QMessageBox::Yes;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        // A box without the scripted button gets its first button, so an OK-only box still closes.
        return box.button(answer) ? box.button(answer) : box.buttons().value(0);
    }
};

// The default date differs from the 2000-01-01 00:00 time some tests give the local file, so such
// a file is out of date.
std::string Line(const std::string& path, const QByteArray& bytes, const char* date = "2024-01-02 03:04") {
    return path + ";" + date + ";About " + path + ";" + std::to_string(bytes.size()) + ";" +
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

class FrmUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipped, not failed, when the test certificates could not be made.
        if (!test::TestCertificates::Get().error.empty())
            GTEST_SKIP() << test::TestCertificates::Get().error;
        GLanguageName = "English";
        LoadLanguageStrings("English", "Property");
        WriteSettings();
        WriteFile(folders.data / "Help/a.txt", "old a");
        ServeList({Line("Help/a.txt", "new a")});
        server.SetFile("/ZORDraw/Help/a.txt", "new a");
        form.reset(CreateForm<TFrmUpdate>(TUpdateFolders{.install = folders.data, .code = folders.code}));
        form->Seams().online = [this] { return online; };
        form->Seams().caCertificates = test::TestCertificates::Get().ca;
    }
    void TearDown() override {
        form.reset();
        GLanguageName.clear();
    }
    void WriteSettings() {
        // The stored UserPassword lets tests prove it is neither shown on the page nor left in the
        // file.
        WriteFile(folders.data / "Version.ini", "[HTTPURL]\r\nUrl=" + server.BaseUrl().toStdString() +
                                                     "\r\nUserPassword=old-secret\r\n[System]\r\nIniFileVersion=1\r\n");
    }

    // FileCount follows the number of lines; extra is appended as it is, e.g. an [AddFile]
    // section.
    void ServeList(const std::vector<std::string>& lines, const std::string& extra = {}) {
        std::string text = "[FileInfo]\r\nFileCount=" + std::to_string(lines.size()) + "\r\n";
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += "FileName[" + std::to_string(i + 1) + "]=" + lines[i] + "\r\n";
        server.SetFile("/ZORDraw/ZOR_VERSION.ini", QByteArray::fromStdString(text + extra));
    }

    void Next() { form->btnNextClick(); }
    void NextTo(int step) {
        // Never presses Next on the copy page, so a target past stCopyFile stops there and
        // Download waits instead.
        while (form->CurrentStep() < step && form->CurrentStep() < TFrmUpdate::stCopyFile)
            Next();
    }
    // Runs the download until the wizard leaves the copy page.
    int Download() {
        NextTo(TFrmUpdate::stCopyFile);
        // 20-second limit; whatever page is reached is returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->CurrentStep() != TFrmUpdate::stCopyFile; }, 20000));
        return form->CurrentStep();
    }
    template <class W>
    W* Child(const char* name) const {
        return ChildOfType<W>(*form, QString::fromLatin1(name));
    }

    // Members are built in order, and answerScope needs answers; form, declared last, is destroyed
    // before the server and folders it uses.
    test::UpdateFolders folders;
    UpdateTestServer server{true};
    ScriptedAnswers answers;
    TMessageBoxRunnerScope answerScope{answers};
    bool online = true;
    std::unique_ptr<TFrmUpdate> form;
};

TEST_F(FrmUpdateTest, WalksToTheFinishPageWithTheLog) {
    EXPECT_EQ(form->CurrentStep(), TFrmUpdate::stWelcome);
    EXPECT_FALSE(Child<QAbstractButton>("btnBack")->isEnabled());
    Next();
    EXPECT_EQ(Child<QLineEdit>("edtURL")->text(), server.BaseUrl());
    EXPECT_TRUE(Child<QLineEdit>("edtUserPassword")->text().isEmpty()) << "no stored password is read";
    Next();
    EXPECT_EQ(form->InstallFolder().toStdString(), folders.data.string());
    Next();
    EXPECT_EQ(form->CurrentStep(), TFrmUpdate::stBeforeCopyFile);
    // On the page before copying, Next reads Download.
    EXPECT_EQ(Child<QAbstractButton>("btnNext")->text(), "Download");
    EXPECT_EQ(Download(), TFrmUpdate::stFinish);
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
    EXPECT_EQ(FileText(folders.data / "Help/a.txt"), "new a");
    const auto* log = Child<QTableWidget>("sgLog");
    // One row per listed file; columns 1, 2 and 4 hold the file name, the listed third field and
    // the listed date.
    ASSERT_EQ(log->rowCount(), 1);
    EXPECT_EQ(log->item(0, 1)->text(), "a.txt");
    EXPECT_EQ(log->item(0, 2)->text(), "About Help/a.txt");
    EXPECT_EQ(log->item(0, 4)->text(), "2024-01-02 03:04");
    // The label joins the message and the downloaded count with four spaces.
    EXPECT_EQ(Child<QLabel>("lblLog")->text(), GMsg072 + "    1");
    EXPECT_EQ(Child<QLabel>("lblFailedCount")->text(), "0");
    EXPECT_EQ(Child<QAbstractButton>("btnNext")->text(), "Finish");
    EXPECT_FALSE(Child<QAbstractButton>("btnCancel")->isEnabled());
    Next();
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// A file that fails is listed with its reason and counted as failed, not as downloaded.
TEST_F(FrmUpdateTest, TheFinishPageCountsOnlyTheFilesDownloaded) {
    WriteFile(folders.data / "Help/b.txt", "old b");
    ServeList({Line("Help/a.txt", "new a"), Line("Help/b.txt", "new b")});
    // Same 5-byte length as "new b", so only the hash check fails and the old b.txt stays.
    server.SetFile("/ZORDraw/Help/b.txt", "bad b"); // the listed length, another hash
    form->show();
    auto* next = Child<QAbstractButton>("btnNext");
    // Clicks the real button, so its signal path is exercised too.
    while (form->CurrentStep() < TFrmUpdate::stCopyFile)
        QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->CurrentStep() != TFrmUpdate::stCopyFile; }, 20000));
    ASSERT_EQ(form->CurrentStep(), TFrmUpdate::stFinish);
    const auto* log = Child<QTableWidget>("sgLog");
    ASSERT_EQ(log->rowCount(), 2);
    EXPECT_TRUE(log->item(1, 3)->text().startsWith("Failed: "));
    EXPECT_EQ(Child<QLabel>("lblLog")->text(), GMsg072 + "    1");
    EXPECT_EQ(Child<QLabel>("lblFailedCount")->text(), "1");
    EXPECT_EQ(FileText(folders.data / "Help/a.txt"), "new a");
    EXPECT_EQ(FileText(folders.data / "Help/b.txt"), "old b");
}

// The Next button's three texts are read by key, not by the translation walk.
TEST_F(FrmUpdateTest, NextButtonTextsComeFromTheLanguageFile) {
    // Switches to the installed language files; the form is rebuilt so its texts load in Chinese.
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    GLanguageName = "Chinese";
    form.reset(CreateForm<TFrmUpdate>(TUpdateFolders{.install = folders.data, .code = folders.code}));
    form->Seams().online = [this] { return online; };
    form->Seams().caCertificates = test::TestCertificates::Get().ca;
    const auto* next = Child<QAbstractButton>("btnNext");
    EXPECT_EQ(next->text(), QStringLiteral("下一步 >"));
    EXPECT_EQ(next->toolTip(), QStringLiteral("进入下一步"));
    EXPECT_EQ(Child<QAbstractButton>("btnBack")->text(), QStringLiteral("< 上一步"));
    // The three Next texts and tool tips are checked on the first page, before copying and on the
    // finish page.
    NextTo(TFrmUpdate::stBeforeCopyFile);
    EXPECT_EQ(next->text(), QStringLiteral("下载"));
    EXPECT_EQ(next->toolTip(), QStringLiteral("开始下载"));
    EXPECT_EQ(Download(), TFrmUpdate::stFinish);
    EXPECT_EQ(next->text(), QStringLiteral("完成"));
    EXPECT_EQ(next->toolTip(), QStringLiteral("关闭向导"));
}

TEST_F(FrmUpdateTest, LeavingTheFolderPageChecksFolderUrlAndConnection) {
    const QString notAFolder = QString::fromStdString((folders.data / "Help/a.txt").string());
    // Each case breaks one check and expects the wizard to stay on the folder page with exactly
    // that message.
    const struct {
        const char* name;
        std::function<void()> onWebPage;
        std::function<void()> onFolderPage;
        const QString* message;
    } cases[] = {
        {"not a folder", {}, [&] {
             // The chooseFolder seam answers a file's path where a folder is expected.
             form->Seams().chooseFolder = [&](QWidget*, const QString&) { return notAFolder; };
             form->btnChangeFolderClick();
         }, &GMsg064},
        {"empty URL", [&] { Child<QLineEdit>("edtURL")->setText("  "); }, {}, &GMsg063},
        {"offline", {}, [&] { online = false; }, &GMsg065},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have stored its address.
        WriteSettings();
        form.reset(CreateForm<TFrmUpdate>(TUpdateFolders{.install = folders.data, .code = folders.code}));
        form->Seams().online = [this] { return online; };
        // Reset after the offline case, so each case starts online.
        online = true;
        answers.messages.clear();
        Next();
        if (c.onWebPage)
            c.onWebPage();
        NextTo(TFrmUpdate::stSelectPath);
        if (c.onFolderPage)
            c.onFolderPage();
        Next();
        EXPECT_EQ(form->CurrentStep(), TFrmUpdate::stSelectPath);
        EXPECT_EQ(answers.messages, QStringList{*c.message});
    }
}

TEST_F(FrmUpdateTest, DownloadOutcomesAndTheirMessages) {
    const QString failed = QStringLiteral("Download failed!");
    int connectionChecks = -1; // the checks that pass before the computer goes offline
    // a.txt is dated 2000-01-01 00:00 locally while the list dates it 2024, so it is out of date
    // unless arrange lists it with the 2000 date ("all current"), which raises GMsg066. gone.txt
    // is listed but absent, giving GMsg071; b.txt is listed but never served, giving the download
    // failure.
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::deque<QMessageBox::StandardButton> answers;
        QStringList messages;
        int step;
        std::string a; // Help/a.txt afterwards
    } cases[] = {
        {"offline at download", [&] { connectionChecks = 1; }, {}, {GMsgCheckWEBLink}, TFrmUpdate::stCancel, "old a"},
        {"missing program file", [&] { ServeList({Line("Help/a.txt", "new a"), Line("Help/gone.txt", "x")}); }, {}, {GMsg071}, TFrmUpdate::stSelectPath, "old a"},
        {"all current, no", [&] { ServeList({Line("Help/a.txt", "new a", "2000-01-01 00:00")}); }, {QMessageBox::No}, {GMsg066}, TFrmUpdate::stCancel, "old a"},
        {"all current, yes", [&] { ServeList({Line("Help/a.txt", "new a", "2000-01-01 00:00")}); }, {QMessageBox::Yes}, {GMsg066}, TFrmUpdate::stFinish, "new a"},
        {"HEAD fails", [&] { ServeList({Line("Help/b.txt", "bbb", "2000-01-01 00:00")}, "[AddFile]\r\nFileCount=0\r\n"); WriteFile(folders.data / "Help/b.txt", "old b"); }, {}, {failed}, TFrmUpdate::stCancel, "old a"},
        {"database mode", [&] { ini::IniFile(folders.data / "Version.ini").WriteString("DBModle", "DownloadModle", "1"); }, {}, {GMsg074}, TFrmUpdate::stCancel, "old a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in a new data folder holding a copy of the fixture's Version.ini; the
        // swap at the end brings the fixture's folder back.
        test::UpdateFolders fresh;
        std::swap(folders.data, fresh.data);
        WriteFile(folders.data / "Version.ini", FileText(fresh.data / "Version.ini"));
        WriteFile(folders.data / "Help/a.txt", "old a");
        QFile a(QString::fromStdString((folders.data / "Help/a.txt").string()));
        ASSERT_TRUE(a.open(QIODevice::ReadWrite));
        a.setFileTime(QDateTime::fromString("2000-01-01 00:00", "yyyy-MM-dd HH:mm"), QFileDevice::FileModificationTime);
        a.close();
        ServeList({Line("Help/a.txt", "new a")});
        connectionChecks = -1; // online throughout
        c.arrange();
        form.reset(CreateForm<TFrmUpdate>(TUpdateFolders{.install = folders.data, .code = folders.code}));
        form->Seams().caCertificates = test::TestCertificates::Get().ca;
        // connectionChecks-- != 0: from -1 the count only falls, so every check passes; from 1 the
        // first check passes (1 to 0) and the second fails (0 to -1).
        form->Seams().online = [&] { return connectionChecks-- != 0; };
        answers.messages.clear();
        answers.answers = c.answers;
        EXPECT_EQ(Download(), c.step);
        EXPECT_EQ(answers.messages, c.messages);
        EXPECT_EQ(FileText(folders.data / "Help/a.txt"), c.a);
        // Every case, the finished "yes" one included, expects UpdateCount 0.
        EXPECT_EQ(form->UpdateCount(), 0);
        std::swap(folders.data, fresh.data);
    }
}

TEST_F(FrmUpdateTest, ConfirmedCancelMidFileShowsTheCancelPage) {
    // 5000 bytes, so the file is fetched in several ranged requests.
    server.SetFile("/ZORDraw/Help/a.txt", QByteArray(5000, 'n'));
    ServeList({Line("Help/a.txt", QByteArray(5000, 'n'))});
    server.onRequest = [&](const UpdateTestServer::Request& request) {
        // On the range starting at byte 2048 the cancel is queued, so it runs from the wizard's
        // event loop after the request is handled, not inside the server callback.
        if (request.range == "bytes=2048-4096")
            QMetaObject::invokeMethod(form.get(), [&] { form->btnCancelClick(); }, Qt::QueuedConnection);
    };
    // Yes confirms the cancel; GMsg061 must be the only message.
    answers.answers = {QMessageBox::Yes};
    EXPECT_EQ(Download(), TFrmUpdate::stCancel);
    EXPECT_EQ(answers.messages, QStringList{GMsg061});
    EXPECT_EQ(FileText(folders.data / "Help/a.txt"), "old a");
    // Neither the old file nor a staging folder keeps any of the partial download.
    EXPECT_FALSE(fs::exists(StagingFolder(folders.data)));
    EXPECT_EQ(Child<QTableWidget>("sgCancelLog")->rowCount(), 1);
}

TEST_F(FrmUpdateTest, ClosingMidDownloadIsSafe) {
    server.SetFile("/ZORDraw/Help/a.txt", QByteArray(5000, 'n'));
    ServeList({Line("Help/a.txt", QByteArray(5000, 'n'))});
    // SlowDrip keeps the download running long enough to close the form mid-file.
    server.fault = UpdateTestServer::Fault::SlowDrip;
    NextTo(TFrmUpdate::stCopyFile);
    // Waits for a ranged request, i.e. until the file's content is being fetched.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests.empty() && !server.requests.back().range.isEmpty(); }, 20000));
    // Closing and destroying the form with a request open must keep the old file and remove the
    // staging folder.
    form->reject();
    form.reset();
    EXPECT_EQ(FileText(folders.data / "Help/a.txt"), "old a");
    EXPECT_FALSE(fs::exists(StagingFolder(folders.data)));
}

// The proxy password is asked on the page and kept for the session only.
TEST_F(FrmUpdateTest, ProxyPasswordStaysOutOfEveryFile) {
    Next();
    Child<QCheckBox>("cboxUseProxy")->setChecked(true);
    Child<QLineEdit>("edtProxyAddress")->setText("127.0.0.1");
    Child<QLineEdit>("edtProxyPort")->setText("3128");
    Child<QCheckBox>("cboxUserLogin")->setChecked(true);
    EXPECT_TRUE(Child<QLineEdit>("edtUserPassword")->isEnabled());
    Child<QLineEdit>("edtUserName")->setText("me");
    Child<QLineEdit>("edtUserPassword")->setText("pa55word");
    Next();
    const ini::IniFile version(folders.data / "Version.ini");
    EXPECT_EQ(version.ReadString("HTTPURL", "UseProxy", ""), "1");
    EXPECT_EQ(version.ReadString("HTTPURL", "ProxyPort", ""), "3128");
    EXPECT_EQ(version.ReadString("HTTPURL", "UserName", ""), "me");
    // Neither the stored nor the typed password is in Version.ini; the typed one lives only in
    // SessionProxyPassword.
    EXPECT_EQ(FileText(folders.data / "Version.ini").find("old-secret"), std::string::npos);
    EXPECT_EQ(FileText(folders.data / "Version.ini").find("pa55word"), std::string::npos);
    EXPECT_EQ(SessionProxyPassword(), "pa55word");

    TFrmSetProxy* proxy = CreateForm<TFrmSetProxy>(folders.data);
    const std::unique_ptr<TFrmSetProxy> owner(proxy);
    proxy->UrlInfo().proxy = {.useProxy = true, .address = "proxy", .port = "8080", .login = false,
                              .userName = "me", .password = SessionProxyPassword()};
    proxy->show(); // fills the edits from its settings
    EXPECT_EQ(proxy->findChild<QLineEdit*>("edtProxyPort")->text(), "8080");
    EXPECT_FALSE(proxy->findChild<QLineEdit*>("edtUsePassword")->isEnabled());
    proxy->findChild<QCheckBox*>("cboxProxyLogin")->setChecked(true);
    EXPECT_TRUE(proxy->findChild<QLineEdit*>("edtUsePassword")->isEnabled());
    proxy->findChild<QCheckBox*>("cboxUseProxy")->setChecked(false);
    EXPECT_FALSE(proxy->findChild<QLineEdit*>("edtUseName")->isEnabled());
    proxy->findChild<QCheckBox*>("cboxUseProxy")->setChecked(true);
    // A stored password that the write must replace with an empty value.
    WriteFile(folders.data / "System.ini", "[System]\r\nUserPassword=older-secret\r\n");
    proxy->btnOkClick();
    // ProbeWebService answers 1, which keeps the dialog open and unaccepted, while the System.ini
    // keys are still written.
    EXPECT_TRUE(proxy->isVisible()) << "the probe's answer keeps the dialog open";
    EXPECT_FALSE(proxy->Accepted());
    const ini::IniFile system(folders.data / "System.ini");
    EXPECT_EQ(system.ReadString("System", "ProxyAddress", ""), "proxy");
    EXPECT_EQ(system.ReadString("System", "UserLogin", ""), "1");
    EXPECT_EQ(FileText(folders.data / "System.ini").find("secret"), std::string::npos);
    EXPECT_EQ(FileText(folders.data / "System.ini").find("pa55word"), std::string::npos);
    // The password is process-wide, so it is cleared for the tests that follow.
    SessionProxyPassword().clear();
}

} // namespace
} // namespace zor::app
