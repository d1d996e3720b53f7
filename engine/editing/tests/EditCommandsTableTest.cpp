// Every edit command, undone and redone on a small drawing: Undo must give
// back the drawing byte for byte and every list in its order, and Redo the
// drawing Execute made.

#include "support/SampleDrawing.h"

#include "editing/commands/AddConnectionPointCommand.h"
#include "editing/commands/AddConnectorSocketCommand.h"
#include "editing/commands/AddElementCommand.h"
#include "editing/commands/AddElementLabelCommand.h"
#include "editing/commands/CombinationElementCommand.h"
#include "editing/commands/DelConnectionPointCommand.h"
#include "editing/commands/DelElementCommand.h"
#include "editing/commands/EditTextElementCommand.h"
#include "editing/commands/MoveConnectionPointCommand.h"
#include "editing/commands/MoveElementPositionCommand.h"
#include "editing/commands/MoveElementToLayerCommand.h"
#include "editing/commands/TransformElementCommand.h"
#include "editing/commands/UnCombinationElementCommand.h"
#include "editing/commands/UpdateConnecotrSocketRelationCommand.h"
#include "editing/commands/UpdateConnectionPointCommand.h"
#include "editing/commands/UpdateConnectorRelationCommand.h"
#include "editing/commands/UpdateElementLabelCommand.h"
#include "editing/commands/UpdateElementPointCommand.h"
#include "editing/history/CommandGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace zor;
using namespace zor::test;

