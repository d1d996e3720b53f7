/*
 * Exercises the wrappers a host gets for a drawing's elements, element lists and layers, on a live
 * control built fresh by the ObjectModel fixture for each test. Each test places elements straight
 * into the document, wraps them through the interface factory, calls the interface members, and
 * then checks three things: the returned codes and error text, the engine objects underneath, and
 * how many steps the edit service's undo history holds. Many tests are table-driven, with one row
 * per case. LastError is read right after the failing call it describes.
 */
#include "ObjectModelFixture.h"

#include "control/objects/LayerIntf.h"
#include "editing/commands/TransformElementCommand.h"
#include "model/elements/Elements.h"

#include <stdexcept>

namespace zor::test {
namespace {

// True when the wrapper yields a non-null pointer on a query for interface I. This is how the
// tests see which kind-specific interfaces the factory's chosen wrapper supports.
template <class I>
bool Answers(const com::ComPtr<IElement>& element) {
    return static_cast<bool>(element.As<I>());
}

TEST_F(ObjectModel, TheFactoryChoosesTheWrapperByKindAndEveryInterfaceLeadsToTheSameElement) {
    struct Case {
        std::uint8_t kind;
        bool connector, grid, ole, label;
    };
    // Only the connector, grid, ole and label kinds expect their own interface. The geometry,
    // element, key and socket rows expect none and stop at the continue below.
    const Case cases[] = {
        {etGeometry, false, false, false, false}, {etElement, false, false, false, false},
        {etLabel, false, false, false, true},     {etKey, false, false, false, false},
        {etConnector, true, false, false, false}, {etConnectorSocket, false, false, false, false},
        {etGrid, false, true, false, false},      {etOle, false, false, true, false},
    };
    // A label is placed with a label owner instead of a layer. Put adds layer 0 only when no
    // owner, parent or layer is given, so the label row needs this element first.
    TElement& owner = PutKind(etElement);
    for (const Case& c : cases) {
        // The kind is cast to int so that a failing row prints as a number rather than as a
        // character.
        SCOPED_TRACE(static_cast<int>(c.kind));
        TElementPlace place;
        if (c.kind == etLabel)
            place.labelOwner = &owner;
        TElement& element = PutKind(c.kind, place);
        const com::ComPtr<IElement> wrapper = Wrap(element);
        EXPECT_EQ(Answers<IConnectorElement>(wrapper), c.connector);
        EXPECT_EQ(Answers<IGridElement>(wrapper), c.grid);
        EXPECT_EQ(Answers<IOleElement>(wrapper), c.ole);
        EXPECT_EQ(Answers<ILabelElement>(wrapper), c.label);

        // The kind's interface is part of the same object: the IElement
        // members answer through it, it leads back to the same identity, and
        // it is taken back in as a handle.
        com::ComPtr<IElement> face;
        // At most one flag is true in any row, so at most one of these assignments takes effect.
        if (c.connector)
            face = wrapper.As<IConnectorElement>();
        if (c.grid)
            face = wrapper.As<IGridElement>();
        if (c.ole)
            face = wrapper.As<IOleElement>();
        if (c.label)
            face = wrapper.As<ILabelElement>();
        if (!face)
            continue;
        vecdraft::TxElementType type{};
        ASSERT_EQ(face->get_ElementType(&type), com::S_OK);
        EXPECT_EQ(static_cast<int>(type), c.kind);
        // Both pointers are asked for IUnknown, and equal results mean the kind interface and the
        // IElement wrapper are one object.
        EXPECT_EQ(face.As<com::IUnknown>().Get(), wrapper.As<com::IUnknown>().Get());
        // ResolveHandle accepts the kind interface pointer too, and it reaches the very element
        // that was wrapped.
        EXPECT_EQ(&TElementIntfFactory::ResolveHandle(control->Link(), face.Get()), &element);
        // AddRef returns the new count, and the Release through the other interface must return
        // one less. For example, 3 goes to 2, which proves the two interfaces share a single
        // count.
        const com::ULONG before = face->AddRef();
        EXPECT_EQ(wrapper->Release(), before - 1) << "one count for the whole wrapper";
    }
}

TEST_F(ObjectModel, LayerIDPutsAddAStepOnlyForAnotherValidLayer) {
    TElement& element = Box(P(0, 0));
    const com::ComPtr<IElement> wrapper = Wrap(element);
    // Taking the count keeps the second row exactly one past the last valid layer index, whatever
    // the standard layers are.
    const int layers = Document().GetLayers().Count();
    struct Case {
        std::int32_t put;
        int steps;
        std::int32_t layer;
    };
    // Rows run in order against one element. Out-of-range -1 and count leave layer 0 with no step.
    // Layer 0 is the current layer, so it also adds none. Layer 3 adds the first step, and
    // repeating 3 adds nothing. Layer 1 then makes the second step.
    const Case cases[] = {{-1, 0, 0}, {layers, 0, 0}, {0, 0, 0}, {3, 1, 3}, {3, 1, 3}, {1, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.put);
        EXPECT_EQ(wrapper->put_LayerID(c.put), com::S_OK);
        EXPECT_EQ(Steps(), c.steps);
        // The value is preset outside the valid range, so an out parameter that was never written
        // cannot pass.
        std::int32_t layer = -2;
        ASSERT_EQ(wrapper->get_LayerID(&layer), com::S_OK);
        EXPECT_EQ(layer, c.layer);
    }

    // onLayer false with an empty place skips the layer-0 default, so this element sits on no
    // layer and reads back as -1.
    TElement& loose = Put(Plain(RectangleAround(P(50, 0), 5, 5)), {}, false);
    const com::ComPtr<IElement> looseWrapper = Wrap(loose);
    std::int32_t layer = 0;
    ASSERT_EQ(looseWrapper->get_LayerID(&layer), com::S_OK);
    EXPECT_EQ(layer, -1);
    EXPECT_EQ(looseWrapper->put_LayerID(2), com::E_FAIL);
    EXPECT_EQ(LastError(), "The element lies on no layer");
    // The range check comes before the element's layer is looked up. That is why -1 succeeds here
    // while the valid index 2 failed.
    EXPECT_EQ(looseWrapper->put_LayerID(-1), com::S_OK) << "out of range is ignored before the layer is asked for";
    // The two steps are still the ones from the table above; neither put on the loose element
    // added one.
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(loose.GetLayer(), nullptr);
}

TEST_F(ObjectModel, CenterOfAListLetsOwnedSocketsFollowAndSlidesOthersSideways) {
    TElement& component = Box(P(0, 0));
    TConnectorSocketElement& owned = Socket(P(10, 0), &component);
    TElement& outside = Box(P(60, 0));
    TConnectorSocketElement& ownedOutside = Socket(P(70, 0), &outside);
    TConnectorSocketElement& free = Socket(P(100, 20), nullptr);
    // A group whose member owns a socket: the socket follows the group.
    auto group = std::make_unique<TElement>();
    group->SetKind(etElement);
    TElement& member = group->AddChild(Plain(RectangleAround(P(0, 60), 5, 5)));
    TElement& grouped = Put(std::move(group));
    TConnectorSocketElement& memberSocket = Socket(P(5, 60), &member);

    struct Case {
        const char* name;
        std::vector<TElement*> list;
        int commands;
        // Expected offset of each list element as a factor of the list's
        // offset: 1 both ways, or sideways only.
        std::vector<bool> sidewaysOnly;
    };
    // The target centre is the list centre moved by 7 in x and by -3 in y. A socket whose owner is
    // outside the list moves only in x. Every other element moves by the full offset. Each of
    // these moves is a group holding one command, even when the list has two elements.
    const Case cases[] = {
        {"component and its socket", {&owned, &component}, 1, {false, false}},
        {"socket owned outside", {&ownedOutside}, 1, {true}},
        {"socket without owner", {&free}, 1, {false}},
        {"socket of a group member", {&memberSocket, &grouped}, 1, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const com::ComPtr<IElements> list = Selection(c.list);
        // The expected move is taken from the centre of the list's bounding rectangle, which is
        // the point that put_Center replaces.
        const TCADPoint centre = CADRectCenter(TElements::RectOf(c.list));
        std::vector<TCADPoint> before;
        for (TElement* element : c.list)
            before.push_back(element->GetCenter());
        const int steps = Steps();
        ASSERT_EQ(list->put_Center({centre.X + 7, centre.Y - 3, 0}), com::S_OK);
        EXPECT_EQ(Steps(), steps + 1);
        ASSERT_NE(LastGroup(), nullptr);
        EXPECT_EQ(LastGroup()->Count(), c.commands);
        // The caption is compared exactly as the engine stores it.
        EXPECT_EQ(LastGroup()->GetCaption(), "移动图形");
        for (std::size_t i = 0; i < c.list.size(); ++i) {
            const TCADPoint after = c.list[i]->GetCenter();
            EXPECT_DOUBLE_EQ(after.X - before[i].X, 7) << i;
            EXPECT_DOUBLE_EQ(after.Y - before[i].Y, c.sidewaysOnly[i] ? 0 : -3) << i;
        }
    }

    // The current centre again: a step of moves by nothing.
    const com::ComPtr<IElements> both = Selection({&component, &outside});
    vecdraft::TxCADPoint centre{};
    ASSERT_EQ(both->get_Center(&centre), com::S_OK);
    const int steps = Steps();
    ASSERT_EQ(both->put_Center(centre), com::S_OK);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastGroup()->Count(), 2);

    // An empty list: no move step, but an empty zoom step.
    const com::ComPtr<IElements> none = Selection({});
    ASSERT_EQ(none->get_Center(&centre), com::S_OK);
    EXPECT_EQ(centre.x, 0);
    EXPECT_EQ(centre.y, 0);
    ASSERT_EQ(none->put_Center({5, 5, 0}), com::S_OK);
    // The count is unchanged from the step after the two-box put, so the empty put_Center added
    // none.
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_EQ(none->Zoom(2, 2, {0, 0, 0}), com::S_OK);
    EXPECT_EQ(Steps(), steps + 2);
    EXPECT_EQ(LastGroup()->GetCaption(), "缩放");
    EXPECT_EQ(LastGroup()->Count(), 0);
}

TEST_F(ObjectModel, AnElementsMovesAndZoomsAreOneStepEachAndBadFactorsFailWithoutAStep) {
    TElement& box = Box(P(0, 0));
    const com::ComPtr<IElement> wrapper = Wrap(box);
    // Box makes a rectangle of width 20. Moving its centre to (20, 10) and then doubling x about
    // that point gives width 40. The rectangle therefore runs from x 0 to x 40, as checked below.
    ASSERT_EQ(wrapper->put_Center({20, 10, 0}), com::S_OK);
    EXPECT_TRUE(PointsEqual(box.GetCenter(), P(20, 10)));
    // A put to the current centre still counts. Together with the move and the zoom, that makes
    // three steps.
    ASSERT_EQ(wrapper->put_Center({20, 10, 0}), com::S_OK) << "a move by nothing is a step too";
    ASSERT_EQ(wrapper->Zoom(2, 1, {20, 10, 0}), com::S_OK);
    EXPECT_EQ(Steps(), 3);
    double width = 0;
    ASSERT_EQ(wrapper->get_Width(&width), com::S_OK);
    EXPECT_DOUBLE_EQ(width, 40);
    // A zero factor fails and leaves the history at three steps.
    EXPECT_TRUE(com::Failed(wrapper->Zoom(0, 1, {0, 0, 0})));
    EXPECT_EQ(Steps(), 3);
    // The z fields are preset to 9 so the check can show that get_Rect leaves them as they were.
    vecdraft::TxCADRect rect{{0, 0, 9}, {0, 0, 9}};
    ASSERT_EQ(wrapper->get_Rect(&rect), com::S_OK);
    EXPECT_DOUBLE_EQ(rect.LeftTop.x, 0);
    EXPECT_DOUBLE_EQ(rect.RightBottom.x, 40);
    EXPECT_EQ(rect.LeftTop.z, 9) << "the z fields are not written";
}

// A command that fails while it executes.
class TBrokenCommand final : public TCommand {
public:
    std::string GetCaption() const override { return "broken"; }
    // Throwing from Execute lets the test see what the edit service does with a command that fails
    // partway.
    void Execute() override { throw std::runtime_error("broken"); }
    void Undo() override {}
};

TEST_F(ObjectModel, AStepWhoseCommandRaisesLeavesNoTraceInTheHistory) {
    // The route every undoable put of the wrappers takes.
    Box(P(0, 0));
    // Two boxes are placed, and only the second one's move makes the single good step.
    ASSERT_EQ(Wrap(Box(P(0, 0)))->put_Center({1, 1, 0}), com::S_OK);
    // The exception reaches the caller. The history still holds one step, and its current index
    // still points at that step, so the failed command was not recorded.
    EXPECT_THROW(Service().Execute(std::make_unique<TBrokenCommand>()), std::runtime_error);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Service().History().CurrentIndex(), 0);
}

// A group reports the group type even though it has its own rectangle geometry. The plain box
// reports its rectangle, and an element of kind etElement made by the factory reports -1.
TEST_F(ObjectModel, GeometryTypeIsFiveForAGroupTheGeometrysKindOrMinusOne) {
    auto group = std::make_unique<TElement>();
    group->SetGeometry(RectangleAround(P(0, 0), 2, 2));
    group->AddChild(Plain(Shape<TPolyLineGeometry>({P(0, 0), P(5, 0)})));
    struct Case {
        TElement* element;
        int type;
    };
    const Case cases[] = {
        {&Put(std::move(group)), vecdraft::gtGeometries},
        {&Box(P(30, 0)), vecdraft::gtRectangle},
        {&PutKind(etElement), -1},
    };
    for (const Case& c : cases) {
        // Preset to a different type so that a value left unwritten would fail the check.
        vecdraft::TxGeometryType type = vecdraft::gtArc;
        ASSERT_EQ(Wrap(*c.element)->get_GeometryType(&type), com::S_OK);
        EXPECT_EQ(static_cast<int>(type), c.type);
    }
}

// The member reads the lock from its top group. Writing false goes to the member itself, so the
// read still gives the group's true and the group keeps its flag.
TEST_F(ObjectModel, LockWidthIsReadFromTheTopGroupButWrittenOnTheElement) {
    auto group = std::make_unique<TElement>();
    group->SetLockWidth(true);
    TElement& member = group->AddChild(Plain(RectangleAround(P(0, 0), 2, 2)));
    TElement& top = Put(std::move(group));
    const com::ComPtr<IElement> wrapper = Wrap(member);
    com::VARIANT_BOOL locked = 0;
    ASSERT_EQ(wrapper->get_LockWidth(&locked), com::S_OK);
    EXPECT_EQ(locked, com::VARIANT_TRUE);
    ASSERT_EQ(wrapper->put_LockWidth(com::VARIANT_FALSE), com::S_OK);
    ASSERT_EQ(wrapper->get_LockWidth(&locked), com::S_OK);
    EXPECT_EQ(locked, com::VARIANT_TRUE) << "still the group's";
    EXPECT_TRUE(top.GetLockWidth());
    ASSERT_EQ(wrapper->put_LockHeight(com::VARIANT_TRUE), com::S_OK);
    // put_LockHeight records no undo step, yet it still marks the document as modified.
    EXPECT_TRUE(Document().IsModified()) << "a put without an undo step still needs saving";
    EXPECT_EQ(Steps(), 0);
    com::VARIANT_BOOL parent = 0;
    ASSERT_EQ(wrapper->HasParent(&parent), com::S_OK);
    EXPECT_EQ(parent, com::VARIANT_TRUE);
}

TEST_F(ObjectModel, NamesFlagsAndTheConnectorCodeChangeOnTheElement) {
    TElement& box = Box(P(0, 0));
    const com::ComPtr<IElement> wrapper = Wrap(box);
    ASSERT_EQ(wrapper->put_Name(u"Ventil 1"), com::S_OK);
    com::BString name;
    ASSERT_EQ(wrapper->get_Name(&name), com::S_OK);
    EXPECT_EQ(name, u"Ventil 1");
    EXPECT_EQ(box.GetName(), "Ventil 1");
    ASSERT_EQ(wrapper->put_ShowInDetailList(com::VARIANT_FALSE), com::S_OK);
    EXPECT_FALSE(box.GetShowInDetailList());
    ASSERT_EQ(wrapper->put_BConnectorCode(com::VARIANT_TRUE), com::S_OK);
    com::VARIANT_BOOL code = 0;
    ASSERT_EQ(wrapper->get_BConnectorCode(&code), com::S_OK);
    EXPECT_EQ(code, com::VARIANT_TRUE);
    // A non-boolean 5 is stored and read back unchanged rather than turned into VARIANT_TRUE.
    ASSERT_EQ(wrapper->put_BConnectorCode(5), com::S_OK);
    ASSERT_EQ(wrapper->get_BConnectorCode(&code), com::S_OK);
    EXPECT_EQ(code, 5) << "the stored value comes back as it is";
    EXPECT_EQ(Steps(), 0);
}

// Each get_Elements builds a new list object. Its count follows the document, so erasing one box
// makes it 1. Indexes 1 and -1 are then outside the range 0..count-1 and fail with E_INVALIDARG.
TEST_F(ObjectModel, ListsAreLiveAndEachReadMakesANewWrapper) {
    TElement& first = Box(P(0, 0));
    Box(P(30, 0));
    com::ComPtr<IElements> a;
    com::ComPtr<IElements> b;
    ASSERT_EQ(control->get_Elements(a.Put()), com::S_OK);
    ASSERT_EQ(control->get_Elements(b.Put()), com::S_OK);
    EXPECT_NE(a.Get(), b.Get());
    std::int32_t count = 0;
    ASSERT_EQ(a->get_Count(&count), com::S_OK);
    EXPECT_EQ(count, 2);
    Document().EraseElement(&first);
    ASSERT_EQ(a->get_Count(&count), com::S_OK);
    EXPECT_EQ(count, 1);
    com::ComPtr<IElement> item;
    EXPECT_EQ(a->get_Items(1, item.Put()), com::E_INVALIDARG);
    EXPECT_EQ(LastError(), "List index out of bounds (1)");
    EXPECT_EQ(a->get_Items(-1, item.Put()), com::E_INVALIDARG);
    ASSERT_EQ(a->get_Items(0, item.Put()), com::S_OK);

    // An element's children and labels, and a layer's elements.
    auto group = std::make_unique<TElement>();
    group->AddChild(Plain(RectangleAround(P(0, 0), 2, 2)));
    group->AddChild(Plain(RectangleAround(P(5, 0), 2, 2)));
    group->AddLabel(Label(P(0, 8), "V1"));
    TElement& top = Put(std::move(group));
    com::ComPtr<IElements> children;
    // An element's Elements list holds its two children and does not include the label.
    ASSERT_EQ(Wrap(top)->get_Elements(children.Put()), com::S_OK);
    ASSERT_EQ(children->get_Count(&count), com::S_OK);
    EXPECT_EQ(count, 2);
    com::ComPtr<IElements> labels;
    ASSERT_EQ(Wrap(top)->get_Labels(labels.Put()), com::S_OK);
    ASSERT_EQ(labels->get_Items(0, item.Put()), com::S_OK);
    EXPECT_TRUE(Answers<ILabelElement>(item)) << "items come through the factory";
    com::ComPtr<vecdraft::ILayer> layer;
    ASSERT_EQ(control->get_Layers(0, layer.Put()), com::S_OK);
    com::ComPtr<IElements> onLayer;
    ASSERT_EQ(layer->get_Elements(onLayer.Put()), com::S_OK);
    ASSERT_EQ(onLayer->get_Count(&count), com::S_OK);
    // The layer's list counts the group's members as well as the group itself. The first box was
    // erased above, and the label is not counted.
    EXPECT_EQ(count, 4) << "the box, the group and its two members";
}

TEST_F(ObjectModel, LayerPutsChangeTheLayerMarkTheDrawingAndDoNotRepaint) {
    com::ComPtr<vecdraft::ILayer> layer;
    ASSERT_EQ(control->get_Layers(2, layer.Put()), com::S_OK);
    int repaints = 0;
    // Every view refresh bumps the counter, which must still be zero at the end.
    control->View().OnViewAfterRefresh = [&](TCADView*) { ++repaints; };
    using Get = com::HRESULT (vecdraft::ILayer::*)(com::VARIANT_BOOL*);
    using Set = com::HRESULT (vecdraft::ILayer::*)(com::VARIANT_BOOL);
    struct Case {
        Get get;
        Set set;
        bool (TLayer::*engine)() const;
    };
    // Each row pairs an interface getter and setter, through member pointers, with the engine
    // getter for the same flag.
    const Case cases[] = {
        {&vecdraft::ILayer::get_Visible, &vecdraft::ILayer::put_Visible, &TLayer::GetVisible},
        {&vecdraft::ILayer::get_Capture, &vecdraft::ILayer::put_Capture, &TLayer::GetCapture},
        {&vecdraft::ILayer::get_Printed, &vecdraft::ILayer::put_Printed, &TLayer::GetPrinted},
        {&vecdraft::ILayer::get_UseDefaultStyle, &vecdraft::ILayer::put_UseDefaultStyle, &TLayer::GetUseDefaultStyle},
    };
    for (const Case& c : cases) {
        // The flag is reset for each row so that every put has to mark the drawing modified on its
        // own.
        Document().SetModified(false);
        ASSERT_EQ(((layer.Get())->*c.set)(com::VARIANT_TRUE), com::S_OK);
        EXPECT_TRUE((Layer(2).*c.engine)());
        com::VARIANT_BOOL value = 0;
        ASSERT_EQ(((layer.Get())->*c.get)(&value), com::S_OK);
        EXPECT_EQ(value, com::VARIANT_TRUE);
        EXPECT_TRUE(Document().IsModified());
    }
    ASSERT_EQ(layer->put_Name(u"Pneumatik"), com::S_OK);
    EXPECT_EQ(Layer(2).GetName(), "Pneumatik");
    std::int32_t id = 0;
    ASSERT_EQ(layer->get_ID(&id), com::S_OK);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(repaints, 0);
    control->View().OnViewAfterRefresh = nullptr;
}

TEST_F(ObjectModel, StaleWrappersAndHandlesOfAnotherControlFailWithoutTouchingFreedMemory) {
    TElement& box = Box(P(0, 0));
    const std::int32_t id = box.GetID();
    const TElement* address = &box;
    const com::ComPtr<IElement> stale = Wrap(box);
    com::ComPtr<vecdraft::ILayer> staleLayer;
    ASSERT_EQ(control->get_Layers(0, staleLayer.Put()), com::S_OK);
    com::ComPtr<IElements> children;
    ASSERT_EQ(stale->get_Elements(children.Put()), com::S_OK);

    // Emptied as New does, and refilled: the new element may take the old
    // one's address and gets its ID.
    Service().Selection().Clear();
    Service().History().Clear();
    control->View().ClearDocument();
    TVecdraft::AddStandardLayers(Document());
    TElement& next = Box(P(0, 0));
    next.SetID(id);
    // Reuse of the address is only reported; no check depends on it.
    if (&next == address)
        std::printf("the new element took the old one's address\n");

    std::int32_t value = 0;
    EXPECT_EQ(stale->get_ID(&value), com::RPC_E_DISCONNECTED);
    EXPECT_EQ(LastError(), "The element is no longer in the drawing");
    EXPECT_EQ(stale->put_Center({1, 1, 0}), com::RPC_E_DISCONNECTED);
    EXPECT_EQ(children->get_Count(&value), com::RPC_E_DISCONNECTED);
    EXPECT_EQ(staleLayer->get_ID(&value), com::RPC_E_DISCONNECTED);
    EXPECT_EQ(LastError(), "The layer is no longer in the drawing");
    // ResolveHandle throws for a disconnected wrapper instead of returning a code.
    EXPECT_THROW(TElementIntfFactory::ResolveHandle(control->Link(), stale.Get()), com::OleSysError);

    // A deleted element waits for undo outside the drawing: its wrapper
    // fails until it comes back.
    const com::ComPtr<IElement> wrapper = Wrap(next);
    Service().Selection().Add(&next);
    // Delete takes the element out of the drawing and keeps it for undo. The same wrapper fails
    // while the element is gone and works again after Undo.
    Service().Delete();
    EXPECT_EQ(wrapper->get_ID(&value), com::RPC_E_DISCONNECTED);
    Service().History().Undo();
    EXPECT_EQ(wrapper->get_ID(&value), com::S_OK);

    // A connector of this control told to connect to another control's element.
    QWidget otherContainer;
    otherContainer.show();
    com::ComPtr<TVecdraft> other = com::MakeObject<TVecdraft>();
    ASSERT_EQ(other->SetContainer(&otherContainer), com::S_OK);
    // The socket is drawn through the other control's edit service, so its wrapper belongs to that
    // control's link.
    TElement* foreign = other->EditService().DrawConnectorSocket(P(0, 0));
    ASSERT_NE(foreign, nullptr);
    const com::ComPtr<IElement> foreignWrapper = TElementIntfFactory::CreateIntf(other->Link(), *foreign);
    const com::ComPtr<IConnectorElement> connector = Wrap(Put(Connector({P(0, 0), P(20, 0)}))).As<IConnectorElement>();
    ASSERT_TRUE(connector);
    const int steps = Steps();
    // Both the foreign element and a null pointer are rejected, and neither call adds a step.
    EXPECT_EQ(connector->ConnectTo(foreignWrapper.Get(), 0, com::VARIANT_TRUE), com::E_INVALIDARG);
    EXPECT_EQ(LastError(), "The element does not belong to this drawing control");
    EXPECT_EQ(connector->ConnectTo(nullptr, 0, com::VARIANT_TRUE), com::E_POINTER);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(ObjectModel, ConnectToIsOneStepAndUnattachedEndsFail) {
    TElement& symbol = Put(Symbol(P(0, 0), "A"));
    TConnectorElement& line = Put(Connector({P(30, 10), P(40, 10), P(40, 30)}));
    const com::ComPtr<IConnectorElement> connector = Wrap(line).As<IConnectorElement>();
    const com::ComPtr<IElement> target = Wrap(symbol);
    com::ComPtr<IElement> end;
    // A connector with no attached end fails each end query with E_FAIL and leaves the out pointer
    // null.
    EXPECT_EQ(connector->get_BeginElement(end.Put()), com::E_FAIL);
    EXPECT_EQ(LastError(), "The connector is not attached at its begin");
    EXPECT_EQ(connector->get_EndElement(end.Put()), com::E_FAIL);
    EXPECT_EQ(end.Get(), nullptr);

    // This symbol has no connection point 2, so the call fails before anything is recorded.
    EXPECT_EQ(connector->ConnectTo(target.Get(), 2, com::VARIANT_TRUE), com::E_INVALIDARG);
    EXPECT_EQ(LastError(), "The element has no connection point 2");
    EXPECT_EQ(Steps(), 0);
    // Point 1 is valid, and a single step records both moving the begin onto the point and the
    // relation.
    ASSERT_EQ(connector->ConnectTo(target.Get(), 1, com::VARIANT_TRUE), com::S_OK);
    EXPECT_EQ(Steps(), 1);
    ASSERT_EQ(connector->get_BeginElement(end.Put()), com::S_OK);
    std::int32_t handle = 0;
    ASSERT_EQ(end->get_Handle(&handle), com::S_OK);
    EXPECT_EQ(handle, symbol.GetID());
    std::int32_t index = -1;
    ASSERT_EQ(connector->get_BeginConnectionPoint(&index), com::S_OK);
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(PointsEqual(line.GetCenter(), P(10, 0))) << "the begin moved onto the point";
    // One undo removes the relation and puts the line's centre back where it started.
    Service().History().Undo();
    EXPECT_EQ(line.GetBeginElement(), nullptr) << "one undo takes back the move and the relation";
    EXPECT_TRUE(PointsEqual(line.GetCenter(), P(30, 10)));
}

TEST_F(ObjectModel, AConnectorsPathAndALayersDefaultStyleAreLiveWrappers) {
    TConnectorElement& line = Put(Connector({P(0, 0), P(20, 0), P(20, 10)}));
    const com::ComPtr<IConnectorElement> connector = Wrap(line).As<IConnectorElement>();
    com::ComPtr<vecdraft::IPoints> path;
    ASSERT_EQ(connector->get_Points(path.Put()), com::S_OK) << LastError();
    std::int32_t count = 0;
    ASSERT_EQ(path->get_Count(&count), com::S_OK);
    EXPECT_EQ(count, 3);
    // The points list writes through to the connector's geometry, which goes from three points to
    // four.
    ASSERT_EQ(path->Add({30, 10, 0}), com::S_OK);
    EXPECT_EQ(static_cast<TSimpleGeometry*>(line.GetGeometry())->GetPoints().GetCount(), 4);

    com::ComPtr<vecdraft::IStyle> style;
    com::ComPtr<vecdraft::ILayer> layer;
    ASSERT_EQ(control->get_Layers(0, layer.Put()), com::S_OK);
    ASSERT_EQ(layer->get_DefaultStyle(style.Put()), com::S_OK) << LastError();
    Document().SetModified(false);
    // The layer's default style is wrapped live, so the colour lands on the engine layer and marks
    // the drawing modified.
    ASSERT_EQ(style->put_LineColor(0x00FF00), com::S_OK) << LastError();
    EXPECT_EQ(Layer(0).GetDefaultStyle().GetLineProperties().GetColor(), 0x00FF00);
    EXPECT_TRUE(Document().IsModified());

    Service().Selection().Clear();
    Document().EraseElement(&line);
    // Once the connector is erased, its points list reports disconnected.
    EXPECT_EQ(path->get_Count(&count), com::RPC_E_DISCONNECTED);
}

// A put that leaves no undo step still asks for a save, until one is made.
TEST_F(ObjectModel, AHostsPropertyPutMakesTheDrawingChangedUntilSaved) {
    TElement& box = Box(P(0, 0));
    com::VARIANT_BOOL changed = com::VARIANT_TRUE;
    ASSERT_EQ(control->get_IsChange(&changed), com::S_OK);
    EXPECT_EQ(changed, com::VARIANT_FALSE);
    com::ComPtr<vecdraft::IProperties> properties;
    ASSERT_EQ(Wrap(box)->get_Properties(properties.Put()), com::S_OK) << LastError();
    // The value is passed as a variant built from UTF-8 text, and the put records no undo step.
    ASSERT_EQ(properties->put_Values(u"Model", com::Variant::FromUtf8("Pump 200")), com::S_OK) << LastError();
    EXPECT_EQ(Steps(), 0);
    ASSERT_EQ(control->get_IsChange(&changed), com::S_OK);
    EXPECT_EQ(changed, com::VARIANT_TRUE);

    const TempFolder folder("zor_changed");
    // Saving to a file in a temporary folder clears the changed flag that the property put had
    // set.
    ASSERT_EQ(control->SaveToFile(com::Utf8ToUtf16(folder.File("changed.zord"))), com::S_OK) << LastError();
    ASSERT_EQ(control->get_IsChange(&changed), com::S_OK);
    EXPECT_EQ(changed, com::VARIANT_FALSE);
}

} // namespace
} // namespace zor::test
