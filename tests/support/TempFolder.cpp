/*
 * Makes the folder with mkdtemp from the prefix and six X's under the system temporary path.
 * Destruction removes it and all its contents, ignoring errors. Writes go in binary mode.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace zor::test {

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    // mkdtemp fills in the X's in place, which is why the pattern's own buffer is passed and then
    // kept as the path.
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    return Write(name, std::string(bytes.begin(), bytes.end()));
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
    const std::string file = File(name);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened also fails here, since writes to a failed stream fail too.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file);
    return file;
}

} // namespace zor::test
