#include "ini/IniFile.h"

#include "ini/FolderLock.h"
#include "ini/IniText.h"
#include "io/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zor::ini {

namespace {

// Far beyond any settings file; a larger file is not read whole into memory.
constexpr off_t kMaxFileSize = 64 << 20;

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

std::string ErrorText(int error) {
    return std::strerror(error);
}

// The file's bytes; nothing when it is missing. Returns false, with errno
// set, when it exists but cannot be read whole.
bool ReadAll(const std::filesystem::path& file, std::string& text, mode_t* mode = nullptr) {
    text.clear();
    const Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        return errno == ENOENT;
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode) || info.st_size > kMaxFileSize) {
        errno = S_ISREG(info.st_mode) ? EFBIG : EISDIR;
        return false;
    }
    if (mode)
        *mode = info.st_mode & 07777;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    for (;;) {
        if (done == text.size())
            text.resize(text.size() + 4096); // the file may have grown
        const ssize_t got = ::read(fd.Get(), text.data() + done, text.size() - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
        if (done > static_cast<std::size_t>(kMaxFileSize)) {
            errno = EFBIG;
            return false;
        }
    }
    text.resize(done);
    return true;
}

// The file's text to look keys up in, whatever form it is kept in.
bool ReadText(const std::filesystem::path& file, std::string& text) {
    std::string bytes;
    if (!ReadAll(file, bytes))
        return false;
    IniForm form;
    text = DecodeIni(bytes, form);
    return true;
}

// Removes the temporary files that killed writers of the file name left in
// folder ("<name>.tmp<pid>", see io::TemporaryFileOf). Called under the
// folder's lock, which every writer holds from creating its temporary file to
// renaming it, so none of them is being written; a live process's is kept all
// the same, in case it writes without the lock.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::filesystem::path& name) {
    const std::string prefix = name.string() + ".tmp";
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), last; !error && entry != last;
         entry.increment(error)) {
        const std::string found = entry->path().filename().string();
        const std::string_view digits = std::string_view(found).substr(std::min(prefix.size(), found.size()));
        if (!found.starts_with(prefix) || digits.empty() || digits.front() < '0' || digits.front() > '9')
            continue;
        pid_t pid = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        if (ec != std::errc() || end != digits.data() + digits.size())
            continue;
        if (pid != ::getpid() && (::kill(pid, 0) == 0 || errno != ESRCH))
            continue;
        ::unlink(entry->path().c_str());
    }
}

void CheckText(std::string_view what, std::string_view text, std::string_view forbidden) {
    if (text.find_first_of(forbidden) != std::string_view::npos || (what != "value" && TrimBlanks(text).empty()))
        throw IniError("Invalid " + std::string(what) + " for a settings file: \"" + std::string(text) + "\"");
}

} // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    std::uint32_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (base == 16) // 32 bits as they stand: $FFFFFFFF is -1
        return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
    if (magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu))
        return std::nullopt;
    return negative ? static_cast<std::int32_t>(0u - magnitude) : static_cast<std::int32_t>(magnitude);
}

IniFile::IniFile(std::filesystem::path file) : file_(std::move(file)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    std::string text;
    if (TrimBlanks(key).empty() || !ReadText(file_, text))
        return std::string(defaultValue);
    const IniLookup found = FindKey(text, section, key);
    return std::string(found.keyFound ? found.value : defaultValue);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const {
    std::string text;
    if (TrimBlanks(key).empty() || !ReadText(file_, text))
        return defaultValue;
    const IniLookup found = FindKey(text, section, key);
    return found.keyFound ? ParseInteger(found.value).value_or(defaultValue) : defaultValue;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    using namespace std::string_view_literals;
    CheckText("section", section, "\r\n\0]"sv);
    CheckText("key", key, "\r\n\0="sv);
    CheckText("value", value, "\r\n\0"sv);
    const std::string_view keyName = TrimBlanks(key);
    if (keyName.front() == ';' || keyName.front() == '[')
        throw IniError("Invalid key for a settings file: \"" + std::string(key) + "\"");

    const auto fail = [&](const std::string& what, int error) {
        throw IniError("Cannot write the settings file " + file_.string() + ": " + what + ": " + ErrorText(error));
    };
    // The folder's lock orders the read-modify-write of every program that writes here.
    const FolderLock lock(file_);
    if (!lock.Held())
        fail(lock.Failure(), lock.Error());

    std::string bytes;
    mode_t mode = 0; // an existing file keeps its permissions; a new one takes the umask's
    if (!ReadAll(file_, bytes, &mode))
        fail("cannot read it", errno);
    IniForm form;
    const std::string text = DecodeIni(bytes, form);
    const std::string changed = EncodeIni(SetKey(text, section, key, value), form);

    const std::optional<io::ReplaceFailure> failure =
        io::ReplaceFile(file_, changed, mode != 0 ? std::optional(mode) : std::nullopt);
    if (failure)
        fail(failure->step, failure->error);
    RemoveStaleTemporaries(file_.has_parent_path() ? file_.parent_path() : std::filesystem::path("."), file_.filename());
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

} // namespace zor::ini
