/*
 * Drives a TCADPaintBox inside a shown window with synthetic Qt mouse, key and wheel events, and
 * checks which notices it sends and in what order. PaintBoxTest builds the window, gives the box
 * focus and hooks every notification to append a short "Name x,y" or "Name key" entry to one
 * shared log, which each test compares as whole strings. Send, Move and Leave deliver events
 * straight to the box. PaintTest fills the back buffer, can exclusive-or a band into the front
 * buffer after each paint, and grabs the shown client area to compare pixels. The last test uses a
 * bare, unshown box to check how the buffers are sized.
 */
#include "view/CADPaintBox.h"
#include "view/VirtualKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace zor;

namespace {

using Log = std::vector<std::string>;

// A shown paint box whose input notifications write to a log.
class PaintBoxTest : public testing::Test {
protected:
    void SetUp() override {
        // A second focusable widget shows that Tab does not move the focus.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box = new TCADPaintBox);
        layout->addWidget(other = new QLineEdit);
        window.resize(400, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        box->setFocus();
        QApplication::processEvents();
        // Hooking comes after processEvents, so enter, focus or paint notices raised while the
        // window was being shown never reach the log.
        Hook();
    }

    void Hook() {
        // Each factory returns a callback that records the given name and the event's coordinates,
        // so a left press at (20, 20) logs "LDown 20,20".
        auto mouse = [this](const char* name) {
            return [this, name](const TMouseRecord& m) {
                log.push_back(std::string(name) + " " + std::to_string(m.X) + "," + std::to_string(m.Y));
            };
        };
        auto key = [this](const char* name) {
            // Only the key code is logged, so modifiers in the record are never checked.
            return [this, name](TKeyRecord& k) { log.push_back(std::string(name) + " " + std::to_string(k.Key)); };
        };
        box->MouseClick = mouse("Click");
        box->MouseEnter = mouse("Enter");
        box->MouseLeave = mouse("Leave");
        box->MouseMove = mouse("Move");
        box->LeftButtonDown = mouse("LDown");
        box->LeftButtonUp = mouse("LUp");
        box->LeftButtonDblClick = mouse("LDbl");
        box->RightButtonDown = mouse("RDown");
        box->RightButtonUp = mouse("RUp");
        box->RightButtonDblClick = mouse("RDbl");
        box->MiddleButtonDown = mouse("MDown");
        box->MiddleButtonUp = mouse("MUp");
        box->MiddleButtonDblClick = mouse("MDbl");
        box->MouseHover = [this](const QPoint&) { log.push_back("Hover"); };
        // A loaded machine can stall a test past the hover delay; only the
        // hover test wants the notice.
        box->HoverTime = 3600 * 1000;
        // Only the wheel delta is logged; the shift state and the two other integers are ignored.
        box->MouseWheel = [this](TShiftState, int, int, int delta) { log.push_back("Wheel " + std::to_string(delta)); };
        box->KeyDown = key("KeyDown");
        box->KeyUp = key("KeyUp");
        box->KeyPress = key("KeyPress");
    }

    // sendEvent delivers synchronously and bypasses the window system, so Qt never turns these
    // events into double clicks. `button` is the button that changed and `buttons` is the state
    // after the event: a press passes the button in both, and a release passes none.
    void Send(QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton, Qt::MouseButtons buttons = {}) {
        QMouseEvent event(type, QPointF(pos), QPointF(box->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &event);
    }

    void Move(QPoint pos, Qt::MouseButtons buttons = {}) { Send(QEvent::MouseMove, pos, Qt::NoButton, buttons); }

    // The Leave event carries no position, so the box supplies its own coordinates; that is why
    // tests check only the "Leave " prefix.
    void Leave() {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(box, &event);
    }

    // The window owns box and other through its layout, so the raw pointers need no deleting and
    // stay valid for the whole test.
    QWidget window;
    TCADPaintBox* box = nullptr;
    QLineEdit* other = nullptr;
    Log log;
};

// The first move reports Enter rather than Move, and the second one reports Move. The first Leave
// ends the stay inside. The second Leave adds nothing because the mouse is no longer inside. The
// next move is reported as a fresh Enter, which gives four entries in all.
TEST_F(PaintBoxTest, FirstMoveEntersAndLeavingEndsIt) {
    Move({10, 10});
    Move({11, 10});
    EXPECT_TRUE(box->MouseInside());
    Leave();
    EXPECT_FALSE(box->MouseInside());
    Leave(); // no move inside since: nothing to report
    Move({12, 10});
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "Enter 10,10");
    EXPECT_EQ(log[1], "Move 11,10");
    EXPECT_EQ(log[2].rfind("Leave ", 0), 0u);
    EXPECT_EQ(log[3], "Enter 12,10");
}

TEST_F(PaintBoxTest, MovingOntoAScrollBarLeavesTheClientArea) {
    Move({10, 10});
    // An Enter on the scroll bar's widget counts as leaving the client area, so the box logs
    // Leave, and the next move over the client area logs Enter again.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&box->VertScrollBar().Bar(), &enter);
    Move({10, 11});
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].rfind("Leave ", 0), 0u);
    EXPECT_EQ(log[2], "Enter 10,11");
}

