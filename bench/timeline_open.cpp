// Opening a season-sized timeline file (50 rows, 100,000 instances with 3 labels each, written by
// the model): the file read, parsed and built into a new timeline, and the timeline closed; and the
// same file linked to a movie opened into its windows up to the first paint of the timeline window,
// against opening it headless; and the same timeline written as a binary property list, by the
// model and by Python's plistlib, read. Also
// a binary timeline of 1,000,000 instances (100 rows, times only, keys shared), opened, and one of
// 4,000,000 labels (40 rows of 10,000 instances with 10 labels each, texts shared), opened; and XML
// timelines of 1,000 to 1,000,000 instances with 3 labels each, opened, for how opening scales.
// The reference is a bare libplist parse of the same file: read, parsed (XML or binary) into
// libplist nodes, freed. Both read the file from the page cache and neither writes or syncs anything.
// Each reports the peak resident memory of its first repetition (peak_MiB, the process's high-water
// mark reset just before) and what it grew by over the resident memory before it (grew_MiB).
// BM_OpenBesideAnchors times the program's opening and the anchors alternately, round by round, in
// one run: libplist's parse and (for XML) a pugixml DOM parse of the same file read from the page
// cache, walked into records of each instance's times, id and label texts; it reports the medians, their ratios (x_libplist, x_pugixml) and the memory the opening grew by
// over the file's size (growth_x_file), and the same of an opening that is the first in a new copy
// of this program (first_growth_x_file). The timeline model keeps the slots of freed instance
// records for the next timeline, so an opening after another (growth_x_file) takes its records from
// memory already resident; the first opening takes them from the system.
#include "program_main.h"
#include "run_alone.h"
#include "side_by_side.h"

#include "core/files/file_paths.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/plist.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/opening.h"
#include "timeline/documents/timeline_file.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"
#include "ui/windows/window_registry.h"
#include "tests/support/large_timeline_file.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <plist/plist.h>
#include <pugixml.hpp>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr SInt32 kRows = 50;
constexpr int kInstances = 100'000;
constexpr int kLabelsPerInstance = 3;

// A blank movie of 21,000 s (longer than the instances reach) beside the timeline files, written once.
const std::string& movieFile()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "bench_timeline_open.mov").string();
        std::ofstream(file) << R"({"format": "Quillmatch reference movie", "version": 1, "timeScale": 600,)"
                            << R"( "box": [0, 0, 240, 320], "userData": [], "tracks": [{"mediaType": 1986618469,)"
                            << R"( "sourceWidth": 320, "sourceHeight": 240, "layer": 0, "userData": [],)"
                            << R"( "edits": [{"duration": 12600000}]}]})";
        return file;
    }();
    return path;
}

enum class Form { xml, linkedXML, binary };

// A timeline file of the instances with 3 labels each, written by the model; the linked form names
// the movie.
std::string writeTimelineFile(Form form, int instances, const std::string& name)
{
    {
        NSAutoreleasePool pool;
        std::vector<CFRef<CFStringRef>> names;
        for (const char* text : {"Forehand", "Backhand", "Won", "Lost", "Player 7", "Player 9", "Net"})
            names.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)));
        std::mt19937 random(7);
        std::uniform_real_distribution<double> start(0, instances / kRows * 10.0);
        std::uniform_real_distribution<double> length(2, 15);
        std::uniform_int_distribution<std::size_t> pick(0, names.size() - 1);
        Time_Line__ made;
        made.set_suppress_change_notices(1);
        made.AddNRows(kRows);
        for (int i = 0; i < instances; ++i) {
            const SInt32 row = i % kRows + 1;
            const double s = start(random);
            const SInt32 n = made.Add_Instance(row, s, s + length(random), 0, 0);
            for (int l = 0; l < kLabelsPerInstance; ++l) {
                auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
                CFArrayAppendValue(path.get(), names[pick(random)].get());
                CFArrayAppendValue(path.get(), names[pick(random)].get());
                made.XLABEL__Add_CF_Array(row, n, nullptr, 1, 14, 1, path.get(), false);
            }
        }
        const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&made));
        if (form == Form::linkedXML) {
            const auto moviePath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(movieFile()));
            const auto url = CFRef<CFURLRef>::adopt(
                CFURLCreateWithFileSystemPath(nullptr, moviePath.get(), kCFURLPOSIXPathStyle, false));
            CFDictionarySetValue(dictionary.get(), CFSTR("path__linked_movie_path"), CFURLGetString(url.get()));
        }
        const auto data = CFRef<CFDataRef>::adopt(
            CFPropertyListCreateData(nullptr, dictionary.get(),
                                     form == Form::binary ? kCFPropertyListBinaryFormat_v1_0 : kCFPropertyListXMLFormat_v1_0, 0,
                                     nullptr));
        const std::string file = (std::filesystem::temp_directory_path() / name).string();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), CFDataGetLength(data.get()));
        return file;
    }
}

