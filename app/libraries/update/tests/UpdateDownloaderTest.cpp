/*
 * Tests the update downloader against a local test server over plain HTTP and TLS. Each test gets
 * a fixture with its own data and code folders. Serve publishes a version list and the file bytes,
 * then returns the same list parsed, with every file marked to fetch. Run and RunList wait on the
 * downloader's callbacks in a local event loop capped at 20 seconds. The tests check which
 * requests reached the server, what landed in the live folders, the staging folders and the log,
 * and that links, untrusted servers, plain HTTP to other hosts and the proxy login are handled.
 */
#include "update/StagedUpdate.h"
#include "update/UpdateDownloader.h"
#include "update/UpdateFiles.h"

#include "UpdateTempFolder.h"
#include "UpdateTestServer.h"

#include "ini/IniFile.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace zor::app {
namespace {

namespace fs = std::filesystem;
using test::FileText;
using test::UpdateTestServer;
using test::WriteFile;
using Fault = UpdateTestServer::Fault;

// Fills size bytes with a fixed pattern, so a test can rebuild the expected content without
// keeping a copy; the seed term changes every byte. For seed 0, bytes 0, 1 and 2 are 0, 131 and
// 262 & 0xff = 6.
QByteArray Bytes(int size, int seed = 0) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed * 7 + i / 256) & 0xff);
    return bytes;
}

// One file the server offers and the list describes.
struct Served {
    std::string path; // relative, as listed
    QByteArray bytes;
};

// A list line for each file with its real size and hash.
std::string ListText(const std::vector<Served>& files) {
    // List lines use CRLF and number files from 1. Each FileName line holds
    // path;time;info;size;SHA-256 hex, so a list built from the served bytes always agrees with
    // the server unless a test edits the parsed copy.
    std::string text = "[FileInfo]\r\nFileCount=" + std::to_string(files.size()) + "\r\n";
    for (std::size_t i = 0; i < files.size(); ++i)
        text += "FileName[" + std::to_string(i + 1) + "]=" + files[i].path + ";2024-01-02 03:04;Info " +
                std::to_string(i + 1) + ";" + std::to_string(files[i].bytes.size()) + ";" +
                QCryptographicHash::hash(files[i].bytes, QCryptographicHash::Sha256).toHex().toStdString() + "\r\n";
    return text;
}