TEST_F(PaintBoxTest, HoverAfterTheMouseRests) {
    // A 10 ms hover delay replaces the hour-long default set in Hook.
    box->HoverTime = 10;
    Move({10, 10});
    // Two entries are expected: the Enter from the first move, then Hover.
    EXPECT_TRUE(QTest::qWaitFor([this] { return log.size() == 2; }, 2000));
    EXPECT_EQ(log.back(), "Hover");
    Leave();
    Move({10, 10});
    Leave(); // the rest ended before the hover time
    QTest::qWait(50);
    // Enter, Hover, Leave, Enter, Leave: the second rest was cut short, so no second Hover
    // arrives.
    EXPECT_EQ(log.size(), 5u);
}

struct ButtonCase {
    const char* name;
    Qt::MouseButton button;
    QPoint release; // the press is at (20, 20)
    Log expected;
};

TEST_F(PaintBoxTest, PressAndRelease) {
    const QRect client = box->ClientRect();
    // The point is three pixels below the client area, on the scroll bar under it.
    const QPoint overScrollBar(10, client.bottom() + 3);
    // Click is reported only for a left release inside the client area, and always before LUp. A
    // release outside the box or over the scroll bar still reports LUp, with the release
    // coordinates. Right and middle never report Click, and a side button reports nothing at all.
    const ButtonCase cases[] = {
        {"left click", Qt::LeftButton, {20, 20}, {"LDown 20,20", "Click 20,20", "LUp 20,20"}},
        {"left release outside", Qt::LeftButton, {-5, 30}, {"LDown 20,20", "LUp -5,30"}},
        {"left release over the scroll bar",
         Qt::LeftButton,
         overScrollBar,
         {"LDown 20,20", "LUp 10," + std::to_string(overScrollBar.y())}},
        {"right", Qt::RightButton, {21, 20}, {"RDown 20,20", "RUp 21,20"}},
        {"middle", Qt::MiddleButton, {20, 20}, {"MDown 20,20", "MUp 20,20"}},
        {"side button", Qt::BackButton, {20, 20}, {}},
    };
    for (const auto& c : cases) {
        log.clear();
        // Every press is at (20, 20); only the release point differs from case to case.
        Send(QEvent::MouseButtonPress, {20, 20}, c.button, c.button);
        Send(QEvent::MouseButtonRelease, c.release, c.button, {});
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(PaintBoxTest, PressTakesTheFocus) {
    // Focus is moved away first, so the press itself has to bring it back to the box.
    other->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(box->hasFocus());
    Send(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(box->hasFocus());
}

// Through the window system's path, where Qt makes the double click from two
// clicks.
TEST_F(PaintBoxTest, DoubleClickHasNoExtraPress) {
    struct Case {
        Qt::MouseButton button;
        Log expected;
    };
    // Qt turns the second press into a double-click event, so the box reports LDbl, RDbl or MDbl
    // in place of a second Down. A left release after a double click still reports Click.
    const Case cases[] = {
        {Qt::LeftButton, {"LDown 30,30", "Click 30,30", "LUp 30,30", "LDbl 30,30", "Click 30,30", "LUp 30,30"}},
        {Qt::RightButton, {"RDown 30,30", "RUp 30,30", "RDbl 30,30", "RUp 30,30"}},
        {Qt::MiddleButton, {"MDown 30,30", "MUp 30,30", "MDbl 30,30", "MUp 30,30"}},
    };
    // The events go through the QWindow handle so they follow the window system's path; `at` is
    // the box's point (30, 30) in window coordinates.
    QWindow* handle = window.windowHandle();
    const QPoint at = box->mapTo(&window, QPoint(30, 30));
    for (const auto& c : cases) {
        QTest::mouseMove(handle, at);
        QApplication::processEvents();
        log.clear();
        QTest::mouseDClick(handle, c.button, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(log, c.expected) << c.button;
        // Waiting past the double-click interval keeps the next case's first click from pairing
        // with this case's clicks.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 10);
    }
}

TEST_F(PaintBoxTest, RightReleaseShowsTheMenuOnlyWhenAllowed) {
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    // With a custom menu policy, the menu request is a signal, so its place in the log shows when
    // the box asks for the menu.
    QObject::connect(box, &QWidget::customContextMenuRequested, [this] { log.push_back("Menu"); });
    for (const bool allow : {false, true}) {
        log.clear();
        box->AllowPopupMenu = allow;
        Send(QEvent::MouseButtonPress, {20, 20}, Qt::RightButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, {20, 20}, Qt::RightButton, {});
        // When allowed, the request comes between RDown and RUp. When AllowPopupMenu is false, the
        // release asks for no menu at all.
        const Log expected = allow ? Log{"RDown 20,20", "Menu", "RUp 20,20"} : Log{"RDown 20,20", "RUp 20,20"};
        EXPECT_EQ(log, expected) << allow;
    }
}

TEST_F(PaintBoxTest, KeysArriveAsKeyDownKeyPressKeyUp) {
    struct Case {
        const char* name;
        Qt::Key key;
        Log expected;
    };
    // Arrows and Delete report only KeyDown and KeyUp, while the letter, Escape and Tab also
    // report KeyPress. For 'a', KeyDown and KeyUp carry 65 and KeyPress carries the character 97.
    const Case cases[] = {
        {"letter", Qt::Key_A, {"KeyDown 65", "KeyPress 97", "KeyUp 65"}},
        {"left", Qt::Key_Left, {"KeyDown 37", "KeyUp 37"}},
        {"up", Qt::Key_Up, {"KeyDown 38", "KeyUp 38"}},
        {"right", Qt::Key_Right, {"KeyDown 39", "KeyUp 39"}},
        {"down", Qt::Key_Down, {"KeyDown 40", "KeyUp 40"}},
        {"delete", Qt::Key_Delete, {"KeyDown 46", "KeyUp 46"}},
        {"escape", Qt::Key_Escape, {"KeyDown 27", "KeyPress 27", "KeyUp 27"}},
        {"tab stays here", Qt::Key_Tab, {"KeyDown 9", "KeyPress 9", "KeyUp 9"}},
    };
    for (const auto& c : cases) {
        log.clear();
        // Sending the character 'a' gives the event text, which Qt::Key_A alone would not.
        if (c.key == Qt::Key_A)
            QTest::keyClick(box, 'a');
        else
            QTest::keyClick(box, c.key);
        EXPECT_EQ(log, c.expected) << c.name;
        // Tab is handled as an ordinary key and does not move focus to the line edit.
        EXPECT_TRUE(box->hasFocus()) << c.name;
    }
}

TEST_F(PaintBoxTest, TextEditorTakesTheKeysWhileShown) {
    box->ShowTextEditor(QRect(10, 10, 120, 40), QFont(), taCenter);
    ASSERT_TRUE(box->TextEditorShowing());
    // The editor takes exactly the given rectangle, and taCenter becomes horizontal centring.
    EXPECT_EQ(box->TextEditor().geometry(), QRect(10, 10, 120, 40));
    EXPECT_EQ(box->TextEditor().document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    QTest::keyClicks(box, "ab");
    QTest::keyClick(box, Qt::Key_Left);
    // Keys sent to the box go to the editor: "ab" is typed, Left moves the caret between the two
    // letters, and x is inserted there, giving "axb".
    QTest::keyClick(box, Qt::Key_X);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(box->TextEditor().toPlainText(), "axb");

    // Hiding the editor clears its text and gives the keys back to the box's own notices.
    box->HideTextEditor();
    EXPECT_FALSE(box->TextEditorShowing());
    EXPECT_TRUE(box->TextEditor().toPlainText().isEmpty());
    QTest::keyClick(box, Qt::Key_Left);
    EXPECT_EQ(log, (Log{"KeyDown 37", "KeyUp 37"}));
}

TEST_F(PaintBoxTest, WheelTurnsInWholeSteps) {
    // Each call sends a vertical wheel event of the given delta at the box point (20, 20).
    auto turn = [this](int delta) {
        QWheelEvent event(QPointF(20, 20), QPointF(box->mapToGlobal(QPoint(20, 20))), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(box, &event);
    };
    turn(40);
    turn(40);
    // The deltas add up: 40 plus 40 is still below one step of 120, so nothing is reported.
    EXPECT_TRUE(log.empty());
    turn(40);
    turn(-120);
    // The third 40 completes a step and is reported as 120; -120 is a whole step at once.
    EXPECT_EQ(log, (Log{"Wheel 120", "Wheel -120"}));
}

// ---- painting

const QRgb Back = qRgb(0x20, 0x40, 0x80);
// Expected results mask Ink with 0xFFFFFF, so Back's opaque alpha byte is left untouched.
const QRgb Ink = qRgb(0xFF, 0x0F, 0x33);

// Exclusive-or drawing: doing it twice with the same rectangle restores the original pixels.
void XorRect(QImage& image, const QRect& rect) {
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(rect, QColor(Ink));
}

// The pixels of the client area, with their alpha bytes as stored.
std::vector<QRgb> Pixels(const QImage& image, const QRect& area) {
    std::vector<QRgb> pixels;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            pixels.push_back(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
    return pixels;
}

class PaintTest : public PaintBoxTest {
protected:
    // Each test starts with the focus away from the box, the front buffer painted from a filled
    // back buffer, and the paint counter at 0.
    void SetUp() override {
        PaintBoxTest::SetUp();
        other->setFocus(); // no focus rectangle in the pictures
        QApplication::processEvents();
        box->BackBuffer().fill(Back);
        box->AfterPaint = [this](const QRect&) {
            ++afterPaints;
            if (band)
                XorRect(box->FrontBuffer(), *band);
        };
        box->Invalidate();
        QApplication::processEvents();
        // This shows that Invalidate followed by processing events really produces a paint.
        ASSERT_GT(afterPaints, 0);
        afterPaints = 0;
    }

    QImage Shown() {
        QApplication::processEvents();
        // The conversion to RGB32 lets pixel() values compare directly with the qRgb constants.
        return box->grab(box->ClientRect()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The outermost row and column are left out, since the focus frame is drawn there.
    QRect Inner() const { return box->ClientRect().adjusted(1, 1, -1, -1); }

    int afterPaints = 0;
    // When set, every paint ends by drawing this band into the front buffer with exclusive-or.
    std::optional<QRect> band;
};

TEST_F(PaintTest, XorTwiceOnTheWindowErasesItself) {
    const QRect mark(5, 5, 30, 20);
    box->DrawOnWindow([&](QImage& front) { XorRect(front, mark); });
    const QImage once = Shown();
    EXPECT_EQ(once.pixel(10, 10), Back ^ (Ink & 0xFFFFFF));
    EXPECT_EQ(once.pixel(50, 50), Back);
    // DrawOnWindow changes the front buffer and shows it without a paint, so no paint notice
    // fires.
    EXPECT_EQ(afterPaints, 0) << "showing the front buffer is no window paint";
    // RGB32 stays opaque through exclusive-or.
    EXPECT_EQ(box->FrontBuffer().constScanLine(10)[10 * 4 + 3], 0xFF);

    box->DrawOnWindow([&](QImage& front) { XorRect(front, mark); });
    // After the second exclusive-or, the front buffer's inner area matches the back buffer again.
    EXPECT_EQ(Pixels(box->FrontBuffer(), Inner()), Pixels(box->BackBuffer(), Inner()));
    EXPECT_EQ(Shown().pixel(10, 10), Back);
}

// A rubber band: drawn by the after-paint notice, erased by drawing it again
// outside a paint, as the tools do.
TEST_F(PaintTest, RubberBandDrawnAfterPaintErasedOutside) {
    band = QRect(40, 40, 25, 15);
    // The repaint copies the back buffer, then AfterPaint draws the band, giving exactly one
    // paint.
    box->Invalidate();
    const QImage painted = Shown();
    EXPECT_EQ(afterPaints, 1);
    EXPECT_EQ(painted.pixel(45, 45), Back ^ (Ink & 0xFFFFFF));
    EXPECT_EQ(Pixels(painted, QRect(0, 0, 30, 30)), std::vector<QRgb>(900, Back));

    box->DrawOnWindow([&](QImage& front) { XorRect(front, *band); });
    // The band is cleared after it is erased, so a later paint would not draw it again.
    band.reset();
    EXPECT_EQ(Shown().pixel(45, 45), Back);
    // Still one paint: the erase went through DrawOnWindow, not through a paint.
    EXPECT_EQ(afterPaints, 1);
}

TEST_F(PaintTest, WindowPaintCopiesTheBackBufferAgain) {
    box->DrawOnWindow([&](QImage& front) { XorRect(front, QRect(5, 5, 10, 10)); });
    std::vector<std::string> order;
    box->BeforePaint = [&](const QRect& clip) {
        order.push_back("before");
        EXPECT_EQ(clip, box->ClientRect());
        // The mark drawn just above is still in the front buffer here, so the copy from the back
        // buffer happens after BeforePaint. Both notices receive the whole client rectangle as the
        // clip.
        EXPECT_NE(box->FrontBuffer().pixel(6, 6), Back) << "the copy comes after BeforePaint";
    };
    box->AfterPaint = [&](const QRect& clip) {
        order.push_back("after");
        EXPECT_EQ(clip, box->ClientRect());
        EXPECT_EQ(box->FrontBuffer().pixel(6, 6), Back);
    };
    // PaintNow paints synchronously, so the order is complete by the time it returns.
    box->PaintNow();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(Shown().pixel(6, 6), Back);
}

TEST_F(PaintTest, FocusDrawsADottedFrameAtOnce) {
    box->setFocus();
    QApplication::processEvents();
    EXPECT_GT(afterPaints, 0);
    const QImage& front = box->FrontBuffer();
    // The frame inverts every other pixel: (0, 0) is flipped while (1, 0) and the inner pixels
    // keep Back.
    EXPECT_EQ(front.pixel(0, 0), Back ^ 0xFFFFFF);
    EXPECT_EQ(front.pixel(1, 0), Back);
    EXPECT_EQ(front.pixel(5, 5), Back);
    other->setFocus();
    QApplication::processEvents();
    // Losing focus repaints and the frame is gone.
    EXPECT_EQ(box->FrontBuffer().pixel(0, 0), Back);
}

TEST(PaintBox, BuffersStartAtScreenSizeAndGrowWithTheWindow) {
    TCADPaintBox box;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The box is never shown, so it keeps its 256 by 256 default size while its buffers take the
    // primary screen's size.
    EXPECT_EQ(box.size(), QSize(256, 256));
    EXPECT_EQ(box.BackBuffer().size(), screen);
    EXPECT_EQ(box.BackBuffer().format(), QImage::Format_RGB32);
    EXPECT_EQ(box.FrontBuffer().format(), QImage::Format_RGB32);
    EXPECT_EQ(box.BackBuffer().pixel(3, 3), qRgb(144, 153, 174));

    int changes = 0;
    box.BufferChanged = [&](QImage& sender) {
        ++changes;
        EXPECT_EQ(&sender, &box.BackBuffer());
    };
    box.BackBuffer().setPixel(1, 1, Back);
    // The new width is wider than the screen but the height is only half of it, so only the width
    // must grow; sendPostedEvents delivers the resize before the box is shown.
    box.resize(screen.width() + 300, screen.height() / 2);
    QApplication::sendPostedEvents();
    box.show();
    QApplication::processEvents();
    // BufferChanged fires once, and its argument is the back buffer itself.
    EXPECT_EQ(changes, 1);
    EXPECT_GE(box.BackBuffer().width(), box.ClientWidth());
    // The height stays at the screen's height, because only the dimension that no longer fit has
    // grown.
    EXPECT_EQ(box.BackBuffer().height(), screen.height());
    EXPECT_EQ(box.FrontBuffer().size(), box.BackBuffer().size());
    EXPECT_EQ(box.BackBuffer().pixel(1, 1), Back) << "the picture is kept";
    // Pixels beyond the old width carry the same starting colour as a fresh buffer.
    EXPECT_EQ(box.BackBuffer().pixel(screen.width() + 10, 3), qRgb(144, 153, 174));

    box.resize(300, 300);
    QApplication::processEvents();
    EXPECT_EQ(changes, 1) << "never shrinks";
}

} // namespace
