#pragma once

#include <filesystem>
#include <string>

namespace zor::app {

// Gives the user's data folder, made when missing, each piece of the pristine
// copy it lacks (Language/, Data/, Userlib/, Version.ini), never over one
// that is there in any form: what the user has is the user's. A piece is
// copied beside its place and renamed into it, so that a copy cut short is
// never taken for the piece, and made writable by its owner, so that a copy
// from a read-only installation can be used. Answers false, with the reason,
// when the folder or a piece cannot be made.
bool SeedDataFolder(const std::filesystem::path& dataFolder, const std::filesystem::path& pristineFolder,
                    std::string* why = nullptr);

} // namespace zor::app
