// Completing a converted timeline package: the exported parts are checked against their sources,
// the new package's movie is written over them, the other members follow, and the source package's
// list of pending conversions loses the finished one. Also the in-package form, whose exported parts
// replace the package's own.
#include "export_queue.h"

#include "export_information.h"
#include "package_members.h"
#include "progress_window.h"

#include "core/files/capture_package.h"
#include "core/text/translation.h"
#include "export_list.h"
#include "export_options.h"
#include "movie/movie_resize.h"
#include "movie/qtmovie_files.h"
#include "movie/qtmovie_tracks.h"
#include "movie/user_data_text.h"
#include "platform/appkit/services/process.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/media/movie.h"
#include "platform/media/movie_editing.h"

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;
namespace members = package_members;

namespace {

constexpr const char* kRebuildModule = "movie/export/package_rebuild";
constexpr double kMostDurationDifference = 0.5;

void rebuildLog(const char* format, const std::string& a = {}, const std::string& b = {}, const std::string& c = {})
{
    platform::developerLog(platform::LogLevel::Note, kRebuildModule, format, a.c_str(), b.c_str(), c.c_str());
}

using MovieRef = CFRef<QTMovie*>;

MovieRef openMovie(const std::string& path, bool editable)
{
    OSErr error = noErr;
    QTMovie* movie = editable ? newWithFile_loadAll_edit(path, &error) : newWithFile_loadAll(path, &error);
    if (movie)
        movie->setIdling(false);
    return MovieRef::adopt(movie);
}

// The cut times of the package's parts; null when it has none.
CFRef<CFArrayRef> cutTimesOf(const std::string& package)
{
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(members::cutTimesFile(package)));
    return CFRef<CFArrayRef>::retain(NSArray_cut_times_WX::read_cut_times_from_capture(path.get()));
}

// The part's length without its cut time, in its own time scale.
QTTime usedLength(QTMovie& part, CFArrayRef cutTimes, const std::string& name)
{
    const QTTime length = part.duration();
    const auto fileName = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
    const QTTime cut = cutTimes ? cut_time_for_movie_file_name(cutTimes, fileName.get()) : QTZeroTime;
    const long long used = length.timeValue - members::valueInScale(cut, length.timeScale);
    return QTMakeTime(used > 0 ? used : 0, length.timeScale);
}

// Inserts each movie part of the folder from the movie's start on, in case-insensitive name order,
// trimmed by its cut time.
bool appendParts(QTMovie& movie, const std::string& folder, CFArrayRef cutTimes, const char* failure,
                 const std::function<void()>& beforeEach = nullptr)
{
    std::string reason;
    const auto listed = members::names(folder, reason);
    if (!listed) {
        rebuildLog("transfer_ref_movie: Missing movie parts folder %s", folder);
        return false;
    }
    const long scale = GetMovieTimeScale(movie.quickTimeMovie());
    long long at = 0;
    for (const std::string& name : members::sortedMovieNames(*listed)) {
        if (beforeEach)
            beforeEach();
        const std::string path = (fs::path(folder) / name).string();
        const MovieRef part = openMovie(path, false);
        if (!part) {
            rebuildLog(failure, path);
            return false;
        }
        const QTTime length = usedLength(*part.get(), cutTimes, name);
        movie.insertSegmentOfMovie_timeRange_atTime(part.get(), QTMakeTimeRange(QTMakeTime(0, length.timeScale), length),
                                                    QTMakeTime(at, scale));
        at += members::valueInScale(length, scale);
    }
    return true;
}

std::string timeText(QTTime time)
{
    return CFStringToUTF8(QTStringFromTime(time));
}

// The difference between a source part and its export is below half a second.
bool durationsAgree(QTTime source, QTTime exported)
{
    double a = 0, b = 0;
    if (!QTGetTimeInterval(source, &a) || !QTGetTimeInterval(exported, &b))
        return false;
    return std::fabs(a - b) < kMostDurationDifference;
}

// The package's name without its extension.
std::string stemOf(const std::string& package)
{
    return fs::path(package).filename().stem().string();
}

// Copies the member whole to a new name in the target folder, then puts it in place of an older
// copy, so that the older one goes only once the new one is complete.
bool copyMember(const fs::path& from, const fs::path& to, std::string& reason)
{
    const fs::path fresh = to.parent_path() / (".copy-" + std::to_string(platform::processID()) + "-" + to.filename().string());
    std::error_code error;
    fs::remove_all(fresh, error);
    fs::copy(from, fresh, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (!error) {
        fs::remove_all(to, error);
        if (!error)
            fs::rename(fresh, to, error);
    }
    if (!error)
        return true;
    reason = error.message();
    std::error_code ignored;
    fs::remove_all(fresh, ignored);
    return false;
}

}  // namespace

