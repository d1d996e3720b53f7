// A zoom step on a drawing that paints slower than a frame: the old picture
// scaled at once, the repaint in bands between events, and in the end the
// same pixels as a whole paint.

#include "ViewFixture.h"
#include "support/SheetFixture.h"

#include <QApplication>

namespace zor::test {
namespace {

class ViewZoomStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.SetViewData(&sheet.document);
        ShowView(view, 800, 600);
        view.SetDisplayScale(1);
        view.SetCenter(MakeCADPoint(240, 135));
        view.Refresh(true);
        // The picture there is, as the window's first paint makes it.
        view.grab();
    }

    // The pixels of the finished repaint, checked against a whole paint at
    // the same zoom.
    void ExpectWholePaint(const QImage& finished) {
        view.Refresh(true);
        EXPECT_TRUE(view.BackBuffer() == finished);
    }

    // Large enough that a whole paint takes longer than a frame.
    bench::Sheet& sheet = bench::SheetOfElements(50'000);
    TCADView view;
};

TEST_F(ViewZoomStepTest, SecondStepRestartsTheBandsAndTheEndIsAWholePaint) {
    const double scale = view.GetDisplayScale();
    view.Zoom(false);
    ASSERT_TRUE(view.RepaintRunning());
    EXPECT_GT(view.GetDisplayScale(), scale);
    // One turn of the events paints a band, not the whole picture.
    QApplication::processEvents();
    ASSERT_TRUE(view.RepaintRunning());
    view.Zoom(false);
    ASSERT_TRUE(view.RepaintRunning());
    for (int turn = 0; turn < 1000 && view.RepaintRunning(); ++turn)
        QApplication::processEvents();
    ASSERT_FALSE(view.RepaintRunning());
    ExpectWholePaint(view.BackBuffer().copy());
}

TEST_F(ViewZoomStepTest, ReadingTheBufferFinishesTheRepaint) {
    view.Zoom(true);
    ASSERT_TRUE(view.RepaintRunning());
    const QImage read = view.BackBuffer().copy();
    EXPECT_FALSE(view.RepaintRunning());
    ExpectWholePaint(read);
}

TEST_F(ViewZoomStepTest, AnotherNavigationEndsTheRepaint) {
    view.Zoom(false);
    ASSERT_TRUE(view.RepaintRunning());
    view.Pan(10, 0);
    EXPECT_FALSE(view.RepaintRunning());
}

} // namespace
} // namespace zor::test
