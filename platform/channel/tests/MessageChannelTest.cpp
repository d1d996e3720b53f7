/*
 * Exercises the message channel end to end. It covers the privacy checks on folders, the choice of
 * folder from the environment, delivery between this process and a separate ZOR_CHANNEL_PEER
 * program, the filtering of malformed, unknown or oversized messages, and removal of socket files
 * left by dead programs. A Receiver records every message its channel takes. TakenWithin runs the
 * event loop until the expected count arrives, then briefly longer, so an extra delivery is
 * caught.
 */
#include "channel/MessageChannel.h"

#include "support/ProcessStateScope.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace zor::channel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "WM_UPDATELIB";

// Permission bits, including the setuid, setgid and sticky bits, read with lstat; 0 when the path
// is missing.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Connects, writes the bytes and closes, as a sending program does. A failed connect ends only
// this helper through ASSERT, not the calling test.
void Write(const fs::path& socketPath, const QByteArray& bytes) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath.string()));
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(bytes);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
}

struct Receiver {
    // Accepts two names, so the tests can tell messages apart and check their order.
    explicit Receiver(const fs::path& folder) : channel({kName, "WM_RESULT"}, folder) {
        channel.OnMessage = [this](const std::string& name) { taken.push_back(name); };
    }
    TMessageChannel channel;
    std::vector<std::string> taken;
};

// Timers of the channel and everything it holds.
int Timers(QObject& object) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    int count = int(dispatcher->registeredTimers(&object).size());
    for (QObject* child : object.findChildren<QObject*>())
        count += int(dispatcher->registeredTimers(child).size());
    return count;
}

// Runs the event loop until count messages were taken; then a little longer, so a surplus shows.
bool TakenWithin(const Receiver& receiver, std::size_t count) {
    // Waits up to 10 seconds for the count, then 50 ms more, so a surplus message can arrive and
    // fail the size check.
    const bool reached = QTest::qWaitFor([&] { return receiver.taken.size() >= count; }, 10000);
    QTest::qWait(50);
    return reached && receiver.taken.size() == count;
}

TEST(MessageChannelTest, TheFolderIsTheUsersAlone) {
    const test::TempFolder temp("zor_channel");
    const fs::path made = temp / "made";
    EXPECT_TRUE(PrepareChannelFolder(made));
    EXPECT_EQ(Mode(made), 0700u);

    const fs::path open = temp / "open";
    fs::create_directory(open);
    ::chmod(open.c_str(), 0755);
    const fs::path link = temp / "link";
    // A link to the good folder is still refused, because the check uses lstat.
    fs::create_directory_symlink(made, link);
    const fs::path file = temp / "file";
    temp.Write("file", "x");
    // Each bad path is refused by all three entry points: preparing, listening and broadcasting.
    for (const fs::path& refused : {open, link, file}) {
        SCOPED_TRACE(refused.string());
        EXPECT_FALSE(PrepareChannelFolder(refused));
        TMessageChannel channel({kName}, refused);
        EXPECT_FALSE(channel.Listen());
        EXPECT_EQ(Broadcast(kName, refused), 0);
    }
    // The socket itself is the user's too.
    TMessageChannel channel({kName}, made);
    ASSERT_TRUE(channel.Listen());
    EXPECT_EQ(Mode(channel.SocketPath()) & 077, 0u);
}

TEST(MessageChannelTest, WithoutARuntimeFolderTheTemporaryFolderServes) {
    const test::TempFolder temp("zor_channel");
    // The variables are cleared for the scope, so only TMPDIR decides the first answer.
    const test::EnvironmentScope own("ZOR_CHANNEL_FOLDER", std::nullopt);
    const test::EnvironmentScope runtime("XDG_RUNTIME_DIR", std::nullopt);
    const test::EnvironmentScope tmp("TMPDIR", temp.Path().string());
    EXPECT_EQ(ChannelFolder(), temp.Path() / ("zordraw-channel-" + std::to_string(::geteuid())));
    // With a runtime folder owned by this user, that branch wins over TMPDIR.
    const test::EnvironmentScope set("XDG_RUNTIME_DIR", temp.Path().string());
    EXPECT_EQ(ChannelFolder(), temp.Path() / "zordraw-channel");
}

