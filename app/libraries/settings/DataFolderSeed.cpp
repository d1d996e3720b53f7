/*
 * Fills a user's data folder from a pristine copy, piece by piece, skipping any piece already
 * present in any form. Each piece is copied to its name with .new added, made readable and
 * writable by its owner throughout, and then renamed into place. A failure removes the partial
 * copy and reports the reason.
 */
#include "settings/DataFolderSeed.h"

#include <array>
#include <system_error>

namespace zor::app {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 4> kPieces{"Language", "Data", "Userlib", "Version.ini"};

void MakeOwnerWritable(const fs::path& path, std::error_code& ec) {
    // The add option keeps the existing bits and only sets the owner's read and write bits.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
}

// Copies one piece to `place` by way of a name beside it.
bool CopyPiece(const fs::path& from, const fs::path& place, std::error_code& ec) {
    fs::path beside = place;
    beside += ".new";
    // A leftover .new from an interrupted copy is cleared first. Any error this reports is
    // replaced by the result of the copy that follows.
    fs::remove_all(beside, ec);
    fs::copy(from, beside, fs::copy_options::recursive, ec);
    if (ec)
        return false;
    MakeOwnerWritable(beside, ec);
    if (!ec && fs::is_directory(beside))
        for (fs::recursive_directory_iterator it(beside, ec), end; !ec && it != end; it.increment(ec))
            MakeOwnerWritable(it->path(), ec);
    if (!ec)
        fs::rename(beside, place, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove_all(beside, ignored);
    }
    return !ec;
}

} // namespace

bool SeedDataFolder(const fs::path& dataFolder, const fs::path& pristineFolder, std::string* why) {
    const auto fail = [&](const std::string& text, const std::error_code& ec) {
        if (why)
            *why = text + ": " + ec.message();
        return false;
    };
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    if (ec || !fs::is_directory(dataFolder))
        return fail("Cannot make the data folder " + dataFolder.string(),
                    ec ? ec : std::make_error_code(std::errc::not_a_directory));
    for (const char* piece : kPieces) {
        const fs::path place = dataFolder / piece;
        // symlink_status treats a dangling link as present, so that is kept too. A piece absent
        // from the pristine copy is skipped rather than treated as an error.
        if (fs::symlink_status(place, ec).type() != fs::file_type::not_found || !fs::exists(pristineFolder / piece))
            continue;
        if (!CopyPiece(pristineFolder / piece, place, ec))
            return fail("Cannot copy " + (pristineFolder / piece).string() + " to " + place.string(), ec);
    }
    return true;
}

} // namespace zor::app
