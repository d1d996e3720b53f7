// Printing the full sheet (10,000 symbols, 2,000 connectors) to a PDF file
// at the printer's 1200 pixels per inch: fitted onto one A3 sheet, and at
// real size across the A4 sheets it needs. Every sheet paints the whole
// document. For comparison, the same lines, circles and texts drawn
// straight through QPainter into a PDF of one A3 sheet at 1200 dpi; its run
// comes first and the fitted print reports its ratio to it.

#include "support/SheetFixture.h"

#include "model/document/ConnectorCrossings.h"
#include "view/CADPrinter.h"
#include "view/CADView.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

using namespace zor;
using namespace zor::bench;

namespace {

// Paper value handed to SetPrintPaperSize for the fitted print; the real-size print uses
// TPrinterSettings::kPaperA4 instead.
constexpr std::int32_t kPaperA3 = 8;

// Seconds of one straight QPainter PDF of the sheet, for the ratio.
double baselineSeconds = 0;

// The sheet's shapes in the PDF's device pixels, fitted onto A3 landscape at 1200 dpi.
struct PdfPrimitives {
    // Polylines with their own colours; each one is drawn with a pen set just for it.
    std::vector<std::pair<QPolygonF, QColor>> lines;
    // The hops of connector crossings, upper half circles.
    std::vector<std::pair<QRectF, QColor>> hops;
    std::vector<QRectF> circles;
    std::vector<std::pair<QPointF, QString>> texts;
    // Text height in PDF device pixels, filled in by PreparePdf.
    double fontPixels = 0;
};

PdfPrimitives PreparePdf(const Sheet& sheet, QSizeF page) {
    // The smaller of the two ratios fits the whole page: for a 2000 x 1000 pixel page and a 400 x
    // 100 drawing the ratios are 5 and 10, so the scale is 5 and the drawing spans the full width.
    const double scale =
        std::min(page.width() / sheet.document.GetPageWidth(), page.height() / sheet.document.GetPageHeight());
    // Y is flipped: drawing y = 0 lands on the bottom edge of the page, and larger y moves up.
    const auto device = [&](double x, double y) { return QPointF(x * scale, page.height() - y * scale); };
    // The first stored point is absolute and the rest are offsets from it: {10,20},{5,0} gives
    // (10,20) and (15,20) before scaling.
    const auto absolute = [&](const TGeometry* geometry) {
        const TCADArrayPoint& stored = static_cast<const TSimpleGeometry*>(geometry)->GetPointArray();
        QPolygonF points;
        for (std::size_t i = 0; i < stored.size(); ++i)
            points << (i == 0 ? device(stored[0].X, stored[0].Y)
                              : device(stored[0].X + stored[i].X, stored[0].Y + stored[i].Y));
        return points;
    };
    // Red is taken from the low byte and blue from the third: 0x0000C0 becomes QColor(192, 0, 0).
    const auto color = [](std::int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    PdfPrimitives p;
    // A 6-point size is 6/72 inch, times 25.4 is about 2.12, and that times scale gives pixels.
    p.fontPixels = 6.0 / 72.0 * 25.4 * scale;
    for (TElement* element : sheet.document.GetElements().Items()) {
        // Child elements are skipped here because they are reached through their parents' children
        // below.
        if (element->GetParent())
            continue;
        if (element->GetKind() == etConnector) {
            // As printed: the connector's parts with their hops.
            const QColor line = color(element->GetStyle()->GetLineProperties().GetColor());
            // The crossing geometry is walked with an explicit stack. Collection items are pushed
            // in reverse so they pop in their stored order.
            std::vector<const TGeometry*> parts{&static_cast<TConnectorElement*>(element)->GetCrossings()};
            while (!parts.empty()) {
                const TGeometry* part = parts.back();
                parts.pop_back();
                if (const auto* collection = dynamic_cast<const TGeometries*>(part)) {
                    for (int i = collection->GetCount() - 1; i >= 0; --i)
                        parts.push_back(&collection->GetItem(i));
                } else if (part->GeometryType() == gtArc) {
                    const QPolygonF points = absolute(part);
                    const double r = (points[2].x() - points[0].x()) / 2;
                    p.hops.emplace_back(QRectF(points[0].x(), points[0].y() - r, 2 * r, 2 * r), line);
                } else {
                    p.lines.emplace_back(absolute(part), line);
                }
            }
            continue;
        }
        // Only polyline, circle and text children are kept; any other geometry type adds nothing.
        for (TElement* child : element->GetChildren().Items()) {
            const TGeometry* g = child->GetGeometry();
            if (g->GeometryType() == gtPolyLine) {
                p.lines.emplace_back(absolute(g), color(child->GetStyle()->GetLineProperties().GetColor()));
            } else if (g->GeometryType() == gtCircle) {
                const QPolygonF points = absolute(g);
                const double r = std::hypot(points[1].x() - points[0].x(), points[1].y() - points[0].y());
                p.circles.emplace_back(points[0].x() - r, points[0].y() - r, 2 * r, 2 * r);
            } else if (g->GeometryType() == gtTextGeometry) {
                const auto* text = static_cast<const TTextGeometry*>(g);
                const TCADPoint c = text->GetCenter();
                p.texts.emplace_back(device(c.X, c.Y), QString::fromStdString(text->GetText()));
            }
        }
    }
    return p;
}

void BM_QPainterPdfOnA3(benchmark::State& state) {
    Sheet& sheet = TheSheet();
    QTemporaryDir dir;
    if (!dir.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const QString pdf = dir.filePath("straight.pdf");
    const QPageLayout layout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF());
    const QSizeF page = layout.fullRectPixels(1200).size();
    // Crossings are updated before preparing, so GetCrossings already holds the hops that
    // PreparePdf copies.
    sheet.document.GetConnectorCrossings().Update(sltRoundness);
    const PdfPrimitives p = PreparePdf(sheet, page);
    QFont font;
    font.setFamily(QStringLiteral("DejaVu Sans"));
    // Rounded to whole pixels and never below 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(p.fontPixels))));
    // The clock spans the whole loop, including each writer's creation, rather than the
    // benchmark's own timing.
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Each round makes a new writer and rewrites the same file.
        QPdfWriter writer(pdf);
        writer.setResolution(1200);
        writer.setPageLayout(layout);
        QPainter painter(&writer);
        painter.setFont(font);
        for (const auto& [line, color] : p.lines) {
            painter.setPen(QPen(color, 0));
            painter.drawPolyline(line);
        }
        for (const auto& [box, color] : p.hops) {
            painter.setPen(QPen(color, 0));
            painter.drawArc(box, 0, 180 * 16);
        }
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(QColor(255, 240, 224));
        for (const QRectF& circle : p.circles)
            painter.drawEllipse(circle);
        for (const auto& [at, text] : p.texts)
            painter.drawText(at, text);
        painter.end();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
    // Seconds per round, or 0 if nothing ran. The fitted print reads this, so the baseline must
    // run first, as registered below.
    baselineSeconds = state.iterations() ? spent.count() / static_cast<double>(state.iterations()) : 0;
    state.counters["pdf_MB"] = static_cast<double>(QFileInfo(pdf).size()) / 1e6;
}

void PrintSheet(benchmark::State& state, std::int32_t paper, bool fitToPaper) {
    Sheet& sheet = TheSheet();
    QTemporaryDir dir;
    if (!dir.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const QString pdf = dir.filePath("sheet.pdf");
    TCADView view;
    // The view prints the shared sheet. The paper size and orientation set below stay on the
    // document for later calls.
    view.SetViewData(&sheet.document);
    view.SetPageWidth(sheet.document.GetPageWidth());
    view.SetPageHeight(sheet.document.GetPageHeight());
    view.GetPrinter().SetOutputFileName(pdf.toStdString());
    sheet.document.SetPrintPaperSize(paper);
    sheet.document.SetPrintLandscape(true);
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // A dropped print marks the run as failed, but the loop still goes on.
        if (!view.PrintOut(tPrintAll, 0, 0, fitToPaper, "PDF", 1, nullptr, nullptr, 0))
            state.SkipWithError("printing was dropped");
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
    // Only the fitted print reports the ratio, and only after a baseline ran: 0.9 s against 0.3 s
    // gives 3.
    if (fitToPaper && baselineSeconds > 0 && state.iterations())
        state.counters["vs_qpainter_pdf"] = spent.count() / static_cast<double>(state.iterations()) / baselineSeconds;
    // Counts every element in the document's list, children included.
    state.counters["elements"] = sheet.document.GetElements().Count();
    state.counters["pdf_MB"] = static_cast<double>(QFileInfo(pdf).size()) / 1e6;
}

void BM_PrintSheetFittedOnA3(benchmark::State& state) {
    PrintSheet(state, kPaperA3, true);
}

void BM_PrintSheetRealSizeOnA4(benchmark::State& state) {
    PrintSheet(state, TPrinterSettings::kPaperA4, false);
}

} // namespace

// Registration order matters: this sets baselineSeconds before BM_PrintSheetFittedOnA3 reads it.
BENCHMARK(BM_QPainterPdfOnA3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintSheetFittedOnA3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintSheetRealSizeOnA4)->Unit(benchmark::kMillisecond);
