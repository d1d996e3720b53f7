// Connectors, sockets, grids and embedded objects made through the service,
// attaching a connector's end, titles, and the free connection point check.

#include "support/ServiceFixture.h"

#include "com/Variant.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/grid/GridElement.h"
#include "model/ole/FileChooser.h"
#include "model/ole/OleElement.h"

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

using namespace zor;
using namespace zor::test;

namespace {

// Copies the connector's point array and converts the copy to absolute points; the connector
// itself is not changed.
TCADArrayPoint AbsolutePath(const TElement& connector) {
    TCADArrayPoint points = static_cast<const TSimpleGeometry*>(connector.GetGeometry())->GetPointArray();
    PointsToAbsolute(points);
    return points;
}

TEST_F(ServiceTest, DrawConnectorIsOneUndoStepOfAnUnattachedRoute) {
    TConnectorElement* c = service->DrawConnector(P(0, 0), P(10, 10));
    ASSERT_NE(c, nullptr);
    // The route from (0,0) to (10,10) runs vertically to the middle height 5, across to x = 10 and
    // on up: four points.
    ExpectPoints(AbsolutePath(*c), {P(0, 0), P(0, 5), P(10, 5), P(10, 10)});
    // Line type 0 and colour 0, with both ends unattached.
    EXPECT_EQ(c->GetStyle()->GetLineProperties().GetLineType(), 0);
    EXPECT_EQ(c->GetStyle()->GetLineProperties().GetColor(), 0);
    EXPECT_EQ(c->GetBeginElement(), nullptr);
    EXPECT_EQ(c->GetEndElement(), nullptr);
    ASSERT_EQ(service->History().Count(), 1);
    EXPECT_EQ(service->History().Command(0).GetCaption(), "添加连接线");
    service->History().Undo();
    // Undo takes the connector out of the drawing.
    EXPECT_FALSE(document.HoldsElement(c));

    TConnectorSocketElement* socket = service->DrawConnectorSocket(P(3, 4));
    ASSERT_NE(socket, nullptr);
    ExpectPointNear(socket->GetCenter(), P(3, 4));
    EXPECT_EQ(socket->GetOwnerElement(), nullptr);
    // The socket's add is now the step at index 0, and the undone connector step is no longer
    // listed there.
    EXPECT_EQ(service->History().Command(0).GetCaption(), "添加连接头");
}

TEST_F(ServiceTest, ConnectToMovesOneEndOntoThePointAndAttachesIt) {
    // Each end is tried on a fresh drawing.
    for (const bool begin : {true, false}) {
        SCOPED_TRACE(begin);
        Restart();
        TElement* target = Put(Symbol(P(40, 0), "T"));
        TConnectorElement* c = Put(Connector({P(0, 0), P(0, 5), P(10, 5), P(10, 10)}));
        const auto before = Bytes();
        // The target symbol is centred at (40,0). Its point 0 lies at (30,0), and the chosen end
        // moves onto it.
        ASSERT_TRUE(service->ConnectTo(*c, *target, 0, begin));
        const TCADArrayPoint path = AbsolutePath(*c);
        ExpectPointNear(begin ? path.front() : path.back(), P(30, 0));
        // Only the chosen end moves: the other keeps (10,10) when the begin end is attached, and
        // (0,0) when the end is.
        ExpectPointNear(begin ? path.back() : path.front(), begin ? P(10, 10) : P(0, 0));
        EXPECT_EQ(begin ? c->GetBeginElement() : c->GetEndElement(), target);
        EXPECT_EQ(begin ? c->GetBeginIndex() : c->GetEndIndex(), 0);
        ASSERT_EQ(service->History().Count(), 1);
        EXPECT_EQ(service->History().Command(0).GetCaption(), "连接线");
        service->History().Undo();
        // Undo restores the stored drawing and clears both attachments.
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(c->GetBeginElement(), nullptr);
        EXPECT_EQ(c->GetEndElement(), nullptr);

        // No such point, or no path: refused without a change.
        EXPECT_FALSE(service->ConnectTo(*c, *target, 2, begin));
        // Index 2 is past the symbol's points, -1 is below them, and a connector with no points
        // has no end to move. All three return false.
        EXPECT_FALSE(service->ConnectTo(*c, *target, -1, begin));
        TConnectorElement* empty = Put(Connector({}));
        EXPECT_FALSE(service->ConnectTo(*empty, *target, 0, begin));
        EXPECT_EQ(service->History().Count(), 1);
        // There is still one step, and it stays undone: the refusals neither added a step nor
        // redid or discarded the undone one.
        EXPECT_EQ(service->History().CurrentIndex(), -1);
    }
}

TEST_F(ServiceTest, ValidateConnectionsMarksFreePointsUntilTheHistoryChanges) {
    auto symbol = Plain(RectangleAround(P(0, 0), 10, 5));
    symbol->SetKind(etElement);
    // Three points on the symbol: left at (-10,0), right at (10,0) and top at (0,5).
    for (const TCADPoint& p : {P(-10, 0), P(10, 0), P(0, 5)})
        symbol->GetConnectionPoints().Add(p);
    TElement* s = Put(std::move(symbol));
    auto plug = std::make_unique<TConnectorSocketElement>();
    static_cast<TSimpleGeometry*>(plug->GetGeometry())->SetPointArray({P(0, -5)});
    TConnectorSocketElement* socket = Put(std::move(plug));
    socket->SetOwnerElement(s);
    TConnectorElement* c = Put(Connector({P(0, -5), P(0, -10), P(10, -10), P(10, 0)}));
    // The connector joins the socket's point 0 to the symbol's point 1, so only the symbol's
    // points 0 and 2 are free.
    TSampleDrawing::Attach(*c, socket, 0, s, 1);

    // The socket placed on the symbol does not use one of its points.
    EXPECT_TRUE(service->IsFreeConnection(*s, 0));
    EXPECT_FALSE(service->IsFreeConnection(*s, 1));
    // Marking puts one mark on each free point, here 2. Passing false clears them and returns 0.
    EXPECT_EQ(service->ValidateConnections(true), 2);
    EXPECT_EQ(service->MarkCount(), 2);
    EXPECT_EQ(service->FreeConnectionMarkCount(), 2);
    EXPECT_EQ(service->ValidateConnections(false), 0);
    EXPECT_EQ(service->MarkCount(), 0);

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"add", [&] { service->AddElement(Box(50, 50, 60, 60), "", false); }},
        {"undo", [&] { service->History().Undo(); }},
        {"redo", [&] { service->History().Redo(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(service->ValidateConnections(true), 2);
        // An unrelated mark from the snap template, so each change can be seen to drop only the
        // free-point marks.
        const TMarkHandle other = service->AddMark(service->SnapMarkTemplate(), P(1, 1));
        change();
        EXPECT_EQ(service->FreeConnectionMarkCount(), 0);
        // After any history change (add, undo or redo), the free-point marks are gone but the
        // other mark stays. It is removed before the next round.
        EXPECT_EQ(service->MarkCount(), 1);
        service->RemoveMark(other);
    }
}

TEST_F(ServiceTest, TitlesOfSymbolsConnectorsAndSocketsOnceEach) {
    // Sets a property to "v" and sets the title flag on the last property in the list, which is
    // the one just added.
    const auto property = [](TElement& e, const std::string& name, bool titles) {
        e.GetProperties().SetValue(name, com::Variant::FromString(u"v"));
        e.GetProperties().SetIsTitles(e.GetProperties().GetCount() - 1, titles);
    };
    TElement* a = Put(Symbol(P(0, 0), "A"));
    property(*a, "型号", true);
    property(*a, "Name", true);
    property(*a, "hidden", false);
    property(*a, "", true);
    TElement* plain = Put(Box(0, 0, 1, 1));
    property(*plain, "Other", true);
    TConnectorElement* c = Put(Connector({P(0, 0), P(5, 0)}));
    property(*c, "name", true);
    property(*c, "规格", true);
    // Only titled, non-empty names of symbols and connectors count. "hidden" is not a title, and
    // the empty name and the plain box's "Other" are left out. The connector's "name" adds nothing
    // beside the symbol's "Name".
    EXPECT_EQ(service->AllTitles(), (std::vector<std::string>{"型号", "Name", "规格"}));
    // A second call still gives three, so titles are not repeated across calls.
    EXPECT_EQ(service->AllTitles().size(), 3u);
}

TEST_F(ServiceTest, ElementListGrids) {
    // Before any element exists, no grid is drawn and no step is recorded.
    EXPECT_EQ(service->DrawElementListGrid(P(0, 0)), nullptr);
    EXPECT_EQ(service->History().Count(), 0);

    Put(Symbol(P(0, 0), "A"))->GetProperties().SetValue("Name", com::Variant::FromString(u"A1"));
    // A grid built directly on the document, with all titles checked and laid out with the same
    // measurer, gives the extent the service's grid should have at the origin.
    TGridElement reference(&document);
    reference.UpdateRows();
    reference.GetCheckedTitles() = reference.GetTitles();
    reference.UpdateLayout(&document.GetTextMeasurer());
    const TCADRect laidOut = reference.GetRect();

    TGridElement* grid = service->DrawElementListGrid(P(100, 50));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCheckedTitles(), grid->GetTitles());
    EXPECT_FALSE(grid->GetTitles().empty());
    const TCADRect r = grid->GetRect();
    // The service's grid is that extent moved by the drop point (100,50).
    EXPECT_NEAR(r.Left, laidOut.Left + 100, 1e-9);
    EXPECT_NEAR(r.Top, laidOut.Top + 50, 1e-9);
    EXPECT_EQ(service->GetElementListGridCount(), 1);
    EXPECT_EQ(service->History().Command(0).GetCaption(), "添加");

    // The flag starts off while grids show: setting it off changes nothing.
    service->SetElementListGridVisible(false);
    EXPECT_TRUE(grid->GetVisible());
    service->SetElementListGridVisible(true);
    service->SetElementListGridVisible(false);
    // Only a change to true and then back to false hides the grid.
    EXPECT_FALSE(grid->GetVisible());
}

// A delete drops from a grid the titles only the deleted elements had; Undo
// gives them back where they were and as checked as they were.
TEST_F(ServiceTest, UndoOfADeleteOrCutGivesAGridItsTitlesBack) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut);
        Restart();
        Put(Symbol(P(0, 0), "A"))->GetProperties().SetValue("Name", com::Variant::FromString(u"A1"));
        TElement* b = Put(Symbol(P(30, 0), "B"));
        b->GetProperties().SetValue("Comment", com::Variant::FromString(u"B1"));
        b->GetProperties().SetValue("Name", com::Variant::FromString(u"B1"));
        TGridElement* grid = service->DrawElementListGrid(P(100, 50));
        ASSERT_NE(grid, nullptr);
        const std::vector<std::string> titles = grid->GetTitles();
        // A has Name, and B has Comment and Name, so the grid lists two titles.
        ASSERT_EQ(titles.size(), 2u);
        const auto before = Bytes();
        Select({b});
        cut ? service->Cut() : service->Delete();
        // Removing b drops Comment, which only b had. Name stays because A has it too.
        EXPECT_EQ(grid->GetTitles(), std::vector<std::string>{"Name"});
        service->History().Undo();
        EXPECT_EQ(grid->GetTitles(), titles);
        EXPECT_EQ(grid->GetCheckedTitles(), titles);
        EXPECT_EQ(Bytes(), before);
        service->History().Redo();
        // Redo drops Comment again, so the checked list is back to Name alone.
        EXPECT_EQ(grid->GetCheckedTitles(), std::vector<std::string>{"Name"});
    }
}

