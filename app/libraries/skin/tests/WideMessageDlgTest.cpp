/*
 * Tests LangMessageDlgWide, which puts a QMessageBox inside the skinned frame. The first test
 * installs LookingRunner through TMessageBoxRunnerScope, so the box is inspected and answered Yes
 * without a modal loop. The others run the real modal box: RunWide queues a zero-delay timer that
 * fires inside the modal loop, records the frame's, box's and label's geometry, and then presses
 * keys or buttons. Each run checks the answer LangMessageDlgWide returns as mrYes or mrNo.
 */
#include "skin/WideMessageDlg.h"

#include "skin/SkinButton.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace zor::app {
namespace {

// Looks at the box as it would show, and answers Yes.
class LookingRunner final : public IMessageBoxRunner {
public:
    std::function<void(QMessageBox&)> look;
    // The box's Yes button is returned as the pressed one, which LangMessageDlgWide must turn into
    // mrYes.
    QAbstractButton* Run(QMessageBox& box) override {
        look(box);
        return box.button(QMessageBox::Yes);
    }
};

TEST(WideMessageDlgTest, TheBoxSitsInTheSkinnedFrameCaptionedWithItsTitle) {
    LookingRunner runner;
    bool looked = false;
    runner.look = [&](QMessageBox& box) {
        looked = true;
        // The box is a child inside the frame, so its window is the TfrmShell; the title argument
        // must show both in the caption label and in the window title.
        EXPECT_FALSE(box.isWindow());
        auto* frame = dynamic_cast<TfrmShell*>(box.window());
        ASSERT_NE(frame, nullptr) << "the box is a window of its own";
        EXPECT_TRUE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(frame->LblFormCaption()->text(), "Confirm");
        EXPECT_EQ(frame->windowTitle(), "Confirm") << "the name the window list shows";
        // The frame's close button is hidden, so only the box's buttons can answer.
        EXPECT_TRUE(frame->CloseButton()->isHidden()) << "only the box's buttons answer it";
        for (auto standard : {QMessageBox::Yes, QMessageBox::No}) {
            QAbstractButton* button = box.button(standard);
            // Each standard button is expected to be 20 pixels wider than its size hint.
            EXPECT_EQ(button->minimumWidth(), button->sizeHint().width() + 20) << button->text().toStdString();
        }
    };
    const TMessageBoxRunnerScope scope(runner);
    EXPECT_EQ(LangMessageDlgWide("Show this again?", "Confirm", TMsgDlgType::mtInformation, "Display;Not again",
                                 mbYes | mbNo),
              mrYes);
    EXPECT_TRUE(looked);
}

// The real box, run modally: what the pressed key or button answers, where
// the frame shows and how it holds a long text.
struct TShown {
    QRect frame;
    QRect box;
    QRect label;
    bool wraps = false;
};

int RunWide(const QString& message, const std::function<void(QMessageBox&)>& act, TShown& shown) {
    // The lambda captures by reference, which relies on it running before RunWide returns, that
    // is, inside the modal loop LangMessageDlgWide starts.
    QTimer::singleShot(0, [&] {
        QWidget* frame = QApplication::activeModalWidget();
        // Without an active modal widget the test fails, and any frame found is closed so the
        // modal call can return.
        if (!frame || !QTest::qWaitForWindowActive(frame)) {
            ADD_FAILURE() << "no active modal frame";
            if (frame)
                frame->close();
            return;
        }
        // The modal widget may be the box itself or the frame holding it, so both are tried.
        auto* box = qobject_cast<QMessageBox*>(frame);
        if (!box)
            box = frame->findChild<QMessageBox*>();
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        shown = {frame->frameGeometry(), QRect(box->mapTo(frame, QPoint()), box->size()), label->geometry(),
                 label->wordWrap()};
        act(*box);
    });
    return LangMessageDlgWide(message, "Confirm", TMsgDlgType::mtInformation, "Display;Not again", mbYes | mbNo);
}

TEST(WideMessageDlgTest, KeysAndButtonsAnswerTheShownBoxCentredOnTheScreen) {
    QWidget main;
    main.setGeometry(60, 40, 640, 480);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // Each action made here presses its key on whichever widget has the focus.
    const auto key = [](Qt::Key pressed) {
        return [pressed](QMessageBox&) { QTest::keyClick(QApplication::focusWidget(), pressed); };
    };
    // Owned by no window, it is centred on the screen as the other message boxes are.
    const QPointF centre = QRectF(QApplication::primaryScreen()->availableGeometry()).center();
    TShown shown;
    // Return must answer Yes, while Escape and the No button answer No.
    EXPECT_EQ(RunWide("Show this again?", key(Qt::Key_Return), shown), mrYes);
    EXPECT_EQ(RunWide("Show this again?", key(Qt::Key_Escape), shown), mrNo);
    EXPECT_EQ(RunWide("Show this again?",
                      [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton); }, shown),
              mrNo);
    EXPECT_LE((QRectF(shown.frame).center() - centre).manhattanLength(), 1.0)
        << "frame " << shown.frame.x() << "," << shown.frame.y() << " " << shown.frame.width() << "x"
        << shown.frame.height();
    // The frame adds 6 on each side, 35 above and 22 below the box; with the box at (6,35), 6
    // remain to its right and 22 under it.
    EXPECT_EQ(shown.frame.size(), shown.box.size() + QSize(6 + 6, 35 + 22)) << "the frame hugs the box";
    EXPECT_EQ(shown.box.topLeft(), QPoint(6, 35)) << "below the caption bar";

    // Only the caption bar moves it: a drag on the text leaves it in place.
    QPoint moved;
    // The move carries the left button as held and a global position, as a real drag would.
    const auto drag = [](QWidget* widget, QPoint by) {
        const QPoint at(4, 4);
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QMouseEvent move(QEvent::MouseMove, at + by, widget->mapToGlobal(at + by), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(widget, &move);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at + by);
    };
    EXPECT_EQ(RunWide("Show this again?",
                      [&](QMessageBox& box) {
                          QWidget* frame = box.window();
                          const QPoint start = frame->pos();
                          // A drag on the message label must leave the frame still, while the same
                          // drag on the caption label moves it by exactly (30,20).
                          drag(box.findChild<QLabel*>("qt_msgbox_label"), {30, 20});
                          EXPECT_EQ(frame->pos(), start);
                          drag(frame->findChild<QLabel*>("LblFormCaption"), {30, 20});
                          moved = frame->pos() - start;
                          QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
                      },
                      shown),
              mrYes);
    EXPECT_EQ(moved, QPoint(30, 20));

    // Thirty repeats force word wrap; the frame must stay within the screen's width, the label
    // must grow past three lines, and the frame must stay centred.
    const QString longText = QString("A long line of the agreement's question that goes on. ").repeated(30);
    EXPECT_EQ(RunWide(longText, key(Qt::Key_Return), shown), mrYes);
    EXPECT_TRUE(shown.wraps);
    EXPECT_LE(shown.frame.width(), QApplication::primaryScreen()->availableGeometry().width());
    EXPECT_GT(shown.label.height(), 3 * QFontMetrics(QApplication::font()).height()) << "several lines";
    EXPECT_LE((QRectF(shown.frame).center() - centre).manhattanLength(), 1.0)
        << "frame " << shown.frame.x() << "," << shown.frame.y() << " " << shown.frame.width() << "x"
        << shown.frame.height();
}

} // namespace
} // namespace zor::app
