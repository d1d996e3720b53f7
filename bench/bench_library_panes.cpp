// The drawing program's library panes over the starter library generated with
// 2,000 symbols and 50,000 models: a class of 200 symbols listed with its
// thumbnails, the memory of 2,000 thumbnails, each keystroke of a model and of
// a name search with its grid and picture, and from the drag's start on a
// symbol to the first drag event with ten drawing windows open.

#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "LibraryPanes.h"

#include "database/DMSymbol.h"
#include "registration/RegisterControl.h"
#include "starter/StarterLibrary.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>

#include "ResidentMemory.h"

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

using namespace zor;

namespace {

constexpr int kSymbols = 2000;
constexpr int kModels = 50000;

using bench::ResidentKiB;

// Classes of the first 200 and of all symbols, and the models.
void AddBenchRows(const std::filesystem::path& file) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_rows");
        db.setDatabaseName(QString::fromStdString(file.string()));
        db.open();
        db.transaction();
        QSqlQuery q(db);
        q.exec("INSERT INTO SYMBOL_CLASS_DB (SYMBOL_ID, CLASS_ID, SYMBOL_INDEX) "
               "SELECT SYMBOL_ID, 'B200', ID FROM SYMBOL_DB ORDER BY ID LIMIT 200");
        q.exec("INSERT INTO SYMBOL_CLASS_DB (SYMBOL_ID, CLASS_ID, SYMBOL_INDEX) "
               "SELECT SYMBOL_ID, 'BALL', ID FROM SYMBOL_DB");
        QStringList symbols;
        QSqlQuery ids("SELECT SYMBOL_ID FROM SYMBOL_DB", db);
        while (ids.next())
            symbols << ids.value(0).toString();
        q.prepare("INSERT INTO MODEL_DB (SERIES_ID, MODEL_NO, SYMBOL_LINK, ALL_AREA, AREA1, AREA2, AREA3, AREA4) "
                  "VALUES (?, ?, ?, 1, 1, 1, 1, 1)");
        for (int i = 1; i <= kModels; ++i) {
            q.addBindValue(QString("S%1").arg(i % 100));
            q.addBindValue(QString("MX-%1-%2").arg(i, 5, 10, QChar('0')).arg(i % 7));
            q.addBindValue(symbols[i % symbols.size()]);
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase("bench_rows");
}

struct Program {
    Program() : folder(QDir::tempPath() + "/zor_bench_panes_" + QString::number(::getpid())) {
        const std::filesystem::path home = (folder + "/home").toStdString();
        QDir().mkpath(folder + "/home");
        ::setenv("ZORDRAW_REGISTRY", (folder + "/registry.reg").toLocal8Bit().constData(), 1);
        std::ofstream(home / "Version.ini") << "[Version]\r\nEnglish=1\r\n";
        std::string error;
        if (!app::RegisterControl(&error))
            throw std::runtime_error(error);
        app::starter::WriteStarterLibrary(ZOR_STARTER_NAMES, home, kSymbols);
        AddBenchRows(home / "Data" / "SymbolDB.sqlite");
        database = std::make_unique<app::TDMSymbol>(home);
        if (!database->OpenDatabases())
            throw std::runtime_error("Cannot open the benchmark's library");
        main = std::make_unique<app::TFrmMain>(app::TFrmMain::TOptions{.dataFolder = home, .arguments = {}});
        main->SetDMSymbol(database.get());
        main->resize(1280, 900);
        main->show();
        QApplication::processEvents();
    }
    ~Program() {
        main.reset();
        database.reset();
        QDir(folder).removeRecursively();
    }
    app::TLibraryPanes& Panes() { return *main->LibraryPanes(); }
    QTreeWidgetItem* ClassNode(const QString& classId) {
        auto* node = new QTreeWidgetItem(Panes().TreeView1, {classId});
        node->setData(0, Qt::UserRole, classId);
        return node;
    }

