/*
 * Checks that the main window's layout goes to FormInfo.ini in the data folder when it closes and
 * comes back on the next start. A first start is maximised and hides only two bars. The close
 * writes a fixed set of keys, which a second INI reader can also parse as whole numbers. A restart
 * restores the normal rectangle and the bar states, and each damaged value falls back on its own
 * while sound ones are kept. Read and Write open the file anew on each call, so each sees whatever
 * was last written.
 */
#include "FrmMain.h"
#include "MainFrame.h"
#include "MainMenuTable.h"
#include "ShellFixture.h"

#include "registration/RegisterControl.h"

#include "ini/IniFile.h"

#include <QAction>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QToolBar>

namespace zor::app::test {
namespace {

class MainWindowLayoutTest : public MainWindowShellTest {
protected:
    std::string Read(const std::string& key) const {
        return ini::IniFile(Home() / "FormInfo.ini").ReadString("FormInfo", key, "<none>");
    }
    void Write(const std::string& key, const std::string& value) {
        ini::IniFile(Home() / "FormInfo.ini").WriteString("FormInfo", key, value);
    }
};

TEST_F(MainWindowLayoutTest, AFirstStartIsMaximisedWithEveryBarAndTheCloseWritesEveryKey) {
    // The fixture's fresh data folder must hold no FormInfo.ini, or this would not be a first
    // start.
    ASSERT_FALSE(fs::exists(Home() / "FormInfo.ini"));
    auto main = Shown();
    EXPECT_TRUE(main->isMaximized());
    for (const TToolBarEntry& entry : ToolBarEntries()) {
        SCOPED_TRACE(entry.name);
        const std::string_view name = entry.name;
        // TbSnap and TbPrintPer are the only bars expected hidden on a first start; every other
        // entry must be shown.
        const bool shown = name != "TbSnap" && name != "TbPrintPer";
        EXPECT_EQ(!main->Frame()->ToolBar(QString::fromLatin1(entry.name))->isHidden(), shown);
    }
    // Asserted, because the keys checked below come from this close.
    ASSERT_TRUE(main->close());
    std::vector<std::string> keys = {"FrmMain.Top", "FrmMain.Left", "FrmMain.Width", "FrmMain.Height",
                                     "ControlBar1.Width", "ControlBar1.Height"};
    // Only bars in the layout get the four position keys and their menu item's Checked key.
    for (const TToolBarEntry& entry : ToolBarEntries()) {
        if (!entry.inLayout)
            continue;
        for (const char* suffix : {".Visible", ".Dock", ".Left", ".Top"})
            keys.push_back(std::string(entry.name) + suffix);
        // TbSnap gets no menu item Checked key, so none is expected for it.
        if (std::string_view(entry.name) != "TbSnap")
            keys.push_back(std::string(entry.menuItem) + ".Checked");
    }
    for (const std::string& key : keys)
        EXPECT_NE(Read(key), "<none>") << key;
    // Another reader of INI files finds the same keys, each a whole number.
    if (fs::exists("/usr/bin/python3")) {
        // The script converts every key with int(), so a missing key or a value that is not a
        // whole number raises and gives a nonzero exit code; otherwise it prints one line per key.
        QStringList arguments = {QStringLiteral("-c"), QStringLiteral("import configparser, sys\n"
                                                                    "c = configparser.ConfigParser()\n"
                                                                    "c.read(sys.argv[1], encoding='utf-8')\n"
                                                                    "for k in sys.argv[2:]: print(k, int(c['FormInfo'][k]))"),
                                 QString::fromStdString((Home() / "FormInfo.ini").string())};
        for (const std::string& key : keys)
            arguments.push_back(QString::fromStdString(key));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), arguments);
        // Twenty seconds is allowed for the interpreter to start and finish.
        ASSERT_TRUE(python.waitForFinished(20000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        // One output line per key proves that every key was both found and converted.
        EXPECT_EQ(python.readAllStandardOutput().count('\n'), static_cast<qsizetype>(keys.size()));
    }
    // The normal rectangle, not the maximised one.
    EXPECT_EQ(Read("FrmMain.Width"), "1024");
    // Like the width, the height is the normal rectangle's, even though the window closed
    // maximised.
    EXPECT_EQ(Read("FrmMain.Height"), "740");
    EXPECT_EQ(Read("TbSnap.Visible"), "0");
    EXPECT_EQ(Read("TbZoom.Dock"), "0");
}

TEST_F(MainWindowLayoutTest, ARestartBringsBackTheNormalRectangleAndTheBars) {
    const QRect normal(60, 40, 900, 650);
    {
        auto main = Shown();
        // Showing normal before setGeometry makes the rectangle the normal geometry; maximising it
        // again at the end makes the close store the normal rectangle rather than the maximised
        // one.
        main->showNormal();
        main->setGeometry(normal);
        // The menu item Zoom1 toggles its bar, so triggering it once hides TbZoom and unchecks the
        // item.
        main->Frame()->Action(QStringLiteral("Zoom1"))->trigger();
        EXPECT_TRUE(main->Frame()->ToolBar(QStringLiteral("TbZoom"))->isHidden());
        main->showMaximized();
        ASSERT_TRUE(main->close());
    }
    EXPECT_EQ(Read("TbZoom.Visible"), "0");
    EXPECT_EQ(Read("Zoom1.Checked"), "0");
    auto main = Shown();
    EXPECT_TRUE(main->isMaximized());
    // normalGeometry must equal the rectangle set before maximising, even though the window comes
    // back maximised.
    EXPECT_EQ(main->normalGeometry(), normal);
    EXPECT_TRUE(main->Frame()->ToolBar(QStringLiteral("TbZoom"))->isHidden());
    EXPECT_FALSE(main->Frame()->Action(QStringLiteral("Zoom1"))->isChecked());
    // TbRotate was left alone, so it must stay shown with its item checked: restoring one bar does
    // not touch the others.
    EXPECT_FALSE(main->Frame()->ToolBar(QStringLiteral("TbRotate"))->isHidden());
    EXPECT_TRUE(main->Frame()->Action(QStringLiteral("Rotate1"))->isChecked());
}

TEST_F(MainWindowLayoutTest, EachDamagedValueFallsBackAlone) {
    // The available geometry gives a Left value that lies past every screen's right edge.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        QRect expected;
    };
    // Worked cases: "abc" for Left falls back to 0 and "850x" for Width falls back to 1024, while
    // Top 20 and Height 620 are kept; a Height of 12 falls back to 740 alone; a position off every
    // screen resets to 0,0 but keeps 850 by 620.
    const std::vector<Case> cases = {
        {"sound values", {{"FrmMain.Left", "30"}, {"FrmMain.Top", "20"}, {"FrmMain.Width", "850"}, {"FrmMain.Height", "620"}},
         QRect(30, 20, 850, 620)},
        {"text where a number belongs",
         {{"FrmMain.Left", "abc"}, {"FrmMain.Top", "20"}, {"FrmMain.Width", "850x"}, {"FrmMain.Height", "620"}},
         QRect(0, 20, 1024, 620)},
        {"a size below the minimum",
         {{"FrmMain.Left", "30"}, {"FrmMain.Top", "20"}, {"FrmMain.Width", "850"}, {"FrmMain.Height", "12"}},
         QRect(30, 20, 850, 740)},
        {"off every screen",
         {{"FrmMain.Left", std::to_string(screen.right() + 5000)}, {"FrmMain.Top", "-9000"}, {"FrmMain.Width", "850"},
          {"FrmMain.Height", "620"}},
         QRect(0, 0, 850, 620)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from only its own values.
        fs::remove(Home() / "FormInfo.ini");
        for (const auto& [key, value] : c.values)
            Write(key, value);
        // A Visible value that is not a number must leave TbLayout shown, which is its first-start
        // state.
        Write("TbLayout.Visible", "maybe");
        auto main = Shown();
        EXPECT_EQ(main->normalGeometry(), c.expected);
        EXPECT_FALSE(main->Frame()->ToolBar(QStringLiteral("TbLayout"))->isHidden());
        main->hide();
    }
}

} // namespace
} // namespace zor::app::test
