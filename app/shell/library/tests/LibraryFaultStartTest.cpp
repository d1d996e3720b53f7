/*
 * Runs the cases of the LibraryFaultStartTest fixture through RunCases, as one test.
 */
#include "LibraryFaultStart.h"

namespace zor::app::test {
namespace {

TEST_F(LibraryFaultStartTest, ALibraryThatCannotBeUsedIsNamedOnceAndTheStarterLibraryTakenBack) {
    RunCases();
}

} // namespace
} // namespace zor::app::test
