// The main window's editing commands on the benchmarks' sheet of about
// 100,000 elements: UpdateCommandStates with all of them selected, the idle
// update handlers alone, one selection change until the menus show it (the
// idle update handlers included), and pasting n symbols into an empty
// drawing, whose time per symbol should stay flat as n grows.
#include "support/SheetFixture.h"

#include "Commands.h"
#include "EditCommands.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"

#include "ElementAccess.h"
#include "SelectionAccess.h"
#include "language/LanguageStrings.h"
#include "registration/RegisterControl.h"

#include "io/MemoryStream.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <unistd.h>

using namespace zor;

namespace {

namespace fs = std::filesystem;

void WriteSheet(bench::Sheet& sheet, const QString& path) {
    io::MemoryStream stream;
    sheet.document.SaveToStream(stream);
    stream.WriteDouble(10);
    const std::vector<std::uint8_t> bytes = stream.TakeBytes();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
        throw std::runtime_error("Cannot write the benchmark's drawing");
}

// A main window with the sheet open in its drawing window, in a data folder of its own.
struct MainWithSheet {
    MainWithSheet() {
        folder = fs::temp_directory_path() / ("zor_bench_edit_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy(fs::path(ZOR_PROGRAM_FOLDER) / "Pristine" / "Language", folder / "Language", fs::copy_options::recursive);
        setenv("ZORDRAW_REGISTRY", (folder / "registry.reg").c_str(), 1);
        std::string error;
        if (!app::RegisterControl(&error))
            throw std::runtime_error(error);
        main = std::make_unique<app::TFrmMain>(app::TFrmMain::TOptions{.dataFolder = folder, .arguments = {}, .registry = nullptr});
        main->resize(1280, 900);
        main->show();
        sheet = QString::fromStdString((folder / "sheet.zord").string());
        WriteSheet(bench::SheetOfElements(100000), sheet);
        main->OpenDrawing(*main->ActiveDrawingWindow(), sheet);
    }
    ~MainWithSheet() {
        main->close();
        main.reset();
        fs::remove_all(folder);
    }
    vecdraft::IVecdraft& Control() const { return main->ActiveDrawingWindow()->Control(); }
    // Every element selected at once: selecting 10,000 one by one takes the
    // control time growing with the selection, and this is the harder case.
    void SelectEverything() const { app::Check(Control().SelectAll()); }

    fs::path folder;
    QString sheet;
    std::unique_ptr<app::TFrmMain> main;
};

MainWithSheet& Main() {
    static std::unique_ptr<MainWithSheet> main;
    if (!main) {
        main = std::make_unique<MainWithSheet>();
        // The window goes while the application object is still there.
        qAddPostRoutine([] { main.reset(); });
    }
    return *main;
}

void BM_UpdateCommandStates(benchmark::State& state) {
    MainWithSheet& main = Main();
    main.SelectEverything();
    for (auto _ : state)
        main.main->UpdateCommandStates(false);
    state.counters["selected"] = app::CountOf(*app::SelectionOf(main.Control()).Get());
}
BENCHMARK(BM_UpdateCommandStates)->Unit(benchmark::kMillisecond);

// What the idle update handlers add to every turn of the event loop.
void BM_IdleUpdate(benchmark::State& state) {
    MainWithSheet& main = Main();
    main.SelectEverything();
    for (auto _ : state)
        main.main->Commands().UpdateAll();
}
BENCHMARK(BM_IdleUpdate)->Unit(benchmark::kMillisecond);

// One element more or less in the selection, through the control, until the
// menus and the idle update handlers have caught up.
void BM_SelectionChangeToMenus(benchmark::State& state) {
    MainWithSheet& main = Main();
    main.SelectEverything();
    state.counters["selected"] = app::CountOf(*app::SelectionOf(main.Control()).Get());
    const com::ComPtr<vecdraft::IElements> elements = app::ElementsOf(main.Control());
    const com::ComPtr<vecdraft::IElement> first = app::ItemOf(*elements.Get(), 0);
    bool selected = true;
    for (auto _ : state) {
        selected = !selected;
        app::Check(main.Control().Select(first.Get(), selected ? vecdraft::saSelect : vecdraft::saDeselect));
        main.main->Commands().UpdateAll();
    }
}
BENCHMARK(BM_SelectionChangeToMenus)->Unit(benchmark::kMillisecond);

// With n top-level elements selected (0: all of them), one more selected or
// left out again through the control, until the menus and the idle update
// handlers have caught up.
void BM_SelectionChangeOf(benchmark::State& state) {
    MainWithSheet& main = Main();
    vecdraft::IVecdraft& control = main.Control();
    const com::ComPtr<vecdraft::IElements> elements = app::ElementsOf(control);
    const std::int32_t count = app::CountOf(*elements.Get());
    const std::int32_t wanted = static_cast<std::int32_t>(state.range(0));
    app::Check(control.Select(nullptr, vecdraft::saDeselectAll));
    std::vector<com::ComPtr<vecdraft::IElement>> tops;
    for (std::int32_t i = 0; i < count && (wanted == 0 || static_cast<std::int32_t>(tops.size()) <= wanted); ++i) {
        com::ComPtr<vecdraft::IElement> element = app::ItemOf(*elements.Get(), i);
        if (!app::HasParent(*element.Get()))
            tops.push_back(element);
    }
    if (wanted == 0)
        app::Check(control.SelectAll());
    else
        for (std::int32_t i = 0; i < wanted; ++i)
            app::Check(control.Select(tops[static_cast<std::size_t>(i)].Get(), vecdraft::saSelect));
    // All: the first leaves and comes back; else the one after the selected ones comes and goes.
    vecdraft::IElement* changed = tops[wanted == 0 ? 0 : static_cast<std::size_t>(wanted)].Get();
    bool selected = wanted == 0;
    main.main->Commands().UpdateAll();
    state.counters["selected"] = app::CountOf(*app::SelectionOf(control).Get());
    for (auto _ : state) {
        selected = !selected;
        app::Check(control.Select(changed, selected ? vecdraft::saSelect : vecdraft::saDeselect));
        main.main->Commands().UpdateAll();
    }
    app::Check(control.Select(nullptr, vecdraft::saDeselectAll));
}
BENCHMARK(BM_SelectionChangeOf)->Arg(1)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond);

// n coded symbols copied from a sheet of their own, pasted into an empty drawing.
void BM_PasteSymbols(benchmark::State& state) {
    MainWithSheet& main = Main();
    const int symbols = static_cast<int>(state.range(0));
    const QString path = QString::fromStdString((main.folder / ("symbols" + std::to_string(symbols) + ".zord")).string());
    WriteSheet(bench::SheetOfElements(bench::ElementsOf(symbols)), path);
    app::TFrmDrawCAD* source = main.main->NewDrawingWindow();
    main.main->OpenDrawing(*source, path);
    vecdraft::IVecdraft& control = source->Control();
    const com::ComPtr<vecdraft::IElements> elements = app::ElementsOf(control);
    int copied = 0;
    for (std::int32_t i = 0; i < app::CountOf(*elements.Get()); ++i) {
        const com::ComPtr<vecdraft::IElement> element = app::ItemOf(*elements.Get(), i);
        if (app::HasParent(*element.Get()) || app::KindOf(*element.Get()) != vecdraft::etElement)
            continue;
        app::AddProperty(*app::PropertiesOf(*element.Get()).Get(), app::GPropertyCode, QStringLiteral("K1"));
        ++copied;
    }
    // The symbols and the connectors among them.
    app::Check(control.SelectAll());
    main.main->Commands().Find(QStringLiteral("ActCopy"))->Execute();
    app::TFrmDrawCAD* target = main.main->NewDrawingWindow();
    for (auto _ : state) {
        state.PauseTiming();
        app::Check(target->Control().New());
        state.ResumeTiming();
        if (!main.main->Commands().Find(QStringLiteral("ActPaste"))->Execute())
            state.SkipWithError("the paste failed");
    }
    state.counters["symbols"] = copied;
    state.counters["us_per_symbol"] = benchmark::Counter(double(copied) * state.iterations(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    delete target;
    delete source;
}
BENCHMARK(BM_PasteSymbols)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
