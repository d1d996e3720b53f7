/*
 * Tests the frameless dialog shell through two small subclasses that put their widgets in
 * panClient. Each test builds its dialog with CreateForm, then checks one of four things:
 * translation from a language folder keyed by object names, the frame's size, mask and close
 * button, where show places the window, and which mouse drags move it. The language test sets the
 * global GLanguageName before creating the form and clears it at the end.
 */
#include "LanguageFolder.h"

#include "language/LanguageForm.h"
#include "language/LanguageStrings.h"
#include "skin/FormShell.h"
#include "skin/SkinButton.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace zor::app {
namespace {

// A dialog as the later ones are built: its own name, its widgets in panClient.
class SampleDialog : public TfrmShell {
public:
    // The object name frmSample is the section the language files below use, and labWelcome is the
    // key for the label; the test below expects CreateForm to translate them after this
    // constructor has made them.
    SampleDialog() {
        setObjectName("frmSample");
        LblFormCaption()->setText("Sample");
        auto* layout = new QVBoxLayout(panClient());
        auto* welcome = new QLabel("Welcome", panClient());
        welcome->setObjectName("labWelcome");
        layout->addWidget(welcome);
    }
};

TEST(FormShellTest, ADerivedDialogIsTranslatedAfterItsWidgetsExist) {
    // Each file has a Font section naming a family and a frmSample section with one
    // ObjectName.Caption entry per widget.
    const test::TempLanguageFolder folder;
    folder.Write("Chinese", "[Font]\nName=WenQuanYi Zen Hei\n[frmSample]\nLblFormCaption.Caption=示例\n"
                            "labWelcome.Caption=欢迎\n");
    folder.Write("Russian", "[Font]\nName=DejaVu Sans\n[frmSample]\nLblFormCaption.Caption=Пример\n"
                            "labWelcome.Caption=Добро пожаловать\n");
    // CreateForm takes the language from GLanguageName, so it is set before the dialog is built.
    GLanguageName = "Chinese";
    const std::unique_ptr<SampleDialog> dialog(CreateForm<SampleDialog>());
    EXPECT_EQ(dialog->LblFormCaption()->text(), "示例");
    EXPECT_EQ(dialog->findChild<QLabel*>("labWelcome")->text(), "欢迎");
    EXPECT_EQ(dialog->font().family(), "WenQuanYi Zen Hei");

    // Translating a live dialog again must replace every caption, and the caption label must be at
    // least as wide as the longer Russian text needs.
    LoadFormLanguage(dialog.get(), "Russian");
    EXPECT_EQ(dialog->LblFormCaption()->text(), "Пример");
    EXPECT_EQ(dialog->findChild<QLabel*>("labWelcome")->text(), "Добро пожаловать");
    EXPECT_GE(dialog->LblFormCaption()->width(), dialog->LblFormCaption()->sizeHint().width());
    GLanguageName.clear();
}

TEST(FormShellTest, TheFrameAndTheCloseButton) {
    const std::unique_ptr<SampleDialog> dialog(CreateForm<SampleDialog>());
    dialog->show();
    // The expected default size, the 35-pixel top panel and the panel colour are the shell's
    // defaults.
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog->size(), QSize(490, 328));
    EXPECT_EQ(dialog->panTop()->height(), 35);
    EXPECT_EQ(dialog->panClient()->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    // The mask cuts the corners: (0,0) is outside, while (5,5) and the top edge's middle, 490 / 2
    // = 245, are inside.
    EXPECT_FALSE(dialog->mask().contains(QPoint(0, 0))) << "rounded corners";
    EXPECT_TRUE(dialog->mask().contains(QPoint(5, 5)));
    EXPECT_TRUE(dialog->mask().contains(QPoint(245, 0)));

    TSkinButton* close = dialog->CloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->SkinButtonStyle(), TSkinButtonStyle::sbsClose);
    // The glyph is 13 by 13, 15 from the top and 28 from the right; after widening to 600 it must
    // sit at x 572, and the mask must follow the new bottom-right corner.
    EXPECT_EQ(close->geometry(), QRect(dialog->panTop()->width() - 28, 15, 13, 13));
    dialog->resize(600, 400);
    EXPECT_EQ(close->pos(), QPoint(600 - 28, 15)) << "anchored to the right";
    EXPECT_FALSE(dialog->mask().contains(QPoint(599, 399)));

