/*
 * Checks paths from the update list and installs downloaded files. Normalized and Collapsed clean
 * a listed path so it can be classified. SafeRelativePath refuses a path that could climb out, and
 * SafeTarget resolves it against a root, following links, so that IsInside can confirm the real
 * place stays under that root. FileSha256 and FileMatches check a file's exact size and hash.
 * InstallVerifiedFile moves a file beside its target, checks that copy, sets its mode and time
 * through SetModeAndTime and renames it over the target.
 */
#include "update/UpdateFiles.h"

#include <QCryptographicHash>
#include <QFile>

#include <array>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zor::app {

namespace fs = std::filesystem;

namespace {

// Both separators become '/', so a list written with '\' names the same paths.
std::string Normalized(std::string_view path) {
    std::string text(path);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

// "./ZORDraw" and "Data//PartsLib.sqlite" are the files they name.
std::string Collapsed(std::string_view path) {
    // A root part is dropped as well as "." and empty parts, so "/ZORDraw" also collapses to
    // "ZORDraw"; ".." stays, so such a path matches no listed name.
    fs::path out;
    for (const fs::path& part : fs::path(Normalized(path)))
        if (!part.empty() && part != "." && part != "/")
            out /= part;
    return out.generic_string();
}

// Compares whole components, so /opt/zor does not contain /opt/zorx/file, which a string prefix
// test would accept.
bool IsInside(const fs::path& root, const fs::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty())
            continue; // a trailing separator
        if (p == path.end() || *p != *r)
            return false;
    }
    return true;
}

// Through the file itself, never a link that took its place.
void SetModeAndTime(const fs::path& file, mode_t mode, const QDateTime& time) {
    // O_NOFOLLOW makes open fail on a link, and then nothing is changed; failures of fchmod and
    // futimens are not reported.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fchmod(fd, mode);
    if (time.isValid()) {
        const qint64 ms = time.toMSecsSinceEpoch();
        // Example: 1500 ms becomes 1 s and 500000000 ns, given to both access and modification
        // time.
        const timespec at{.tv_sec = static_cast<time_t>(ms / 1000), .tv_nsec = static_cast<long>(ms % 1000) * 1000000};
        const timespec times[2] = {at, at};
        ::futimens(fd, times);
    }
    ::close(fd);
}

} // namespace

// Only A to Z change, so the result does not depend on the locale.
std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

TUpdateKind KindOfListedFile(std::string_view relativePath) {
    // Programs and shared libraries change together, so every one is code.
    static constexpr std::array<std::string_view, 4> code = {"ZORDraw", "ZORDrawSymbol", "libVecdraftControl.so",
                                                             "libzor_com.so"};
    static constexpr std::array<std::string_view, 3> databases = {"Data/SymbolDB.sqlite", "Data/CircuitLib.sqlite",
                                                                  "Data/PartsLib.sqlite"};
    // Matching is exact and case-sensitive after collapsing: "Data\PartsLib.sqlite" and
    // "./Data//PartsLib.sqlite" are databases, "data/PartsLib.sqlite" is ordinary.
    const std::string path = Collapsed(relativePath);
    for (std::string_view name : code)
        if (path == name)
            return TUpdateKind::Code;
    for (std::string_view name : databases)
        if (path == name)
            return TUpdateKind::Database;
    return TUpdateKind::Ordinary;
}

std::string FileSha256(const fs::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read failure gives the empty string instead of a hash of part of the file.
    if (!hash.addData(&in))
        return {};
    // toHex writes lowercase digits, compared in FileMatches with the lowercased list value.
    return hash.result().toHex().toStdString();
}

bool FileMatches(const fs::path& file, std::uint64_t size, std::string_view sha256) {
    std::error_code error;
    // symlink_status makes a link fail instead of being followed; an error from either call also
    // counts as a mismatch.
    if (!fs::is_regular_file(fs::symlink_status(file, error)) || fs::file_size(file, error) != size || error)
        return false;
    const std::string actual = FileSha256(file);
    // An unreadable file's empty hash never matches, even an empty listed value.
    return !actual.empty() && actual == AsciiLower(sha256);
}

