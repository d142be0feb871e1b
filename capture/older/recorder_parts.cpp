// The capture package of the older recorder and the completion of its movie parts.
#include "capture/older/recorder_wx.h"

#include "capture/recorder_window_controller.h"
#include "core/files/capture_package.h"
#include "core/text/translation.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/date.h"
#include "platform/cf/string.h"
#include "platform/media/media_file.h"
#include "platform/media/movie.h"
#include "platform/toolbox/volumes.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr SInt32 kMaximumExistingParts = 50000;

std::optional<UInt64> g_freeSpaceOverride;

bool isPackageFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

bool itemExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

QTTime captureSeconds(double value)
{
    return QTMakeTime(std::llround(value * platform::media::kCaptureTimeScale), platform::media::kCaptureTimeScale);
}

double secondsOfTime(QTTime time)
{
    double value = 0;
    QTGetTimeInterval(time, &value);
    return value;
}

// The facts of a part as the file tells them; none when it cannot be read.
std::optional<RecorderPartFacts> readPartFacts(const std::string& path, double* firstVideoTime)
{
    const auto file = platform::media::MediaFile::open(path);
    if (!file)
        return std::nullopt;
    RecorderPartFacts facts;
    facts.path = path;
    *firstVideoTime = 0;
    bool firstSet = false;
    for (const platform::media::MediaStream& stream : file->streams()) {
        const double scale = static_cast<double>(stream.timeBase.num) / stream.timeBase.den;
        const double end = static_cast<double>(stream.startTime + stream.duration) * scale;
        if (stream.mediaType == VideoMediaType) {
            facts.videoEnd = std::max(facts.videoEnd, end);
            if (!firstSet) {
                *firstVideoTime = static_cast<double>(stream.startTime) * scale;
                firstSet = true;
            }
        } else if (stream.mediaType == SoundMediaType) {
            facts.audioEnd = std::max(facts.audioEnd, end);
            facts.hasAudio = true;
        }
    }
    facts.duration = std::max(facts.videoEnd, facts.audioEnd);
    return facts;
}

}  // namespace

void Recorder_WX::setFreeSpaceOverride(std::optional<UInt64> bytes)
{
    g_freeSpaceOverride = bytes;
}

UInt64 Recorder_WX::free_space() const
{
    if (g_freeSpaceOverride)
        return *g_freeSpaceOverride;
    VolumeParameters volume;
    const std::string where = timeline_path_.empty() ? std::string(".") : timeline_path_;
    if (GetVolumeParametersForPath(where, &volume) == noErr)
        prev_free_space_ = volume.freeBytes;
    return prev_free_space_;   // a volume that cannot be asked keeps its last answer
}

// Prepares the package: the state of the previous capture reset, the package and its movie-parts
// folder made (never over an existing item unless removing, which only the analyst's own choice
// in the save panel asks for), the parts already there counted, the window titled.
bool Recorder_WX::rename_widow_title_and_create_package(const std::string& package, bool removing, bool lowMemoryWarning)
{
    {
        std::lock_guard guard(processErrorLevelLock_);
        number_of_errors_ = 0;
        minorErrorCount_ = 0;
        fatal_errors_ = 0;
        capture_error_ = false;
    }
    capture_not_starting_frames_ = 0;
    found_error_ = false;
    capture_information_.clear();
    prev_current_movies_size_ = 0;
    last_update_movie_.reset();
    save_capture_info_file_ = false;
    live_movie_start_time_ = 0;
    stoppedTooLong_ = false;
    last_updateInfo_ = 0;
    start_pause_ = false;
    user_stop_capture_ = false;
    user_stop_capture_processed_ = false;
    {
        std::lock_guard guard(recorderLock_);
        updating_to_path_.clear();
    }
    ++capture_number_;
    movie_frames_ = 0;   // before the frames check below takes its count
    fail_safe_finish_capture_count_ = 0;
    fail_safe_capture_update_depth_count_ = 0;
    capture_update_depth_ = 0;
    movieList_.clear_start_times();
    movieList_.setMovieStartTime(QTZeroTime);
    movieList_.setSaveFolder(package);

    if (itemExists(package)) {
        if (removing) {
            std::error_code error;
            std::filesystem::remove_all(package, error);
            if (error) {
                alert(error.message(), false);
                return false;
            }
        }
        if (!platform::createNewFolder(package) && !isPackageFolder(package)) {
            std::fprintf(stderr, "Unable to create timeline package2 %s %s\n", package.c_str(), std::strerror(errno));
            alert(std::strerror(ENOTDIR), false);
            return false;   // an item that is not a folder is never recorded into
        }
    } else if (!platform::createNewFolder(package)) {
        const std::string reason = std::strerror(errno);
        std::fprintf(stderr, "Unable to create timeline package %s %s\n", package.c_str(), reason.c_str());
        platform::Alert message;
        message.messageText = CFStringToUTF8(KQTranslate(CFSTR("Unable to create timeline"), CFSTR("Alert")));
        message.informativeText = reason;
        platform::prompts().runAlert(message);
        return false;
    }
    if (NSWindow* shown = window())
        shown->setTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(
                                                      std::filesystem::path(package).filename().string()))
                            .get());

    movie_count_ = 1;
    const std::string parts = package + "/" + CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_folder_name());
    if (isPackageFolder(parts)) {
        while (movie_count_ <= kMaximumExistingParts && itemExists(package + "/" + movie_part_path())) {
            movieList_.add_existing_movie_part(package + "/" + movie_part_path());
            ++movie_count_;
        }
    } else if (!platform::createNewFolder(parts)) {
        std::fprintf(stderr, "Unable to create timeline package3 %s %s\n", parts.c_str(), std::strerror(errno));
    }
    makeLiveMovieFolder(package);
    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("RECORDER_willStart_notification"), this);
    if (lowMemoryWarning && HD_camera() && !checked_free_mem_)
        onMain([](Recorder_WX& recorder) { recorder.check_free_mem(); });
    startVirtualMemoryWatch();
    checkVideoFrames(5.0);
    return true;
}