    // With the help glyph the same button must not close the dialog; only with the close style
    // back does a click hide it with a Rejected result.
    close->SetSkinButtonStyle(TSkinButtonStyle::sbsHelp);
    QTest::mouseClick(close, Qt::LeftButton, {}, {6, 6});
    EXPECT_TRUE(dialog->isVisible()) << "only the close glyph closes";
    close->SetSkinButtonStyle(TSkinButtonStyle::sbsClose);
    QTest::mouseClick(close, Qt::LeftButton, {}, {6, 6});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST(FormShellTest, ShowsCentredOnItsOwnerOrTheScreenAndStaysOnTheScreen) {
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(40, 50, 500, 420);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // Both a null parent, which centres on the screen's available area, and a shown owner are
    // tried, each allowing one pixel of rounding.
    for (QWidget* parent : {static_cast<QWidget*>(nullptr), &owner}) {
        const std::unique_ptr<SampleDialog> dialog(CreateForm<SampleDialog>());
        // Passing the dialog's own flags keeps it a separate frameless window, because setParent
        // with a parent alone resets the window flags.
        dialog->setParent(parent, dialog->windowFlags());
        dialog->show();
        const QRectF over = parent ? owner.geometry() : screen;
        EXPECT_LE((QRectF(dialog->geometry()).center() - over.center()).manhattanLength(), 1.0)
            << (parent ? "over its owner" : "on the screen") << " at " << dialog->x() << "," << dialog->y();
    }
    // Centring on an owner near the bottom-right corner would push the dialog off the screen, so
    // it must be kept inside the available area.
    owner.move(screen.right() - 100, screen.bottom() - 100);
    const std::unique_ptr<SampleDialog> dialog(CreateForm<SampleDialog>());
    dialog->setParent(&owner, dialog->windowFlags());
    dialog->show();
    EXPECT_TRUE(screen.contains(dialog->geometry())) << "kept on the screen";
}

TEST(FormShellTest, DraggingTheBarMovesTheWindow) {
    const std::unique_ptr<SampleDialog> dialog(CreateForm<SampleDialog>());
    dialog->move(100, 100);
    dialog->show();
    // Each of these three named parts of the caption bar must work as a grip.
    for (const char* grip : {"imaTopC", "LblFormCaption", "imaTopL"}) {
        auto* bar = dialog->findChild<QWidget*>(grip);
        ASSERT_NE(bar, nullptr) << grip;
        const QPoint start = dialog->pos();
        const QPoint local(3, 3);
        const QPoint global = bar->mapToGlobal(local);
        // Events go straight to the grip with global positions, so the window must move by the
        // global offset (40,25) wherever the grip lies.
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, bar->mapFromGlobal(at), at,
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
            QCoreApplication::sendEvent(bar, &event);
        };
        send(QEvent::MouseButtonPress, global, Qt::LeftButton);
        send(QEvent::MouseMove, global + QPoint(40, 25), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, global + QPoint(40, 25), Qt::NoButton);
        EXPECT_EQ(dialog->pos(), start + QPoint(40, 25)) << grip;
        // After the release, a move with no button held must leave the window where the drag put
        // it.
        send(QEvent::MouseMove, global + QPoint(90, 90), Qt::NoButton);
        EXPECT_EQ(dialog->pos(), start + QPoint(40, 25)) << "released: no more moving";
    }
}

// A dialog that watches a grid of its own, as the property dialogs do.
class WatchingDialog : public TfrmShell {
public:
    // The dialog is the viewport's event filter, so it sees the grid's mouse events; the test
    // below expects a drag there to select a cell and leave the window in place.
    WatchingDialog() {
        auto* layout = new QVBoxLayout(panClient());
        grid = new QTableWidget(4, 2, panClient());
        layout->addWidget(grid);
        grid->viewport()->installEventFilter(this);
    }
    QTableWidget* grid;
};

TEST(FormShellTest, OnlyTheCaptionBarMovesTheWindowNotTheWidgetsADialogWatches) {
    const std::unique_ptr<WatchingDialog> dialog(CreateForm<WatchingDialog>());
    dialog->move(100, 100);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QWidget* cells = dialog->grid->viewport();
    // A short press, move and release at the centre of row 2, column 1 must neither move the
    // window nor stop that cell from becoming current.
    const QPoint cell = dialog->grid->visualRect(dialog->grid->model()->index(2, 1)).center();
    QTest::mousePress(cells, Qt::LeftButton, {}, cell);
    QTest::mouseMove(cells, cell + QPoint(6, 3));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, cell + QPoint(6, 3));
    EXPECT_EQ(dialog->pos(), QPoint(100, 100));
    EXPECT_EQ(dialog->grid->currentRow(), 2);
    EXPECT_EQ(dialog->grid->currentColumn(), 1);
}

} // namespace
} // namespace zor::app
