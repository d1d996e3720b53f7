/*
 * Tests how TCADViewData inserts, detaches and erases elements, and how its notice service reports
 * these changes to listeners. Each test builds a Drawing and calls InsertElement with a
 * TElementPlace that can name a layer, a parent, a label owner, list and layer positions, and
 * whether IDs are kept. Recorders collect notices as strings that pair an event with an element
 * ID, so the expected sequences also fix the order in which IDs are given out. Later tests cover
 * refused places, labels, nested notice holds that delay the grid's rebuild, and listeners that
 * change subscriptions while a notice is being delivered.
 */
#include "support/DocumentElements.h"
#include "NoticeRecorder.h"

#include "io/MemoryStream.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/Layer.h"
#include "model/elements/ElementFactory.h"
#include "model/elements/LabelElement.h"
#include "model/grid/GridElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

using Strings = std::vector<std::string>;

// Fixture: a document with two empty layers, which Layer(0) and Layer(1) read back by index.
struct Drawing {
    Drawing() {
        for (int i = 0; i < 2; ++i)
            document.GetLayers().Add(new TLayer(&document));
    }
    TLayer* Layer(int index) { return document.GetLayers().GetItem(index); }

    // A group of two members, not in any document yet.
    std::unique_ptr<TElement> Group() {
        // The group and its members have no ID or layer yet; InsertElement gives both to every one
        // of them.
        auto group = std::make_unique<TElement>(&document);
        group->SetKind(etElement);
        group->AddChild(std::make_unique<TElement>(&document));
        group->AddChild(std::make_unique<TElement>(&document));
        return group;
    }

    TCADViewData document;
};