bool clipwright_controller_WX::create_timeline_movie_from_timeline_export_id(const std::string& target,
                                                                            const std::string& package, UInt32 exportId)
{
    bool single = false;
    const QTTime length = get_movie_length_check_clipwrights_are_all_ok(package, members::movieFolder(target), nullptr, single);
    if (length.timeValue <= 0) {
        rebuildLog("create_timeline_movie: Export movies are not the same as original movies");
        return false;
    }
    if (!single && !transfer_ref_movie_to_timeline(package, target))
        return false;
    add_audio_offset_export_id(members::packageMovie(target), exportId);
    if (!copy_timlines_except_movies_to_timeline(package, target))
        return false;
    const auto records = readExportInformation(package);
    if (!records) {
        rebuildLog("create_timeline_movie: export info file missing");
        return true;
    }
    for (CFIndex index = 0; index < CFArrayGetCount(records.get()); ++index) {
        const auto record = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(records.get(), index));
        if (exportTimelineOfRecord(record) != target)
            continue;
        CFArrayRemoveValueAtIndex(records.get(), index);
        if (CFArrayGetCount(records.get()) > 0)
            return writeExportInformation(package, records.get());
        std::error_code error;
        if (fs::remove(exportInformationFile(package), error))
            return true;
        rebuildLog("create_timeline_movie: Unable to remove info path %s", exportInformationFile(package));
        return false;
    }
    rebuildLog("create_timeline_movie: export info file does not cantain export path");
    return true;
}

// An exported part that does not open always fails the check: a conversion missing its last part
// would otherwise complete short and leave the pending list.
QTTime clipwright_controller_WX::get_movie_length_check_clipwrights_are_all_ok(const std::string& package,
                                                                              const std::string& folder,
                                                                              const std::function<void(double)>& progress,
                                                                              bool& single)
{
    single = false;
    QTTime total = QTZeroTime;
    const auto reference = findRefMovieInTimelinePackage(package);
    if (!reference || !openMovie(*reference, false)) {
        rebuildLog("get_movie_length_check_clipwrights_are_all_ok ref:%s error:%s", reference.value_or(package), "no movie");
        return QTZeroTime;
    }
    std::string reason;
    const std::string sourceFolder = members::movieFolder(package);
    const auto listed = members::names(sourceFolder, reason).value_or(std::vector<std::string>());
    std::size_t compared = 0;
    for (const std::string& name : listed) {
        if (!members::isMovieName(name))
            continue;
        if (progress)
            progress(static_cast<double>(compared) * 75.0 / static_cast<double>(listed.size()));
        const std::string sourcePath = (fs::path(sourceFolder) / name).string();
        const MovieRef source = openMovie(sourcePath, false);
        if (!source) {
            rebuildLog("get_movie_length_check_clipwrights_are_all_ok movie error:%s path:%s", "no movie", sourcePath);
            return QTZeroTime;
        }
        const std::string exportedPath = (fs::path(folder) / name).string();
        const MovieRef exported = openMovie(exportedPath, false);
        if (!exported) {
            std::error_code error;
            fs::remove(exportedPath, error);
            if (error)
                rebuildLog("get_movie_length_check_clipwrights_are_all_ok remove error:%s path:%s", error.message(), exportedPath);
            rebuildLog("get_movie_length_check_clipwrights_are_all_ok export error:%s path:%s", "no movie", exportedPath);
            return QTZeroTime;
        }
        if (!durationsAgree(source->duration(), exported->duration())) {
            rebuildLog("check_clipwrights_are_all_ok duration is different movie:%s export:%s", timeText(source->duration()),
                timeText(exported->duration()));
            return QTZeroTime;
        }
        total = members::addTimes(total, source->duration());
        ++compared;
    }
    if (total.timeValue != 0)
        return total;
    const MovieRef movie = openMovie(members::packageMovie(package), false);
    if (!movie) {
        rebuildLog("check_clipwrights_are_all_ok flattened movie error:%s path:%s", "no movie", members::packageMovie(package));
        return QTZeroTime;
    }
    single = true;
    return movie->duration();
}