// Skips every test when the test certificates cannot be loaded, since several cases need TLS.
class UpdateDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const test::TestCertificates& certificates = test::TestCertificates::Get();
        if (!certificates.error.empty())
            GTEST_SKIP() << "no test certificates: " << certificates.error;
    }

    // With trusted false the CA list is empty, so a TLS server's certificate cannot be checked.
    // The 10 s transfer timeout is below the 20 s loop cap, so a stalled transfer ends through the
    // downloader rather than through the cap.
    TDownloadSetup Setup(const UpdateTestServer& server, bool trusted = true) const {
        return {.url = server.BaseUrl(),
                .webPath = "ZORDraw",
                .proxy = {},
                .folders = {.install = folders.data, .code = folders.code},
                .caCertificates = trusted ? test::TestCertificates::Get().ca : QList<QSslCertificate>(),
                .transferTimeoutMs = 10000};
    }

    // Serves the files and their list, and answers the list with every file to fetch.
    TUpdateList Serve(UpdateTestServer& server, const std::vector<Served>& files) const {
        // The server sees paths with '/' in place of '\\', while the list keeps them as written,
        // as in Data\\PartsLib.sqlite.
        const std::string text = ListText(files);
        server.SetFile("/ZORDraw/ZOR_VERSION.ini", QByteArray::fromStdString(text));
        for (const Served& file : files)
            server.SetFile("/ZORDraw/" + QByteArray::fromStdString(file.path).replace('\\', '/'), file.bytes);
        std::optional<TUpdateList> list = ReadUpdateList(text, nullptr);
        EXPECT_TRUE(list);
        FetchEveryFile(*list, false);
        return *list;
    }

    // end is set only by the finished callback. If FetchFiles finishes before returning, the loop
    // is never entered. If nothing finishes within 20 s, the timer quits the loop and an empty
    // optional is returned, so the test fails instead of hanging.
    static std::optional<TDownloadEnd> Run(TUpdateDownloader& downloader, TUpdateList list) {
        std::optional<TDownloadEnd> end;
        QEventLoop loop;
        downloader.FetchFiles(std::move(list), {.fileStarted = {}, .fileProgress = {}, .filesProgress = {},
                                                .finished = [&](TDownloadEnd e) { end = e; loop.quit(); }});
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        if (!end)
            loop.exec();
        return end;
    }

    // Same pattern as Run for the list fetch: done guards against a callback that already ran, and
    // the pair carries the list or the reason it failed.
    static std::pair<std::optional<TUpdateList>, std::string> RunList(TUpdateDownloader& downloader) {
        std::pair<std::optional<TUpdateList>, std::string> answer;
        bool done = false;
        QEventLoop loop;
        downloader.FetchList([&](std::optional<TUpdateList> list, const std::string& why) {
            answer = {std::move(list), why};
            done = true;
            loop.quit();
        });
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        if (!done)
            loop.exec();
        return answer;
    }

    // Only GET requests with a Range header are piece downloads. The list GET and HEAD requests
    // carry none, so they are left out.
    std::vector<QByteArray> Ranges(const UpdateTestServer& server) const {
        std::vector<QByteArray> ranges;
        for (const auto& request : server.requests)
            if (request.method == "GET" && !request.range.isEmpty())
                ranges.push_back(request.range);
        return ranges;
    }

    // Downloads go through the data folder's staging folder, so it must be gone once a file has
    // been installed or dropped.
    void ExpectNoPartLeft() const {
        EXPECT_FALSE(fs::exists(StagingFolder(folders.data))) << "a temporary file stayed behind";
    }

    // A fresh set of temporary folders for each test; the looping tests swap data with a fresh
    // folder for each round.
    test::UpdateFolders folders;
};

// Covers both transports with one fixture; each round has its own server, so its request log
// starts empty.
TEST_F(UpdateDownloaderTest, FetchesInRangesOver2048BytesOverHttpAndHttps) {
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        UpdateTestServer server(tls);
        // The seed is 0 for http and 1 for https, so the two rounds serve different bytes.
        const QByteArray bytes = Bytes(5000, tls);
        TUpdateList list = Serve(server, {{"Help/guide.bin", bytes}});
        WriteFile(folders.data / "Help/guide.bin", "old");
        TUpdateDownloader downloader(Setup(server));
        // Fetching the list must write the served list text unchanged to TmpVersion.ini.
        const auto [fetched, why] = RunList(downloader);
        ASSERT_TRUE(fetched) << why;
        EXPECT_EQ(FileText(folders.data / "TmpVersion.ini"), ListText({{"Help/guide.bin", bytes}}));
        EXPECT_EQ(Run(downloader, list), TDownloadEnd::Finished);
        // 5000 bytes need three pieces of at most 2048, the last one ending at 5000.
        EXPECT_EQ(Ranges(server), (std::vector<QByteArray>{"bytes=0-2048", "bytes=2048-4096", "bytes=4096-5000"}));
        // Five requests: the list GET, the HEAD for the file, then the three ranges.
        ASSERT_EQ(server.requests.size(), 5u);
        EXPECT_EQ(server.requests[1].method, "HEAD");
        EXPECT_TRUE(FileText(folders.data / "Help/guide.bin") == bytes.toStdString());
        ASSERT_EQ(downloader.Log().size(), 1u);
        EXPECT_FALSE(downloader.Log()[0].failed) << downloader.Log()[0].why.toStdString();
        // The third list field, Info 1, is carried into the log entry.
        EXPECT_EQ(downloader.Log()[0].third, "Info 1");
        ExpectNoPartLeft();
    }
}

