// Editing the full sheet through the edit service, as a user does: select
// everything and move it (10,000 symbols with their 62,000 members and 2,000
// connectors, each attached at both ends), undo, redo; delete everything and
// undo. Each step includes the one repaint of the view it ends with: in a
// 1920 x 1080 view (argument 1920) that paints the whole sheet; in a 16 x 9
// view (argument 16) next to nothing, which leaves the editing work alone.
// BM_RepaintOnly is the repaint alone. BM_Copy and BM_Paste take 5,000
// symbols with the 1,000 connectors between them through the clipboard.

#include "support/SheetFixture.h"

#include "editing/service/EditService.h"
#include "view/CADView.h"

#include <QApplication>
#include <QStyle>

#include <unordered_set>

#include <benchmark/benchmark.h>

using namespace zor;
using namespace zor::bench;

namespace {

// The sheet's connectors joined to neighbouring symbols, once.
Sheet& ConnectedSheet() {
    Sheet& sheet = TheSheet();
    static bool connected = false;
    // The static flag joins the connectors on the first call only, so every later Editing, across
    // all the benchmarks, works on the sheet as joined here.
    if (!connected) {
        connected = true;
        std::vector<TElement*> symbols;
        std::vector<TConnectorElement*> connectors;
        // Symbols and connectors are gathered in the order Items gives them, and SelectHalf below
        // walks the same order, so both agree on which symbol is which.
        for (TElement* element : sheet.document.GetElements().Items()) {
            if (element->GetKind() == etElement)
                symbols.push_back(element);
            else if (auto* connector = dynamic_cast<TConnectorElement*>(element))
                connectors.push_back(connector);
        }
        // Connector i runs from symbol 5i to symbol 5i+1, modulo the symbol count, which therefore
        // must not be zero: connector 3 joins symbols 15 and 16, and with 2,000 connectors and
        // 10,000 symbols none wraps.
        for (std::size_t i = 0; i < connectors.size(); ++i) {
            connectors[i]->SetBeginElement(symbols[(i * 5) % symbols.size()]);
            connectors[i]->SetBeginIndex(1);
            connectors[i]->SetEndElement(symbols[(i * 5 + 1) % symbols.size()]);
            connectors[i]->SetEndIndex(0);
        }
    }
    return sheet;
}

// Gives each benchmark run its own view and edit service over the one shared sheet, so nothing but
// the sheet's contents outlives a run.
struct Editing {
    explicit Editing(const benchmark::State& state) {
        const int width = static_cast<int>(state.range(0));
        // Integer division keeps 16:9, so 1920 gives 1080 and 16 gives 9.
        const int height = width * 9 / 16;
        view.SetViewData(&sheet.document);
        const int extent = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
        // The scroll bars' extent is added to both sides so that the drawing area inside stays
        // width by height.
        view.resize(width + extent, height + extent);
        view.show();
        // Lets the show and resize take effect before Resize reads the view's new size.
        QApplication::processEvents();
        view.Resize();
        view.SetDisplayScale(1);
        view.SetCenter(MakeCADPoint(240, 135));
        service = std::make_unique<TEditService>(view);
    }

