#pragma once

// A program of the program folder started from outside under an X server:
// the time from exec to its painted window and its resident memory then.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zor::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline const fs::path kProgramFolder = ZOR_PROGRAM_FOLDER;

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

struct TRun {
    double seconds = -1;
    long residentKb = -1;
};

// Starts the program of the program folder and waits for a shown, painted
// window whose name contains title; then ends the program.
inline TRun StartUntil(const fs::path& home, const std::string& title, const char* name = "ZORDraw") {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const std::string program = (kProgramFolder / name).string();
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

inline void Measure(benchmark::State& state, const std::string& title, const std::function<fs::path()>& folder,
                    const char* name = "ZORDraw") {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X server: run under xvfb-run");
        return;
    }
    long resident = -1;
    for (auto _ : state) {
        const fs::path home = folder();
        const TRun run = StartUntil(home, title, name);
        if (run.seconds < 0) {
            state.SkipWithError("the window did not show within 20 s");
            return;
        }
        state.SetIterationTime(run.seconds);
        resident = run.residentKb;
    }
    state.counters["resident_MB"] = resident / 1024.0;
}

} // namespace zor::bench
