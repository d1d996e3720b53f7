/*
 * Checks that TCommandList updates its commands while the event loop waits, and that a failing or
 * disabled command reports its error and stops.
 */
#include "Commands.h"
#include "ShellFixture.h"

#include <QEventLoop>
#include <QTimer>

#include <stdexcept>

namespace zor::app::test {
namespace {

using CommandsTest = ShellTest;

TEST_F(CommandsTest, UpdatesRunWhenTheLoopWaits) {
    TCommandList commands;
    TCommand& save = commands.Add(QStringLiteral("ActSave"));
    int updates = 0;
    save.OnUpdate = [&](TCommand& command) {
        ++updates;
        command.Enabled = false;
    };
    EXPECT_EQ(commands.Find(QStringLiteral("ActSave")), &save);
    EXPECT_EQ(commands.Find(QStringLiteral("ActOpen")), nullptr);
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    // The loop runs only 20 ms; at least one update must have run in that time, leaving the
    // command disabled.
    loop.exec();
    EXPECT_GT(updates, 0);
    EXPECT_FALSE(save.Enabled);
}

TEST_F(CommandsTest, AFailingCommandShowsItsErrorAndGoesNoFurther) {
    TCommandList commands;
    TCommand& failing = commands.Add(QStringLiteral("ActPrint"));
    failing.OnExecute = [] { throw std::runtime_error("The printer is gone."); };
    // A throwing handler makes Execute return false, and its message lands in the fixture's
    // messages.
    EXPECT_FALSE(failing.Execute());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("The printer is gone.")});

    int runs = 0;
    TCommand& disabled = commands.Add(QStringLiteral("ActSave"));
    disabled.OnExecute = [&] { ++runs; };
    disabled.Enabled = false;
    // A disabled command returns false without running its handler.
    EXPECT_FALSE(disabled.Execute());
    disabled.Enabled = true;
    EXPECT_TRUE(disabled.Execute());
    EXPECT_EQ(runs, 1);
    // An update handler that fails is reported the same way.
    disabled.OnUpdate = [](TCommand&) { throw std::runtime_error("No drawing."); };
    commands.UpdateAll();
    // The second message comes from the update handler's throw.
    EXPECT_EQ(messages.texts.size(), 2);
}

} // namespace
} // namespace zor::app::test
