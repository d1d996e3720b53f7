// Document painting: the order of the document's list and of the layers, the
// layers' flags and styles, and the numeric texts of groups, read from a
// recording canvas.

#include "ViewFixture.h"

#include "gdi/RecordingCanvas.h"
#include "io/MemoryStream.h"
#include "model/connectors/ConnectorElement.h"
#include "view/render/CADViewPort.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

class ViewPaintTest : public testing::Test {
protected:
    void SetUp() override {
        ShowView(view, 600, 400);
        view.SetCenter(MakeCADPoint(0, 0));
        view.SetViewData(&drawing.document);
    }

    // Which lines were drawn, in order, by their heights in millimetres.
    std::vector<int> LinesPainted(bool printing = false) {
        canvas.ClearCalls();
        view.PaintDocument(canvas, printing, view.GetViewPort());
        std::map<std::string, int> byY;
        for (int y = -40; y <= 40; ++y)
            byY[std::to_string(view.WorldToWindow(0, y).Y) + ")"] = y;
        std::vector<int> lines;
        for (const std::string& call : canvas.Calls()) {
            if (call.rfind("Polyline ", 0) != 0)
                continue;
            const std::string tail = call.substr(call.rfind(',') + 1);
            const auto found = byY.find(tail);
            lines.push_back(found == byY.end() ? -999 : found->second);
        }
        return lines;
    }

    std::vector<TElement*> Order() const { return drawing.document.GetElements().Items(); }

    TCADView view;
    Drawing drawing;
    gdi::RecordingCanvas canvas{gdi::DeviceCaps::Screen(600, 400)};
};

TEST_F(ViewPaintTest, SortingGroupsByLayerAndKeepsElementsOnNoLayer) {
    TLayer* l0 = drawing.AddLayer("0");
    TLayer* l1 = drawing.AddLayer("1");
    TElement* a = drawing.AddLine(1, l1);
    TElement* b = drawing.AddLine(2, l0);
    // From a file whose layer index does not exist: on no layer.
    TElement* lost = drawing.AddLine(3, nullptr);
    TElement* d = drawing.AddLine(4, l1);
    // A member goes with its group's layer, whatever its own.
    TElement* member = drawing.Add(Element(Shape<TPointGeometry>({{0, 0, 0}}), nullptr), l0, d);
    TElement* e = drawing.AddLine(5, l0);
    // A layer taken out of the document (and hidden, as it is nowhere to be seen).
    TLayer gone(&drawing.document);
    TElement* orphan = drawing.AddLine(6, nullptr);
    gone.AddElement(orphan);

    view.SortElementsByLayer();
    const std::vector<TElement*> expected = {b, e, a, d, member, lost, orphan};
    EXPECT_EQ(Order(), expected);

    // Painting sorts too, paints nothing of the layerless ones, and the next
    // save keeps them.
    EXPECT_EQ(LinesPainted(), (std::vector<int>{2, 5, 1, 4}));
    EXPECT_EQ(Order(), expected);
    io::MemoryStream stream;
    view.SaveToStream(stream);
    stream.Seek(0);
    TCADViewData loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded.GetElements().Count(), 7);
    gone.RemoveElement(orphan);
}

TEST_F(ViewPaintTest, EachElementOnceInTheLayersOrder) {
    TLayer* l0 = drawing.AddLayer("0");
    TLayer* l1 = drawing.AddLayer("1");
    TElement* a = drawing.AddLine(1, l1);
    drawing.AddLine(2, l0);
    drawing.AddLine(3, l1);
    // The layer's own list in another order than the document's.
    l1->GetElements().Move(l1->GetElements().IndexOf(a), 1);

    EXPECT_EQ(LinesPainted(), (std::vector<int>{2, 3, 1}));
}

TEST_F(ViewPaintTest, GroupMembersOnceWhereTheLayerListsThem) {
    TLayer* layer = drawing.AddLayer("0");
    TElement* group = drawing.Add(std::make_unique<TElement>(&drawing.document), layer);
    group->GetConnectionPoints().Add(MakeCADPoint(0, 0));
    drawing.Add(Element(Shape<TPolyLineGeometry>({{-10, 1, 0}, {20, 0, 0}}), LineStyle(0)), layer, group);
    const auto painted = [this] {
        canvas.ClearCalls();
        view.PaintDocument(canvas, false, view.GetViewPort());
        std::vector<std::string> kinds;
        for (const std::string& call : canvas.Calls()) {
            if (call.rfind("Polyline ", 0) == 0)
                kinds.emplace_back("line");
            else if (call.rfind("Pen color=0xFFFFFF width=2", 0) == 0)
                kinds.emplace_back("mark");
        }
        return kinds;
    };
    // Listed after its group: painted on its own, over the group's mark.
    EXPECT_EQ(painted(), (std::vector<std::string>{"mark", "line"}));
    // Listed before it: the group paints it, under the mark.
    layer->GetElements().Move(1, 0);
    EXPECT_EQ(painted(), (std::vector<std::string>{"line", "mark"}));
}

