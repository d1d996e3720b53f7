/*
 * Tests of single elements and the TElements list: which kinds an element keeps, how the list
 * tracks membership, notices and order stamps, how a group's rectangle and locks come from its
 * tree, and what Clone, Assign and stored records carry over. Groups are built by hand with
 * AddChild, and copies are compared through the stored bytes from SavedElement, so two elements
 * count as equal only when their whole records match. The style test and the notice test go
 * through TCADViewData, a TComplexStyle and a TNoticeRecorder to see a change reach children or
 * listeners.
 */
#include "ElementRecordBytes.h"
#include "NoticeRecorder.h"

#include "model/geometry/SimpleGeometry.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/LineStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

// Stores the rectangle as its centre followed by the half-width and half-height axes; for example
// Rect(0, 10, 10, 0) gives hw = hh = 5, centre (5, 5, 0) and axes (5, 0, 0) and (0, 5, 0). Top is
// above bottom, so hh is top minus bottom.
std::unique_ptr<TGeometry> Rect(double left, double top, double right, double bottom) {
    auto g = std::make_unique<TRectangleGeometry>();
    const double hw = (right - left) / 2, hh = (top - bottom) / 2;
    g->SetPointArray({{left + hw, bottom + hh, 0}, {hw, 0, 0}, {0, hh, 0}});
    return g;
}

// Takes ownership of a child and makes it a member of group.
TElement* AddChild(TElement& group, std::unique_ptr<TElement> child) {
    // The parent is set and the pointer listed while the unique_ptr still owns the child, so if
    // Add throws the child is still freed; the returned raw pointer is valid for as long as the
    // group holds it.
    child->SetParent(&group);
    group.GetChildren().Add(child.get());
    return child.release();
}

using Notice = std::pair<TElement*, bool>;

// Kinds 0, 1 and 3 stick on a plain element; any other value leaves it reading etElement. A
// connector keeps etConnector whatever is set, and the factory builds etKey but returns null for
// kind 8.
TEST(ElementKind, PlainElementsMoveOnlyBetweenPlainKindsAndKindsKeepTheirOwn) {
    TElement plain;
    for (const std::uint8_t kind : {1, 3, 0, 1}) {
        plain.SetKind(kind);
        EXPECT_EQ(plain.GetKind(), kind);
    }
    // Each of these reads back as etElement, not as the 1 left by the loop above, so a refused
    // kind still replaces the previous one.
    for (const std::uint8_t kind : {2, 4, 5, 6, 7, 8, 255}) {
        plain.SetKind(kind);
        EXPECT_EQ(plain.GetKind(), etElement) << int(kind);
    }
    TTailElement connector(nullptr);
    for (const std::uint8_t kind : {0, 1, 2, 3, 5, 7})
        connector.SetKind(kind);
    EXPECT_EQ(connector.GetKind(), etConnector);
    EXPECT_EQ(ElementFactory().CreateElement(etKey, nullptr)->GetKind(), etKey);
    // The factory has no class for kind 8, so it returns null rather than falling back to a plain
    // element.
    EXPECT_EQ(ElementFactory().CreateElement(8, nullptr), nullptr);
}