const std::string& timelineFile()
{
    static const std::string path = writeTimelineFile(Form::xml, kInstances, "bench_timeline_open.TLcodes");
    return path;
}

const std::string& linkedTimelineFile()
{
    static const std::string path = writeTimelineFile(Form::linkedXML, kInstances, "bench_timeline_open_linked.TLcodes");
    return path;
}

const std::string& binaryTimelineFile()
{
    static const std::string path = writeTimelineFile(Form::binary, kInstances, "bench_timeline_open_binary.TLcodes");
    return path;
}

// The same timeline as another writer makes it in binary: Python's plistlib, which writes each
// distinct text and number once and refers to it from everywhere it repeats, its keys sorted (the
// program's writer shares them too, its keys in the dictionaries' order). Made once from the XML
// file; empty when python3 is not there.
const std::string& plistlibBinaryTimelineFile()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "bench_timeline_open_plistlib.TLcodes").string();
        const std::string& xml = timelineFile();
        char* const args[] = {const_cast<char*>("python3"), const_cast<char*>("-c"),
                              const_cast<char*>("import plistlib, sys\n"
                                                "with open(sys.argv[1], 'rb') as f: value = plistlib.load(f)\n"
                                                "with open(sys.argv[2], 'wb') as f: plistlib.dump(value, f, fmt=plistlib.FMT_BINARY)\n"),
                              const_cast<char*>(xml.c_str()), const_cast<char*>(file.c_str()), nullptr};
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, "python3", nullptr, nullptr, args, environ) != 0 || waitpid(child, &status, 0) != child ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::string();
        return file;
    }();
    return path;
}

// The XML timeline of this many instances with 3 labels each, written once for the whole run.
const std::string& labelledTimelineFile(int instances)
{
    static std::map<int, std::string> paths;
    auto found = paths.find(instances);
    if (found == paths.end())
        found = paths.emplace(instances, writeTimelineFile(Form::xml, instances,
                                                           "bench_timeline_open_" + std::to_string(instances) + ".TLcodes")).first;
    return found->second;
}

constexpr int kMillionInstances = 1'000'000;

// A large binary timeline of the name in the temporary folder, written anew; its path.
std::string writeLargeTimelineFile(const char* name, int rows, int instances, int labelsPerInstance)
{
    const auto file = std::filesystem::temp_directory_path() / name;
    testsupport::writeLargeTimeline(file, rows, instances / rows, labelsPerInstance);
    return file.string();
}

const std::string& millionInstancesFile()
{
    static const std::string path = writeLargeTimelineFile("bench_timeline_open_million.TLcodes", 100, kMillionInstances, 0);
    return path;
}

constexpr int kFourMillionLabelsInstances = 400'000;

const std::string& fourMillionLabelsFile()
{
    static const std::string path =
        writeLargeTimelineFile("bench_timeline_open_4M_labels.TLcodes", 40, kFourMillionLabelsInstances, 10);
    return path;
}

constexpr int kRepetitions = 8;
constexpr double kMiB = 1 << 20;

// A line "<name>: <n> kB" of /proc/self/status, in bytes.
double statusBytes(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0)
            return std::stod(line.substr(name.size() + 1)) * 1024;
    }
    return 0;
}

// The resident memory high-water mark of one piece of work, measured once per benchmark.
class PeakMemory {
public:
    // Returns freed memory to the system and resets the high-water mark to what is resident now.
    void start()
    {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        before_ = statusBytes("VmRSS");
    }
    void stop(benchmark::State& state)
    {
        if (measured_)
            return;
        measured_ = true;
        const double peak = statusBytes("VmHWM");
        state.counters["peak_MiB"] = peak / kMiB;
        state.counters["grew_MiB"] = (peak - before_) / kMiB;
    }

private:
    double before_ = 0;
    bool measured_ = false;
};

