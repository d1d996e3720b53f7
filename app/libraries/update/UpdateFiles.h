#pragma once

#include <QDateTime>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zor::app {

// How a downloaded file reaches its place: an ordinary data file at once; a
// program or shared library (into the code folder) and a library database
// only at the next start, from the staging folder.
enum class TUpdateKind { Ordinary, Code, Database };

// The kind of a path as the update list names it ('/' or '\' separated).
TUpdateKind KindOfListedFile(std::string_view relativePath);

// ASCII letters in lower case; other bytes as they are.
std::string AsciiLower(std::string_view text);

// The lowercase hex SHA-256 of a file's bytes; empty when it cannot be read.
std::string FileSha256(const std::filesystem::path& file);

// Whether a file has exactly this size and this hex SHA-256 (any case).
bool FileMatches(const std::filesystem::path& file, std::uint64_t size, std::string_view sha256);

// A relative path from outside as a clean relative path, or nothing (and
// why) when it is empty, absolute, has a drive letter, ".." or control
// characters. '/' and '\\' both separate.
std::optional<std::filesystem::path> SafeRelativePath(std::string_view relativePath, std::string* why = nullptr);

// Where a relative path from outside lands inside root, or nothing (and why)
// when it could leave root: empty, absolute, a drive letter, "..", control
// characters, or an existing link on the way that leads out.
std::optional<std::filesystem::path> SafeTarget(const std::filesystem::path& root, std::string_view relativePath,
                                                std::string* why = nullptr);

// Puts a verified file in place: source is moved (or copied) beside target,
// checked again there, made executable for code, given time as its
// modification and access time (when valid) and
// renamed over target, so a target is only ever replaced by a whole checked
// file. Answers false, with the reason, and leaves target as it was on any
// failure; source is gone either way.
bool InstallVerifiedFile(const std::filesystem::path& source, const std::filesystem::path& target,
                         std::uint64_t size, std::string_view sha256, bool executable,
                         const QDateTime& time, std::string* why);

} // namespace zor::app
