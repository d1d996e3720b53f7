/*
 * Checks that each named item of the two context menus shows the caption its language file gives
 * in FrmMain under "<objectName>.Caption", first in English and again after the language is
 * switched to Chinese and the open forms are translated. The items are gathered once, recursing
 * into submenus, and the same actions are read before and after the switch.
 */
#include "EditCommands.h"
#include "FrmMain.h"
#include "ShellFixture.h"

#include "dialogs/LanguageSet.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "support/ProcessStateScope.h"

#include <QAction>
#include <QMenu>

namespace zor::app::test {
namespace {

// Every named item of a menu and of its submenus.
void CollectItems(QMenu& menu, std::vector<QAction*>& items) {
    for (QAction* item : menu.actions()) {
        if (item->isSeparator() || item->objectName().isEmpty())
            continue;
        items.push_back(item);
        if (QMenu* submenu = item->menu())
            CollectItems(*submenu, items);
    }
}

class ContextMenuLanguageTest : public MainWindowShellTest {};

TEST_F(ContextMenuLanguageTest, TheContextMenusTakeTheirCaptionsFromTheLanguageAndFollowASwitch) {
    // Restores GLanguageName when the test ends, so the switch below does not carry over.
    const zor::test::ValueScope<QString> english{GLanguageName, QStringLiteral("English")};
    auto main = Shown();
    TEditCommands& edit = *main->EditCommands();
    std::vector<QAction*> items;
    for (QMenu* menu : {edit.PopupMenu1(), edit.PopupMenu2()})
        CollectItems(*menu, items);
    // Guards against a collection that comes back nearly empty and passes vacuously.
    ASSERT_GT(items.size(), 40u);
    const auto expectCaptions = [&items](const QString& language) {
        const TLanguageFile file = TLanguageFile::Open(language);
        for (const QAction* item : items) {
            const std::string key = item->objectName().toStdString() + ".Caption";
            // "<no key>" as the default makes an item missing from the file fail rather than match
            // an empty text.
            EXPECT_EQ(item->text(), file.Read("FrmMain", key, QStringLiteral("<no key>")))
                << language.toStdString() << " " << key;
        }
    };
    expectCaptions(GLanguageName);
    // The switch translates every open form; the menus belong to the main window's.
    GLanguageName = QStringLiteral("Chinese");
    TFrmLanguageSet::TranslateOpenForms(GLanguageName);
    expectCaptions(GLanguageName);
    // One literal caption, so the check does not only compare the file with itself.
    EXPECT_EQ(edit.Item(QStringLiteral("NRightMenuPaste"))->text(), QStringLiteral("粘贴"));
    main->close();
}

} // namespace
} // namespace zor::app::test