std::optional<fs::path> SafeRelativePath(std::string_view relativePath, std::string* why) {
    auto refuse = [why](const char* reason) -> std::optional<fs::path> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const std::string path = Normalized(relativePath);
    // Control bytes are checked after separators are unified; bytes from 0x80 up pass, so UTF-8
    // names are kept.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f)
            return refuse("control character in path");
    if (!path.empty() && path.front() == '/')
        return refuse("absolute path");
    // Example: "C:/x" and "c:file" are refused, while "Data/C:x" is not, since only the second
    // byte is looked at.
    if (path.size() >= 2 && path[1] == ':')
        return refuse("drive letter in path");
    fs::path relative;
    for (const fs::path& part : fs::path(path)) {
        // ".." is refused anywhere, even where it would stay inside, as in "a/../b".
        if (part == "..")
            return refuse("\"..\" in path");
        if (!part.empty() && part != ".")
            relative /= part;
    }
    // A path made only of "." and separators, such as "./", ends empty and is refused.
    if (relative.empty())
        return refuse("empty path");
    return relative;
}

std::optional<fs::path> SafeTarget(const fs::path& root, std::string_view relativePath, std::string* why) {
    const std::optional<fs::path> relative = SafeRelativePath(relativePath, why);
    if (!relative)
        return std::nullopt;
    std::error_code error;
    // The base is made canonical so that it compares component by component with the canonical
    // resolved path.
    const fs::path base = fs::weakly_canonical(fs::absolute(root, error), error);
    // Links on the way resolve to where they lead, and so does a link that
    // the file itself is: neither may point out.
    fs::path resolved = error ? fs::path() : fs::weakly_canonical(base / *relative, error);
    // A dangling link is not resolved by that: follow it by hand.
    std::error_code absent;
    if (!error && fs::is_symlink(fs::symlink_status(resolved, absent))) {
        const fs::path to = fs::read_symlink(resolved, error);
        // One dangling link is followed here, and weakly_canonical then resolves what of its
        // destination exists.
        resolved = fs::weakly_canonical(to.is_absolute() ? to : resolved.parent_path() / to, error);
    }
    if (error || !IsInside(base, resolved)) {
        if (why)
            *why = "path leads out of the install folder";
        return std::nullopt;
    }
    // The answer is the unresolved path under the canonical base, not the place links lead to.
    return base / *relative;
}

bool InstallVerifiedFile(const fs::path& source, const fs::path& target, std::uint64_t size,
                         std::string_view sha256, bool executable, const QDateTime& time, std::string* why) {
    auto fail = [&](const std::string& reason) {
        std::error_code ignored;
        fs::remove(source, ignored);
        if (why)
            *why = reason;
        return false;
    };
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error)
        return fail("cannot create folder " + target.parent_path().string());
    // The temporary file sits in the target's folder, so the final rename stays on one file
    // system; the leading dot hides it from plain listings.
    const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".update-tmp");
    // A leftover temporary file goes first, because the copy below refuses an existing file.
    fs::remove(temp, error);
    fs::rename(source, temp, error);
    if (error) { // another file system: copy into a new file, then the source goes
        error.clear();
        fs::copy_file(source, temp, fs::copy_options::none, error);
        if (error)
            return fail("cannot write " + temp.string());
    }
    std::error_code ignored;
    // After a copy the source still exists; after a rename this removes nothing, so the source is
    // gone on every path.
    fs::remove(source, ignored);
    // What is checked is the copy that will be renamed, not the one it came from.
    if (!FileMatches(temp, size, sha256)) {
        fs::remove(temp, ignored);
        return fail("size or SHA-256 differs from the list");
    }
    // Mode and time are set before the rename, so the target appears with them already in place.
    SetModeAndTime(temp, executable ? 0755 : 0644, time);
    // The rename replaces the target in one step, so readers see either the old or the new whole
    // file.
    fs::rename(temp, target, error);
    if (error) {
        fs::remove(temp, ignored);
        return fail("cannot replace " + target.string());
    }
    return true;
}

} // namespace zor::app
