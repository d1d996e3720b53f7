// The other program of the channel tests.
//   channel_peer send FOLDER NAME      broadcasts NAME, prints how many took it
//   channel_peer listen FOLDER NAME    prints "ready", then each message taken
#include "channel/MessageChannel.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const std::filesystem::path folder(argv[2]);
    if (std::strcmp(argv[1], "send") == 0) {
        std::printf("%d\n", zor::channel::Broadcast(argv[3], folder));
        return 0;
    }
    zor::channel::TMessageChannel channel({argv[3]}, folder);
    if (!channel.Listen())
        return 1;
    channel.OnMessage = [](const std::string& name) {
        std::printf("%s\n", name.c_str());
        std::fflush(stdout);
    };
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
