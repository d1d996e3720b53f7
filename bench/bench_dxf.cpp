// DXF import of large files into a detached group, beside the outside
// reader's readfile of the same files, and DXF export of a drawing of 100,000
// elements.
//
// Two files, each when it is there: the project's sample named by
// ZOR_DXF_BENCH_FILE (made by /usr/bin/python3 bench/make_dxf_sample.py
// FILE), and the 40 MB file that the shared generator script writes (its
// path set at configure time in ZOR_DXF_GENERATOR, or by the variable of that
// name), made once into the temporary folder. BM_DXFImportOnce and
// BM_EzdxfReadfile each read a file once in a process of their own under
// /usr/bin/time and report its wall time, its processor time (cpu_ms: on a
// shared machine the fairer figure) and the process's peak resident memory,
// so that both readers are measured the same way.

#include "CpuWallClock.h"

#include "control/vecdraft/Vecdraft.h"
#include "exchange/dxf/DXFExport.h"
#include "exchange/dxf/DXFImport.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"
#include "model/geometry/CADGeometries.h"
#include "model/math/CADMath.h"
#include "model/styles/ComplexStyle.h"
#include "view/CADView.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

using namespace zor;

namespace {

constexpr int kLayers = 8;
constexpr int kExportElements = 100'000;
constexpr int kGeneratedEntities = 200'000;
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kTime = "/usr/bin/time";

void AddLayers(TCADViewData& document) {
    for (int i = 0; i < kLayers; ++i) {
        auto* layer = new TLayer(&document);
        layer->SetName("Layer " + std::to_string(i));
        layer->SetUseDefaultStyle(i % 2 == 1);
        document.GetLayers().Add(layer);
    }
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The 40 MB file of the generator script, made on first use; empty when the
// script or ezdxf is missing.
std::string GeneratedFile() {
    static const std::string path = [] {
        const char* fromEnvironment = std::getenv("ZOR_DXF_GENERATOR");
        const std::string script = fromEnvironment ? fromEnvironment : ZOR_DXF_GENERATOR;
        if (!std::filesystem::exists(script))
            return std::string();
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("zor_dxf_generated_" + std::to_string(kGeneratedEntities) + ".dxf"))
                                     .string();
        if (std::filesystem::exists(file))
            return file;
        const std::string partial = file + "." + std::to_string(::getpid());
        const std::string command = std::string(kPython) + " " + Quoted(script) + " " +
                                    std::to_string(kGeneratedEntities) + " " + Quoted(partial) + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 || !std::filesystem::exists(partial))
            return std::string();
        std::filesystem::rename(partial, file);
        return file;
    }();
    return path;
}

std::string SampleFile() {
    const char* path = std::getenv("ZOR_DXF_BENCH_FILE");
    return path && std::filesystem::exists(path) ? std::string(path) : std::string();
}

using FileOf = std::string (*)();

bool HaveFile(benchmark::State& state, const std::string& path) {
    if (path.empty())
        state.SkipWithError("no file: set ZOR_DXF_BENCH_FILE to a file made by bench/make_dxf_sample.py, or "
                            "ZOR_DXF_GENERATOR to the generator script");
    return !path.empty();
}

void BM_DXFImport(benchmark::State& state, FileOf fileOf) {
    const std::string path = fileOf();
    if (!HaveFile(state, path))
        return;
    TCADViewData document;
    AddLayers(document);
    std::int64_t elements = 0;
    for (auto _ : state) {
        TDXFImport import(path, &document);
        import.Import();
        std::unique_ptr<TElement> group = import.TakeGroup();
        elements = import.ElementCount();
        benchmark::DoNotOptimize(group.get());
        state.PauseTiming();
        group.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
    state.counters["elements"] = static_cast<double>(elements);
}

// Runs the command as a process of its own under /usr/bin/time. The command
// prints its wall and processor seconds on its first line; time adds the
// process's peak resident memory (of the command and what it runs), set
// beside the file's size.
struct TProcessRun {
    double seconds = -1;
    double cpuSeconds = -1;
    double peakMB = 0;
};

TProcessRun RunMeasured(const std::string& command) {
    const std::string peakFile = (std::filesystem::temp_directory_path() /
                                  ("zor_bench_dxf_peak_" + std::to_string(::getpid()) + ".txt"))
                                     .string();
    const std::string timed = std::string(kTime) + " -f %M -o " + Quoted(peakFile) + " " + command;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(timed.c_str(), "r"), ::pclose);
    char line[256] = {};
    TProcessRun run;
    const bool answered = pipe && std::fgets(line, sizeof line, pipe.get()) &&
                          std::sscanf(line, "%lf %lf", &run.seconds, &run.cpuSeconds) == 2;
    const int status = pipe ? ::pclose(pipe.release()) : -1;
    double peakKiB = 0;
    std::ifstream(peakFile) >> peakKiB;
    std::filesystem::remove(peakFile);
    if (!answered || status != 0 || peakKiB <= 0)
        return {};
    run.peakMB = peakKiB * 1024 / 1e6;
    return run;
}

