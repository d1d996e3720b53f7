#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include <sys/resource.h>

namespace zor::test {

// What a test changes in its process it gives back when it ends, also when an
// assertion ends it early, so the tests after it in the same program see the
// process as it was; each of these scopes restores one such thing.

// Sets an environment variable, or with nullopt removes it; restores its
// earlier value or its absence.
class EnvironmentScope {
public:
    EnvironmentScope(std::string name, const std::optional<std::string>& value);
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// Makes a folder the current folder; restores the earlier one.
class CurrentFolderScope {
public:
    explicit CurrentFolderScope(const std::filesystem::path& folder);
    ~CurrentFolderScope();
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

private:
    std::filesystem::path previous_;
};

// Stands for a full disk: every write to a file past a few bytes fails, for
// root too. Gives back the size limit and the handling of its signal.
class FullDiskScope {
public:
    FullDiskScope();
    ~FullDiskScope();
    FullDiskScope(const FullDiskScope&) = delete;
    FullDiskScope& operator=(const FullDiskScope&) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int);
};

// Gives a variable (a global setting, a test framework's flag) a value; restores the earlier one.
template <class T>
class ValueScope {
public:
    ValueScope(T& variable, T value) : variable_(variable), previous_(std::exchange(variable, std::move(value))) {}
    ~ValueScope() { variable_ = std::move(previous_); }
    ValueScope(const ValueScope&) = delete;
    ValueScope& operator=(const ValueScope&) = delete;

private:
    T& variable_;
    T previous_;
};

} // namespace zor::test
