// Elements dragged between real views with real Qt drag events, delivered by
// a scripted drag loop; what the drag data holds and how damaged data is refused.

#include "support/ServiceFixture.h"

#include "dragdrop/DragDropConst.h"
#include "dragdrop/DragPayload.h"
#include "support/DragTestSupport.h"
#include "support/ScriptedDragRunner.h"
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

using ByteVec = std::vector<std::uint8_t>;

// Asks the data object for one format and returns the bytes it hands over; the request is expected
// to succeed.
ByteVec Block(const dragdrop::FormatEtc& format, dragdrop::TDataObject& data) {
    dragdrop::Medium medium;
    EXPECT_EQ(data.GetData(format, medium), com::S_OK);
    return medium.Bytes;
}

TCADPoint Centre(const TCADRect& r) {
    return CADRectCenter(r);
}

// Centre of the rectangle around all the given elements, as a single list reports it.
TCADPoint JointCentre(const std::vector<TElement*>& elements) {
    TElements list;
    for (TElement* e : elements)
        list.Add(e);
    return Centre(list.GetRect());
}

// Builds what a drop would read from the view's own elements drag. The record is the stored
// elements with no trailing point joined, paired with the elements format and the given offset.
TElementDragDrop::Read ElementsRead(const std::vector<TElement*>& elements, const TCADPoint& offset) {
    TElements list;
    for (TElement* e : elements)
        list.Add(e);
    io::MemoryStream stream;
    SaveElementsToStream(stream, list);
    return {stream.TakeBytes(), dragdrop::CFElements(), offset};
}

// The element stored alone as a templet record, as SetTempletElement and templet drops take it.
ByteVec TempletBytes(const TElement& element) {
    io::MemoryStream stream;
    SaveTempletToStream(stream, element);
    return stream.TakeBytes();
}

// The whole document as stored, including data outside its elements; ElementBytes further down
// stores the elements only.
std::vector<std::uint8_t> DocumentBytes(const TCADViewData& document) {
    io::MemoryStream stream;
    document.SaveToStream(stream);
    return stream.TakeBytes();
}

// A host's property list of one integer.
struct OneProperty : ICustomPropertySource {
    std::int32_t value;
    explicit OneProperty(std::int32_t v) : value(v) {}
    int GetCount() const override { return 1; }
    std::string GetName(int) const override { return "N"; }
    // Every index gives the same value, since the list has a single entry.
    com::Variant GetValue(int) const override { return com::Variant::FromInt32(value); }
    bool GetValueShow(int) const override { return true; }
    bool GetIsTitles(int) const override { return false; }
};

// Reads property N back as a 32-bit integer, which tells whose properties a dropped copy kept.
std::int32_t PropertyN(const TElement& element) {
    return element.GetProperties().GetValue("N").ValueAs<std::int32_t>();
}

// A second drawing in a view of its own, as another window would show it.
struct OtherView {
    TCADViewData document;
    TCADView view;
    std::unique_ptr<TEditService> service;

    // Sets up three visible, capturing layers, a shown view centred on (100, 50) and a service of
    // its own. The wait fails the test if the window is not exposed, which the drags depend on to
    // map pixels on it.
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
    // The service runs its drags through the shared scripted runner instead of a real drag loop.
    void SetUp() override {
        ServiceTest::SetUp();
        service->SetDragRunner(runner);
        // Exact places: nothing snaps.
        service->GetSnapService().SetMode(0);
    }

    TCADPoint World(const QPoint& pixel) const { return view.WindowToWorld(pixel.x(), pixel.y()); }

    // Window pixel of a world point in the given view, which may be another view than the
    // fixture's own.
    static QPoint At(const TCADView& v, const TCADPoint& p) {
        const TPoint t = v.WorldToWindow(p.X, p.Y);
        return {t.X, t.Y};
    }

    // One runner is shared by the fixture's service and by any OtherView service that installs it.
    // Its Target, Path and Answers therefore describe the latest drag.
    std::shared_ptr<ScriptedDragRunner> runner = std::make_shared<ScriptedDragRunner>();
};

} // namespace

