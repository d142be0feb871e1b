// Finishing a converted package N once the flatten helper has written N's movie as one
// self-contained file: the exported parts go, the source sound can replace the movie's own, and the
// flattened movie becomes N's single movie part under a reference movie. Every file is replaced
// whole, so a kill at any step leaves N with a playable movie.
#include "export_queue.h"

#include "core/files/capture_package.h"
#include "export_list.h"
#include "export_options.h"
#include "movie_file_export.h"
#include "movie/qtmovie_tracks.h"
#include "package_members.h"
#include "qtmovie_export.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/error.h"
#include "platform/cf/number.h"
#include "platform/media/movie_editing.h"
#include "platform/media/qtmovie.h"
#include "platform/saving/replacement_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

void finishingLog(const char* format, const std::string& a = {}, const std::string& b = {}, const std::string& c = {})
{
    platform::developerLog(platform::LogLevel::Note, "movie/export/flatten_finishing", format, a.c_str(), b.c_str(),
                           c.c_str());
}

CFRef<QTMovie*> openMovie(const std::string& path)
{
    Movie movie = nullptr;
    if (NewMovieFromPath(path, &movie) != noErr || !movie)
        return {};
    return CFRef<QTMovie*>::adopt(new QTMovie(movie, path));
}

// Whether the movie at path plays without any file of the folder.
bool playsWithout(const std::string& path, const std::string& folder)
{
    const CFRef<QTMovie*> movie = openMovie(path);
    if (!movie)
        return false;
    std::error_code error;
    for (fs::directory_iterator item(folder, error), end; !error && item != end; item.increment(error))
        if (MovieUsesMediaFile(movie->quickTimeMovie(), item->path().string()))
            return false;
    return true;
}

void removeSoundTracks(Movie movie)
{
    for (long i = GetMovieTrackCount(movie); i >= 1; --i) {
        Track track = GetMovieIndTrack(movie, i);
        if (GetTrackMediaType(track) == SoundMediaType)
            std::ignore = RemoveMovieTrack(movie, track);
    }
}

TimeValue inScale(TimeValue value, TimeScale from, TimeScale to)
{
    return from > 0 ? TimeValue((long double)value * to / from + 0.5L) : 0;
}

// The movie, its sound replaced by the source's, written whole to path; a failure leaves the file
// at path as it was.
void writeWithSourceSound(QTMovie& target, QTMovie& source, const std::string& path)
{
    if (!q_audio_track(&source)) {
        finishingLog("copy_sound_track: No source track");
        return;
    }
    removeSoundTracks(target.quickTimeMovie());
    if (const OSErr copied = clipwright_controller_WX::copy_sound_from_movie_to_movie(source.quickTimeMovie(), target.quickTimeMovie())) {
        finishingLog("copy_sound_track: Error copying %s", std::to_string(copied));
        return;
    }
    // Written whole over the flattened movie: a failure leaves that movie, with its own sound.
    const void* keys[] = {QTMovieFlatten};
    const void* values[] = {kCFBooleanTrue};
    const auto flatten = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto file = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    CFErrorRef error = nullptr;
    if (!target.writeToFile_withAttributes_error(file.get(), flatten.get(), &error)) {
        const auto owned = CFRef<CFErrorRef>::adopt(error);
        const auto text = CFRef<CFStringRef>::adopt(owned ? CFErrorCopyDescription(owned.get()) : nullptr);
        finishingLog("copy_sound_track: Unable to flatten %s to %s err:%s", path, path,
                     text ? CFStringToUTF8(text.get()) : "");
    }
}

}  // namespace

void clipwright_controller_WX::flatten_finished()
{
    if (export_list_.empty() || !export_list_.front().flatten)
        return;
    const ExportJob job = export_list_.front();
    if (!job.flatline || !job.timeline_path || *job.flatline != package_members::packageMovie(*job.timeline_path)) {
        finishingLog("flatten_finished: Not my flatten %s", job.flatline.value_or(""));
        return;
    }
    std::error_code error;
    // The exported parts go only once nothing of the flattened movie plays from them.
    const std::string parts = package_members::movieFolder(*job.timeline_path);
    if (playsWithout(*job.flatline, parts)) {
        fs::remove_all(parts, error);
        if (error)
            finishingLog("flatten_finished: Problems deleting folder %s", error.message());
        copy_sound_track(job);
        if (add_hint_track(job))
            return;
        const auto part = makeMoviePartWithReferenceFromFlattenedMovie(*job.flatline);
        const auto original = job.orig_timeline_path ? findRefMovieInTimelinePackage(*job.orig_timeline_path) : std::nullopt;
        std::string reason = "no movie";
        if (!part || !original || !copySettingsToMovie_fromMovie_error(*part, *original, reason))
            finishingLog("flatten_finished: Error writing settings %s", reason);
    } else {
        finishingLog("flatten_finished: The flattened movie %s still plays its parts", *job.flatline);
    }
    list_->finished_all_exports(job.export_id);
    removeJob(job.serial);
    export_task_.reset();
    do_not_export_ = false;
    if (!export_list_.empty() && environment_.capturing())
        wait(1.0, true);
    else
        do_export();
}

