#include "update/StagedUpdate.h"

#include "com/CreateInstance.h"
#include "update/UpdateFiles.h"

#include <QSaveFile>

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

namespace zor::app {

namespace fs = std::filesystem;

bool GUpdatePending = false;

namespace {

constexpr const char* kListName = "Staged.lst";
constexpr const char* kTimeFormat = "yyyy-MM-ddTHH:mm:ss";

// One line per file: size, hash, time, target (last: it may hold blanks).
std::string ListText(const std::vector<TStagedFile>& files) {
    std::string text;
    for (const TStagedFile& file : files)
        text += std::to_string(file.size) + '\t' + file.sha256 + '\t' +
                (file.time.isValid() ? file.time.toString(kTimeFormat).toStdString() : std::string("-")) + '\t' +
                file.target + '\n';
    return text;
}

bool WriteList(const fs::path& folder, const std::vector<TStagedFile>& files) {
    QSaveFile out(QString::fromStdString((folder / kListName).string()));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const std::string text = ListText(files);
    out.write(text.data(), static_cast<qint64>(text.size()));
    return out.commit();
}

// The staged bytes of entry i carry its index, not a name from outside.
fs::path StagedPath(const fs::path& folder, std::size_t index) { return folder / (std::to_string(index) + ".staged"); }

} // namespace

fs::path StagingFolder(const fs::path& dataFolder) { return dataFolder / "UpdateStage"; }

std::vector<TStagedFile> StagedFiles(const fs::path& dataFolder) {
    std::vector<TStagedFile> files;
    std::ifstream in(StagingFolder(dataFolder) / kListName, std::ios::binary);
    std::string line;
    while (std::getline(in, line) && files.size() < 100) {
        std::istringstream fields(line);
        std::string size, hash, time, target;
        if (!std::getline(fields, size, '\t') || !std::getline(fields, hash, '\t') ||
            !std::getline(fields, time, '\t') || !std::getline(fields, target))
            continue;
        TStagedFile file{.target = target, .size = 0, .sha256 = hash, .time = {}};
        auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), file.size);
        if (error != std::errc() || end != size.data() + size.size())
            continue;
        file.time = QDateTime::fromString(QString::fromStdString(time), kTimeFormat);
        files.push_back(std::move(file));
    }
    return files;
}

bool StageFile(const fs::path& dataFolder, const fs::path& download, const TStagedFile& file, std::string* why) {
    auto fail = [why](const std::string& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (KindOfListedFile(file.target) == TUpdateKind::Ordinary)
        return fail("not a file that waits for a restart");
    const fs::path folder = StagingFolder(dataFolder);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return fail("cannot create " + folder.string());
    std::vector<TStagedFile> files = StagedFiles(dataFolder);
    std::size_t index = 0;
    while (index < files.size() && files[index].target != file.target)
        ++index;
    const fs::path staged = StagedPath(folder, index);
    fs::remove(staged, error);
    fs::rename(download, staged, error);
    if (error) {
        error.clear();
        fs::copy_file(download, staged, fs::copy_options::overwrite_existing, error);
        std::error_code ignored;
        fs::remove(download, ignored);
        if (error)
            return fail("cannot write " + staged.string());
    }
    if (index == files.size())
        files.push_back(file);
    else
        files[index] = file;
    if (!WriteList(folder, files))
        return fail("cannot write the staging list");
    GUpdatePending = true;
    return true;
}

TApplyResult ApplyStagedUpdates(const fs::path& dataFolder) { return ApplyStagedUpdates(dataFolder, com::CodeFolder()); }

TApplyResult ApplyStagedUpdates(const fs::path& dataFolder, const fs::path& codeFolder) {
    TApplyResult result;
    const fs::path folder = StagingFolder(dataFolder);
    const std::vector<TStagedFile> files = StagedFiles(dataFolder);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const TStagedFile& file = files[i];
        // The list lies in a writable folder: what it names is checked as if new.
        const TUpdateKind kind = KindOfListedFile(file.target);
        std::string why;
        std::optional<fs::path> target;
        if (kind == TUpdateKind::Ordinary)
            why = "not a file that waits for a restart";
        else
            target = SafeTarget(kind == TUpdateKind::Code ? codeFolder : dataFolder, file.target, &why);
        if (target && InstallVerifiedFile(StagedPath(folder, i), *target, file.size, file.sha256,
                                          kind == TUpdateKind::Code, file.time, &why))
            result.applied.push_back(file.target);
        else
            result.failed.push_back(file.target + ": " + why);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    GUpdatePending = false;
    return result;
}

} // namespace zor::app
