// The movies of a web publication: for each published cell, column total and row total the
// instances it counts, cut from the linked timeline's movie and exported through the export queue
// into the folder beside the page. The folder's "info.plist" records what each movie holds, so
// that a publication remakes only the movies that changed. Only movies this record names are ever
// deleted: the folder may hold the analyst's own files.
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_web.h"
#include "analysis/matrix/plist_values.h"

#include "core/main_thread.h"
#include "core/translation.h"
#include "moviemaking/export/qtmovie_export.h"
#include "moviemaking/export/web_reference_movie.h"
#include "platform/appkit/prompt.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/time_line.h"
#include "ui/preference_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace matrix;

namespace {

namespace fs = std::filesystem;

using Ranges = std::vector<std::pair<double, double>>;

constexpr OSType code(const char (&c)[5])
{
    return OSType(UInt8(c[0])) << 24 | OSType(UInt8(c[1])) << 16 | OSType(UInt8(c[2])) << 8 | OSType(UInt8(c[3]));
}

std::string utf8(CFStringRef s) { return s ? CFStringToUTF8(s) : std::string(); }

std::string pathOf(CFURLRef url)
{
    if (!url)
        return {};
    auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    return utf8(path.get());
}

std::string format(const char* pattern, int a, int b = 0, int c = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// One movie of the publication: its file name in the folder, what it holds and how it is made.
struct MovieJob {
    std::string name;
    Ranges ranges;
    OSType type = 0;
};

// The record of a publication's folder: each movie's name with its ranges and type.
CFRef<CFMutableDictionaryRef> recordOf(const std::vector<MovieJob>& jobs, const std::string& settingsDigest)
{
    auto record = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    for (const MovieJob& job : jobs) {
        std::string text = std::to_string(job.type) + ";" + settingsDigest;
        for (const auto& [start, end] : job.ranges) {
            char range[64];
            std::snprintf(range, sizeof range, ";%.6f-%.6f", start, end);
            text += range;
        }
        auto key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(job.name.c_str()));
        auto value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text.c_str()));
        CFDictionarySetValue(record.get(), key.get(), value.get());
    }
    return record;
}

CFRef<CFDictionaryRef> readRecord(const std::string& file)
{
    CFRef<CFDictionaryRef> none;
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error || size > kPropertyListMaxBytes)
        return none;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in)
        return none;
    std::string bytes(size, '\0');
    const bool read = std::fread(bytes.data(), 1, size, in) == size;
    std::fclose(in);
    auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(size)));
    auto list = CFRef<CFPropertyListRef>::adopt(
        read ? CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr) : nullptr);
    if (!isDictionary(list.get()))
        return none;
    return CFRef<CFDictionaryRef>::retain(static_cast<CFDictionaryRef>(list.get()));
}

bool writeRecord(CFDictionaryRef record, const std::string& file)
{
    auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, record, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    if (!data)
        return false;
    const std::string fresh = file + ".new";
    std::FILE* out = std::fopen(fresh.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(CFDataGetBytePtr(data.get()), 1, std::size_t(CFDataGetLength(data.get())), out) ==
                         std::size_t(CFDataGetLength(data.get()));
    const bool closed = std::fclose(out) == 0;
    std::error_code error;
    if (written && closed)
        fs::rename(fresh, file, error);
    else
        fs::remove(fresh, error);
    return written && closed && !error;
}

std::string digestOf(CFDataRef settings)
{
    if (!settings)
        return "-";
    std::size_t hash = 1469598103934665603ull;
    for (CFIndex i = 0; i < CFDataGetLength(settings); ++i)
        hash = (hash ^ CFDataGetBytePtr(settings)[i]) * 1099511628211ull;
    return std::to_string(hash);
}

}  // namespace