    QString folder;
    std::unique_ptr<app::TDMSymbol> database;
    std::unique_ptr<app::TFrmMain> main;
};

// Made at first use; ended after the benchmarks, while the application
// object its windows need still exists.
std::unique_ptr<Program>& ProgramSlot() {
    static std::unique_ptr<Program> program;
    return program;
}

Program& TheProgram() {
    if (!ProgramSlot())
        ProgramSlot() = std::make_unique<Program>();
    return *ProgramSlot();
}

void BM_ClassOf200SymbolsWithThumbnails(benchmark::State& state) {
    Program& program = TheProgram();
    QTreeWidgetItem* node = program.ClassNode("B200");
    for (auto _ : state) {
        program.Panes().TreeView1Change(node);
        program.Panes().ListView1->repaint();
    }
    state.counters["items"] = program.Panes().ListView1->count();
    delete node;
}
BENCHMARK(BM_ClassOf200SymbolsWithThumbnails)->Unit(benchmark::kMillisecond)->Iterations(10);

// Run alone (--benchmark_filter): freed memory is reused by the next.
void BM_ThumbnailsOf2000Symbols(benchmark::State& state) {
    Program& program = TheProgram();
    QTreeWidgetItem* node = program.ClassNode("BALL");
    program.Panes().ListView1->clear();
    const long before = ResidentKiB();
    long grown = 0;
    for (auto _ : state) {
        program.Panes().TreeView1Change(node);
        grown = std::max(grown, ResidentKiB() - before);
    }
    state.counters["items"] = program.Panes().ListView1->count();
    state.counters["RSS growth MB"] = static_cast<double>(grown) / 1024;
    delete node;
}
BENCHMARK(BM_ThumbnailsOf2000Symbols)->Unit(benchmark::kMillisecond)->Iterations(3);

// One keystroke: the text typed so far, from one character to the full model number.
void Typing(benchmark::State& state, QLineEdit* edit, const QString& text) {
    const int length = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText(text.left(length - 1));
        state.ResumeTiming();
        edit->setText(text.left(length));
        QApplication::processEvents();
    }
}

void BM_ModelSearchKeystroke(benchmark::State& state) {
    QLineEdit* edit = TheProgram().Panes().EdtModelNo;
    edit->setText(QStringLiteral("X")); // the models are read once per state of the file
    Typing(state, edit, "MX-01234-5");
}
BENCHMARK(BM_ModelSearchKeystroke)->DenseRange(1, 5)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first keystroke after the file changed: the models are read again.
void BM_ModelSearchAfterTheFileChanged(benchmark::State& state) {
    Program& program = TheProgram();
    QLineEdit* edit = program.Panes().EdtModelNo;
    QSqlQuery change(program.database->Database(app::TLibraryFile::Symbol));
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText(QStringLiteral("MX-1"));
        if (!change.exec("UPDATE MODEL_DB SET AREA4 = AREA4 WHERE ID = 1"))
            state.SkipWithError(change.lastError().text().toStdString().c_str());
        state.ResumeTiming();
        edit->setText(QStringLiteral("MX-12"));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ModelSearchAfterTheFileChanged)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NameSearchKeystroke(benchmark::State& state) {
    Typing(state, TheProgram().Panes().EdtName, "valve, normally");
}
BENCHMARK(BM_NameSearchKeystroke)->DenseRange(1, 3)->Arg(15)->Unit(benchmark::kMillisecond)->Iterations(5);

// Stops at the first drag event: what the user waits for after pressing.
class FirstEvent final : public dragdrop::DragRunner {
public:
    Qt::DropAction Run(QWidget*, std::unique_ptr<QMimeData>, Qt::DropActions, const Feedback&) override {
        return Qt::IgnoreAction;
    }
};

void BM_SymbolDragStartWithTenWindows(benchmark::State& state) {
    Program& program = TheProgram();
    while (program.main->DrawingWindows().size() < 10)
        program.main->NewDrawingWindow();
    QTreeWidgetItem* node = program.ClassNode("B200");
    program.Panes().TreeView1Change(node);
    program.Panes().SetDragRunner(std::make_shared<FirstEvent>());
    QListWidgetItem* item = program.Panes().ListView1->item(0);
    for (auto _ : state)
        program.Panes().ListView1Drag(item);
    state.counters["windows"] = program.main->DrawingWindows().size();
    delete node;
}
BENCHMARK(BM_SymbolDragStartWithTenWindows)->Unit(benchmark::kMillisecond)->Iterations(20);

const zor::bench::TBenchMainSetup setup({.afterRun = [] { ProgramSlot().reset(); }});

} // namespace
