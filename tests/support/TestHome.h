#pragma once

#include "support/ProcessStateScope.h"
#include "support/TempFolder.h"

#include <deque>

namespace zor::test {

// A home of the test program's own: HOME and the freedesktop base folders
// point into a new temporary folder for as long as it lives, so what the
// tests and the libraries under them keep for the user (a file dialog's
// settings, the trash, a data folder) never lands in the real home. Child
// processes inherit it.
class TestHome {
public:
    TestHome();

    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    TempFolder folder_{"zor_test_home"};
    std::deque<EnvironmentScope> scopes_;
};

} // namespace zor::test
