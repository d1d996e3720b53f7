// What the service draws over the window: previews in exclusive-or mode,
// marks by handle, the after-paint drawing; and the picture size operations.

#include "support/ServiceFixture.h"

#include "model/geometry/ImageGeometry.h"

using namespace zor;
using namespace zor::test;

namespace {

class MarksTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        view.OnViewAfterPaint = [this](TCADView*, double, double, double, double) { service->PaintMarks(); };
        view.Refresh(true);
        view.PaintNow();
    }

    QImage Front() { return view.FrontBuffer().copy(view.ClientRect()); }
};

TEST_F(MarksTest, ExclusiveOrPreviewErasesToTheSameBytesAndSurvivesAPaint) {
    const QImage before = Front();
    TEditTempElement& holder = service->NewTempElement();
    const auto box = Box(-10, -10, 10, 10);
    service->UpdateTempElement(box.get(), holder);
    const QImage shown = Front();
    EXPECT_NE(shown, before);
    // A window paint draws the kept preview again.
    view.PaintNow();
    EXPECT_EQ(Front(), shown);
    service->UpdateTempElement(nullptr, holder);
    EXPECT_EQ(Front(), before);
    service->RemoveTempElement(holder);
    view.PaintNow();
    EXPECT_EQ(Front(), before);
}

TEST_F(MarksTest, PrintPreviewDrawsNothingAfterAPaint) {
    const QImage plain = Front();
    TElement* a = Put(Box(-20, -20, -10, -10));
    view.Refresh(true);
    view.PaintNow();
    const QImage withBox = Front();
    Select({a});
    service->AddMark(service->SnapMarkTemplate(), P(5, 5));
    service->AddScratchElement(Box(10, 10, 20, 20));
    TEditTempElement& holder = service->NewTempElement();
    const auto preview = Box(0, -15, 5, -5);
    service->UpdateTempElement(preview.get(), holder);

    service->SetPrintPreview(true);
    view.PaintNow();
    EXPECT_EQ(Front(), withBox);
    service->SetPrintPreview(false);
    view.PaintNow();
    EXPECT_NE(Front(), withBox);
    EXPECT_NE(plain, withBox);
}

TEST_F(MarksTest, MarkHandlesNeverReachAnotherMark) {
    const TMarkHandle first = service->AddMark(service->ConnectionMarkTemplate(), P(0, 0));
    EXPECT_TRUE(service->HasMark(first));
    // Placed in window pixels around the point.
    const TPoint pixel = view.WorldToWindow(0, 0);
    ExpectPointNear(service->GetMarkElement(first)->GetCenter(), P(pixel.X, pixel.Y));
    service->ClearMarks();
    EXPECT_FALSE(service->HasMark(first));
    const TMarkHandle second = service->AddMark(service->PointMarkTemplate(), P(1, 1));
    EXPECT_NE(first, second);
    // A tool that kept the first handle removes nothing of someone else's.
    service->RemoveMark(first);
    EXPECT_EQ(service->GetMarkElement(first), nullptr);
    EXPECT_TRUE(service->HasMark(second));
    EXPECT_EQ(service->MarkCount(), 1);
    // Marks of the connection check go with ClearMarks from that list too.
    Put(Symbol(P(0, 0), "A"));
    EXPECT_EQ(service->ValidateConnections(true), 2);
    service->ClearMarks();
    EXPECT_EQ(service->FreeConnectionMarkCount(), 0);
    EXPECT_EQ(service->MarkCount(), 0);
}

TEST_F(MarksTest, TheConnectionCheckOutlastsTheRepaintOfItsMarks) {
    // The later symbol on the earlier layer: the list is out of its layers'
    // order, which the repaint the first mark makes puts right in a list of
    // its own, while a whole picture is pending.
    Put(Symbol(P(0, 0), "A"), 1);
    Put(Symbol(P(40, 0), "B"), 0);
    view.Refresh(true);
    EXPECT_EQ(service->ValidateConnections(true), 4);
    EXPECT_EQ(service->FreeConnectionMarkCount(), 4);
}

