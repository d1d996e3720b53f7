/*
 * Tests the main window's frame through the shell fixture. Each test builds the window with
 * Shown(), or with Main() when it must not be shown yet, then reads menus, actions, tool bars,
 * labels and drawing windows through TMainFrame and drives commands, focus and zoom. Settings pass
 * through files in the test home directory (CAD.ini, Version.ini, UserClipboard.dat), so a test
 * writes them before the window reads them and reads them back after the window saves. Tests that
 * change GLanguageName or GVersion put the earlier value back, either directly or through a
 * ValueScope.
 */
#include "AutoBackup.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "MainFrame.h"
#include "MainMenuTable.h"
#include "ShellFixture.h"
#include "WindowMessages.h"
#include "FileText.h"

#include "language/LanguageStrings.h"
#include "registration/RegisterControl.h"
#include "ini/IniFile.h"
#include "com/ComPtr.h"
#include "com/WideString.h"
#include "com/StreamToVariant.h"
#include "database/LibraryPicture.h"
#include "dialogs/ShapInfo.h"
#include "io/MemoryStream.h"
#include "settings/CADInfo.h"
#include "settings/SettingsGlobals.h"
#include "skin/SkinButton.h"
#include "support/ProcessStateScope.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QCoreApplication>
#include <QToolBar>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QImage>
#include <QMenuBar>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QLayout>
#include <QStackedWidget>
#include <QToolButton>

#include <cmath>
#include <fstream>
#include <vector>

namespace zor::app::test {
namespace {

// Fixture shared by every test below; it adds empty captions and a helper that turns action lists
// into comparable text lists.
class MainWindowFrameTest : public MainWindowShellTest {
protected:
    // The captions below are the drawing's own: no program title or language
    // loaded by a test that ran before.
    zor::test::ValueScope<QString> title_{GMainTitle, QString()};
    // With an empty language name, captions come from the drawing and built-in text rather than
    // from a language file left behind by an earlier test.
    zor::test::ValueScope<QString> language_{GLanguageName, QString()};

