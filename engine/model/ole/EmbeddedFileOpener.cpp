#include "model/ole/EmbeddedFileOpener.h"

#include "model/ole/DesktopLauncher.h"

#include "ole/OleError.h"

#include <QByteArray>
#include <QMimeDatabase>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>

namespace zor {

namespace {

constexpr std::size_t kMaxFileName = 255; // bytes, as the file systems allow
constexpr std::size_t kMaxKeptExtension = 16;

// Types whose default "application" runs them, and everything derived from them.
constexpr const char* kProgramTypes[] = {
    "application/x-executable",        // programs and every kind of script
    "application/x-sharedlib",         // libraries, and programs built as such
    "application/x-desktop",           // desktop entries launch what they name
    "application/x-ms-dos-executable", // run by a compatibility layer when installed
    "application/x-msi",               // installers, likewise
    "application/x-java-archive",      // run by the Java runtime
    "application/x-java-jnlp-file",    // likewise
    "application/vnd.flatpak.ref",     // installs and starts an application
    "application/vnd.appimage",        // a self-contained program
    "application/x-iso9660-appimage",  // likewise
};

bool IsProgramType(const QMimeType& type) {
    for (const char* program : kProgramTypes)
        if (type.inherits(QLatin1String(program)))
            return true;
    return false;
}

std::string ErrnoText() {
    return std::generic_category().message(errno);
}

void WriteNewFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& data) {
    // Never executable, and never through a link someone placed there.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw ole::OleError("Cannot write a copy of \"" + path.filename().string() + "\": " + ErrnoText());
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(fd, data.data() + done, data.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const std::string reason = ErrnoText();
            ::close(fd);
            throw ole::OleError("Cannot write a copy of \"" + path.filename().string() + "\": " + reason);
        }
        done += static_cast<std::size_t>(written);
    }
    if (::close(fd) != 0)
        throw ole::OleError("Cannot write a copy of \"" + path.filename().string() + "\": " + ErrnoText());
}

} // namespace

TEmbeddedFileOpener::~TEmbeddedFileOpener() {
    for (const std::filesystem::path& folder : folders_) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

std::string TEmbeddedFileOpener::SafeFileName(std::string_view storedName) {
    if (const auto cut = storedName.find_last_of("/\\"); cut != std::string_view::npos)
        storedName.remove_prefix(cut + 1);
    std::string name;
    for (const char c : storedName) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F)
            name += c;
    }
    if (name.empty() || name == "." || name == "..")
        return "embedded file";
    if (name.size() > kMaxFileName) {
        const std::size_t dot = name.rfind('.');
        const std::string extension =
            dot != std::string::npos && name.size() - dot <= kMaxKeptExtension ? name.substr(dot) : std::string();
        std::size_t end = kMaxFileName - extension.size();
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end; // not inside a UTF-8 sequence
        name = name.substr(0, end) + extension;
    }
    return name;
}

bool TEmbeddedFileOpener::RunsWhenOpened(const std::string& name, const std::vector<std::uint8_t>& data) {
    // Desktops go by the name and by the content, so both are asked.
    const QMimeDatabase types;
    for (const QMimeType& type : types.mimeTypesForFileName(QString::fromUtf8(name)))
        if (IsProgramType(type))
            return true;
    const QByteArray content =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    return IsProgramType(types.mimeTypeForData(content));
}

bool TEmbeddedFileOpener::FileTypesKnown() {
    return QMimeDatabase().mimeTypeForName(QLatin1String(kProgramTypes[0])).isValid();
}

void TEmbeddedFileOpener::Open(IDesktopLauncher& launcher, const std::string& storedName,
                               const std::vector<std::uint8_t>& data) {
    const std::string name = SafeFileName(storedName);
    if (!FileTypesKnown())
        throw ole::OleError("Cannot tell what kind of file \"" + name + "\" is, so it is not opened");
    if (RunsWhenOpened(name, data))
        throw ole::OleError("\"" + name + "\" is a program or a script: embedded files of that kind are not opened");

    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error)
        throw ole::OleError("Cannot open \"" + name + "\": no folder for temporary files: " + error.message());
    std::string folder = (temp / "zor-object-XXXXXX").string();
    if (!::mkdtemp(folder.data())) // a new folder only this user can enter
        throw ole::OleError("Cannot make a folder for a copy of \"" + name + "\": " + ErrnoText());
    try {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        WriteNewFile(path, data);
        if (!launcher.OpenWithDefaultApplication(path.string()))
            throw ole::OleError("The desktop could not open \"" + name + "\"");
    } catch (...) {
        std::filesystem::remove_all(folder, error);
        throw;
    }
    folders_.emplace_back(folder);
}

} // namespace zor