// The grid count is kept rather than counted: each way grids come and go
// must leave it equal to a count of the listed grids.
TEST_F(ServiceTest, TheGridCountFollowsEveryEdit) {
    Put(Symbol(P(0, 0), "A"))->GetProperties().SetValue("Name", com::Variant::FromString(u"A1"));
    TElement* box = Put(Box(-50, -50, -40, -40));
    // Counts grid-kind entries in the document's element list, independently of the count the
    // service keeps.
    const auto listed = [&] {
        return static_cast<int>(std::count_if(document.GetElements().Items().begin(), document.GetElements().Items().end(),
                                              [](const TElement* element) { return element->GetKind() == etGrid; }));
    };
    TGridElement* grid = nullptr;
    std::vector<std::uint8_t> saved;
    const struct {
        const char* step;
        std::function<void()> run;
        int grids;
    } steps[] = {
        {"add", [&] { grid = service->DrawElementListGrid(P(100, 50)); }, 1},
        {"paste",
         [&] {
             Select({grid});
             service->Copy();
             service->Paste();
         },
         2},
        {"group",
         [&] {
             // Grouping the grid with the box leaves two grids in both counts.
             Select({grid, box});
             service->Combination();
         },
         2},
        {"delete the group", [&] { service->Delete(); }, 1},
        {"undo", [&] { service->History().Undo(); }, 2},
        {"redo", [&] { service->History().Redo(); }, 1},
        {"save", [&] { saved = Bytes(); }, 1},
        {"undo everything",
         [&] {
             // Undoing back to the start removes both grids, although "save" took its bytes while
             // one grid was present.
             while (!service->History().NothingToUndo())
                 service->History().Undo();
         },
         0},
        {"open the saved drawing",
         [&] {
             service->Selection().Clear();
             io::MemoryStream stream(saved);
             // Loading the saved bytes brings back the one grid present when they were taken. The
             // selection is cleared first, so it holds no element from before the load.
             document.LoadFromStream(stream);
         },
         1},
        {"clear", [&] { Restart(); }, 0},
    };
    // Each step runs on the state the earlier ones left, and both counts must equal that step's
    // expected number.
    for (const auto& s : steps) {
        s.run();
        EXPECT_EQ(service->GetElementListGridCount(), s.grids) << s.step;
        EXPECT_EQ(listed(), s.grids) << s.step;
    }
}

