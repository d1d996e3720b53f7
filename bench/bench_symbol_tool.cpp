// The symbol tool: from exec to its painted window, warm, with its resident
// memory then; and one rectangle drawn with the mouse into its work-area
// drawing of about 100,000 elements, until it is coded and the select tool
// is back; and a 5,000-element selection dropped on its user library.
// Run under an X server: xvfb-run -a -s "-screen 0 1280x900x24" build/release/bench/bench_symbol_tool
#include "support/SheetFixture.h"

#include "Commands.h"
#include "ElementAccess.h"
#include "ElementCode.h"
#include "FrmMain.h"
#include "UserLibPane.h"
#include "language/LanguageStrings.h"
#include "registration/RegisterControl.h"

#include "io/MemoryStream.h"
#include "model/elements/ElementTrees.h"
#include "model/styles/ComplexStyle.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QListWidget>
#include <QTreeWidget>

#include <memory>
#include <stdexcept>

#include "BenchMain.h"
#include "ProgramStart.h"

using namespace zor;

namespace {

using namespace zor::bench;

void BM_ToolExecToMainWindow(benchmark::State& state) {
    constexpr const char* kVersion = "DisplayAgree=0\r\nSplashShowSet=1\r\n";
    static const bool warmed = (StartUntil(DataFolder("tool", kVersion), "Tool", "ZORDrawSymbol"), true);
    (void)warmed;
    Measure(state, "Tool", FreshDataFolders("tool", kVersion), "ZORDrawSymbol");
}
BENCHMARK(BM_ToolExecToMainWindow)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)->Apply(RangeStatistics);

// The tool's window with the sheet opened into its work area.
struct ToolWithSheet {
    ToolWithSheet() {
        folder = DataFolder("sheet", "DisplayAgree=0\r\n");
        setenv("ZORDRAW_REGISTRY", (folder / "registry.reg").c_str(), 1);
        std::string error;
        if (!app::RegisterControl(&error))
            throw std::runtime_error(error);
        main = std::make_unique<app::TFrmMain>(app::TFrmMain::TOptions{.dataFolder = folder, .arguments = {}});
        main->resize(1280, 900);
        main->show();
        QApplication::processEvents();
        io::MemoryStream stream;
        SheetOfElements(100000).document.SaveToStream(stream);
        stream.WriteDouble(10);
        const std::vector<std::uint8_t> bytes = stream.TakeBytes();
        const QString sheet = QString::fromStdString((folder / "sheet.zord").string());
        QFile file(sheet);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
            throw std::runtime_error("Cannot write the benchmark's drawing");
        file.close();
        main->OpenDrawing(sheet);
    }
    ~ToolWithSheet() {
        main->close();
        main.reset();
    }
    vecdraft::IVecdraft& Control() const { return main->SymbolToolVecdraft()->Checked(); }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) const {
        QWidget* view = main->SymbolToolVecdraft()->View();
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, buttons, {});
        QApplication::sendEvent(view, &event);
    }

    fs::path folder;
    std::unique_ptr<app::TFrmMain> main;
};

// The rectangle tool chosen, then one drag; undone outside the timing.
void BM_AddOneElementToLargeDrawing(benchmark::State& state) {
    ToolWithSheet tool;
    vecdraft::IVecdraft& control = tool.Control();
    app::TCommand& rectangle = *tool.main->Commands().Find(QStringLiteral("ActRectangle"));
    const app::TCommand& select = *tool.main->Commands().Find(QStringLiteral("ActSelectTool"));
    const std::int32_t before = app::CountOf(*app::ElementsOf(control).Get());
    for (auto _ : state) {
        rectangle.Execute();
        tool.Mouse(QEvent::MouseMove, {200, 200}, Qt::NoButton);
        tool.Mouse(QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            tool.Mouse(QEvent::MouseMove, {200 + 15 * i, 200 + 10 * i}, Qt::LeftButton);
        tool.Mouse(QEvent::MouseButtonRelease, {260, 240}, Qt::NoButton);
        state.PauseTiming();
        if (!select.Checked || app::CountOf(*app::ElementsOf(control).Get()) != before + 1) {
            state.SkipWithError("the rectangle was not added, or the select tool did not come back");
            break;
        }
        app::Check(control.Undo());
        state.ResumeTiming();
    }
    state.counters["elements"] = before;
}
BENCHMARK(BM_AddOneElementToLargeDrawing)->Unit(benchmark::kMillisecond)->Iterations(20);

// The share of the add that finds the next free code.
void BM_NextCodeOfLargeDrawing(benchmark::State& state) {
    ToolWithSheet tool;
    for (auto _ : state)
        benchmark::DoNotOptimize(app::NextElementCode(tool.Control(), app::GPropertyCode, QStringLiteral("B1")));
}
BENCHMARK(BM_NextCodeOfLargeDrawing)->Unit(benchmark::kMillisecond)->Iterations(20);

// A 5,000-element selection dropped on the user library's list: checked,
// drawn into its picture, written and listed; then the folder listed again
// from the disk, as a drawing program does when told of a change.
void BM_DropSelectionOnUserLibrary(benchmark::State& state) {
    const Sheet& sheet = SheetOfElements(5000);
    const std::vector<std::uint8_t> record = TopLevelTemplet(sheet);

    const fs::path folder = DataFolder("userlib", "DisplayAgree=0\r\n");
    fs::create_directories(folder / "Userlib" / "Mine");
    setenv("ZORDRAW_REGISTRY", (folder / "registry.reg").c_str(), 1);
    std::string error;
    if (!app::RegisterControl(&error))
        throw std::runtime_error(error);
    app::TFrmMain main(app::TFrmMain::TOptions{.dataFolder = folder, .arguments = {}});
    main.show();
    QApplication::processEvents();
    app::TUserLibPane& pane = *main.UserLib();
    QTreeWidgetItem* mine = pane.Root()->child(0);
    pane.TvUserLib->setCurrentItem(mine);
    for (auto _ : state) {
        if (!pane.LvUserLibDrop(4, 4, record)) {
            state.SkipWithError("the drop was not kept");
            break;
        }
        pane.TvUserLibChange(mine);
        state.PauseTiming();
        for (const auto& entry : fs::directory_iterator(folder / "Userlib" / "Mine"))
            fs::remove(entry.path());
        pane.TvUserLibChange(mine);
        state.ResumeTiming();
    }
    state.counters["elements"] = double(sheet.document.GetElements().Items().size());
    int selected = 0;
    for (const TElement* element : sheet.document.GetElements().Items())
        selected += element->GetParent() ? 0 : 1;
    state.counters["selected"] = double(selected);
    state.counters["bytes"] = double(record.size());
    main.close();
}
BENCHMARK(BM_DropSelectionOnUserLibrary)->Unit(benchmark::kMillisecond)->Iterations(10);

// In-process steps run on the X server too; the data folders go at the end.
const TBenchMainSetup setup({.ownPlatform = true, .afterRun = RemoveScratchFolder});

} // namespace
