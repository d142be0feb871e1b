// Opening a text file into a text window up to its first paint, for the largest text a window lays
// out (about 2,000,000 characters in paragraphs of 10,000, with 50,000 changes of writing direction
// and 30 combining marks on thousands of letters), and refusing a 20 MiB file of one line. The
// reference is a bare text browser given the same text and painted once. Each reports the peak
// resident memory of its first repetition (peak_MiB, the high-water mark reset just before).
#include "offscreen_main.h"

#include "core/files/file_paths.h"
#include "core/window_services.h"
#include "moviemaking/outputs/text_window.h"
#include "platform/appkit/controls/prompt.h"

#include <QApplication>
#include <QTextBrowser>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kRepetitions = 3;
constexpr double kMiB = 1024.0 * 1024.0;

std::string repeated(const std::string& unit, int times)
{
    std::string out;
    for (int n = 0; n < times; ++n)
        out += unit;
    return out;
}

// The text in UTF-8: direction changes, marked letters, then plain paragraphs.
const std::string& largestText()
{
    static const std::string text = repeated(repeated("a\xd7\x90", 5000) + "\n", 5) +
                                    repeated(repeated("e" + repeated("\xcc\x81", 30) + " ", 312) + "\n", 10) +
                                    repeated(std::string(9999, 'x') + "\n", 180);
    return text;
}

std::string writeTextFile(const std::string& name, const std::string& text)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>text</key><string>" << text
                        << "</string></dict></plist>";
    return path;
}

double statusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(line.find(':') + 1)) * 1024.0;
    return 0;
}

void reportPeak(benchmark::State& state)
{
    state.counters["peak_MiB"] = statusBytes("VmHWM") / kMiB;
}

// Prompts answered at once, so that a refusal's message does not wait for a user.
class SilentPrompts : public platform::PromptService {
public:
    int runAlert(const platform::Alert&) override { return 0; }
};

WindowRef openTextFile(const std::string& path)
{
    FSRef ref{};
    FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path)).get(), &ref);
    return MLTE_Create_New_Simple_Text_Editor_fss(&ref, 0, 0, nullptr);
}

void BM_OpenLargestTextIntoWindow(benchmark::State& state)
{
    const std::string path = writeTextFile("bench_text_window_largest.GZtxt", largestText());
    std::ofstream("/proc/self/clear_refs") << "5";
    for (auto _ : state) {
        WindowRef window = openTextFile(path);
        if (!window)
            state.SkipWithError("refused");
        QApplication::processEvents();
        state.PauseTiming();
        WINDOW__Close_Dispose_Window(window);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    reportPeak(state);
}
BENCHMARK(BM_OpenLargestTextIntoWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

void BM_RefuseOneLineOf20MiB(benchmark::State& state)
{
    const std::string path = writeTextFile("bench_text_window_one_line.GZtxt", std::string(20 * 1024 * 1024, 'a'));
    SilentPrompts prompts;
    platform::setPrompts(&prompts);
    std::ofstream("/proc/self/clear_refs") << "5";
    for (auto _ : state)
        if (openTextFile(path))
            state.SkipWithError("opened");
    platform::setPrompts(nullptr);
    reportPeak(state);
}
BENCHMARK(BM_RefuseOneLineOf20MiB)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

// The reference: the same text in a bare text browser of the window's size, shown and painted.
void BM_BareTextBrowser(benchmark::State& state)
{
    const QString text = QString::fromStdString(largestText());
    std::ofstream("/proc/self/clear_refs") << "5";
    for (auto _ : state) {
        QTextBrowser browser;
        browser.resize(600, 700);
        browser.setPlainText(text);
        browser.show();
        QApplication::processEvents();
        browser.repaint();
    }
    reportPeak(state);
}
BENCHMARK(BM_BareTextBrowser)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QApplication>(argc, argv);
}
