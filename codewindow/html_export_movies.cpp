#include "codewindow/html_export_movies.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/window_types.h"
#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_options.h"
#include "moviemaking/export/export_queue.h"
#include "moviemaking/export/movie_file_export.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/digest.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/media/movie_editing.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "core/logging.h"
#include "ui/notification_capturer.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using core::cocoa::assertionFailed;

namespace {

CFRef<QTMovie*> newBlankMovie(std::string& file)
{
    file = KQTemporaryFilePath(CFSTR("buttonmovie"), CFSTR("mov"));
    if (file.empty())
        return {};
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file));
    return CFRef<QTMovie*>::adopt(QTMovie::newMovieToWritableFile(path.get()));
}

Time_Line__* openTimeline(long long uniqueId)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (windowType_F(window) == TIMELINE_WINDOW)
            if (Time_Line__* timeline = Class_TiLi(window); timeline && timeline->window_unique_number() == uniqueId)
                return timeline;
    return nullptr;
}

// The n-th track (from 0) of the media type; null when there are fewer.
Track trackOfType(Movie movie, OSType type, long n)
{
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i)
        if (Track track = GetMovieIndTrack(movie, i); GetTrackMediaType(track) == type && n-- == 0)
            return track;
    return nullptr;
}

long countTracks(Movie movie, OSType type)
{
    long count = 0;
    while (trackOfType(movie, type, count))
        ++count;
    return count;
}

std::string sourceExtension(Movie source)
{
    for (long i = 1; i <= GetMovieTrackCount(source); ++i)
        if (Track track = GetMovieIndTrack(source, i); GetTrackDataRefCount(track) > 0) {
            const std::string extension = fs::path(GetTrackDataRefPath(track, 1)).extension().string();
            return extension.empty() ? extension : extension.substr(1);
        }
    return {};
}

void appendSegment(Movie source, Movie target, double start, double end)
{
    if (!source || !target || !(end - start > 0.0) || !(start >= 0.0)) {
        assertionFailed(!source ? "toAppend" : !target ? "appendTo" : !(end - start > 0.0) ? "duration > 0.0" : "start >= 0.0");
        return;
    }
    const TimeScale scale = GetMovieTimeScale(source);
    std::ignore = InsertMovieSegment(source, target, static_cast<SInt32>(start * scale), static_cast<SInt32>((end - start) * scale),
                       GetMovieDuration(target));
}

// Video track n of the movie, with its sound track n when there is one, in a new movie.
CFRef<QTMovie*> angleMovie(Movie source, long n, std::string& file)
{
    CFRef<QTMovie*> angle = newBlankMovie(file);
    if (!angle)
        return angle;
    Movie target = angle->quickTimeMovie();
    for (OSType type : {VideoMediaType, SoundMediaType}) {
        Track from = trackOfType(source, type, n);
        if (!from)
            continue;
        SInt32 width = 0, height = 0;
        GetTrackSourceDimensions(from, &width, &height);
        Track to = NewMovieTrackOfType(target, type, width, height, GetTrackVolume(from));
        std::ignore = InsertTrackSegment(source, from, target, to, 0, GetTrackDuration(from), 0);
    }
    for (long i = 1; i <= GetMovieTrackCount(target); ++i)
        SetTrackEnabled(GetMovieIndTrack(target, i), true);
    angle->updateMovieFile();
    return angle;
}

void queueExport(const KQCWHTMLMovieExport& exporting, const std::string& file, const std::string& target)
{
    const std::string options = exporting.list->get_compression_options_path_with_export_id(exporting.exportId).value_or("");
    exporting.queue->clipwright_to_path_export_id_options_path_finishBlock(file, target, exporting.exportId, options, [file] {
        std::error_code ignored;
        fs::remove(file, ignored);
    });
}

bool exists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

// Builds one button's movie from its instances and queues the exports of its missing files. Main thread.
void exportButtonMovie(KQCWHTMLMovieExport& exporting, const std::vector<KQScriptInstanceResult>& results,
                       KQCodeWindowHTMLExportedMovie& movie)
{
    std::string file;
    CFRef<QTMovie*> made = newBlankMovie(file);
    if (!made)
        XBLogError("%s", ("the button movie could not be made in " + (file.empty() ? KQPrivateTemporaryFolder() : file)).c_str());
    Movie target = made ? made->quickTimeMovie() : nullptr;
    for (const KQScriptInstanceResult& result : results) {
        Time_Line__* timeline = openTimeline(result.timelineUniqueId);
        Movie source = timeline ? timeline->Get_Source_QuickTime_Movie() : nullptr;
        if (!source)
            continue;
        movie.chapterStartTimes.push_back(target ? double(GetMovieDuration(target)) / GetMovieTimeScale(target) : 0.0);
        appendSegment(source, target, result.start_time, result.end_time);
        if (exporting.settings.exporterType == 0 || exporting.settings.fileExtension.empty())
            exporting.settings.fileExtension = sourceExtension(source);
    }
    if (made)
        made->updateMovieFile();
    const std::string extension = "." + exporting.settings.fileExtension;
    const long angles = target ? countTracks(target, VideoMediaType) : 0;
    if (angles > 1 && exporting.exportIndividualAngles) {
        for (long n = 0; n < angles; ++n) {
            const std::string name = movie.name + "_" + std::to_string(n) + extension;
            const std::string path = exporting.moviesDir + "/" + name;
            std::string angleFile;
            if (!exists(path))
                if (CFRef<QTMovie*> angle = angleMovie(target, n, angleFile))
                    queueExport(exporting, angleFile, path);
            movie.angleFilenames.push_back(name);
        }
        return;
    }
    const std::string name = movie.name + extension;
    const std::string path = exporting.moviesDir + "/" + name;
    if (made && !exists(path))
        queueExport(exporting, file, path);
    else if (!file.empty()) {
        std::error_code ignored;
        fs::remove(file, ignored);
    }
    movie.angleFilenames.push_back(name);
}

}  // namespace