TEST_F(MarksTest, ScratchElementsByIndex) {
    service->AddScratchElement(Box(0, 0, 1, 1));
    TElement* element = nullptr;
    EXPECT_TRUE(service->GetScratchElement(0, element));
    EXPECT_NE(element, nullptr);
    EXPECT_FALSE(service->GetScratchElement(1, element));
    EXPECT_EQ(element, nullptr);
    EXPECT_FALSE(service->GetScratchElement(-1, element));
    service->ClearTempElements();
    EXPECT_EQ(service->ScratchElementCount(), 0);
}

TEST_F(ServiceTest, PictureSize) {
    auto image = std::make_unique<TImageGeometry>();
    image->SetPointArray({P(0, 0), P(0, 5), P(-10, 0)});
    TElement* picture = Put(Plain(std::move(image)));
    auto* geometry = static_cast<TImageGeometry*>(picture->GetGeometry());
    double sx = -1;
    double sy = -1;
    EXPECT_FALSE(service->GetPicHWScale(sx, sy));
    EXPECT_EQ(sx, -1);
    Select({picture});
    ASSERT_TRUE(service->GetPicHWScale(sx, sy));
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(sy, 1);

    ASSERT_TRUE(service->ChangePicWH(380, 380, true));
    const TCADMatrix& m = geometry->GetMatrix();
    EXPECT_DOUBLE_EQ(m.M[0][0], 100);
    EXPECT_DOUBLE_EQ(m.M[1][1], -100);
    EXPECT_DOUBLE_EQ(m.M[2][2], 1);
    EXPECT_DOUBLE_EQ(m.M[3][3], 1);
    EXPECT_EQ(geometry->GetScaleX(), 380);
    EXPECT_EQ(geometry->GetScaleY(), 380);
    ExpectPoints(geometry->GetPointArray(), {P(0, 0), P(0, 1900), P(-3800, 0)});

    // Sizes or stored scales of 0, or not finite, change nothing.
    const TCADArrayPoint before = geometry->GetPointArray();
    EXPECT_FALSE(service->ChangePicWH(0, 380, true));
    EXPECT_FALSE(service->ChangePicWH(380, std::numeric_limits<double>::infinity(), true));
    geometry->SetScaleY(0);
    EXPECT_FALSE(service->ChangePicWH(10, 10, true));
    EXPECT_FALSE(service->ChangePicWH(10, 10, false));
    ExpectPoints(geometry->GetPointArray(), before);
    geometry->SetScaleY(2);
    ASSERT_TRUE(service->ChangePicWH(2, 3, false));
    EXPECT_EQ(geometry->GetScaleX(), 760);
    EXPECT_EQ(geometry->GetScaleY(), 6);
    ExpectPoints(geometry->GetPointArray(), before);
}

} // namespace

TEST_F(MarksTest, TheMarksOfAManyElementSelectionAreThoseDrawnOneByOne) {
    std::vector<TElement*> elements;
    for (int i = 0; i < 12; ++i) {
        const double x = -90 + 15 * i;
        // Overlapping boxes and symbols, and lines, whose frames are copies of them.
        elements.push_back(Put(Box(x, -40, x + 20, -25)));
        elements.push_back(Put(Symbol(P(x, 0), "S")));
        elements.push_back(Put(Connector({P(x, 20), P(x + 5, 30), P(x + 12, 30)})));
    }
    view.OnViewAfterPaint = nullptr;
    view.Refresh(true);
    view.PaintNow();
    const QImage bare = Front();
    service->Selection().AddElements(elements);
    service->Selection().SetHighlighted(elements[4]);

    view.PaintNow();
    service->Selection().DrawMarks();
    const QImage together = Front();

    view.PaintNow();
    for (const auto& frame : service->Selection().GripFrames())
        view.DrawElement(frame.get(), nullptr, dmNormal);
    view.DrawElement(&service->Selection().HighlightFrame(), nullptr, dmNormal);
    EXPECT_NE(together, bare);
    EXPECT_EQ(together, Front());
}
