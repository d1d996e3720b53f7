// Deleting through the service: connectors go with what they are attached
// to, come back attached once, and nothing leaks when the service ends.

#include "support/ServiceFixture.h"

#include "editing/commands/TransformElementCommand.h"
#include "editing/history/CommandGroup.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/grid/GridElement.h"

#include <QPlainTextEdit>

#include <functional>
#include <string>

using namespace zor;
using namespace zor::test;

namespace {

// One case for the delete tests. selected is what gets selected before Delete, and gone holds
// elements that are not selected but must leave with them. stays must remain in the drawing, and
// connector, begin and end give the attachment that Undo must restore exactly.
struct Drawing {
    std::vector<TElement*> selected;
    std::vector<TElement*> gone; // deleted with them
    std::vector<TElement*> stays;
    TConnectorElement* connector = nullptr;
    TElement* begin = nullptr;
    TElement* end = nullptr;
};

class DeleteTest : public ServiceTest {
public:
    // Puts a connector along the path, then attaches its start to connection point beginIndex of
    // begin and its end to point endIndex of end, so both ends know the connector before any
    // deletion.
    TConnectorElement* Join(const TCADArrayPoint& path, TElement* begin, int beginIndex, TElement* end, int endIndex) {
        TConnectorElement* c = Put(Connector(path));
        TSampleDrawing::Attach(*c, begin, beginIndex, end, endIndex);
        return c;
    }

    // Only the two symbols are selected. The connector from A's point 1 to B's point 0 must still
    // go with them although nothing picks it, and nothing is left to stay.
    Drawing TwoSymbols() {
        TElement* a = Put(Symbol(P(0, 0), "A"));
        TElement* b = Put(Symbol(P(60, 20), "B"));
        TConnectorElement* ab = Join({P(10, 0), P(30, 0), P(30, 20), P(50, 20)}, a, 1, b, 0);
        return {{a, b}, {ab}, {}, ab, a, b};
    }

    // Selected with the connector first, as a rubber band picks them.
    Drawing TwoSymbolsAndTheirStraightConnector() {
        TElement* a = Put(Symbol(P(0, 0), "A"));
        TElement* b = Put(Symbol(P(60, 0), "B"));
        // The connector runs from B back to A, so its begin is B. It is selected itself and also
        // attached to selected symbols, yet it must be deleted and later restored only once.
        TConnectorElement* ba = Join({P(50, 0), P(10, 0)}, b, 0, a, 1);
        return {{ba, b, a}, {ba}, {}, ba, b, a};
    }

    // The socket is an element of its own whose owner is S, and the connector starts at the
    // socket, not at S. Selecting S alone must take the socket and the connector while T stays.
    // Here begin is the socket, which later tests cast back to its type.
    Drawing SymbolWithSocket() {
        TElement* s = Put(Symbol(P(0, 0), "S"));
        auto plug = std::make_unique<TConnectorSocketElement>();
        // The socket's only point, (0, -5), is where the connector's path starts.
        static_cast<TSimpleGeometry*>(plug->GetGeometry())->SetPointArray({P(0, -5)});
        TConnectorSocketElement* socket = Put(std::move(plug));
        socket->SetOwnerElement(s);
        TElement* t = Put(Symbol(P(40, -30), "T"));
        TConnectorElement* c = Join({P(0, -5), P(0, -30), P(30, -30)}, socket, 0, t, 0);
        return {{s}, {socket, c}, {t}, c, socket, t};
    }

