// Saving and loading drawings of about 10,000, 100,000 and 1,000,000
// elements, side by side with one memcpy of the file's bytes: save to
// memory, load from memory, open through a file stream, and the heap a loaded
// element takes. The program counts the heap with its own operator new and
// delete; a table of every size is printed at the end of the run.
//
// The memcpy copies into memory that is already there, and the heap is kept
// by the process (see kRegistered), so both sides run on memory that was
// touched before.

#include "io/FileStream.h"
#include "io/MemoryStream.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/geometry/CADGeometries.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/LineStyle.h"

#include <benchmark/benchmark.h>

#include "BenchTimes.h"
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// ---- heap counting

// Plain counters: the benchmarks run on one thread.
struct HeapCount {
    std::uint64_t allocations = 0;
    std::uint64_t frees = 0;
    // Chunk bytes in use: what malloc gives plus its header.
    std::int64_t live = 0;
    std::int64_t peak = 0;
};
HeapCount heap;

std::int64_t ChunkBytes(void* p) {
    return static_cast<std::int64_t>(malloc_usable_size(p) + sizeof(std::size_t));
}

void* Counted(void* p) {
    if (!p)
        throw std::bad_alloc();
    ++heap.allocations;
    heap.live += ChunkBytes(p);
    heap.peak = std::max(heap.peak, heap.live);
    return p;
}

void Release(void* p) noexcept {
    if (!p)
        return;
    ++heap.frees;
    heap.live -= ChunkBytes(p);
    std::free(p);
}

void* Aligned(std::size_t n, std::align_val_t align) {
    const auto a = static_cast<std::size_t>(align);
    return Counted(std::aligned_alloc(a, (std::max<std::size_t>(n, 1) + a - 1) / a * a));
}

} // namespace

void* operator new(std::size_t n) {
    return Counted(std::malloc(n ? n : 1));
}
void* operator new[](std::size_t n) {
    return Counted(std::malloc(n ? n : 1));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Counted(std::malloc(n ? n : 1));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return operator new(n, std::nothrow);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return Aligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return Aligned(n, a);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}

using namespace zor;
using zor::bench::TSpanStart;
using zor::bench::TSpans;