bool clipwright_controller_WX::copy_sound_track(const ExportJob& job)
{
    const auto optionsPath = list_->get_compression_options_path_with_export_id(job.export_id);
    const auto options = optionsPath ? readExportOptionsFile(*optionsPath) : std::nullopt;
    if (!options || !options->transfer_sound_tracks.value_or(false) || !job.flatline || !job.orig_timeline_path)
        return false;
    const std::string flattened = *job.flatline;
    const auto sourcePath = findRefMovieInTimelinePackage(*job.orig_timeline_path);
    const CFRef<QTMovie*> source = sourcePath ? openMovie(*sourcePath) : CFRef<QTMovie*>();
    if (!source) {
        finishingLog("copy_sound_track: Unable to load source movie %s error %s", sourcePath.value_or(""), "no movie");
        return false;
    }
    // The movie is read from a second name of its file, as a movie cannot be written over the
    // file it plays.
    const std::string held = KQNewTemporaryExportPath("flattened.mov");
    std::error_code linked;
    if (!held.empty())
        fs::create_hard_link(flattened, held, linked);
    if (held.empty() || (linked && !fs::copy_file(flattened, held, linked))) {
        finishingLog("copy_sound_track: Unable to move %s %s err:%s", flattened, held, linked.message());
        KQRemoveTemporaryExportPath(held);
        return false;
    }
    const CFRef<QTMovie*> target = openMovie(held);
    if (!target) {
        finishingLog("copy_sound_track: Unable to load destination movie %s error %s", flattened, "no movie");
        KQRemoveTemporaryExportPath(held);
        return false;
    }
    writeWithSourceSound(*target.get(), *source.get(), flattened);
    KQRemoveTemporaryExportPath(held);
    return false;
}

bool clipwright_controller_WX::add_hint_track(const ExportJob& job)
{
    const auto optionsPath = list_->get_compression_options_path_with_export_id(job.export_id);
    auto options = optionsPath ? readExportOptionsFile(*optionsPath) : std::nullopt;
    if (!options || !options->hint_settings || !job.flatline)
        return false;
    options->movie_settings = options->hint_settings;
    options->manufacturer_type = static_cast<UInt32>(kHintExporterManufacturer);
    if (!writeExportOptionsFile(*options, *optionsPath)) {
        finishingLog("add_hint_track: Unable to write the options %s", *optionsPath);
        return false;
    }
    // Not the job's held name of the package movie: that goes with the flatten job.
    const std::string held = KQNewTemporaryExportPath("hinted.mov");
    if (held.empty() || !platform::saving::moveFileReplacing(*job.flatline, held)) {
        finishingLog("add_hint_track: Unable to move timeline movie %s to temp file %s. Error: %s", *job.flatline, held,
                     std::strerror(errno));
        return false;
    }
    EXPORT__When_Over(list_, job.export_id, [held](const ExportListRow&) { KQRemoveTemporaryExportPath(held); });
    export_task_.reset();
    removeJob(job.serial);
    export_hint_movie_to_path_export_id(held, *job.flatline, job.export_id);
    return true;
}

OSErr clipwright_controller_WX::copy_sound_from_movie_to_movie(Movie source, Movie target)
{
    Track sound = nullptr;
    for (long i = 1; i <= GetMovieTrackCount(source); ++i) {
        Track track = GetMovieIndTrack(source, i);
        if (GetTrackMediaType(track) != SoundMediaType)
            continue;
        if (!sound) {
            sound = NewMovieTrackOfType(target, SoundMediaType, 0, 0, 0x100);
            if (!sound) {
                finishingLog("copy_sound_from_movie: addemptytracktomovie %s", std::to_string(invalidTrack));
                return invalidTrack;
            }
            CopyTrackSettings(track, sound);
        }
        const TimeValue offset = GetTrackOffset(track);
        const TimeValue at = inScale(offset, GetMovieTimeScale(source), GetMovieTimeScale(target));
        if (const OSErr error = InsertTrackSegment(source, track, target, sound, offset, GetTrackDuration(track), at)) {
            finishingLog("copy_sound_from_movie: inserttracksegement %s", std::to_string(error));
            return error;
        }
    }
    return noErr;
}

std::optional<std::string>
clipwright_controller_WX::makeMoviePartWithReferenceFromFlattenedMovie(const std::string& flattened)
{
    const std::string folder = package_members::movieFolder(fs::path(flattened).parent_path().string());
    std::error_code error;
    if (!fs::create_directory(folder, error)) {
        finishingLog("makeMoviePartWithReferenceFromFlattenedMovie: Unable to create %s Error: %s", folder,
                     error ? error.message() : "it exists");
        return std::nullopt;
    }
    const std::string part =
        (fs::path(folder) / CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_filename_using_part_count(1))).string();
    // The part is a second name of the flattened movie until the reference movie replaces it.
    fs::create_hard_link(flattened, part, error);
    if (error && !fs::copy_file(flattened, part, error)) {
        finishingLog("makeMoviePartWithReferenceFromFlattenedMovie: Unable to move movie %s to %s Error: %s", flattened,
                     part, error.message());
        return std::nullopt;
    }
    const CFRef<QTMovie*> movie = openMovie(part);
    if (!movie) {
        finishingLog("makeMoviePartWithReferenceFromFlattenedMovie: Unable to create ref movie. error: %s", part);
        return std::nullopt;
    }
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(flattened));
    if (!movie->writeToFile_withAttributes(path.get(), nullptr)) {
        finishingLog("makeMoviePartWithReferenceFromFlattenedMovie: Unable to write ref movie %s", flattened);
        return std::nullopt;
    }
    return flattened;
}
