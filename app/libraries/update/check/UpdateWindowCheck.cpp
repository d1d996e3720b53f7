// Shows every page of the update wizard and the proxy dialog in English and
// Chinese against the loopback test server, and saves what the screen shows
// into the folder given as the argument. Run under a real (or virtual) X
// server: xvfb-run ./update_window_check <folder>
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"
#include "update/FrmSetProxy.h"
#include "update/FrmUpdate.h"

#include "UpdateTestServer.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <fstream>

using namespace zor::app;

namespace {

// Answers every box with Yes, or its first button when it has no Yes, so no box blocks the run.
class AnswerYes final : public IMessageBoxRunner {
public:
    QAbstractButton* Run(QMessageBox& box) override {
        return box.button(QMessageBox::Yes) ? box.button(QMessageBox::Yes) : box.buttons().value(0);
    }
};

// On timeout it only reports and goes on, so the later screenshots are still taken.
void Wait(const std::function<bool()>& done, const char* what) {
    if (!QTest::qWaitFor(done, 60000))
        std::fprintf(stderr, "gave up waiting for %s\n", what);
}

void Save(QWidget& widget, const QString& file) {
    // qWait processes events for 300 ms so the window is painted before the grab; grabbing window
    // 0 takes the screen area under the frame, title bar included.
    QTest::qWait(300);
    const QRect area = widget.frameGeometry();
    if (!widget.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file))
        std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
}

// A full five-field list line with the size and SHA-256 of bytes, so the file passes the checks
// needed before fetching; the date is fixed.
std::string Line(const std::string& path, const QByteArray& bytes) {
    return path + ";2024-01-02 03:04;" + path + " of the update;" + std::to_string(bytes.size()) + ";" +
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

// A wizard over a fresh folder, shown.
std::unique_ptr<TFrmUpdate> Wizard(const QTemporaryDir& folder, zor::test::UpdateTestServer& server) {
    const std::filesystem::path data = folder.path().toStdString();
    // The old guide.bin is present, so its [FileInfo] entry is to be updated; notes.txt is absent,
    // so its [AddFile] entry is fetched. Install and code share one folder.
    std::filesystem::create_directories(data / "Help");
    std::ofstream(data / "Version.ini") << "[HTTPURL]\r\nUrl=" << server.BaseUrl().toStdString() << "\r\n";
    std::ofstream(data / "Help/guide.bin") << "old";
    std::unique_ptr<TFrmUpdate> form(CreateForm<TFrmUpdate>(TUpdateFolders{.install = data, .code = data}));
    // The seams stand in for the connection check and trust the test server's certificate
    // authority.
    form->Seams().online = [] { return true; };
    form->Seams().caCertificates = zor::test::TestCertificates::Get().ca;
    form->move(40, 40);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        std::fprintf(stderr, "the wizard was not shown\n");
    return form;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: update_window_check <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!zor::test::TestCertificates::Get().error.empty()) {
        std::fprintf(stderr, "%s\n", zor::test::TestCertificates::Get().error.c_str());
        return 1;
    }
    AnswerYes yes;
    const TMessageBoxRunnerScope answers(yes);
    const TLanguageFolderScope languages(ZOR_LANGUAGE_DIR);
    const QByteArray guide(40000, 'g');
    for (const char* language : {"English", "Chinese"}) {
        GLanguageName = language;
        LoadLanguageStrings(GLanguageName, "Property");
        // A new server for each language, serving a list with guide.bin in [FileInfo] and
        // notes.txt in [AddFile].
        zor::test::UpdateTestServer server(true);
        server.SetFile("/ZORDraw/ZOR_VERSION.ini",
                       QByteArray::fromStdString("[FileInfo]\r\nFileCount=1\r\nFileName[1]=" +
                                                 Line("Help/guide.bin", guide) +
                                                 "\r\n[AddFile]\r\nFileCount=1\r\nFileName[1]=" +
                                                 Line("Help/notes.txt", "notes") + "\r\n"));
        server.SetFile("/ZORDraw/Help/guide.bin", guide);
        // The listed notes are 5 bytes; these 11 differ in size and hash.
        server.SetFile("/ZORDraw/Help/notes.txt", "other notes"); // fails its check: shown in the log
        const QString prefix = out + "/" + language + "-";
        {
            QTemporaryDir folder;
            auto form = Wizard(folder, server);
            // Each page is saved before Next; the fourth Next leaves the page before copying and
            // starts the download.
            for (int step = 1; step <= 4; ++step) {
                Save(*form, prefix + QString::number(step) + ".png");
                form->btnNextClick();
            }
            // SlowDrip slows the answers so the copy page can be captured while files are still
            // arriving.
            server.fault = zor::test::UpdateTestServer::Fault::SlowDrip;
            Wait([&] { return server.requests.size() > 4; }, "the first ranges");
            Save(*form, prefix + "5.png");
            Wait([&] { return form->CurrentStep() == TFrmUpdate::stFinish; }, "the finish page");
            server.fault = zor::test::UpdateTestServer::Fault::None;
            Save(*form, prefix + "6.png");
        }
        {
            QTemporaryDir folder;
            // Set before the wizard, so the download is slow from its first request.
            server.fault = zor::test::UpdateTestServer::Fault::SlowDrip;
            auto form = Wizard(folder, server);
            while (form->CurrentStep() < TFrmUpdate::stCopyFile)
                form->btnNextClick();
            // Cancel comes three requests after the copy page is reached, so it lands
            // mid-download; the runner answers Yes to any question it raises.
            const std::size_t before = server.requests.size();
            Wait([&] { return server.requests.size() > before + 3; }, "the first ranges");
            form->btnCancelClick();
            Wait([&] { return form->CurrentStep() == TFrmUpdate::stCancel; }, "the cancel page");
            server.fault = zor::test::UpdateTestServer::Fault::None;
            Save(*form, prefix + "7.png");
        }
        {
            QTemporaryDir folder;
            // The proxy dialog gets its settings in memory; show fills its edits from them before
            // the screenshot.
            std::unique_ptr<TFrmSetProxy> proxy(CreateForm<TFrmSetProxy>(folder.path().toStdString()));
            proxy->UrlInfo().proxy = {.useProxy = true, .address = "proxy.example.com", .port = "3128",
                                      .login = true, .userName = "draftsman", .password = "secret"};
            proxy->move(40, 40);
            proxy->show();
            if (!QTest::qWaitForWindowExposed(proxy.get()))
                std::fprintf(stderr, "the proxy dialog was not shown\n");
            Save(*proxy, prefix + "proxy.png");
        }
    }
    return 0;
}