    // Collects each action's text in order, so a whole menu can be compared to an expected
    // QStringList in one assertion, including its order and any doubled ampersands.
    static QStringList Texts(const QList<QAction*>& items) {
        QStringList texts;
        for (const QAction* item : items)
            texts.push_back(item->text());
        return texts;
    }
};

// Walks the whole menu table: an entry that is a menu must hang under its parent menu, and any
// other entry must at least exist as an action.
TEST_F(MainWindowFrameTest, EveryMenuItemExistsWithItsNameAndTheHiddenOnesStayHidden) {
    auto main = Shown();
    const TMainFrame& frame = *main->Frame();
    for (const TMenuEntry& entry : MainMenuEntries()) {
        const QString name = QString::fromLatin1(entry.name);
        SCOPED_TRACE(entry.name);
        // Top-level menus belong to the menu bar itself, so the parent named "MainMenu1" maps to
        // MainMenu1() rather than to a menu looked up by name.
        if (QMenu* menu = frame.Menu(name))
            EXPECT_EQ(menu->parent(), QLatin1StringView(entry.parent) == QLatin1StringView("MainMenu1")
                                          ? static_cast<QObject*>(frame.MainMenu1())
                                          : frame.Menu(QString::fromLatin1(entry.parent)));
        else
            ASSERT_NE(frame.Action(name), nullptr);
    }
    // Each of these actions exists but must stay invisible after the show; frame.Action is
    // dereferenced directly, so a missing name crashes the test rather than failing it.
    for (const char* hidden : {"NSelectPaste", "NOriginSet", "N14", "mniEditor", "Snap1", "actToolBarSnap",
                               "TbtnConectionPoint", "N92", "N3", "N4", "test1", "NDrawPoint"})
        EXPECT_FALSE(frame.Action(QString::fromLatin1(hidden))->isVisible()) << hidden;
    EXPECT_FALSE(frame.Action(QStringLiteral("Update1"))->isEnabled());
    EXPECT_TRUE(frame.ToolBar(QStringLiteral("TbSnap"))->isHidden());
    EXPECT_TRUE(frame.PlToolWorkArea()->isHidden());
    // Showing the window also sets the web path and creates the Bak folder under the home
    // directory.
    EXPECT_EQ(main->WebPath(), QStringLiteral("ZORDraw"));
    EXPECT_TRUE(fs::is_directory(Home() / "Bak"));
}

// The German file is copied into the home Language folder, because the window reads captions from
// there and not from the source tree.
TEST_F(MainWindowFrameTest, CaptionsComeFromTheLanguageFile) {
    fs::copy_file(fs::path(ZOR_LANGUAGE_DIR) / "German.ini", Home() / "Language" / "German.ini");
    // The language is switched only around Shown(), so the captions read at creation must stay in
    // place after the global is restored.
    const QString previous = GLanguageName;
    GLanguageName = QStringLiteral("German");
    auto main = Shown();
    GLanguageName = previous;
    const TMainFrame& frame = *main->Frame();
    EXPECT_EQ(frame.Menu(QStringLiteral("NFile"))->title(), QStringLiteral("&Datei"));
    EXPECT_EQ(frame.Action(QStringLiteral("NSaveAS"))->text(), QStringLiteral("Speichern &unter..."));
    EXPECT_EQ(frame.Label(QStringLiteral("labMainTitle"))->text(), QStringLiteral("ZORDraw [Diagram1-Diagram]"));
}

// Three new windows plus the one opened at the show give four entries, numbered Diagram1 to
// Diagram4 in creation order.
TEST_F(MainWindowFrameTest, WindowMenuEntriesFollowTheirOwnWindows) {
    auto main = Shown();
    for (int i = 0; i < 3; ++i)
        main->NewDrawingWindow();
    EXPECT_EQ(Texts(main->WindowMenuItems()), (QStringList{QStringLiteral("Diagram1-Diagram"), QStringLiteral("Diagram2-Diagram"),
                                                          QStringLiteral("Diagram3-Diagram"), QStringLiteral("Diagram4-Diagram")}));
    const QList<QAction*> inMenu = main->Frame()->Menu(QStringLiteral("NWindow"))->actions();
    for (QAction* item : main->WindowMenuItems())
        EXPECT_TRUE(inMenu.contains(item) && item->isVisible()) << item->text().toStdString();
    const QList<TFrmDrawCAD*> windows = main->DrawingWindows();
    // Two windows of one caption: each entry brings its own window forward.
    windows[1]->setWindowTitle(QStringLiteral("a&b.zord"));
    windows[2]->setWindowTitle(QStringLiteral("a&b.zord"));
    // The ampersand is doubled in the entry so Qt shows it as a literal character instead of
    // taking it as a mnemonic marker.
    EXPECT_EQ(main->WindowMenuItems()[1]->text(), QStringLiteral("a&&b.zord"));
    // The order 1, 2, 1 returns to the first of the twin entries, which catches lookups that match
    // the caption and always land on one window; only the entry triggered may be checked.
    for (int i : {1, 2, 1}) {
        main->WindowMenuItems()[i]->trigger();
        EXPECT_EQ(main->MdiArea()->activeSubWindow(), windows[i]);
        for (int j = 0; j < main->WindowMenuItems().size(); ++j)
            EXPECT_EQ(main->WindowMenuItems()[j]->isChecked(), j == i) << i << " " << j;
    }
    // A closed window takes its entry, and only its entry, away.
    windows[1]->close();
    // Runs any pending deferred deletions, so a window the close scheduled with deleteLater is
    // really gone before the menu is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After Diagram2 closes, the twin caption moves up to index 1 and still belongs to windows[2],
    // as the trigger below checks.
    EXPECT_EQ(Texts(main->WindowMenuItems()), (QStringList{QStringLiteral("Diagram1-Diagram"), QStringLiteral("a&&b.zord"),
                                                          QStringLiteral("Diagram4-Diagram")}));
    main->WindowMenuItems()[1]->trigger();
    EXPECT_EQ(main->MdiArea()->activeSubWindow(), windows[2]);
}

// The MDI caption buttons must all show while the active drawing window is maximised and all hide
// otherwise.
TEST_F(MainWindowFrameTest, TheDrawingWindowButtonsShowExactlyWhileItIsMaximised) {
    auto main = Shown();
    const TMainFrame& frame = *main->Frame();
    TFrmDrawCAD* window = main->ActiveDrawingWindow();
    ASSERT_NE(window, nullptr);
    // Refreshes every command's state first, then returns true only if all three buttons are
    // visible; a mix of visible and hidden buttons fails at once.
    const auto shown = [&] {
        main->Commands().UpdateAll();
        bool all = true, none = true;
        for (const char* name : {"MdiClose", "MdiRestore", "MdiMin"}) {
            const bool visible = frame.CaptionButton(QString::fromLatin1(name))->isVisible();
            all = all && visible;
            none = none && !visible;
        }
        EXPECT_TRUE(all || none);
        return all;
    };
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(shown());
    frame.CaptionButton(QStringLiteral("MdiRestore"))->click();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_FALSE(shown());
    // Once the window is no longer maximised, the title label falls back to "Main" instead of the
    // drawing's caption.
    EXPECT_EQ(frame.Label(QStringLiteral("labMainTitle"))->text(), QStringLiteral("Main"));
    window->showMaximized();
    EXPECT_TRUE(shown());
    frame.CaptionButton(QStringLiteral("MdiMin"))->click();
    EXPECT_TRUE(window->isMinimized());
    EXPECT_FALSE(shown());
}

// Each case rewrites CAD.ini from scratch and opens a new window, which must take its snap set
// from that file and its page setup from fixed defaults.
TEST_F(MainWindowFrameTest, NewDrawingWindowsGetTheirPropertiesAndTheSnapsOfCadIni) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, bool>> flags;
        int snaps;
    };
    // The snap values combine without overlap: 3 + 20 + 192 = 215, which is exactly the "all"
    // case, so each pair of flags sets its own bits.
    const std::vector<Case> cases = {
        {"none", {{"SnapToRuler", false}, {"SnapToGrid", false}, {"SnapToShapeVertex", false}, {"SnapToShare", false}}, 0},
        {"ruler and grid", {{"SnapToRuler", true}, {"SnapToGrid", true}, {"SnapToShapeVertex", false}, {"SnapToShare", false}}, 3},
        {"vertex and shape", {{"SnapToRuler", false}, {"SnapToGrid", false}, {"SnapToShapeVertex", true}, {"SnapToShare", true}}, 20},
        {"connection points and millimetres",
         {{"SnapToRuler", false}, {"SnapToGrid", false}, {"SnapToShapeVertex", false}, {"SnapToShare", false},
          {"SnapToConnectionPoint", true}, {"SnapToMM", true}},
         192},
        {"all", {{"SnapToRuler", true}, {"SnapToGrid", true}, {"SnapToShapeVertex", true}, {"SnapToShare", true},
                 {"SnapToConnectionPoint", true}, {"SnapToMM", true}}, 215},
    };
    auto main = Shown();
    // Starts at 1 because the show already opened Diagram1; the first new window is therefore
    // Diagram2.
    int expectedNumber = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first keeps flags from an earlier case from leaking into this one.
        fs::remove(Home() / "CAD.ini");
        for (const auto& [key, value] : c.flags)
            ini::IniFile(Home() / "CAD.ini").WriteBool("CAD", key, value);
        // SpanLineType 1 is written for every case and must come back as tslRoundness on each new
        // control.
        ini::IniFile(Home() / "CAD.ini").WriteInteger("CAD", "SpanLineType", 1);
        TFrmDrawCAD* window = main->NewDrawingWindow();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Diagram%1-Diagram").arg(++expectedNumber));
        EXPECT_TRUE(window->isMaximized());
        vecdraft::IVecdraft& control = window->Control();
        vecdraft::TxSnapType snaps{};
        ASSERT_EQ(control.get_SnapTypes(&snaps), com::S_OK);
        EXPECT_EQ(static_cast<int>(snaps), c.snaps);
        double value = 0;
        // Every page and zoom getter is called through a member pointer and must both succeed and
        // match; 420 by 297 agrees with the A3 print paper size checked below.
        for (const auto& [get, expected] :
             std::vector<std::pair<com::HRESULT (vecdraft::IVecdraft::*)(double*), double>>{
                 {&vecdraft::IVecdraft::get_PageWidth, 420.0},
                 {&vecdraft::IVecdraft::get_PageHeight, 297.0},
                 {&vecdraft::IVecdraft::get_DisplayScale, 1.0},
                 {&vecdraft::IVecdraft::get_PrinterPaperWidth, 1189.0},
                 {&vecdraft::IVecdraft::get_PrinterPaperHeight, 841.0},
                 {&vecdraft::IVecdraft::get_ZoomFactor, std::sqrt(2.0)}}) {
            ASSERT_EQ((control.*get)(&value), com::S_OK);
            EXPECT_DOUBLE_EQ(value, expected);
        }
        vecdraft::TxPrintPaperSizes paper{};
        ASSERT_EQ(control.get_PrintPaperSize(&paper), com::S_OK);
        EXPECT_EQ(paper, vecdraft::tPaperSizeA3);
        vecdraft::TxSpanLineType span{};
        ASSERT_EQ(control.get_SpanLineType(&span), com::S_OK);
        EXPECT_EQ(span, vecdraft::tslRoundness);
    }
}

