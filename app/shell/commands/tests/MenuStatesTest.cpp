// Every menu item, button and context item of the program: its language key,
// caption, keys, and whether it is shown, can be clicked and is checked, from a fresh
// window through a drawing, selections and a print preview, compared with
// the program's recorded table. Both programs run this file.
//
// ZOR_WRITE_MENU_STATES=1 writes the table again from this build.

#include "DrawingWindowFixture.h"

#include "CommandTable.h"
#include "Commands.h"
#include "EditCommands.h"
#include "MainFrame.h"
#include "MainMenuTable.h"
#include "PdfOnlyPrinter.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QEventLoop>
#include <QTimer>

#include <fstream>
#include <sstream>

namespace zor::app::test {

namespace {

class MenuStatesTest : public DrawingWindowTest {
protected:
    // The event loop waits once, so the idle update runs as it does for a user.
    static void Settle() {
        Idle();
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    static std::string Flag(bool on, char mark) { return on ? std::string(1, mark) : std::string("-"); }
    // Shown and enabled, and so is each menu above it: a user can click it.
    static bool Reachable(const QAction& item) {
        if (!item.isVisible() || !item.isEnabled())
            return false;
        for (QObject* object : item.associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(object); menu && !Reachable(*menu->menuAction()))
                return false;
        return true;
    }
    static std::string Line(const char* where, const QString& name, QAction& item) {
        std::ostringstream line;
        QStringList keys;
        for (const QKeySequence& key : item.shortcuts())
            keys << key.toString(QKeySequence::PortableText);
        line << where << '\t' << name.toStdString() << '\t' << item.text().toStdString() << '\t'
             << keys.join(u' ').toStdString() << '\t' << Flag(item.isVisible(), 'V') << Flag(Reachable(item), 'E')
             << Flag(item.isCheckable() && item.isChecked(), 'C');
        return line.str();
    }
    static void Menu(const char* where, QMenu& menu, std::vector<std::string>& lines) {
        for (QAction* item : menu.actions()) {
            if (item->isSeparator() && item->objectName().isEmpty())
                continue;
            QMenu* sub = item->menu();
            lines.push_back(Line(where, sub ? sub->objectName() : item->objectName(), *item));
            if (sub)
                Menu(where, *sub, lines);
        }
    }
    // What a user meets: the menus, the tool bars' buttons and the two context menus.
    static std::vector<std::string> States(const char* scenario, TFrmMain& main) {
        std::vector<std::string> lines;
        TMainFrame& frame = *main.Frame();
        for (const TMenuEntry& entry : MainMenuEntries()) {
            const QString name = QString::fromLatin1(entry.name);
            QAction* item = frame.Action(name);
            if (!item)
                if (QMenu* menu = frame.Menu(name))
                    item = menu->menuAction();
            if (item)
                lines.push_back(Line(scenario, name, *item));
        }
        for (const TMenuEntry& entry : ToolButtonEntries())
            if (QAction* item = frame.Action(QString::fromLatin1(entry.name)))
                lines.push_back(Line(scenario, item->objectName(), *item));
        Menu(scenario, *main.EditCommands()->PopupMenu1(), lines);
        Menu(scenario, *main.EditCommands()->PopupMenu2(), lines);
        return lines;
    }
    static void Run(TFrmMain& main, const char* command) {
        ASSERT_TRUE(main.Commands().Find(QString::fromLatin1(command))->Execute()) << command;
        Settle();
    }
    // The first count elements of the drawing, none for zero.
    static void Select(TFrmMain& main, std::size_t count) {
        vecdraft::IVecdraft& control = *main.CurrentDrawingControl();
        Check(control.Select(nullptr, vecdraft::saDeselectAll));
        const auto elements = TopLevel(control);
        for (std::size_t i = 0; i < count && i < elements.size(); ++i)
            Check(control.Select(elements[i].Get(), vecdraft::saSelect));
        Settle();
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + '\n';
        return text;
    }
    static std::string Recorded(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TPdfOnlyPrinter catalog_{PathOf("out.pdf")};
    TPrinterCatalogScope catalogScope_{catalog_};
};

TEST_F(MenuStatesTest, EveryItemShowsAsRecordedFromAFreshWindowThroughAPreview) {
    // What Paste offers depends on the clipboard, which earlier tests of this process may have filled.
    QApplication::clipboard()->clear();
    const auto main = Shown();
    Settle();
    const auto run = [&main](const char* command) { Run(*main, command); };
    const auto control = [&main]() -> vecdraft::IVecdraft& { return *main->CurrentDrawingControl(); };
    const auto select = [&main](std::size_t count) { Select(*main, count); };
    std::vector<std::string> lines = States("fresh", *main);
    const auto record = [&](const char* scenario) {
        const std::vector<std::string> more = States(scenario, *main);
        lines.insert(lines.end(), more.begin(), more.end());
    };
    for (double x : {20.0, 60.0, 100.0})
        Socket(control(), x);
    Settle();
    record("drawing");
    select(1);
    record("one selected");
    select(3);
    record("three selected");
    Check(control().Combination());
    Settle();
    record("group");
    select(0);
    record("none selected");
    run("ActPreview");
    record("preview");
    run("ActClose");
    record("preview closed");
    // The changed drawing goes unsaved.
    messages.answers = {QMessageBox::No};
    run("ActClose");
    record("closed");

    const std::filesystem::path path =
        std::filesystem::path(ZOR_FIXTURES_DIR) / "menu_states" /
        (variant::LinkedProgram().MainCaption() == QLatin1StringView("Tool") ? "symbol.txt" : "draw.txt");
    if (qEnvironmentVariableIntValue("ZOR_WRITE_MENU_STATES") == 1) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << Joined(lines);
    }
    const std::string recorded = Recorded(path);
    ASSERT_FALSE(recorded.empty()) << path;
    std::istringstream expected(recorded);
    std::string want;
    std::size_t i = 0;
    while (std::getline(expected, want)) {
        ASSERT_LT(i, lines.size()) << "missing from here: " << want;
        EXPECT_EQ(lines[i], want);
        ++i;
    }
    EXPECT_EQ(i, lines.size()) << "more items than recorded";
}

// An item that can be clicked runs its command: none looks enabled while its
// command, or the one it runs, would refuse the click. Both programs, from a
// fresh window through selections, a parts list and a preview to no drawing.
TEST_F(MenuStatesTest, NoItemLooksEnabledWhileItsCommandWouldNotRun) {
    const auto main = Shown();
    Settle();
    TCommandList& commands = main->Commands();
    const auto runs = [&commands](const char* id) {
        const TCommand* command = commands.Find(QString::fromLatin1(id));
        return command && command->Enabled && command->OnExecute;
    };
    const auto check = [&](const char* scenario) {
        SCOPED_TRACE(scenario);
        for (const TCommandRow& row : CommandRows()) {
            const TCommand* command = commands.Find(QString::fromLatin1(row.id));
            ASSERT_NE(command, nullptr) << row.id;
            const bool clickRuns = runs(row.id) && (!*row.runs || runs(row.runs));
            for (const QAction* item : command->Items())
                if (item && !item->menu() && item->isEnabled()) {
                    EXPECT_TRUE(clickRuns) << row.id << " " << item->objectName().toStdString();
                }
        }
    };
    const auto control = [&main]() -> vecdraft::IVecdraft& { return *main->CurrentDrawingControl(); };
    const auto select = [&main](std::size_t count) { Select(*main, count); };
    const auto run = [&main](const char* command) { Run(*main, command); };
    check("fresh");
    for (double x : {20.0, 60.0, 100.0})
        Socket(control(), x);
    Settle();
    check("elements, none selected");
    select(1);
    check("one selected");
    select(3);
    check("three selected");
    Check(control().Combination());
    Settle();
    check("a group selected");
    select(0);
    com::ComPtr<vecdraft::IGridElement> grid;
    Check(control().DrawElementListGrid({50, 200, 0}, grid.Put()));
    Settle();
    check("a parts list");
    select(0);
    check("a parts list, none selected");
    Check(control().Select(grid.Get(), vecdraft::saSelect));
    Check(control().Delete());
    Settle();
    check("the parts list deleted");
    run("ActPreview");
    check("preview");
    run("ActClose");
    check("preview closed");
    messages.answers = {QMessageBox::No};
    run("ActClose");
    check("no drawing");
}

} // namespace

} // namespace zor::app::test
