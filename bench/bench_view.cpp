// Rebuilding the view's picture of a full sheet: 10,000 symbols (three lines,
// a circle, a text and two connection points each) and 2,000 connectors on
// one layer, in a 1920 x 1080 view at display scale 1, with page and grid.
// The document is as a file leaves it: every element, group members too, in
// the document's list and in its layer's list, so a refresh paints each group
// in both passes and each member also on its own.

#include "model/AreaStyle.h"
#include "model/CADGeometries.h"
#include "model/CADViewData.h"
#include "model/ComplexStyle.h"
#include "model/ConnectorElement.h"
#include "model/Element.h"
#include "model/Layer.h"
#include "model/LineStyle.h"
#include "view/CADDrawGeometry.h"
#include "view/CADView.h"
#include "view/CADViewPort.h"

#include <QApplication>
#include <QStyle>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

using namespace zor;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kColumns = 125;
constexpr int kRows = 80; // 10,000 symbols
constexpr int kConnectors = 2000;
// A grid cell in millimetres: the sheet is 480 x 270 mm, 4 pixels per millimetre.
constexpr double kCellWidth = 480.0 / kColumns;
constexpr double kCellHeight = 270.0 / kRows;

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench_view";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the program ends with it.
    static QApplication* app = nullptr;
    if (!app) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
    }
}

template <class G>
std::unique_ptr<G> Shape(TCADArrayPoint stored)
{
    auto geometry = std::make_unique<G>();
    geometry->SetPointArray(stored);
    return geometry;
}

std::unique_ptr<TStyle> LineStyle(std::int32_t color)
{
    auto style = std::make_unique<TLineStyle>();
    style->GetLineProperties().SetColor(color);
    return style;
}

struct Sheet {
    Sheet()
    {
        layer = new TLayer(&document);
        layer->SetName("0");
        layer->SetVisible(true);
        layer->SetPrinted(true);
        document.GetLayers().Add(layer);
        document.SetPageWidth(480);
        document.SetPageHeight(270);
        // As a load does: no parts-list update per symbol added.
        auto notice = std::move(document.GetElements().OnChange);
        document.GetElements().OnChange = nullptr;

        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const double x = column * kCellWidth + 0.4;
                const double y = row * kCellHeight + 0.4;
                auto symbol = std::make_unique<TElement>(&document);
                symbol->SetKind(etElement);
                symbol->SetStyle(std::make_unique<TComplexStyle>());
                symbol->GetConnectionPoints().Add(MakeCADPoint(-1.4, 0));
                symbol->GetConnectionPoints().Add(MakeCADPoint(1.4, 0));
                TElement* group = Add(std::move(symbol), nullptr);
                Member(group, Shape<TPolyLineGeometry>({{x, y, 0}, {2.8, 0, 0}}), LineStyle(0x000000));
                Member(group, Shape<TPolyLineGeometry>({{x, y, 0}, {0, 2.4, 0}}), LineStyle(0x000000));
                Member(group, Shape<TPolyLineGeometry>({{x, y + 2.4, 0}, {2.8, 0, 0}, {2.8, -2.4, 0}}),
                       LineStyle(0x800000));
                auto fill = std::make_unique<TAreaStyle>();
                fill->GetAreaProperties().SetFillType(0);
                fill->GetAreaProperties().SetColor(0xE0F0FF);
                Member(group, Shape<TCircleGeometry>({{x + 1.4, y + 1.2, 0}, {0.8, 0, 0}}), std::move(fill));
                auto text = std::make_unique<TTextGeometry>();
                text->SetPointArray({{x + 1.4, y + 1.2, 0}, {0, 0.8, 0}, {-1.4, 0, 0}});
                text->SetText("K" + std::to_string(row * kColumns + column));
                auto textStyle = std::make_unique<TComplexStyle>();
                textStyle->GetLineProperties().SetLineType(9);
                textStyle->GetTextProperties().GetFont().SetSize(6);
                Member(group, std::move(text), std::move(textStyle));
            }
        }
        for (int i = 0; i < kConnectors; ++i) {
            const double x = 5 + (i * 37 % 460);
            const double y = 5 + (i * 53 % 260);
            const double run = 6 + i % 7;
            const double rise = 5 + i % 5;
            auto connector = std::make_unique<TConnectorElement>(&document);
            connector->SetGeometry(
                Shape<TPolyLineGeometry>({{x, y, 0}, {run, 0, 0}, {run, rise, 0}, {14, rise, 0}}));
            connector->SetStyle(LineStyle(0x0000C0));
            Add(std::move(connector), nullptr);
        }
        document.GetElements().OnChange = std::move(notice);
    }

    TElement* Add(std::unique_ptr<TElement> element, TElement* group)
    {
        TElement* e = element.release();
        e->SetID(document.GetNextID(true));
        if (group) {
            e->SetParent(group);
            group->GetChildren().Add(e);
        }
        document.GetElements().Add(e);
        layer->AddElement(e);
        return e;
    }

    void Member(TElement* group, std::unique_ptr<TGeometry> geometry, std::unique_ptr<TStyle> style)
    {
        auto member = std::make_unique<TElement>(&document);
        member->SetGeometry(std::move(geometry));
        member->SetStyle(std::move(style));
        Add(std::move(member), group);
    }

    TCADViewData document;
    TLayer* layer = nullptr;
};

Sheet& TheSheet()
{
    EnsureApplication();
    static Sheet sheet;
    return sheet;
}

// A shown view whose client area is 1920 x 1080, centred on the sheet.
struct SheetView {
    SheetView()
    {
        view.SetViewData(&sheet.document);
        const int extent = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
        view.resize(kWidth + extent, kHeight + extent);
        view.show();
        QApplication::processEvents();
        view.Resize();
        view.SetDisplayScale(1);
        view.SetCenter(MakeCADPoint(240, 135));
    }

    // First: it brings the application that widgets need.
    Sheet& sheet = TheSheet();
    TCADView view;
};

using Clock = std::chrono::steady_clock;

double SecondsPerIteration(const benchmark::State& state, Clock::time_point started)
{
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0;
}

// Per picture, from the single-paint run, for the refresh's ratio.
double singlePaintSeconds = 0;

// The floor: each group and connector painted once onto the same buffer,
// without page, grid, sorting or visibility tests.
void BM_PaintSheetOnce(benchmark::State& state)
{
    SheetView sheetView;
    TCADView& view = sheetView.view;
    QImage& buffer = view.BackBuffer();
    const auto started = Clock::now();
    for (auto _ : state) {
        buffer.fill(Qt::white);
        auto painter = TDrawGeometry::CreateForBitmap(buffer, view.GetViewPort(), dmNormal);
        for (TElement* element : TheSheet().document.GetElements().Items())
            if (!element->GetParent())
                painter->DrawElement(*element);
        painter.reset();
        benchmark::DoNotOptimize(buffer.constBits());
    }
    singlePaintSeconds = SecondsPerIteration(state, started);
}

void BM_RefreshSheet(benchmark::State& state)
{
    SheetView sheetView;
    TCADView& view = sheetView.view;
    const auto started = Clock::now();
    for (auto _ : state) {
        view.Refresh(true);
        benchmark::DoNotOptimize(view.BackBuffer().constBits());
    }
    state.counters["elements"] = TheSheet().document.GetElements().Count();
    if (singlePaintSeconds > 0)
        state.counters["x_single_paint"] = SecondsPerIteration(state, started) / singlePaintSeconds;
}

} // namespace

BENCHMARK(BM_PaintSheetOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshSheet)->Unit(benchmark::kMillisecond);
