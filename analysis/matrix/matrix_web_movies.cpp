// The movies of a web publication: for each published cell, column total and row total the
// instances it counts, cut from the linked timeline's movie and exported through the export queue
// into the folder beside the page by a matrix export controller, which remakes only the movies
// that changed since the publication its "info.plist" records.
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_web.h"
#include "analysis/matrix/plist_values.h"

#include "core/main_thread.h"
#include "core/text/translation.h"
#include "moviemaking/export/matrix_export_controller.h"
#include "moviemaking/export/qtmovie_export.h"
#include "moviemaking/export/web_reference_movie.h"
#include "moviemaking/making/movies_from_rows.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/time_line.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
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
        std::ignore = InsertMovieSegment(source, target, TimeValue(s * scale), TimeValue((e - s) * scale), GetMovieDuration(target));
        appended = true;
    }
    return appended ? made : CFRef<QTMovie*>();
}

// The [start, end] pairs of the ranges, as the controller records them.
CFRef<CFArrayRef> rangeList(const Ranges& ranges)
{
    auto list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const auto& [start, end] : ranges) {
        const auto s = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &start));
        const auto e = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &end));
        const void* pair[] = {s.get(), e.get()};
        const auto range = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, pair, 2, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(list.get(), range.get());
    }
    return CFRef<CFArrayRef>::retain(list.get());
}

// Adds the movie of one job to the controller: three versions and a reference movie at the job's
// own name for the web set, else the one movie. Nothing when no range lies in the source.
void addJob(Matrix_export_controller_WX& controller, const MovieJob& job, Movie source, const std::string& folder,
            const std::string& sourcePath, CFDataRef settings)
{
    CFRef<QTMovie*> made = cutMovie(source, job.ranges);
    if (!made)
        return;
    const std::string path = folder + "/" + job.name;
    const auto times = rangeList(job.ranges);
    if (job.type != code("WBWX")) {
        controller.add_movie_exporting_to_url_with_type_start_end_times_source_movie_url_settings(
            made.get(), path, SInt32(job.type), times.get(), sourcePath, settings);
        return;
    }
    const std::string stem = (fs::path(path).parent_path() / fs::path(path).stem()).string();
    const std::pair<const char*, OSType> set[] = {{"d.m4v", code("M4V ")}, {"i.m4v", code("M4VP")}, {"c.3gp", code("iphE")}};
    for (const auto& [suffix, type] : set)
        controller.add_movie_exporting_to_url_with_type_start_end_times_source_movie_url_settings(
            made.get(), stem + suffix, SInt32(type), times.get(), sourcePath, nullptr);
    // The web reference movie names its three versions, which lie beside it, by file name.
    const auto name = [&path](const char* suffix) {
        return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(fs::path(path).stem().string() + suffix));
    };
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path)).get(), kCFURLPOSIXPathStyle, false));
    save_web_movie(url.get(), name("d.m4v").get(), name("i.m4v").get(), name("c.3gp").get());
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

    const UInt32 export_id = QTMovie_WX::q_export_id_with_ExportType_with_ExportSettings_export_path_source_path_delete_path_show_window(
        SInt32(type), settings ? KQExportSettings(std::vector<UInt8>(CFDataGetBytePtr(settings),
                                                                      CFDataGetBytePtr(settings) + CFDataGetLength(settings)))
                               : KQExportSettings(),
        pathOf(page_url), "", false, true);
    const bool started = export_id != 0;
    if (started) {
        // Movies that an earlier publication made with the same content are kept; the rest are made.
        Matrix_export_controller_WX controller;
        controller.setExport_id(export_id);
        // A movie without a file of its own is known by the folder.
        std::string sourcePath = Timeline_Source_Movie_Path(*timeline);
        if (sourcePath.empty())
            sourcePath = folder;
        for (const MovieJob& job : collect.jobs)
            addJob(controller, job, source, folder, sourcePath, settings);
        const std::string info = folder + "/info.plist";
        controller.merge_with_export_info_at_with_movies_adjusting_projected_number_of_movies(info, folder, true);
        controller.make_rest_of_movies_starting_at(0);
        // The publication ends with its exports, also when its record could not be written.
        if (!controller.save_export_info_at(info))
            QTMovie_WX::q_export_finished_with_export_id(export_id);
        web_export_id = export_id;
        if (!web_continuous && Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Matrix"), CFSTR("Removed_unused_movies_when_web_exporting")))
            controller.remove_all_unused_movies_from_keeping_these_files_as_well_using_target(
                folder,
                // A web movie set's reference movies stay.
                type == code("WBWX") ? &Matrix_export_controller_WX::keep_export_files_and_references
                                     : &Matrix_export_controller_WX::keep_export_files,
                &controller);
    } else if (made_folder) {
        fs::remove_all(folder, error);
    }

    web_movies_in_preparation = false;
    return started;
}