// Answers one file, or cancels.
class TChooser final : public IFileChooser {
public:
    // A set file is returned as the choice; an empty value stands for a cancelled dialog.
    std::optional<std::string> ChooseFileToOpen(const std::string&) override { return file; }
    std::optional<std::string> file;
};

TEST_F(ServiceTest, OleElementsEmbedTheChosenFileAndCancelAddsNothing) {
    TChooser chooser;
    service.reset();
    // The service is rebuilt with only a file chooser among its object services.
    service = std::make_unique<TEditService>(view, TOleServices{&chooser, nullptr, nullptr});
    // With no file chosen, nothing is added, recorded or removed.
    EXPECT_EQ(service->DrawOleElement(P(0, 0)), nullptr);
    EXPECT_EQ(service->History().Count(), 0);
    EXPECT_EQ(service->RemovedElements().Count(), 0);

    QTemporaryDir folder;
    chooser.file = folder.filePath("note.txt").toStdString();
    std::ofstream(*chooser.file) << "hello";
    TOLEElement* ole = service->DrawOleElement(P(10, 20));
    ASSERT_NE(ole, nullptr);
    EXPECT_TRUE(ole->GetContainer().HasObject());
    EXPECT_TRUE(document.HoldsElement(ole));
    // The new element refers back to the service that made it. Destroying the service sets that
    // link to null, so the element does not keep pointing at a destroyed service.
    EXPECT_EQ(ole->GetEditService(), service.get());
    EXPECT_EQ(service->History().Count(), 1);
    service.reset();
    EXPECT_EQ(ole->GetEditService(), nullptr);
}

} // namespace
