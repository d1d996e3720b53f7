// Settings files as the programs meet them: a getter and a setter on a
// Version.ini of 300 lines, and the creation of the four settings objects.
#include "settings/SettingsGlobals.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SettingsFolder {
public:
    SettingsFolder() : path_(fs::temp_directory_path() / ("zor_bench_settings_" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
        // The Version section first, then the update wizard's sections and kept entries.
        std::ofstream out(path_ / "Version.ini", std::ios::binary);
        out << "[Version]\r\nAboutVersion=1.2.03\r\nDefaultLanguageName=German\r\nStartNum=1\r\n";
        for (int i = 0; i < 145; ++i)
            out << "Entry" << i << "=some value " << i << "\r\n";
        out << "\r\n[HTTPURL]\r\nUrl=http://example.invalid/\r\nUseProxy=0\r\n";
        for (int i = 0; i < 143; ++i)
            out << "Kept" << i << "=section;key " << i << "\r\n";
        out.close();
        std::ofstream(path_ / "FileHistory.txt", std::ios::binary) << "/d/a.zord\r\n/d/b.zord\r\n";
    }
    ~SettingsFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

void BM_VersionGetter(benchmark::State& state) {
    const SettingsFolder folder;
    const zor::app::TVersion version(folder.Path());
    for (auto _ : state)
        benchmark::DoNotOptimize(version.GetUseArea()); // a key the section lacks: all of it is scanned
}
BENCHMARK(BM_VersionGetter)->Unit(benchmark::kMicrosecond);

void BM_VersionSetter(benchmark::State& state) {
    const SettingsFolder folder;
    zor::app::TVersion version(folder.Path());
    int interval = 0;
    for (auto _ : state)
        version.SetAutoSaveInterval(++interval % 60);
}
BENCHMARK(BM_VersionSetter)->Unit(benchmark::kMicrosecond);

void BM_CreateSettingsGlobals(benchmark::State& state) {
    const SettingsFolder folder;
    for (auto _ : state) {
        zor::app::CreateSettingsGlobals(folder.Path(), true);
        state.PauseTiming();
        zor::app::FreeSettingsGlobals();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateSettingsGlobals)->Unit(benchmark::kMicrosecond);

} // namespace
