#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace zor::io {

// Why a replacement failed: the step, naming the file it was at, and the
// system's error number.
struct ReplaceFailure {
    std::string step;
    int error = 0;
};

// The temporary file this process writes before it replaces file:
// "<name>.tmp<pid>" beside it.
std::filesystem::path TemporaryFileOf(const std::filesystem::path& file);

// Replaces file with bytes. The bytes go to TemporaryFileOf(file), created
// exclusively, so whatever lies at that name (a leftover or a planted link)
// is removed and never followed; it is then renamed over file, so a link at
// file's name is replaced by the new regular file and nothing outside the
// folder is written. mode, when given, is the new file's permissions, else
// the umask's. A failure leaves file as it was and no temporary file.
std::optional<ReplaceFailure> ReplaceFile(const std::filesystem::path& file, std::string_view bytes,
                                          std::optional<mode_t> mode = std::nullopt);

} // namespace zor::io
