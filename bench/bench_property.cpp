// The property command on the benchmarks' sheet of about 100,000 elements with
// a parts list, in ZORDraw's main window: the parts-list dialog opened (the
// drawing's titles and every element's read-only names read) and confirmed
// with one column added; the symbol dialog opened for one symbol (and apart, closed); the
// symbol dialog's multiple form opened over 10,000 selected symbols. The
// dialogs are answered at once, so the figures are the command's own.

#include "ProgramFixture.h"

#include "ElementAccess.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "ModalRunner.h"

#include "dialogs/PartList.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <functional>

using namespace zor;

namespace {

class TRunner final : public app::IModalDialogRunner {
public:
    std::function<int(QDialog&)> answer = [](QDialog&) { return int(QDialog::Rejected); };
    int Run(QDialog& dialog) override { return answer(dialog); }
};

struct Program {
    Program() {
        main.OpenDrawing(fixture.WriteSheet(true), false);
        vecdraft::IVecdraft& control = Control();
        const auto all = app::ElementsOf(control);
        for (std::int32_t i = 0, n = app::CountOf(*all.Get()); i < n; ++i) {
            auto element = app::ItemOf(*all.Get(), i);
            const auto kind = app::KindOf(*element.Get());
            if (kind == vecdraft::etGrid)
                grid = element;
            else if (kind == vecdraft::etElement && !app::HasParent(*element.Get()))
                symbols.push_back(element);
        }
        if (!grid || symbols.size() < 10000)
            throw std::runtime_error("The sheet lacks its parts list or its symbols");
    }
    vecdraft::IVecdraft& Control() const { return main.ActiveDrawingWindow()->Control(); }
    void Select(std::size_t count) {
        // One update of the selection's marks, not one per symbol.
        app::Check(Control().BeginUpdate());
        app::Check(Control().Select(nullptr, vecdraft::saDeselectAll));
        for (std::size_t i = 0; i < count; ++i)
            app::Check(Control().Select(symbols[i].Get(), vecdraft::saSelect));
        app::Check(Control().EndUpdate());
    }
    void SelectGrid() {
        app::Check(Control().Select(nullptr, vecdraft::saDeselectAll));
        app::Check(Control().Select(grid.Get(), vecdraft::saSelect));
    }
    void Run() {
        if (!main.Commands().Find("ActProperty")->Execute())
            throw std::runtime_error("The property command failed");
    }

    bench::TProgramFixture fixture{"property"};
    app::TFrmMain& main = fixture.Main();
    com::ComPtr<vecdraft::IElement> grid;
    std::vector<com::ComPtr<vecdraft::IElement>> symbols;
    TRunner runner;
    app::TModalDialogRunnerScope scope{runner};
};

Program& TheProgram() {
    static Program program;
    return program;
}

void BM_OpenPartsListDialog(benchmark::State& state) {
    Program& program = TheProgram();
    program.SelectGrid();
    program.runner.answer = [](QDialog&) { return int(QDialog::Rejected); };
    for (auto _ : state)
        program.Run();
}
BENCHMARK(BM_OpenPartsListDialog)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ConfirmPartsListWithOneColumnAdded(benchmark::State& state) {
    Program& program = TheProgram();
    program.SelectGrid();
    int column = 0;
    program.runner.answer = [&](QDialog& dialog) {
        auto& form = dynamic_cast<app::TFrmPartList&>(dialog);
        const QString name = QStringLiteral("Column%1").arg(++column);
        form.AddedNames()->append(name);
        new QListWidgetItem(name, form.CheckListBox1);
        form.BtnOk->click();
        return int(QDialog::Accepted);
    };
    for (auto _ : state)
        program.Run();
}
BENCHMARK(BM_ConfirmPartsListWithOneColumnAdded)->Unit(benchmark::kMillisecond)->Iterations(3);

// Timed up to the dialog's showing; what its closing costs (the parts list's
// row mark taken off again) is the "close ms" counter.
void BM_OpenSymbolDialog(benchmark::State& state) {
    Program& program = TheProgram();
    program.Select(1);
    QElapsedTimer closing;
    program.runner.answer = [&](QDialog&) {
        state.PauseTiming();
        closing.start();
        return int(QDialog::Rejected);
    };
    double closed = 0;
    for (auto _ : state) {
        program.Run();
        closed += static_cast<double>(closing.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["close ms"] = closed / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenSymbolDialog)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenMultipleFormOver10000Symbols(benchmark::State& state) {
    Program& program = TheProgram();
    program.Select(10000);
    program.runner.answer = [](QDialog&) { return int(QDialog::Rejected); };
    for (auto _ : state)
        program.Run();
}
BENCHMARK(BM_OpenMultipleFormOver10000Symbols)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
