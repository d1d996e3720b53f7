/*
 * Tests TCommandList, an undo history, using fake commands. Each test checks the list's current
 * index, whether undo and redo are possible, its count, the number of OnChange notices, and the
 * fakes' call and free logs. A table of steps drives one list through adds, undos, redos, deletes
 * and a clear, and checks the whole state after each step. Further tests cover destruction,
 * failing undo and redo, null commands, and calls made back into the list from inside a running
 * command. Of those calls only Clear is accepted, and it waits until the command returns.
 */
#include "editing/history/CommandList.h"
#include "FakeCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

using Strings = std::vector<std::string>;

// Pairs a list with the probe and counts OnChange notices. The handler also checks that the sender
// is this same list.
struct History {
    TProbe probe;
    TCommandList list;
    int notices = 0;

    History() {
        list.OnChange = [this](TCommandList& sender) {
            EXPECT_EQ(&sender, &list);
            ++notices;
        };
    }
    void Add(const std::string& name, TFakeOptions options = {}) { list.Add(Fake(probe, name, options)); }
};

// One row of the state table: an action and the state expected right after it. notices is a
// running total, not a count for this step alone.
struct Step {
    const char* what;
    std::function<void(History&)> act;
    int current;
    bool nothingToUndo;
    bool nothingToRedo;
    int notices; // total so far
    int count;
};

void ExpectState(const History& h, const Step& step) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(h.list.CurrentIndex(), step.current);
    EXPECT_EQ(h.list.NothingToUndo(), step.nothingToUndo);
    EXPECT_EQ(h.list.NothingToRedo(), step.nothingToRedo);
    EXPECT_EQ(h.notices, step.notices);
    EXPECT_EQ(h.list.Count(), step.count);
}

} // namespace

// Add never calls Execute, so the only "+" entries come from redo. In the notices column, these
// steps leave the count unchanged: a redo with nothing undone, an undo with nothing done, every
// Delete, and Clear.
TEST(CommandList, StateTable) {
    History h;
    const auto add = [](const char* name) { return [name](History& x) { x.Add(name); }; };
    const auto undo = [](History& x) { x.list.Undo(); };
    const auto redo = [](History& x) { x.list.Redo(); };
    const auto del = [](int index) { return [index](History& x) { x.list.Delete(index); }; };
    // After two undos, "add d" frees c and then b, and sets the index to 1. "delete done e" at
    // index 0 moves the index from 0 to -1 while the undone f stays, so "redo f" then lands on
    // index 0.
    const Step steps[] = {
        {"created", [](History&) {}, -1, true, true, 0, 0},
        {"add a", add("a"), 0, false, true, 1, 1},
        {"add b", add("b"), 1, false, true, 2, 2},
        {"add c", add("c"), 2, false, true, 3, 3},
        {"undo c", undo, 1, false, false, 4, 3},
        {"undo b", undo, 0, false, false, 5, 3},
        {"add d frees the redo tail", add("d"), 1, false, true, 6, 2},
        {"redo with nothing undone", redo, 1, false, true, 6, 2},
        {"undo d", undo, 0, false, false, 7, 2},
        {"undo a", undo, -1, true, false, 8, 2},
        {"undo with nothing done", undo, -1, true, false, 8, 2},
        {"redo a", redo, 0, false, false, 9, 2},
        {"delete out of range", del(2), 0, false, false, 9, 2},
        {"delete negative", del(-1), 0, false, false, 9, 2},
        {"delete undone d", del(1), 0, false, true, 9, 1},
        {"delete done a", del(0), -1, true, true, 9, 0},
        {"add e", add("e"), 0, false, true, 10, 1},
        {"add f", add("f"), 1, false, true, 11, 2},
        {"undo f", undo, 0, false, false, 12, 2},
        {"delete done e", del(0), -1, true, false, 12, 1},
        {"redo f", redo, 0, false, true, 13, 1},
        {"add g", add("g"), 1, false, true, 14, 2},
        {"undo g", undo, 0, false, false, 15, 2},
        {"clear", [](History& x) { x.list.Clear(); }, -1, true, true, 15, 0},
        {"add h after clear", add("h"), 0, false, true, 16, 1},
    };
    // All steps share one History, so each row's expected state depends on every row before it.
    for (const Step& step : steps) {
        step.act(h);
        ExpectState(h, step);
    }
    // Add never executes; redo runs the same command object again.
    EXPECT_EQ(h.probe.calls, (Strings{"-c", "-b", "-d", "-a", "+a", "-f", "+f", "-g"}));
    // The redo tail goes last first; Clear frees first to last; each exactly once.
    EXPECT_EQ(h.probe.freed, (Strings{"c", "b", "d", "a", "e", "f", "g"}));
}

