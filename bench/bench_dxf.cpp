// DXF import of a large file into a detached group, beside the outside
// reader's readfile of the same file, and DXF export of a drawing of 100,000
// elements.
//
// The import reads the file named by ZOR_DXF_BENCH_FILE, made by
//   /usr/bin/python3 bench/make_dxf_sample.py /tmp/zor_dxf_sample.dxf
// BM_DXFImportOnce and BM_EzdxfReadfile each read it once in a child process
// of their own and report its wall time, its processor time (cpu_ms: on a
// shared machine the fairer figure) and the child's peak resident memory, so
// that both readers are measured the same way.

#include "exchange/dxf/DXFExport.h"
#include "exchange/dxf/DXFImport.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"
#include "model/geometry/CADGeometries.h"
#include "model/math/CADMath.h"
#include "model/styles/ComplexStyle.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

using namespace zor;

namespace {

constexpr int kLayers = 8;
constexpr int kExportElements = 100'000;
constexpr const char* kPython = "/usr/bin/python3";

void AddLayers(TCADViewData& document) {
    for (int i = 0; i < kLayers; ++i) {
        auto* layer = new TLayer(&document);
        layer->SetName("Layer " + std::to_string(i));
        layer->SetUseDefaultStyle(i % 2 == 1);
        document.GetLayers().Add(layer);
    }
}

const char* SampleFile(benchmark::State& state) {
    const char* path = std::getenv("ZOR_DXF_BENCH_FILE");
    if (!path || !std::filesystem::exists(path)) {
        state.SkipWithError("set ZOR_DXF_BENCH_FILE to a file made by bench/make_dxf_sample.py");
        return nullptr;
    }
    return path;
}

void BM_DXFImport(benchmark::State& state) {
    const char* path = SampleFile(state);
    if (!path)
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
BENCHMARK(BM_DXFImport)->Unit(benchmark::kMillisecond);

// Wall and processor seconds of a piece of work.
struct TTimes {
    double Seconds = -1;
    double CpuSeconds = -1;
};

double CpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs the work in a child process: its seconds (as the child reports them
// through the pipe, or the wall time of the whole child when it reports
// nothing) and its peak resident memory, beside the file's size.
void InChild(benchmark::State& state, const char* path, const std::function<TTimes()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        TTimes times;
        try {
            times = work();
        } catch (...) {
            ::_exit(2);
        }
        const ssize_t written = ::write(fds[1], &times, sizeof times);
        ::_exit(written == sizeof times ? 0 : 3);
    }
    ::close(fds[1]);
    TTimes times;
    const bool reported = ::read(fds[0], &times, sizeof times) == sizeof times && times.Seconds >= 0;
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("the child failed");
        return;
    }
    state.SetIterationTime(reported ? times.Seconds : wall);
    if (reported && times.CpuSeconds >= 0)
        state.counters["cpu_ms"] = times.CpuSeconds * 1000;
    const double fileMB = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    const double peakMB = static_cast<double>(usage.ru_maxrss) * 1024 / 1e6;
    state.counters["file_MB"] = fileMB;
    state.counters["peak_MB"] = peakMB;
    state.counters["peak_per_file"] = peakMB / fileMB;
}

void BM_DXFImportOnce(benchmark::State& state) {
    const char* path = SampleFile(state);
    if (!path)
        return;
    for (auto _ : state)
        InChild(state, path, [path] {
            TCADViewData document;
            AddLayers(document);
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = CpuSeconds();
            TDXFImport import(path, &document);
            import.Import();
            const std::unique_ptr<TElement> group = import.TakeGroup();
            benchmark::DoNotOptimize(group.get());
            return TTimes{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                          CpuSeconds() - cpuStart};
        });
}
BENCHMARK(BM_DXFImportOnce)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The outside reader on the same file: the time of readfile alone, the peak
// of the whole interpreter.
void BM_EzdxfReadfile(benchmark::State& state) {
    const char* path = SampleFile(state);
    if (!path)
        return;
    if (std::system((std::string(kPython) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError("python3-ezdxf is not installed");
        return;
    }
    for (auto _ : state)
        InChild(state, path, [path]() -> TTimes {
            const char* script = "import sys, time, ezdxf\n"
                                 "start = time.perf_counter()\n"
                                 "cpu = time.process_time()\n"
                                 "ezdxf.readfile(sys.argv[1])\n"
                                 "print(time.perf_counter() - start, time.process_time() - cpu)\n";
            const std::string command = std::string(kPython) + " -c '" + script + "' '" + path + "'";
            std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
            char line[128] = {};
            if (!pipe || !std::fgets(line, sizeof line, pipe.get()))
                throw std::runtime_error("no answer");
            std::size_t end = 0;
            const double seconds = std::stod(line, &end);
            return TTimes{seconds, std::stod(line + end)};
        });
}
BENCHMARK(BM_EzdxfReadfile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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

} // namespace