TEST(ElementList, AddIsOnceInsertAppendsOutOfRangeAndRemoveSendsOneNotice) {
    std::vector<TElement> pool(40);
    TElements list;
    std::vector<Notice> notices;
    // Records every notice as (element, removed), so both the count and the direction can be
    // checked.
    list.SetOnChange([&](TElement* e, bool removed) { notices.emplace_back(e, removed); });

    // Long enough that membership is kept in an index.
    for (auto& e : pool)
        list.Add(&e);
    // Filling the list sent 40 add notices; they are cleared so only the calls below are counted.
    notices.clear();
    // Adding an element that is already listed returns its current position, 5, and sends no
    // notice.
    EXPECT_EQ(list.Add(&pool[5]), 5);
    EXPECT_TRUE(notices.empty());

    list.Remove(&pool[5]);
    EXPECT_EQ(notices, (std::vector<Notice>{{&pool[5], true}}));
    EXPECT_FALSE(list.Contains(&pool[5]));
    // Removing an element that is not listed does nothing and sends no second notice.
    list.Remove(&pool[5]);
    EXPECT_EQ(notices.size(), 1u);
    // After the removal 39 elements remain, so re-adding appends at position 39 and sends one add
    // notice.
    EXPECT_EQ(list.Add(&pool[5]), 39);
    EXPECT_EQ(notices.size(), 2u);

    list.Insert(-3, &pool[0]); // no duplicate check; appended
    // pool[0] is now listed at 0 and at 40; IndexOf reports the first copy.
    EXPECT_EQ(list.IndexOf(&pool[0]), 0);
    EXPECT_EQ(list.GetItem(40), &pool[0]);
    // Deletes by position, so only the copy at 0 goes and the one at 40 moves down to 39.
    list.Delete(0);
    EXPECT_TRUE(list.Contains(&pool[0])); // the inserted copy is still listed
    // Moves the remaining copy from 39 back to the front.
    list.Move(39, 0);
    EXPECT_EQ(list.GetItem(0), &pool[0]);
    // 40 items remain, so 40 is one past the end and Delete throws instead of doing nothing.
    EXPECT_THROW(list.Delete(40), std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ElementList, IndexOfALongListIsThePositionOfTheFirstCopy) {
    std::vector<TElement> pool(50);
    TElement missing;
    TElements list;
    for (auto& e : pool)
        list.Add(&e);
    // pool[0] goes to the end: pool[1] is now at 0 and each pool[k] with k ≥ 1 at k - 1.
    list.Move(0, 49);
    // pool[20] was at 19; the insert at 10 pushes it to 20, so it is listed at 10 and at 20, and
    // pool[0] moves to 50.
    list.Insert(10, &pool[20]); // listed twice: the first copy counts
    // For every position, duplicates included, IndexOf must return a position no later than i that
    // holds the same pointer.
    for (int i = 0; i < list.Count(); ++i) {
        const int first = list.IndexOf(list.GetItem(i));
        EXPECT_EQ(list.GetItem(first), list.GetItem(i));
        EXPECT_LE(first, i);
    }
    EXPECT_EQ(list.IndexOf(&pool[20]), 10);
    EXPECT_EQ(list.IndexOf(&pool[0]), 50);
    EXPECT_EQ(list.IndexOf(&pool[1]), 0);
    // An element never added and a null pointer both give -1.
    EXPECT_EQ(list.IndexOf(&missing), -1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
}

// A listener that asks for membership while a long list is read builds the
// index part way; the elements read after that must still be found.
TEST(ElementList, MembershipAskedWhileReadingFindsEveryElementRead) {
    std::vector<TElement> pool(50);
    TElements saved;
    for (auto& e : pool)
        saved.Add(&e);
    io::MemoryStream stream;
    // Writes all 50 to memory; Clear then empties the list, while the elements themselves stay in
    // pool.
    saved.SaveToStream(stream);
    saved.Clear();

    stream.Seek(0);
    TElements list;
    // The listener runs on each element as it is read and asks Contains of a list that is only
    // partly filled, so the index is built before the rest arrives.
    list.SetOnChange([&](TElement* e, bool) { EXPECT_TRUE(list.Contains(e)); });
    list.LoadFromStream(stream);
    ASSERT_EQ(list.Count(), 50);
    // Once loading ends, every element must be found by Contains and by IndexOf, including those
    // read after the listener first asked.
    for (TElement* e : list.Items()) {
        EXPECT_TRUE(list.Contains(e));
        EXPECT_EQ(list.GetItem(list.IndexOf(e)), e);
    }
    // The loaded elements are new objects; the test deletes them itself.
    for (TElement* e : list.Items())
        delete e;
}

TEST(ElementList, EveryChangeOfMembersOrOrderGivesANewStampNoOtherListHas) {
    std::vector<TElement> pool(3);
    TElements list;
    TElements other;
    // Starts with the first stamps of both lists, so a new stamp must also differ from anything
    // another list showed.
    std::vector<std::uint64_t> seen{list.GetOrderStamp(), other.GetOrderStamp()};
    // Fails if the current stamp was seen before, then records it as seen.
    const auto changed = [&](const char* what) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), list.GetOrderStamp()), 0) << what;
        seen.push_back(list.GetOrderStamp());
    };
    list.Add(&pool[0]);
    changed("add");
    list.Insert(0, &pool[1]);
    changed("insert");
    list.Add(&pool[2]);
    changed("add");
    list.Move(2, 0);
    changed("move");
    const std::uint64_t before = list.GetOrderStamp();
    // pool[0] is listed already, so this Add changes nothing and must keep the stamp.
    list.Add(&pool[0]);
    EXPECT_EQ(list.GetOrderStamp(), before) << "listed already: nothing changed";
    list.Remove(&pool[1]);
    changed("remove");
    // The list now holds the other list's (empty) contents and still has to show a stamp that has
    // not appeared before.
    list.Swap(other);
    changed("swap");
    list.Clear();
    changed("clear");
}

