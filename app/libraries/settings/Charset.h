#pragma once

#include "ini/IniFile.h"

#include <filesystem>

namespace zor::app {

// Charset.ini, held for the program's life; no key of it is read or written.
class TCharset {
public:
    explicit TCharset(const std::filesystem::path& folder) : ini_(folder / "Charset.ini") {}

private:
    ini::IniFile ini_;
};

} // namespace zor::app