// Decides which control a command acts on: the focused drawing control if there is one, otherwise
// the active window's control.
TEST_F(MainWindowFrameTest, CommandsActOnTheFocusedControl) {
    auto main = Shown();
    // The main window is made active first, because focus set inside an inactive window does not
    // become QApplication::focusWidget.
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    TFrmDrawCAD* first = main->ActiveDrawingWindow();
    TFrmDrawCAD* second = main->NewDrawingWindow();
    TDrawingHost& clipboard = *main->Vecdraft1();
    struct Case {
        const char* name;
        QWidget* focus;
        vecdraft::IVecdraft* expected;
    };
    // The menu bar is not a drawing control, so with it focused the command falls back to the
    // active window, which is the newly opened second one.
    const Case cases[] = {
        {"the active window's control focused", second->Host().View(), second->Host().Control()},
        {"the clipboard page focused", clipboard.View(), clipboard.Control()},
        {"the menu bar focused", main->Frame()->MainMenu1(), second->Host().Control()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // StrongFocus lets widgets that normally refuse focus, such as the menu bar, take it, so
        // setFocus reliably moves focus here.
        c.focus->setFocusPolicy(Qt::StrongFocus);
        c.focus->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        EXPECT_EQ(main->CurrentDrawingControl(), c.expected);
    }
    // Without a drawing window there is nothing to act on, focus or not.
    clipboard.View()->setFocus();
    first->close();
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->ActiveDrawingWindow(), nullptr);
    EXPECT_EQ(main->CurrentDrawingControl(), nullptr);
}