TEST(ElementGeometry, RectOfAGroupIsItsChildrensAndCentreIsPointZeroOfSimpleGeometries) {
    TElement group;
    group.SetGeometry(Rect(-500, 500, 500, -500)); // ignored: the group has children
    auto a = std::make_unique<TElement>();
    a->SetGeometry(Rect(0, 10, 10, 0));
    auto b = std::make_unique<TElement>();
    b->SetGeometry(Rect(20, 30, 40, 20));
    AddChild(group, std::move(a));
    AddChild(group, std::move(b));
    // The union of the children's rectangles: left 0 from a, top 30 and right 40 from b, bottom 0
    // from a.
    EXPECT_TRUE(CADRectsEqual(group.GetRect(), MakeCADRect(0, 30, 40, 0)));
    // The centre is point zero of the group's own geometry: Rect(-500, 500, 500, -500) has hw = hh
    // = 500 and centre (0, 0), even though that geometry is left out of the rectangle.
    EXPECT_TRUE(PointsEqual(group.GetCenter(), MakeCADPoint(0, 0))); // the rectangle's centre

    TElement bare;
    // With no geometry and no children the rectangle is empty; an empty list gives the same.
    EXPECT_TRUE(IsCADRectEmpty(bare.GetRect()));
    EXPECT_TRUE(IsCADRectEmpty(TElements().GetRect()));
}

TEST(ElementLocks, ChildrenTakeTheTopMostGroupsValue) {
    TElement top;
    top.SetLockWidth(true);
    TElement* middle = AddChild(top, std::make_unique<TElement>());
    TElement* leaf = AddChild(*middle, std::make_unique<TElement>());
    // The leaf's own settings are overruled: width reads the top's true, and height reads the
    // top's false even though the leaf set true.
    leaf->SetLockWidth(false);
    leaf->SetLockHeight(true);
    EXPECT_TRUE(leaf->GetLockWidth());
    EXPECT_FALSE(leaf->GetLockHeight());
}

