// The library queries on a large library written here: 10,000 symbols in one
// class, 50,000 models, 10,000 circuits (one small record repeated, made by
// the real control): the name and model-number searches, the captions and row
// IDs the symbol pane asks for a class, and the circuit list with its first
// screen of thumbnails, with the memory the list holds.
#include "database/DMSymbol.h"
#include "database/LibrarySchema.h"
#include "language/LanguageStrings.h"
#include "settings/Version.h"

#include "com/CreateInstance.h"
#include "host/VecdraftHost.h"

#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QMimeData>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "ResidentMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>

using namespace zor;
using namespace zor::app;

namespace {

// Counts of the library written below. Each model links to a symbol, so every symbol gets 50,000 /
// 10,000 = 5 models.
constexpr int kSymbols = 10000;
constexpr int kModels = 50000;
constexpr int kCircuits = 10000;

using zor::bench::ResidentKiB;

// The control, in a shown widget, with a registry of the benchmark's own.
struct Control {
    // Points the registry at the temporary folder before registering the control, then creates the
    // control inside a shown 400×300 container.
    Control() {
        qputenv("ZORDRAW_REGISTRY", QByteArray(dir.filePath("registry.reg").toUtf8()));
        com::RegisterServer(com::CodeFolder() / ZOR_CONTROL_LIBRARY);
        container.resize(400, 300);
        container.show();
        host.Create(&container);
    }
    ~Control() { host.Release(); }
    // Makes a new drawing with two connector sockets, selects and copies them, and takes the
    // copied elements from the clipboard in the control's format. The bytes returned become the
    // record stored for every circuit.
    QByteArray Circuit() {
        host.Control()->New();
        com::ComPtr<vecdraft::IElement> element;
        host.Control()->DrawConnectorSocket({10, 10, 0}, element.Put());
        host.Control()->DrawConnectorSocket({30, 20, 0}, element.Put());
        host.Control()->SelectAll();
        host.Control()->Copy();
        return QGuiApplication::clipboard()->mimeData()->data("application/x-zor-cad-elements") + QByteArray(24, 0);
    }
    QTemporaryDir dir;
    QWidget container;
    vecdraft::TVecdraftHost host;
};

class Library {
public:
    // Writes the three empty library files into the temporary folder and fills the symbol file in
    // one transaction. Then it fills the circuit file with the control's copied record and opens
    // the finished library. The control is declared first, so it exists before the body asks it
    // for the circuit.
    Library() {
        const std::filesystem::path folder = dir_.path().toStdString();
        std::filesystem::create_directories(folder / "Data");
        for (TLibraryFile file : {TLibraryFile::Symbol, TLibraryFile::Circuit, TLibraryFile::Parts}) {
            QString error;
            CreateLibraryFile(folder / LibraryFileName(file), file, &error);
        }
        Fill(folder / LibraryFileName(TLibraryFile::Symbol), [](QSqlQuery& q) {
            q.prepare("INSERT INTO SYMBOL_DB (ID, SYMBOL_ID, NAME_ALL_English, name_add_English, CODE_ALL_English) "
                      "VALUES (?, ?, ?, ?, 'V')");
            for (int i = 1; i <= kSymbols; ++i) {
                q.addBindValue(i);
                q.addBindValue(QString("SYM%1").arg(i));
                // Every symbol's name holds its number, and its added name is "Valve <i>".
                q.addBindValue(QString("Directional valve %1 Клапан").arg(i));
                q.addBindValue(QString("Valve %1").arg(i));
                q.exec();
            }
            // Every symbol goes into class C1, with its number as its index.
            q.prepare("INSERT INTO SYMBOL_CLASS_DB VALUES (?, 'C1', ?)");
            for (int i = 1; i <= kSymbols; ++i) {
                q.addBindValue(QString("SYM%1").arg(i));
                q.addBindValue(i);
                q.exec();
            }
            // Builds each model number in two steps. For i = 12, the number is padded to
            // "MX-00012-%2" and then takes 12 % 7 = 5, giving "MX-00012-5". Its series is S12 and
            // it links to symbol SYM13; i = 10000 links to SYM1.
            q.prepare("INSERT INTO MODEL_DB VALUES (?, ?, ?, ?, 1, 1, 1, 1, 1)");
            for (int i = 1; i <= kModels; ++i) {
                q.addBindValue(i);
                q.addBindValue(QString("S%1").arg(i % 100));
                q.addBindValue(QString("MX-%1-%2").arg(i, 5, 10, QChar('0')).arg(i % 7));
                q.addBindValue(QString("SYM%1").arg(i % kSymbols + 1));
                q.exec();
            }
        });
        const QByteArray circuit = control.Circuit();
        Fill(folder / LibraryFileName(TLibraryFile::Circuit), [&](QSqlQuery& q) {
            // All circuits are in class 1 and share the same record.
            q.prepare("INSERT INTO Circuit_DB (CLASS_ID, NAME_ALL_English, CIRCUIT_DATA) VALUES (1, ?, ?)");
            for (int i = 0; i < kCircuits; ++i) {
                q.addBindValue(QString("Circuit %1").arg(i));
                q.addBindValue(circuit);
                q.exec();
            }
        });
        version_ = std::make_unique<TVersion>(folder);
        module = std::make_unique<TDMSymbol>(folder, version_.get());
        module->OpenDatabases();
    }