TEST(ElementDropData, ReadsElementsFirstAndRefusesWhatItCannotHold) {
    // A record a few bytes longer than the elements header, and a templet a few bytes longer than
    // its header, both filled with a constant byte.
    const ByteVec record(dragdrop::kElementsHeaderSize + 6, 0x11);
    const ByteVec templet(dragdrop::kTempletHeaderSize + 4, 0x22);
    // The record followed by the trailing point (1.5, -2.25, 0), as a drag appends it.
    const ByteVec withPoint = dragdrop::JoinDragElements(record, {1.5, -2.25, 0});
    ByteVec nanPoint = dragdrop::JoinDragElements(record, {std::numeric_limits<double>::quiet_NaN(), 0, 0});
    // No point is joined here, so the block ends in filler bytes of the record itself. Those bytes
    // are read as a point whose coordinates are all tail.
    const ByteVec clipboard(dragdrop::kElementsHeaderSize + 30, 0x11);
    // tail is the double whose eight bytes equal the clipboard block's filler byte.
    const double tail = std::bit_cast<double>(0x1111111111111111ull);
    const auto elements = dragdrop::CFElements();
    const auto templ = dragdrop::CFTempletElement();
    // Format 0 with an empty record and a zero offset marks a refusal. When both formats are
    // offered, the elements block is read and the templet ignored, and an empty elements block is
    // refused even with a templet present. The "no trailing point" block is one byte short of a
    // header plus the 24-byte point.
    const struct {
        const char* name;
        std::optional<ByteVec> elementsBlock, templetBlock;
        dragdrop::ClipFormat format;
        ByteVec record;
        TCADPoint offset;
    } cases[] = {
        {"both formats: elements", withPoint, templet, elements, record, P(1.5, -2.25)},
        {"templet alone", std::nullopt, templet, templ, templet, P(0, 0)},
        // Clipboard data read as a drop: its last 24 bytes are taken as the point.
        {"clipboard block", clipboard, std::nullopt, elements, ByteVec(clipboard.begin(), clipboard.end() - 24),
         P(tail, tail)},
        {"record and point exactly", ByteVec(withPoint), std::nullopt, elements, record, P(1.5, -2.25)},
        {"neither", std::nullopt, std::nullopt, 0, {}, P(0, 0)},
        {"empty elements", ByteVec{}, templet, 0, {}, P(0, 0)},
        {"10 bytes", ByteVec(10, 1), std::nullopt, 0, {}, P(0, 0)},
        {"no trailing point", ByteVec(dragdrop::kElementsHeaderSize + 23, 1), std::nullopt, 0, {}, P(0, 0)},
        {"point not a number", nanPoint, std::nullopt, 0, {}, P(0, 0)},
        {"short templet", std::nullopt, ByteVec(dragdrop::kTempletHeaderSize - 1, 1), 0, {}, P(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataObject data;
        // Only the blocks a case has are offered, so a missing format stays absent rather than
        // empty.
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

    // The data object is built from a press at (5, 5) on three top-level elements.
    TElementDataObject data(view, P(5, 5), {a, b, t});

    io::MemoryStream templet(Block(dragdrop::InitTempletFormatEtc(), data));
    // The templet is a new root with ID -1 and a complex style. It holds copies of the three
    // elements in their order, each with its source's ID.
    const auto root = LoadTempletFromStream(templet, &document, nullptr, true);
    EXPECT_EQ(root->GetID(), -1);
    EXPECT_NE(dynamic_cast<const TComplexStyle*>(root->GetStyle()), nullptr);
    ASSERT_EQ(root->GetChildren().Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(root->GetChildren().GetItem(i)->GetID(), std::vector<TElement*>({a, b, t})[i]->GetID());
    // The dragged elements are untouched.
    EXPECT_EQ(Bytes(), before);
    // The dragged elements stay top-level with their own children, so building the templet did not
    // move them under the root.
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
    // The offset runs from the press point to the joint centre: with centre c it is (c.X - 5, c.Y
    // - 5).
    ExpectPointNear(read.Offset, P(centre.X - 5, centre.Y - 5));
    // The offset that was read equals the data object's own offset exactly, not only nearly.
    EXPECT_EQ(read.Offset.X, data.Offset().X);
    EXPECT_EQ(service->ReadElements(read.Record).size(), 3u);

    // One element is its own templet.
    TElementDataObject single(view, P(0, 0), {b});
    // With one element no root is made, and the templet's element carries b's ID.
    io::MemoryStream one(Block(dragdrop::InitTempletFormatEtc(), single));
    EXPECT_EQ(LoadTempletFromStream(one, &document, nullptr, true)->GetID(), b->GetID());
}

TEST_F(DragTest, ADropOnTheSourceViewReadsNoDataAndTellsTheTool) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    Select({a});
    std::vector<QPoint> drops;
    // The callback gets the sending service, the view dropped on and the drop pixel.
    service->OnElementsDropped = [&](TEditService& sender, TCADView& on, int x, int y) {
        EXPECT_EQ(&sender, service.get());
        EXPECT_EQ(&on, &view);
        drops.emplace_back(x, y);
    };
    const auto before = Bytes();
    runner->Target = &view;
    // The scripted drag moves over the same view it starts in and ends at the pixel of (20, 10).
    runner->Path = {At(view, P(0, 0)), At(view, P(10, 5)), At(view, P(20, 10))};

    service->DragSelection(P(0, 0));

    // Once DragSelection returns, the drag is over. The tool was told once, with the last pixel,
    // and the drawing and history are untouched; every answer along the path was an acceptance.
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
    // With editing off, DragSelection starts no drag, so the runner records no answers.
    service->DragSelection(P(0, 0));
    EXPECT_TRUE(runner->Answers.empty());

    // Dragged in from another view: refused at the door, so nothing is read or freed later.
    OtherView other;
    TElement* b = other.service->AddElement(Symbol(P(100, 50), "B"), "", true);
    ASSERT_NE(b, nullptr);
    // The other view drags with the same runner, whose target is still this fixture's view.
    other.service->SetDragRunner(runner);
    int drops = 0;
    service->OnElementsDropped = [&](TEditService&, TCADView&, int, int) { ++drops; };
    const auto before = Bytes();
    other.service->DragSelection(P(100, 50));
    // The only answer given is a refusal, so no drop reaches this service and its drawing keeps
    // its bytes.
    ASSERT_EQ(runner->Answers.size(), 1u);
    EXPECT_FALSE(runner->Answers.front().first);
    EXPECT_EQ(drops, 0);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(DragTest, AViewToViewDragCopiesTheElementsKeepingTheirPlaceToThePointer) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    TElement* b = Put(Symbol(P(40, 0), "B"));
    TElement* t = Put(TextElement(P(20, 30), "T"));
    Select({a, b, t});
    // The three elements' joint centre keeps its distance to the pointer through the drag.
    const TCADPoint centre = JointCentre({a, b, t});
    OtherView other;
    other.service->GetSnapService().SetMode(0);
    int drops = 0;
    other.service->OnElementsDropped = [&](TEditService&, TCADView&, int, int) { ++drops; };
    const auto sourceBefore = Bytes();
    const auto targetBefore = DocumentBytes(other.document);
    runner->Target = &other.view;
    const QPoint drop = At(other.view, P(120, 60));
    // The path is in the other view's pixels and ends over (120, 60).
    runner->Path = {At(other.view, P(100, 40)), At(other.view, P(110, 50)), drop};

    // Pressing at (10, 0) gives an offset from press to centre of (centre.X - 10, centre.Y).
    service->DragSelection(P(10, 0));

    // The three trees as one group whose centre keeps its way from the pointer.
    ASSERT_EQ(other.service->Selection().Count(), 1);
    const TElement& group = *other.service->Selection().GetItem(0);
    EXPECT_EQ(group.GetChildren().Count(), 3);
    const TCADPoint w = other.view.WindowToWorld(drop.x(), drop.y());
    // A drop at world point w therefore puts the group's centre at w plus that offset.
    ExpectPointNear(Centre(group.GetRect()), P(w.X + centre.X - 10, w.Y + centre.Y));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(other.service->DragFormat(), dragdrop::CFElements());
    // The drop leaves no previews behind in the target.
    EXPECT_TRUE(other.service->DragPreviews().empty());
    // A copy: the source drawing is as it was.
    EXPECT_EQ(Bytes(), sourceBefore);
    EXPECT_EQ(service->History().Count(), 0);

    // Added, then grouped: two steps, and undoing both gives the drawing back.
    ASSERT_EQ(other.service->History().Count(), 2);
    other.service->History().Undo();
    other.service->History().Undo();
    EXPECT_EQ(other.document.GetElements().Count(), 0);
    // All but the ID counter: IDs are never handed out twice.
    auto after = DocumentBytes(other.document);
    auto expected = targetBefore;
    // Sizes must match first, because the same byte range is cut out of both before they are
    // compared.
    ASSERT_EQ(after.size(), expected.size());
    for (auto* bytes : {&after, &expected})
        bytes->erase(bytes->begin() + 20, bytes->begin() + 24);
    EXPECT_EQ(after, expected);
}

TEST_F(ServiceTest, TempletDropsPlaceNewCopiesAndKeepTheirOwnProperties) {
    service->GetSnapService().SetMode(0);
    auto symbol = Symbol(P(0, 0), "S");
    symbol->GetProperties().SetValue("N", com::Variant::FromInt32(3));
    const ByteVec record = TempletBytes(*symbol);
    // Copies placed by Drop take the host's value 7 for N over the templet's 3, and the kind
    // etElement.
    const OneProperty host(7);
    service->SetTempletElement(record, &host, etElement);

    // Each Drop makes a new copy centred on its point, with an ID of its own and one history step.
    TElement* first = service->Drop(P(30, 30));
    TElement* second = service->Drop(P(-30, 30));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->GetID(), second->GetID());
    EXPECT_EQ(service->History().Count(), 2);
    for (auto [element, at] : {std::pair{first, P(30, 30)}, std::pair{second, P(-30, 30)}}) {
        ExpectPointNear(Centre(element->GetRect()), at);
        EXPECT_EQ(PropertyN(*element), 7);
        EXPECT_EQ(element->GetKind(), etElement);
    }

    // A templet dragged onto the view (from a library, not through
    // SetTempletElement) keeps its own properties.
    symbol->GetProperties().SetValue("N", com::Variant::FromInt32(4));
    // Pixel of the world point (50, -40), where the library templet is dropped.
    const TPoint pixel = view.WorldToWindow(50, -40);
    int drops = 0;
    service->OnElementsDropped = [&](TEditService&, TCADView&, int, int) { ++drops; };
    // The Read has no offset, so the copy is centred on the pointer's world point.
    EXPECT_TRUE(service->DropElements({TempletBytes(*symbol), dragdrop::CFTempletElement(), {}}, pixel.X, pixel.Y));
    EXPECT_EQ(drops, 1);
    ASSERT_EQ(service->Selection().Count(), 1);
    TElement& dropped = *service->Selection().GetItem(0);
    // The dropped copy keeps its own N of 4, not the host's 7.
    EXPECT_EQ(PropertyN(dropped), 4);
    ExpectPointNear(Centre(dropped.GetRect()), view.WindowToWorld(pixel.X, pixel.Y));
    EXPECT_EQ(service->DragFormat(), 0); // only the drag handlers set it

    // An element list from the host lands centred on the point as one step.
    std::vector<TElement*> three = {first, second, &dropped};
    // Records of the three elements, read back as three trees with no offset.
    const auto read = ElementsRead(three, {});
    auto trees = service->ReadElements(read.Record);
    ASSERT_EQ(trees.size(), 3u);
    const int steps = service->History().Count();
    // LoadElements adds them as one step and selects them, with their joint centre on (100, 100).
    service->LoadElements(std::move(trees), P(100, 100));
    EXPECT_EQ(service->History().Count(), steps + 1);
    ASSERT_EQ(service->Selection().Count(), 3);
    ExpectPointNear(JointCentre(service->Selection().Items()), P(100, 100));
}

TEST_F(DragTest, PreviewsAndMarksFollowThePointerAndGoOnLeave) {
    // A symbol in the drawing whose left connection point is at (50, 0).
    TElement* d = Put(Symbol(P(60, 0), "D"));
    // Marks show while one element is selected (a library symbol just dropped).
    Select({d});
    // Marks are painted after each view paint, so the front buffer shows them.
    view.OnViewAfterPaint = [this](TCADView*, double, double, double, double) { service->PaintMarks(); };
    view.Refresh(true);
    view.PaintNow();
    // Copies the client area of the front buffer for image comparisons.
    const auto front = [&] { return view.FrontBuffer().copy(view.ClientRect()); };
    const QImage before = front();
    auto dragged = Symbol(P(0, 0), "S");
    const TElementDragDrop::Read templet{TempletBytes(*dragged), dragdrop::CFTempletElement(), {}};
    // Centre of the shown copy of the first preview.
    const auto shownCentre = [&] { return Centre(service->DragPreviews().front()->shown->GetRect()); };
    // The preview's extent (label included) is centred on the pointer, not its connection points.
    const TCADPoint lift = Centre(dragged->GetRect());

    const QPoint enter = At(view, P(-40, 40));
    ASSERT_TRUE(service->DragEnter(templet, enter.x(), enter.y()));
    EXPECT_EQ(service->DragFormat(), dragdrop::CFTempletElement());
    ASSERT_EQ(service->DragPreviews().size(), 1u);
    for (const TCADPoint& to : {P(-20, 30), P(40, 0), P(0, -40)}) {
        SCOPED_TRACE(to.X);
        // The pointer goes to `to` plus lift, so the preview stands as a symbol placed at `to`
        // would.
        const QPoint pixel = At(view, P(to.X + lift.X, to.Y + lift.Y));
        service->DragOver(pixel.x(), pixel.y());
        ExpectPointNear(shownCentre(), World(pixel));
        // Each move repaints, so the buffer differs from the image taken before the drag.
        EXPECT_NE(front(), before);
        // At (40, 0) the dragged right connection point meets the drawing's.
        const std::size_t marks = to.X == 40 ? 1 : 0;
        EXPECT_EQ(service->DragConnectionMarks().size(), marks);
        EXPECT_EQ(service->MarkCount(), static_cast<int>(marks));
    }

    // Leaving removes previews and marks. A fresh paint then gives the exact image from before,
    // and no step was recorded.
    service->DragLeave();
    EXPECT_TRUE(service->DragPreviews().empty());
    EXPECT_TRUE(service->DragConnectionMarks().empty());
    EXPECT_EQ(service->MarkCount(), 0);
    view.PaintNow();
    EXPECT_EQ(front(), before);
    EXPECT_EQ(service->History().Count(), 0);
}

TEST_F(DragTest, DamagedDragDataIsRefusedAndAddsNothing) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    // A's record with the point (0, 0, 0) joined, which must drop.
    const ByteVec good = dragdrop::JoinDragElements(ElementsRead({a}, {}).Record, {0, 0, 0});
    ByteVec wrongGuid = good;
    // Only the first byte is altered.
    wrongGuid[0] ^= 0x5A;
    ByteVec hugeCount = good;
    // The bytes at positions 20 to 23 are overwritten, giving the "huge count" case.
    for (int i = 20; i < 24; ++i)
        hugeCount[static_cast<std::size_t>(i)] = i == 23 ? 0x7F : 0xFF;
    // 40 bytes come off good, then 24 more, and a new point is joined. The record ends 40 bytes
    // early while the block still ends in a readable point.
    ByteVec truncated(good.begin(), good.end() - 40);
    truncated = dragdrop::JoinDragElements(ByteVec(truncated.begin(), truncated.end() - 24), {0, 0, 0});
    const struct {
        const char* name;
        ByteVec block;
    } cases[] = {
        {"empty", {}},
        {"10 bytes", ByteVec(good.begin(), good.begin() + 10)},
        {"wrong GUID", wrongGuid},
        {"huge count", hugeCount},
        {"truncated tree", truncated},
        {"no trailing point", ByteVec(good.begin(), good.end() - 24)},
    };
    const auto before = Bytes();
    const QPoint at = At(view, P(20, 20));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataObject data;
        data.Offer(dragdrop::InitElementsFormatEtc(), c.block);
        // DropAccept accepts every case. Refusal must come from DragEnter, which shows no preview
        // and sets no format.
        EXPECT_TRUE(service->DropAccept(data));
        const TElementDragDrop::Read read = TElementDragDrop::ReadDropData(data);
        EXPECT_FALSE(service->DragEnter(read, at.x(), at.y()));
        EXPECT_TRUE(service->DragPreviews().empty());
        EXPECT_EQ(service->DragFormat(), 0);
        // An empty record is only tried at DragEnter. DropElements is tried on the rest and must
        // add nothing.
        if (!read.Record.empty()) {
            EXPECT_FALSE(service->DropElements(read, at.x(), at.y()));
        }
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(service->History().Count(), 0);
    }
    // The good block still drops.
    TestDataObject data;
    // After all the refusals the good block still enters and drops, as one step.
    data.Offer(dragdrop::InitElementsFormatEtc(), good);
    const auto read = TElementDragDrop::ReadDropData(data);
    EXPECT_TRUE(service->DragEnter(read, at.x(), at.y()));
    EXPECT_TRUE(service->DropElements(read, at.x(), at.y()));
    EXPECT_EQ(service->History().Count(), 1);
}

