#pragma once

#include "channel/ChannelFolder.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace zor::channel {

// A program's end of the per-user message channel: one local socket in the
// channel folder, on which other programs of the same user drop a message
// name and close. A message carries nothing but its name; only the names
// given at creation are taken, anything else (or more than kMaxMessage
// bytes, or from another user) is dropped. Idle it costs one listening
// socket: no timer, no polling.
class TMessageChannel : public QObject {
public:
    static constexpr qint64 kMaxMessage = 64;

    explicit TMessageChannel(std::vector<std::string> names, std::filesystem::path folder = ChannelFolder(),
                             QObject* parent = nullptr);
    ~TMessageChannel() override;

    // False when the folder is not this user's alone or no socket could be made.
    bool Listen();
    const std::filesystem::path& SocketPath() const { return socketPath_; }

    // Runs on this object's thread from a posted event, never inside the
    // read that brought the message.
    std::function<void(const std::string& name)> OnMessage;

private:
    void Take(QLocalSocket* socket);
    bool Known(const QByteArray& bytes) const;

    std::vector<std::string> names_;
    std::filesystem::path folder_;
    std::filesystem::path socketPath_;
    QLocalServer* server_ = nullptr;
};

// Sends name to every program listening in folder, except on the socket
// skip; answers how many took it. Sockets left by programs that are gone are
// removed. Nothing is sent through a folder that is not this user's alone.
int Broadcast(std::string_view name, const std::filesystem::path& folder = ChannelFolder(),
              const std::filesystem::path& skip = {});

} // namespace zor::channel