// Two runs in a row must write the clipboard page file byte for byte the same, so saving what was
// loaded changes nothing.
TEST_F(MainWindowFrameTest, TheClipboardPageIsKeptBetweenRuns) {
    const fs::path file = Home() / "UserClipboard.dat";
    {
        auto main = Shown();
        ASSERT_TRUE(main->close());
    }
    ASSERT_TRUE(fs::exists(file));
    const std::string first = zor::test::FileText(file);
    {
        auto main = Shown();
        ASSERT_TRUE(main->close());
    }
    EXPECT_EQ(zor::test::FileText(file), first);
}

// A clipboard file that is not a drawing must be renamed aside, reported once, and must not stop
// startup.
TEST_F(MainWindowFrameTest, ADamagedClipboardFileIsKeptAsideAndNamed) {
    const fs::path file = Home() / "UserClipboard.dat";
    const std::string damaged = "no drawing at all";
    std::ofstream(file, std::ios::binary) << damaged;
    // Writes a FormInfo.ini holding only its section header before the show.
    std::ofstream(Home() / "FormInfo.ini") << "[FormInfo]\r\n";
    {
        auto main = Shown();
        ASSERT_NE(main->AutoBackup(), nullptr);
        // An active backup timer shows that startup ran past the clipboard failure all the way to
        // setting up backups.
        EXPECT_TRUE(main->AutoBackup()->TimAutoBack().isActive()) << "the show went on to the backups";
        ASSERT_TRUE(main->close());
    }
    std::vector<fs::path> aside;
    // The kept file's name starts with "UserClipboard " including the space, which tells it apart
    // from UserClipboard.dat itself.
    for (const fs::directory_entry& entry : fs::directory_iterator(Home()))
        if (entry.path().filename().string().starts_with("UserClipboard "))
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].extension(), ".dat");
    EXPECT_EQ(zor::test::FileText(aside[0]), damaged);
    // Exactly one message, naming both the damaged file and the path it was kept as.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0],
              QStringLiteral("The file %1 cannot be opened: it is damaged or is not a drawing.\nIt was kept as %2. "
                             "The Clipboard page starts empty.")
                  .arg(QString::fromStdString(file.string()), QString::fromStdString(aside[0].string())));
    // The page's own file is written anew and read at the next start.
    messages.texts.clear();
    {
        // The second start reads the freshly written page without any message and leaves the kept
        // copy untouched.
        auto main = Shown();
        ASSERT_TRUE(main->close());
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    EXPECT_EQ(zor::test::FileText(aside[0]), damaged);
}