Ranges MATRIX__View::create_array_grouped_start_end_times(double gap)
{
    Ranges ranges;
    Time_Line__* timeline = get_Timeline();
    for (SInt32 r = 1; timeline && r <= timeline->Number_Code_Rows(); ++r) {
        const row_struct* row = timeline->Get_Handle_to_row_struct(r);
        for (SInt32 slot = 1; row && slot <= row->c_nu_instances(); ++slot) {
            const instance_STRUCT* instance = row->instance(slot);
            if (!instance || !instance->matrix_selected || instance->start_time >= kInstanceDeletedTime ||
                instance->end_time >= kInstanceDeletedTime)
                continue;
            double s = instance->start_time, e = instance->end_time;
            // Every range that touches [s, e] (within the gap) joins it; the rest stay in order.
            auto touches = [&](const std::pair<double, double>& range) {
                return !(range.first > e + gap || s > range.second + gap);
            };
            for (auto it = ranges.begin(); it != ranges.end();) {
                if (touches(*it)) {
                    s = std::min(s, it->first);
                    e = std::max(e, it->second);
                    it = ranges.erase(it);
                } else {
                    ++it;
                }
            }
            const auto at = std::find_if(ranges.begin(), ranges.end(), [&](const auto& range) { return range.first > s; });
            ranges.insert(at, {s, e});
        }
    }
    return ranges;
}

namespace {

// The jobs of every cell, column total and row total, each counted with a selection of its own.
class JobCollector {
public:
    JobCollector(MATRIX__View& m, OSType type, const std::string& extension)
        : m_(m), type_(type), extension_(extension)
    {
    }

    // Counts the instances behind one cell (column and row), one column (row -1) or one row
    // (column -1); n: the n-th instance only (0: all).
    void add(const std::string& stem, SInt32 column, SInt32 row, SInt32 n)
    {
        m_.select.matrix_clear();
        if (row < 0)
            m_.select.matrix_add_column(column);
        else if (column < 0)
            m_.select.matrix_add_row(row);
        else
            m_.select.matrix_add_cell(column, row);
        m_.main_thread_calculation(false, n, true);
        MovieJob job{stem + "." + extension_, m_.create_array_grouped_start_end_times(0), type_};
        if (job.ranges.empty()) {
            std::fprintf(stderr, "convert_selected_instances_in_timeline_with_movie: No movie found\n");
            return;
        }
        jobs.push_back(std::move(job));
    }

    // The instance movies of the last instance_count (0: all) of count instances, then the whole.
    void addLine(const std::string& stem, SInt32 column, SInt32 row, SInt32 count, SInt32 instance_count,
                 bool instances, bool whole)
    {
        if (instances && instance_count >= 0) {
            const SInt32 first = instance_count == 0 ? 1 : std::max<SInt32>(1, count - instance_count + 1);
            for (SInt32 n = first; n <= count; ++n)
                add(stem + "-" + std::to_string(n), column, row, n);
        }
        if (whole)
            add(stem, column, row, 0);
    }

    std::vector<MovieJob> jobs;

private:
    MATRIX__View& m_;
    OSType type_;
    std::string extension_;
};

// The movie of the ranges of source, made in memory.
CFRef<QTMovie*> cutMovie(Movie source, const Ranges& ranges)
{
    OSErr error = noErr;
    auto attributes = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    auto made = CFRef<QTMovie*>::adopt(QTMovie::initWithAttributes_error(attributes.get(), &error));
    if (!made) {
        std::fprintf(stderr, "Error creating data movie in create_movie_data\n");
        return made;
    }
    const TimeScale scale = GetMovieTimeScale(source);
    const double duration = scale > 0 ? double(GetMovieDuration(source)) / scale : 0.0;
    bool appended = false;
    for (const auto& [start, end] : ranges) {
        const double s = std::max(0.0, start);
        if (duration <= s) {
            std::fprintf(stderr,
                         "convert_selected_instances_in_timeline_with_movie: Skipping exporting of instance as it is beyond "
                         "end of movie. %f %f\n",
                         s, duration);
            continue;
        }
        const double e = std::min(end, duration);
        Movie target = made->quickTimeMovie();
        InsertMovieSegment(source, target, TimeValue(s * scale), TimeValue((e - s) * scale), GetMovieDuration(target));
        appended = true;
    }
    return appended ? made : CFRef<QTMovie*>();
}

// Queues the movie of one job (three, and a reference movie at its own name, for the web set).
bool queueJob(const MovieJob& job, Movie source, const std::string& folder, CFDataRef settings, UInt32 export_id)
{
    CFRef<QTMovie*> made = cutMovie(source, job.ranges);
    if (!made)
        return false;
    const std::string path = folder + "/" + job.name;
    KQExportSettings exportSettings;
    if (settings)
        exportSettings = std::vector<UInt8>(CFDataGetBytePtr(settings), CFDataGetBytePtr(settings) + CFDataGetLength(settings));
    if (job.type != code("WBWX"))
        return QTMovie_WX::q_writeToFile_with_ExportType_with_ExportSettings_export_id_finishBlock(
            made.get(), path, SInt32(job.type), exportSettings, export_id);
    const std::string stem = (fs::path(path).parent_path() / fs::path(path).stem()).string();
    const std::pair<const char*, OSType> set[] = {{"d.m4v", code("M4V ")}, {"i.m4v", code("M4VP")}, {"c.3gp", code("iphE")}};
    bool queued = true;
    for (const auto& [suffix, type] : set)
        queued = QTMovie_WX::q_writeToFile_with_ExportType_with_ExportSettings_export_id_finishBlock(
                     made.get(), stem + suffix, SInt32(type), std::nullopt, export_id) &&
                 queued;
    // The web reference movie names its three versions, which lie beside it, by file name.
    const auto name = [&path](const char* suffix) {
        return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(fs::path(path).stem().string() + suffix));
    };
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path)).get(), kCFURLPOSIXPathStyle, false));
    save_web_movie(url.get(), name("d.m4v").get(), name("i.m4v").get(), name("c.3gp").get());
    return queued;
}

