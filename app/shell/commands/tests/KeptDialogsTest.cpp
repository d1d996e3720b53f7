// The dialogs a main window keeps between runs, opened one after another in
// one window, closed by OK and by Cancel, in both orders: each command gets
// its own dialog whatever ran before. Both programs run this file.

#include "DrawingWindowFixture.h"

#include "Commands.h"

#include <QPushButton>

#include <vector>

namespace zor::app::test {

namespace {

struct TKeptDialog {
    const char* command;
    const char* dialog;
    const char* ok;
};

constexpr TKeptDialog kKeptDialogs[] = {
    {"ActGridSet", "FrmGridAndSnap", "BtnOk"},
    {"ActLayerSet", "frmLayerAndBackground", "btnOk"},
    {"DXF1", "FrmSetDxfLineKind", "BtnOk"},
};

class KeptDialogsTest : public DrawingWindowTest {};

TEST_F(KeptDialogsTest, EachCommandGetsItsOwnDialogWhateverRanBefore) {
    // What this program offers once shown: the symbol tool has no layers.
    const std::vector<TKeptDialog> offered = [this] {
        const auto main = Shown();
        std::vector<TKeptDialog> commands;
        for (const TKeptDialog& kept : kKeptDialogs)
            if (const TCommand* command = main->Commands().Find(QString::fromLatin1(kept.command)); command && command->Visible)
                commands.push_back(kept);
        main->close();
        return commands;
    }();
    ASSERT_GE(offered.size(), 2u);
    bool ok = false;
    for (const TKeptDialog& kept : offered)
        dialogs.actions[QString::fromLatin1(kept.dialog)] = [&ok, kept](QDialog& dialog) {
            dialog.show();
            dialog.findChild<QPushButton*>(QString::fromLatin1(ok ? kept.ok : "BtnCancle"))->click();
            return dialog.result();
        };
    // A window's dialogs are made at first use, so each one is the first made in a window of its own.
    for (std::size_t start = 0; start < offered.size(); ++start) {
        const auto main = Shown();
        const auto run = [&](const TKeptDialog& kept) {
            EXPECT_TRUE(main->Commands().Find(QString::fromLatin1(kept.command))->Execute()) << kept.command;
            Idle();
        };
        for (std::size_t i = 0; i < offered.size(); ++i)
            for (const TKeptDialog& second : offered) {
                const TKeptDialog& first = offered[(start + i) % offered.size()];
                if (&first == &second)
                    continue;
                for (const bool closeWithOk : {false, true}) {
                    SCOPED_TRACE(std::string(first.command) + " then " + second.command + (closeWithOk ? ", OK" : ", Cancel"));
                    ok = closeWithOk;
                    dialogs.shown.clear();
                    run(first);
                    run(second);
                    EXPECT_EQ(dialogs.shown.join(u' ').toStdString(), std::string(first.dialog) + ' ' + second.dialog);
                }
            }
        EXPECT_TRUE(main->isVisible());
        main->close();
    }
    EXPECT_EQ(messages.texts, QStringList());
}

} // namespace

} // namespace zor::app::test