TEST_F(ViewPaintTest, SkipsByElementLayerPrintingAndCanvas) {
    TLayer* shown = drawing.AddLayer("shown");
    TLayer* hidden = drawing.AddLayer("hidden", false, true);
    TLayer* screenOnly = drawing.AddLayer("screen only", true, false);
    drawing.AddLine(1, shown);
    drawing.AddLine(2, shown)->SetVisible(false);
    drawing.AddLine(3, hidden);
    drawing.AddLine(4, screenOnly);
    // Far right of the window: not on the canvas on screen.
    drawing.AddLine(5, shown, 0, 500);

    struct Case {
        const char* name;
        bool printing;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"screen", false, {1, 4}},
        {"printing", true, {1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesPainted(c.printing), c.lines);
    }
}

TEST_F(ViewPaintTest, ConnectionMarksOnScreenOnly) {
    TLayer* layer = drawing.AddLayer("0");
    TElement* symbol = drawing.AddLine(0, layer);
    symbol->GetConnectionPoints().Add(MakeCADPoint(10, 0));

    const auto marks = [this](bool printing) {
        canvas.ClearCalls();
        view.PaintDocument(canvas, printing, view.GetViewPort());
        int pens = 0;
        for (const std::string& call : canvas.Calls())
            pens += call.rfind("Pen color=0xFFFFFF width=2", 0) == 0;
        return pens;
    };
    EXPECT_EQ(marks(false), 1);
    EXPECT_EQ(marks(true), 0);

    // A loose list: only top elements, never marks.
    TElements list;
    TElement* member = drawing.Add(Element(Shape<TPolyLineGeometry>({{0, 30, 0}, {1, 0, 0}}), nullptr), layer, symbol);
    list.Add(symbol);
    list.Add(member);
    canvas.ClearCalls();
    view.PaintElements(canvas, view.GetViewPort(), list);
    int polylines = 0;
    for (const std::string& call : canvas.Calls()) {
        polylines += call.rfind("Polyline", 0) == 0;
        EXPECT_NE(call.rfind("Pen color=0xFFFFFF width=2", 0), 0u) << call;
    }
    EXPECT_EQ(polylines, 2); // the symbol and, through it, its member
}

TEST_F(ViewPaintTest, LayerDefaultStyleOverridesItsElements) {
    TLayer* styled = drawing.AddLayer("styled");
    styled->SetUseDefaultStyle(true);
    styled->GetDefaultStyle().GetLineProperties().SetColor(0x00FF00);
    TLayer* plain = drawing.AddLayer("plain");
    drawing.AddLine(1, styled, 0x0000FF);
    drawing.AddLine(2, plain, 0xFF0000);

    canvas.ClearCalls();
    view.PaintDocument(canvas, false, view.GetViewPort());
    std::vector<std::string> pens;
    for (const std::string& call : canvas.Calls())
        if (call.rfind("Pen ", 0) == 0)
            pens.push_back(call.substr(0, call.find(' ', 4)));
    ASSERT_GE(pens.size(), 2u);
    EXPECT_NE(std::find(pens.begin(), pens.end(), "Pen color=0x00FF00"), pens.end());
    EXPECT_NE(std::find(pens.begin(), pens.end(), "Pen color=0xFF0000"), pens.end());
    EXPECT_EQ(std::find(pens.begin(), pens.end(), "Pen color=0x0000FF"), pens.end());
}