TEST_F(DragTest, ATwoPortSymbolOverAConnectorMarksBothEnds) {
    // A horizontal connector at y = 40 from x = -30 to 30, the symbol S at the origin and T at (0,
    // -40).
    Put(Connector({P(-30, 40), P(30, 40)}));
    TElement* s = Put(Symbol(P(0, 0), "S"));
    Put(Symbol(P(0, -40), "T"));
    Select({s});
    // The view's own drag of the selection, pressed on the symbol's middle.
    const TElementDragDrop::Read read = ElementsRead({s}, P(Centre(s->GetRect()).X, Centre(s->GetRect()).Y));
    // The drag enters at the pixel of the origin, where S stands.
    const QPoint start = At(view, P(0, 0));
    ASSERT_TRUE(service->DragEnter(read, start.x(), start.y()));
    const struct {
        const char* name;
        TCADPoint to;
        std::size_t marks;
    } steps[] = {
        {"both ends on the connector", P(0, 40), 2},
        {"free space", P(0, 20), 0},
        // Not a connector: the copy's right end meets T's left connection point.
        {"onto another symbol", P(-20, -40), 1},
    };
    // At (0, 40) both end points of the copy land on the connector, at (0, 20) neither meets
    // anything, and at (-20, -40) one meets T.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const QPoint pixel = At(view, step.to);
        service->DragOver(pixel.x(), pixel.y());
        EXPECT_EQ(service->DragConnectionMarks().size(), step.marks);
        EXPECT_EQ(service->MarkCount(), static_cast<int>(step.marks));
    }
    // Leaving clears every mark that the last step showed.
    service->DragLeave();
    EXPECT_EQ(service->MarkCount(), 0);
}

