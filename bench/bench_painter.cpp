// Painting a sheet of symbols (three lines, a circle, a text and two
// connection points each) and connectors (their plain paths: no crossings
// computed) into a 1920 x 1080 image at display scale 1, through the painter
// and, for comparison, the same primitives straight through QPainter. Sheets
// of 10,000 to 1,000,000 elements are drawn smaller as they grow, so that
// every element lies on the image and both draw them all. A first paint
// gives every text a new string before each round, so no text width is
// known yet. Goal: the painter at most 0.5 times QPainter, a first paint at
// most 0.6 times.

#include "support/SheetFixture.h"

#include "view/render/CADDrawGeometry.h"
#include "view/render/CADViewPort.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "BenchTimes.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::bench;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void AddChild(TElement& parent, std::unique_ptr<TGeometry> geometry, std::unique_ptr<TStyle> style) {
    auto child = std::make_unique<TElement>();
    child->SetGeometry(std::move(geometry));
    child->SetStyle(std::move(style));
    parent.AddChild(std::move(child));
}

// The same sheet without a document, centred on the origin and drawn
// smaller as it grows so that it stays within the image; the elements are
// held here.
struct LooseSheet {
    explicit LooseSheet(int symbols) {
        const int columns = std::max(kColumns, FittedColumns(symbols));
        const double scale = double(kColumns) / columns;
        const auto s = [scale](double v) { return v * scale; };
        const int rows = (symbols + columns - 1) / columns;
        const int connectors = symbols / 5;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns && row * columns + column < symbols; ++column) {
                const double x = -240 + s(column * kCellWidth + 0.4);
                const double y = -135 + s(row * kCellHeight + 0.4);
                auto symbol = std::make_unique<TElement>();
                symbol->SetKind(etElement);
                symbol->SetStyle(std::make_unique<TComplexStyle>());
                AddChild(*symbol, Shape<TPolyLineGeometry>({{x, y, 0}, {s(2.8), 0, 0}}), LineStyle(0x000000));
                AddChild(*symbol, Shape<TPolyLineGeometry>({{x, y, 0}, {0, s(2.4), 0}}), LineStyle(0x000000));
                AddChild(*symbol,
                         Shape<TPolyLineGeometry>({{x, y + s(2.4), 0}, {s(2.8), 0, 0}, {s(2.8), s(-2.4), 0}}),
                         LineStyle(0x800000));
                auto fill = std::make_unique<TAreaStyle>();
                fill->GetAreaProperties().SetFillType(0);
                fill->GetAreaProperties().SetColor(0xE0F0FF);
                AddChild(*symbol, Shape<TCircleGeometry>({{x + s(1.4), y + s(1.2), 0}, {s(0.8), 0, 0}}),
                         std::move(fill));
                auto text = std::make_unique<TTextGeometry>();
                text->SetPointArray({{x + s(1.4), y + s(1.2), 0}, {0, s(0.8), 0}, {s(-1.4), 0, 0}});
                text->SetText("K" + std::to_string(row * columns + column));
                texts.push_back(text.get());
                auto textStyle = std::make_unique<TComplexStyle>();
                textStyle->GetLineProperties().SetLineType(9);
                textStyle->GetTextProperties().GetFont().SetSize(6);
                AddChild(*symbol, std::move(text), std::move(textStyle));
                symbol->GetConnectionPoints().Add(MakeCADPoint(0, s(1.2)));
                symbol->GetConnectionPoints().Add(MakeCADPoint(s(2.8), s(1.2)));
                elements.push_back(std::move(symbol));
            }
        }
        // Placed as on a page 1 / scale times larger, then scaled.
        const int width = 460 * columns / kColumns;
        const int height = static_cast<int>(rows * kCellHeight) - 10;
        for (int i = 0; i < connectors; ++i) {
            const double x = -240 + s(5 + static_cast<double>(static_cast<long long>(i) * 37 % width));
            const double y = -135 + s(5 + static_cast<double>(static_cast<long long>(i) * 53 % height));
            const double run = s(6 + i % 7);
            const double rise = s(5 + i % 5);
            auto connector = std::make_unique<TConnectorElement>();
            connector->SetGeometry(
                Shape<TPolyLineGeometry>({{x, y, 0}, {run, 0, 0}, {run, rise, 0}, {s(14), rise, 0}}));
            connector->SetStyle(LineStyle(0x0000C0));
            elements.push_back(std::move(connector));
        }
    }

    std::vector<std::unique_ptr<TElement>> elements;
    std::vector<TTextGeometry*> texts;
};