// The cut time of the part before the one that has just finished: how far the earlier part runs
// past the start of the later one. Written to the cut-times file for the earlier part.
QTTime Recorder_WX::cut_time_for_existing_movie(const std::string& path)
{
    QTTime cut = QTZeroTime;
    if (path.empty()) {
        std::fprintf(stderr, "cut_time_for_existing_movie: outputFileURL is NULL\n");
        return cut;
    }
    double first = 0;
    std::optional<RecorderPartFacts> facts = readPartFacts(path, &first);
    if (!facts) {
        std::fprintf(stderr, "cut_time_for_existing_movie: unreadable url=%s recording=%d\n", path.c_str(), recording() ? 1 : 0);
        return cut;
    }
    const QTTime recordedStart = movieList_.start_time_with_path(path);
    const QTTime start = captureSeconds(secondsOfTime(recordedStart) - first);
    movieList_.update_start_time_for_path(start, path);
    facts->start = start;

    if (last_update_movie_) {
        const RecorderPartFacts& previous = *last_update_movie_;
        double value = previous.duration - (secondsOfTime(start) - secondsOfTime(previous.start));
        if (value >= previous.duration || value < 0)
            value = 0;
        if (value == 0 && previous.hasAudio && previous.videoEnd != previous.audioEnd)
            value = std::fabs(previous.videoEnd - previous.audioEnd);
        cut = captureSeconds(value);
        movieList_.setCut_time_for_path(cut, previous.path);
        movieList_.setExported_for_path(previous.path);
        handPartToLiveExports(previous.path);
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error)
        movie_size_ += static_cast<UInt64>(size);
    last_update_movie_ = std::move(facts);
    return cut;
}

// Completes a finished part on the main thread: its cut time for the part before, then the part
// goes to the capture timeline. An empty path drops the part (its file stays in the package).
void Recorder_WX::didFinishRecording(const std::string& path)
{
    const QTTime cut = cut_time_for_existing_movie(path);
    announceChanges({CFSTR("recording"), CFSTR("movie_update_time_description"), CFSTR("time_code_description"),
                     CFSTR("time_code_small_description")});
    if (!movie_started_) {
        std::fprintf(stderr, "Movie is nil in didFinishRecordingToOutputFileAtURL?\n");
        return;
    }
    if (path.empty()) {
        std::fprintf(stderr, "didFinishRecordingToOutputFileAtURL: No movie added\n");
        return;
    }
    const double real = movieList_.real_time_with_path(path);
    double length = 0;
    const double began = CFAbsoluteTimeGetCurrent();
    ++capture_update_depth_;
    const int taken = timelineLink().includeMoviePart(*this, saveURL_, movieList_.position_of_path(path), path, real,
                                                          &length, cut, movieList_.smpte_time_with_path(path));
    behind_live_ = taken == 0;
    updateTimelineDuration_ = CFAbsoluteTimeGetCurrent() - began;
    --capture_update_depth_;
    movieList_.mark_recording_as_processed(path);
    if (length > 0) {
        record_time_movie_ = length;
        movieList_.update_capture_length_for_path(length, path);
    }
    showState();
}

void Recorder_WX::stop_recording_main_thread()
{
    if (recording())
        setRecording(false);
    else {
        show_all_capture_buttons();
        user_stop_capture_ = true;
    }
}
