// The database editor and the maintenance form on a generated library of
// 10,000 symbols: switching to the symbol tab with the first preview, the
// preview of the next record, the memory a walk through every record leaves,
// and a batch import of 10,000 element files with the longest time the
// window went without handling its events.
#include "database/DMSymbol.h"
#include "editor/FrmDatabaseEditor.h"
#include "editor/FrmWeiHu.h"
#include "starter/StarterLibrary.h"

#include "com/CreateInstance.h"
#include "host/VecdraftHost.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "ResidentMemory.h"

#include <benchmark/benchmark.h>


using namespace zor;
using namespace zor::app;

namespace {

constexpr int kSymbols = 10000;

using zor::bench::ResidentKiB;

// The library, the control and both forms, made once for every benchmark.
struct Setup {
    Setup() {
        starter::WriteStarterLibrary(ZOR_STARTER_NAMES, dir.path().toStdString(), kSymbols);
        qputenv("ZORDRAW_REGISTRY", QByteArray(dir.filePath("registry.reg").toUtf8()));
        com::RegisterServer(com::CodeFolder() / ZOR_CONTROL_LIBRARY);
        container.resize(400, 300);
        container.show();
        host.Create(&container);
        module.OpenDatabases();
        editor.SetView(host.Control());
        editor.resize(700, 400);
        editor.show();
    }
    ~Setup() { host.Release(); }

    QTemporaryDir dir;
    QWidget container;
    vecdraft::TVecdraftHost host;
    TDMSymbol module{dir.path().toStdString()};
    TFrmDatabaseEditor editor{module};
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void SelectRow(TFrmDatabaseEditor& editor, int row) {
    QTableView* grid = editor.DBGrid1();
    grid->setCurrentIndex(grid->model()->index(row, 1));
}

void SymbolTabWithFirstPreview(benchmark::State& state) {
    TFrmDatabaseEditor& editor = Shared().editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.TabControl1()->setCurrentIndex(TFrmDatabaseEditor::tabCircuit);
        state.ResumeTiming();
        editor.TabControl1()->setCurrentIndex(TFrmDatabaseEditor::tabSymbol);
    }
    state.counters["rows"] = editor.DBGrid1()->model()->rowCount();
}
BENCHMARK(SymbolTabWithFirstPreview)->Unit(benchmark::kMillisecond);

void NextRecordPreview(benchmark::State& state) {
    TFrmDatabaseEditor& editor = Shared().editor;
    editor.TabControl1()->setCurrentIndex(TFrmDatabaseEditor::tabSymbol);
    int row = 0;
    for (auto _ : state)
        SelectRow(editor, ++row % 200);
}
BENCHMARK(NextRecordPreview)->Unit(benchmark::kMillisecond);

// Every record previewed once, from the first to the last.
void BrowseEveryRecord(benchmark::State& state) {
    TFrmDatabaseEditor& editor = Shared().editor;
    for (auto _ : state) {
        editor.TabControl1()->setCurrentIndex(TFrmDatabaseEditor::tabSymbol);
        const long before = ResidentKiB();
        for (int row = 0; row < kSymbols; ++row)
            SelectRow(editor, row);
        state.counters["growth_MiB"] = static_cast<double>(ResidentKiB() - before) / 1024.0;
        state.counters["last_rowid"] = static_cast<double>(editor.CurrentRowID());
    }
}
BENCHMARK(BrowseEveryRecord)->Unit(benchmark::kMillisecond)->Iterations(1);

// One .dat file per symbol, each its own element data, imported again.
void BatchImport(benchmark::State& state) {
    Setup& setup = Shared();
    const QString folder = setup.dir.filePath("dat");
    QDir().mkpath(folder);
    QSqlQuery query("SELECT SYMBOL_ID, SYMBOL_DATA FROM SYMBOL_DB", setup.module.Database(TLibraryFile::Symbol));
    int files = 0;
    while (query.next()) {
        QFile file(folder + '/' + query.value(0).toString() + ".dat");
        file.open(QIODevice::WriteOnly);
        file.write(query.value(1).toByteArray());
        ++files;
    }
    query.finish();
    TFrmWeiHu form(setup.module);
    form.SetView(setup.host.Control());
    form.show();
    form.Edit1()->setText(folder);
    for (auto _ : state) {
        // The longest gap between two turns of the event loop.
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.restart());
        });
        tick.start(1);
        sinceTick.start();
        form.Button(3)->click();
        tick.stop();
        state.counters["longest_stall_ms"] = static_cast<double>(longest);
    }
    state.counters["files"] = files;
}
BENCHMARK(BatchImport)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