double fileMiB(const std::string& file = timelineFile())
{
    return static_cast<double>(std::filesystem::file_size(file)) / kMiB;
}

// The whole opening and the closing: file read, parsed, checked, built into a new timeline, freed.
void openAndClose(benchmark::State& state, const std::string& file, int instances)
{
    FSRef ref{};
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file));
    if (FILE__Copy_NSString_to_FSRef(path.get(), &ref) != 0)
        state.SkipWithError("no file");
    PeakMemory peak;
    std::chrono::duration<double, std::milli> opening{}, closing{};
    for (auto _ : state) {
        peak.start();
        {
            NSAutoreleasePool pool;
            SInt32 result = 0;
            const auto openStart = std::chrono::steady_clock::now();
            auto opened = timeline::Open_Timeline_File(&ref, &result);
            const auto closeStart = std::chrono::steady_clock::now();
            if (!opened || opened->count_number_of_instances_in_timeline() != instances)
                state.SkipWithError("not opened");
            opened.reset();
            opening += closeStart - openStart;
            closing += std::chrono::steady_clock::now() - closeStart;
        }
        peak.stop(state);
    }
    state.counters["close_ms"] = benchmark::Counter(closing.count(), benchmark::Counter::kAvgIterations);
    // Linear growth keeps this flat across sizes.
    state.counters["open_ns_per_instance"] =
        benchmark::Counter(opening.count() * 1e6 / instances, benchmark::Counter::kAvgIterations);
    state.counters["instances"] = instances;
    state.counters["file_MiB"] = fileMiB(file);
}

