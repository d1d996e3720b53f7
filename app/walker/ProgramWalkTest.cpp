// One program walked: every command of its menus, its buttons, context menus,
// library drops and the pointer and keys on its drawings, in long random
// sequences. Built once for each program: ZOR_WALK_PROGRAM names it and
// ZOR_WALK_SUITE its tests.

#include "WalkTest.h"

#include <gtest/gtest.h>

namespace zor::app::walk::test {
namespace {

TEST(ZOR_WALK_SUITE, WalksThatOnceFoundAFault) {
    RunFoundOnce(ZOR_WALK_PROGRAM);
}

TEST(ZOR_WALK_SUITE, FailsWhereTheProgramCannotStart) {
    RunUnstartable(ZOR_WALK_PROGRAM);
}

TEST(ZOR_WALK_SUITE, FromAFreshSeed) {
    // Bounded for CI: a few hundred steps, at most two minutes.
    RunRandomWalk(ZOR_WALK_PROGRAM, 400, 120);
}

} // namespace
} // namespace zor::app::walk::test