// After a drawing tool is used, the select tool comes back unless Shift was held on release or the
// connector line is on and the setting keeps it.
TEST_F(MainWindowFrameTest, TheSelectToolReturnsUnlessTheToolIsKept) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers release;
        bool connectLine;
        bool keepConnectLine;
        bool selectReturns;
    };
    const Case cases[] = {
        {"released without Shift", Qt::NoModifier, false, false, true},
        {"released with Shift", Qt::ShiftModifier, false, false, false},
        {"connector line, not kept", Qt::NoModifier, true, false, true},
        {"connector line kept", Qt::NoModifier, true, true, false},
        {"kept by the setting only while the connector line is on", Qt::NoModifier, false, true, true},
    };
    // GVersion is taken out here and rebuilt for each case from Version.ini, then restored at the
    // end so later tests see the original.
    std::unique_ptr<TVersion> previous = std::move(GVersion);
    auto main = Shown();
    const TMainFrame& frame = *main->Frame();
    QWidget* line = frame.ToolBar(QStringLiteral("TbDrawing"))->widgetForAction(frame.Action(QStringLiteral("TbtnLine")));
    ASSERT_NE(line, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ini::IniFile(Home() / "Version.ini").WriteBool("Version", "KeepConnectLineTool", c.keepConnectLine);
        GVersion = std::make_unique<TVersion>(Home());
        // Clicking with Shift held is what sets KeepTool; without Shift it must stay false.
        QTest::mouseClick(line, Qt::LeftButton, c.release);
        EXPECT_EQ(main->KeepTool(), c.release == Qt::ShiftModifier);
        // The click chose the line tool; the connector line's command may take its place.
        EXPECT_FALSE(frame.Action(QStringLiteral("TbtnSelect"))->isChecked());
        // Turning on the connector line command is what lets the KeepConnectLineTool setting
        // count; the last case shows the setting alone does not keep the tool.
        if (c.connectLine)
            main->Commands().Find(QStringLiteral("ActConnectLine"))->SetChecked(true);
        main->ReturnSelectTool();
        EXPECT_EQ(frame.Action(QStringLiteral("TbtnSelect"))->isChecked(), c.selectReturns);
    }
    GVersion = std::move(previous);
}