    // The connector is attached to the group's first member, not to the group. Deleting the group
    // must therefore find connectors held by its members, while the far symbol O stays.
    Drawing GroupWithOutsideConnector() {
        auto group = std::make_unique<TElement>();
        auto box = Plain(RectangleAround(P(0, 0), 10, 5));
        // The added point at (10, 0) is where the connector's path starts; Join attaches to the
        // member's connection point 0.
        box->GetConnectionPoints().Add(P(10, 0));
        group->AddChild(std::move(box));
        group->AddChild(Plain(RectangleAround(P(0, 20), 5, 5)));
        TElement* g = Put(std::move(group));
        // The member is fetched through the placed group, because box and group were both moved
        // from and their pointers are now empty.
        TElement* child = g->GetChildren().GetItem(0);
        TElement* o = Put(Symbol(P(60, 0), "O"));
        TConnectorElement* c = Join({P(10, 0), P(50, 0)}, child, 0, o, 0);
        return {{g}, {child, c}, {o}, c, child, o};
    }
};

TEST_F(DeleteTest, ConnectorsGoAlongAndComeBackAttachedOnce) {
    struct Case {
        const char* name;
        std::function<Drawing(DeleteTest&)> make;
    };
    // Each case builds its drawing through a member function called on this fixture, so its
    // elements live in the fixture's current document.
    const Case cases[] = {
        {"two symbols and their connector", &DeleteTest::TwoSymbols},
        {"two symbols and their straight connector, all selected", &DeleteTest::TwoSymbolsAndTheirStraightConnector},
        {"a symbol with a socket and the socket's connector", &DeleteTest::SymbolWithSocket},
        {"a group whose member has a connector to outside", &DeleteTest::GroupWithOutsideConnector},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh drawing and history, so the byte snapshots and step counts
        // see only that case.
        Restart();
        const Drawing d = c.make(*this);
        const auto before = Bytes();
        // Delete must add exactly one step, whatever it takes along, so that one Undo brings
        // everything back.
        const int steps = service->History().Count();
        Select(d.selected);

        service->Delete();
        EXPECT_EQ(service->History().Count(), steps + 1);
        for (TElement* e : d.selected)
            EXPECT_FALSE(document.HoldsElement(e));
        for (TElement* e : d.gone)
            EXPECT_FALSE(document.HoldsElement(e));
        for (TElement* e : d.stays)
            EXPECT_TRUE(document.HoldsElement(e));
        const auto deleted = Bytes();

        service->History().Undo();
        // Undo must list the connector once, not once for each restored end or owner, and reattach
        // it to the same two partners.
        EXPECT_EQ(Listed(d.connector), 1);
        EXPECT_EQ(d.connector->GetBeginElement(), d.begin);
        EXPECT_EQ(d.connector->GetEndElement(), d.end);
        EXPECT_TRUE(d.begin->GetConnectors().Contains(d.connector));
        EXPECT_TRUE(d.end->GetConnectors().Contains(d.connector));
        // The whole drawing as stored must match its state before Delete, including the order of
        // elements.
        EXPECT_EQ(Bytes(), before);

        service->History().Redo();
        for (TElement* e : d.gone)
            EXPECT_FALSE(document.HoldsElement(e));
        // Redo deletes again exactly as the first time did. The closing Undo leaves the case's
        // drawing whole before the next Restart.
        EXPECT_EQ(Bytes(), deleted);
        service->History().Undo();
    }
}

TEST_F(DeleteTest, DeletedOwnedSocketHasNoConnectorFieldsRead) {
    // The socket sits in its owner's connector list; it is deleted as a
    // socket, and only real connectors are let go of at their ends.
    const Drawing d = SymbolWithSocket();
    Select({d.selected});
    service->Delete();
    // In this drawing d.begin is the socket. After Delete it names no owner, and Undo gives back
    // both the owner link and its entry in the owner's connector list.
    auto* socket = static_cast<TConnectorSocketElement*>(d.begin);
    EXPECT_EQ(socket->GetOwnerElement(), nullptr);
    service->History().Undo();
    EXPECT_EQ(socket->GetOwnerElement(), d.selected.front());
    EXPECT_TRUE(d.selected.front()->GetConnectors().Contains(socket));
}

TEST_F(DeleteTest, ASelectedSocketAndItsOwnerGoAndComeBack) {
    // The socket's selection mark is only drawn: it joins no owner, so the
    // deletion neither records nor later reads it.
    const Drawing d = SymbolWithSocket();
    TElement* owner = d.selected.front();
    // Both the owner and its socket are selected; before the delete the owner's connector list
    // holds just the socket.
    Select({owner, d.begin});
    EXPECT_EQ(owner->GetConnectors().Count(), 1);
    const auto before = Bytes();
    service->Delete();
    service->History().Undo();
    // After Undo the socket is listed once with its owner, not added a second time for having been
    // selected.
    EXPECT_EQ(owner->GetConnectors().Count(), 1);
    EXPECT_TRUE(owner->GetConnectors().Contains(d.begin));
    service->Selection().Clear();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(DeleteTest, SelectedConnectionPointAloneGoes) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    Select({a});
    // With connection point 1 of the selected symbol picked, Delete removes only that point. The
    // symbol stays, its two points drop to one, and Undo gives the second one back.
    service->Selection().SetSelectedConnectionPoint(1);
    service->Delete();
    EXPECT_TRUE(document.HoldsElement(a));
    EXPECT_EQ(a->GetConnectionPoints().GetCount(), 1);
    service->History().Undo();
    EXPECT_EQ(a->GetConnectionPoints().GetCount(), 2);
}

TEST_F(DeleteTest, WhileTheTextEditorShowsTheKeyDeletesText) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    Select({a});
    view.ShowTextEditor(QRect(10, 10, 100, 30), QFont(), taLeftJustify);
    view.TextEditor().setPlainText("abc");
    QTextCursor cursor = view.TextEditor().textCursor();
    cursor.setPosition(0);
    view.TextEditor().setTextCursor(cursor);
    // While the text editor is shown, Delete acts on its text. With the cursor at 0 it removes the
    // "a" of "abc", leaves the symbol in place and records no step.
    service->Delete();
    EXPECT_EQ(view.TextEditor().toPlainText(), "bc");
    EXPECT_TRUE(document.HoldsElement(a));
    EXPECT_EQ(service->History().Count(), 0);
    // SelectAll also goes to the editor, selecting the text that is left.
    service->SelectAll();
    EXPECT_EQ(view.TextEditor().textCursor().selectedText(), "bc");
    view.HideTextEditor();
}

