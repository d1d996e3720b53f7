// One step of a drag over the view: the pointer moves, the dragged symbols'
// previews follow it (snapped, erased and drawn again in exclusive-or mode)
// and connection marks are looked for, over the full sheet of 10,000 symbols
// (62,000 elements with their members) in a 1920 x 1080 view. The argument is
// the number of dragged symbols, then whether one symbol of the sheet is
// selected (as after a library symbol was dropped), which makes the step look
// for connection marks as well.

#include "support/SheetFixture.h"

#include "dragdrop/DragDropConst.h"
#include "editing/service/EditService.h"
#include "io/MemoryStream.h"
#include "model/elements/ElementTrees.h"
#include "view/CADView.h"

#include <QApplication>
#include <QStyle>

#include <benchmark/benchmark.h>

using namespace zor;
using namespace zor::bench;

namespace {

TElementDragDrop::Read DraggedSymbols(Sheet& sheet, int count) {
    TElements list;
    for (TElement* element : sheet.document.GetElements().Items())
        if (element->GetKind() == etElement && list.Count() < count)
            list.Add(element);
    io::MemoryStream stream;
    SaveElementsToStream(stream, list);
    return {stream.TakeBytes(), dragdrop::CFElements(), {}};
}

void BM_DragOver(benchmark::State& state) {
    Sheet& sheet = TheSheet();
    TCADView view;
    view.SetViewData(&sheet.document);
    const int extent = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    view.resize(1920 + extent, 1080 + extent);
    view.show();
    QApplication::processEvents();
    view.Resize();
    view.SetDisplayScale(1);
    view.SetCenter(MakeCADPoint(240, 135));
    TEditService service(view);
    if (state.range(1))
        service.Selection().Add(sheet.document.GetElements().GetItem(0));
    const TElementDragDrop::Read data = DraggedSymbols(sheet, static_cast<int>(state.range(0)));
    if (!service.DragEnter(data, 900, 500)) {
        state.SkipWithError("the dragged symbols were not read");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        ++step;
        service.DragOver(900 + step % 40, 500 + step % 30);
    }
    state.counters["elements"] = sheet.document.GetElements().Count();
    state.counters["previews"] = static_cast<double>(service.DragPreviews().size());
    state.counters["marks"] = static_cast<double>(service.DragConnectionMarks().size());
    service.DragLeave();
}

} // namespace

BENCHMARK(BM_DragOver)->Unit(benchmark::kMillisecond)->ArgsProduct({{50, 200}, {1, 0}});
