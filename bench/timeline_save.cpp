// Saving a season-sized timeline (50 rows, 100,000 instances with 3 labels each) as a timeline
// file: the save's dictionary made (its rows written straight from the model), written as an XML
// property list, checked to open again and put in place whole (written, synced, renamed), as a
// save does. The references write the same document from trees already built: libplist's XML of
// its nodes, and pugixml's DOM of the same XML, each written to a file and synced, as the program
// syncs. BM_SaveBesideAnchors times the three alternately, round by round, in one run, and reports
// the medians and their ratios (x_libplist, x_pugixml).
#include "side_by_side.h"

#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/saving/replacement_file.h"
#include "timeline/documents/opening.h"
#include "timeline/documents/saving.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"

#include <benchmark/benchmark.h>
#include <plist/plist.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr SInt32 kRows = 50;
constexpr int kInstances = 100'000;
constexpr int kLabelsPerInstance = 3;

std::unique_ptr<xLabels_class__> makeLabel(CFStringRef name, CFStringRef group)
{
    auto label = std::make_unique<xLabels_class__>();
    label->label_type = 1;
    label->c_label_cfMut = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, name));
    label->c_LABELS_mut_array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CFStringRef element : {name, group})
        CFArrayAppendValue(label->c_LABELS_mut_array.get(), element);
    return label;
}

Time_Line__& timeline()
{
    static Time_Line__* const built = [] {
        std::vector<CFRef<CFStringRef>> names;
        for (const char* text : {"Forehand", "Backhand", "Won", "Lost", "Player 7", "Player 9", "Net"})
            names.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)));
        std::mt19937 random(7);
        std::uniform_real_distribution<double> start(0, kInstances / kRows * 10.0);
        std::uniform_real_distribution<double> length(2, 15);
        std::uniform_int_distribution<std::size_t> pick(0, names.size() - 1);
        auto* made = new Time_Line__;   // lives for the whole run
        made->set_suppress_change_notices(1);
        made->AddNRows(kRows);
        for (int i = 0; i < kInstances; ++i) {
            const SInt32 row = i % kRows + 1;
            const double s = start(random);
            const SInt32 n = made->Add_Instance(row, s, s + length(random), 0, 0);
            for (int l = 0; l < kLabelsPerInstance; ++l)
                made->Get_instance_struct_Handle(row, n)->labels.push_back(
                    makeLabel(names[pick(random)].get(), names[pick(random)].get()));
        }
        return made;
    }();
    return *built;
}

std::string target(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

plist_t toLibplist(CFTypeRef value)
{
    if (CFGetTypeID(value) == CFStringGetTypeID())
        return plist_new_string(CFStringToUTF8(static_cast<CFStringRef>(value)).c_str());
    if (CFGetTypeID(value) == CFArrayGetTypeID()) {
        plist_t array = plist_new_array();
        for (CFIndex n = 0; n < CFArrayGetCount(static_cast<CFArrayRef>(value)); ++n)
            plist_array_append_item(array, toLibplist(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(value), n)));
        return array;
    }
    if (CFGetTypeID(value) == CFDictionaryGetTypeID()) {
        plist_t dictionary = plist_new_dict();
        const auto d = static_cast<CFDictionaryRef>(value);
        std::vector<const void*> keys(CFDictionaryGetCount(d)), values(keys.size());
        CFDictionaryGetKeysAndValues(d, keys.data(), values.data());
        for (std::size_t n = 0; n < keys.size(); ++n)
            plist_dict_set_item(dictionary, CFStringToUTF8(static_cast<CFStringRef>(keys[n])).c_str(), toLibplist(values[n]));
        return dictionary;
    }
    if (value == kCFBooleanTrue || value == kCFBooleanFalse)
        return plist_new_bool(value == kCFBooleanTrue);
    const auto number = static_cast<CFNumberRef>(value);
    if (CFNumberIsFloatType(number)) {
        double real = 0;
        CFNumberGetValue(number, kCFNumberDoubleType, &real);
        return plist_new_real(real);
    }
    SInt64 integer = 0;
    CFNumberGetValue(number, kCFNumberSInt64Type, &integer);
    return plist_new_uint(static_cast<uint64_t>(integer));
}

// The bytes to the file, synced; false when either failed.
bool writeSynced(const std::string& path, const char* bytes, std::size_t length)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(bytes, 1, length, file) == length && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    return (!file || std::fclose(file) == 0) && written;
}