// A movie of the same content that the earlier record names otherwise (its cell moved) is copied
// to the name: true when copied. Only plain names of the record are looked at.
bool copyEarlierMovie(CFDictionaryRef previous, CFTypeRef content, const std::string& folder, const std::string& name)
{
    const CFIndex count = previous ? CFDictionaryGetCount(previous) : 0;
    std::vector<const void*> keys(static_cast<std::size_t>(count)), values(static_cast<std::size_t>(count));
    if (count > 0)
        CFDictionaryGetKeysAndValues(previous, keys.data(), values.data());
    for (CFIndex n = 0; n < count; ++n) {
        const auto earlier = static_cast<CFStringRef>(keys[static_cast<std::size_t>(n)]);
        const std::string file = isString(earlier) ? utf8(earlier) : std::string();
        if (file.empty() || file == name || file.find('/') != std::string::npos || file == "." || file == ".." ||
            !CFEqual(values[static_cast<std::size_t>(n)], content))
            continue;
        std::error_code error;
        if (!fs::is_regular_file(folder + "/" + file, error))
            continue;
        const std::string copy = folder + "/" + name + ".copy";
        if (fs::copy_file(folder + "/" + file, copy, fs::copy_options::overwrite_existing, error))
            fs::rename(copy, folder + "/" + name, error);
        if (!error)
            return true;
        std::fprintf(stderr, "merge_with_export_info_at copyItemAtPath error:%s\n", error.message().c_str());
        fs::remove(copy, error);
    }
    return false;
}

// The files of a job as they lie in the folder.
std::vector<std::string> filesOf(const std::string& name)
{
    const fs::path movie(name);
    return {name, movie.stem().string() + "d.m4v", movie.stem().string() + "i.m4v", movie.stem().string() + "c.3gp"};
}

}  // namespace

