// The select tool's drags through the window system's own drag (QDrag under
// X), not a scripted one: a move within a view, and a copy from one control
// into another. QDrag runs a loop of its own until the drop, so the pointer's
// moves and the release are sent from timers that fire inside that loop.

#include "support/GestureDriver.h"

#include "control/vecdraft/Vecdraft.h"
#include "editing/history/CommandList.h"
#include "editing/service/EditService.h"
#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/geometry/Geometry.h"

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace zor {
namespace {

using com::S_OK;

// One control in a top-level window of its own at a fixed place on the screen.
struct TPlacedControl {
    explicit TPlacedControl(QPoint place) {
        container.setGeometry(QRect(place, QSize(480, 360)));
        container.show();
        EXPECT_EQ(control->SetContainer(&container), S_OK);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&container));
        EXPECT_EQ(control->SetCenter(0, 0, 0), S_OK);
    }
    int Elements() const { return control->Document().GetElements().Count(); }
    TElement* Element(int index) const { return control->Document().GetElements().GetItem(index); }
    int Steps() const { return control->EditService().History().CurrentIndex() + 1; }

    QWidget container;
    com::ComPtr<TVecdraft> control = com::MakeObject<TVecdraft>();
    test::GestureDriver gesture{control->View()};
};

class RealDrag : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs the xcb platform (under xvfb-run), not "
                         << QGuiApplication::platformName().toStdString();
        source = std::make_unique<TPlacedControl>(QPoint(0, 0));
        target = std::make_unique<TPlacedControl>(QPoint(520, 0));
        // A rectangle drawn by hand in the source, selected alone.
        ASSERT_EQ(source->control->SetCurrTool(u"RectangleTool"), S_OK);
        source->gesture.Drag(source->gesture.At(-20, -10), source->gesture.At(20, 10));
        ASSERT_EQ(source->control->SetCurrTool(u"SelectTool"), S_OK);
        ASSERT_EQ(source->Elements(), 1);
    }

    // Presses on the element at from, then moves: the select tool starts the
    // drag, and inside its loop the pointer passes over the way and is
    // released at its end. Each step of the way goes to the widget that lies
    // under it, as the window system would send it.
    void DragAlong(const QPoint& from, const std::vector<std::pair<test::GestureDriver*, QPoint>>& way) {
        test::GestureDriver& start = source->gesture;
        int delay = 100;
        for (std::size_t i = 0; i < way.size(); ++i) {
            const auto [driver, at] = way[i];
            const bool last = i + 1 == way.size();
            QTimer::singleShot(delay, [driver, at, last] {
                driver->Move(at);
                if (last)
                    driver->Release(at);
            });
            delay += 100;
        }
        // Should the drag not take the pointer's events, it is cancelled so
        // that the test fails instead of waiting for ever.
        bool cancelled = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            cancelled = true;
            QTest::keyPress(&source->control->View(), Qt::Key_Escape);
        });
        watchdog.start(delay + 10000);
        start.Move(from);
        start.Press(from);
        start.Move(from + QPoint(6, 6));
        watchdog.stop();
        EXPECT_FALSE(cancelled) << "the drag did not end by the release";
        // The release the drag took comes back to the view once it is over.
        QTest::qWait(50);
    }

    std::unique_ptr<TPlacedControl> source;
    std::unique_ptr<TPlacedControl> target;
};

TEST_F(RealDrag, AMoveWithinTheViewIsOneStepThatUndoes) {
    io::MemoryStream before;
    source->control->View().SaveToStream(before);
    const int steps = source->Steps();
    const TCADPoint centre = source->Element(0)->GetCenter();
    test::GestureDriver& g = source->gesture;
    // Pressed on the outline: an unfilled rectangle is hit there only.
    DragAlong(g.At(10, 10), {{&g, g.At(20, 0)}, {&g, g.At(30, -10)}, {&g, g.At(40, -20)}});
    ASSERT_EQ(source->Elements(), 1);
    const TCADPoint moved = source->Element(0)->GetCenter();
    const double pixel = source->control->View().PixelsToWorld(1);
    EXPECT_NEAR(moved.X - centre.X, 30, 2 * pixel);
    EXPECT_NEAR(moved.Y - centre.Y, -30, 2 * pixel);
    EXPECT_EQ(source->Steps(), steps + 1);
    EXPECT_EQ(target->Elements(), 0);
    ASSERT_EQ(source->control->Undo(), S_OK);
    io::MemoryStream after;
    source->control->View().SaveToStream(after);
    EXPECT_EQ(after.Bytes(), before.Bytes());
}

TEST_F(RealDrag, ADragIntoAnotherControlCopiesTheElementThereBesideThePointer) {
    io::MemoryStream before;
    source->control->View().SaveToStream(before);
    test::GestureDriver& s = source->gesture;
    test::GestureDriver& t = target->gesture;
    // Pressed on the outline 10 mm right of and above the centre: the copy's
    // centre lands as far left of and below the drop.
    DragAlong(s.At(10, 10), {{&s, s.At(30, 10)}, {&t, t.At(-40, 20)}, {&t, t.At(-30, 20)}, {&t, t.At(-20, 20)}});
    ASSERT_EQ(target->Elements(), 1);
    const TElement& copy = *target->Element(0);
    ASSERT_NE(copy.GetGeometry(), nullptr);
    EXPECT_EQ(copy.GetGeometry()->GeometryType(), gtRectangle);
    const double pixel = target->control->View().PixelsToWorld(1);
    EXPECT_NEAR(copy.GetCenter().X, -30, 2 * pixel);
    EXPECT_NEAR(copy.GetCenter().Y, 10, 2 * pixel);
    EXPECT_EQ(target->Steps(), 1);
    // The source keeps its drawing as it was.
    io::MemoryStream after;
    source->control->View().SaveToStream(after);
    EXPECT_EQ(after.Bytes(), before.Bytes());
}

} // namespace
} // namespace zor