namespace {

// ---- the drawing

constexpr int kLayers = 8;
constexpr int kSymbolsPerRow = 200;
// Each symbol is a group of a rectangle, a circle and a line with five
// properties; each symbol but the last of a row is joined to its right-hand
// neighbour, so a drawing of S symbols has about 5 S elements.
constexpr int kElementsPerSymbol = 5;

std::unique_ptr<TStyle> LineStyle(std::int32_t color) {
    auto style = std::make_unique<TLineStyle>();
    style->GetLineProperties().SetColor(color);
    return style;
}

std::unique_ptr<TElement> Member(TCADViewData& document, std::unique_ptr<TSimpleGeometry> geometry,
                                 const TCADArrayPoint& points) {
    geometry->SetPointArray(points);
    auto member = std::make_unique<TElement>(&document);
    member->SetGeometry(std::move(geometry));
    member->SetStyle(LineStyle(0x202020));
    return member;
}

void BuildDrawing(TCADViewData& document, int symbolCount) {
    for (int i = 0; i < kLayers; ++i) {
        auto* layer = new TLayer(&document);
        layer->SetName("Layer " + std::to_string(i));
        layer->SetVisible(i == 0);
        document.GetLayers().Add(layer);
    }
    TLayer* layer = document.GetLayers().GetItem(1);
    const auto add = [&](std::unique_ptr<TElement> element, TElement* group) {
        return document.InsertElement(std::move(element), {.layer = layer, .parent = group});
    };
    // As a paste does: one parts-list update at the end, not one per symbol.
    const TNoticeHold hold(document.Notices());
    std::vector<TElement*> symbols;
    symbols.reserve(static_cast<std::size_t>(symbolCount));
    for (int s = 0; s < symbolCount; ++s) {
        const double x = (s % kSymbolsPerRow) * 30.0;
        const double y = (s / kSymbolsPerRow) * 30.0;
        auto symbol = std::make_unique<TElement>(&document);
        symbol->SetKind(etElement);
        symbol->SetName("V" + std::to_string(s + 1));
        symbol->SetShowInDetailList(true);
        symbol->SetStyle(std::make_unique<TComplexStyle>());
        TCustomProperties& properties = symbol->GetProperties();
        properties.SetValue("Code", com::Variant::FromUtf8("V" + std::to_string(s + 1)));
        properties.SetValue("Name", com::Variant::FromUtf8("两位三通电磁阀"));
        properties.SetValue("Model", com::Variant::FromUtf8("PV-206"));
        properties.SetValue("Count", com::Variant::FromInt32(1));
        properties.SetValue("Price", com::Variant::FromDouble(128.5));
        symbol->GetConnectionPoints().Add(MakeCADPoint(-10, 0));
        symbol->GetConnectionPoints().Add(MakeCADPoint(10, 0));
        TElement* group = add(std::move(symbol), nullptr);
        symbols.push_back(group);
        add(Member(document, std::make_unique<TRectangleGeometry>(), {{x, y, 0}, {8, 0, 0}, {0, 5, 0}}), group);
        add(Member(document, std::make_unique<TCircleGeometry>(), {{x, y, 0}, {3, 0, 0}}), group);
        add(Member(document, std::make_unique<TPolyLineGeometry>(), {{x - 10, y, 0}, {20, 0, 0}}), group);
    }
    for (int s = 0; s + 1 < symbolCount; ++s) {
        if (s % kSymbolsPerRow == kSymbolsPerRow - 1)
            continue;
        const double x = (s % kSymbolsPerRow) * 30.0;
        const double y = (s / kSymbolsPerRow) * 30.0;
        auto line = std::make_unique<TPolyLineGeometry>();
        line->SetPointArray({{x + 10, y, 0}, {5, 0, 0}, {5, 4, 0}, {10, 4, 0}, {10, 0, 0}});
        auto connector = std::make_unique<TConnectorElement>(&document);
        connector->SetGeometry(std::move(line));
        connector->SetStyle(LineStyle(0x800000));
        connector->SetBeginElement(symbols[static_cast<std::size_t>(s)]);
        connector->SetBeginIndex(1);
        connector->SetEndElement(symbols[static_cast<std::size_t>(s) + 1]);
        connector->SetEndIndex(0);
        add(std::move(connector), nullptr);
    }
}

struct Drawing {
    explicit Drawing(std::int64_t target) {
        BuildDrawing(document, static_cast<int>(target / kElementsPerSymbol));
        elements = document.GetElements().Count();
        io::MemoryStream stream;
        document.SaveToStream(stream);
        bytes = stream.TakeBytes();
        path = (std::filesystem::temp_directory_path() /
                ("zor_bench_document_" + std::to_string(::getpid()) + "_" + std::to_string(target) + ".bin"))
                   .string();
        io::FileStream file(path, io::FileStream::Mode::Create);
        file.Write(bytes.data(), bytes.size());
        file.Flush();
    }
    ~Drawing() { std::filesystem::remove(path); }

    TCADViewData document;
    int elements = 0;
    std::vector<std::uint8_t> bytes;
    std::string path;
};

// One drawing at a time: the benchmarks run size by size, and a drawing of a
// million elements is large.
Drawing& DrawingOf(std::int64_t target) {
    static std::unique_ptr<Drawing> drawing;
    static std::int64_t made = 0;
    if (!drawing || made != target) {
        drawing.reset();
        drawing = std::make_unique<Drawing>(target);
        made = target;
    }
    return *drawing;
}

// ---- timing and the closing table

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One memcpy of the file's bytes into a buffer that is already there: the
// fastest of several (what copying the bytes costs, whatever else the machine
// runs), measured beside each benchmark so that the ratio holds while the
// machine's speed drifts.
double MemcpySeconds(const std::vector<std::uint8_t>& bytes) {
    static std::vector<std::uint8_t> target;
    target.resize(bytes.size());
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const auto start = Clock::now();
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        times.push_back(Seconds(start));
    }
    return *std::min_element(times.begin(), times.end());
}

