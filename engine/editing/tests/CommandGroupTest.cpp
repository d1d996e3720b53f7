/*
 * Tests TCommandGroup with fake commands. The fakes log each execute as "+name" and each undo as
 * "-name", and record when they are freed. Watching fakes also record the transformed-element list
 * that is current when they run. A group runs its children in order and undoes them in reverse. If
 * a child fails, the group takes back the children already done. While a group runs, the shared
 * TTransformedElements holds each ID its children transform, listed once. Nested groups and
 * outside scopes must get their own list back, and the stack depth must return to zero.
 */
#include "editing/history/CommandGroup.h"
#include "FakeCommand.h"
#include "editing/history/CommandList.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

using Strings = std::vector<std::string>;
using Seen = std::vector<std::optional<TMovedElementIDs>>;
using IDs = TMovedElementIDs;

} // namespace

// c fails on execute, so only a and b, which were done before it, are undone, newest first, and d
// never runs. The undo of a also fails, yet the caller still sees a runtime_error and no list is
// left current.
TEST(CommandGroup, FailingChildTakesBackTheChildrenDoneBeforeIt) {
    TProbe probe;
    TTransformedElements transformed;
    TCommandGroup group(transformed, "group");
    group.Add(Fake(probe, "a", {.failUndo = true}));
    group.Add(Fake(probe, "b"));
    group.Add(Fake(probe, "c", {.failExecute = true}));
    group.Add(Fake(probe, "d"));
    // A failing undo during the roll-back does not hide the first error.
    EXPECT_THROW(group.Execute(), std::runtime_error);
    EXPECT_EQ(probe.calls, (Strings{"+a", "+b", "+c", "-b", "-a"}));
    EXPECT_EQ(transformed.Current(), nullptr);
}

// The inner block lets the test observe the group's destruction: the children are freed in
// insertion order a, b, c once the block closes. Add(nullptr) is refused even after the group has
// run.
TEST(CommandGroup, RunsChildrenInOrderAndUndoesInReverse) {
    TProbe probe;
    TTransformedElements transformed;
    {
        TCommandGroup group(transformed, "group");
        group.Add(Fake(probe, "a"));
        group.Add(Fake(probe, "b"));
        group.Add(Fake(probe, "c"));
        EXPECT_EQ(group.Count(), 3);
        EXPECT_EQ(group.GetCaption(), "group");
        group.Execute();
        group.Undo();
        EXPECT_THROW(group.Add(nullptr), std::invalid_argument);
    }
    EXPECT_EQ(probe.calls, (Strings{"+a", "+b", "+c", "-c", "-b", "-a"}));
    EXPECT_EQ(probe.freed, (Strings{"a", "b", "c"}));
}

// The three transformed IDs 7, 12 and 7 collapse to {7, 12}, and the child with no transforms sees
// that list too. The eight entries are four executes plus four undos, all seeing the same list,
// and no list is current before or after.
TEST(CommandGroup, ListsTransformedElementsOnceWhileRunning) {
    TProbe probe;
    TTransformedElements transformed;
    TCommandGroup group(transformed, "move");
    group.Add(Fake(probe, "m7", {.watch = &transformed, .transforms = 7}));
    group.Add(Fake(probe, "other", {.watch = &transformed}));
    group.Add(Fake(probe, "m12", {.watch = &transformed, .transforms = 12}));
    group.Add(Fake(probe, "m7again", {.watch = &transformed, .transforms = 7}));
    EXPECT_EQ(transformed.Current(), nullptr);
    group.Execute();
    EXPECT_EQ(transformed.Current(), nullptr);
    group.Undo();
    EXPECT_EQ(transformed.Current(), nullptr);
    EXPECT_EQ(probe.seen, Seen(8, IDs{7, 12}));

    // A group with no children must still leave no pushed list behind.
    TCommandGroup empty(transformed, "");
    empty.Execute();
    empty.Undo();
    EXPECT_EQ(transformed.Depth(), 0u);
}

