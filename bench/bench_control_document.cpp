// Opening and saving a drawing of about 100,000 elements through the
// control's members, side by side with one memcpy of the file's bytes: for a
// binary format the copy is the floor. The control's view is not shown; a
// load still repaints its back buffer, as it does for a host.

#include "support/SheetFixture.h"

#include "control/vecdraft/Vecdraft.h"
#include "io/MemoryStream.h"
#include "view/CADView.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace zor;

namespace {

constexpr int kElements = 100000;

struct DrawingFile {
    DrawingFile() {
        bench::Sheet& sheet = bench::SheetOfElements(kElements);
        elements = sheet.document.GetElements().Count();
        io::MemoryStream stream;
        sheet.document.SaveToStream(stream);
        stream.WriteDouble(10);
        bytes = stream.TakeBytes();
        const QString folder = QDir::tempPath() + "/zor_bench_control_" + QString::number(::getpid());
        QDir().mkpath(folder);
        path = folder + "/sheet.zord";
        copy = folder + "/saved.zord";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
                static_cast<qint64>(bytes.size()))
            throw std::runtime_error("Cannot write the benchmark's drawing");
        control = com::MakeObject<TVecdraft>();
        if (control->LoadFromFile(path.toStdU16String()) != com::S_OK)
            throw std::runtime_error("The benchmark's drawing does not load");
    }
    ~DrawingFile() {
        control.Reset();
        QDir(QFileInfo(path).path()).removeRecursively();
    }

    int elements = 0;
    std::vector<std::uint8_t> bytes;
    QString path;
    QString copy;
    com::ComPtr<TVecdraft> control;
};

// Freed with the application: the control's view still needs its fonts as
// it goes, and a static freed after the application ended the program with
// an abort.
DrawingFile& TheFile() {
    static std::unique_ptr<DrawingFile> file;
    if (!file) {
        file = std::make_unique<DrawingFile>();
        qAddPostRoutine([] { file.reset(); });
    }
    return *file;
}

void Counters(benchmark::State& state, const DrawingFile& file) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.bytes.size()));
    state.counters["elements"] = file.elements;
    state.counters["MB"] = static_cast<double>(file.bytes.size()) / 1e6;
}

void BM_LoadFromFile(benchmark::State& state) {
    DrawingFile& file = TheFile();
    const std::u16string path = file.path.toStdU16String();
    for (auto _ : state)
        if (file.control->LoadFromFile(path) != com::S_OK)
            state.SkipWithError("load failed");
    Counters(state, file);
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);

// The same with the view's repaint held: what reading and replacing the
// drawing cost alone.
void BM_LoadFromFileHeld(benchmark::State& state) {
    DrawingFile& file = TheFile();
    const std::u16string path = file.path.toStdU16String();
    TCADView& view = file.control->View();
    view.BeginUpdate();
    for (auto _ : state)
        if (file.control->LoadFromFile(path) != com::S_OK)
            state.SkipWithError("load failed");
    view.EndUpdate();
    Counters(state, file);
}
BENCHMARK(BM_LoadFromFileHeld)->Unit(benchmark::kMillisecond);

void BM_SaveToFile(benchmark::State& state) {
    DrawingFile& file = TheFile();
    const std::u16string path = file.copy.toStdU16String();
    for (auto _ : state)
        if (file.control->SaveToFile(path) != com::S_OK)
            state.SkipWithError("save failed");
    Counters(state, file);
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

void BM_CopyInMemory(benchmark::State& state) {
    DrawingFile& file = TheFile();
    std::vector<std::uint8_t> target(file.bytes.size(), 1);
    for (auto _ : state) {
        std::memcpy(target.data(), file.bytes.data(), file.bytes.size());
        benchmark::ClobberMemory();
    }
    Counters(state, file);
}
BENCHMARK(BM_CopyInMemory)->Unit(benchmark::kMillisecond);

} // namespace