// View settings read from CAD.ini must reach the clipboard control and both drawing windows, and
// menu changes must be written back to the file.
TEST_F(MainWindowFrameTest, ViewSettingsReachEveryControlAndGoBackToCadIni) {
    auto main = Shown();
    main->NewDrawingWindow();
    ini::IniFile cadIni(Home() / "CAD.ini");
    for (const auto& [key, value] : {std::pair{"SnapToRuler", false}, {"SnapToGrid", true}, {"SnapToShapeVertex", true},
                                     {"SnapToShare", false}, {"SnapToConnectionPoint", true}, {"SnapToMM", false},
                                     {"ShowRuler", false}, {"ShowGrid", true}})
        cadIni.WriteBool("CAD", key, value);
    main->ApplyViewSettings();
    std::vector<vecdraft::IVecdraft*> controls = {main->Vecdraft1()->Control()};
    for (TFrmDrawCAD* window : main->DrawingWindows())
        controls.push_back(window->Host().Control());
    // One clipboard control plus the show's window plus the one opened above make three.
    ASSERT_EQ(controls.size(), 3u);
    for (vecdraft::IVecdraft* control : controls) {
        vecdraft::TxSnapType snaps{};
        ASSERT_EQ(control->get_SnapTypes(&snaps), com::S_OK);
        // Ruler, share and millimetre snapping are off in the file, so only grid, vertex and
        // connection point remain in the mask.
        EXPECT_EQ(static_cast<int>(snaps), vecdraft::stGrid | vecdraft::stVertex | vecdraft::stConnectionPoint);
    }
    const TMainFrame& frame = *main->Frame();
    EXPECT_FALSE(frame.Action(QStringLiteral("NRuler"))->isChecked());
    EXPECT_TRUE(frame.Action(QStringLiteral("NGrid"))->isChecked());
    // Only ruler snapping and grid display are changed; SnapToShapeVertex is read back to check
    // that untouched settings keep their values.
    frame.Action(QStringLiteral("TbtnSnapToRuler"))->setChecked(true);
    frame.Action(QStringLiteral("NGrid"))->setChecked(false);
    main->SaveViewSettings();
    EXPECT_TRUE(cadIni.ReadBool("CAD", "SnapToRuler", false));
    EXPECT_FALSE(cadIni.ReadBool("CAD", "ShowGrid", true));
    EXPECT_TRUE(cadIni.ReadBool("CAD", "SnapToShapeVertex", false));
}

// The hidden controls of the main window are never shown and have no size.
TEST_F(MainWindowFrameTest, AHiddenControlWithoutSizeLoadsAndDrawsPictures) {
    // Saves a drawing with one connector socket, then loads it into each hidden host.
    auto main = Shown();
    const fs::path drawing = Home() / "socket.zord";
    vecdraft::IVecdraft& visible = main->ActiveDrawingWindow()->Control();
    com::ComPtr<vecdraft::IElement> socket;
    Check(visible.DrawConnectorSocket({10, 10, 0}, socket.Put()));
    Check(visible.SaveToFile(com::Utf8ToUtf16(drawing.string())));

    for (TDrawingHost* host : {main->VecdraftBak(), main->SymbolToolVecdraft()}) {
        ASSERT_NE(host, nullptr);
        QWidget* container = host->View()->parentWidget();
        // Forces a zero size so the check covers a control that never got any layout size.
        container->resize(0, 0);
        SCOPED_TRACE(container->objectName().toStdString());
        EXPECT_FALSE(container->isVisible());
        EXPECT_TRUE(main->PlToolWorkArea()->isAncestorOf(container));
        // Takes the control through the host's Checked() accessor.
        vecdraft::IVecdraft& control = host->Checked();
        ASSERT_EQ(control.LoadFromFile(com::Utf8ToUtf16(drawing.string())), com::S_OK);
        EXPECT_EQ(control.Refresh(com::VARIANT_TRUE), com::S_OK);
        com::ComPtr<vecdraft::IElements> elements;
        ASSERT_EQ(control.get_Elements(elements.Put()), com::S_OK);
        std::int32_t count = 0;
        ASSERT_EQ(elements->get_Count(&count), com::S_OK);
        EXPECT_EQ(count, 1);
        // The socket as the library keeps symbols: one Templet record.
        Check(control.SelectAll());
        Check(control.Copy());
        const QByteArray copied = QGuiApplication::clipboard()->mimeData()->data("application/x-zor-cad-elements");
        // More than 24 bytes are needed because the first 24 are dropped below.
        ASSERT_GT(copied.size(), 24);
        static const unsigned char templetGuid[16] = {0x68, 0x2A, 0xC5, 0x7A, 0xBE, 0xCB, 0xD5, 0x47,
                                                      0x8D, 0xCD, 0x20, 0xFD, 0x56, 0xB1, 0xD0, 0x92};
        // Builds the record by putting the 16 bytes of the table and four further bytes in front
        // of the copied data from byte 24 on.
        const QByteArray templet =
            QByteArray(reinterpret_cast<const char*>(templetGuid), 16) + QByteArray("\x01\0\0\0", 4) + copied.mid(24);
        io::MemoryStream stream(std::vector<std::uint8_t>(templet.begin(), templet.end()));
        com::ComPtr<com::IPicture> picture;
        ASSERT_EQ(control.GetTempletElementBitmap(com::StreamToVariant(stream), 48, 48, picture.Put()), com::S_OK);
        const QImage image = PictureToImage(picture.Get(), QSize(48, 48));
        // Any pixel that is not pure white counts as drawn ink; an all-white picture fails.
        bool ink = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink = ink || image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_TRUE(ink);
        // Loading and drawing must not make the container visible as a side effect.
        EXPECT_FALSE(container->isVisible());
    }
    EXPECT_NE(main->Frame()->Notebook2(), nullptr);
    EXPECT_TRUE(main->PlToolWorkArea()->isAncestorOf(main->Frame()->Notebook2()));
}

