// Elements dragged between real views with real Qt drag events, delivered by
// a scripted drag loop; what the drag data holds and how damaged data is refused.

#include "ServiceFixture.h"

#include "dragdrop/DragDropConst.h"
#include "dragdrop/DragPayload.h"
#include "dragdrop/tests/core/DragTestSupport.h"
#include "dragdrop/tests/qt/ScriptedDragRunner.h"
#include "editing/service/ElementDataObject.h"
#include "model/elements/ElementTrees.h"
#include "model/styles/ComplexStyle.h"

#include <bit>
#include <cmath>
#include <limits>

using namespace zor;
using namespace zor::test;
using dragdrop::test::ScriptedDragRunner;
using dragdrop::test::TestDataObject;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Block(const dragdrop::FormatEtc& format, dragdrop::TDataObject& data) {
    dragdrop::Medium medium;
    EXPECT_EQ(data.GetData(format, medium), com::S_OK);
    return medium.Bytes;
}

TCADPoint Centre(const TCADRect& r) {
    return CADRectCenter(r);
}

// A second drawing in a view of its own, as another window would show it.
struct OtherView {
    TCADViewData document;
    TCADView view;
    std::unique_ptr<TEditService> service;

    OtherView() {
        for (int i = 0; i < 3; ++i) {
            auto* layer = new TLayer(&document);
            layer->SetVisible(true);
            layer->SetCapture(true);
            document.GetLayers().Add(layer);
        }
        view.SetViewData(&document);
        view.resize(420, 320);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.SetCenter(MakeCADPoint(100, 50));
        service = std::make_unique<TEditService>(view);
    }
    ~OtherView() { service.reset(); }
};

class DragTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        service->SetDragRunner(runner);
    }

    static QPoint At(const TCADView& v, const TCADPoint& p) {
        const TPoint t = v.WorldToWindow(p.X, p.Y);
        return {t.X, t.Y};
    }

    std::shared_ptr<ScriptedDragRunner> runner = std::make_shared<ScriptedDragRunner>();
};

} // namespace