void Measured(benchmark::State& state, const std::string& path, const std::string& command) {
    const TProcessRun run = RunMeasured(command);
    if (run.seconds < 0) {
        state.SkipWithError("the process failed");
        return;
    }
    state.SetIterationTime(run.seconds);
    state.counters["cpu_ms"] = run.cpuSeconds * 1000;
    const double fileMB = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["file_MB"] = fileMB;
    state.counters["peak_MB"] = run.peakMB;
    state.counters["peak_per_file"] = run.peakMB / fileMB;
}

// With "--control" before the file: the control's import as a host calls it.
void ImportOnce(benchmark::State& state, FileOf fileOf, const std::string& options) {
    const std::string path = fileOf();
    if (!HaveFile(state, path))
        return;
    for (auto _ : state)
        Measured(state, path, Quoted(ZOR_DXF_IMPORT_ONCE) + " " + options + Quoted(path));
}

void BM_DXFImportOnce(benchmark::State& state, FileOf fileOf) {
    ImportOnce(state, fileOf, "");
}

// The outside reader on the same file: the time of readfile alone, the peak
// of the whole interpreter.
const char* const kEzdxfScript = "import sys, time, ezdxf\n"
                                 "start = time.perf_counter()\n"
                                 "cpu = time.process_time()\n"
                                 "ezdxf.readfile(sys.argv[1])\n"
                                 "print(time.perf_counter() - start, time.process_time() - cpu)\n";