// libplist's XML of the nodes, written to the file and synced.
bool writeLibplistXML(plist_t root, const std::string& path)
{
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    const bool written = xml && writeSynced(path, xml, length);
    std::free(xml);
    return written;
}

// The save's work: dictionary, the checks that it opens again, its XML property list written block
// by block and the file replaced whole, as a save does; false when it failed.
bool saveTimeline(Time_Line__& t, const std::string& path)
{
    const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_Saving(&t));
    return timeline::Write_Timeline_Files(dictionary.get(), {path}) == timeline::TimelineWrite::written;
}

void BM_SaveTimelineFile(benchmark::State& state)
{
    Time_Line__& t = timeline();
    const std::string path = target("bench_timeline_save.TLcodes");
    for (auto _ : state) {
        if (!saveTimeline(t, path))
            state.SkipWithError("write failed");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveTimelineFile)->Unit(benchmark::kMillisecond);

// The save as it was made before: the whole dictionary of objects, then its XML.
void BM_SaveThroughTheWholeDictionary(benchmark::State& state)
{
    Time_Line__& t = timeline();
    const std::string path = target("bench_timeline_save.TLcodes");
    for (auto _ : state) {
        const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&t));
        const auto data = CFRef<CFDataRef>::adopt(
            CFPropertyListCreateData(nullptr, dictionary.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
        platform::saving::ReplacementFile file(path);
        const bool written = CFDataGetLength(data.get()) <= kPropertyListMaxBytes &&
                             timeline::Dictionary_Within_Bounds(dictionary.get()) && file.write(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())),
                                                    static_cast<std::size_t>(CFDataGetLength(data.get())))) &&
                             file.commit();
        if (!written)
            state.SkipWithError("write failed");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveThroughTheWholeDictionary)->Unit(benchmark::kMillisecond);

// The first part of the save alone: the timeline dictionary built.
void BM_BuildDictionary(benchmark::State& state)
{
    Time_Line__& t = timeline();
    for (auto _ : state)
        CFRelease(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&t));
}
BENCHMARK(BM_BuildDictionary)->Unit(benchmark::kMillisecond);

// The reference: libplist's XML of the same dictionary, written to a file and synced.
void BM_BareLibplistWrite(benchmark::State& state)
{
    const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&timeline()));
    plist_t root = toLibplist(dictionary.get());
    const std::string path = target("bench_timeline_save_libplist.plist");
    for (auto _ : state) {
        if (!writeLibplistXML(root, path))
            state.SkipWithError("write failed");
    }
    plist_free(root);
    std::filesystem::remove(path);
}
BENCHMARK(BM_BareLibplistWrite)->Unit(benchmark::kMillisecond);

// The program's save and the anchors writing from their trees, alternately.
void BM_SaveBesideAnchors(benchmark::State& state)
{
    constexpr int kRounds = 7;
    Time_Line__& t = timeline();
    const std::string path = target("bench_timeline_save.TLcodes");
    const std::string anchorPath = target("bench_timeline_save_anchor.plist");
    const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&t));
    plist_t root = toLibplist(dictionary.get());
    const auto data = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, dictionary.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    pugi::xml_document document;
    if (!document.load_buffer(CFDataGetBytePtr(data.get()), static_cast<std::size_t>(CFDataGetLength(data.get()))))
        state.SkipWithError("no DOM");
    std::vector<double> program, libplist, pugi;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            program.push_back(millisecondsOf([&] {
                if (!saveTimeline(t, path))
                    state.SkipWithError("write failed");
            }));
            libplist.push_back(millisecondsOf([&] {
                if (!writeLibplistXML(root, anchorPath))
                    state.SkipWithError("write failed");
            }));
            pugi.push_back(millisecondsOf([&] {
                std::FILE* file = std::fopen(anchorPath.c_str(), "wb");
                if (!file)
                    state.SkipWithError("write failed");
                pugi::xml_writer_file writer(file);
                document.save(writer, "\t", pugi::format_default | pugi::format_no_declaration);
                if (std::fflush(file) != 0 || fsync(fileno(file)) != 0 || std::fclose(file) != 0)
                    state.SkipWithError("write failed");
            }));
        }
    }
    plist_free(root);
    state.counters["program_ms"] = median(program);
    state.counters["libplist_ms"] = median(libplist);
    state.counters["pugixml_ms"] = median(pugi);
    state.counters["x_libplist"] = median(program) / median(libplist);
    state.counters["x_pugixml"] = median(program) / median(pugi);
    std::filesystem::remove(path);
    std::filesystem::remove(anchorPath);
}
BENCHMARK(BM_SaveBesideAnchors)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
