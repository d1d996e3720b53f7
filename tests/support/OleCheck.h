#pragma once

// Test support: runs python3-olefile over a compound file and reads fixtures.

#include "support/TempFolder.h"
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zor::ole::test {

inline std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(ZOR_FIXTURES_DIR) + "/ole/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::uint32_t Crc32(const std::vector<std::uint8_t>& data) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const std::uint8_t b : data) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct OlefileResult {
    bool available = false; // false: python3 or olefile missing
    int exitCode = -1;
    std::string output;
};

// Runs script (which sees the file's path as sys.argv[1]) with the system
// interpreter, where the Debian checkers are installed.
inline OlefileResult RunOlefile(const std::vector<std::uint8_t>& file, const std::string& script) {
    OlefileResult result;
    if (std::system("/usr/bin/python3 -c 'import olefile' >/dev/null 2>&1") != 0)
        return result;
    result.available = true;
    const zor::test::TempFolder folder("zor_ole");
    const auto dataPath = folder.File("file.cfb");
    const auto scriptPath = folder.File("check.py");
    std::ofstream(dataPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    std::ofstream(scriptPath) << script;
    const std::string command = "/usr/bin/python3 " + scriptPath + " " + dataPath + " 2>&1";
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk;
        std::size_t n;
        while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
            result.output.append(chunk.data(), n);
        const int status = ::pclose(pipe);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result;
}

// Opens the file with every defect olefile knows raised as an error and prints
// one line per entry: "storage <path> <class id>" or "stream <path> <size> <crc32>",
// the root as "storage / <class id>".
inline const char* kOlefileListing = R"(
import sys, zlib, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_UNSURE)
if ole.parsing_issues:
    print('issues', ole.parsing_issues); sys.exit(1)
print('storage /', ole.root.clsid)
for path in sorted(ole.listdir(streams=True, storages=True)):
    name = '/'.join(path)
    if ole.get_type(path) == olefile.STGTY_STORAGE:
        print('storage', name.encode('unicode_escape').decode(), ole.getclsid(path))
    else:
        data = ole.openstream(path).read()
        print('stream', name.encode('unicode_escape').decode(), len(data), format(zlib.crc32(data), '08x'))
)";

#define ZOR_SKIP_WITHOUT_OLEFILE(result)                                                                               \
    if (!(result).available)                                                                                           \
    GTEST_SKIP() << "python3-olefile is not installed for /usr/bin/python3 (scripts/setup.sh installs it)"

} // namespace zor::ole::test
