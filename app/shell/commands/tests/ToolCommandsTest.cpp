// The Tool and Help commands through their menu items, with the dialogs and
// the desktop scripted.

#include "EditCommandsFixture.h"

#include "Shell.h"
#include "ToolCommands.h"

#include "dialogs/CheckMessage.h"
#include "dialogs/GridAndSnap.h"
#include "dialogs/LayerAndBackground.h"
#include "grid/StringGrid.h"
#include "language/ColorCombo.h"
#include "language/LanguageKeys.h"
#include "settings/CADInfo.h"
#include "settings/SettingsGlobals.h"

#include "com/CreateInstance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>
#include <fstream>

namespace zor::app::test {

namespace {

// Stands in for the desktop. It records the paths it is asked to open and the programs it is asked
// to start, and it reports success for every call without doing anything.
class TDesktop final : public IShell {
public:
    QStringList opened;
    std::vector<std::filesystem::path> started;
    bool OpenDocument(const QString& path) override {
        opened << path;
        return true;
    }
    bool StartProgram(const std::filesystem::path& program, const QStringList&) override {
        started.push_back(program);
        return true;
    }
    bool MoveToTrash(const QString&) override { return true; }
    bool RestartThis() override { return true; }
};

// Each test runs with TDesktop in place of the real shell for its whole length; shellScope_ comes
// after desktop so it is built from an object that already exists.
class ToolCommandsTest : public EditCommandsTest {
protected:
    void Click(const char* item) const { Item(item)->trigger(); }
    double GridSize() const {
        double size = 0;
        Check(Control().get_GridSize(&size));
        return size;
    }