std::optional<std::string> clipwright_controller_WX::findRefMovieInTimelinePackage(const std::string& package)
{
    std::error_code error;
    const std::string movie = members::packageMovie(package);
    if (fs::exists(movie, error))
        return movie;
    std::string reason;
    const auto listed = members::names(package, reason);
    if (!listed) {
        rebuildLog("findRefMovieInTimelinePackage contentsOfDirectoryAtPath: %s err:%s", package, reason);
        return std::nullopt;
    }
    for (const std::string& name : *listed)
        if (members::isMovieName(name))
            return (fs::path(package) / name).string();
    return std::nullopt;
}

bool clipwright_controller_WX::transfer_ref_movie_to_timeline(const std::string& package, const std::string& target)
{
    auto movie = MovieRef::adopt(new QTMovie(NewMovie(0), ""));
    movie->setEditable(true);
    if (!appendParts(*movie.get(), members::movieFolder(target), cutTimesOf(package).get(),
                     "transfer_ref_movie: Failed to load movie in movie parts folder %s"))
        return false;
    const std::string destination = members::packageMovie(target);
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(destination));
    CFErrorRef error = nullptr;
    if (!movie->writeToFile_withAttributes_error(path.get(), nullptr, &error)) {
        const auto owned = CFRef<CFErrorRef>::adopt(error);
        rebuildLog("transfer_ref_movie: Writing dest movie %s", destination);
        return false;
    }
    const auto source = findRefMovieInTimelinePackage(package);
    std::string reason;
    if (source && !copySettingsToMovie_fromMovie_error(destination, *source, reason)) {
        rebuildLog("transfer_ref_movie: Error writing settings %s", reason);
        return false;
    }
    return true;
}

bool clipwright_controller_WX::copySettingsToMovie_fromMovie_error(const std::string& target, const std::string& source,
                                                                   std::string& error)
{
    const MovieRef from = openMovie(source, false);
    const MovieRef to = openMovie(target, true);
    if (!from || !to) {
        error = "the movie " + (from ? target : source) + " could not be opened";
        return false;
    }
    if (QTMOVIE__CopyMovieSettings_(from.get(), to.get()) != 0) {
        error = "Unable to copy movie settings from " + source + " to " + target;
        return false;
    }
    USER_DATA_TEXT__ZOOM_TRACK__Turn_OFF_Zooming_for_all_tracks(to->quickTimeMovie());
    MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(to.get(), to->quickTimeMovie());   // the master resize: no window shows it
    if (!to->updateMovieFile()) {
        error = "the movie " + target + " could not be saved";
        return false;
    }
    return true;
}

void clipwright_controller_WX::add_audio_offset_export_id(const std::string& movie, UInt32 exportId)
{
    const auto optionsPath = list_->get_compression_options_path_with_export_id(exportId);
    const auto options = optionsPath ? readExportOptionsFile(*optionsPath) : std::nullopt;
    if (!options || options->audio_offset.value_or(0) == 0)
        return;
    const MovieRef edited = openMovie(movie, true);
    if (!edited) {
        rebuildLog("add_audio_offset: Unable to load destination movie %s error %s", movie, "no movie");
        return;
    }
    set_offset_for_audio_tracks(edited.get(), *options->audio_offset);
    if (!edited->updateMovieFile())
        rebuildLog("add_audio_offset: Unable to save destination movie %s", movie);
}

bool clipwright_controller_WX::copy_timlines_except_movies_to_timeline(const std::string& package,
                                                                      const std::string& target)
{
    std::string reason;
    const auto listed = members::names(package, reason);
    if (!listed) {
        rebuildLog("copy_timlines_except_movies: Unable to get source timline folder %s", package);
        return false;
    }
    const std::string skipped[] = {fs::path(members::movieFolder(package)).filename().string(),
                                   fs::path(exportInformationFile(package)).filename().string(),
                                   fs::path(members::packageMovie(package)).filename().string(),
                                   fs::path(members::exportFolder(package)).filename().string()};
    const std::string sourceStem = stemOf(package), targetStem = stemOf(target);
    for (const std::string& name : *listed) {
        if (std::find(std::begin(skipped), std::end(skipped), name) != std::end(skipped))
            continue;
        const fs::path member(name);
        const std::string copiedName = member.stem() == sourceStem ? targetStem + member.extension().string() : name;
        const fs::path from = fs::path(package) / name, to = fs::path(target) / copiedName;
        if (!copyMember(from, to, reason)) {
            rebuildLog("copy_timlines_except_movies: Unable to copy path %s to %s. err:%s", from.string(), to.string(), reason);
            return false;
        }
    }
    return true;
}