TEST(MessageChannelTest, MessagesCrossBetweenProcesses) {
    const test::TempFolder temp("zor_channel");
    const fs::path folder = temp / "channel";
    Receiver receiver(folder);
    ASSERT_TRUE(receiver.channel.Listen());

    QProcess listener;
    listener.start(QStringLiteral(ZOR_CHANNEL_PEER), {QStringLiteral("listen"), QString::fromStdString(folder.string()), kName});
    // Waiting for "ready" ensures the peer's socket exists before the broadcast.
    ASSERT_TRUE(listener.waitForReadyRead(10000));
    EXPECT_EQ(listener.readLine().trimmed(), "ready");
    // Ours and the other process's socket both hear it; ours handles it
    // from its event loop, not inside the broadcast.
    EXPECT_EQ(Broadcast(kName, folder), 2);
    // Broadcast returns before this process's event loop runs, so the posted message is not yet
    // delivered.
    EXPECT_TRUE(receiver.taken.empty());
    EXPECT_TRUE(listener.waitForReadyRead(10000));
    EXPECT_EQ(listener.readLine().trimmed(), kName);
    // A killed process leaves its socket file behind with no listener.
    listener.kill();
    listener.waitForFinished();

    EXPECT_TRUE(TakenWithin(receiver, 1));
    receiver.taken.clear();

    QProcess sender;
    sender.start(QStringLiteral(ZOR_CHANNEL_PEER), {QStringLiteral("send"), QString::fromStdString(folder.string()), kName});
    ASSERT_TRUE(sender.waitForFinished(10000));
    // The killed listener's socket is gone from the count, and removed.
    EXPECT_EQ(sender.readAllStandardOutput().trimmed(), "1");
    EXPECT_TRUE(TakenWithin(receiver, 1));
    EXPECT_EQ(receiver.taken, std::vector<std::string>{kName});
    // Idle again: no timer, no polling, only the listening socket.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Timers(receiver.channel), 0);
}

TEST(MessageChannelTest, OnlyAKnownNameWithinTheBoundIsTaken) {
    const test::TempFolder temp("zor_channel");
    Receiver receiver(temp / "channel");
    ASSERT_TRUE(receiver.channel.Listen());
    // Each entry misses in one way: empty, unknown name, wrong case, trailing newline, trailing
    // NUL, binary bytes, a known name followed by more, or one byte over the limit.
    const QByteArray refused[] = {
        QByteArray(),
        QByteArray("WM_OTHER"),
        QByteArray("wm_updatelib"),
        QByteArray("WM_UPDATELIB\n"),
        QByteArray("WM_UPDATELIB", 13), // with its NUL
        QByteArray("\xff\xfe\x00\x01garbage", 11),
        QByteArray(kName) + QByteArray(1000, 'A'),
        QByteArray(TMessageChannel::kMaxMessage + 1, 'W'),
    };
    for (const QByteArray& bytes : refused)
        Write(receiver.channel.SocketPath(), bytes);
    // Two good messages after the bad ones: the bad ones broke nothing.
    Write(receiver.channel.SocketPath(), "WM_RESULT");
    Write(receiver.channel.SocketPath(), kName);
    EXPECT_TRUE(TakenWithin(receiver, 2));
    EXPECT_EQ(receiver.taken, (std::vector<std::string>{"WM_RESULT", kName}));
}

TEST(MessageChannelTest, SocketsOfGoneProgramsAreRemoved) {
    const test::TempFolder temp("zor_channel");
    const fs::path folder = temp / "channel";
    Receiver receiver(folder);
    ASSERT_TRUE(receiver.channel.Listen());
    // A socket file nobody listens on, as a killed program leaves it.
    const fs::path stale = folder / "1-0.sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, stale.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    const fs::path other = folder / "notes.txt";
    temp.Write("channel/notes.txt", "kept");

    // Only the receiver takes it; the stale socket is unlinked, and the file without .sock is
    // untouched.
    EXPECT_EQ(Broadcast(kName, folder), 1);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(receiver.channel.SocketPath()));
    // The one skipped is not sent to.
    EXPECT_EQ(Broadcast(kName, folder, receiver.channel.SocketPath()), 0);
    // Exactly one message confirms that the skipped broadcast delivered nothing.
    EXPECT_TRUE(TakenWithin(receiver, 1));
}

} // namespace
} // namespace zor::channel