    TDesktop desktop;
    TShellScope shellScope_{desktop};
};

TEST_F(ToolCommandsTest, CheckCircuitTellsWhetherAPointIsOpen) {
    // The message texts are read for English, so the language is forced here and put back at the
    // end.
    const QString saved = std::exchange(GLanguageName, QStringLiteral("English"));
    // Each call replaces the dialog's scripted answer with one that captures the label's text and
    // accepts, then clicks the item and returns that text.
    const auto shownText = [this] {
        QString text;
        dialogs.actions[QStringLiteral("FrmCheckMessage")] = [&](QDialog& dialog) {
            text = static_cast<TFrmCheckMessage&>(dialog).LblMain->text();
            return int(QDialog::Accepted);
        };
        Click("NCheckcircuit");
        return text;
    };
    // An empty drawing gets the ValidateConnections2 text, and one socket with its open point gets
    // ValidateConnections1. The two texts must differ for the check to mean anything.
    EXPECT_EQ(shownText(), ReadLanguageString(GLanguageName, LanguageKey::ValidateConnections2));
    Socket(10, 10);
    EXPECT_EQ(shownText(), ReadLanguageString(GLanguageName, LanguageKey::ValidateConnections1));
    EXPECT_NE(ReadLanguageString(GLanguageName, LanguageKey::ValidateConnections1),
              ReadLanguageString(GLanguageName, LanguageKey::ValidateConnections2));
    GLanguageName = saved;
}

TEST_F(ToolCommandsTest, GridSizeTextsAndTheirValues) {
    // Whole sizes drop the decimals. The sum 0.1 + 0.2, which is not exactly 0.3 in binary, must
    // still show as 0.3mm. The value side gives nullopt when no number comes before mm.
    EXPECT_EQ(TToolCommands::GridSpaceText(5.0), QStringLiteral("5mm"));
    EXPECT_EQ(TToolCommands::GridSpaceText(2.5), QStringLiteral("2.5mm"));
    EXPECT_EQ(TToolCommands::GridSpaceText(0.1 + 0.2), QStringLiteral("0.3mm"));
    EXPECT_EQ(TToolCommands::GridSpaceValue(QStringLiteral("3mm")), 3.0);
    EXPECT_EQ(TToolCommands::GridSpaceValue(QStringLiteral("2.5mm")), 2.5);
    EXPECT_EQ(TToolCommands::GridSpaceValue(QString()), std::nullopt);
    EXPECT_EQ(TToolCommands::GridSpaceValue(QStringLiteral("mm")), std::nullopt);
}

TEST_F(ToolCommandsTest, GridAndSnapShowsTheSizeAndStoresTheSnapsOnlyOnOk) {
    struct Case {
        double size;
        int shownIndex;
        bool ok;
        int chooseIndex; // -1: no item chosen
        double sizeAfter;
    };
    // 5mm is shown at index 4, and 2.5mm, which is not in the list, shows no item (-1). Choosing
    // index 2 sets 3mm; choosing none keeps the old size while the snaps are still stored.
    const Case cases[] = {
        {5.0, 4, false, 2, 5.0}, // Cancel changes nothing
        {2.5, -1, true, 2, 3.0}, // "3mm"
        {2.5, -1, true, -1, 2.5}, // no size chosen: kept, snaps still stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Check(Control().put_GridSize(c.size));
        // Snap to ruler starts off in each case, so that only an OK can turn it on.
        TCADInfo(main_->DataFolder()).SetSnapToRuler(false);
        int shown = -2;
        dialogs.actions[QStringLiteral("FrmGridAndSnap")] = [&](QDialog& dialog) {
            auto& form = static_cast<TFrmGridAndSnap&>(dialog);
            shown = form.CmbGridSpace->currentIndex();
            form.CmbGridSpace->setCurrentIndex(c.chooseIndex);
            form.chkSnapToRuler->setChecked(true);
            (c.ok ? form.BtnOk : form.BtnCancle)->click();
            return int(QDialog::Accepted);
        };
        Click("NGridSet");
        EXPECT_EQ(shown, c.shownIndex);
        EXPECT_EQ(GridSize(), c.sizeAfter);
        EXPECT_EQ(TCADInfo(main_->DataFolder()).GetSnapToRuler(), c.ok);
        vecdraft::TxSnapType snaps{};
        Check(Control().get_SnapTypes(&snaps));
        // Bit 1 of the snap types is expected to be set exactly when OK was pressed.
        EXPECT_EQ((snaps & 1) != 0, c.ok);
    }
}

TEST_F(ToolCommandsTest, LayerSetWritesOnlyWhatTheUserChanged) {
    // One layer's name, flags and default line colour, compared field by field with the defaulted
    // ==.
    struct TLayerState {
        std::u16string name;
        com::VARIANT_BOOL visible, printed, capture, useDefault;
        com::OLE_COLOR colour;
        bool operator==(const TLayerState&) const = default;
    };
    const auto layers = [this] {
        std::int32_t count = 0;
        Check(Control().get_LayerCount(&count));
        std::vector<TLayerState> states;
        for (std::int32_t i = 0; i < count; ++i) {
            com::ComPtr<vecdraft::ILayer> layer;
            Check(Control().get_Layers(i, layer.Put()));
            TLayerState state{};
            Check(layer->get_Name(&state.name));
            Check(layer->get_Visible(&state.visible));
            Check(layer->get_Printed(&state.printed));
            Check(layer->get_Capture(&state.capture));
            Check(layer->get_UseDefaultStyle(&state.useDefault));
            com::ComPtr<vecdraft::IStyle> style;
            Check(layer->get_DefaultStyle(style.Put()));
            Check(style->get_LineColor(&state.colour));
            states.push_back(state);
        }
        return states;
    };
    {
        // A colour none of the combo's seven stands for.
        com::ComPtr<vecdraft::ILayer> layer;
        // Set on layer 1 before the baseline is read, so an untouched dialog must write back a
        // colour the combo cannot show.
        Check(Control().get_Layers(1, layer.Put()));
        com::ComPtr<vecdraft::IStyle> style;
        Check(layer->get_DefaultStyle(style.Put()));
        Check(style->put_LineColor(0x123456));
    }
    // The baseline; each edit below changes one field of it.
    std::vector<TLayerState> expected = layers();
    ASSERT_GE(expected.size(), 4u);
    // Scripts the layer dialog to run the given edit and accept, then clicks the menu item.
    const auto answer = [this](std::function<void(TfrmLayerAndBackground&)> edit) {
        dialogs.actions[QStringLiteral("frmLayerAndBackground")] = [edit](QDialog& dialog) {
            auto& form = static_cast<TfrmLayerAndBackground&>(dialog);
            // As a real show: the refill first, then the rows' colours once it has shown.
            form.FormShow();
            QCoreApplication::processEvents();
            edit(form);
            // Accepted is set on the form itself as well as returned.
            form.Accepted = true;
            return int(QDialog::Accepted);
        };
        Click("NLayerSet");
    };
    // Accepting with no change must leave every layer as it was, including layer 1's odd colour.
    answer([](TfrmLayerAndBackground&) {});
    EXPECT_TRUE(layers() == expected);

    // Grid row 4, column 1 is expected to rename layer 3, and colour box 1 below is expected to
    // recolour layer 0 with the table's second colour.
    answer([](TfrmLayerAndBackground& form) { form.SgLayer->SetCell(1, 4, QStringLiteral("Renamed")); });
    expected[3].name = u"Renamed";
    EXPECT_TRUE(layers() == expected);

    answer([](TfrmLayerAndBackground& form) { form.FindColorBox(1)->setCurrentIndex(1); });
    expected[0].colour = GColorTable[1];
    EXPECT_TRUE(layers() == expected);
}

TEST_F(ToolCommandsTest, OptionAndOriginOpenTheirDialogs) {
    // The first click shows no dialog. After the settings objects exist, the second click shows
    // FrmOption, so only two dialogs are recorded.
    Click("NOption"); // without the settings objects there is nothing to set
    CreateSettingsGlobals(Home(), false);
    Click("NOption");
    FreeSettingsGlobals();
    Click("NOriginSet");
    EXPECT_EQ(dialogs.shown, (QStringList{"FrmOption", "FrmOrigin"}));
}

// No browser is needed: the page shows in a window of the program.
TEST_F(ToolCommandsTest, HelpAndGuideShowTheLanguagesPageOrSayItIsMissing) {
    const QString saved = GLanguageName;
    GLanguageName = QStringLiteral("English");
    // The help page is copied from the Help folder beside the language folder into the program
    // folder, which is where the command is expected to find it.
    std::filesystem::create_directories(ProgramFolder() / "Help");
    std::filesystem::copy_file(std::filesystem::path(ZOR_LANGUAGE_DIR) / ".." / "Help" / "English.html",
                               ProgramFolder() / "Help" / "English.html");
    // The Help menu's item, clicked.
    QMenu* help = main_->Frame()->Menu(QStringLiteral("NHelp"));
    help->popup(QPoint(20, 20));
    // Clicked at the item's place in the popped-up menu, so the real menu path is exercised.
    QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(Item("NHelpTopics")).center());
    auto* browser = main_->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
    ASSERT_NE(browser, nullptr);
    QWidget* window = browser->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ZORDraw Help"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("File > Export Diagram")));
    EXPECT_TRUE(desktop.opened.isEmpty()) << "no browser";
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    // Set ZOR_SCREENSHOTS to a folder to keep a picture of the help window.
    const QByteArray folder = qgetenv("ZOR_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/help_window.png")));
    }
    window->close();

    // The documents come with the program, never from the user's data folder.
    std::filesystem::create_directories(Home() / "Guide");
    // A guide page in the user's home folder, which NGuide must ignore and report as missing; that
    // gives the first message.
    std::ofstream(Home() / "Guide" / "English.html") << "<p>guide</p>";
    Click("NGuide");
    // A language name that climbs back into Help would reach the copied page; it is expected to
    // show nothing and to give the second message.
    GLanguageName = QStringLiteral("../Help/English");
    Click("NHelpTopics");
    GLanguageName = saved;
    EXPECT_FALSE(window->isVisible()) << "nothing to show";
    EXPECT_TRUE(desktop.opened.isEmpty());
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Guide"))) << messages.texts[0].toStdString();
}