// A misbehaving server leaves the live file as it was and the file is logged
// as failed; a whole-file answer of the listed length is the file.
TEST_F(UpdateDownloaderTest, MisbehavingServersNeverReplaceTheTarget) {
    // Each case names a server fault and the outcome it must produce. fetched says whether the
    // 5000-byte file still arrives, and failed is the expected FailedCount over both files.
    const struct {
        const char* name;
        Fault fault;
        bool fetched; // the large file arrives after all
        int failed;   // the small file fits in one piece
    } cases[] = {
        {"200 with the whole file", Fault::WholeForRange, true, 0},
        {"200 with part of the file", Fault::ShortWhole, false, 1},
        {"no length", Fault::NoLength, false, 2},
        {"wrong bytes", Fault::WrongBytes, false, 2},
        {"dropped connection", Fault::Drop, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::UpdateFolders fresh;
        // Each case runs in a fresh data folder so an earlier case's installed file cannot pass a
        // later check; the swap back at the end restores the fixture's folder.
        std::swap(folders.data, fresh.data);
        UpdateTestServer server(false);
        const QByteArray bytes = Bytes(5000, 3);
        // small.txt is 5 bytes, so it is fetched in one piece, while guide.bin needs several
        // ranges.
        TUpdateList list = Serve(server, {{"Help/guide.bin", bytes}, {"Help/small.txt", "small"}});
        server.fault = c.fault;
        WriteFile(folders.data / "Help/guide.bin", "old");
        TUpdateDownloader downloader(Setup(server));
        EXPECT_EQ(Run(downloader, list), TDownloadEnd::Finished);
        EXPECT_TRUE(FileText(folders.data / "Help/guide.bin") == (c.fetched ? bytes.toStdString() : std::string("old")));
        ASSERT_EQ(downloader.Log().size(), 2u);
        EXPECT_EQ(downloader.Log()[0].failed, !c.fetched);
        EXPECT_EQ(downloader.FailedCount(), c.failed);
        ExpectNoPartLeft();
        std::swap(folders.data, fresh.data);
    }
}

// Disagreements are found before any bytes are asked for: a.txt's listed size 5 differs from the
// server's 4, and b.txt has no size to check against, so both fail and only c.txt is fetched.
TEST_F(UpdateDownloaderTest, ListDisagreementsFailTheFileWithoutFetchingIt) {
    UpdateTestServer server(false);
    TUpdateList list = Serve(server, {{"a.txt", "aaaa"}, {"b.txt", "bbbb"}, {"c.txt", "cccc"}});
    list.webFiles[0].size = 5;  // the server's length differs
    list.webFiles[1].size.reset(); // a line without size and hash
    TUpdateDownloader downloader(Setup(server));
    EXPECT_EQ(Run(downloader, list), TDownloadEnd::Finished);
    EXPECT_FALSE(fs::exists(folders.data / "a.txt"));
    EXPECT_FALSE(fs::exists(folders.data / "b.txt"));
    EXPECT_EQ(FileText(folders.data / "c.txt"), "cccc");
    EXPECT_EQ(downloader.FailedCount(), 2);
    // c.txt's 4 bytes fit in one range, so exactly one ranged GET is expected.
    EXPECT_EQ(Ranges(server).size(), 1u) << "only c.txt's bytes asked for";
}

// A HEAD that fails ends the whole run, not just the file: b.txt is never tried.
TEST_F(UpdateDownloaderTest, FailedHeadStopsTheDownload) {
    UpdateTestServer server(false);
    TUpdateList list = Serve(server, {{"a.txt", "aaaa"}, {"b.txt", "bbbb"}});
    list.webFiles[0].fileName = "gone.txt"; // not on the server
    TUpdateDownloader downloader(Setup(server));
    EXPECT_EQ(Run(downloader, list), TDownloadEnd::HeadFailed);
    EXPECT_FALSE(fs::exists(folders.data / "b.txt"));
    ASSERT_EQ(downloader.Log().size(), 1u);
    EXPECT_TRUE(downloader.Log()[0].failed);
    // The only request is the HEAD for gone.txt.
    EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(UpdateDownloaderTest, CancelMidFileLeavesTargetAndNoTemporaryFile) {
    UpdateTestServer server(true);
    TUpdateList list = Serve(server, {{"Help/guide.bin", Bytes(5000)}, {"b.txt", "bbbb"}});
    WriteFile(folders.data / "Help/guide.bin", "old");
    TUpdateDownloader downloader(Setup(server));
    // Cancels just as the second of guide.bin's three ranges is requested, so part of the file has
    // already been received.
    server.onRequest = [&](const UpdateTestServer::Request& request) {
        if (request.range == "bytes=2048-4096")
            downloader.Cancel();
    };
    EXPECT_EQ(Run(downloader, list), TDownloadEnd::Cancelled);
    EXPECT_EQ(FileText(folders.data / "Help/guide.bin"), "old");
    // b.txt comes after the cancelled file, so it is never started.
    EXPECT_FALSE(fs::exists(folders.data / "b.txt"));
    ASSERT_EQ(downloader.Log().size(), 1u);
    EXPECT_TRUE(downloader.Log()[0].failed);
    ExpectNoPartLeft();
}

// SlowDrip keeps the transfer running, so the downloader is destroyed while busy. Leaving the
// scope must leave the live file and the staging folder untouched.
TEST_F(UpdateDownloaderTest, DestroyingMidFileIsSafe) {
    UpdateTestServer server(false);
    TUpdateList list = Serve(server, {{"Help/guide.bin", Bytes(5000)}});
    server.fault = Fault::SlowDrip;
    WriteFile(folders.data / "Help/guide.bin", "old");
    {
        TUpdateDownloader downloader(Setup(server));
        // Empty callbacks: nothing is told when the run ends, so the loop below is quit by the
        // first ranged request instead.
        downloader.FetchFiles(list, {});
        QEventLoop loop;
        server.onRequest = [&](const UpdateTestServer::Request& request) {
            if (!request.range.isEmpty())
                loop.quit();
        };
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_TRUE(downloader.Running());
    }
    EXPECT_EQ(FileText(folders.data / "Help/guide.bin"), "old");
    ExpectNoPartLeft();
}

// The program and the library are code, so they wait in the code folder's staging folder. The
// database waits in the data folder's. Version.ini is installed at once, merging the keys listed
// in keep.
TEST_F(UpdateDownloaderTest, CodeAndDatabasesAreStagedAndVersionIniKeepsItsEntries) {
    UpdateTestServer server(true);
    WriteFile(folders.code / "ZORDraw", "old program");
    WriteFile(folders.data / "Data/PartsLib.sqlite", "old parts");
    WriteFile(folders.data / "Version.ini", "[System]\r\nIniFileVersion=1\r\n[HTTPURL]\r\nUrl=https://mine/\r\n");
    const QByteArray newIni = "[System]\r\nIniFileVersion=2\r\n[HTTPURL]\r\nUrl=\r\n[Version]\r\nWebPath=ZORDraw\r\n";
    TUpdateList list = Serve(server, {{"ZORDraw", Bytes(3000, 1)}, {"libzor_com.so", Bytes(100, 2)},
                                      {"Data\\PartsLib.sqlite", Bytes(4096, 3)}, {"Version.ini", newIni}});
    // Keep the existing HTTPURL Url, so the old value survives the new file's empty Url.
    list.keep = {{.section = "HTTPURL", .key = "Url", .value = {}}};
    // Cleared first, so the check below shows the download itself set the flag.
    GUpdatePending = false;
    TUpdateDownloader downloader(Setup(server));
    EXPECT_EQ(Run(downloader, list), TDownloadEnd::Finished);
    EXPECT_EQ(downloader.FailedCount(), 0);
    EXPECT_TRUE(GUpdatePending);
    EXPECT_EQ(FileText(folders.code / "ZORDraw"), "old program");
    EXPECT_EQ(FileText(folders.data / "Data/PartsLib.sqlite"), "old parts");
    EXPECT_FALSE(fs::exists(folders.data / "ZORDraw"));
    EXPECT_EQ(StagedFiles(folders.code).size(), 2u) << "code waits in the code folder";
    EXPECT_EQ(StagedFiles(folders.data).size(), 1u);
    const ini::IniFile version(folders.data / "Version.ini");
    EXPECT_EQ(version.ReadString("System", "IniFileVersion", ""), "2");
    // The kept key comes from the old file; every other key comes from the new one.
    EXPECT_EQ(version.ReadString("HTTPURL", "Url", ""), "https://mine/");
    EXPECT_EQ(version.ReadString("Version", "WebPath", ""), "ZORDraw");

    const TApplyResult applied = ApplyStagedUpdates(folders.data, folders.code);
    // Three staged files go in place; Version.ini was installed during the download, not staged.
    EXPECT_EQ(applied.applied.size(), 3u);
    EXPECT_TRUE(FileText(folders.code / "ZORDraw") == Bytes(3000, 1).toStdString());
    EXPECT_TRUE(FileText(folders.code / "libzor_com.so") == Bytes(100, 2).toStdString());
    EXPECT_TRUE(FileText(folders.data / "Data/PartsLib.sqlite") == Bytes(4096, 3).toStdString());
}

// Links planted at the names the update writes are replaced by the files, a
// staging folder that is a link is refused, and nothing outside is touched.
TEST_F(UpdateDownloaderTest, LinksPlantedInTheProgramsFoldersAreNeverFollowed) {
    // Links are planted at the list copy, at three names inside the data staging folder, and in
    // place of the code staging folder itself, all pointing into outside.
    const fs::path outside = folders.root / "outside";
    WriteFile(outside / "kept", "outside");
    const fs::path dataStage = StagingFolder(folders.data);
    fs::create_directories(dataStage);
    fs::create_symlink(outside / "kept", folders.data / "TmpVersion.ini");
    fs::create_symlink(outside / "part", dataStage / "download.part");
    fs::create_symlink(outside / "list", dataStage / "Staged.lst");
    fs::create_symlink(outside / "staged", dataStage / "0.staged");
    fs::create_symlink(outside, StagingFolder(folders.code));
    // Lists what outside holds, to show afterwards that nothing was created through a link.
    const auto outsideFiles = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(outside))
            names.push_back(entry.path().filename().string());
        return names;
    };

    UpdateTestServer server(false);
    const std::vector<Served> files = {
        {"Data/PartsLib.sqlite", Bytes(3000, 1)}, {"Help/a.txt", "aaaa"}, {"ZORDraw", Bytes(100, 2)}};
    TUpdateList list = Serve(server, files);
    TUpdateDownloader downloader(Setup(server));
    const auto [fetched, why] = RunList(downloader);
    ASSERT_TRUE(fetched) << why;
    EXPECT_EQ(Run(downloader, list), TDownloadEnd::Finished);
    ASSERT_EQ(downloader.Log().size(), 3u);
    EXPECT_FALSE(downloader.Log()[0].failed) << downloader.Log()[0].why.toStdString();
    EXPECT_FALSE(downloader.Log()[1].failed) << downloader.Log()[1].why.toStdString();
    // Log entries follow list order, so entry 2 is ZORDraw: it fails because its staging folder is
    // a link, while the database and the help file still succeed.
    EXPECT_TRUE(downloader.Log()[2].failed) << "the code's staging folder is a link";
    EXPECT_FALSE(fs::is_symlink(folders.data / "TmpVersion.ini"));
    EXPECT_EQ(FileText(folders.data / "TmpVersion.ini"), ListText(files));
    EXPECT_EQ(FileText(folders.data / "Help/a.txt"), "aaaa");

    const TApplyResult applied = ApplyStagedUpdates(folders.data, folders.code);
    EXPECT_EQ(applied.applied, std::vector<std::string>{"Data/PartsLib.sqlite"});
    EXPECT_TRUE(FileText(folders.data / "Data/PartsLib.sqlite") == Bytes(3000, 1).toStdString());
    EXPECT_FALSE(fs::exists(folders.code / "ZORDraw"));
    // Only the file written before the run remains in outside, with its content unchanged.
    EXPECT_EQ(outsideFiles(), std::vector<std::string>{"kept"});
    EXPECT_EQ(FileText(outside / "kept"), "outside");
}