// The columns only a deleted symbol brought leave the parts list; Undo puts
// them back where they stood, checked or not as they were, as Redo takes
// them again.
TEST_F(DeleteTest, UndoGivesThePartsListTheColumnsTheDeleteTookAway) {
    // Places a symbol at x and gives it each title as a property with the value "x", so the parts
    // list gets one column for each title.
    const auto symbol = [&](double x, const char* name, std::initializer_list<const char*> titles) {
        TElement* made = Put(Symbol(P(x, 0), name));
        for (const char* title : titles)
            made->GetProperties().SetValue(title, com::Variant::FromString(u"x"));
        return made;
    };
    // B alone brings Maker, Size and Weight, and shares Name with A. A alone brings Model, which
    // the list shows after B's titles.
    TElement* b = symbol(0, "B", {"Name", "Maker", "Size", "Weight"});
    symbol(40, "A", {"Name", "Model"});
    TGridElement* grid = service->DrawElementListGrid(P(100, 50));
    ASSERT_NE(grid, nullptr);
    // Size is checked, but only B brings it, so deleting B must drop it from both the titles and
    // the checks.
    grid->GetCheckedTitles() = {"Name", "Size", "Model"};
    grid->UpdateLayout(&document.GetTextMeasurer());
    using Strings = std::vector<std::string>;
    const Strings titles{"Name", "Maker", "Size", "Weight", "Model"};
    ASSERT_EQ(grid->GetTitles(), titles);
    const auto before = Bytes();

    Select({b});
    service->Delete();
    EXPECT_EQ(grid->GetTitles(), (Strings{"Name", "Model"}));
    EXPECT_EQ(grid->GetCheckedTitles(), (Strings{"Name", "Model"}));
    const auto deleted = Bytes();
    // Two rounds show that Undo and Redo can be repeated and still give the same bytes each time.
    for (int round = 1; round <= 2; ++round) {
        service->History().Undo();
        EXPECT_EQ(grid->GetTitles(), titles) << round;
        EXPECT_EQ(grid->GetCheckedTitles(), (Strings{"Name", "Size", "Model"})) << round;
        EXPECT_EQ(Bytes(), before) << round;
        service->History().Redo();
        EXPECT_EQ(Bytes(), deleted) << round;
    }
}

