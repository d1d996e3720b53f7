/*
 * Keeps the walk's last 40 step lines and a header in fixed global storage, and writes them to
 * standard error when the process dies. Begin clears the ring and, once per process, installs
 * either sanitizer death callbacks or handlers for fatal signals. Push adds a line, over the
 * oldest once 40 are held, and ReplaceLast rewrites the newest. The dump calls only write on these
 * arrays, so dying allocates nothing.
 */
#include "WalkCrashLog.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define ZOR_WALK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define ZOR_WALK_SANITIZED 1
#endif
#endif
#ifdef ZOR_WALK_SANITIZED
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace zor::app::walk::crash_log {

namespace {

constexpr std::size_t kLines = 40;
constexpr std::size_t kWidth = 600;

// Fixed storage: the handler reads it without allocating.
struct TLog {
    std::array<std::array<char, kWidth>, kLines> lines{};
    std::array<char, kWidth> header{};
    std::size_t next = 0;
    std::size_t count = 0;
};
TLog gLog;

void Copy(std::array<char, kWidth>& to, const std::string& text) {
    // Text past 599 characters is cut, leaving room for the terminator.
    const std::size_t length = std::min(text.size(), kWidth - 1);
    std::memcpy(to.data(), text.data(), length);
    to[length] = '\0';
}

void Write(const char* text) {
    const std::size_t length = std::strlen(text);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t written = ::write(STDERR_FILENO, text + done, length - done);
        // Partial writes are resumed; an error or a zero return ends the text where it stopped.
        if (written <= 0)
            return;
        done += static_cast<std::size_t>(written);
    }
}

void Dump() {
    Write("\n== the walk died: ");
    Write(gLog.header.data());
    Write("\n== its last steps, oldest first (a test's script repeats them):\n");
    // The oldest line sits count places behind next. After 45 pushes next is 5 and count 40, so
    // the dump starts at slot 5; after 3 pushes it starts at slot 0.
    const std::size_t first = (gLog.next + kLines - gLog.count) % kLines;
    for (std::size_t i = 0; i < gLog.count; ++i) {
        Write("  ");
        Write(gLog.lines[(first + i) % kLines].data());
        Write("\n");
    }
}

#ifdef ZOR_WALK_SANITIZED
extern "C" void OnSanitizerDeath() {
    Dump();
}
#else
extern "C" void OnSignal(int signal) {
    char text[] = "\n== signal   ";
    // Two digits replace the last two spaces before the terminator: a signal numbered 6 prints as
    // 06.
    text[sizeof text - 3] = char('0' + signal / 10);
    text[sizeof text - 2] = char('0' + signal % 10);
    Write(text);
    Dump();
    // SA_RESETHAND has already restored the default, and SA_NODEFER lets this re-raise be
    // delivered inside the handler, so the process ends by the signal itself.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

} // namespace

void Begin(const std::string& header) {
    Copy(gLog.header, header);
    gLog.next = gLog.count = 0;
    // The handlers go in on the first Begin only; later walks just reset the header and the ring.
    static const bool installed = [] {
#ifdef ZOR_WALK_SANITIZED
        // The sanitizers keep their own handlers, which report the fault
        // first. The undefined-behaviour one may be a library of its own,
        // with its own death callback.
        __sanitizer_set_death_callback(OnSanitizerDeath);
        // RTLD_NOLOAD returns a handle only when the library is already loaded, so nothing is
        // loaded here.
        if (void* ubsan = dlopen("libubsan.so.1", RTLD_LAZY | RTLD_NOLOAD))
            if (auto* set = reinterpret_cast<void (*)(void (*)())>(dlsym(ubsan, "__sanitizer_set_death_callback")))
                set(OnSanitizerDeath);
#else
        for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
            struct sigaction action {};
            action.sa_handler = OnSignal;
            action.sa_flags = SA_RESETHAND | SA_NODEFER;
            sigaction(signal, &action, nullptr);
        }
#endif
        return true;
    }();
    (void)installed;
}

void Push(const std::string& line) {
    Copy(gLog.lines[gLog.next], line);
    gLog.next = (gLog.next + 1) % kLines;
    gLog.count = std::min(gLog.count + 1, kLines);
}

void ReplaceLast(const std::string& line) {
    if (gLog.count > 0)
        Copy(gLog.lines[(gLog.next + kLines - 1) % kLines], line);
}

} // namespace zor::app::walk::crash_log
