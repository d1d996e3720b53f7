/*
 * Keeps files that can only be replaced after a restart in an UpdateStage folder under the code or
 * install folder until the next start applies them. StageFile moves each download there as
 * index.staged, records target, size, hash and time in Staged.lst, reuses the index of an earlier
 * entry for the same target, and sets GUpdatePending. ApplyStagedUpdates reads each staging
 * folder's list and checks every entry again. It installs each entry through InstallVerifiedFile,
 * collects the applied and failed targets, removes the folder and clears GUpdatePending.
 */
#include "update/StagedUpdate.h"

#include "com/CreateInstance.h"
#include "io/FileReplace.h"
#include "update/UpdateFiles.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zor::app {

namespace fs = std::filesystem;

// Set by each successful StageFile and cleared by ApplyStagedUpdates.
bool GUpdatePending = false;

namespace {

constexpr const char* kListName = "Staged.lst";
// Writing and parsing share this format, so a time written by ListText reads back; an invalid time
// is written as - and reads back invalid.
constexpr const char* kTimeFormat = "yyyy-MM-ddTHH:mm:ss";
// A list names a few known targets on short lines: one beyond these bounds
// is no list of ours and is refused unread.
constexpr std::size_t kMaxStagedFiles = 100;
constexpr std::size_t kMaxStagingListBytes = 64 * 1024;

// One line per file: size, hash, time, target (last: it may hold blanks).
std::string ListText(const std::vector<TStagedFile>& files) {
    std::string text;
    for (const TStagedFile& file : files)
        text += std::to_string(file.size) + '\t' + file.sha256 + '\t' +
                (file.time.isValid() ? file.time.toString(kTimeFormat).toStdString() : std::string("-")) + '\t' +
                file.target + '\n';
    return text;
}

// Replaces the whole list through io::ReplaceFile; a false value from it counts as success.
bool WriteList(const fs::path& folder, const std::vector<TStagedFile>& files) {
    return !io::ReplaceFile(folder / kListName, ListText(files));
}

// Takes three tab-ended fields and leaves the rest as the target, so the target may hold tabs too.
// The size must be digits filling the whole field: 12a or an empty size rejects the line. A time
// that does not match kTimeFormat, such as -, leaves the time invalid instead of rejecting the
// line.
std::optional<TStagedFile> ParseLine(std::string_view line) {
    std::string_view fields[3];
    for (std::string_view& field : fields) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return std::nullopt;
        field = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    const auto [sizeText, hash, timeText] = fields;
    TStagedFile file{.target = std::string(line), .size = 0, .sha256 = std::string(hash), .time = {}};
    auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), file.size);
    if (error != std::errc() || end != sizeText.data() + sizeText.size())
        return std::nullopt;
    file.time =
        QDateTime::fromString(QString::fromUtf8(timeText.data(), static_cast<qsizetype>(timeText.size())), kTimeFormat);
    return file;
}

// The list in folder; empty when there is none, nothing when it is no file
// of ours: a link, a device, or too long to be a list.
std::optional<std::vector<TStagedFile>> ReadList(const fs::path& folder) {
    std::vector<TStagedFile> files;
    // O_NOFOLLOW refuses a link at the list's name, and O_NONBLOCK keeps a FIFO from blocking the
    // open. A missing list is an empty list; any other open failure counts as damaged.
    const int fd = ::open((folder / kListName).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::optional(files) : std::nullopt;
    struct stat info {};
    bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<std::uintmax_t>(info.st_size) <= kMaxStagingListBytes;
    // One byte over the limit catches a file that grew after fstat: a list of exactly 65536 bytes
    // reads 65536, one that grew reads 65537 and is refused.
    std::string text(ours ? kMaxStagingListBytes + 1 : 0, '\0');
    std::size_t done = 0;
    while (ours && done < text.size()) {
        const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
        // An interrupted read is retried; a read error ends as damaged, and end of file ends
        // normally.
        if (got < 0 && errno == EINTR)
            continue;
        ours = got >= 0;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    text.resize(done);
    if (!ours || done > kMaxStagingListBytes) // it grew while read
        return std::nullopt;
    std::string_view rest = text;
    // Reading stops once 100 entries have parsed; lines that do not parse are skipped without
    // counting, and a last line without a newline is still read.
    while (!rest.empty() && files.size() < kMaxStagedFiles) {
        const std::size_t newline = std::min(rest.find('\n'), rest.size());
        if (std::optional<TStagedFile> file = ParseLine(rest.substr(0, newline)))
            files.push_back(std::move(*file));
        rest.remove_prefix(std::min(newline + 1, rest.size()));
    }
    return files;
}

// The staged bytes of entry i carry its index, not a name from outside.
fs::path StagedPath(const fs::path& folder, std::size_t index) { return folder / (std::to_string(index) + ".staged"); }

// equivalent fails when either folder is missing, so the lexical comparison is the fallback:
// /a/b/../c equals /a/c.
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) || a.lexically_normal() == b.lexically_normal();
}

// Which kinds a staging folder may hand out.
struct TStagingRole {
    bool code = false;
    bool databases = false;
};