// Every symbol the parts list showed goes, deleted or broken up, and every
// title with it: Undo brings back only the columns that were checked, not
// all of them, so that Undo, then Redo, gives the step's drawing back.
TEST_F(DeleteTest, UndoGivesBackTheChecksOfAPartsListThatLostEveryTitle) {
    using Strings = std::vector<std::string>;
    // Both steps take every listed symbol away from the list: one deletes them, the other breaks
    // them up once group locking is off.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"delete", [&] { service->Delete(); }},
        {"ungroup", [&] {
             service->SetLockElementGroup(false);
             service->UnCombination(0);
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        Restart();
        std::vector<TElement*> symbols;
        for (const double x : {0.0, 40.0}) {
            symbols.push_back(Put(Symbol(P(x, 0), "S")));
            for (const char* title : {"Name", "Maker", "Size"})
                symbols.back()->GetProperties().SetValue(title, com::Variant::FromString(u"x"));
        }
        TGridElement* grid = service->DrawElementListGrid(P(100, 50));
        ASSERT_NE(grid, nullptr);
        // Of the three titles both symbols share, only Maker is checked.
        grid->GetCheckedTitles() = {"Maker"};
        grid->UpdateLayout(&document.GetTextMeasurer());
        const auto before = Bytes();

        Select(symbols);
        step();
        // After either step the list has no titles at all, so nothing of the checks survives in
        // the list itself.
        ASSERT_EQ(grid->GetTitles(), Strings{});
        const auto after = Bytes();
        for (int round = 1; round <= 2; ++round) {
            service->History().Undo();
            // Undo restores the single check that stood before, not every title as checked.
            EXPECT_EQ(grid->GetCheckedTitles(), Strings{"Maker"}) << round;
            EXPECT_EQ(Bytes(), before) << round;
            service->History().Redo();
            EXPECT_EQ(Bytes(), after) << round;
        }
    }
}

TEST_F(DeleteTest, DeletedLabelsAndGroupsAreFreedWithTheService) {
    // Under the leak checker: a label deleted from its owner, a deleted
    // group with members and an added element undone are all freed.
    TElement* a = Put(Symbol(P(0, 0), "A"));
    // Removes A's first label through the service, so the label joins what the service has
    // removed.
    service->DeleteLabel(*a, *a->GetLabels().GetItem(0));
    EXPECT_EQ(a->GetLabels().Count(), 0);
    Select({a});
    service->Delete();
    service->AddElement(Plain(RectangleAround(P(5, 5), 1, 1)), "", false);
    service->History().Undo();
    // The label, the deleted symbol and the undone rectangle each count, so at least three removed
    // elements are held.
    EXPECT_GE(service->RemovedElements().Count(), 3);
    // Destroying the service must free what it held and clear the document's link to it.
    service.reset();
    EXPECT_EQ(document.GetEditService(), nullptr);
}

TEST_F(DeleteTest, FailingCommandLeavesTheHistoryAndTheDrawingAsTheyWere) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    const auto before = Bytes();
    // The second child fails after the first moved the symbol.
    auto group = std::make_unique<TCommandGroup>(*service, "failing");
    group->Add(std::make_unique<TMoveElementCommand>(*service, *a, P(5, 5)));
    // TFailing throws from Execute, after the move in the same group has already run. Its Undo has
    // nothing to take back.
    struct TFailing : TCommand {
        std::string GetCaption() const override { return "fails"; }
        void Execute() override { throw std::runtime_error("broken"); }
        void Undo() override {}
    };
    group->Add(std::make_unique<TFailing>());
    // A reference is kept because the group is moved into the history before it runs.
    TCommandGroup& pushed = *group;
    // The group is pushed first and run afterwards, so the failure must also take it back off the
    // history: the count returns to 0.
    service->History().Add(std::move(group));
    EXPECT_THROW(service->ExecuteGroup(pushed), std::runtime_error);
    EXPECT_EQ(service->History().Count(), 0);
    // The drawing matches its earlier bytes, so the move done before the failure was undone, and
    // the view was never asked to update.
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(view.GetUpdateCount(), 0);
}

} // namespace