TEST(DocumentDoor, AGroupComesWithItsMembersAndEveryListenerHearsOfEachInPlace) {
    Drawing d;
    TNoticeRecorder first(d.document);
    TNoticeRecorder second(d.document);
    // What a listener sees of an element it hears of: the element is complete.
    struct : IDocumentListener {
        void ElementAdded(TElement& e) override { layers.push_back(e.GetLayer() != nullptr); }
        std::vector<bool> layers;
    } placed;
    d.document.Notices().Subscribe(placed);

    // Members are numbered and listed before their group: they get IDs 1 and 2 and the group gets
    // 3, so the next free ID is 4.
    TElement* group = d.document.InsertElement(d.Group(), {.layer = d.Layer(1)});
    const std::vector<TElement*> members = group->GetChildren().Items();
    EXPECT_EQ(d.document.GetElements().Items(), (std::vector<TElement*>{members[0], members[1], group}));
    EXPECT_EQ(d.Layer(1)->GetElements().Count(), 3);
    // For each added notice, placed records whether the element already had a layer, so three
    // trues show each layer was set before its notice went out.
    EXPECT_EQ(placed.layers, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(d.document.FindElement(3), group);
    EXPECT_EQ(d.document.GetNextID(false), 4);

    // A member's change is reported under its own ID 1, not under the group's.
    members[0]->Changed();
    const std::unique_ptr<TElement> taken = d.document.DetachElement(group);
    EXPECT_EQ(taken.get(), group);
    // Detaching announces removals in the same member-first order as the additions, and both
    // recorders get the same sequence.
    for (const TNoticeRecorder* recorder : {&first, &second})
        EXPECT_EQ(recorder->notices,
                  (Strings{"added 1", "added 2", "added 3", "changed 1", "removed 1", "removed 2", "removed 3"}));
    d.document.Notices().Unsubscribe(placed);
}

TEST(DocumentDoor, ADetachedGroupComesBackWithItsIDsItsPlaceAndItsConnections) {
    Drawing d;
    TElement* before = AddToDocument(d.document, d.Layer(0), std::make_unique<TElement>(&d.document));
    // IDs: before is 1, the members 2 and 3, the group 4 and after 5. The connector, inserted with
    // no place, gets 6, goes to the end of the list and is not on layer 0.
    TElement* group = d.document.InsertElement(d.Group(), {.layer = d.Layer(0)});
    TElement* after = AddToDocument(d.document, d.Layer(0), std::make_unique<TElement>(&d.document));
    group->GetConnectionPoints().Add(TCADPoint{});
    auto line = std::make_unique<TConnectorElement>(&d.document);
    line->SetBeginElement(group);
    line->SetEndElement(after);
    auto* connector = static_cast<TConnectorElement*>(d.document.InsertElement(std::move(line), {}));

    const std::vector<TElement*> members = group->GetChildren().Items();
    // Index 1 is the first member's slot, saved so the group can be put back where it was.
    const int index = d.document.GetElements().IndexOf(members[0]);
    std::unique_ptr<TElement> removed = d.document.DetachElement(group);
    EXPECT_FALSE(d.document.HoldsElement(group));
    EXPECT_EQ(d.document.FindElement(4), nullptr);
    EXPECT_EQ(d.document.GetElements().Items(), (std::vector<TElement*>{before, after, connector}));
    EXPECT_EQ(d.Layer(0)->GetElements().Count(), 2);
    EXPECT_EQ(group->GetChildren().Count(), 2) << "members stay with their group";
    EXPECT_EQ(connector->GetBeginElement(), group) << "an element kept aside keeps its connections";

    // index is the list position for the first member and layerIndex its position in the layer.
    // keepID reuses IDs 2 to 4 instead of drawing new ones.
    d.document.InsertElement(std::move(removed),
                             {.layer = d.Layer(0), .index = index, .layerIndex = 1, .keepID = true});
    EXPECT_EQ(d.document.GetElements().GetItem(index + 2), group);
    EXPECT_EQ(d.Layer(0)->GetElements().Items(), (std::vector<TElement*>{before, members[0], members[1], group, after}))
        << "members and group return to their place in the layer too";
    EXPECT_EQ(d.document.FindElement(4), group);
    // With IDs kept, the counter is untouched and still stands at 7, one past the connector's 6.
    EXPECT_EQ(d.document.GetNextID(false), 7);
    // After reinsertion, the group lists the connector whose begin end it is.
    EXPECT_EQ(group->GetConnectors().Items(), std::vector<TElement*>{connector});
}

TEST(DocumentDoor, FreeingEitherSideOfAConnectionLeavesNoReferenceBehind) {
    Drawing d;
    TElement* a = AddToDocument(d.document, d.Layer(0), std::make_unique<TElement>(&d.document));
    TElement* b = AddToDocument(d.document, d.Layer(0), std::make_unique<TElement>(&d.document));
    const auto connect = [&] {
        auto line = std::make_unique<TConnectorElement>(&d.document);
        line->SetBeginElement(a);
        line->SetEndElement(b);
        return static_cast<TConnectorElement*>(d.document.InsertElement(std::move(line), {}));
    };
    // Erasing the connector removes it from the connector lists of both of its ends.
    d.document.EraseElement(connect());
    EXPECT_EQ(a->GetConnectors().Count(), 0);
    EXPECT_EQ(b->GetConnectors().Count(), 0);

    TConnectorElement* kept = connect();
    // Erasing one end clears the connector's reference to that end and leaves the other end in
    // place.
    d.document.EraseElement(a);
    EXPECT_EQ(kept->GetBeginElement(), nullptr);
    EXPECT_EQ(kept->GetEndElement(), b);
    // Saving looks at the ends: nothing freed is touched (the sanitizer build checks).
    io::MemoryStream stream;
    d.document.SaveToStream(stream);
}

TEST(DocumentDoor, APlaceThatIsNotTheDocumentsIsRefusedAndChangesNothing) {
    Drawing d;
    // A second document supplies a layer that belongs elsewhere.
    TCADViewData other;
    auto* foreignLayer = new TLayer(&other);
    other.GetLayers().Add(foreignLayer);
    TElement* listed = AddToDocument(d.document, d.Layer(0), std::make_unique<TElement>(&d.document));
    // stranger is made without a document and is never inserted.
    TElement stranger;
    // IDs so far: listed is 1, the members 2 and 3, and the group 4.
    TElement* member = d.document.InsertElement(d.Group(), {})->GetChildren().GetItem(0);
    const std::vector<TElement*> elements = d.document.GetElements().Items();

    // Each place is refused: a layer of the other document, a parent or label owner this document
    // does not hold, and a place naming both a parent and a label owner.
    const TElementPlace places[] = {
        {.layer = foreignLayer},
        {.parent = &stranger},
        {.labelOwner = &stranger},
        {.parent = listed, .labelOwner = listed},
    };
    for (const TElementPlace& place : places)
        EXPECT_THROW(d.document.InsertElement(std::make_unique<TElement>(), place), std::invalid_argument);
    EXPECT_THROW(d.document.InsertElement(nullptr, {}), std::invalid_argument);
    EXPECT_EQ(d.document.GetElements().Items(), elements);
    // Refused inserts draw no ID, so the counter still reads 5, one past the group's 4.
    EXPECT_EQ(d.document.GetNextID(false), 5);
    // Detaching an element the document does not hold returns null instead of throwing.
    EXPECT_EQ(d.document.DetachElement(&stranger), nullptr);

    // A member with an ID changed by hand is still found under its new one.
    const std::int32_t old = member->GetID();
    member->SetID(40);
    EXPECT_EQ(d.document.FindElement(40), member);
    EXPECT_EQ(d.document.FindElement(old), nullptr);
}

TEST(DocumentDoor, LabelsJoinAndLeaveTheirOwnerAndTheOwnerTellsOfIt) {
    Drawing d;
    TElement* owner = AddToDocument(d.document, d.Layer(0), std::make_unique<TElement>(&d.document));
    TNoticeRecorder recorder(d.document);
    // The document holds the label through its owner, but the label is not listed among the
    // elements.
    TElement* label = d.document.InsertElement(std::make_unique<TLabelElement>(&d.document), {.labelOwner = owner});
    EXPECT_TRUE(d.document.HoldsElement(label));
    EXPECT_EQ(label->GetLabelOwner(), owner);
    EXPECT_EQ(d.document.GetElements().Count(), 1) << "labels are not listed";
    label->Changed();
    std::unique_ptr<TElement> taken = d.document.DetachElement(label);
    EXPECT_EQ(owner->GetLabels().Count(), 0);
    EXPECT_FALSE(d.document.HoldsElement(label));
    // Adding the label is told as a change of the owner (ID 1), then the label's own change comes
    // under ID 2, and detaching it is another change of the owner. No added or removed notice goes
    // out for a label.
    EXPECT_EQ(recorder.notices, (Strings{"changed 1", "changed 2", "changed 1"}));
}

TEST(DocumentNotices, AHoldPutsOffTheGridRebuildUntilItEnds) {
    Drawing d;
    // The grid is inserted before the recorder subscribes, so its own addition, as ID 1, is not
    // recorded.
    auto* grid = static_cast<TGridElement*>(
        d.document.InsertElement(ElementFactory().CreateElement(etGrid, &d.document), {.layer = d.Layer(0)}));
    TNoticeRecorder recorder(d.document);
    // Adds an element marked for the detail list; outside a hold, each such addition gives the
    // grid one more row, as the last check shows.
    const auto symbol = [&] {
        auto element = ElementFactory().CreateElement(etElement, &d.document);
        element->SetShowInDetailList(true);
        d.document.InsertElement(std::move(element), {.layer = d.Layer(0)});
    };
    {
        // Holds nest: ending the inner one releases nothing while the outer one stands.
        const TNoticeHold outer(d.document.Notices());
        {
            const TNoticeHold inner(d.document.Notices());
            symbol();
            symbol();
        }
        EXPECT_EQ(grid->GetRows().Count(), 0);
    }
    EXPECT_EQ(grid->GetRows().Count(), 2);
    // Added notices still go out one by one during the hold, and the single release notice comes
    // only when the outer hold ends.
    EXPECT_EQ(recorder.notices, (Strings{"added 2", "added 3", "released"}));
    // With no hold active, the grid rebuilds at once.
    symbol();
    EXPECT_EQ(grid->GetRows().Count(), 3);
}

TEST(DocumentNotices, AListenerMayLeaveOrJoinFromInsideANotice) {
    Drawing d;
    // On its first notice, Leaver unsubscribes itself and subscribes joiner.
    struct Leaver : IDocumentListener {
        TDocumentNotices* notices = nullptr;
        IDocumentListener* joiner = nullptr;
        int heard = 0;
        void ElementAdded(TElement&) override {
            ++heard;
            notices->Unsubscribe(*this);
            notices->Subscribe(*joiner);
        }
    };
    TNoticeRecorder recorder(d.document);
    TNoticeRecorder late(d.document);
    // late starts out unsubscribed, so it can only hear what comes after leaver subscribes it.
    d.document.Notices().Unsubscribe(late);
    Leaver leaver;
    leaver.notices = &d.document.Notices();
    leaver.joiner = &late;
    d.document.Notices().Subscribe(leaver);
    AddToDocument(d.document, d.Layer(0), std::make_unique<TElement>(&d.document));
    AddToDocument(d.document, d.Layer(0), std::make_unique<TElement>(&d.document));
    // Leaving during a notice takes effect from the next notice on, so leaver hears just one
    // addition.
    EXPECT_EQ(leaver.heard, 1);
    EXPECT_EQ(recorder.notices, (Strings{"added 1", "added 2"}));
    // A listener that joins during a notice does not hear that notice, only later ones.
    EXPECT_EQ(late.notices, Strings{"added 2"});
}

} // namespace