// About that many elements, made once per size.
LooseSheet& TheLooseSheet(int elements) {
    static std::map<int, std::unique_ptr<LooseSheet>> sheets;
    std::unique_ptr<LooseSheet>& sheet = sheets[elements];
    if (!sheet)
        sheet = std::make_unique<LooseSheet>(elements * 5 / 31);
    return *sheet;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

TCADViewPort SheetViewPort() {
    TCADViewPort viewPort(gdi::Rect{0, 0, kWidth, kHeight}, false, 0);
    viewPort.SetCenter(MakeCADPoint(0, 0));
    return viewPort;
}

// The same lines, circles, texts and marks in device pixels, prepared once.
struct Primitives {
    std::vector<std::vector<QPoint>> blackLines, blueLines, connectors;
    std::vector<QRect> circles;
    std::vector<std::pair<QPoint, QString>> texts;
    std::vector<QPoint> marks;
};

Primitives Prepare(const LooseSheet& sheet, const TCADViewPort& viewPort) {
    const auto device = [&](const TCADPoint& p) {
        const TPoint d = viewPort.WorldToWindow(p);
        return QPoint(d.X, d.Y);
    };
    const auto absolute = [&](const TGeometry* geometry) {
        const TCADArrayPoint& stored = static_cast<const TSimpleGeometry*>(geometry)->GetPointArray();
        std::vector<QPoint> points;
        for (std::size_t i = 0; i < stored.size(); ++i)
            points.push_back(
                device(i == 0 ? stored[0] : TCADPoint{stored[0].X + stored[i].X, stored[0].Y + stored[i].Y, 0}));
        return points;
    };
    Primitives p;
    for (const auto& element : sheet.elements) {
        if (element->GetChildren().Count() == 0) {
            p.connectors.push_back(absolute(element->GetGeometry()));
            continue;
        }
        for (TElement* child : element->GetChildren().Items()) {
            const TGeometry* g = child->GetGeometry();
            if (g->GeometryType() == gtPolyLine) {
                (child->GetStyle()->GetLineProperties().GetColor() == 0 ? p.blackLines : p.blueLines)
                    .push_back(absolute(g));
            } else if (g->GeometryType() == gtCircle) {
                const auto points = absolute(g);
                const int r = static_cast<int>(
                    std::lround(std::hypot(points[1].x() - points[0].x(), points[1].y() - points[0].y())));
                p.circles.emplace_back(points[0].x() - r, points[0].y() - r, 2 * r, 2 * r);
            } else if (g->GeometryType() == gtTextGeometry) {
                const auto* text = static_cast<const TTextGeometry*>(g);
                p.texts.emplace_back(device(text->GetCenter()), QString::fromStdString(text->GetText()));
            }
        }
        for (const TCADPoint& cp : element->GetConnectionPoints().GetPointArray()) {
            const TCADPoint c = element->GetCenter();
            p.marks.push_back(device(TCADPoint{c.X + cp.X, c.Y + cp.Y, 0}));
        }
    }
    return p;
}

// The same picture drawn straight with QPainter from prepared primitives:
// the anchor the painter is held against.
void PaintPrimitives(const Primitives& p, QImage& image) {
    QFont font;
    font.setFamily(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(8);
    const QPen black(Qt::black, 0), blue(QColor(0, 0, 128), 0), red(QColor(192, 0, 0), 0);
    // Wide lines with round ends, as the painter's marks have.
    const QPen white(QBrush(Qt::white), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPen markBlue(Qt::blue, 0);
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        // Symbol by symbol, as a paint goes through them.
        std::size_t line = 0, circle = 0, text = 0, mark = 0, blueLine = 0;
        for (std::size_t s = 0; s < p.circles.size(); ++s) {
            painter.setPen(black);
            for (int k = 0; k < 2; ++k, ++line)
                painter.drawPolyline(p.blackLines[line].data(), static_cast<int>(p.blackLines[line].size()));
            painter.setPen(blue);
            painter.drawPolyline(p.blueLines[blueLine].data(), static_cast<int>(p.blueLines[blueLine].size()));
            ++blueLine;
            painter.setPen(black);
            painter.setBrush(QColor(255, 240, 224));
            painter.drawEllipse(p.circles[circle++]);
            painter.drawText(p.texts[text].first, p.texts[text].second);
            ++text;
            for (int k = 0; k < 2; ++k, ++mark) {
                const QPoint m = p.marks[mark];
                painter.setPen(white);
                painter.drawLine(m + QPoint(-3, -3), m + QPoint(3, 3));
                painter.drawLine(m + QPoint(3, -3), m + QPoint(-3, 3));
                painter.setPen(markBlue);
                painter.drawLine(m + QPoint(-2, -2), m + QPoint(2, 2));
                painter.drawLine(m + QPoint(2, -2), m + QPoint(-2, 2));
            }
        }
        painter.setPen(red);
        for (const auto& c : p.connectors)
            painter.drawPolyline(c.data(), static_cast<int>(c.size()));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_QPainterSheet(benchmark::State& state) {
    const LooseSheet& sheet = TheLooseSheet(static_cast<int>(state.range(0)));
    const Primitives p = Prepare(sheet, SheetViewPort());
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    PaintPrimitives(p, image);
    for (auto _ : state)
        PaintPrimitives(p, image);
    state.counters["peak_MB"] = PeakMegabytes();
}

void PaintSheet(const LooseSheet& sheet, const TCADViewPort& viewPort, QImage& image) {
    image.fill(Qt::white);
    auto painter = TDrawGeometry::CreateForBitmap(image, viewPort, dmNormal);
    for (const auto& element : sheet.elements)
        painter->DrawElement(*element);
    painter.reset();
    benchmark::DoNotOptimize(image.constBits());
}

// Each round paints the sheet with the painter and then the same picture
// with QPainter: the ratio is taken in the same process, side by side, on
// both clocks (the benchmark's own time is the pair's).
void BM_PainterSheet(benchmark::State& state) {
    const LooseSheet& sheet = TheLooseSheet(static_cast<int>(state.range(0)));
    const TCADViewPort viewPort = SheetViewPort();
    const Primitives p = Prepare(sheet, viewPort);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // Once before timing, so that every round measures a paint with the
    // texts' widths known: a large sheet takes a single timed round, and the
    // first paint is measured on its own below.
    PaintSheet(sheet, viewPort, image);
    PaintPrimitives(p, image);
    TSpans painter, anchor;
    for (auto _ : state) {
        const TSpanStart ours;
        PaintSheet(sheet, viewPort, image);
        painter.Add(ours);
        const TSpanStart theirs;
        PaintPrimitives(p, image);
        anchor.Add(theirs);
    }
    painter.Report(state, "painter");
    anchor.Report(state, "qpainter");
    painter.ReportAgainst(state, anchor, "qpainter");
    state.counters["goal_x"] = 0.5;
    state.counters["peak_MB"] = PeakMegabytes();
}

// Every text a new string before each round: the painter has measured none
// of them.
void BM_PainterFirstSheet(benchmark::State& state) {
    LooseSheet& sheet = TheLooseSheet(static_cast<int>(state.range(0)));
    const TCADViewPort viewPort = SheetViewPort();
    const Primitives p = Prepare(sheet, viewPort);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    TSpans painter, anchor;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (std::size_t i = 0; i < sheet.texts.size(); ++i)
            sheet.texts[i]->SetText("K" + std::to_string(i) + "." + std::to_string(round));
        state.ResumeTiming();
        const TSpanStart ours;
        PaintSheet(sheet, viewPort, image);
        painter.Add(ours);
        const TSpanStart theirs;
        PaintPrimitives(p, image);
        anchor.Add(theirs);
    }
    painter.Report(state, "painter");
    painter.ReportAgainst(state, anchor, "qpainter");
    state.counters["goal_x"] = 0.6;
}

// Keeps the state and measures texts like any canvas, and draws nothing.
class NullCanvas final : public gdi::Canvas {
public:
    gdi::DeviceCaps GetDeviceCaps() const override { return gdi::DeviceCaps::Screen(kWidth, kHeight); }

protected:
    void StateChanged(StateItem) override {}
    void DoSetPixel(gdi::Point, gdi::Color) override {}
    void DoLine(gdi::Point, gdi::Point) override {}
    void DoPolyline(std::span<const gdi::Point>) override {}
    void DoPolygon(std::span<const gdi::Point>) override {}
    void DoRectangle(const gdi::Rect&) override {}
    void DoFillRect(const gdi::Rect&) override {}
    void DoEllipse(const gdi::Rect&) override {}
    void DoArc(ArcKind, const gdi::Rect&, gdi::Point, gdi::Point) override {}
    void DoTextOut(gdi::Point, const QString&) override {}
    void DoDrawText(const gdi::Rect&, const QString&, unsigned, const gdi::TextBlock&) override {}
    void DoDrawImage(const QImage&, const gdi::Rect&, int) override {}
};

// The painter's own share: the same sheet onto a canvas that draws nothing
// (texts are still measured).
void BM_PainterOnlySheet(benchmark::State& state) {
    const LooseSheet& sheet = TheLooseSheet(static_cast<int>(state.range(0)));
    const TCADViewPort viewPort = SheetViewPort();
    NullCanvas canvas;
    for (auto _ : state) {
        auto painter = TDrawGeometry::CreateForCanvas(canvas, viewPort, dmNormal);
        for (const auto& element : sheet.elements)
            painter->DrawElement(*element);
    }
}

} // namespace

BENCHMARK(BM_QPainterSheet)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterSheet)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterSheet)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterSheet)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterSheet)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterSheet)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterFirstSheet)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterOnlySheet)->Arg(100'000)->Unit(benchmark::kMillisecond);