bool HaveEzdxf(benchmark::State& state) {
    if (std::system((std::string(kPython) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0)
        return true;
    state.SkipWithError("python3-ezdxf is not installed");
    return false;
}

void BM_EzdxfReadfile(benchmark::State& state, FileOf fileOf) {
    const std::string path = fileOf();
    if (!HaveFile(state, path) || !HaveEzdxf(state))
        return;
    for (auto _ : state)
        Measured(state, path, std::string(kPython) + " -c " + Quoted(kEzdxfScript) + " " + Quoted(path));
}

// The engine's import and readfile in turns, each round one of each: their
// ratio on both clocks, medians over the rounds.
void BM_DXFImportAgainstEzdxf(benchmark::State& state, FileOf fileOf) {
    const std::string path = fileOf();
    if (!HaveFile(state, path) || !HaveEzdxf(state))
        return;
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        const TProcessRun ours = RunMeasured(Quoted(ZOR_DXF_IMPORT_ONCE) + " " + Quoted(path));
        const TProcessRun theirs =
            RunMeasured(std::string(kPython) + " -c " + Quoted(kEzdxfScript) + " " + Quoted(path));
        if (ours.seconds <= 0 || theirs.seconds <= 0 || theirs.cpuSeconds <= 0) {
            state.SkipWithError("a process failed");
            return;
        }
        wall.push_back(ours.seconds / theirs.seconds);
        cpu.push_back(ours.cpuSeconds / theirs.cpuSeconds);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["x_ezdxf"] = median(wall);
    state.counters["x_ezdxf_cpu"] = median(cpu);
    state.counters["x_ezdxf_cpu_min"] = *std::min_element(cpu.begin(), cpu.end());
    state.counters["x_ezdxf_cpu_max"] = *std::max_element(cpu.begin(), cpu.end());
}

const bool kRegistered = [] {
    for (const auto& [name, fileOf] : {std::pair<const char*, FileOf>{"sample", SampleFile},
                                       std::pair<const char*, FileOf>{"generated", GeneratedFile}}) {
        const std::string suffix = std::string("/") + name;
        benchmark::RegisterBenchmark(("BM_DXFImport" + suffix).c_str(), BM_DXFImport, fileOf)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_DXFImportOnce" + suffix).c_str(), BM_DXFImportOnce, fileOf)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_EzdxfReadfile" + suffix).c_str(), BM_EzdxfReadfile, fileOf)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_DXFImportAgainstEzdxf" + suffix).c_str(), BM_DXFImportAgainstEzdxf, fileOf)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

std::unique_ptr<TElement> Shape(TCADViewData& document, std::unique_ptr<TSimpleGeometry> geometry,
                                TCADArrayPoint points, int i) {
    PointsToRelative(points);
    geometry->SetPointArray(points);
    auto element = std::make_unique<TElement>(&document);
    element->SetGeometry(std::move(geometry));
    auto style = std::make_unique<TComplexStyle>();
    style->GetLineProperties().SetColor(i % 3 == 0 ? 0x0000FF : 0x202020);
    style->GetLineProperties().SetLineType(static_cast<std::uint8_t>(i % 9));
    if (i % 10 == 0)
        style->GetAreaProperties().SetFillType(0);
    element->SetStyle(std::move(style));
    return element;
}

// Lines, filled and empty polygons, circles, arcs and texts on a grid.
void BuildDrawing(TCADViewData& document) {
    AddLayers(document);
    const TNoticeHold hold(document.Notices());
    for (int i = 0; i < kExportElements; ++i) {
        const double x = (i % 400) * 30.0;
        const double y = (i / 400) * 30.0;
        std::unique_ptr<TElement> element;
        switch (i % 5) {
        case 0: element = Shape(document, std::make_unique<TPolyLineGeometry>(), {{x, y}, {x + 20, y + 10}}, i); break;
        case 1:
            element = Shape(document, std::make_unique<TPolygonGeometry>(),
                            {{x, y}, {x + 20, y}, {x + 20, y + 10}, {x + 10, y + 5}, {x, y + 10}}, i);
            break;
        case 2: element = Shape(document, std::make_unique<TCircleGeometry>(), {{x, y}, {x + 8, y}}, i); break;
        case 3:
            element = Shape(document, std::make_unique<TArcGeometry>(), {{x, y}, {x + 5, y + 5}, {x + 10, y}}, i);
            break;
        default: {
            auto text = std::make_unique<TTextGeometry>();
            text->SetText("Valve V" + std::to_string(i));
            element = Shape(document, std::move(text), {{x, y}, {x, y + 2}, {x - 10, y}}, i);
            break;
        }
        }
        document.InsertElement(std::move(element), {.layer = document.GetLayers().GetItem(i % kLayers)});
    }
}

void BM_DXFExport(benchmark::State& state) {
    TCADViewData document;
    BuildDrawing(document);
    const std::string path = (std::filesystem::temp_directory_path() / "zor_dxf_export_bench.dxf").string();
    for (auto _ : state) {
        TDXFExport exporter(path, document);
        exporter.Execute();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
    state.counters["elements"] = kExportElements;
    std::filesystem::remove(path);
}
BENCHMARK(BM_DXFExport)->Unit(benchmark::kMillisecond);

// The control's import as a host calls it, each step's processor and wall
// time, beside the engine's import of the same file into a detached group
// in the same iteration (the iteration's own time is of no account). FitTo all runs with the view held and then lets it
// go, so that working out where to look and repainting there are apart; the
// paint is the view's first paint on screen.
void BM_ControlImportDXF(benchmark::State& state, FileOf fileOf) {
    const std::string path = fileOf();
    if (!HaveFile(state, path))
        return;
    const std::u16string fileName = QString::fromStdString(path).toStdU16String();
    std::map<std::string, double> totals;
    const auto add = [&](const std::string& name, const bench::TCpuWallClock& clock) {
        totals[name + "_cpu_ms"] += clock.CpuSecondsSpent() * 1000;
        totals[name + "_ms"] += clock.WallSeconds() * 1000;
    };
    for (auto _ : state) {
        {
            TCADViewData document;
            AddLayers(document);
            std::unique_ptr<TElement> group;
            const bench::TCpuWallClock clock;
            TDXFImport import(path, &document);
            import.Import();
            group = import.TakeGroup();
            add("engine", clock);
        }
        const com::ComPtr<TVecdraft> control = com::MakeObject<TVecdraft>();
        // Laid out and shown as a host's window is before the import.
        control->View().resize(1280, 800);
        control->View().show();
        benchmark::DoNotOptimize(control->View().grab());
        const bench::TCpuWallClock importing;
        if (control->ImportDXF(fileName) != com::S_OK)
            state.SkipWithError("ImportDXF failed");
        add("import", importing);
        const bench::TCpuWallClock fitting;
        control->View().BeginUpdate();
        if (control->FitTo(vecdraft::faAll) != com::S_OK)
            state.SkipWithError("FitTo failed");
        add("fit", fitting);
        const bench::TCpuWallClock repainting;
        control->View().EndUpdate();
        add("fit_repaint", repainting);
        const bench::TCpuWallClock painting;
        benchmark::DoNotOptimize(control->View().grab());
        add("paint", painting);
        state.counters["elements"] = control->Document().GetElements().Count();
    }
    const double n = static_cast<double>(state.iterations());
    for (const auto& [name, total] : totals)
        state.counters[name] = total / n;
    state.counters["import_per_engine_cpu"] = totals["import_cpu_ms"] / totals["engine_cpu_ms"];
    state.counters["import_per_engine"] = totals["import_ms"] / totals["engine_ms"];
}

const bool kControlRegistered = [] {
    for (const auto& [name, fileOf] : {std::pair<const char*, FileOf>{"sample", SampleFile},
                                       std::pair<const char*, FileOf>{"generated", GeneratedFile}}) {
        const std::string suffix = std::string("/") + name;
        benchmark::RegisterBenchmark(("BM_ControlImportDXF" + suffix).c_str(), BM_ControlImportDXF, fileOf)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_ControlImportDXFOnce" + suffix).c_str(), ImportOnce, fileOf,
                                     std::string("--control "))
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
