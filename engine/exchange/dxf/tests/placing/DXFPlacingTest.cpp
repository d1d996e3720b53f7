// The import into a drawing shown in a real view: one undo step at the view's
// centre, and nothing changed by a failed or refused import.

#include "support/ServiceFixture.h"
#include "../DXFImportTestUtil.h"
#include "../DXFTestFiles.h"

#include "exchange/dxf/DXFColors.h"
#include "exchange/dxf/DXFError.h"
#include "exchange/dxf/DXFImport.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace zor;
using namespace zor::test;

namespace {

class DXFPlacingTest : public ServiceTest {
protected:
    void Import(const std::string& path) {
        TDXFImport import(path, *service, view.GetCenter());
        import.Import();
        EXPECT_FALSE(import.TakeGroup());
    }

    // Every element of the drawing listed by exactly one layer.
    void ExpectEachOnOneLayer() {
        std::unordered_set<const TElement*> listed;
        for (int i = 0; i < document.GetLayers().Count(); ++i)
            for (const TElement* element : Layer(i)->GetElements().Items())
                EXPECT_TRUE(listed.insert(element).second) << "listed twice";
        EXPECT_EQ(listed.size(), static_cast<std::size_t>(document.GetElements().Count()));
    }
};

// Ten file layers onto the three the drawing has; the group of five lines goes
// in whole on layer 0, and out whole again by one undo.
TEST_F(DXFPlacingTest, OneUndoStepAtTheViewCentre) {
    TElement* before = Put(std::make_unique<TElement>(&document), 1);
    view.SetCenter(MakeCADPoint(40, 30));
    const std::int32_t steps = service->History().Count();

    Import(DXFFixture("layers.dxf"));

    ASSERT_EQ(service->History().Count(), steps + 1);
    ASSERT_EQ(service->Selection().Count(), 1);
    TElement& group = *service->Selection().Items()[0];
    EXPECT_EQ(group.GetName(), DXFFixture("layers.dxf"));
    EXPECT_EQ(group.GetChildren().Count(), 5);
    EXPECT_EQ(document.GetElements().Count(), 1 + 1 + 5);
    const TCADPoint centre = CADRectCenter(group.GetRect());
    const double aperture = view.PixelsToWorld(10);
    EXPECT_NEAR(centre.X, 40, aperture);
    EXPECT_NEAR(centre.Y, 30, aperture);
    EXPECT_EQ(group.GetLayer(), Layer(0));
    for (const TElement* child : group.GetChildren().Items()) {
        EXPECT_EQ(child->GetLayer(), Layer(0));
        EXPECT_EQ(child->GetDocument(), &document);
    }
    ExpectEachOnOneLayer();
    EXPECT_EQ(Layer(0)->GetName(), "0");
    EXPECT_EQ(Layer(2)->GetName(), "L1");
    EXPECT_EQ(Layer(2)->GetDefaultStyle().GetLineProperties().GetColor(), DXFColor(2));

    service->History().Undo();
    ASSERT_EQ(document.GetElements().Count(), 1);
    EXPECT_EQ(document.GetElements().GetItem(0), before);
    ExpectEachOnOneLayer();
    EXPECT_EQ(Layer(2)->GetName(), "L1") << "layers are named outside the undo step";

    service->History().Redo();
    EXPECT_EQ(document.GetElements().Count(), 7);
    ExpectEachOnOneLayer();
}

// Inserts and entities drawn alike share styles: undone, the import leaves
// no element; redone and then changed, each element changes alone.
TEST_F(DXFPlacingTest, BlocksAndAlikeEntitiesUndoAndRedoWhole) {
    TempFolder folder;
    Import(folder.Write("alike.dxf", AlikeEntitiesDXF()));
    ASSERT_EQ(document.GetElements().Count(), 1 + 2 * 3 + 2);
    const std::vector<std::uint8_t> imported = Bytes();

    service->History().Undo();
    EXPECT_EQ(document.GetElements().Count(), 0);
    service->History().Redo();
    EXPECT_EQ(Bytes(), imported);
    ExpectEachOnOneLayer();

    TElement& group = *service->Selection().Items()[0];
    TElement& line = *group.GetChildren().GetItem(2);
    line.GetStyle()->GetLineProperties().SetColor(0x123456);
    EXPECT_EQ(group.GetChildren().GetItem(3)->GetStyle()->GetLineProperties().GetColor(), DXFColor(3));
    service->History().Undo();
    EXPECT_EQ(document.GetElements().Count(), 0);
}

// A text of 2.5 millimetres, 10 pixels, which is no whole point size: the
// drawing saved, read back and saved again gives the same bytes.
TEST_F(DXFPlacingTest, AnImportedTextSavesReadsAndSavesAlike) {
    Import(DXFFixture("text_height_not_whole_points.dxf"));
    ASSERT_EQ(document.GetElements().Count(), 2);
    const std::vector<std::uint8_t> saved = Bytes();
    io::MemoryStream stream(saved);
    document.LoadFromStream(stream);
    EXPECT_EQ(Bytes(), saved);
}

TEST_F(DXFPlacingTest, FailedRefusedOrEmptyImportsChangeNothing) {
    Put(std::make_unique<TElement>(&document));
    TempFolder folder;
    const std::string tables =
        DXFLines({"0", "SECTION", "2", "TABLES", "0", "LAYER", "2", "FILE0", "62", "-1", "0", "ENDSEC"});
    const std::string line = DXFLines({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"});
    struct TCase {
        const char* name;
        std::string bytes;
        bool disabled = false;
        bool fails = false;
    };
    const TCase cases[] = {
        // Layers read and a line made before a polyline without its end.
        {"damaged",
         tables + DXFLines({"0", "SECTION", "2", "ENTITIES"}) + line +
             DXFLines({"0", "POLYLINE", "0", "VERTEX", "10", "0", "20", "0", "0", "LINE", "0", "ENDSEC"}),
         false, true},
        {"version", ReadWholeFile(DXFFixture("mixed_r2007.dxf")), false, true},
        // A whole line read from a file that ends before its end marker.
        {"cut short", tables + DXFLines({"0", "SECTION", "2", "ENTITIES"}) + line, false, true},
        {"disabled", tables + DXFLines({"0", "SECTION", "2", "ENTITIES"}) + line + DXFLines({"0", "ENDSEC"}), true},
        {"nothing to place",
         DXFLines({"0", "SECTION", "2", "ENTITIES", "0", "POINT", "10", "0", "20", "0", "0", "ENDSEC", "0", "EOF"})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = Bytes();
        const std::int32_t steps = service->History().Count();
        service->SetEnabledEdit(!c.disabled);
        const std::string path = folder.Write("case.dxf", c.bytes);
        if (c.fails)
            EXPECT_THROW(Import(path), TDXFError);
        else
            Import(path);
        service->SetEnabledEdit(true);
        EXPECT_EQ(Bytes(), bytes);
        EXPECT_EQ(service->History().Count(), steps);
        EXPECT_EQ(service->RemovedElements().Count(), 0);
        EXPECT_EQ(Layer(0)->GetCapture(), true);
    }
}

} // namespace