// The drop places what the drag carried when it entered: the data is read
// once a drag. A templet dropped on the view leaves the host's templet, with
// its properties and kind, for the host's next Drop.
TEST_F(ServiceTest, ADraggedTempletIsReadOnceAndLeavesTheHostsTemplet) {
    service->GetSnapService().SetMode(0);
    auto hosts = Symbol(P(0, 0), "H");
    hosts->GetProperties().SetValue("N", com::Variant::FromInt32(3));
    const OneProperty host(7);
    // The host's templet has N overridden to 7 and the kind etKey.
    service->SetTempletElement(TempletBytes(*hosts), &host, etKey);

    auto dragged = Symbol(P(0, 0), "D");
    dragged->GetProperties().SetValue("N", com::Variant::FromInt32(4));
    TestDataObject data;
    data.Offer(dragdrop::InitTempletFormatEtc(), TempletBytes(*dragged));
    // The drop target is driven directly, with enter, over and drop calls, as the platform's drag
    // loop would make them.
    TElementDragDrop& target = service->DropTarget();
    dragdrop::DropEffects effect = dragdrop::DROPEFFECT_COPY;
    const TPoint pixel = view.WorldToWindow(40, -20);
    // The templet is taken as a copy, and the effect is left as offered.
    ASSERT_EQ(target.DragEnter(data, 0, pixel.X, pixel.Y, effect), com::S_OK);
    ASSERT_EQ(effect, dragdrop::DROPEFFECT_COPY);
    // The pointer moves 3 pixels right before the drop.
    ASSERT_EQ(target.DragOver(0, pixel.X + 3, pixel.Y, effect), com::S_OK);
    ASSERT_EQ(target.Drop(data, 0, pixel.X + 3, pixel.Y, effect), com::S_OK);
    // One render: the data read at DragEnter is what Drop places, so the drop reads nothing again.
    EXPECT_EQ(data.Renders, 1);
    ASSERT_EQ(service->Selection().Count(), 1);
    const TElement& viewDrop = *service->Selection().GetItem(0);
    EXPECT_EQ(PropertyN(viewDrop), 4);
    // The view's drop keeps the dragged templet's N of 4 and takes the kind etElement, not the
    // host's.
    EXPECT_EQ(viewDrop.GetKind(), etElement);

    // The host's next Drop still uses the host's templet, its property and its kind.
    TElement* hostDrop = service->Drop(P(-40, 20));
    ASSERT_NE(hostDrop, nullptr);
    EXPECT_EQ(PropertyN(*hostDrop), 7);
    EXPECT_EQ(hostDrop->GetKind(), etKey);
    EXPECT_EQ(service->History().Count(), 2);
}