// The scale label shows the scale as a whole percentage with a caption in the current language,
// e.g. 0.75 gives "Scale: 75%".
TEST_F(MainWindowFrameTest, TheStatusLineShowsTheScaleInTheUsersLanguage) {
    zor::test::ValueScope<QString> language{GLanguageName, QStringLiteral("English")};
    auto main = Shown();
    QLabel* label = main->Frame()->Label(QStringLiteral("lblScale"));
    // The show ends with a repaint, which shows the current control's scale.
    EXPECT_EQ(label->text(), QStringLiteral("Scale: 100%"));
    const struct {
        const char* language;
        double scale;
        const char* text;
    } cases[] = {{"English", 0.75, "Scale: 75%"},
                 {"English", 2.004, "Scale: 200%"},
                 {"Chinese", 1.5, "显示比例: 150%"},
                 {"German", 0.333, "Maßstab: 33%"}};
    for (const auto& c : cases) {
        GLanguageName = QString::fromLatin1(c.language);
        main->ShowScale(c.scale);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text)) << c.language << " " << c.scale;
    }
    // After the language is reset, a repaint reads the scale from the active control, here 0.5,
    // giving "Scale: 50%".
    GLanguageName = QStringLiteral("English");
    Check(main->ActiveDrawingWindow()->Control().put_DisplayScale(0.5));
    main->RepaintFrame();
    EXPECT_EQ(label->text(), QStringLiteral("Scale: 50%"));
}

// Each zoom command must update the label by itself; recomputing from the control afterwards must
// leave the text unchanged.
TEST_F(MainWindowFrameTest, TheScaleFollowsTheUsersZoomWithoutARepaint) {
    zor::test::ValueScope<QString> language{GLanguageName, QStringLiteral("English")};
    auto main = Shown();
    QLabel* label = main->Frame()->Label(QStringLiteral("lblScale"));
    vecdraft::IVecdraft& control = main->ActiveDrawingWindow()->Control();
    QString before = label->text();
    // Each step must change the label, so consecutive items must give different scales.
    for (const char* item : {"NZoom200", "TbtnZoomIn", "NZoom75", "TbtnZoomToFit", "TbtnZoomOut"}) {
        main->Frame()->Action(QString::fromLatin1(item))->trigger();
        const QString shown = label->text();
        EXPECT_NE(shown, before) << item;
        main->ShowScaleOf(control);
        EXPECT_EQ(shown, label->text()) << item;
        before = shown;
    }
}

// Main() builds the window without showing it; only WM_UPDATELIB is handled, whatever else
// arrives.
TEST_F(MainWindowFrameTest, OnlyTheLibraryMessageIsHandledAndItsNameHasOneIdentifier) {
    auto main = Main();
    // Registering the same name twice gives the same number, and registered messages lie at or
    // above 0xC000, apart from fixed message numbers.
    const unsigned updateLib = RegisterWindowMessage("WM_UPDATELIB");
    EXPECT_EQ(RegisterWindowMessage("WM_UPDATELIB"), updateLib);
    const unsigned changeSelect = RegisterWindowMessage("WM_CHANGESELECT");
    const unsigned result = RegisterWindowMessage("WM_RESULT");
    EXPECT_NE(changeSelect, updateLib);
    EXPECT_NE(result, changeSelect);
    EXPECT_GE(std::min({updateLib, changeSelect, result}), 0xC000u);
    EXPECT_TRUE(main->WndProc(updateLib));
    // Other registered messages, zero, a fixed number and an unrelated registered name must all be
    // left unhandled.
    for (unsigned other : {changeSelect, result, 0u, 1124u, RegisterWindowMessage("WM_SOMETHING_ELSE")})
        EXPECT_FALSE(main->WndProc(other)) << other;
}

