/*
 * Checks that each tool button's command has a picture of its own, that distinct pictures draw
 * differently, and that each picture draws sharply at single and double density and greys when
 * disabled. On a shown main window it also checks that buttons, menu items and library page
 * buttons carry their pictures, and that tool tips and hover faces show them. Inked counts visible
 * pixels and is the measure most checks use.
 */
#include "ButtonTip.h"
#include "CommandPictures.h"
#include "CommandTable.h"
#include "FrmMain.h"
#include "MainFrame.h"
#include "MainMenuTable.h"
#include "ShellFixture.h"

#include "Pictures.h"
#include "settings/SettingsGlobals.h"
#include "skin/ChildrenOfType.h"
#include "skin/SkinButton.h"
#include "support/ProcessStateScope.h"

#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <string_view>

namespace zor::app::test {
namespace {

// Splits each row's comma-separated item list and returns the first row naming the item, or null
// when no row does.
const TCommandRow* RowOfItem(const char* item) {
    for (const TCommandRow& row : CommandRows())
        if (QString::fromLatin1(row.items).split(u',').contains(QLatin1StringView(item)))
            return &row;
    return nullptr;
}

// The command whose handler runs when the row's items are used.
QString ActionOf(const TCommandRow& row) {
    // An empty runs field means the row runs its own id.
    return QString::fromLatin1(*row.runs ? row.runs : row.id);
}

// Counts pixels with alpha above 64, about a quarter opaque, so faint anti-aliased edges don't
// count; a picture with 30 such pixels gives 30.
int Inked(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 64;
    return inked;
}

TEST(CommandPicturesTest, EveryCommandWithAToolButtonHasAPictureOfItsOwn) {
    // Each button must map to a row, the row to a picture name, and that name to a picture the
    // program holds.
    for (const TMenuEntry& button : ToolButtonEntries()) {
        const TCommandRow* row = RowOfItem(button.name);
        ASSERT_NE(row, nullptr) << button.name << " runs no command";
        const QString name = PictureName(*row);
        EXPECT_FALSE(name.isEmpty()) << button.name << " (" << row->id << ") has no picture";
        EXPECT_TRUE(HasPicture(name)) << button.name << ": the program holds no picture " << name.toStdString();
    }
}

// Two actions never look alike: compared drawn, since a theme's names may
// lead to one file.
TEST(CommandPicturesTest, CommandsShareAPictureOnlyWhenTheyAreOneAction) {
    // actionOfPicture keeps the action that first used each picture name; drawn keeps each name
    // rendered at 40 by 40.
    QMap<QString, QString> actionOfPicture;
    QMap<QString, QImage> drawn;
    for (const TCommandRow& row : CommandRows()) {
        const QString name = PictureName(row);
        if (name.isEmpty())
            continue;
        const QString action = ActionOf(row);
        const auto known = actionOfPicture.constFind(name);
        // gtest builds the message only on failure, when known is a real entry, so dereferencing
        // it there is sound.
        EXPECT_TRUE(known == actionOfPicture.constEnd() || *known == action)
            << name.toStdString() << " shows both " << known->toStdString() << " and " << action.toStdString();
        actionOfPicture.insert(name, action);
        drawn.insert(name, Picture(name).pixmap(QSize(40, 40)).toImage());
    }
    // Every pair of distinct names is compared, n(n-1)/2 pairs, so even two names of one action
    // must draw differently.
    for (auto a = drawn.constBegin(); a != drawn.constEnd(); ++a)
        for (auto b = std::next(a); b != drawn.constEnd(); ++b)
            EXPECT_NE(*a, *b) << a.key().toStdString() << " and " << b.key().toStdString() << " look the same";
}

// The bars' size, and twice that on a screen of twice the density; disabled greyed.
TEST(CommandPicturesTest, EveryPictureDrawsAtTheBarsSizeAndTwiceThatAndGreysWhenDisabled) {
    QSet<QString> names;
    for (const TCommandRow& row : CommandRows())
        if (const QString name = PictureName(row); !name.isEmpty())
            names.insert(name);
    // More than 60 names, so a shrunken table can't pass the loop by having little to check.
    ASSERT_GT(names.size(), 60);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QIcon icon = Picture(name);
        const QPixmap single = icon.pixmap(QSize(20, 20), 1.0);
        const QPixmap dense = icon.pixmap(QSize(20, 20), 2.0);
        EXPECT_EQ(single.size(), QSize(20, 20));
        // At ratio 2.0 the pixmap holds 40 by 40 device pixels and records the ratio.
        EXPECT_EQ(dense.size(), QSize(40, 40));
        EXPECT_EQ(dense.devicePixelRatio(), 2.0);
        const int inkSingle = Inked(single.toImage());
        const int inkDense = Inked(dense.toImage());
        EXPECT_GT(inkSingle, 8);
        // Drawn again at the density, not enlarged after: about four times the ink.
        EXPECT_GT(inkDense, inkSingle * 3);
        const QImage greyed = icon.pixmap(QSize(20, 20), 1.0, QIcon::Disabled).toImage();
        EXPECT_GT(Inked(greyed), 0);
        // Converted to greyed's format so the comparison is of pixels, not of storage formats; a
        // disabled picture equal to the normal one fails.
        EXPECT_NE(greyed, single.toImage().convertToFormat(greyed.format()));
        for (int y = 0; y < greyed.height(); ++y)
            for (int x = 0; x < greyed.width(); ++x) {
                const QColor colour = greyed.pixelColor(x, y);
                // Red must equal green for every pixel, and alpha must be at most 2 * 255 / 5 + 1
                // = 103, so the greyed picture is grey and at most about 40 percent opaque.
                ASSERT_EQ(colour.red(), colour.green()) << "not grey at " << x << ", " << y;
                ASSERT_LE(colour.alpha(), 2 * 255 / 5 + 1);
            }
    }
}

// Window tests run with GMainTitle and GLanguageName set through ValueScope members for each test.
class CommandPicturesWindowTest : public MainWindowShellTest {
protected:
    zor::test::ValueScope<QString> title_{GMainTitle, QString()};
    zor::test::ValueScope<QString> language_{GLanguageName, QString()};

