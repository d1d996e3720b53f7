// How long ZORDraw takes to start: from exec to its main window shown with
// the drawing painted (agreement and modal splash off, warm), from exec to
// the agreement window at a first start, the resident memory once the main
// window shows, and where the time of the start sequence goes.
// Run under an X server: xvfb-run -a -s "-screen 0 1280x900x24" build/release/bench/bench_start
#include "StartSequence.h"

#include "FrmMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kProgramFolder = ZOR_PROGRAM_FOLDER;

// A data folder of its own, laid out as the build lays out the program's.
fs::path DataFolder(const std::string& name, const std::string& versionLines) {
    const fs::path folder = fs::temp_directory_path() / ("zor_bench_start_" + std::to_string(::getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* item : {"Language", "Data", "Userlib"})
        fs::copy(kProgramFolder / item, folder / item, fs::copy_options::recursive);
    std::ofstream(folder / "Version.ini") << "[Version]\r\nEnglish=1\r\n" << versionLines;
    return folder;
}

std::string WindowName(Display* display, Window window) {
    char* name = nullptr;
    std::string text;
    if (XFetchName(display, window, &name) && name)
        text = name;
    if (name)
        XFree(name);
    return text;
}

// Whether the window shows something other than black at its middle.
bool Painted(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, attributes.width / 2, attributes.height / 2, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return (pixel & 0xFFFFFF) != 0;
}

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

struct TRun {
    double seconds = -1;
    long residentKb = -1;
};

// Starts the program and waits for a shown, painted window whose name
// contains title; then ends the program.
TRun StartUntil(const fs::path& home, const std::string& title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const std::string program = (kProgramFolder / "ZORDraw").string();
    setenv("ZORDRAW_HOME", home.c_str(), 1);
    setenv("ZORDRAW_REGISTRY", (home.parent_path() / "registry.reg").c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");
    char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        XCloseDisplay(display);
        return {};
    }
    TRun run;
    Window found = 0;
    const Clock::time_point deadline = start + std::chrono::seconds(20);
    while (Clock::now() < deadline && run.seconds < 0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !found)
                found = event.xmap.window;
        }
        // The title may be set after the map: look at every top-level window.
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (found && XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i)
                if (WindowName(display, children[i]).find(title) != std::string::npos &&
                    Painted(display, children[i])) {
                    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
                    run.residentKb = ResidentKb(pid);
                }
            XFree(children);
        }
        if (run.seconds < 0)
            usleep(500);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    return run;
}

void Measure(benchmark::State& state, const std::string& title, const std::function<fs::path()>& folder) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X server: run under xvfb-run");
        return;
    }
    long resident = -1;
    for (auto _ : state) {
        const fs::path home = folder();
        const TRun run = StartUntil(home, title);
        if (run.seconds < 0) {
            state.SkipWithError("the window did not show within 20 s");
            return;
        }
        state.SetIterationTime(run.seconds);
        resident = run.residentKb;
    }
    state.counters["resident_MB"] = resident / 1024.0;
}

void BM_ExecToMainWindow(benchmark::State& state) {
    static const fs::path home = DataFolder("warm", "DisplayAgree=0\r\nSplashShowSet=0\r\n");
    static const bool warmed = (StartUntil(home, "Diagram1-Diagram"), true);
    (void)warmed;
    Measure(state, "Diagram1-Diagram", [] { return home; });
}
BENCHMARK(BM_ExecToMainWindow)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_FirstStartToAgreement(benchmark::State& state) {
    Measure(state, "End-User Agreement", [] { return DataFolder("first", ""); });
}
BENCHMARK(BM_FirstStartToAgreement)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The start sequence inside this process, each step's share as a counter in
// milliseconds (the step named runs until the next one starts).
void BM_StartSequenceSteps(benchmark::State& state) {
    const fs::path home = DataFolder("steps", "DisplayAgree=0\r\nSplashShowSet=0\r\n");
    setenv("ZORDRAW_REGISTRY", (home.parent_path() / "steps_registry.reg").c_str(), 1);
    std::map<std::string, double> totals;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::string current;
        zor::app::TStartSequence start(
            {.dataFolder = home, .arguments = {}, .updates = nullptr, .openDatabase = nullptr, .registry = nullptr});
        start.OnStep = [&](const QString& step) {
            if (!current.empty())
                totals[current] += timer.nsecsElapsed() / 1e6;
            timer.restart();
            current = step.toStdString();
        };
        if (start.Start()) {
            state.SkipWithError("the start failed");
            return;
        }
        // Until the main window and its drawing are painted.
        QApplication::processEvents();
        start.Main()->grab();
        totals[current] += timer.nsecsElapsed() / 1e6;
        start.Main()->close();
    }
    for (const auto& [step, total] : totals)
        state.counters[step] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartSequenceSteps)->Unit(benchmark::kMillisecond)->Iterations(10);

// The view settings from CAD.ini to twenty open drawing windows.
void BM_ApplyViewSettingsTwentyWindows(benchmark::State& state) {
    const fs::path home = DataFolder("view", "DisplayAgree=0\r\nSplashShowSet=0\r\n");
    setenv("ZORDRAW_REGISTRY", (home.parent_path() / "view_registry.reg").c_str(), 1);
    zor::app::TStartSequence start(
        {.dataFolder = home, .arguments = {}, .updates = nullptr, .openDatabase = nullptr, .registry = nullptr});
    if (start.Start()) {
        state.SkipWithError("the start failed");
        return;
    }
    QApplication::processEvents();
    while (start.Main()->DrawingWindows().size() < 20)
        start.Main()->NewDrawingWindow();
    for (auto _ : state)
        start.Main()->ApplyViewSettings();
    start.Main()->close();
}
BENCHMARK(BM_ApplyViewSettingsTwentyWindows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const fs::path scratch = fs::temp_directory_path() / ("zor_bench_start_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    return 0;
}