TEST_F(ViewPaintTest, GroupedNumbersHiddenUnlessTheCodeShows) {
    TLayer* layer = drawing.AddLayer("0");
    TElement* group = drawing.AddLine(0, layer);
    struct Case {
        const char* text;
        std::int16_t code;
        bool shown;
    };
    // Byte order: "100000" sorts below "99999", "999991" above it, "" below "0".
    const Case cases[] = {
        {"12", 0, false},     {"12", 1, true},     {"A1", 0, true}, {"0", 0, false},        {"99999", 0, false},
        {"100000", 0, false}, {"999991", 0, true}, {"", 0, true},   {" 7\t\r\n", 0, false}, {"-1", 0, true},
    };
    std::vector<TTextGeometry*> texts;
    for (const Case& c : cases) {
        auto element = Element(Text(c.text), ComplexStyle(0));
        element->SetBConnectorCode(c.code);
        texts.push_back(static_cast<TTextGeometry*>(element->GetGeometry()));
        texts.back()->SetVisible(!c.shown);
        drawing.Add(std::move(element), layer, group);
    }
    // Only grouped elements are touched; other grouped shapes always show.
    auto loose = Element(Text("12"), ComplexStyle(0));
    auto* looseText = static_cast<TTextGeometry*>(loose->GetGeometry());
    looseText->SetVisible(false);
    drawing.Add(std::move(loose), layer);
    auto line = Element(Shape<TPolyLineGeometry>({{0, 0, 0}, {1, 0, 0}}), nullptr);
    auto* lineShape = static_cast<TPolyLineGeometry*>(line->GetGeometry());
    lineShape->SetVisible(false);
    drawing.Add(std::move(line), layer, group);

    view.PaintDocument(canvas, false, view.GetViewPort());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i]->GetVisible(), cases[i].shown) << '"' << cases[i].text << '"';
    EXPECT_FALSE(looseText->GetVisible());
    EXPECT_TRUE(lineShape->GetVisible());

    // A hidden element keeps its flag as it was.
    texts[0]->SetVisible(true);
    group->GetChildren().GetItem(0)->SetVisible(false);
    view.PaintDocument(canvas, false, view.GetViewPort());
    EXPECT_TRUE(texts[0]->GetVisible());
}

TEST_F(ViewPaintTest, RefreshPaintsTheDocumentOnlyWithLayers) {
    int refreshes = 0;
    view.OnViewAfterRefresh = [&refreshes](TCADView*) { ++refreshes; };
    const QPoint at(view.WorldToWindow(0, 0).X, view.WorldToWindow(0, 0).Y);
    const auto pixel = [&] { return view.BackBuffer().pixelColor(at); };

    // No layers: nothing of the document, but a refresh.
    TElement* line =
        drawing.Add(Element(Shape<TPolyLineGeometry>({{-10, 0, 0}, {20, 0, 0}}), LineStyle(0x0000FF, 3)), nullptr);
    view.Refresh(true);
    EXPECT_EQ(refreshes, 1);
    EXPECT_NE(pixel(), QColor(255, 0, 0));

    TLayer* layer = drawing.AddLayer("0");
    drawing.document.InsertElement(drawing.document.DetachElement(line), {.layer = layer, .keepID = true});
    view.Refresh(true);
    EXPECT_EQ(pixel(), QColor(255, 0, 0));

    // Without a document: the page only, and no refresh notice.
    view.SetViewData(nullptr);
    view.Refresh(true);
    EXPECT_EQ(refreshes, 2);
    EXPECT_NE(pixel(), QColor(255, 0, 0));
    view.SetViewData(&drawing.document);

    // Refresh(false) shows the buffer again without repainting it.
    view.Refresh(true);
    ASSERT_EQ(pixel(), QColor(255, 0, 0));
    line->SetVisible(false);
    view.Refresh(false);
    EXPECT_EQ(refreshes, 4);
    EXPECT_EQ(pixel(), QColor(255, 0, 0));
}

} // namespace

namespace {

TEST_F(ViewPaintTest, ConnectorsHopWhereTheyCross) {
    TLayer* layer = drawing.AddLayer("0");
    const auto connector = [&](TCADArrayPoint path) {
        auto element = std::make_unique<TConnectorElement>(&drawing.document);
        element->SetGeometry(Shape<TPolyLineGeometry>(std::move(path)));
        element->SetStyle(LineStyle(0));
        return static_cast<TConnectorElement*>(drawing.Add(std::move(element), layer));
    };
    TConnectorElement* level = connector({{-20, 0, 0}, {40, 0, 0}});
    TConnectorElement* upright = connector({{0, -20, 0}, {0, 40, 0}});

    const auto polylines = [this] {
        canvas.ClearCalls();
        view.PaintDocument(canvas, false, view.GetViewPort());
        int n = 0;
        for (const std::string& call : canvas.Calls())
            n += call.rfind("Polyline ", 0) == 0;
        return n;
    };
    // The level one hops over the upright one: a piece, the hop and a piece.
    EXPECT_EQ(polylines(), 3 + 1);
    ASSERT_EQ(level->GetCrossings().GetCount(), 1);
    // Kept while nothing changes; made again once a connector moved.
    const TGeometry* hops = &level->GetCrossings().GetItem(0);
    EXPECT_EQ(polylines(), 3 + 1);
    EXPECT_EQ(&level->GetCrossings().GetItem(0), hops);
    static_cast<TPolyLineGeometry*>(upright->GetGeometry())->SetFirstPoint(MakeCADPoint(30, -20));
    upright->Changed();
    EXPECT_EQ(polylines(), 1 + 1);
    view.SetSpanLineType(sltCross);
    EXPECT_EQ(polylines(), 1 + 1);
}

} // namespace
