#pragma once

// A program of the program folder started from outside under an X server:
// the time from exec to its painted window and its resident memory then.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zor::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ZOR_BENCH_PROGRAM_FOLDER names another build's program folder, for
// interleaved runs of two builds.
inline const fs::path kProgramFolder = [] {
    const char* other = std::getenv("ZOR_BENCH_PROGRAM_FOLDER");
    return fs::path(other && *other ? other : ZOR_PROGRAM_FOLDER);
}();

// Where this process lays its data folders; removed when the benchmarks end.
inline fs::path ScratchFolder() {
    return fs::temp_directory_path() / ("zor_bench_start_" + std::to_string(::getpid()));
}

inline void RemoveScratchFolder() { fs::remove_all(ScratchFolder()); }

// A data folder of its own, laid out from the program folder's pristine copy.
inline fs::path DataFolder(const std::string& name, const std::string& versionLines) {
    const fs::path folder = ScratchFolder() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* item : {"Language", "Data", "Userlib"})
        fs::copy(kProgramFolder / "Pristine" / item, folder / item, fs::copy_options::recursive);
    std::ofstream(folder / "Version.ini") << "[Version]\r\nEnglish=1\r\n" << versionLines;
    return folder;
}

// A fresh data folder for each start, numbered after name.
inline std::function<fs::path()> FreshDataFolders(const std::string& name, const std::string& versionLines) {
    return [name, versionLines, count = 0]() mutable {
        return DataFolder(name + std::to_string(++count), versionLines);
    };
}

// Minimum and maximum beside the mean and median of repeated starts.
inline void RangeStatistics(benchmark::internal::Benchmark* bench) {
    bench->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

inline std::string WindowName(Display* display, Window window) {
    char* name = nullptr;
    std::string text;
    if (XFetchName(display, window, &name) && name)
        text = name;
    if (name)
        XFree(name);
    return text;
}

// Whether the window shows something other than black at its middle.
inline bool Painted(Display* display, Window window) {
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

inline long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Processor time of every live thread of the process so far (in seconds).
inline double ProcessCpuSeconds(pid_t pid) {
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    double total = 0;
    for (const fs::directory_entry& task : fs::directory_iterator(tasks, ec)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds)
            total += nanoseconds / 1e9;
    }
    return total;
}

struct TRun {
    double seconds = -1;
    double cpuSeconds = -1;
    long residentKb = -1;
    // Whether the program ended by itself once its window was closed.
    bool ended = false;
};

// The environment of one start: its own data folder, its own runtime folder
// (the single-instance channel lives there, so a program the user runs
// cannot take the start over) and, when asked, a home of its own with
// nothing cached yet.
inline std::vector<std::string> StartEnvironment(const fs::path& dataFolder, const fs::path& run, bool freshHome) {
    const fs::path runtime = run / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    std::map<std::string, std::string> values;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            values[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const char* name : {"QT_QPA_PLATFORM", "ZOR_CHANNEL_FOLDER"})
        values.erase(name);
    values["ZORDRAW_HOME"] = dataFolder.string();
    values["XDG_RUNTIME_DIR"] = runtime.string();
    if (freshHome) {
        const fs::path home = run / "home";
        fs::create_directories(home);
        values["HOME"] = home.string();
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "ZORDRAW_REGISTRY"})
            values.erase(name);
    } else {
        values["ZORDRAW_REGISTRY"] = (ScratchFolder() / "registry.reg").string();
    }
    std::vector<std::string> environment;
    for (const auto& [name, value] : values)
        environment.push_back(name + "=" + value);
    return environment;
}

inline void AskToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// The top-level windows whose name contains title.
inline std::vector<Window> WindowsNamed(Display* display, const std::string& title) {
    std::vector<Window> found;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i)
            if (WindowName(display, children[i]).find(title) != std::string::npos)
                found.push_back(children[i]);
        XFree(children);
    }
    return found;
}

// Closes the window as a user does, through the window manager's delete
// request, and waits for the program to end by itself. A program whose
// first window was not its main one (a splash) has the others of that
// name closed the same way after a while.
inline bool CloseAndWait(Display* display, Window window, pid_t pid, const std::string& title) {
    AskToClose(display, window);
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::seconds(10);
    Clock::time_point nextRound = start + std::chrono::seconds(1);
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status);
        if (Clock::now() >= nextRound) {
            for (const Window other : WindowsNamed(display, title))
                AskToClose(display, other);
            nextRound = Clock::now() + std::chrono::seconds(1);
        }
        usleep(2000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

// Starts the program of the program folder (or the one an absolute path
// names) with the data folder home and waits for a shown, painted window
// whose name contains title; then closes that window and waits for the
// program to end.
inline TRun StartUntil(const fs::path& home, const std::string& title, const fs::path& name = "ZORDraw",
                       bool freshHome = false) {
    static int runs = 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const std::string program = (kProgramFolder / name).string();
    std::vector<std::string> environment =
        StartEnvironment(home, ScratchFolder() / ("run" + std::to_string(++runs)), freshHome);
    std::vector<char*> variables;
    for (std::string& variable : environment)
        variables.push_back(variable.data());
    variables.push_back(nullptr);
    char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, variables.data()) != 0) {
        XCloseDisplay(display);
        return {};
    }
    TRun run;
    Window found = 0, shown = 0;
    const Clock::time_point deadline = start + std::chrono::seconds(20);
    while (Clock::now() < deadline && run.seconds < 0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !found)
                found = event.xmap.window;
        }
        // The title may be set after the map: look at every top-level window.
        if (found)
            for (const Window window : WindowsNamed(display, title))
                if (!shown && Painted(display, window)) {
                    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
                    run.cpuSeconds = ProcessCpuSeconds(pid);
                    run.residentKb = ResidentKb(pid);
                    shown = window;
                }
        if (run.seconds < 0)
            usleep(500);
    }
    if (shown) {
        run.ended = CloseAndWait(display, shown, pid, title);
    } else {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    XCloseDisplay(display);
    return run;
}

// Wall time from exec to the painted window as the iteration's time; the
// program's own processor time until then as cpu_ms.
inline void Measure(benchmark::State& state, const std::string& title, const std::function<fs::path()>& folder,
                    const fs::path& name = "ZORDraw", bool freshHome = false) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X server: run under xvfb-run");
        return;
    }
    long resident = -1;
    double cpu = 0;
    for (auto _ : state) {
        const fs::path home = folder();
        const TRun run = StartUntil(home, title, name, freshHome);
        if (run.seconds < 0) {
            state.SkipWithError("the window did not show within 20 s");
            return;
        }
        if (!run.ended) {
            state.SkipWithError("the program did not end when its window was closed");
            return;
        }
        state.SetIterationTime(run.seconds);
        resident = run.residentKb;
        cpu += run.cpuSeconds;
    }
    state.counters["resident_MB"] = resident / 1024.0;
    state.counters["cpu_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
}

} // namespace zor::bench
