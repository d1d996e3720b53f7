/*
 * Runs the fixture's library-fault start cases against the symbol tool.
 */
#include "LibraryFaultStart.h"

namespace zor::app::test {
namespace {

TEST_F(LibraryFaultStartTest, TheSymbolToolStartsWithoutALibraryThatCannotBeUsed) {
    RunCases();
}

} // namespace
} // namespace zor::app::test
