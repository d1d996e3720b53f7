/*
 * The scopes for the environment, the current folder and the file size limit each record the
 * earlier state in the constructor before changing it, then give it back in the destructor.
 */
#include "support/ProcessStateScope.h"

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace zor::test {

namespace {

void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
    // A failed setenv or unsetenv raises std::system_error carrying errno.
    const int result = value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    if (result != 0)
        throw std::system_error(errno, std::generic_category(), "cannot set " + name);
}

} // namespace

EnvironmentScope::EnvironmentScope(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    // The value is copied, because a later setenv may overwrite what getenv pointed at.
    if (const char* previous = std::getenv(name_.c_str()))
        previous_ = previous;
    SetEnvironment(name_, value);
}

EnvironmentScope::~EnvironmentScope() {
    // The name was set once already, so giving it back cannot fail.
    if (previous_)
        ::setenv(name_.c_str(), previous_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

CurrentFolderScope::CurrentFolderScope(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

CurrentFolderScope::~CurrentFolderScope() {
    std::error_code ignored;
    // The error_code form keeps the destructor from throwing if the earlier folder is gone.
    std::filesystem::current_path(previous_, ignored);
}

// SIGXFSZ is ignored, so a write past the limit fails with EFBIG instead of ending the process.
FullDiskScope::FullDiskScope() : previousSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit small = previous_;
    // Only the soft limit drops to 16 bytes; the hard limit stays, so the destructor can raise it
    // back.
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
}

FullDiskScope::~FullDiskScope() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
}

} // namespace zor::test