TEST(ElementCopies, CloneCopiesTheTreeButNotIdentityPlacementOrConnectors) {
    TCADViewData document;
    TElement group(&document);
    group.SetKind(etElement);
    group.SetID(7);
    group.SetName("B1");
    // Set to false here, yet the copy reads true: Clone does not carry capture.
    group.SetCapture(false);
    group.GetProperties().SetValue("Code", com::Variant::FromUtf8("B1"));
    group.SetShowInDetailList(true);
    group.GetConnectionPoints().Add(MakeCADPoint(1, 2));
    group.SetLockWidth(true);
    group.SetAngle(0.25);
    // A label and, further down, a connector are attached so the test can see which of them the
    // copy receives.
    group.GetLabels().Add(new TElement(&document));
    TElement* child = AddChild(group, std::make_unique<TElement>(&document));
    child->SetGeometry(Rect(0, 1, 1, 0));
    TElement other(&document);
    group.GetConnectors().Add(&other);

    const auto copy = group.Clone();
    // The copy gets ID -1 rather than 7.
    EXPECT_EQ(copy->GetID(), -1);
    EXPECT_EQ(copy->GetKind(), etElement);
    EXPECT_EQ(copy->GetName(), "B1");
    EXPECT_TRUE(copy->GetCapture());
    EXPECT_EQ(copy->GetDocument(), &document);
    EXPECT_EQ(copy->GetProperties().GetCount(), 1);
    EXPECT_TRUE(copy->GetShowInDetailList());
    EXPECT_EQ(copy->GetConnectionPoints().GetCount(), 1);
    EXPECT_TRUE(copy->GetLockWidth());
    EXPECT_EQ(copy->GetAngle(), 0.25);
    // Connectors are not copied, while the label below is copied and reparented to the copy.
    EXPECT_EQ(copy->GetConnectors().Count(), 0);
    ASSERT_EQ(copy->GetLabels().Count(), 1);
    EXPECT_EQ(copy->GetLabels().GetItem(0)->GetParent(), copy.get());
    ASSERT_EQ(copy->GetChildren().Count(), 1);
    TElement* copiedChild = copy->GetChildren().GetItem(0);
    EXPECT_NE(copiedChild, child);
    EXPECT_EQ(copiedChild->GetParent(), copy.get());
    // The copied child reads the group's angle 0.25 without having had one set.
    EXPECT_EQ(copiedChild->GetAngle(), 0.25);
    // Each geometry is copied, so the copy and the original hold different geometry objects.
    EXPECT_NE(copiedChild->GetGeometry(), child->GetGeometry());
    // Same stored form, apart from the ID.
    group.SetID(-1);
    // With ID, connectors and capture brought into line with the copy, the records must match byte
    // for byte, so these are the only stored differences.
    group.GetConnectors().Clear();
    group.SetCapture(true);
    EXPECT_EQ(SavedElement(*copy), SavedElement(group));
}

TEST(ElementCopies, AssignPairsChildrenOfEqualCountsFillsAnEmptyGroupAndOtherwiseLeavesThem) {
    TElement source;
    source.SetKind(etKey);
    source.SetID(3);
    // Two named children, so targets with two, zero and one child each take a different path
    // through Assign.
    AddChild(source, std::make_unique<TElement>())->SetName("a");
    AddChild(source, std::make_unique<TElement>())->SetName("b");

    TElement paired;
    TElement* first = AddChild(paired, std::make_unique<TElement>());
    AddChild(paired, std::make_unique<TElement>());
    // The child counts match, so each existing child takes its partner's state in place: the same
    // first object now carries the name "a".
    paired.Assign(source);
    EXPECT_EQ(paired.GetKind(), etKey);
    // Assign takes the kind but not the ID, which becomes -1 rather than 3.
    EXPECT_EQ(paired.GetID(), -1);
    EXPECT_EQ(paired.GetChildren().GetItem(0), first);
    EXPECT_EQ(first->GetName(), "a");

    TElement empty;
    // With no children of its own, the target gets copies of both, each parented to it.
    empty.Assign(source);
    ASSERT_EQ(empty.GetChildren().Count(), 2);
    EXPECT_EQ(empty.GetChildren().GetItem(1)->GetName(), "b");
    EXPECT_EQ(empty.GetChildren().GetItem(1)->GetParent(), &empty);

    TElement uneven;
    AddChild(uneven, std::make_unique<TElement>())->SetName("kept");
    // One child against two: Assign leaves the target's children as they were.
    uneven.Assign(source);
    ASSERT_EQ(uneven.GetChildren().Count(), 1);
    EXPECT_EQ(uneven.GetChildren().GetItem(0)->GetName(), "kept");
}

