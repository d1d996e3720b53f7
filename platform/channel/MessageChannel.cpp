/*
 * Carries bare message names between processes of one user over Unix stream sockets in a shared
 * folder. Listen prepares the folder and opens a QLocalServer on a file named pid-counter.sock.
 * Each incoming connection goes to Take, which reads at most kMaxMessage + 1 bytes, refuses peers
 * of another uid and oversize input, and on disconnect posts OnMessage for an exactly known name.
 * Broadcast walks the folder, connects to each .sock owned by the user, writes the name without
 * blocking, and unlinks sockets whose connection is refused.
 */
#include "channel/MessageChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zor::channel {

namespace {

constexpr const char* kSocketSuffix = ".sock";
// A peer that connects and never closes is dropped after this long.
constexpr int kReadLimitMs = 2000;

// SO_PEERCRED reports the uid of the process at the other end; a socket without a descriptor
// counts as foreign.
bool FromThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    return descriptor >= 0 && ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

// lstat keeps a link named .sock from leading to a socket elsewhere, and the owner must be this
// user.
bool IsSocket(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid();
}

// Gone means the file exists but nothing listens on it, which is the only case in which Broadcast
// removes the file.
enum class TSend { Sent, Gone, Failed };

// Without blocking: a peer whose queue is full misses this message.
TSend SendTo(const std::filesystem::path& path, std::string_view name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // sun_path must hold the path and its terminating NUL, so a path of exactly that length is
    // rejected too.
    if (text.size() >= sizeof address.sun_path)
        return TSend::Failed;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    // Non-blocking, so a busy peer makes connect or send fail at once instead of stalling the
    // broadcast.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return TSend::Failed;
    TSend result = TSend::Failed;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        // A short or failed write counts as Failed, and that peer gets nothing.
        if (::send(fd, name.data(), name.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(name.size()))
            result = TSend::Sent;
    } else if (errno == ECONNREFUSED) {
        // Any other connect error leaves the result Failed, so the socket file is kept.
        result = TSend::Gone;
    }
    ::close(fd);
    return result;
}

} // namespace

TMessageChannel::TMessageChannel(std::vector<std::string> names, std::filesystem::path folder, QObject* parent)
    : QObject(parent), names_(std::move(names)), folder_(std::move(folder)) {}

TMessageChannel::~TMessageChannel() {
    if (server_)
        server_->close(); // removes the socket file
}

bool TMessageChannel::Listen() {
    if (server_)
        return true;
    if (!PrepareChannelFolder(folder_))
        return false;
    // The counter is shared by every channel in the process, so two channels of pid 4242 get
    // 4242-0.sock and 4242-1.sock.
    static std::atomic<int> counter{0};
    const std::string file = std::to_string(::getpid()) + "-" + std::to_string(counter++) + kSocketSuffix;
    const std::filesystem::path path = folder_ / file;
    // A socket of this name is a dead program's whose process id came back.
    ::unlink(path.c_str());
    auto* server = new QLocalServer(this);
    // Limits access to the socket file to this user, on top of the private folder.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(QString::fromStdString(path.string()))) {
        // server_ stays null, so a later Listen call tries again from the start.
        delete server;
        return false;
    }
    server_ = server;
    socketPath_ = path;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // Several connections can be pending on one signal, so all of them are taken.
        while (QLocalSocket* socket = server_->nextPendingConnection())
            Take(socket);
    });
    return true;
}

bool TMessageChannel::Known(const QByteArray& bytes) const {
    // The whole byte array must equal a name, so a trailing newline or NUL makes it unknown.
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    for (const std::string& name : names_)
        if (text == name)
            return true;
    return false;
}

void TMessageChannel::Take(QLocalSocket* socket) {
    struct TRead {
        QByteArray bytes;
        bool refused = false;
    };
    // Shared by both handlers and by drain, so the state lives as long as any of them.
    auto read = std::make_shared<TRead>();
    read->refused = !FromThisUser(*socket);
    const auto drain = [socket, read] {
        if (read->refused)
            return;
        // Reads only enough to reach kMaxMessage + 1 bytes in total, e.g. 65 for the limit of 64,
        // so a 65th byte proves the message too long without buffering the rest.
        read->bytes += socket->read(kMaxMessage + 1 - read->bytes.size());
        if (read->bytes.size() > kMaxMessage)
            read->refused = true;
    };
    connect(socket, &QLocalSocket::readyRead, this, [socket, read, drain] {
        drain();
        if (read->refused)
            socket->abort();
    });
    // Whatever arrived with the close is drained first; a refused read returns early and posts
    // nothing.
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, read, drain] {
        drain();
        socket->deleteLater();
        if (read->refused || !Known(read->bytes))
            return;
        std::string name = read->bytes.toStdString();
        read->refused = true; // taken once, however many signals follow
        // The name is captured by value, because the socket and its buffer are deleted before the
        // posted call runs.
        QMetaObject::invokeMethod(
            this,
            [this, name] {
                try {
                    if (OnMessage)
                        OnMessage(name);
                } catch (...) {
                    // A handler's failure stays with the handler.
                }
            },
            Qt::QueuedConnection);
    });
    // The socket's own: it goes with the socket, so an idle channel keeps no timer.
    auto* limit = new QTimer(socket);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, socket, &QLocalSocket::abort);
    limit->start(kReadLimitMs);
    // A peer of another user is closed at once, after the handlers and timer are already in place.
    if (read->refused)
        socket->abort();
}

int Broadcast(std::string_view name, const std::filesystem::path& folder, const std::filesystem::path& skip) {
    // Names are accepted only from 1 to kMaxMessage bytes, and only into a private folder.
    if (name.empty() || name.size() > static_cast<std::size_t>(TMessageChannel::kMaxMessage) ||
        !IsPrivateFolder(folder))
        return 0;
    int reached = 0;
    std::error_code error;
    // The error_code overload gives an empty walk on an unreadable folder instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& path = entry.path();
        // Skips other files, the caller's own socket, links, and sockets of other users.
        if (path.extension() != kSocketSuffix || path == skip || !IsSocket(path))
            continue;
        switch (SendTo(path, name)) {
        case TSend::Sent:
            ++reached;
            break;
        case TSend::Gone:
            ::unlink(path.c_str());
            break;
        case TSend::Failed:
            break;
        }
    }
    return reached;
}

} // namespace zor::channel
