// Imports one DXF file and prints the import's wall and processor seconds.
// Run by bench_dxf as a process of its own, so that its peak resident memory
// is the import's and the program's alone.
//
//   bench_dxf_import_once FILE.dxf            the engine's import into a
//       detached group of a drawing of 8 layers, as the programs read it
//   bench_dxf_import_once --control FILE.dxf [COPY]  the control's, as a
//       host calls it: ImportDXF, FitTo all and a paint of its view; with
//       COPY, the drawing is saved there afterwards and the paint beside it
//       as COPY.png, so that two builds can be compared byte for byte

#include "CpuWallClock.h"

#include "control/vecdraft/Vecdraft.h"
#include "exchange/dxf/DXFImport.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"
#include "view/CADView.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

using namespace zor;

namespace {

// Prints the wall and processor seconds of run, and what it counted.
template <class Run>
void Timed(Run run) {
    const bench::TCpuWallClock clock;
    const std::int64_t count = run();
    std::printf("%.6f %.6f %lld\n", clock.WallSeconds(), clock.CpuSecondsSpent(), static_cast<long long>(count));
}

void EngineImport(const char* path) {
    TCADViewData document;
    for (int i = 0; i < 8; ++i) {
        auto* layer = new TLayer(&document);
        layer->SetName("Layer " + std::to_string(i));
        layer->SetUseDefaultStyle(i % 2 == 1);
        document.GetLayers().Add(layer);
    }
    std::unique_ptr<TElement> group;
    Timed([&] {
        TDXFImport import(path, &document);
        import.Import();
        group = import.TakeGroup();
        return import.ElementCount();
    });
}

void ControlImport(const char* path, const char* copy) {
    const com::ComPtr<TVecdraft> control = com::MakeObject<TVecdraft>();
    // Laid out and shown as a host's window is before the import.
    control->View().resize(1280, 800);
    control->View().show();
    if (control->View().grab().isNull())
        throw std::runtime_error("The control's view did not paint");
    Timed([&] {
        if (control->ImportDXF(QString::fromLocal8Bit(path).toStdU16String()) != com::S_OK ||
            control->FitTo(vecdraft::faAll) != com::S_OK)
            throw std::runtime_error("The control did not import the file");
        if (control->View().grab().isNull())
            throw std::runtime_error("The control's view did not paint");
        return static_cast<std::int64_t>(control->Document().GetElements().Count());
    });
    if (!copy)
        return;
    if (control->SaveCopyToFile(QString::fromLocal8Bit(copy).toStdU16String()) != com::S_OK ||
        !control->View().grab().save(QString::fromLocal8Bit(copy) + ".png"))
        throw std::runtime_error("The control did not save its copy");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool control = (argc == 3 || argc == 4) && std::strcmp(argv[1], "--control") == 0;
    if (argc != 2 && !control) {
        std::fprintf(stderr, "usage: %s FILE.dxf | --control FILE.dxf [COPY]\n", argv[0]);
        return 2;
    }
    try {
        if (control)
            ControlImport(argv[2], argc == 4 ? argv[3] : nullptr);
        else
            EngineImport(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
