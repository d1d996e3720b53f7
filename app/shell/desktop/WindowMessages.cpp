/*
 * Gives each message name one identifier per program, handed out in order of first registration
 * under a lock, and sends named messages to the other running programs through the channel's
 * folder.
 */
#include "WindowMessages.h"

#include "channel/MessageChannel.h"

#include <map>
#include <mutex>
#include <string>

namespace zor::app {

unsigned RegisterWindowMessage(std::string_view name) {
    // Registered identifiers start above the program's own private messages.
    static std::mutex mutex;
    static std::map<std::string, unsigned, std::less<>> identifiers;
    const std::lock_guard lock(mutex);
    const auto found = identifiers.find(name);
    if (found != identifiers.end())
        return found->second;
    // The number of names registered so far picks the identifier: the first name gets 0xC000 and
    // the second 0xC001. A name registered again returns its old identifier at the lookup above.
    const unsigned identifier = 0xC000u + static_cast<unsigned>(identifiers.size());
    identifiers.emplace(std::string(name), identifier);
    return identifier;
}

int BroadcastWindowMessage(std::string_view name, const std::filesystem::path& skip) {
    return channel::Broadcast(name, channel::ChannelFolder(), skip);
}

} // namespace zor::app