void clipwright_controller_WX::update_quick_look(const std::string& package)
{
    const fs::path folder = fs::path(package) / "QuickLook";
    std::error_code error;
    const bool existed = fs::exists(fs::symlink_status(folder, error));
    if (existed && !fs::is_directory(fs::symlink_status(folder, error))) {
        rebuildLog("update_quick_look: not folder");
        return;
    }
    if (!existed && !fs::create_directory(folder, error)) {
        rebuildLog("quick_look:Unable to create dir %s", folder.string());
        return;
    }
    if (existed) {
        fs::remove(folder / "Preview.mov", error);
        fs::remove(folder / "Thumbnail.mov", error);
    }
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(package)).get(), kCFURLPOSIXPathStyle, true));
    const CFStringRef found = NSString_capture_WX::q_CAPT_movie_file_path(url.get());
    const std::string reference = "../" + fs::path(found ? CFStringToUTF8(found) : "movie reference.mov").filename().string();
    fs::create_symlink(reference, folder / "Preview.mov", error);
    if (error)
        rebuildLog("quick_look preview link %s", error.message());
    fs::create_symlink(reference, folder / "Thumbnail.mov", error);
    if (error)
        rebuildLog("quick_look thumbnail link %s", error.message());
}

namespace {

// Swaps the export folder in and rebuilds the movie, the progress going to the procedure.
bool replaceMovieWithExport(const std::string& package, const std::function<void(double)>& progress)
{
    bool single = false;
    const QTTime length = clipwright_controller_WX::get_movie_length_check_clipwrights_are_all_ok(
        package, members::exportFolder(package), progress, single);
    if (length.timeValue <= 0) {
        rebuildLog("replace_movie_with_export: Export movies are not the same as original movies");
        return false;
    }
    if (!clipwright_controller_WX::move_export_folder_to_movie_folder(members::exportFolder(package),
                                                                      members::movieFolder(package)))
        return false;
    std::error_code error;
    if (!fs::remove(members::optionsFile(members::movieFolder(package)), error))
        rebuildLog("replace_movie_with_export: Unable to remove compression_options");
    return clipwright_controller_WX::reconstruct_movie_reference_replacing_progress_controller(package, length, progress);
}

}  // namespace

bool clipwright_controller_WX::replace_movie_with_export(const std::string& package)
{
    auto* progress = NSWindowController_Progress_WX::progress_window();
    progress->setShow_cancel_button(false);
    progress->setAction_message(KQTranslate(CFSTR("Converting timeline"), CFSTR("Converting timeline to the new codec")));
    NSWindow_center(progress->window());
    progress->showWindow();
    const bool replaced = replaceMovieWithExport(package, [progress](double percent) { progress->setDoubleValue(percent); });
    progress->close();
    return replaced;
}

bool clipwright_controller_WX::move_export_folder_to_movie_folder(const std::string& exportFolder,
                                                                  const std::string& movieFolder)
{
    const std::string spare = movieFolder + "2";
    std::error_code error;
    fs::rename(movieFolder, spare, error);
    if (error) {
        rebuildLog("move_export_folder: Unable to move %s to %s", movieFolder, spare);
        return false;
    }
    fs::rename(exportFolder, movieFolder, error);
    if (error) {
        rebuildLog("move_export_folder: Unable to move %s to %s", exportFolder, movieFolder);
        fs::rename(spare, movieFolder, error);
        return false;
    }
    fs::remove_all(spare, error);
    if (error) {
        rebuildLog("move_export_folder: Unable to remove temp folder %s", spare);
        return false;
    }
    return true;
}

bool clipwright_controller_WX::reconstruct_movie_reference_replacing_progress_controller(
    const std::string& package, QTTime length, const std::function<void(double)>& progress)
{
    const std::string path = members::packageMovie(package);
    const MovieRef movie = openMovie(path, true);
    if (!movie) {
        rebuildLog("reconstruct_movie_reference: Unable to open %s", path);
        return false;
    }
    if (!movie->canUpdateMovieFile()) {
        rebuildLog("Cannot update movie in reconstruct_movie_reference");
        return false;
    }
    Movie quickTime = movie->quickTimeMovie();
    std::ignore = DeleteMovieSegment(quickTime, 0, static_cast<TimeValue>(members::valueInScale(length, GetMovieTimeScale(quickTime))));
    const auto beforeEach = [&progress] {
        if (progress)
            progress(75);
    };
    if (!appendParts(*movie.get(), members::movieFolder(package), cutTimesOf(package).get(),
                     "reconstruct_movie_reference: Failed to load movie %s", beforeEach))
        return false;
    if (movie->updateMovieFile())
        return true;
    rebuildLog("Unable to update movie in reconstruct_movie_reference");
    return false;
}