    Control control;
    std::unique_ptr<TDMSymbol> module;

private:
    // Runs the callback's inserts inside one transaction on a named SQLite connection, then
    // commits. The inner braces end db and q before removeDatabase, because Qt expects no
    // QSqlDatabase or QSqlQuery to be using a connection when it is removed.
    template <class Rows>
    static void Fill(const std::filesystem::path& path, Rows rows) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_fill");
            db.setDatabaseName(QString::fromStdString(path.string()));
            db.open();
            db.transaction();
            QSqlQuery q(db);
            rows(q);
            db.commit();
        }
        QSqlDatabase::removeDatabase("bench_fill");
    }

    QTemporaryDir dir_;
    std::unique_ptr<TVersion> version_;
};

// Global, so the after-run step can reset it while the application still exists.
std::unique_ptr<Library> GLibrary;

// Made once, on first use, and freed before the application.
Library& Shared() {
    if (!GLibrary)
        GLibrary = std::make_unique<Library>();
    return *GLibrary;
}

// rows is reused on every pass; the counter reports the last search's result.
void BM_NameSearch(benchmark::State& state) {
    GLanguageName = "English";
    TDMSymbol& module = *Shared().module;
    std::vector<TSymbolNameRow> rows;
    for (auto _ : state)
        module.SearchSymbolName("VALVE 12", rows);
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMillisecond);

void BM_ModelNoSearch(benchmark::State& state) {
    TDMSymbol& module = *Shared().module;
    std::vector<TModelRow> rows;
    for (auto _ : state)
        module.SearchModelNo("x-0012", rows);
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_ModelNoSearch)->Unit(benchmark::kMillisecond);

// What the symbol pane asks when a class of 10,000 symbols is chosen.
void BM_ClassCaptionsAndRowIDs(benchmark::State& state) {
    TDMSymbol& module = *Shared().module;
    QStringList ids;
    for (auto _ : state) {
        module.GetClassSymbolIDs("C1", ids);
        for (const QString& id : ids) {
            benchmark::DoNotOptimize(module.GetSymbolAddNameBySymbolID(id));
            benchmark::DoNotOptimize(module.GetIDBySymbolID(id));
        }
    }
    state.counters["symbols"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_ClassCaptionsAndRowIDs)->Unit(benchmark::kMillisecond);

// The same answers in one query.
void BM_ClassSymbolRows(benchmark::State& state) {
    TDMSymbol& module = *Shared().module;
    std::vector<TClassSymbolRow> rows;
    for (auto _ : state)
        module.GetClassSymbols("C1", rows);
    state.counters["symbols"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_ClassSymbolRows)->Unit(benchmark::kMillisecond);

// Listing the items (to the view's first layout), then the first screen's
// thumbnails drawn by the control (the first paint).
void BM_CircuitList(benchmark::State& state) {
    Library& library = Shared();
    double listed = 0;
    double painted = 0;
    long grown = 0;
    for (auto _ : state) {
        QListView list;
        list.setViewMode(QListView::IconMode);
        list.setIconSize(QSize(64, 64));
        list.resize(300, 600);
        const long before = ResidentKiB();
        const auto start = std::chrono::steady_clock::now();
        library.module->LoadCircuitList(1, &list, library.control.host.Control());
        list.doItemsLayout();
        const auto shown = std::chrono::steady_clock::now();
        list.show();
        benchmark::DoNotOptimize(list.viewport()->grab());
        const auto end = std::chrono::steady_clock::now();
        listed += std::chrono::duration<double, std::milli>(shown - start).count();
        painted += std::chrono::duration<double, std::milli>(end - shown).count();
        grown = std::max(grown, ResidentKiB() - before);
        state.counters["thumbnails"] = dynamic_cast<TLibraryListModel*>(list.model())->RenderedCount();
    }
    state.counters["list_ms"] = listed / static_cast<double>(state.iterations());
    state.counters["first_screen_ms"] = painted / static_cast<double>(state.iterations());
    state.counters["resident_growth_KiB"] = static_cast<double>(grown);
}
BENCHMARK(BM_CircuitList)->Unit(benchmark::kMillisecond)->Iterations(5);

// The shared library goes while the application still exists.
const zor::bench::TBenchMainSetup setup({.afterRun = [] { GLibrary.reset(); }});

} // namespace