namespace {

// The drawing's elements as stored, without the document's ID counter, which
// Undo does not take back.
ByteVec ElementBytes(const TCADViewData& document) {
    io::MemoryStream stream;
    SaveElementsToStream(stream, document.GetElements());
    return stream.TakeBytes();
}

} // namespace

// A parts list copied from a drawing holds the cells of that drawing's parts.
// Pasted where those parts are not, it lists what is there from the paste on,
// so a symbol dropped after it and then taken back by Undo leaves the drawing
// as the paste made it.
TEST_F(ServiceTest, APastedPartsListListsItsNewDrawingSoADropIsUndoneExactly) {
    service->GetSnapService().SetMode(0);
    // Four symbols named Valve give the parts list its cells.
    for (int i = 0; i < 4; ++i)
        Put(Symbol(P(20.0 * i, 0), "A"))->GetProperties().SetValue("Name", com::Variant::FromString(u"Valve"));
    TElement* grid = service->DrawElementListGrid(P(100, 50));
    ASSERT_NE(grid, nullptr);
    Select({grid});
    // The list alone is copied, with cells for symbols that the next drawing lacks.
    service->Copy();

    // The paste goes into a fresh drawing without the Valve symbols.
    Restart();
    const ByteVec empty = ElementBytes(document);
    service->Paste();
    ASSERT_EQ(service->Selection().Count(), 1);
    ASSERT_EQ(service->Selection().GetItem(0)->GetKind(), etGrid);
    const ByteVec pasted = ElementBytes(document);
    EXPECT_NE(pasted, empty);
    // Laid out again, the list shows what it showed: nothing it brought is stale.
    document.UpdateGrids();
    EXPECT_EQ(ElementBytes(document), pasted);

    auto symbol = Symbol(P(0, 0), "S");
    symbol->GetProperties().SetValue("Name", com::Variant::FromString(u"Cylinder"));
    const TPoint pixel = view.WorldToWindow(-60, -40);
    // A Cylinder symbol is dropped at the pixel of (-60, -40), and the stored elements change.
    ASSERT_TRUE(service->DropElements({TempletBytes(*symbol), dragdrop::CFTempletElement(), {}}, pixel.X, pixel.Y));
    EXPECT_NE(ElementBytes(document), pasted);
    service->History().Undo();
    EXPECT_EQ(ElementBytes(document), pasted);
    // Redo, then two Undos: the first takes the drop back, the second the paste, leaving the empty
    // drawing.
    service->History().Redo();
    service->History().Undo();
    service->History().Undo();
    EXPECT_EQ(ElementBytes(document), empty);
}