namespace {

using TMake = std::function<std::unique_ptr<TCommand>(TSampleDrawing&)>;

// One table row: a gtest name, the caption the built command must report, and a factory that
// builds the command against a fresh sample drawing.
struct TCase {
    const char* name;
    const char* caption;
    TMake make;
};

// Lets gtest print a failing parameter by its case name rather than as raw bytes.
void PrintTo(const TCase& c, std::ostream* os) {
    *os << c.name;
}

// Wraps the commands in one TCommandGroup made on d.f, keeping their order, so the case exercises
// the group's execute and undo order.
std::unique_ptr<TCommandGroup> Group(TSampleDrawing& d, const char* caption,
                                     std::vector<std::unique_ptr<TCommand>> commands) {
    auto group = std::make_unique<TCommandGroup>(d.f, caption);
    for (auto& command : commands)
        group->Add(std::move(command));
    return group;
}

// The fold expression pushes each argument into the vector in order. This is needed because an
// initializer list cannot take move-only unique_ptrs.
template <class... T>
std::vector<std::unique_ptr<TCommand>> List(std::unique_ptr<T>... commands) {
    std::vector<std::unique_ptr<TCommand>> list;
    (list.push_back(std::move(commands)), ...);
    return list;
}

// Each factory gets a new TSampleDrawing and returns a command that has not run yet; the test runs
// it itself.
const TCase kCases[] = {
    {"add", "添加矩形",
     [](TSampleDrawing& d) {
         return std::make_unique<TAddElementCommand>(d.f, Plain(RectangleAround(P(0, -40), 4, 4)), "矩形", false);
     }},
    {"add with members", "添加符号",
     [](TSampleDrawing& d) {
         return std::make_unique<TAddElementCommand>(d.f, Symbol(P(-40, -40), "C"), "符号", true);
     }},
    {"delete a symbol", "删除", [](TSampleDrawing& d) { return std::make_unique<TDelElementCommand>(d.f, *d.a); }},
    {"delete a label", "删除",
     [](TSampleDrawing& d) { return std::make_unique<TDelElementCommand>(d.f, *d.LabelOf(d.b)); }},
    // Several elements of one layer, a symbol among them: each comes back
    // to its place in the drawing order and in the layer's list.
    {"delete several", "删除",
     [](TSampleDrawing& d) {
         return Group(d, "删除",
                      List(std::make_unique<TDelElementCommand>(d.f, *d.line),
                           std::make_unique<TDelElementCommand>(d.f, *d.b),
                           std::make_unique<TDelElementCommand>(d.f, *d.text),
                           std::make_unique<TDelElementCommand>(d.f, *d.ab)));
     }},
    {"transform", "改变图形",
     [](TSampleDrawing& d) {
         // The translation of 7 in Y is set on the command's transform before the command runs.
         auto command = std::make_unique<TTransformElementCommand>(d.f, *d.a);
         command->Transform().Translate(0, 7);
         return command;
     }},
    {"move a symbol", "移动图形",
     [](TSampleDrawing& d) { return std::make_unique<TMoveElementCommand>(d.f, *d.a, P(3, -4)); }},
    {"scale a box", "设置图形大小",
     [](TSampleDrawing& d) { return std::make_unique<TScaleElementCommand>(d.f, *d.r, P(100, -20), 2, 0.5); }},
    {"rotate a symbol", "旋转图形",
     [](TSampleDrawing& d) { return std::make_unique<TRotateElementCommand>(d.f, *d.b, P(60, 20), 90); }},
    {"mirror a line", "镜像",
     [](TSampleDrawing& d) { return std::make_unique<TMirrorElementCommand>(d.f, *d.line, P(50, -30), 1, 0); }},
    {"rotate two joined symbols", "旋转",
     [](TSampleDrawing& d) {
         return Group(d, "旋转",
                      List(std::make_unique<TRotateElementCommand>(d.f, *d.a, P(30, 10), 90),
                           std::make_unique<TRotateElementCommand>(d.f, *d.b, P(30, 10), 90)));
     }},
    {"combine", "组合",
     [](TSampleDrawing& d) {
         return std::make_unique<TCombinationElementCommand>(d.f, std::vector<TElement*>{d.line, d.text, d.e});
     }},
    {"break up", "取消组合",
     [](TSampleDrawing& d) { return std::make_unique<TUnCombinationElementCommand>(d.f, *d.a); }},
    // Moved to another layer, a symbol takes its members along while they
    // stay listed on the old one.
    {"delete a symbol moved to another layer", "删除",
     [](TSampleDrawing& d) {
         // make is called before the drawing is captured, so this move, run at once, is part of
         // the starting state. Undo is expected to go back only to just after it.
         d.f.Run(std::make_unique<TMoveElementToLayerCommand>(d.f, *d.a, 1));
         return std::make_unique<TDelElementCommand>(d.f, *d.a);
     }},
    {"break up a symbol moved to another layer", "取消组合",
     [](TSampleDrawing& d) {
         // As in the case above, the move to layer 1 belongs to the starting state.
         d.f.Run(std::make_unique<TMoveElementToLayerCommand>(d.f, *d.a, 1));
         return std::make_unique<TUnCombinationElementCommand>(d.f, *d.a);
     }},
    {"edit a text", "重置文本",
     [](TSampleDrawing& d) { return std::make_unique<TEditTextElementCommand>(d.f, *d.text, "World"); }},
    {"move to a layer", "改变图形图层",
     [](TSampleDrawing& d) { return std::make_unique<TMoveElementToLayerCommand>(d.f, *d.line, 2); }},
    // Both were made seeing the line at 3; the second must move the text.
    {"z-order of two", "移动位置",
     [](TSampleDrawing& d) {
         return Group(d, "移动位置",
                      List(std::make_unique<TMoveElementPositionCommand>(d.f, *d.line, 6, 0),
                           std::make_unique<TMoveElementPositionCommand>(d.f, *d.text, 7, 1)));
     }},
    {"add a label", "添加标签",
     [](TSampleDrawing& d) { return std::make_unique<TAddElementLabelCommand>(d.f, *d.text, Label(P(0, 46), "T")); }},
    {"update a label", "更新标签内容",
     [](TSampleDrawing& d) {
         return std::make_unique<TUpdateElementLabelCommand>(d.f, *d.LabelOf(d.a), "a much longer text");
     }},
    // The line collapses to a point: no opposite drag brings back where its
    // connection point and label were.
    {"collapse a line", "修改顶点",
     [](TSampleDrawing& d) {
         return std::make_unique<TUpdateElementPointCommand>(d.f, *d.line, 1, P(-20, 0), false, P(0, 0), false);
     }},
    {"move a connector segment", "修改顶点",
     [](TSampleDrawing& d) {
         return std::make_unique<TUpdateElementPointCommand>(d.f, *d.ab, 2, P(6, 0), true, P(30, 5), true);
     }},
    {"add a connection point", "",
     [](TSampleDrawing& d) { return std::make_unique<TAddConnectionPointCommand>(d.f, *d.r, P(105, -20)); }},
    {"update a connection point", "",
     [](TSampleDrawing& d) { return std::make_unique<TUpdateConnectionPointCommand>(d.f, *d.a, 1, P(10.1, 0.3)); }},
    {"delete a connection point", "",
     [](TSampleDrawing& d) { return std::make_unique<TDelConnectionPointCommand>(d.f, *d.a, 0); }},
    {"move a connection point", "",
     [](TSampleDrawing& d) {
         return std::make_unique<TMoveConnectionPointCommand>(d.f, d.r, 0, P(95, -20), P(95.3, -17.2));
     }},
    {"attach a connector", "更新连接关系",
     [](TSampleDrawing& d) {
         return std::make_unique<TUpdateConnectorRelationCommand>(d.f, *d.hanging, d.b, 1, false);
     }},
    {"detach a connector", "更新连接关系",
     [](TSampleDrawing& d) {
         return std::make_unique<TUpdateConnectorRelationCommand>(d.f, *d.ab, nullptr, -1, true);
     }},
    {"give a socket an owner", "更新",
     [](TSampleDrawing& d) { return std::make_unique<TUpdateConnecotrSocketRelationCommand>(d.f, *d.socket, d.b); }},
    {"split a connector at a socket", "添加连接接头",
     [](TSampleDrawing& d) {
         return std::make_unique<TAddConnectorSocketCommand>(d.f, *d.bd, *d.e, 2, P(82, 0), false);
     }},
    {"socket on a group member", "添加连接接头",
     [](TSampleDrawing& d) {
         return std::make_unique<TAddConnectorSocketCommand>(d.f, *d.Child(d.a, 0), *d.e, 0, P(5, -5), false);
     }},
};

// Where two records first differ, rather than both records.
void ExpectSameBytes(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected,
                     const char* what, int round) {
    // With both end iterators given, mismatch stops at the shorter range. If one record is a
    // prefix of the other, the check still fails and reports the shorter length as the offset.
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    EXPECT_TRUE(a == actual.end() && e == expected.end())
        << what << ", round " << round << ": " << actual.size() << " bytes against " << expected.size()
        << ", first difference at " << (a - actual.begin());
}

class EditCommands : public testing::TestWithParam<TCase> {};

// Each case builds the command, checks its caption, and captures the bytes and the element orders.
// It then runs the command and undoes and redoes it twice, comparing against the two snapshots
// each time.
TEST_P(EditCommands, UndoGivesBackTheDrawingAndRedoTheEditedOne) {
    const TCase& c = GetParam();
    TSampleDrawing d;
    // Snapping moves a point to whole millimetres.
    d.f.snap = [](TCADPoint& p) {
        p = P(std::round(p.X), std::round(p.Y));
        return true;
    };
    // The snap is installed before make, so it is already in effect while the command is built and
    // run.
    std::unique_ptr<TCommand> command = c.make(d);
    EXPECT_EQ(command->GetCaption(), c.caption);
    const auto bytes = d.f.Bytes();
    const auto orders = d.f.Orders();

    // Run takes ownership of the command; from here on the test reaches it only through the
    // history.
    d.f.Run(std::move(command));
    const auto editedBytes = d.f.Bytes();
    const auto editedOrders = d.f.Orders();
    // Either the bytes or the order lists must change, so a command that only reorders lists still
    // counts as an edit.
    EXPECT_TRUE(editedBytes != bytes || editedOrders != orders) << "the command changed nothing";

    // The second round checks that undo and redo can be repeated on the same command objects and
    // still give exact results.
    for (int round = 0; round < 2; ++round) {
        d.f.history.Undo();
        ExpectSameBytes(d.f.Bytes(), bytes, "undo", round);
        EXPECT_EQ(d.f.Orders(), orders) << "undo, round " << round;
        d.f.history.Redo();
        ExpectSameBytes(d.f.Bytes(), editedBytes, "redo", round);
        EXPECT_EQ(d.f.Orders(), editedOrders) << "redo, round " << round;
    }
    // After all rounds, no view hold, pushed transformed-element list or held notice may be left
    // over.
    EXPECT_EQ(d.f.viewHolds, 0);
    EXPECT_EQ(d.f.TransformedElements().Depth(), 0u);
    EXPECT_FALSE(d.f.document.Notices().Held());
}

// Test names may contain only letters, digits and underscores, so every other character becomes
// '_'; for example "z-order of two" becomes "z_order_of_two".
INSTANTIATE_TEST_SUITE_P(All, EditCommands, testing::ValuesIn(kCases), [](const testing::TestParamInfo<TCase>& param) {
    std::string name = param.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

} // namespace