// One memcpy of the bytes in the same round as the work it anchors, on both
// clocks: the work's ratio to it holds whatever the machine runs meanwhile.
void TimeMemcpy(const std::vector<std::uint8_t>& bytes, TSpans& spans) {
    static std::vector<std::uint8_t> target;
    target.resize(bytes.size());
    const TSpanStart start;
    std::memcpy(target.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
    spans.Add(start);
}

struct Row {
    int elements = 0;
    double fileBytes = 0;
    double memcpy = 0;
    double save = 0, saveRatio = 0;
    double load = 0, loadRatio = 0;
    double open = 0, openRatio = 0;
    double heapPerElement = 0, peakPerElement = 0;
    double allocationsPerElement = 0, freesPerElement = 0;
};

std::map<std::int64_t, Row>& Table() {
    static std::map<std::int64_t, Row> table;
    return table;
}

void PrintTable() {
    std::printf("\n%9s %8s %9s %15s %15s %9s %19s %8s %8s %8s %8s\n", "elements", "file MB", "memcpy ms", "save ms (x)",
                "load ms (x)", "l+s x", "open ms (x of load)", "heap B", "peak B", "allocs", "frees");
    for (const auto& [target, r] : Table()) {
        std::printf("%9d %8.1f %9.2f %8.1f (%4.0fx) %8.1f (%4.0fx) %8.0fx %10.1f (%5.2fx) %8.0f %8.0f %8.2f %8.2f\n",
                    r.elements, r.fileBytes / 1e6, r.memcpy * 1e3, r.save * 1e3, r.saveRatio, r.load * 1e3, r.loadRatio,
                    r.saveRatio + r.loadRatio, r.open * 1e3, r.openRatio, r.heapPerElement, r.peakPerElement,
                    r.allocationsPerElement, r.freesPerElement);
    }
    std::printf("(x: against one memcpy of the file's bytes; heap and peak per loaded element; allocations and "
                "frees per element loaded)\n");
}

Row& RowOf(std::int64_t target) {
    // The table first, so that it is still there when the program ends.
    auto& table = Table();
    static const bool registered = std::atexit(PrintTable) == 0;
    (void)registered;
    return table[target];
}

// ---- the benchmarks

void BM_Memcpy(benchmark::State& state) {
    Drawing& drawing = DrawingOf(state.range(0));
    std::vector<std::uint8_t> target(drawing.bytes.size());
    std::memcpy(target.data(), drawing.bytes.data(), target.size());
    for (auto _ : state) {
        std::memcpy(target.data(), drawing.bytes.data(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(target.size()));
    Row& row = RowOf(state.range(0));
    row.elements = drawing.elements;
    row.fileBytes = static_cast<double>(drawing.bytes.size());
    row.memcpy = MemcpySeconds(drawing.bytes);
}

// Once untimed, so that the heap holds the memory the timed runs reuse.
void WarmUp(const Drawing& drawing) {
    io::MemoryStream saved;
    drawing.document.SaveToStream(saved);
    io::MemoryStream stream(drawing.bytes);
    TCADViewData document;
    document.LoadFromStream(stream);
}

void BM_Save(benchmark::State& state) {
    Drawing& drawing = DrawingOf(state.range(0));
    WarmUp(drawing);
    const double baseline = MemcpySeconds(drawing.bytes);
    std::vector<double> times;
    TSpans saves, copies;
    for (auto _ : state) {
        const auto start = Clock::now();
        const TSpanStart span;
        io::MemoryStream stream;
        drawing.document.SaveToStream(stream);
        benchmark::DoNotOptimize(stream.Bytes().data());
        times.push_back(Seconds(start));
        saves.Add(span);
        state.PauseTiming();
        TimeMemcpy(drawing.bytes, copies);
        if (stream.Bytes() != drawing.bytes)
            state.SkipWithError("the drawing saved different bytes");
        state.ResumeTiming();
    }
    Row& row = RowOf(state.range(0));
    row.save = Median(times);
    row.saveRatio = row.save / baseline;
    state.counters["x_memcpy"] = row.saveRatio;
    saves.Report(state, "save");
    saves.ReportAgainst(state, copies, "memcpy_interleaved");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(drawing.bytes.size()));
    state.SetItemsProcessed(state.iterations() * drawing.elements);
}

void BM_Load(benchmark::State& state) {
    Drawing& drawing = DrawingOf(state.range(0));
    WarmUp(drawing);
    const double baseline = MemcpySeconds(drawing.bytes);
    std::vector<double> times, freeTimes;
    TSpans loads, copies;
    HeapCount before, after;
    for (auto _ : state) {
        state.PauseTiming();
        io::MemoryStream stream(drawing.bytes);
        auto document = std::make_unique<TCADViewData>();
        before = heap;
        heap.peak = heap.live;
        state.ResumeTiming();
        const auto start = Clock::now();
        const TSpanStart span;
        document->LoadFromStream(stream);
        times.push_back(Seconds(start));
        loads.Add(span);
        state.PauseTiming();
        TimeMemcpy(drawing.bytes, copies);
        after = heap;
        if (document->GetElements().Count() != drawing.elements)
            state.SkipWithError("the drawing did not load whole");
        // Not part of the load: it depends on the drawing open before, not
        // on the file. Shown beside it, as a user's open over a drawing of
        // the same size frees one.
        const auto freeing = Clock::now();
        document.reset();
        freeTimes.push_back(Seconds(freeing));
        state.ResumeTiming();
    }
    const double elements = drawing.elements;
    Row& row = RowOf(state.range(0));
    row.load = Median(times);
    row.loadRatio = row.load / baseline;
    row.heapPerElement = static_cast<double>(after.live - before.live) / elements;
    row.peakPerElement = static_cast<double>(after.peak - before.live) / elements;
    row.allocationsPerElement = static_cast<double>(after.allocations - before.allocations) / elements;
    row.freesPerElement = static_cast<double>(after.frees - before.frees) / elements;
    state.counters["x_memcpy"] = row.loadRatio;
    loads.Report(state, "load");
    loads.ReportAgainst(state, copies, "memcpy_interleaved");
    state.counters["free_x_memcpy"] = Median(freeTimes) / baseline;
    state.counters["heap_B"] = row.heapPerElement;
    state.counters["allocs"] = row.allocationsPerElement;
    state.counters["frees"] = row.freesPerElement;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(drawing.bytes.size()));
    state.SetItemsProcessed(state.iterations() * drawing.elements);
}

void BM_OpenFile(benchmark::State& state) {
    Drawing& drawing = DrawingOf(state.range(0));
    WarmUp(drawing);
    std::vector<double> times;
    TSpans opens, copies;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<TCADViewData>();
        state.ResumeTiming();
        const auto start = Clock::now();
        const TSpanStart span;
        {
            io::FileStream file(drawing.path, io::FileStream::Mode::Read);
            document->LoadFromStream(file);
        }
        times.push_back(Seconds(start));
        opens.Add(span);
        state.PauseTiming();
        TimeMemcpy(drawing.bytes, copies);
        if (document->GetElements().Count() != drawing.elements)
            state.SkipWithError("the drawing did not load whole");
        document.reset();
        state.ResumeTiming();
    }
    Row& row = RowOf(state.range(0));
    row.open = Median(times);
    row.openRatio = row.load > 0 ? row.open / row.load : 0;
    state.counters["x_load"] = row.openRatio;
    opens.Report(state, "open");
    opens.ReportAgainst(state, copies, "memcpy_interleaved");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(drawing.bytes.size()));
    state.SetItemsProcessed(state.iterations() * drawing.elements);
}

// Size by size, so that only one drawing is held at a time.
const bool kRegistered = [] {
    // The heap keeps what is freed, as a program does once it has held a
    // drawing: the figures are then those of the code, not of the kernel
    // handing out fresh pages (which costs more than the memcpy itself).
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    for (const std::int64_t target : {10'000, 100'000, 1'000'000}) {
        benchmark::RegisterBenchmark("BM_Memcpy", BM_Memcpy)->Arg(target)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Save", BM_Save)->Arg(target)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Load", BM_Load)->Arg(target)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_OpenFile", BM_OpenFile)->Arg(target)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