void BM_OpenTimelineFile(benchmark::State& state)
{
    openAndClose(state, timelineFile(), kInstances);
}
BENCHMARK(BM_OpenTimelineFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

void BM_OpenMillionInstances(benchmark::State& state)
{
    openAndClose(state, millionInstancesFile(), kMillionInstances);
}
BENCHMARK(BM_OpenMillionInstances)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_OpenFourMillionLabels(benchmark::State& state)
{
    openAndClose(state, fourMillionLabelsFile(), kFourMillionLabelsInstances);
}
BENCHMARK(BM_OpenFourMillionLabels)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Opening grows with the file: 1,000 to 1,000,000 instances with 3 labels each, as XML. growth_x_file
// is the memory the opening grew by over the file's size.
void BM_OpenLabelledTimelineXML(benchmark::State& state)
{
    const int instances = static_cast<int>(state.range(0));
    const std::string& file = labelledTimelineFile(instances);
    openAndClose(state, file, instances);
    state.counters["growth_x_file"] = state.counters["grew_MiB"] / fileMiB(file);
}
BENCHMARK(BM_OpenLabelledTimelineXML)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// The first part of the opening alone: the file (XML or binary) read into a dictionary.
void BM_ReadDictionary(benchmark::State& state, const std::string& (*file)())
{
    PeakMemory peak;
    for (auto _ : state) {
        peak.start();
        CFRelease(timeline::Read_Timeline_Dictionary_File(file()));
        peak.stop(state);
    }
    state.counters["file_MiB"] = fileMiB(file());
}
BENCHMARK_CAPTURE(BM_ReadDictionary, xml, timelineFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDictionary, binary, binaryTimelineFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDictionary, four_million_labels, fourMillionLabelsFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The reference: the same file read and parsed by libplist, and its nodes freed.
void BM_BareLibplistParse(benchmark::State& state, const std::string& (*file)())
{
    PeakMemory peak;
    for (auto _ : state) {
        peak.start();
        std::ifstream in(file(), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        plist_t root = nullptr;
        if (bytes.starts_with("bplist00"))
            plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
        else
            plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
        if (!root)
            state.SkipWithError("parse failed");
        bytes = std::string();
        plist_free(root);
        peak.stop(state);
    }
    state.counters["file_MiB"] = fileMiB(file());
}
BENCHMARK_CAPTURE(BM_BareLibplistParse, xml, timelineFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(BM_BareLibplistParse, binary, binaryTimelineFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(BM_BareLibplistParse, million_instances, millionInstancesFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_BareLibplistParse, four_million_labels, fourMillionLabelsFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// The file's bytes, read whole.
std::string bytesOf(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the pugixml anchor makes of an instance entry: its times, id and label paths, the texts
// copied out of the document as the program's records hold their own.
struct AnchorInstance {
    double start = 0;
    double end = 0;
    std::string id;
    std::vector<std::vector<std::string>> labels;
};

// The value element after each <key> of the <dict>, by the key's text.
template <typename Take>
void forEachEntry(const pugi::xml_node& dict, Take take)
{
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
        take(std::string_view(key.child_value()), key.next_sibling());
}

AnchorInstance anchorInstance(const pugi::xml_node& dict)
{
    AnchorInstance instance;
    forEachEntry(dict, [&](std::string_view key, const pugi::xml_node& value) {
        if (key == "start_time")
            instance.start = value.text().as_double();
        else if (key == "end_time")
            instance.end = value.text().as_double();
        else if (key == "unique_ID")
            instance.id = value.child_value();
        else if (key == "labels")
            for (const pugi::xml_node& path : value.children("array")) {
                auto& texts = instance.labels.emplace_back();
                for (const pugi::xml_node& text : path.children("string"))
                    texts.emplace_back(text.child_value());
            }
    });
    return instance;
}

// The DOM walked as the program reads the file: each row's instance entries into records.
std::vector<std::vector<AnchorInstance>> anchorRecords(const pugi::xml_document& document)
{
    std::vector<std::vector<AnchorInstance>> rows;
    forEachEntry(document.child("plist").child("dict"), [&](std::string_view key, const pugi::xml_node& value) {
        if (key != "rows")
            return;
        for (const pugi::xml_node& row : value.children("dict"))
            forEachEntry(row, [&](std::string_view rowKey, const pugi::xml_node& instances) {
                if (rowKey != "instances")
                    return;
                auto& records = rows.emplace_back();
                for (const pugi::xml_node& entry : instances.children("dict"))
                    records.push_back(anchorInstance(entry));
            });
    });
    return rows;
}

std::size_t instancesIn(const std::vector<std::vector<AnchorInstance>>& rows)
{
    std::size_t count = 0;
    for (const auto& row : rows)
        count += row.size();
    return count;
}

FSRef refOf(const std::string& file)
{
    FSRef ref{};
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file));
    FILE__Copy_NSString_to_FSRef(path.get(), &ref);
    return ref;
}

// Names the file that BM_FirstOpening opens, in the copy of the program that runs it alone.
constexpr const char* kFirstOpeningVariable = "TIMELINE_OPEN_FIRST_OPENING";

// One opening of the file, the first in its program: what it grew by (grew_MiB).
void BM_FirstOpening(benchmark::State& state, const std::string& file)
{
    const FSRef ref = refOf(file);
    PeakMemory peak;
    for (auto _ : state) {
        peak.start();
        NSAutoreleasePool pool;
        auto opened = timeline::Open_Timeline_File(&ref);
        if (!opened)
            state.SkipWithError("not opened");
        peak.stop(state);
    }
}

// What the first opening of the file in a new copy of this program grows by; negative when it
// did not run.
double firstOpeningGrowthMiB(const std::string& file)
{
    const std::string csv = benchsupport::csvOfRunAlone("^BM_FirstOpening", {{kFirstOpeningVariable, file}});
    return benchsupport::csvValue(csv, "BM_FirstOpening/iterations:1", "grew_MiB");
}

// The program's opening (read, parsed, built, freed) and the anchors, alternately.
void openBesideAnchors(benchmark::State& state, const std::string& file, int instances, int rounds)
{
    FSRef ref{};
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file));
    if (FILE__Copy_NSString_to_FSRef(path.get(), &ref) != 0)
        state.SkipWithError("no file");
    const bool xml = !bytesOf(file).starts_with("bplist00");
    std::vector<double> program, libplist, pugi;
    double grew = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            PeakMemory peak;
            peak.start();
            const double before = statusBytes("VmRSS");
            program.push_back(millisecondsOf([&] {
                NSAutoreleasePool pool;
                auto opened = timeline::Open_Timeline_File(&ref);
                if (!opened || opened->count_number_of_instances_in_timeline() != instances)
                    state.SkipWithError("not opened");
                grew = std::max(grew, statusBytes("VmHWM") - before);
            }));
            libplist.push_back(millisecondsOf([&] {
                std::string bytes = bytesOf(file);
                plist_t root = nullptr;
                if (xml)
                    plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
                else
                    plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
                if (!root)
                    state.SkipWithError("parse failed");
                bytes = std::string();
                plist_free(root);
            }));
            if (xml) {
                pugi.push_back(millisecondsOf([&] {
                    std::string bytes = bytesOf(file);
                    pugi::xml_document document;
                    if (!document.load_buffer_inplace(bytes.data(), bytes.size()))
                        state.SkipWithError("parse failed");
                    if (instancesIn(anchorRecords(document)) != static_cast<std::size_t>(instances))
                        state.SkipWithError("anchor walk missed instances");
                }));
            }
        }
    }
    state.counters["program_ms"] = median(program);
    state.counters["libplist_ms"] = median(libplist);
    state.counters["x_libplist"] = median(program) / median(libplist);
    if (xml) {
        state.counters["pugixml_ms"] = median(pugi);
        state.counters["x_pugixml"] = median(program) / median(pugi);
    }
    state.counters["instances"] = instances;
    state.counters["file_MiB"] = fileMiB(file);
    state.counters["growth_x_file"] = grew / kMiB / fileMiB(file);
    state.counters["first_growth_x_file"] = firstOpeningGrowthMiB(file) / fileMiB(file);
}

void BM_OpenBesideAnchors(benchmark::State& state)
{
    openBesideAnchors(state, timelineFile(), kInstances, 7);
}
BENCHMARK(BM_OpenBesideAnchors)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same timeline as a binary property list (libplist alone: pugixml reads no binary).
void BM_OpenBinaryBesideAnchors(benchmark::State& state)
{
    openBesideAnchors(state, binaryTimelineFile(), kInstances, 7);
}
BENCHMARK(BM_OpenBinaryBesideAnchors)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same timeline as plistlib writes it in binary.
void BM_OpenPlistlibBinaryBesideAnchors(benchmark::State& state)
{
    if (plistlibBinaryTimelineFile().empty()) {
        state.SkipWithError("python3 did not write the file");
        for (auto _ : state) {
        }
        return;
    }
    openBesideAnchors(state, plistlibBinaryTimelineFile(), kInstances, 7);
}
BENCHMARK(BM_OpenPlistlibBinaryBesideAnchors)->Unit(benchmark::kMillisecond)->Iterations(1);

// Ten times the instances as XML, 3 labels each: the ratios and the growth over the file stay.
void BM_OpenMillionLabelledBesideAnchors(benchmark::State& state)
{
    openBesideAnchors(state, labelledTimelineFile(kMillionInstances), kMillionInstances, 3);
}
BENCHMARK(BM_OpenMillionLabelledBesideAnchors)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenMillionInstancesBesideAnchors(benchmark::State& state)
{
    openBesideAnchors(state, millionInstancesFile(), kMillionInstances, 3);
}
BENCHMARK(BM_OpenMillionInstancesBesideAnchors)->Unit(benchmark::kMillisecond)->Iterations(1);

// The file linked to its movie, opened headless: read, parsed and built; the timeline freed.
void BM_OpenLinkedTimelineHeadless(benchmark::State& state)
{
    const FSRef ref = refOf(linkedTimelineFile());
    for (auto _ : state) {
        NSAutoreleasePool pool;
        auto opened = timeline::Open_Timeline_File(&ref);
        if (!opened || opened->count_number_of_instances_in_timeline() != kInstances)
            state.SkipWithError("not opened");
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLinkedTimelineHeadless)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

// The same file opened with its movie into its windows, up to the timeline window's first paint
// reaching the screen; the windows closed untimed.
void BM_OpenLinkedTimelineIntoWindows(benchmark::State& state)
{
    const FSRef ref = refOf(linkedTimelineFile());
    for (auto _ : state) {
        NSAutoreleasePool pool;
        NSWindow* window = nullptr;
        if (Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&ref, 0, &window) != 0 || !window)
            state.SkipWithError("not opened");
        QApplication::processEvents();
        state.PauseTiming();
        if (window)
            delete static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLinkedTimelineIntoWindows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv)
{
    if (const char* file = std::getenv(kFirstOpeningVariable))
        benchmark::RegisterBenchmark("BM_FirstOpening", BM_FirstOpening, std::string(file))->Iterations(1);
    runBenchmarksInProgram(argc, argv);
}
