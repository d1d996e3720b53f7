// The select tool on large drawings.
// BM_PointerMoveDragging50: one pointer move while 50 selected symbols are
// dragged by the frame around them over a sheet of about 10,000 elements,
// with the edit service's snapping on (grid, vertices, connection points):
// the snap, the 50 previews reset, transformed and drawn.
// BM_MoveConnected1000: the move of 1,000 selected symbols, 200 connectors
// between them, as a drop makes it: the automatic connectors for their
// 1,600 free ports, then the move group built and run (the undo afterwards
// is not timed).

#include "support/SheetFixture.h"

#include "editing/history/CommandGroup.h"
#include "editing/service/EditService.h"
#include "tools/CADEventServer.h"
#include "tools/select/SelectTool.h"
#include "view/CADView.h"

#include <QApplication>
#include <QStyle>

#include <benchmark/benchmark.h>

using namespace zor;
using namespace zor::bench;

namespace {

struct Session {
    explicit Session(Sheet& sheet) : sheet(sheet) {
        view.SetViewData(&sheet.document);
        const int extent = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
        view.resize(1280 + extent, 720 + extent);
        view.show();
        QApplication::processEvents();
        view.Resize();
        view.SetDisplayScale(1);
        view.SetCenter(MakeCADPoint(120, 60));
        service = std::make_unique<TEditService>(view);
        server = std::make_unique<TCADEventServer>(view, *service);
        server->SetCurrTool(&tool);
    }
    ~Session() { server->SetCurrTool(nullptr); }

    std::vector<TElement*> Symbols(std::size_t count) const {
        std::vector<TElement*> symbols;
        for (TElement* element : sheet.document.GetElements().Items())
            if (element->GetKind() == etElement && symbols.size() < count)
                symbols.push_back(element);
        return symbols;
    }

    Sheet& sheet;
    TCADView view;
    std::unique_ptr<TEditService> service;
    TSelectTool tool;
    std::unique_ptr<TCADEventServer> server;
};

void BM_PointerMoveDragging50(benchmark::State& state) {
    Session session(SheetOfElements(10000));
    TEditService& service = *session.service;
    for (TElement* symbol : session.Symbols(50))
        service.Selection().Add(symbol);
    // The right side's middle grip of the frame around the selection.
    const TCADRect r = service.Selection().Bounds();
    const double gripX = std::max(r.Left, r.Right);
    const double gripY = (r.Top + r.Bottom) / 2;
    TCADView& view = session.view;
    const TPoint at = view.WorldToWindow(gripX, gripY);
    TPointerEvent press{&view, TPointerKind::Down, mbLeft, ssLeft, at, {gripX, gripY, 0}};
    session.tool.MouseDown(press);
    if (session.tool.GetState() != TSelectTool::stResizing) {
        state.SkipWithError("the press did not take the frame's grip");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const int dx = 5 + step++ % 40;
        TPointerEvent move{&view, TPointerKind::Move, mbLeft, ssLeft, {at.X + dx, at.Y}, {gripX + dx * 0.25, gripY, 0}};
        session.tool.MouseMove(move);
    }
    TPointerEvent release{&view, TPointerKind::Up, mbLeft, 0, at, {gripX, gripY, 0}};
    session.tool.MouseUp(release);
    state.counters["elements"] = session.sheet.document.GetElements().Count();
    state.counters["selected"] = service.Selection().Count();
}
BENCHMARK(BM_PointerMoveDragging50)->Unit(benchmark::kMicrosecond);

// 1,000 symbols, connector k joining symbol 2k's right port to symbol 2k+1's left one.
Sheet& ConnectedThousand() {
    static Sheet sheet(1000);
    static bool joined = false;
    if (!joined) {
        joined = true;
        std::vector<TElement*> symbols;
        std::vector<TConnectorElement*> connectors;
        for (TElement* element : sheet.document.GetElements().Items())
            if (element->GetKind() == etElement)
                symbols.push_back(element);
            else if (auto* connector = dynamic_cast<TConnectorElement*>(element))
                connectors.push_back(connector);
        for (std::size_t k = 0; k < connectors.size() && 2 * k + 1 < symbols.size(); ++k) {
            connectors[k]->SetBeginElement(symbols[2 * k]);
            connectors[k]->SetBeginIndex(1);
            connectors[k]->SetEndElement(symbols[2 * k + 1]);
            connectors[k]->SetEndIndex(0);
        }
    }
    return sheet;
}

void BM_MoveConnected1000(benchmark::State& state) {
    Session session(ConnectedThousand());
    TEditService& service = *session.service;
    const std::vector<TElement*> symbols = session.Symbols(1000);
    for (TElement* symbol : symbols)
        service.Selection().Add(symbol);
    const TCADPoint offset = MakeCADPoint(3, 2);
    for (auto _ : state) {
        auto connectors = session.tool.AutoConnectors(symbols, offset);
        auto moves = session.tool.MoveGroup(symbols, offset);
        auto both = std::make_unique<TCommandGroup>(service, "移动");
        if (connectors)
            both->Add(std::move(connectors));
        both->Add(std::move(moves));
        TCommandGroup& pushed = *both;
        service.History().Add(std::move(both));
        service.ExecuteGroup(pushed);
        state.PauseTiming();
        service.History().Undo();
        state.ResumeTiming();
    }
    state.counters["symbols"] = static_cast<double>(symbols.size());
    state.counters["elements"] = session.sheet.document.GetElements().Count();
}
BENCHMARK(BM_MoveConnected1000)->Unit(benchmark::kMillisecond);

} // namespace
