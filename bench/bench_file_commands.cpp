// The drawing program's import, preview, check and print commands in its main
// window, through the real control library as the program hosts it: DXF files
// of a quarter, a half and the whole of the import's size limit read through
// File > Import (the drawing window's handler coding what the import adds),
// print preview entered and left on the benchmarks' sheet of about
// 100,000 elements, Check Circuit on that sheet until its message shows, and
// the sheet printed to a PDF file. BM_PrintPdfPeakMemory prints once more in
// a process of its own under /usr/bin/time and reports that process's peak
// resident memory. Dialogs and the file chooser answer at once, so the
// figures are the commands' own.

#include "ProgramFixture.h"

#include "EditCommands.h"
#include "FileDialogs.h"
#include "ElementAccess.h"
#include "ExportCommands.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "ModalRunner.h"
#include "PdfOnlyPrinter.h"

#include "dialogs/PrintDialog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

using namespace zor;

namespace {

constexpr const char* kChildVariable = "ZOR_BENCH_FILE_COMMANDS_CHILD";

// The chooser of the import gives the files set before each use.
class TChosenFiles final : public app::IFileDialogs {
public:
    QStringList multiple;
    QString OpenFileName(QWidget*, const QString&) override { return {}; }
    QStringList OpenFileNames(QWidget*, const QString&) override { return multiple; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

class TRunner final : public app::IModalDialogRunner {
public:
    std::function<int(QDialog&)> answer = [](QDialog&) { return int(QDialog::Accepted); };
    int Run(QDialog& dialog) override { return answer(dialog); }
};

// A DXF file of lines, circles, arcs, light polylines and texts over four
// layers, padded with a comment to exactly size bytes; its entity count.
int WriteDxf(const QString& path, qint64 size) {
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                       "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    for (int i = 0; i < 4; ++i)
        text += "0\nLAYER\n2\nL" + std::to_string(i) + "\n70\n0\n62\n" + std::to_string(i + 1) + "\n6\nCONTINUOUS\n";
    text += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    const std::string tail = "0\nENDSEC\n999\n\n0\nEOF\n";
    int entities = 0;
    for (;; ++entities) {
        const std::string layer = "8\nL" + std::to_string(entities % 4) + "\n";
        const double x = (entities * 37) % 10000 / 10.0;
        const double y = (entities * 91) % 7000 / 10.0;
        char entity[512];
        switch (entities % 5) {
        case 0:
            std::snprintf(entity, sizeof entity, "0\nLINE\n%s10\n%.3f\n20\n%.3f\n11\n%.3f\n21\n%.3f\n", layer.c_str(),
                          x, y, x + 12.5, y + 7.25);
            break;
        case 1:
            std::snprintf(entity, sizeof entity, "0\nCIRCLE\n%s10\n%.3f\n20\n%.3f\n40\n4.5\n", layer.c_str(), x, y);
            break;
        case 2:
            std::snprintf(entity, sizeof entity, "0\nARC\n%s10\n%.3f\n20\n%.3f\n40\n6.0\n50\n15.0\n51\n200.0\n",
                          layer.c_str(), x, y);
            break;
        case 3:
            std::snprintf(entity, sizeof entity,
                          "0\nLWPOLYLINE\n%s90\n4\n70\n0\n10\n%.3f\n20\n%.3f\n10\n%.3f\n20\n%.3f\n10\n%.3f\n20\n%.3f\n"
                          "10\n%.3f\n20\n%.3f\n",
                          layer.c_str(), x, y, x + 5, y, x + 5, y + 5, x, y + 5);
            break;
        default:
            std::snprintf(entity, sizeof entity, "0\nTEXT\n%s10\n%.3f\n20\n%.3f\n40\n2.5\n1\nV%d\n", layer.c_str(), x,
                          y, entities);
            break;
        }
        if (static_cast<qint64>(text.size() + std::strlen(entity) + tail.size()) > size)
            break;
        text += entity;
    }
    // The comment's line takes up what is left.
    const std::size_t padding = static_cast<std::size_t>(size) - text.size() - tail.size();
    text += "0\nENDSEC\n999\n" + std::string(padding, 'x') + "\n0\nEOF\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) != size)
        throw std::runtime_error("Cannot write the DXF file");
    return entities;
}

struct Program {
    Program() {
        main.OpenDrawing(sheet, false);
        sheetWindow = main.ActiveDrawingWindow();
        importWindow = main.NewDrawingWindow();
    }
    void Activate(app::TFrmDrawCAD* window) const {
        window->mdiArea()->setActiveSubWindow(window);
        QApplication::processEvents();
    }
    vecdraft::IVecdraft& Control() const { return main.ActiveDrawingWindow()->Control(); }
    void Click(const char* item) const {
        QAction* action = main.EditCommands()->Item(QString::fromLatin1(item));
        if (!action)
            throw std::runtime_error(std::string("No item ") + item);
        action->trigger();
    }
    QString Folder() const { return QFileInfo(sheet).absolutePath(); }

    bench::TProgramFixture fixture{"file_commands"};
    app::TFrmMain& main = fixture.Main();
    QString sheet = fixture.WriteSheet(false);
    app::TFrmDrawCAD* sheetWindow = nullptr;
    app::TFrmDrawCAD* importWindow = nullptr;
    TRunner runner;
    app::TModalDialogRunnerScope scope{runner};
    TChosenFiles files;
    app::TFileDialogsScope filesScope{files};
    app::test::TPdfOnlyPrinter printer{Folder() + "/sheet.pdf"};
    app::TPrinterCatalogScope printerScope{printer};
};

Program& TheProgram() {
    static std::unique_ptr<Program> program;
    if (!program) {
        program = std::make_unique<Program>();
        // The windows go while the application object is still there.
        qAddPostRoutine([] { program.reset(); });
    }
    return *program;
}

// One file of range(0) bytes, imported into an empty drawing and undone again
// between the runs.
void BM_ImportDxf(benchmark::State& state) {
    Program& program = TheProgram();
    program.Activate(program.importWindow);
    const qint64 size = state.range(0);
    const QString path = program.Folder() + QStringLiteral("/import%1.dxf").arg(size);
    const int entities = WriteDxf(path, size);
    vecdraft::IVecdraft& control = program.Control();
    std::int32_t elements = 0;
    for (auto _ : state) {
        program.files.multiple = {path};
        program.Click("NDXFfile");
        state.PauseTiming();
        const auto all = app::ElementsOf(control);
        elements = app::CountOf(*all.Get());
        app::Check(control.Undo());
        state.ResumeTiming();
    }
    if (elements < entities)
        state.SkipWithError("The import left out entities");
    state.counters["entities"] = entities;
    state.counters["elements"] = elements;
    state.counters["s/entity"] = benchmark::Counter(
        entities, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportDxf)
    ->Arg(app::TExportCommands::kMaxDxfFileSize / 4)
    ->Arg(app::TExportCommands::kMaxDxfFileSize / 2)
    ->Arg(app::TExportCommands::kMaxDxfFileSize)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Entering and leaving, each timed on its own.
void BM_PrintPreview(benchmark::State& state) {
    Program& program = TheProgram();
    program.Activate(program.sheetWindow);
    const bool enter = state.range(0) == 1;
    // Until the drawing shows the change.
    const auto painted = [&] {
        QApplication::processEvents();
        if (QWidget* view = program.sheetWindow->Host().View())
            view->repaint();
    };
    bool shown = true;
    const auto enterPreview = [&] {
        program.Click("TbtnPrintPreview");
        painted();
        shown = shown && program.sheetWindow->Preview();
    };
    const auto leavePreview = [&] {
        program.Click("TbtnClosePreview");
        painted();
    };
    for (auto _ : state) {
        if (enter) {
            enterPreview();
            state.PauseTiming();
            leavePreview();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            enterPreview();
            state.ResumeTiming();
            leavePreview();
        }
    }
    if (!shown || program.sheetWindow->Preview())
        state.SkipWithError("Preview was not entered or not left");
}
BENCHMARK(BM_PrintPreview)->ArgName("enter")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CheckCircuit(benchmark::State& state) {
    Program& program = TheProgram();
    program.Activate(program.sheetWindow);
    QElapsedTimer shown;
    double toMessage = 0;
    program.runner.answer = [&](QDialog&) {
        toMessage += static_cast<double>(shown.nsecsElapsed()) / 1e6;
        return int(QDialog::Accepted);
    };
    for (auto _ : state) {
        shown.start();
        program.Click("NCheckcircuit");
    }
    program.runner.answer = [](QDialog&) { return int(QDialog::Accepted); };
    state.counters["to message ms"] = toMessage / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CheckCircuit)->Unit(benchmark::kMillisecond)->Iterations(5);

void PrintSheet(Program& program) {
    program.Activate(program.sheetWindow);
    program.runner.answer = [](QDialog& shown) {
        auto& dialog = dynamic_cast<app::TFrmPrintDialog&>(shown);
        dialog.FormShow();
        dialog.btnOkClick();
        return dialog.result();
    };
    program.Click("NPrint");
    program.runner.answer = [](QDialog&) { return int(QDialog::Accepted); };
}

void BM_PrintPdf(benchmark::State& state) {
    Program& program = TheProgram();
    const QString pdf = program.Folder() + "/sheet.pdf";
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(pdf);
        state.ResumeTiming();
        PrintSheet(program);
    }
    if (!QFile::exists(pdf))
        state.SkipWithError("No PDF was written");
    state.counters["pdf KiB"] = static_cast<double>(QFileInfo(pdf).size()) / 1024;
}
BENCHMARK(BM_PrintPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// This program once more with only the print, under /usr/bin/time.
void BM_PrintPdfPeakMemory(benchmark::State& state) {
    if (std::getenv(kChildVariable)) {
        state.SkipWithError("Not inside the measured run");
        return;
    }
    const std::string peakFile = (QDir::tempPath() + QStringLiteral("/zor_bench_print_peak_%1").arg(::getpid())).toStdString();
    const std::string command = std::string(kChildVariable) + "=1 /usr/bin/time -f %M -o " + peakFile +
                                " /proc/" + std::to_string(::getpid()) + "/exe --benchmark_filter='^BM_PrintPdf/' >/dev/null 2>&1";
    long peak = 0;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0 || !std::ifstream(peakFile)) {
            state.SkipWithError("The measured run failed");
            break;
        }
        std::ifstream(peakFile) >> peak;
    }
    std::remove(peakFile.c_str());
    state.counters["peak MiB"] = static_cast<double>(peak) / 1024;
}
BENCHMARK(BM_PrintPdfPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