// The drawing area starts under the tool-bar area, however high that is.
TEST_F(MainWindowFrameTest, TheTopAreaFollowsTheToolBarRows) {
    auto main = Shown();
    const TMainFrame& frame = *main->Frame();
    // Lays out again, then measures from the lowest visible edge of the menu bar or any tool bar
    // to the top of the central widget.
    const auto gap = [&] {
        main->layout()->activate();
        int bottom = main->menuWidget()->geometry().bottom();
        for (const TToolBarEntry& entry : ToolBarEntries())
            if (QToolBar* bar = frame.ToolBar(QString::fromLatin1(entry.name)); bar->isVisible())
                bottom = std::max(bottom, bar->geometry().bottom());
        return main->centralWidget()->geometry().top() - bottom;
    };
    // The central widget's top with all tool bars visible, used below to show that the area moved
    // up.
    const int twoRows = main->centralWidget()->geometry().top();
    EXPECT_LE(gap(), 4);
    // Hiding these bars removes a row, so the central area must move up while staying right under
    // the remaining bars.
    for (const char* name : {"TbZoom", "TbRotate", "TbAlignment", "TbNudge", "TbLayout", "TbStruceure", "ToolBar1"})
        frame.ToolBar(QString::fromLatin1(name))->hide();
    EXPECT_LE(gap(), 4);
    EXPECT_LT(main->centralWidget()->geometry().top(), twoRows);
}

// The size palette is placed at the show, by the bottom left of the window.
TEST_F(MainWindowFrameTest, TheSizePaletteIsPlacedByTheBottomLeft) {
    // The palette is handed to the window before the show, since placement happens when the window
    // is shown.
    TFrmShapInfo palette;
    auto main = Main();
    main->SetShapInfo(&palette);
    main->show();
    // x is the imaLeft label's width plus the window's x plus 22; y is the window height less the
    // palette height less 44, e.g. 600 and 100 give 456.
    EXPECT_EQ(palette.pos(), QPoint(main->Frame()->Label(QStringLiteral("imaLeft"))->width() + main->x() + 22,
                                    main->height() - palette.height() - 22 - 22));
    // Placing the palette does not show it.
    EXPECT_FALSE(palette.isVisible());
}

// Faces under the mouse come from the skin's button background.
TEST_F(MainWindowFrameTest, AToolButtonUnderTheMouseShowsTheSkinsFace) {
    auto main = Shown();
    QToolBar* bar = main->Frame()->ToolBar(QStringLiteral("TbStandard"));
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(main->Frame()->Action(QStringLiteral("TbtnSave"))));
    ASSERT_NE(button, nullptr);
    // The skin's hover background is scaled to the button, so pixels can be compared at the same
    // spot.
    const QImage back = QImage(QStringLiteral(":/skin/btnMove")).scaled(button->size());
    const QPoint corner(button->width() - 2, button->height() - 2);
    // Compares one pixel two in from the bottom-right corner, where the face shows; a summed
    // channel difference under 24 counts as the skin's face.
    const auto near = [&](const QImage& image) {
        const QColor a = image.pixelColor(corner), b = back.pixelColor(corner);
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
    };
    const QImage plain = button->grab().toImage();
    EXPECT_FALSE(near(plain));
    // Sets the hover state directly instead of moving the mouse, so the test does not depend on
    // the pointer's real position.
    button->setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_TRUE(near(button->grab().toImage()));
    button->setCheckable(true);
    button->setChecked(true);
    // A checked button under the mouse must keep its checked look and not take the hover face.
    EXPECT_FALSE(near(button->grab().toImage())) << "a button that is down keeps its face";
}

} // namespace
} // namespace zor::app::test
