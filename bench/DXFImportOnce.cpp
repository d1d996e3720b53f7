// Imports one DXF file into a drawing of 8 layers inside an application
// object, as the programs do, and prints the import's wall and processor
// seconds. Run by bench_dxf as a process of its own, so that its peak
// resident memory is the import's and the program's alone.

#include "exchange/dxf/DXFImport.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <string>

using namespace zor;

namespace {

double CpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.dxf\n", argv[0]);
        return 2;
    }
    try {
        TCADViewData document;
        for (int i = 0; i < 8; ++i) {
            auto* layer = new TLayer(&document);
            layer->SetName("Layer " + std::to_string(i));
            layer->SetUseDefaultStyle(i % 2 == 1);
            document.GetLayers().Add(layer);
        }
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        TDXFImport import(argv[1], &document);
        import.Import();
        const std::unique_ptr<TElement> group = import.TakeGroup();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%.6f %.6f %lld\n", seconds, CpuSeconds() - cpuStart,
                    static_cast<long long>(import.ElementCount()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
