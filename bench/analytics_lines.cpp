// Analytics lines from 8 threads at once into the run's log file, against a bare O_APPEND write of
// a line of the same length by the same threads. After each run the file is checked for split
// lines (counter "split_lines", which must read 0).
#include "diagnostics/analytics_reporter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kThreads = 8;
constexpr int kLinesEach = 10000 / kThreads;

// The log folder and the user defaults live in a folder of the benchmark's own.
const fs::path kFolder = [] {
    const fs::path folder = fs::temp_directory_path() / ("qm_bench_analytics_" + std::to_string(getpid()));
    fs::create_directories(folder);
    setenv("XDG_STATE_HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    return folder;
}();
const struct RemoveFolderAtExit {
    ~RemoveFolderAtExit() { fs::remove_all(kFolder); }
} kRemoveFolderAtExit;

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines of the text after the mark that are not one whole analytics line.
int splitLines(const std::string& text, std::size_t mark)
{
    static const std::regex form(
        R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \+0000 \[INFO\]\[KQ\] App=GZTEN,Op=[^\r\n]*,Attributes=\[[^\r\n]*\] )");
    int split = 0;
    for (std::size_t start = mark; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos || !std::regex_match(text.substr(start, end - start), form))
            ++split;
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return split;
}

std::size_t g_mark = 0;

void AnalyticsLines(benchmark::State& state)
{
    KQAnalyticsReporter* reporter = KQAnalyticsReporter::sharedReporter();
    const std::string file = *reporter->currentLogFileName();
    if (state.thread_index() == 0)
        g_mark = contents(file).size();
    for (auto _ : state) {
        KQAnalyticsAttributes attributes;
        attributes.addKey_description("thread", std::to_string(state.thread_index()));
        KQAnalyticsReporter::logInfoWithOp_func("mainApp", "benchmark", &attributes);
    }
    if (state.thread_index() == 0)
        state.counters["split_lines"] = splitLines(contents(file), g_mark);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AnalyticsLines)->Threads(kThreads)->Iterations(kLinesEach)->UseRealTime();

// The same number of lines of the same length, each one write() to a descriptor opened with
// O_APPEND, and the same with the file opened and closed around each line as the reporter does.
const std::string kBareLine = [] {
    std::string line = "2026-01-01 00:00:00.000 +0000 [INFO][KQ] App=GZTEN,Op=mainApp,Func=benchmark,Attributes=[";
    line.resize(300, 'x');
    return line + "] \r\n";
}();

void BareAppendWrite(benchmark::State& state)
{
    const std::string path = (kFolder / "bare.txt").string();
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    for (auto _ : state)
        benchmark::DoNotOptimize(::write(descriptor, kBareLine.data(), kBareLine.size()));
    ::close(descriptor);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BareAppendWrite)->Threads(kThreads)->Iterations(kLinesEach)->UseRealTime();

void BareOpenAppendClose(benchmark::State& state)
{
    const std::string path = (kFolder / "bare.txt").string();
    for (auto _ : state) {
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        benchmark::DoNotOptimize(::write(descriptor, kBareLine.data(), kBareLine.size()));
        ::close(descriptor);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BareOpenAppendClose)->Threads(kThreads)->Iterations(kLinesEach)->UseRealTime();

}  // namespace
