// Printing the full sheet (10,000 symbols, 2,000 connectors) to a PDF file
// at the printer's 1200 pixels per inch: fitted onto one A3 sheet, and at
// real size across the A4 sheets it needs. Every sheet paints the whole
// document.

#include "SheetFixture.h"

#include "view/CADPrinter.h"
#include "view/CADView.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zor;
using namespace zor::bench;

namespace {

constexpr std::int32_t kPaperA3 = 8;

void PrintSheet(benchmark::State& state, std::int32_t paper, bool fitToPaper) {
    Sheet& sheet = TheSheet();
    QTemporaryDir dir;
    if (!dir.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const QString pdf = dir.filePath("sheet.pdf");
    TCADView view;
    view.SetViewData(&sheet.document);
    view.SetPageWidth(sheet.document.GetPageWidth());
    view.SetPageHeight(sheet.document.GetPageHeight());
    view.GetPrinter().SetOutputFileName(pdf.toStdString());
    sheet.document.SetPrintPaperSize(paper);
    sheet.document.SetPrintLandscape(true);
    for (auto _ : state) {
        if (!view.PrintOut(tPrintAll, 0, 0, fitToPaper, "PDF", 1, nullptr, nullptr, 0))
            state.SkipWithError("printing was dropped");
    }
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

BENCHMARK(BM_PrintSheetFittedOnA3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintSheetRealSizeOnA4)->Unit(benchmark::kMillisecond);