// While the inner group runs, its own {12} replaces the outer {7}; afterwards "later" sees {7}
// again, and undo mirrors this in reverse.
TEST(CommandGroup, InnerGroupRestoresOuterList) {
    TProbe probe;
    TTransformedElements transformed;
    TCommandGroup outer(transformed, "outer");
    outer.Add(Fake(probe, "m7", {.watch = &transformed, .transforms = 7}));
    auto inner = std::make_unique<TCommandGroup>(transformed, "inner");
    inner->Add(Fake(probe, "m12", {.watch = &transformed, .transforms = 12}));
    outer.Add(std::move(inner));
    outer.Add(Fake(probe, "later", {.watch = &transformed}));

    outer.Execute();
    outer.Undo();
    EXPECT_EQ(probe.calls, (Strings{"+m7", "+m12", "+later", "-later", "-m12", "-m7"}));
    EXPECT_EQ(probe.seen, (Seen{IDs{7}, IDs{12}, IDs{7}, IDs{7}, IDs{12}, IDs{7}}));
    EXPECT_EQ(transformed.Depth(), 0u);
}

TEST(CommandGroup, FailingInnerGroupRestoresOuterList) {
    TProbe probe;
    TTransformedElements transformed;
    TCommandGroup inner(transformed, "inner");
    inner.Add(Fake(probe, "m12", {.watch = &transformed, .transforms = 12, .failExecute = true, .failUndo = true}));
    {
        // A scope opened outside the group stands for an outer list. The failing inner group must
        // take off only what it pushed, so {7, 9} stays current until the scope closes.
        const TTransformedElementsScope outer(transformed, {7, 9});
        EXPECT_THROW(inner.Execute(), std::runtime_error);
        ASSERT_NE(transformed.Current(), nullptr);
        EXPECT_EQ(*transformed.Current(), (IDs{7, 9}));
    }
    EXPECT_EQ(transformed.Current(), nullptr);

    // Nested in a group, the failure reaches the caller and leaves no list behind.
    TCommandGroup outer(transformed, "outer");
    // The child's undo fails, so the outer Undo throws, yet the depth still returns to 0.
    auto failing = std::make_unique<TCommandGroup>(transformed, "failing");
    failing->Add(Fake(probe, "bad", {.failUndo = true}));
    outer.Add(std::move(failing));
    outer.Execute();
    EXPECT_THROW(outer.Undo(), std::runtime_error);
    EXPECT_EQ(transformed.Depth(), 0u);
}

// A transform command run alone through the history lists just its own ID, so execute, undo and
// redo each see {5}. In a group, m5 and m9 both see {5, 9}, which gives five entries in all.
TEST(CommandGroup, LoneTransformCommandListsItsOwnElement) {
    TProbe probe;
    TCommandList history;
    TTransformedElements& transformed = history.TransformedElements();
    history.Add(Fake(probe, "m5", {.watch = &transformed, .transforms = 5}));
    history.Command(0).Execute();
    history.Undo();
    history.Redo();
    EXPECT_EQ(transformed.Current(), nullptr);

    TCommandGroup group(transformed, "move");
    group.Add(Fake(probe, "m5", {.watch = &transformed, .transforms = 5}));
    group.Add(Fake(probe, "m9", {.watch = &transformed, .transforms = 9}));
    group.Execute();
    EXPECT_EQ(probe.seen, (Seen{IDs{5}, IDs{5}, IDs{5}, IDs{5, 9}, IDs{5, 9}}));
    EXPECT_EQ(transformed.Depth(), 0u);
}

// The group is bound to the first history's list. The child watching the second history's list
// therefore sees nothing on execute and on undo, while m3 sees {3} both times.
TEST(CommandGroup, DrawingsKeepSeparateLists) {
    TProbe probe;
    TCommandList first;
    TCommandList second;
    auto group = std::make_unique<TCommandGroup>(first.TransformedElements(), "move");
    group->Add(Fake(probe, "m3", {.watch = &first.TransformedElements(), .transforms = 3}));
    group->Add(Fake(probe, "watchSecond", {.watch = &second.TransformedElements()}));
    TCommand& added = first.Command(first.Add(std::move(group)));
    added.Execute();
    first.Undo();
    EXPECT_EQ(probe.seen, (Seen{IDs{3}, std::nullopt, std::nullopt, IDs{3}}));
}