// Most elements keep no name, properties, labels or connection points: a full
// element that takes a plain one's state, by a copy or by reading its record,
// must not keep any of its own.
TEST(ElementCopies, APlainSourceLeavesNothingOfAFullElement) {
    const TElement plain;
    const ByteVec plainBytes = SavedElement(plain);
    // The two ways a full element can take the state of a plain one: Assign, and reading the plain
    // element's record.
    const std::pair<const char*, std::function<void(TElement&)>> ways[] = {
        {"assign", [&](TElement& e) { e.Assign(plain); }},
        {"read",
         [&](TElement& e) {
             io::MemoryStream stream(plainBytes);
             e.LoadFromStream(stream);
         }},
    };
    // Each way starts from a fresh element that has a name, a property, a label and a connection
    // point.
    for (const auto& [way, takePlain] : ways) {
        TElement e;
        e.SetName("B1");
        e.GetProperties().SetValue("Code", com::Variant::FromUtf8("B1"));
        e.AddLabel(std::make_unique<TElement>());
        e.GetConnectionPoints().Add(MakeCADPoint(1, 2));
        takePlain(e);
        // Equal bytes show that none of the element's own name, properties, labels or points is
        // left.
        EXPECT_EQ(SavedElement(e), plainBytes) << way;
    }
}

// Copies share their original's name: renaming either leaves the other.
TEST(ElementCopies, ACopysNameIsItsOwn) {
    TElement named;
    named.SetName("1A3F");
    const auto copy = named.Clone();
    TElement assigned;
    // Assigned from the copy, so the name has passed through both Clone and Assign.
    assigned.Assign(*copy);
    copy->SetName("2B");
    named.SetName("");
    EXPECT_EQ(named.GetName(), "");
    EXPECT_EQ(copy->GetName(), "2B");
    EXPECT_EQ(assigned.GetName(), "1A3F");
    // With named's old name restored, the assigned element stores exactly the same record.
    named.SetName("1A3F");
    EXPECT_EQ(SavedElement(assigned), SavedElement(named));
}

// Returns a group whose single child has its own line style; child is set to that child, which the
// group holds.
std::unique_ptr<TElement> GroupWithLineStyledChild(TElement*& child) {
    auto group = std::make_unique<TElement>();
    child = AddChild(*group, std::make_unique<TElement>());
    child->SetStyle(std::make_unique<TLineStyle>());
    return group;
}

TEST(ElementStyle, SetStylePushesComplexStyleChangesToChildrenButALoadedStyleDoesNot) {
    TElement* child = nullptr;
    auto group = GroupWithLineStyledChild(child);
    group->SetStyle(std::make_unique<TComplexStyle>());
    // The line colour is changed through the group's complex style; SetStyle has made the child
    // follow it.
    group->GetStyle()->GetLineProperties().SetColor(0x00FF00);
    EXPECT_EQ(child->GetStyle()->GetLineProperties().GetColor(), 0x00FF00);

    // The same group as stored: its style comes from the record.
    io::MemoryStream stream(SavedElement(*group));
    // child now points into a second, fresh group, whose style is replaced by the one in the
    // record.
    auto loaded = GroupWithLineStyledChild(child);
    loaded->LoadFromStream(stream);
    loaded->GetStyle()->GetLineProperties().SetColor(0x0000FF);
    // A change to the loaded style does not reach the child, which keeps its colour of 0.
    EXPECT_EQ(child->GetStyle()->GetLineProperties().GetColor(), 0);
}

TEST(ElementNotices, ShowInDetailListNotifiesOnlyOnChange) {
    TCADViewData document;
    // The element is inserted into a document, so its changes are reported to that document.
    TElement& e = *document.InsertElement(std::make_unique<TElement>());
    test::TNoticeRecorder recorder(document);
    // The value already reads false, so this call changes nothing; only the next call changes it
    // and the third repeats it, which gives exactly one notice.
    e.SetShowInDetailList(false);
    e.SetShowInDetailList(true);
    e.SetShowInDetailList(true);
    EXPECT_EQ(recorder.notices, std::vector<std::string>{"changed 1"});
}

} // namespace
