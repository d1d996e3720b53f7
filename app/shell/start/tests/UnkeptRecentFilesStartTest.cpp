/*
 * Starts the program when its recent-files list can be neither read nor created. FileHistory.txt
 * is a link that leads through a plain file. The start must still run and show one message naming
 * the list. Files can still be added to the list while the program runs, and closing adds no
 * message and leaves the link in place.
 */
#include "FrmMain.h"
#include "ShellFixture.h"
#include "StartSequence.h"

#include "settings/SettingsGlobals.h"

#include <optional>

namespace zor::app::test {
namespace {

// A data folder whose recent-files list can be neither read nor created,
// which no writer can change, root included.
TEST_F(ShellTest, TheProgramStartsWithARecentFilesListThatCannotBeKept) {
    std::ofstream(Home() / "plain.txt") << "a file";
    // The link's target lies beneath a regular file, so opening it fails whoever the user is.
    fs::create_symlink(Home() / "plain.txt" / "FileHistory.txt", Home() / "FileHistory.txt");
    WriteVersion("DisplayAgree=0\r\nSplashShowSet=0\r\n");
    {
        // No updates and no database factory are given.
        TStartSequence start({.dataFolder = Home(), .arguments = {}, .updates = nullptr, .openDatabase = nullptr});
        EXPECT_EQ(start.Start(), std::nullopt);
        ASSERT_NE(start.Main(), nullptr);
        EXPECT_TRUE(start.Main()->isVisible());
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].contains(QString::fromStdString((Home() / "FileHistory.txt").string())))
            << messages.texts[0].toStdString();
        ASSERT_NE(GFileHistory, nullptr);
        // Files can still be added while the program runs, even though the list cannot be stored.
        GFileHistory->AddFile(QStringLiteral("/d/a.zord"));
        EXPECT_EQ(GFileHistory->Count(), 1);
        ASSERT_TRUE(start.Main()->close());
    }
    EXPECT_EQ(messages.texts.size(), 1) << "nothing more at the end";
    // Closing did not replace the link with a file.
    EXPECT_TRUE(fs::is_symlink(Home() / "FileHistory.txt"));
}

} // namespace
} // namespace zor::app::test