    // Declared before view and service, so it is initialised first and the constructor body can
    // hand its document to the view.
    Sheet& sheet = ConnectedSheet();
    TCADView view;
    std::unique_ptr<TEditService> service;
};

// Each move is undone after it, so every round moves the elements from the same positions.
const TCADPoint kOffset = MakeCADPoint(2, 1);

// Reports the selection as it is at the call, so BM_Paste calls it before its loop, while the half
// is still selected.
void Counters(benchmark::State& state, Editing& editing) {
    state.counters["elements"] = editing.sheet.document.GetElements().Count();
    state.counters["selected"] = editing.service->Selection().Count();
}

void BM_RepaintOnly(benchmark::State& state) {
    Editing editing(state);
    for (auto _ : state)
        editing.view.Refresh(true);
}

void BM_SelectAll(benchmark::State& state) {
    Editing editing(state);
    // Clearing the selection is left out of the time, so each round selects everything starting
    // from an empty selection.
    for (auto _ : state) {
        editing.service->SelectAll();
        state.PauseTiming();
        editing.service->Selection().Clear();
        state.ResumeTiming();
    }
}

void BM_MoveSelection(benchmark::State& state) {
    Editing editing(state);
    editing.service->SelectAll();
    // Only the move is timed; undo puts the elements back and Clear keeps the history from growing
    // over the rounds.
    for (auto _ : state) {
        editing.service->Inching(kOffset);
        state.PauseTiming();
        editing.service->History().Undo();
        editing.service->History().Clear();
        state.ResumeTiming();
    }
    Counters(state, editing);
}

void BM_UndoMove(benchmark::State& state) {
    Editing editing(state);
    editing.service->SelectAll();
    for (auto _ : state) {
        state.PauseTiming();
        editing.service->Inching(kOffset);
        state.ResumeTiming();
        editing.service->History().Undo();
    }
}

// The move is made and undone once before the loop, which leaves one step to redo; each round
// redoes it timed and undoes it untimed.
void BM_RedoMove(benchmark::State& state) {
    Editing editing(state);
    editing.service->SelectAll();
    editing.service->Inching(kOffset);
    editing.service->History().Undo();
    for (auto _ : state) {
        editing.service->History().Redo();
        state.PauseTiming();
        editing.service->History().Undo();
        state.ResumeTiming();
    }
}

void BM_DeleteAll(benchmark::State& state) {
    Editing editing(state);
    // Selecting is untimed and repeated each round, and undo with Clear restores the sheet before
    // the next deletion.
    for (auto _ : state) {
        state.PauseTiming();
        editing.service->SelectAll();
        state.ResumeTiming();
        editing.service->Delete();
        state.PauseTiming();
        editing.service->History().Undo();
        editing.service->History().Clear();
        state.ResumeTiming();
    }
    Counters(state, editing);
}

void BM_UndoDelete(benchmark::State& state) {
    Editing editing(state);
    // Only the undo of a full deletion is timed; clearing the history afterwards is not.
    for (auto _ : state) {
        state.PauseTiming();
        editing.service->SelectAll();
        editing.service->Delete();
        state.ResumeTiming();
        editing.service->History().Undo();
        state.PauseTiming();
        editing.service->History().Clear();
        state.ResumeTiming();
    }
}

// The first 5,000 symbols and the connectors with both ends among them.
void SelectHalf(Editing& editing) {
    // With the joining above, connector i has both ends among the first 5,000 symbols only while
    // 5i+1 is under 5,000, that is for i up to 999: 1,000 connectors.
    std::unordered_set<const TElement*> symbols;
    std::vector<TElement*> chosen;
    for (TElement* element : editing.sheet.document.GetElements().Items())
        if (element->GetKind() == etElement && symbols.size() < 5000) {
            symbols.insert(element);
            chosen.push_back(element);
        }
    // A second pass is needed because the set must hold all 5,000 symbols before any connector is
    // tested.
    for (TElement* element : editing.sheet.document.GetElements().Items())
        if (auto* c = dynamic_cast<TConnectorElement*>(element))
            if (symbols.contains(c->GetBeginElement()) && symbols.contains(c->GetEndElement()))
                chosen.push_back(c);
    // Cleared first so that the selection is exactly the chosen elements.
    editing.service->Selection().Clear();
    editing.service->Selection().AddElements(chosen);
}

void BM_Copy(benchmark::State& state) {
    Editing editing(state);
    SelectHalf(editing);
    for (auto _ : state)
        editing.service->Copy();
    Counters(state, editing);
}

void BM_Paste(benchmark::State& state) {
    Editing editing(state);
    SelectHalf(editing);
    // Copied once, untimed; each paste is then timed, and undo with Clear leaves the sheet as it
    // was for the next one.
    editing.service->Copy();
    Counters(state, editing);
    for (auto _ : state) {
        editing.service->Paste();
        state.PauseTiming();
        editing.service->History().Undo();
        editing.service->History().Clear();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_RepaintOnly)->Unit(benchmark::kMillisecond)->Arg(1920)->Arg(16);
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->Arg(1920)->Arg(16);
BENCHMARK(BM_MoveSelection)->Unit(benchmark::kMillisecond)->Arg(1920)->Arg(16);
BENCHMARK(BM_UndoMove)->Unit(benchmark::kMillisecond)->Arg(1920)->Arg(16);
BENCHMARK(BM_RedoMove)->Unit(benchmark::kMillisecond)->Arg(1920)->Arg(16);
BENCHMARK(BM_DeleteAll)->Unit(benchmark::kMillisecond)->Arg(1920)->Arg(16);
BENCHMARK(BM_UndoDelete)->Unit(benchmark::kMillisecond)->Arg(1920)->Arg(16);
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond)->Arg(1920)->Arg(16);
BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond)->Arg(1920)->Arg(16);