// Puts in place what root's staging folder holds of the kinds it may hold,
// then removes the folder.
void ApplyFolder(const fs::path& root, TStagingRole role, const fs::path& dataFolder, const fs::path& codeFolder,
                 TApplyResult& result) {
    // Nothing is done when the staging folder is absent. A link or other non-folder is reported as
    // not a folder, a folder with a damaged list as damaged; in both cases no entry is applied and
    // the entry is still removed below.
    const fs::path folder = StagingFolder(root);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (!fs::exists(status))
        return;
    const std::optional<std::vector<TStagedFile>> files =
        fs::is_directory(status) ? ReadList(folder) : std::optional<std::vector<TStagedFile>>();
    if (!files)
        result.failed.push_back(folder.string() + (fs::is_directory(status) ? ": the list of staged files is damaged"
                                                                             : ": not a folder"));
    for (std::size_t i = 0; files && i < files->size(); ++i) {
        const TStagedFile& file = (*files)[i];
        // The list lies in a writable folder: what it names is checked as if new.
        const TUpdateKind kind = KindOfListedFile(file.target);
        std::string why;
        std::optional<fs::path> target;
        // The kind decides which root an entry may land under: code only from a staging folder
        // with the code role, databases only with the database role; SafeTarget then gives the
        // path under that root or sets a reason.
        if (kind == TUpdateKind::Ordinary)
            why = "not a file that waits for a restart";
        else if (kind == TUpdateKind::Code && !role.code)
            why = "code is taken only from the code folder's staging folder";
        else if (kind == TUpdateKind::Database && !role.databases)
            why = "databases are taken only from the data folder's staging folder";
        else
            target = SafeTarget(kind == TUpdateKind::Code ? codeFolder : dataFolder, file.target, &why);
        // The staged bytes are found by the entry's position i, as StageFile named them, and
        // InstallVerifiedFile gets the listed size, hash and time with them.
        if (target && InstallVerifiedFile(StagedPath(folder, i), *target, file.size, file.sha256,
                                          kind == TUpdateKind::Code, file.time, &why))
            result.applied.push_back(file.target);
        else
            result.failed.push_back(file.target + ": " + why);
    }
    std::error_code ignored;
    // The folder goes even after failures, so a failed entry is not tried again at the next start.
    fs::remove_all(folder, ignored);
}

} // namespace

fs::path StagingFolder(const fs::path& root) { return root / "UpdateStage"; }

// An existing folder is accepted, but only a real directory: symlink_status does not follow links,
// so a link named UpdateStage is refused even when it points to a directory.
std::optional<fs::path> MakeStagingFolder(const fs::path& root, std::string* why) {
    const fs::path folder = StagingFolder(root);
    std::error_code error;
    fs::create_directory(folder, error);
    if (error || !fs::is_directory(fs::symlink_status(folder, error)) || error) {
        if (why)
            *why = "cannot use " + folder.string() + " as the staging folder";
        return std::nullopt;
    }
    return folder;
}

// A missing or linked staging folder, or a damaged list, gives an empty list.
std::vector<TStagedFile> StagedFiles(const fs::path& root) {
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(StagingFolder(root), error)))
        return {};
    return ReadList(StagingFolder(root)).value_or(std::vector<TStagedFile>());
}

// Code goes to the code folder's staging folder and databases to the install folder's, the same
// roles ApplyStagedUpdates accepts. An unreadable list is started afresh.
bool StageFile(const TUpdateFolders& folders, const fs::path& download, const TStagedFile& file, std::string* why) {
    auto fail = [why](const std::string& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const TUpdateKind kind = KindOfListedFile(file.target);
    if (kind == TUpdateKind::Ordinary)
        return fail("not a file that waits for a restart");
    const std::optional<fs::path> folder =
        MakeStagingFolder(kind == TUpdateKind::Code ? folders.code : folders.install, why);
    if (!folder)
        return false;
    std::vector<TStagedFile> files = ReadList(*folder).value_or(std::vector<TStagedFile>());
    // Restaging a target reuses its index, so a second download for the target at entry 0 replaces
    // 0.staged and that entry instead of adding 1.staged.
    std::size_t index = 0;
    while (index < files.size() && files[index].target != file.target)
        ++index;
    const fs::path staged = StagedPath(*folder, index);
    std::error_code error;
    fs::remove(staged, error); // whatever lies there, a link too, goes unfollowed
    // A failed rename falls back to a copy; copy_options::none fails when the name exists, which
    // the remove above prevents. The download is removed after the copy whether it succeeded or
    // not.
    fs::rename(download, staged, error);
    if (error) {
        // Another file system: copied into a new file, which never goes
        // through a link.
        error.clear();
        fs::copy_file(download, staged, fs::copy_options::none, error);
        std::error_code ignored;
        fs::remove(download, ignored);
        if (error)
            return fail("cannot write " + staged.string());
    }
    if (index == files.size())
        files.push_back(file);
    else
        files[index] = file;
    if (!WriteList(*folder, files))
        return fail("cannot write the staging list");
    GUpdatePending = true;
    return true;
}

TApplyResult ApplyStagedUpdates(const fs::path& dataFolder) { return ApplyStagedUpdates(dataFolder, com::CodeFolder()); }

// When both folders are the same, one pass with both roles reads the single staging folder once;
// otherwise each folder's staging folder yields only its own kind, code first.
TApplyResult ApplyStagedUpdates(const fs::path& dataFolder, const fs::path& codeFolder) {
    TApplyResult result;
    if (SameFolder(dataFolder, codeFolder)) {
        ApplyFolder(codeFolder, {.code = true, .databases = true}, dataFolder, codeFolder, result);
    } else {
        ApplyFolder(codeFolder, {.code = true, .databases = false}, dataFolder, codeFolder, result);
        ApplyFolder(dataFolder, {.code = false, .databases = true}, dataFolder, codeFolder, result);
    }
    GUpdatePending = false;
    return result;
}

} // namespace zor::app
