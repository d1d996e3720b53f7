// The Tool and Help commands that work on the libraries, through their menu
// items on a main window over a copy of the starter library.

#include "LibraryPanesFixture.h"

#include "MainFrame.h"
#include "ToolCommands.h"

#include "dialogs/LanguageSet.h"
#include "editor/FrmDatabaseEditor.h"
#include "editor/FrmWeiHu.h"
#include "language/LanguageStrings.h"
#include "skin/ChildrenOfType.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace zor::app::test {

namespace {

// Fixture that switches GLanguageName to English for each test and puts the earlier language and
// its Property strings back afterwards.
class LibraryToolCommandsTest : public LibraryPanesTest {
protected:
    // Reloading the Property strings after restoring the name leaves the global strings matching
    // the language, so tests that follow see what they started with.
    ~LibraryToolCommandsTest() override {
        GLanguageName = language_;
        LoadLanguageStrings(GLanguageName, QStringLiteral("Property"));
    }
    static QAction* Item(TFrmMain& main, const char* name) { return main.Frame()->Action(QString::fromLatin1(name)); }

    // std::exchange stores English and returns the old name, so language_ holds what the
    // destructor restores.
    QString language_ = std::exchange(GLanguageName, QStringLiteral("English"));
};

TEST_F(LibraryToolCommandsTest, LanguageSetTranslatesTheMenusTheDrawingAndTheClassTrees) {
    WriteVersion("Chinese=1\r\n");
    LoadLanguageStrings(GLanguageName, QStringLiteral("Property"));
    // The first class is a heading; give it a symbol, so that the list shows what the show chose.
    Sql({QStringLiteral("INSERT INTO SYMBOL_CLASS_DB (SYMBOL_ID, CLASS_ID, SYMBOL_INDEX) VALUES ('CYL-DA', 'C1', 0)")});
    auto main = ShownWithLibrary();
    TLibraryPanes& panes = Panes(*main);
    // The show fills the symbol list from the first class.
    ASSERT_GT(panes.TreeView1->topLevelItemCount(), 0);
    ASSERT_GT(panes.tvCircuitClass->topLevelItemCount(), 0);
    ASSERT_GT(panes.ListView1->count(), 0);
    const QString englishClass = panes.TreeView1->topLevelItem(0)->text(0);
    const QString englishCircuitClass = panes.tvCircuitClass->topLevelItem(0)->text(0);
    const QString englishSymbol = panes.ListView1->item(0)->text();
    const auto connector = Connector(main->ActiveDrawingWindow()->Control(), 20);
    // The connector's name is read before the switch, so the later check can show it changed.
    const QString englishConnector = Value(*connector.Get(), GPropertyName);

    // The handler registered under the dialog's object name runs in place of the dialog. It picks
    // the second language row and clicks Ok, so the switch runs through the form's own button.
    dialogs.actions[QStringLiteral("FrmLanguageSet")] = [](QDialog& dialog) {
        auto& form = static_cast<TFrmLanguageSet&>(dialog);
        form.show();
        form.lvLanguage->setCurrentItem(form.lvLanguage->topLevelItem(1)); // Chinese
        form.btnOk->click();
        return int(QDialog::Accepted);
    };
    Item(*main, "NLanguageset")->trigger();

    EXPECT_EQ(GLanguageName, QStringLiteral("Chinese"));
    // The title still names the maximised drawing once the dialog has gone.
    Idle();
    main->Commands().UpdateAll();
    const QLabel* title = main->Frame()->Label(QStringLiteral("labMainTitle"));
    EXPECT_TRUE(title->text().endsWith(QStringLiteral(" [Diagram1-Diagram]"))) << title->text().toStdString();
    EXPECT_GE(title->width(), title->sizeHint().width()) << "the whole title shows";
    EXPECT_EQ(main->Frame()->Menu(QStringLiteral("NFile"))->title(), QStringLiteral("文件(&F)"));
    EXPECT_EQ(panes.TreeView1->topLevelItem(0)->text(0), QStringLiteral("执行元件"));
    EXPECT_NE(panes.tvCircuitClass->topLevelItem(0)->text(0), englishCircuitClass);
    ASSERT_GT(panes.ListView1->count(), 0);
    EXPECT_NE(panes.ListView1->item(0)->text(), englishSymbol);
    EXPECT_NE(panes.TreeView1->topLevelItem(0)->text(0), englishClass);
    // The fourth top-level class must still have an icon after the tree is refilled in the new
    // language.
    EXPECT_FALSE(panes.TreeView1->topLevelItem(3)->icon(0).isNull()) << "the refilled tree keeps its pictures";
    // The active drawing went with it, under the new property name.
    EXPECT_EQ(Value(*connector.Get(), GPropertyName), GPropertyConnectorName);
    EXPECT_NE(GPropertyConnectorName, englishConnector);
}

TEST_F(LibraryToolCommandsTest, TheEditorDocksBelowTheDrawingsAndOpensGroupsWhileShown) {
    auto main = ShownWithLibrary();
    QAction* item = Item(*main, "mniEditor");
    // The menu item is hidden but can still be triggered.
    EXPECT_FALSE(item->isVisible());
    QWidget* dock = main->Frame()->pnlBottomDockClient();
    vecdraft::IVecdraft& control = main->ActiveDrawingWindow()->Control();
    const auto locked = [&control] {
        com::VARIANT_BOOL value = com::VARIANT_FALSE;
        Check(control.get_LockElementGroup(&value));
        return value != com::VARIANT_FALSE;
    };
    // The tool commands object is found by its object name and cast, so the editor it holds can be
    // read back.
    const auto& commands = *static_cast<TToolCommands*>(main->findChild<QObject*>(QStringLiteral("ToolCommands")));
    TFrmDatabaseEditor* editor = nullptr;
    // The item is triggered three times: on, off, on. The editor is made on the first trigger and
    // must be the same object after. While shown, the bottom dock is 200 high and element groups
    // are unlocked. While hidden, the dock is 0 high and groups are locked.
    for (const bool shown : {true, false, true}) {
        SCOPED_TRACE(shown);
        item->trigger();
        Idle();
        if (!editor)
            editor = commands.DatabaseEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(commands.DatabaseEditor(), editor) << "made once and kept";
        EXPECT_EQ(item->isChecked(), shown);
        EXPECT_EQ(editor->isVisible(), shown);
        EXPECT_EQ(dock->height(), shown ? 200 : 0);
        EXPECT_EQ(locked(), !shown);
    }
    // Bound to the drawing: the symbol tab previews its first record.
    EXPECT_FALSE(editor->img()->pixmap().isNull());
}

TEST_F(LibraryToolCommandsTest, MaintenanceOpensItsFormModallyOverTheLibrary) {
    auto main = ShownWithLibrary();
    EXPECT_FALSE(Item(*main, "N14")->isVisible());
    int symbols = -1;
    const QWidget* owner = nullptr;
    // The handler records the dialog's parent, shows it, counts the rows of the form's DBGrid1
    // where a model is set, and rejects. An unset model leaves symbols at -1, so the later check
    // fails.
    dialogs.actions[QStringLiteral("FrmWeiHu")] = [&](QDialog& dialog) {
        owner = dialog.parentWidget();
        dialog.show();
        if (auto* form = ChildOfType<TFrmWeiHu>(dialog, QString()); form && form->DBGrid1()->model())
            symbols = form->DBGrid1()->model()->rowCount();
        return int(QDialog::Rejected);
    };
    Item(*main, "N14")->trigger();
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("FrmWeiHu")});
    // The form must be owned by the main window, and no FrmWeiHu object may be left among its
    // children after it closes.
    EXPECT_EQ(owner, main.get());
    EXPECT_GT(symbols, 0);
    EXPECT_EQ(main->findChild<QObject*>(QStringLiteral("FrmWeiHu")), nullptr) << "freed after use";
}

} // namespace

} // namespace zor::app::test