    // Finds the widget the named bar shows for the frame's action; null when the bar shows no
    // widget for it or that widget isn't a QToolButton.
    static QToolButton* Button(TFrmMain& main, const char* bar, const char* name) {
        QToolBar* toolBar = main.Frame()->ToolBar(QString::fromLatin1(bar));
        return qobject_cast<QToolButton*>(toolBar->widgetForAction(main.Frame()->Action(QString::fromLatin1(name))));
    }
};

// A button, its menu item and its context item show one picture.
TEST_F(CommandPicturesWindowTest, EveryButtonShowsItsCommandsPictureAsItsMenuItemsDo) {
    auto main = Shown();
    for (const TMenuEntry& entry : ToolButtonEntries()) {
        QAction* button = main->Frame()->Action(QString::fromLatin1(entry.name));
        ASSERT_NE(button, nullptr) << entry.name;
        // Every tool-button action of the frame has an icon once the window is shown.
        EXPECT_FALSE(button->icon().isNull()) << entry.name;
    }
    // A button or a menu item, and an item of the same command elsewhere.
    const struct {
        const char* button;
        const char* item;
    } kSame[] = {{"TbtnCut", "NCut"},
                 {"TbtnCut", "NRightMenuCut"},
                 {"BtnUnDo", "NUndo"},
                 {"TbtnPrint", "TbnPrintPer_Print"},
                 {"TbtnText", "NText"},
                 {"TbtnCheck", "NCheckcircuit"},
                 {"ToolButton1", "Polygon1"},
                 {"NRotate90", "NRightMenuRotate90"},
                 {"NExportDiagram", "NExportDiagram2"},
                 {"NExportpartslist", "NExportpartslist1"}};
    // The context menu's items are the window's, not the frame's; a submenu shows through its heading.
    const auto item = [&main](const char* name) {
        const QString named = QString::fromLatin1(name);
        if (QAction* action = main->findChild<QAction*>(named))
            return action;
        const QMenu* menu = main->findChild<QMenu*>(named);
        return menu ? menu->menuAction() : nullptr;
    };
    for (const auto& [button, itemName] : kSame) {
        const QAction* first = item(button);
        ASSERT_NE(first, nullptr) << button;
        const QAction* other = item(itemName);
        ASSERT_NE(other, nullptr) << itemName;
        EXPECT_FALSE(other->icon().isNull()) << itemName;
        // Equal cache keys mean both actions hold the same icon data, not just pictures that look
        // alike.
        EXPECT_EQ(first->icon().cacheKey(), other->icon().cacheKey()) << button << " and " << itemName;
    }
    // Items that open a dialog or act without a button show a picture too.
    for (const char* name :
         {"NZoomToFit", "NSelectPaste", "NDuplication", "NDXFfile", "NGridSet", "NLayerSet", "NLanguageset", "NOption",
          "NCascade", "NHorizontal", "NVertical", "NPageSetup", "NRightMenuSamesize"}) {
        const QAction* action = item(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->icon().isNull()) << name;
    }
}

// Each page shows a picture of what it holds before its caption; one
// library has one picture in both programs.
TEST_F(CommandPicturesWindowTest, EveryLibraryPageButtonShowsAPictureOfItsPageBeforeItsCaption) {
    auto main = Shown();
    QMap<QString, QImage> pictureOfCaption;
    // Buttons 1 to 7 select Notebook1's pages and 8 to 11 select Notebook2's, per TMainFrame's
    // BtnSelect1Click and BtnSelect8Click.
    for (int i = 1; i <= 11; ++i) {
        auto* button = ChildOfType<TSkinButton>(*main, QStringLiteral("BtnSelect%1").arg(i));
        ASSERT_NE(button, nullptr) << i;
        SCOPED_TRACE(button->text().toStdString());
        ASSERT_TRUE(button->HavePicture());
        const QImage picture = button->Picture().pixmap(QSize(12, 12), 1.0).toImage();
        const int ink = Inked(picture);
        EXPECT_GT(ink, 8);
        // As with the command pictures, double density must give over 3 times the ink.
        EXPECT_GT(Inked(button->Picture().pixmap(QSize(12, 12), 2.0).toImage()), ink * 3);
        for (auto other = pictureOfCaption.constBegin(); other != pictureOfCaption.constEnd(); ++other)
            EXPECT_EQ(other.key() == button->text(), *other == picture) << "beside " << other.key().toStdString();
        pictureOfCaption.insert(button->text(), picture);
        // On the face, and gone with the picture switched off.
        const QImage face = button->grab().toImage();
        button->SetHavePicture(false);
        // The face grabbed with the picture must differ from the face without it, so the picture
        // is really painted.
        EXPECT_NE(button->grab().toImage(), face);
        button->SetHavePicture(true);
    }
    // Eleven buttons with nine distinct captions mean two captions recur, each keeping one
    // picture.
    EXPECT_EQ(pictureOfCaption.size(), 9) << "two libraries in both programs";
}

TEST_F(CommandPicturesWindowTest, AButtonsTipIsItsCaptionAndItsCommandsKey) {
    auto main = Shown();
    const struct {
        const char* bar;
        const char* button;
        const char* tip;
    } kTips[] = {{"TbStandard", "TbtnCut", "Cut (Ctrl+X)"},
                 {"TbStandard", "BtnUnDo", "Undo (Ctrl+U)"},
                 {"TbStandard", "TbtnPaste", "Paste (Ctrl+V)"},
                 {"TbDrawing", "TbtnText", "Text"}};
    for (const auto& [bar, name, tip] : kTips) {
        QToolButton* button = Button(*main, bar, name);
        ASSERT_NE(button, nullptr) << name;
        // Sent straight to the button, the help event reaches TToolButtonFaces::eventFilter, which
        // shows ButtonTip's text; TbtnText has no key, so its tip is its caption alone.
        QHelpEvent event(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(button, &event);
        EXPECT_EQ(QToolTip::text(), QString::fromLatin1(tip)) << name;
        QToolTip::hideText();
    }
    // The caption the language gives the button, with the key after it.
    main->Frame()->Action(QStringLiteral("TbtnCopy"))->setText(QStringLiteral("Kopieren"));
    EXPECT_EQ(ButtonTip(*main->Frame()->Action(QStringLiteral("TbtnCopy"))), QStringLiteral("Kopieren (Ctrl+C)"));
}

// The picture is on the face in every state; greyed when disabled.
TEST_F(CommandPicturesWindowTest, ThePictureIsOnTheFaceInEveryState) {
    auto main = Shown();
    QToolButton* button = Button(*main, "TbStandard", "TbtnSave");
    ASSERT_NE(button, nullptr);
    // The picture's 20 by 20 area at the (3, 2) offset where TToolButtonFaces paints it.
    const QRect picture(3, 2, 20, 20);
    // Pixels much darker than the face's corner: the picture's lines.
    const auto darker = [&](int by) {
        const QImage face = button->grab().toImage();
        // The pixel two in from the bottom-right corner serves as the face colour; dark counts
        // picture pixels more than by grey levels below it.
        const int corner = qGray(face.pixel(button->width() - 2, button->height() - 2));
        int dark = 0;
        for (int y = picture.top(); y <= picture.bottom(); ++y)
            for (int x = picture.left(); x <= picture.right(); ++x)
                dark += qGray(face.pixel(x, y)) < corner - by;
        return dark;
    };
    const auto darkLines = [&] { return darker(90); };
    button->setEnabled(true);
    const int normal = darkLines();
    EXPECT_GT(normal, 20);
    // Makes underMouse() true, so the frame's filter paints the skin background under the picture.
    button->setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_GT(darkLines(), 20) << "under the mouse";
    button->setCheckable(true);
    // A checked button keeps the style's face, so this checks that face still shows the picture.
    button->setChecked(true);
    EXPECT_GT(darkLines(), 20) << "down";
    button->setChecked(false);
    button->setAttribute(Qt::WA_UnderMouse, false);
    button->setEnabled(false);
    // For example, with 80 dark pixels normally, the disabled button must leave under 20 that are
    // 90 levels darker, yet over 40 that are 20 levels darker.
    EXPECT_LT(darkLines(), normal / 4) << "disabled, the picture is greyed";
    EXPECT_GT(darker(20), normal / 2) << "disabled, the picture is still there";
}

} // namespace
} // namespace zor::app::test
