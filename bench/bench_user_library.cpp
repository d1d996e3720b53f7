// The drawing program's user library: a folder of 500 entries (each a real
// symbol record) listed with its 48 x 48 thumbnails, and a broadcast that three
// main windows take on the message channel, each rebuilding its tree.

#include "FrmMain.h"
#include "UserLibPane.h"
#include "WindowMessages.h"

#include "database/DMSymbol.h"
#include "io/MemoryStream.h"
#include "registration/RegisterControl.h"
#include "starter/StarterLibrary.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

using namespace zor;

namespace {

// The number of copies of the symbol record written into the Big folder.
constexpr int kEntries = 500;

struct Program {
    // The folder name carries the process ID, so concurrent runs do not share files. Both
    // environment variables are set before RegisterControl and before the windows are made, so
    // they point at this folder's registry and channel.
    Program() : folder(QDir::tempPath() + "/zor_bench_userlib_" + QString::number(::getpid())) {
        const std::filesystem::path home = (folder + "/home").toStdString();
        QDir().mkpath(folder + "/home/Userlib/Big");
        for (const char* name : {"A", "B", "C"})
            QDir().mkpath(folder + "/home/Userlib/" + name + "/Inner");
        ::setenv("ZORDRAW_REGISTRY", (folder + "/registry.reg").toLocal8Bit().constData(), 1);
        ::setenv("ZOR_CHANNEL_FOLDER", (folder + "/channel").toLocal8Bit().constData(), 1);
        std::ofstream(home / "Version.ini") << "[Version]\r\nEnglish=1\r\n";
        std::string error;
        if (!app::RegisterControl(&error))
            throw std::runtime_error(error);
        app::starter::WriteStarterLibrary(ZOR_STARTER_NAMES, home, 20);
        database = std::make_unique<app::TDMSymbol>(home);
        io::MemoryStream record;
        // Reads the CYL-DA record once and writes it 500 times as E100000.dat to E100499.dat.
        // Every name has the same length, so name order matches creation order.
        if (!database->OpenDatabases() || !database->LoadSymbolDataBySymbolID("CYL-DA", record))
            throw std::runtime_error("Cannot read a symbol of the benchmark's library");
        for (int i = 0; i < kEntries; ++i)
            std::ofstream(home / "Userlib" / "Big" / ("E" + std::to_string(100000 + i) + ".dat"), std::ios::binary)
                .write(reinterpret_cast<const char*>(record.Bytes().data()), std::streamsize(record.Size()));
        // All three windows share one TDMSymbol and are shown. processEvents lets them lay out
        // before any timing starts.
        for (auto& main : mains) {
            main = std::make_unique<app::TFrmMain>(app::TFrmMain::TOptions{.dataFolder = home, .arguments = {}});
            main->SetDMSymbol(database.get());
            main->resize(1280, 900);
            main->show();
        }
        QApplication::processEvents();
    }
    // The windows go first because each holds the raw pointer it got from database.get(). The
    // folder is deleted last.
    ~Program() {
        for (auto& main : mains)
            main.reset();
        database.reset();
        QDir(folder).removeRecursively();
    }
    // i must be 0, 1 or 2, the indices of mains.
    app::TUserLibPane& Pane(int i = 0) { return *mains[std::size_t(i)]->UserLib(); }

    QString folder;
    std::unique_ptr<app::TDMSymbol> database;
    std::array<std::unique_ptr<app::TFrmMain>, 3> mains;
};

// Built on first use and shared by both benchmarks, so the library and the windows are set up once
// per process.
Program& TheProgram() {
    static Program program;
    return program;
}

void BM_FolderOf500EntriesWithThumbnails(benchmark::State& state) {
    app::TUserLibPane& pane = TheProgram().Pane();
    QTreeWidgetItem* big = nullptr;
    // Finds the top-level folder named Big. If it is not found, big stays nullptr.
    for (int i = 0; i < pane.Root()->childCount(); ++i)
        if (pane.Root()->child(i)->text(0) == "Big")
            big = pane.Root()->child(i);
    for (auto _ : state) {
        // repaint() draws at once, so painting the thumbnails falls inside the timed iteration.
        pane.TvUserLibChange(big);
        pane.LvUserLib->repaint();
    }
    state.counters["items"] = pane.LvUserLib->count();
}
BENCHMARK(BM_FolderOf500EntriesWithThumbnails)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the broadcast to the third tree rebuilt, all three windows served by
// this one process's event loop (three programs would each serve their own).
void BM_BroadcastRebuildsThreeTrees(benchmark::State& state) {
    // reached keeps the count from the last iteration only.
    Program& program = TheProgram();
    int reached = 0;
    for (auto _ : state) {
        // A rebuilt tree has a new root, without the mark.
        for (int i = 0; i < 3; ++i)
            program.Pane(i).Root()->setData(0, Qt::UserRole + 10, true);
        reached = app::BroadcastWindowMessage(app::kUpdateLibMessage);
        // True only when no pane's root still carries the mark, that is, when all three trees were
        // rebuilt.
        const auto rebuilt = [&] {
            for (int i = 0; i < 3; ++i)
                if (program.Pane(i).Root()->data(0, Qt::UserRole + 10).isValid())
                    return false;
            return true;
        };
        QElapsedTimer waited;
        waited.start();
        // Gives up after 5 seconds, waiting at most 10 ms for each batch of events.
        while (!rebuilt() && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        if (!rebuilt())
            state.SkipWithError("A tree was not rebuilt");
    }
    state.counters["programs reached"] = reached;
}
BENCHMARK(BM_BroadcastRebuildsThreeTrees)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