// Every "Menu > Item" the help and guide pages name is an item the menu shows
// once a drawing is open.
TEST_F(ToolCommandsTest, TheHelpPagesNameOnlyMenuItemsTheUserSees) {
    // Captions lose their & accelerators and any trailing ... so they match the text of the pages.
    const auto bare = [](QString caption) {
        caption.remove(u'&');
        if (caption.endsWith(QStringLiteral("...")))
            caption.chop(3);
        return caption;
    };
    QMap<QString, QStringList> menus; // shown captions by top-level menu
    // Only visible menus and visible, non-separator items are collected, and any shortcut after a
    // tab is cut off.
    for (QAction* top : main_->Frame()->MainMenu1()->actions()) {
        if (!top->menu() || !top->isVisible())
            continue;
        QStringList& items = menus[bare(top->text())];
        for (QAction* item : top->menu()->actions())
            if (item->isVisible() && !item->isSeparator())
                items << bare(item->text()).section(u'\t', 0, 0);
    }
    ASSERT_TRUE(menus.contains(QStringLiteral("File")));
    for (const char* page : {"Help", "Guide"}) {
        SCOPED_TRACE(page);
        QFile file(QString::fromLatin1(ZOR_LANGUAGE_DIR "/../%1/English.html").arg(QString::fromLatin1(page)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        // simplified joins names that are broken across lines into single spaces.
        const QString text = document.toPlainText().simplified();
        // Each word followed by " > " names a menu, and the text after it must start with one of
        // that menu's items. For example, File > Export Diagram needs an item Export Diagram in
        // File.
        const QRegularExpression path(QStringLiteral("(\\w+) > "));
        int named = 0;
        for (auto match = path.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            const QString rest = text.mid(found.capturedEnd());
            ++named;
            ASSERT_TRUE(menus.contains(found.captured(1))) << rest.toStdString();
            const QStringList& items = menus[found.captured(1)];
            EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const QString& item) { return rest.startsWith(item); }))
                << found.captured(1).toStdString() << " > " << rest.left(30).toStdString();
        }
        // A page that names no menu path at all would pass without checking anything, so at least
        // one path is required.
        EXPECT_GT(named, 0);
    }
}

TEST_F(ToolCommandsTest, TheSymbolToolStartsFromTheCodeFolderOrSaysItIsMissing) {
    // Whether the tool is present decides the expected outcome: either a start of that exact path,
    // or no start and one message.
    const std::filesystem::path program = com::CodeFolder() / "ZORDrawSymbol";
    Click("NSymbolTool");
    if (std::filesystem::is_regular_file(program)) {
        ASSERT_EQ(desktop.started.size(), 1u);
        EXPECT_EQ(desktop.started[0], program);
    } else {
        EXPECT_TRUE(desktop.started.empty());
        EXPECT_EQ(messages.texts.size(), 1);
    }
}

} // namespace

} // namespace zor::app::test
