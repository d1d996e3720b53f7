// A zoom step on a drawing that paints slower than a frame: the old picture
// scaled at once, the repaint in pieces between events, and in the end the
// same pixels as a whole paint.

#include "ViewFixture.h"
#include "support/SheetFixture.h"

#include <QApplication>

namespace zor::test {
namespace {

// The sheet in an 800 x 600 view, with the picture there is, as the window's
// first paint makes it.
void ShowWholeSheet(TCADView& view, TCADViewData& document) {
    view.SetViewData(&document);
    ShowView(view, 800, 600);
    view.SetDisplayScale(1);
    view.SetCenter(MakeCADPoint(240, 135));
    view.Refresh(true);
    view.grab();
}

class ViewZoomStepTest : public ::testing::Test {
protected:
    void SetUp() override { ShowWholeSheet(view, sheet.document); }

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

// Its own sheet: elements are erased from it.
class ViewZoomStepEditTest : public ::testing::Test {
protected:
    void SetUp() override { ShowWholeSheet(view, sheet.document); }

    bench::Sheet sheet{8'000};
    TCADView view;
};

TEST_F(ViewZoomStepEditTest, ElementsErasedWhileTheRepaintRunsAreLeftOutAndTheEndIsAWholePaint) {
    view.Zoom(false);
    ASSERT_TRUE(view.RepaintRunning());
    for (int turn = 0; turn < 3; ++turn)
        QApplication::processEvents();
    ASSERT_TRUE(view.RepaintRunning());
    // Every other symbol and connector, the view not told.
    std::vector<TElement*> tops;
    for (TElement* element : sheet.document.GetElements().Items())
        if (!element->GetParent())
            tops.push_back(element);
    for (std::size_t i = 0; i < tops.size(); i += 2)
        sheet.document.EraseElement(tops[i]);
    for (int turn = 0; turn < 1000 && view.RepaintRunning(); ++turn)
        QApplication::processEvents();
    ASSERT_FALSE(view.RepaintRunning());
    const QImage finished = view.BackBuffer().copy();
    view.Refresh(true);
    EXPECT_TRUE(view.BackBuffer() == finished);
}

} // namespace
} // namespace zor::test