// A TLS server whose certificate cannot be checked yields no list and no TmpVersion.ini.
TEST_F(UpdateDownloaderTest, RefusesUntrustedServersAndPlainHttpElsewhere) {
    UpdateTestServer server(true);
    Serve(server, {{"a.txt", "aaaa"}});
    TUpdateDownloader untrusted(Setup(server, false));
    EXPECT_FALSE(RunList(untrusted).first);
    EXPECT_FALSE(fs::exists(folders.data / "TmpVersion.ini"));

    TDownloadSetup elsewhere = Setup(server);
    // Plain HTTP to a host other than the local server is refused, and the reason names https.
    elsewhere.url = "http://update.example.com/";
    TUpdateDownloader plain(elsewhere);
    const auto [list, why] = RunList(plain);
    EXPECT_FALSE(list);
    EXPECT_NE(why.find("https"), std::string::npos) << why;
    // Other schemes are refused even on the loopback address, while plain HTTP to the IPv6
    // loopback is allowed.
    EXPECT_FALSE(IsAllowedUpdateUrl(QUrl("ftp://127.0.0.1/")));
    EXPECT_TRUE(IsAllowedUpdateUrl(QUrl("http://[::1]:8080/")));
}

// With a proxy and a login, every request goes to the proxy, which also serves the files. For TLS
// this goes through a CONNECT tunnel. The origin named in the URL must see no request at all.
TEST_F(UpdateDownloaderTest, ProxyWithLoginCarriesProxyAuthorization) {
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https through CONNECT" : "http");
        test::UpdateFolders fresh;
        std::swap(folders.data, fresh.data);
        UpdateTestServer origin(tls); // named in the URL, never reached
        UpdateTestServer proxy(false);
        proxy.SetProxyCredentials("user:s3cret-pass");
        const QByteArray bytes = Bytes(3000);
        TUpdateList list = Serve(proxy, {{"a.bin", bytes}});
        TDownloadSetup setup = Setup(origin);
        setup.proxy = {.useProxy = true, .address = "127.0.0.1", .port = QString::number(proxy.Port()),
                       .login = true, .userName = "user", .password = "s3cret-pass"};
        TUpdateDownloader downloader(setup);
        const auto [fetched, why] = RunList(downloader);
        ASSERT_TRUE(fetched) << why;
        EXPECT_EQ(Run(downloader, list), TDownloadEnd::Finished);
        EXPECT_TRUE(FileText(folders.data / "a.bin") == bytes.toStdString());
        EXPECT_TRUE(origin.requests.empty());
        bool authorized = false;
        // At least one request must carry Basic credentials matching the configured user name and
        // password.
        for (const auto& request : proxy.requests)
            authorized = authorized || request.proxyAuthorization == "Basic " + QByteArray("user:s3cret-pass").toBase64();
        EXPECT_TRUE(authorized);
        // The password must not be written to any file in the data folder.
        for (const auto& entry : fs::recursive_directory_iterator(folders.data))
            if (entry.is_regular_file()) {
                EXPECT_EQ(FileText(entry.path()).find("s3cret"), std::string::npos) << entry.path();
            }
        std::swap(folders.data, fresh.data);
    }
}

// With useProxy false the address and login are ignored: the proxy gets no request and the origin
// gets no Proxy-Authorization header.
TEST_F(UpdateDownloaderTest, ProxyOffGoesDirect) {
    UpdateTestServer origin(false);
    UpdateTestServer proxy(false);
    TUpdateList list = Serve(origin, {{"a.txt", "aaaa"}});
    TDownloadSetup setup = Setup(origin);
    setup.proxy = {.useProxy = false, .address = "127.0.0.1", .port = QString::number(proxy.Port()),
                   .login = true, .userName = "user", .password = "pw"};
    TUpdateDownloader downloader(setup);
    EXPECT_EQ(Run(downloader, list), TDownloadEnd::Finished);
    EXPECT_EQ(FileText(folders.data / "a.txt"), "aaaa");
    EXPECT_TRUE(proxy.requests.empty());
    for (const auto& request : origin.requests)
        EXPECT_TRUE(request.proxyAuthorization.isEmpty());
}

} // namespace
} // namespace zor::app