UInt32 XBMakeExportId(const std::string& moviesDir, const KQMovieExportSettings& settings,
                      NSWindowController_mutliple_progress_WX* list)
{
    UInt32 id = 0;
    dispatch_sync_main([&] {
        ExportOptions options;
        options.movie_type = settings.exporterType;
        options.movie_extension = settings.fileExtension;
        options.movie_settings = settings.settings;
        const std::string optionsPath = KQTemporaryFilePath(CFSTR("buttonmovies"), CFSTR("plist"));
        if (optionsPath.empty() || !writeExportOptionsFile(options, optionsPath))
            return;
        // The movies folder is the analyst's: a cancel deletes nothing in it by itself.
        id = list->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
            moviesDir, moviesDir, optionsPath, false, false);
    });
    return id;
}

std::string XBUniqueMD5ForScriptDataInstanceResults(const std::vector<KQScriptInstanceResult>& results)
{
    std::string text;
    for (const KQScriptInstanceResult& result : results) {
        char line[160];
        std::snprintf(line, sizeof line, "<inst window=\"%lld\" start=\"%f\" end=\"%f\" />\n", result.timelineUniqueId,
                      result.start_time, result.end_time);
        text += line;
    }
    return MD5HexDigest(text);
}

namespace {

CFStringRef cancelNotice()
{
    static const CFStringRef name = CFStringCreateWithUTF8(kExportCancelInfoNotice);
    return name;
}

CFStringRef terminatedNotice()
{
    static const CFStringRef name = CFStringCreateWithUTF8(kExportTerminatedNotice);
    return name;
}

// The export list's end or cancel of the export id: its user info, or without one its object, names
// the movies folder under "path" and, when it names an export id, this one.
bool endsExport(const NSNotification& notice, const std::string& moviesDir, UInt32 exportId)
{
    if (!CFEqual(notice.name(), cancelNotice()) && !CFEqual(notice.name(), terminatedNotice()))
        return false;
    auto info = notice.userInfo() ? notice.userInfo() : static_cast<CFDictionaryRef>(notice.object());
    if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID())
        return false;
    auto path = static_cast<CFStringRef>(CFDictionaryGetValue(info, CFSTR("path")));
    if (!path || CFGetTypeID(path) != CFStringGetTypeID() || CFStringToUTF8(path) != moviesDir)
        return false;
    auto id = static_cast<CFNumberRef>(CFDictionaryGetValue(info, CFSTR("export_id")));
    SInt64 named = 0;
    return !id || CFGetTypeID(id) != CFNumberGetTypeID() || !CFNumberGetValue(id, kCFNumberSInt64Type, &named) ||
           named == exportId;
}

void removeOptionsFile(const KQCWHTMLMovieExport& exporting)
{
    if (auto options = exporting.list->get_compression_options_path_with_export_id(exporting.exportId)) {
        std::error_code ignored;
        fs::remove(*options, ignored);
    }
}

}  // namespace

std::unique_ptr<XBNotificationCapturer> XBExportEndCapturer(const KQCWHTMLMovieExport& exporting)
{
    return std::make_unique<XBNotificationCapturer>(
        nullptr, nullptr, [moviesDir = exporting.moviesDir, id = exporting.exportId](const NSNotification& notice) {
            return endsExport(notice, moviesDir, id);
        });
}

bool XBFinalizeExportId(const KQCWHTMLMovieExport& exporting, bool anyFileNamed, XBNotificationCapturer& capturer)
{
    dispatch_sync_main([&] { exporting.queue->end_export_with_export_id(exporting.exportId); });
    bool ended = true;
    if (anyFileNamed)
        ended = !CFEqual(capturer.wait().name.get(), cancelNotice());
    // A cancel's options file is the queue's to remove.
    if (ended)
        dispatch_sync_main([&] { removeOptionsFile(exporting); });
    return ended;
}

std::optional<std::vector<KQCodeWindowHTMLExportedMovie>> XBExportMovies(KQCWHTMLMovieExport& exporting,
                                                                         std::vector<KQCWHTMLButtonMovie>& buttons)
{
    std::error_code ignored;
    fs::create_directories(exporting.moviesDir, ignored);
    // Set up before the first export is queued, so that a cancel while the movies are built counts.
    const std::unique_ptr<XBNotificationCapturer> capturer = XBExportEndCapturer(exporting);
    std::vector<KQCodeWindowHTMLExportedMovie> movies;
    std::vector<std::string> named;
    for (KQCWHTMLButtonMovie& button : buttons) {
        if (button.instanceResults.empty())
            continue;
        if (capturer->hasCaptured())
            break;
        button.movieMD5 = XBUniqueMD5ForScriptDataInstanceResults(button.instanceResults);
        KQCodeWindowHTMLExportedMovie movie{button.movieMD5, {}, {}};
        dispatch_sync_main([&] { exportButtonMovie(exporting, button.instanceResults, movie); });
        named.insert(named.end(), movie.angleFilenames.begin(), movie.angleFilenames.end());
        movies.push_back(std::move(movie));
    }
    if (XBFinalizeExportId(exporting, !named.empty(), *capturer))
        return movies;
    for (const std::string& name : named)
        fs::remove(exporting.moviesDir + "/" + name, ignored);
    return std::nullopt;
}
