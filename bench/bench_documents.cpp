// File > Open of the benchmarks' sheet of about 100,000 elements (alone, and
// with a parts list of its symbols) in ZORDraw's main window: from the
// command to the drawing painted in its new window, with the process's
// resident memory growth beside the drawing file's size (compare with
// bench_control_document's load). Then one rectangle added to the open
// sheet: from the mouse release to the element coded and the select tool
// back.

#include "ProgramFixture.h"

#include "ElementCode.h"
#include "FileDialogs.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"

#include "language/LanguageStrings.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>

#include "ResidentMemory.h"

#include <benchmark/benchmark.h>

using namespace zor;

namespace {

using bench::ResidentKiB;

class TAnswer final : public app::IFileDialogs {
public:
    QString path;
    QString OpenFileName(QWidget*, const QString&) override { return path; }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return path; }
};

struct Program {
    bench::TProgramFixture fixture{"documents"};
    QString sheet = fixture.WriteSheet(false);
    QString sheetWithParts = fixture.WriteSheet(true);
    app::TFrmMain& main = fixture.Main();
    TAnswer answer;
    app::TFileDialogsScope scope{answer};
};

Program& TheProgram() {
    static Program program;
    return program;
}

void Open(benchmark::State& state, const QString& path) {
    Program& program = TheProgram();
    program.answer.path = path;
    const long before = ResidentKiB();
    long grown = 0;
    for (auto _ : state) {
        program.main.Commands().Find("ActOpen")->Execute();
        app::TFrmDrawCAD* window = program.main.ActiveDrawingWindow();
        window->Host().View()->repaint();
        state.PauseTiming();
        grown = std::max(grown, ResidentKiB() - before);
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["RSS growth MB"] = static_cast<double>(grown) / 1024;
    state.counters["file MB"] = static_cast<double>(QFile(path).size()) / 1e6;
}

void BM_OpenSheet(benchmark::State& state) {
    Open(state, TheProgram().sheet);
}
BENCHMARK(BM_OpenSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenSheetWithPartsList(benchmark::State& state) {
    Open(state, TheProgram().sheetWithParts);
}
BENCHMARK(BM_OpenSheetWithPartsList)->Unit(benchmark::kMillisecond)->Iterations(5);

// The control alone loading the sheet, its view not shown: the engine's own
// load, whose memory growth the window's is compared with. Run each alone
// (--benchmark_filter), since freed memory is reused by the next.
void BM_LoadSheetInABareControl(benchmark::State& state) {
    Program& program = TheProgram();
    const long before = ResidentKiB();
    long grown = 0;
    for (auto _ : state) {
        QWidget container;
        app::TDrawingHost host;
        host.Create(&container);
        app::Check(host.Checked().LoadFromFile(program.sheet.toStdU16String()));
        state.PauseTiming();
        grown = std::max(grown, ResidentKiB() - before);
        state.ResumeTiming();
    }
    state.counters["RSS growth MB"] = static_cast<double>(grown) / 1024;
}
BENCHMARK(BM_LoadSheetInABareControl)->Unit(benchmark::kMillisecond)->Iterations(5);

void Mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
    QApplication::sendEvent(view, &event);
}

void AddRectangle(benchmark::State& state, bool coded) {
    Program& program = TheProgram();
    program.answer.path = program.sheet;
    program.main.Commands().Find("ActOpen")->Execute();
    app::TFrmDrawCAD* window = program.main.ActiveDrawingWindow();
    if (!coded)
        window->Host().Events().OnElementAfterAdd = nullptr;
    QWidget* view = window->Host().View();
    vecdraft::IVecdraft& control = window->Control();
    for (auto _ : state) {
        state.PauseTiming();
        app::Check(control.SetCurrTool(u"RectangleTool"));
        Mouse(view, QEvent::MouseMove, {100, 100}, Qt::NoButton);
        Mouse(view, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, {160, 140}, Qt::LeftButton);
        state.ResumeTiming();
        Mouse(view, QEvent::MouseButtonRelease, {160, 140}, Qt::NoButton);
        state.PauseTiming();
        app::Check(control.Undo());
        state.ResumeTiming();
    }
    delete window;
}

void BM_AddRectangleToSheet(benchmark::State& state) {
    AddRectangle(state, true);
}
BENCHMARK(BM_AddRectangleToSheet)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same with the window's element-added handler off: the engine's own share.
void BM_AddRectangleToSheetUncoded(benchmark::State& state) {
    AddRectangle(state, false);
}
BENCHMARK(BM_AddRectangleToSheetUncoded)->Unit(benchmark::kMillisecond)->Iterations(10);

// Undo and redo of one rectangle's step on the open sheet, through the
// control as the program's Edit menu calls it: its add (arg 0) or a move
// of it (arg 1).
void BM_UndoRedoOneElementOfSheet(benchmark::State& state) {
    const bool move = state.range(0) == 1;
    Program& program = TheProgram();
    program.answer.path = program.sheet;
    program.main.Commands().Find("ActOpen")->Execute();
    app::TFrmDrawCAD* window = program.main.ActiveDrawingWindow();
    QWidget* view = window->Host().View();
    vecdraft::IVecdraft& control = window->Control();
    app::Check(control.SetCurrTool(u"RectangleTool"));
    Mouse(view, QEvent::MouseMove, {100, 100}, Qt::NoButton);
    Mouse(view, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    Mouse(view, QEvent::MouseMove, {160, 140}, Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, {160, 140}, Qt::NoButton);
    if (move)
        app::Check(control.Inching({4, -3, 0}));
    for (auto _ : state) {
        app::Check(control.Undo());
        app::Check(control.Redo());
    }
    state.counters["steps"] = 2;
    delete window;
}
BENCHMARK(BM_UndoRedoOneElementOfSheet)->ArgName("move")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// Where an add's time goes: the next free code read over every element.
void BM_NextElementCodeOfSheet(benchmark::State& state) {
    Program& program = TheProgram();
    program.answer.path = program.sheet;
    program.main.Commands().Find("ActOpen")->Execute();
    app::TFrmDrawCAD* window = program.main.ActiveDrawingWindow();
    for (auto _ : state)
        benchmark::DoNotOptimize(app::NextElementCode(window->Control(), app::GPropertyCode, QStringLiteral("B1")));
    delete window;
}
BENCHMARK(BM_NextElementCodeOfSheet)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