// Undo alone frees nothing; an undone command is freed only when the list is destroyed.
TEST(CommandList, DestroyingFreesEveryCommandOnce) {
    TProbe probe;
    {
        TCommandList list;
        list.Add(Fake(probe, "a"));
        list.Add(Fake(probe, "b"));
        list.Add(Fake(probe, "c"));
        list.Undo();
        EXPECT_TRUE(probe.freed.empty());
    }
    EXPECT_EQ(probe.freed, (Strings{"a", "b", "c"}));
}

// The failing undo of a leaves the index at 0 and the notices at 1. The redo of b throws from
// Execute, yet the index still moves to 1 with no notice; the 3 notices are the two adds and the
// undo of b.
TEST(CommandList, FailingUndoKeepsStateFailingRedoAdvances) {
    History h;
    h.Add("a", {.failExecute = true, .failUndo = true});
    EXPECT_THROW(h.list.Undo(), std::runtime_error);
    ExpectState(h, {"undo failed: as before", nullptr, 0, false, true, 1, 1});

    h.Add("b", {.failExecute = true});
    h.list.Undo();
    ExpectState(h, {"b undone", nullptr, 0, false, false, 3, 2});
    EXPECT_THROW(h.list.Redo(), std::runtime_error);
    ExpectState(h, {"redo failed: advanced, no notice", nullptr, 1, false, true, 3, 2});
    EXPECT_EQ(h.probe.calls, (Strings{"-a", "-b", "+b"}));
}

TEST(CommandList, RejectsNoCommand) {
    History h;
    EXPECT_THROW(h.list.Add(nullptr), std::invalid_argument);
    ExpectState(h, {"unchanged", nullptr, -1, true, true, 0, 0});
}

// A host handler reached from a running command may clear the history (the
// control does on New, Load and Save): the clearing waits for the command.
TEST(CommandList, ClearFromARunningCommandWaitsForIt) {
    // Expected notices are the two adds plus one for each undo or redo that succeeds: redo gives 2
    // + undo + redo = 4, and failing redo gives 3. The Clear itself adds none.
    struct Case {
        const char* what;
        bool redo;
        bool fail;
        Strings calls;
        int notices;
    };
    const Case cases[] = {
        {"undo", false, false, {"-b"}, 3},
        {"failing undo", false, true, {"-b"}, 2},
        {"redo", true, false, {"-b", "+b"}, 4},
        {"failing redo", true, true, {"-b", "+b"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        History h;
        // armed stays false during setup, so the preparatory Undo in the redo cases does not clear
        // the list.
        bool armed = false;
        h.Add("a");
        h.Add("b", {.failExecute = c.fail && c.redo, .failUndo = c.fail && !c.redo, .during = [&] {
                        if (armed)
                            h.list.Clear();
                    }});
        if (c.redo)
            h.list.Undo();
        armed = true;
        if (c.fail)
            EXPECT_THROW(c.redo ? h.list.Redo() : h.list.Undo(), std::runtime_error);
        else
            c.redo ? h.list.Redo() : h.list.Undo();
        ExpectState(h, {"cleared once the command returned", nullptr, -1, true, true, c.notices, 0});
        EXPECT_EQ(h.probe.calls, c.calls);
        EXPECT_EQ(h.probe.freed, (Strings{"a", "b"}));
        // Once the list is cleared these calls have nothing to run, so the call log must not grow.
        h.list.Undo();
        h.list.Redo();
        EXPECT_EQ(h.probe.calls, c.calls) << "nothing left to run";
        h.Add("c");
        ExpectState(h, {"usable again", nullptr, 0, false, true, c.notices + 1, 1});
    }
}

// Moving the position or freeing commands under a running command is refused.
TEST(CommandList, OtherChangesFromARunningCommandAreRefused) {
    // Each of the four refused calls fires once during the Undo of b and once during its Redo,
    // which gives 8.
    History h;
    int refused = 0;
    const auto expectRefused = [&](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "accepted while a command runs";
        } catch (const std::logic_error&) {
            ++refused;
        }
    };
    bool armed = false;
    h.Add("a");
    h.Add("b", {.during = [&] {
              if (!armed)
                  return;
              // The command handed to the refused Add is freed, not kept, which is why x appears
              // twice in the freed log.
              expectRefused([&] { h.Add("x"); });
              expectRefused([&] { h.list.Undo(); });
              expectRefused([&] { h.list.Redo(); });
              expectRefused([&] { h.list.Delete(1); });
          }});
    armed = true;
    h.list.Undo();
    h.list.Redo();
    EXPECT_EQ(refused, 8);
    ExpectState(h, {"undone and redone as if alone", nullptr, 1, false, true, 4, 2});
    EXPECT_EQ(h.probe.calls, (Strings{"-b", "+b"}));
    EXPECT_EQ(h.probe.freed, (Strings{"x", "x"})) << "the refused command is freed, not kept";
}