bool MATRIX__View::save_web_movies(CFURLRef page_url, OSType type, bool cell_movies, SInt32 instance_count,
                                   CFDataRef settings, CFStringRef extension, bool instance_totals)
{
    if (instance_count < 0 && !cell_movies) {
        web_publishing = false;
        return true;
    }
    Time_Line__* timeline = get_Timeline();
    if (!timeline)
        return false;
    auto folder_url = CFRef<CFURLRef>::adopt(MATRIX__create_movies_folder_url(page_url));
    const std::string folder = pathOf(folder_url.get());
    if (folder.empty()) {
        platform::Alert alert;
        alert.messageText = CFStringToUTF8(KQTranslate(CFSTR("Unable to create movies folder name"), nullptr));
        platform::prompts().runAlert(alert);
        std::fprintf(stderr, "Unable to get movie folder in save_web_movies\n");
        return false;
    }
    std::error_code error;
    const bool made_folder = fs::create_directories(folder, error);
    Movie source = timeline->Get_Source_QuickTime_Movie();
    if (!source) {
        std::fprintf(stderr, "unable to use movie in create_web_movies. url=%s\n", folder.c_str());
        platform::Alert alert;
        alert.messageText = CFStringToUTF8(KQTranslate(CFSTR("The timeline has no movie"), nullptr));
        platform::prompts().runAlert(alert);
        return false;
    }
    // The movies are cut on the main thread in one go, so no movie part joins the timeline's movie
    // meanwhile.
    web_movies_in_preparation = true;

    const std::string ext = extension ? utf8(extension) : "mov";
    JobCollector collect(*this, type, ext);
    const SInt32 columns = num_columns(), rows = num_rows();
    for (SInt32 c = 0; c < columns; ++c) {
        if (!(web_selected_items_only || is_column_web(c)))
            continue;
        for (SInt32 r = 0; r < rows; ++r) {
            const SInt32 value = get_Value(c, r);
            if (is_cell_published(c, r) && value >= 1)
                collect.addLine(format("Mov%d,%d", c, r), c, r, value, instance_count, true, cell_movies);
        }
    }
    for (SInt32 c = 0; c < columns; ++c) {
        const SInt32 total = get_ColumnTotal(c);
        if (!is_column_published(c) || total < 1 ||
            (web_no_zero_cells && !is_any_value_in_column_not_zero(c, web_selected_items_only)))
            continue;
        collect.addLine(format("Mov_C%d", c), c, -1, total, instance_count, instance_totals, cell_movies);
    }
    for (SInt32 r = 0; r < rows; ++r) {
        const SInt32 total = get_RowTotal(r);
        if (is_row_published(r) && total >= 1)
            collect.addLine(format("Mov_R%d", r), -1, r, total, instance_count, instance_totals, cell_movies);
    }
    select.matrix_clear();
    main_thread_calculation(false, 0, false);

    // Movies that exist with the same content are kept; the rest are made.
    const std::string info = folder + "/info.plist";
    const std::string digest = digestOf(settings);
    CFRef<CFDictionaryRef> previous = readRecord(info);
    auto record = recordOf(collect.jobs, digest);
    const UInt32 export_id = QTMovie_WX::q_export_id_with_ExportType_with_ExportSettings_export_path_source_path_delete_path_show_window(
        SInt32(type), settings ? KQExportSettings(std::vector<UInt8>(CFDataGetBytePtr(settings),
                                                                      CFDataGetBytePtr(settings) + CFDataGetLength(settings)))
                               : KQExportSettings(),
        pathOf(page_url), "", false, true);
    bool started = export_id != 0;
    for (const MovieJob& job : collect.jobs) {
        if (!started)
            break;
        auto key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(job.name.c_str()));
        CFTypeRef before = previous ? CFDictionaryGetValue(previous.get(), key.get()) : nullptr;
        const CFTypeRef content = CFDictionaryGetValue(record.get(), key.get());
        if (before && CFEqual(before, content) && fs::exists(folder + "/" + job.name, error))
            continue;
        if (job.type != code("WBWX") && copyEarlierMovie(previous.get(), content, folder, job.name))
            continue;
        queueJob(job, source, folder, settings, export_id);
    }
    if (started) {
        writeRecord(record.get(), info);
        QTMovie_WX::q_export_finished_with_export_id(export_id);
        web_export_id = export_id;
        const bool remove_unused =
            !web_continuous && Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Matrix"), CFSTR("Removed_unused_movies_when_web_exporting"));
        std::vector<const void*> names(previous ? std::size_t(CFDictionaryGetCount(previous.get())) : 0);
        if (remove_unused && previous)
            CFDictionaryGetKeysAndValues(previous.get(), names.data(), nullptr);
        for (const void* key : names) {
            auto name = static_cast<CFStringRef>(key);
            if (!remove_unused || !isString(name) || CFDictionaryGetValue(record.get(), name))
                continue;
            const std::string file = utf8(name);
            if (file.find('/') != std::string::npos || file == "." || file == "..")
                continue;
            for (const std::string& made : filesOf(file))
                fs::remove(folder + "/" + made, error);
        }
    } else if (made_folder) {
        fs::remove_all(folder, error);
    }

    web_movies_in_preparation = false;
    return started;
}