TEST(ElementDropData, ReadsElementsFirstAndRefusesWhatItCannotHold) {
    const Bytes record(dragdrop::kElementsHeaderSize + 6, 0x11);
    const Bytes templet(dragdrop::kTempletHeaderSize + 4, 0x22);
    const Bytes withPoint = dragdrop::JoinDragElements(record, {1.5, -2.25, 0});
    Bytes nanPoint = dragdrop::JoinDragElements(record, {std::numeric_limits<double>::quiet_NaN(), 0, 0});
    const Bytes clipboard(dragdrop::kElementsHeaderSize + 30, 0x11);
    const double tail = std::bit_cast<double>(0x1111111111111111ull);
    const auto elements = dragdrop::CFElements();
    const auto templ = dragdrop::CFTempletElement();
    const struct {
        const char* name;
        std::optional<Bytes> elementsBlock, templetBlock;
        dragdrop::ClipFormat format;
        Bytes record;
        TCADPoint offset;
    } cases[] = {
        {"both formats: elements", withPoint, templet, elements, record, P(1.5, -2.25)},
        {"templet alone", std::nullopt, templet, templ, templet, P(0, 0)},
        // Clipboard data read as a drop: its last 24 bytes are taken as the point.
        {"clipboard block", clipboard, std::nullopt, elements, Bytes(clipboard.begin(), clipboard.end() - 24),
         P(tail, tail)},
        {"record and point exactly", Bytes(withPoint), std::nullopt, elements, record, P(1.5, -2.25)},
        {"neither", std::nullopt, std::nullopt, 0, {}, P(0, 0)},
        {"empty elements", Bytes{}, templet, 0, {}, P(0, 0)},
        {"10 bytes", Bytes(10, 1), std::nullopt, 0, {}, P(0, 0)},
        {"no trailing point", Bytes(dragdrop::kElementsHeaderSize + 23, 1), std::nullopt, 0, {}, P(0, 0)},
        {"point not a number", nanPoint, std::nullopt, 0, {}, P(0, 0)},
        {"short templet", std::nullopt, Bytes(dragdrop::kTempletHeaderSize - 1, 1), 0, {}, P(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataObject data;
        if (c.elementsBlock)
            data.Offer(dragdrop::InitElementsFormatEtc(), *c.elementsBlock);
        if (c.templetBlock)
            data.Offer(dragdrop::InitTempletFormatEtc(), *c.templetBlock);
        const TElementDragDrop::Read read = TElementDragDrop::ReadDropData(data);
        EXPECT_EQ(read.Format, c.format);
        EXPECT_EQ(read.Record, c.record);
        ExpectPointNear(read.Offset, c.offset);
    }
}

TEST_F(ServiceTest, SeveralDraggedElementsTravelAsOneTempletUnderANewRoot) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    TElement* b = Put(Symbol(P(40, 0), "B"));
    TElement* t = Put(TextElement(P(20, 30), "T"));
    const auto before = Bytes();

    TElementDataObject data(view, P(5, 5), {a, b, t});

    io::MemoryStream templet(Block(dragdrop::InitTempletFormatEtc(), data));
    const auto root = LoadTempletFromStream(templet, &document, nullptr, true);
    EXPECT_EQ(root->GetID(), -1);
    EXPECT_NE(dynamic_cast<const TComplexStyle*>(root->GetStyle()), nullptr);
    ASSERT_EQ(root->GetChildren().Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(root->GetChildren().GetItem(i)->GetID(), std::vector<TElement*>({a, b, t})[i]->GetID());
    // The dragged elements are untouched.
    EXPECT_EQ(Bytes(), before);
    for (TElement* e : {a, b, t}) {
        EXPECT_EQ(e->GetParent(), nullptr);
        EXPECT_EQ(e->GetChildren().Count(), e == t ? 0 : 2);
    }

    // As elements: the three trees, and the way from the press point to their centre.
    const TElementDragDrop::Read read = TElementDragDrop::ReadDropData(data);
    EXPECT_EQ(read.Format, dragdrop::CFElements());
    TElements list;
    for (TElement* e : {a, b, t})
        list.Add(e);
    const TCADPoint centre = Centre(list.GetRect());
    ExpectPointNear(read.Offset, P(centre.X - 5, centre.Y - 5));
    EXPECT_EQ(read.Offset.X, data.Offset().X);
    io::MemoryStream record(read.Record);
    TElements loaded(&document);
    LoadElementsFromStream(record, &document, loaded, true);
    int trees = 0;
    for (TElement* e : loaded.Items())
        if (!e->GetParent()) {
            ++trees;
            delete e;
        }
    EXPECT_EQ(trees, 3);

    // One element is its own templet.
    TElementDataObject single(view, P(0, 0), {b});
    io::MemoryStream one(Block(dragdrop::InitTempletFormatEtc(), single));
    EXPECT_EQ(LoadTempletFromStream(one, &document, nullptr, true)->GetID(), b->GetID());
}

TEST_F(DragTest, ADropOnTheSourceViewReadsNoDataAndTellsTheTool) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    Select({a});
    std::vector<QPoint> drops;
    service->OnElementsDropped = [&](TEditService& sender, TCADView& on, int x, int y) {
        EXPECT_EQ(&sender, service.get());
        EXPECT_EQ(&on, &view);
        drops.emplace_back(x, y);
    };
    const auto before = Bytes();
    runner->Target = &view;
    runner->Path = {At(view, P(0, 0)), At(view, P(10, 5)), At(view, P(20, 10))};

    service->DragSelection(P(0, 0));

    EXPECT_FALSE(service->Dragging());
    EXPECT_EQ(drops, std::vector<QPoint>{runner->Path.back()});
    EXPECT_EQ(service->DragFormat(), dragdrop::CFElements());
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(service->History().Count(), 0);
    for (const auto& [accepted, action] : runner->Answers)
        EXPECT_TRUE(accepted);
}

TEST_F(DragTest, NothingIsDraggedOrDroppedWhileEditingIsOff) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    Select({a});
    service->SetEnabledEdit(false);
    runner->Target = &view;
    runner->Path = {At(view, P(0, 0)), At(view, P(10, 5))};
    service->DragSelection(P(0, 0));
    EXPECT_TRUE(runner->Answers.empty());

    // Dragged in from another view: refused at the door, so nothing is read or freed later.
    OtherView other;
    TElement* b = other.service->AddElement(Symbol(P(100, 50), "B"), "", true);
    ASSERT_NE(b, nullptr);
    other.service->SetDragRunner(runner);
    int drops = 0;
    service->OnElementsDropped = [&](TEditService&, TCADView&, int, int) { ++drops; };
    const auto before = Bytes();
    other.service->DragSelection(P(100, 50));
    ASSERT_EQ(runner->Answers.size(), 1u);
    EXPECT_FALSE(runner->Answers.front().first);
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(Bytes(), before);
}
