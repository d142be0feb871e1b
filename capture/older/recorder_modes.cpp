// The recording modes of the older recorder, its part changes and pause, and the finishing of a
// capture.
#include "capture/older/package_names.h"
#include "capture/older/recorder_wx.h"
#include "capture/capture_package.h"
#include "capture/recorder_info_view.h"

#include "core/files/capture_package.h"
#include "core/files/file_refusals.h"
#include "core/text/translation.h"
#include "movie/qtmovie_tracks.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/date.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/media/movie.h"
#include "platform/media/status_names.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory_figures.h"
#include "ui/dialogs/file_dialog_events.h"
#include "ui/dialogs/file_dialog_utilities.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

constexpr UInt64 kLeastFreeSpace = 5242880;   // 5 MiB
constexpr double kEndOfTapeSeconds = 1.0;
constexpr double kFinishWaitSeconds = 0.1;
constexpr SInt32 kFinishWaits = 600;
constexpr double kCompletionWaitSeconds = 0.5;
constexpr SInt32 kCompletionWaits = 10;
constexpr double kLongestMinimumPart = 30.0;
constexpr double kLargeMemoryMB = 3000.0;
constexpr double kPartUnderMemoryPressure = 60.0;

int g_finishing = 0;   // captures being finished in the process

const char* const kNotEnoughRoom = "Capture stopped because there is not enough room on the device";
const char* const kDeviceUnknown = "Capture device is unknown";

std::string modeText(CFStringRef text, CFStringRef comment)
{
    return CFStringToUTF8(KQTranslate(text, comment));
}

void announce(CFStringRef name, const void* object)
{
    NSNotificationCenter::defaultCenter()->postNotificationName(name, object);
}

// Invalidates and releases the timer kept in *slot, if any.
void cancelTimer(NSTimer** slot)
{
    if (!*slot)
        return;
    (*slot)->invalidate();
    (*slot)->release();
    *slot = nullptr;
}

// A one-shot timer kept in *slot (retained), replacing any there.
void scheduleOnce(NSTimer** slot, double seconds, std::function<void()> work)
{
    cancelTimer(slot);
    *slot = NSTimer::scheduledTimerWithTimeInterval(seconds, false, [work = std::move(work)](NSTimer*) { work(); });
    if (*slot)
        (*slot)->retain();
}

void showPackageError(const CapturePackageError& error)
{
    platform::Alert message;
    message.messageText = error.description;
    message.informativeText = error.recoverySuggestion;
    platform::prompts().runAlert(message);
}

// The movie the package's movie search finds; empty when none.
std::string packageMoviePath(const std::string& package)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(package));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, true));
    const CFStringRef found = NSString_capture_WX::q_CAPT_movie_file_path(url.get());
    return found ? CFStringToUTF8(found) : std::string();
}

// The alert of a package whose movie is missing (empty path) or does not open.
void tellMovieNotRead(const std::string& package, const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(
        path.empty() ? FILE__Copy_Cannot_Open_Message(package + "/movie reference.mov", platform::FileReadFailure::missing)
                     : FILE__Copy_Cannot_Open_Message(path, KQTranslate(CFSTR("It is not a movie that can be read."), CFSTR("message"))));
    platform::Alert message;
    message.messageText = CFStringToUTF8(text.get());
    platform::prompts().runAlert(message);
}

bool isExistingFolder(const std::string& path, bool* exists)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    *exists = std::filesystem::exists(status);
    return std::filesystem::is_directory(status);
}

}  // namespace

bool Recorder_WX::is_finishing_capture()
{
    return g_finishing > 0;
}

bool Recorder_WX::freeSpaceAllowsStart()
{
    return free_space() >= kLeastFreeSpace;
}

bool Recorder_WX::create_timeline()
{
    behind_live_ = false;
    start_capture_mem_purge();
    return timelineLink().createTimeline(*this, saveURL_);
}

bool Recorder_WX::open_timeline()
{
    behind_live_ = false;
    return timelineLink().openTimelineForAppending(*this, saveURL_);
}

bool Recorder_WX::commonGuards(bool record)
{
    if (user_stop_capture_ || user_start_capture_)
        return false;   // a stop or a start is still being processed
    if (record == recording())
        return false;
    if (!record) {
        setRecording(false);
        return false;
    }
    return true;
}

void Recorder_WX::setRecording(bool record)
{
    const NSKeyValueChangeScope change(this, CFSTR("recording"));
    alternate_key_ = (GetCurrentKeyModifiers() & optionKey) != 0;
    if (!record) {
        if (communication_)
            endCommunication();
        if (user_stop_capture_ || !recording())
            return;
        if (saveURL_.empty()) {
            capture_error_ = false;
            return;
        }
        setFull_screen_mode(false);
        {
            std::lock_guard guard(outputLock_);
            const bool switching = [this] {
                std::lock_guard recorderGuard(recorderLock_);
                return doing_update_ && !updating_to_path_.empty();
            }();
            if (user_start_capture_ || switching) {
                stopAtOnce();
            } else {
                user_stop_capture_ = true;   // the next sample ends the part and finishes the capture
                scheduleOnce(&tapeTimer_, kEndOfTapeSeconds, [this] { check_end_of_tape(); });
            }
        }
        if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("CAPTURE__auto_close_window"))
            && !capture_error_)
            onMain([](Recorder_WX& recorder) {
                if (NSWindow* shown = recorder.window())
                    shown->performClose();
            });
        capture_error_ = false;
        showState();
        return;
    }
    if (alternate_key_) {
        setRecording_quick(true);
        return;
    }
    if (user_stop_capture_ || recording())
        return;
    CFRef<CFDictionaryRef> options;
    const std::string package = capture_save_panel_using_extra_compression_options(options);
    if (package.empty())
        return;
    keepCompressionOptions(options);
    // The analyst chose this name in the panel, replacing what was there.
    startInNewPackage(package, true, true);
}

// Checks that recording may start in the package, prepares it and starts. A refusal stops
// after the alert, or at once when asked.
void Recorder_WX::startInNewPackage(const std::string& package, bool removing, bool stopLater)
{
    saveURL_ = package;
    timeline_path_ = saveURL_;
    const auto refuse = [this, stopLater](const char* reason) {
        if (!stopLater)
            stop_Recording();
        if (reason)
            alert(reason, stopLater);
        else if (stopLater)
            onMain([](Recorder_WX& recorder) { recorder.stop_Recording(); });
    };
    if (!freeSpaceAllowsStart()) {
        std::fprintf(stderr, "Free space %llu\n", static_cast<unsigned long long>(free_space()));
        refuse(kNotEnoughRoom);
        return;
    }
    if (!rename_widow_title_and_create_package(saveURL_, removing, removing)) {
        refuse(nullptr);
        return;
    }
    if (save_capture_info()) {
        logCaptureWithExtra({{"toExisting", "0"}});
        startRecording();
    }
    else
        refuse(kDeviceUnknown);
}

// The quick modes record into a new package under a name no item has; an earlier capture is never
// removed to make room.
void Recorder_WX::setRecording_quick(bool record)
{
    const NSKeyValueChangeScope change(this, CFSTR("recording_quick"));
    if (!commonGuards(record))
        return;
    doing_update_ = false;
    saveURL_.clear();
    const std::string folder = CFStringToUTF8(
        Quillmatch_Preferences::string_forPane_withKey(CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder")));
    if (CapturePackageError error; !folder.empty() && !captureQuickFolderReady(folder, error)) {
        showPackageError(error);
        return;
    }
    const std::string name = folder.empty() ? std::string() : RecorderPackageNames::get_new_filename(folder);
    if (!name.empty())
        saveURL_ = folder + "/" + name;
    if (saveURL_.empty()) {
        std::fprintf(stderr, "setRecording_quick: URL is NULL\n");
        alert("Save folder to place capture is not valid", false);
        return;
    }
    takeStoredCompressionOptions();
    startInNewPackage(saveURL_, false, true);
}

void Recorder_WX::start_recording_quick_with_folder_file_name(const std::string& folder, const std::string& fileName)
{
    if (recording() || folder.empty())
        return;
    const std::string cleaned = RecorderPackageNames::cleaned_file_name(fileName);
    doing_update_ = false;
    saveURL_.clear();
    bool exists = false;
    if (!isExistingFolder(folder, &exists)) {
        alert(exists ? "Save folder to place capture, is a file when expecting a folder"
                     : "Save folder to place capture is not valid",
              false);
        return;
    }
    const std::string name = cleaned.empty() ? RecorderPackageNames::get_new_filename(folder)
                                             : RecorderPackageNames::get_new_filename_with_dir_default_file_name(folder, cleaned);
    if (name.empty()) {
        std::fprintf(stderr, "setRecording_quick: URL is NULL\n");
        alert("Save folder to place capture is not valid", false);
        return;
    }
    takeStoredCompressionOptions();
    startInNewPackage(folder + "/" + name, false, false);
}

void Recorder_WX::setRecording_add(bool record)
{
    const NSKeyValueChangeScope change(this, CFSTR("recording_add"));
    if (!commonGuards(record))
        return;
    if (saveURL_.empty()) {
        setRecording(false);
        return;
    }
    takeStoredCompressionOptions();
    if (!freeSpaceAllowsStart()) {
        alert(kNotEnoughRoom, true);
        return;
    }
    doing_update_ = false;
    if (rename_widow_title_and_create_package(saveURL_, false, true))
        startRecording_existing();
    else
        onMain([](Recorder_WX& recorder) { recorder.stop_Recording(); });
}

void Recorder_WX::setRecording_existing(bool record)
{
    const NSKeyValueChangeScope change(this, CFSTR("recording_existing"));
    if (!commonGuards(record))
        return;
    doing_update_ = false;
    platform::OpenPanelRequest request;
    request.title = modeText(CFSTR("Select Capture Package"), CFSTR(""));
    request.prompt = modeText(CFSTR("Use"), CFSTR("Use this capture package for appending capture"));
    request.directory = RecorderPackageNames::get_default_dir();
    request.chooseFolder = true;
    const platform::OpenPanelAnswer answer = FILE_DIALOG__Run_Older_Open_Dialog(request, kNavServFolderButtonsDialog);
    if (!answer.confirmed) {
        onMain([](Recorder_WX& recorder) { recorder.stop_Recording(); });
        return;
    }
    if (answer.path.empty())
        return;
    if (!NSString_capture_WX::q_valid_movie_package(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path)).get())) {
        alert("Save folder to place capture is not valid", false);
        return;
    }
    saveURL_ = answer.path;
    timeline_path_ = saveURL_;
    takeStoredCompressionOptions();
    if (!freeSpaceAllowsStart()) {
        alert(kNotEnoughRoom, true);
        return;
    }
    if (!rename_widow_title_and_create_package(saveURL_, false, true)) {
        stop_Recording();
        return;
    }
    startRecording_existing();
    live_movie_start_time_ = movie_time();
    if (!save_capture_info())
        alert(kDeviceUnknown, true);
}

// Starts the first part: the sample handling begins it at the next video sample.
void Recorder_WX::startRecording()
{
    movie_started_ = true;
    release_my_class_when_finished_ = false;
    record_time_movie_ = 0;
    movie_size_ = 0;
    if (!startLiveMovies()) {
        movie_started_ = false;
        return;
    }
    limitPartsToFreeSpace();
    if (!create_timeline()) {
        std::fprintf(stderr, "Could not create timeline with path %s\n", saveURL_.c_str());
        movie_started_ = false;
        platform::Alert message;
        message.messageText = modeText(CFSTR("Unable to create timeline"), CFSTR("Alert"));
        message.informativeText = modeText(CFSTR("Recording stopped"), CFSTR("Alert description"));
        platform::prompts().runAlert(message);
        return;
    }
    disable_unused_capture_buttons();
    user_start_capture_ = true;
    {
        const NSKeyValueChangeScope change(this, CFSTR("recording"));
        start_recording_ = true;
    }
    start_extra_export(extra_package_path(true));
    announce(CFSTR("RECORDER_didStart_notification"), this);
    showState();
}

// Appending to the package in use or an existing one: its timeline is opened, and the parts
// already there stay as they are.
void Recorder_WX::startRecording_existing()
{
    logCaptureWithExtra({{"toExisting", "1"}});
    movie_started_ = true;
    release_my_class_when_finished_ = false;
    if (!continueExistingMovie() || !startExistingLiveMovie()) {
        movie_started_ = false;
        return;
    }
    limitPartsToFreeSpace();
    if (!open_timeline()) {
        std::fprintf(stderr, "Could not open timeline with path %s\n", saveURL_.c_str());
        movie_started_ = false;
        platform::Alert message;
        message.messageText = modeText(CFSTR("Unable to open timeline"), CFSTR("Capture alert"));
        message.informativeText = modeText(CFSTR("Recording stopped"), CFSTR("Alert description"));
        platform::prompts().runAlert(message);
        return;
    }
    user_start_capture_ = true;
    {
        const NSKeyValueChangeScope change(this, CFSTR("recording"));
        start_recording_ = true;
    }
    start_extra_export(extra_package_path(false));
    announce(CFSTR("RECORDER_didStart_notification"), this);
    showState();
}

void Recorder_WX::limitPartsToFreeSpace()
{
    if (progress_saving_)
        progress_saving_->setDoubleValue(0);
    if (session_)
        session_->movieFileOutput().setMaximumRecordedFileSize(free_space());
}

// The package's movie, loaded whole, gives the capture its start: the capture time, the time shown
// and the size go on from its end. False (after telling) when there is none that can be read.
bool Recorder_WX::continueExistingMovie()
{
    const std::string path = packageMoviePath(saveURL_);
    OSErr error = noErr;
    const auto movie = CFRef<QTMovie*>::adopt(path.empty() ? nullptr : newWithFile_loadAll(path, &error));
    if (!movie || error != noErr) {
        std::fprintf(stderr, "Could not find movie %s\n%s\n%s\n", saveURL_.c_str(), path.c_str(), GetMacOSStatusErrorString(error));
        tellMovieNotRead(saveURL_, path);
        return false;
    }
    movie->setIdling(false);
    const QTTime length = movie->duration();
    QTGetTimeInterval(length, &record_time_movie_);
    SInt64 bytes = 0;
    std::ignore = GetMovieDataSize64(movie->quickTimeMovie(), 0, GetMovieDuration(movie->quickTimeMovie()), &bytes);
    movie_size_ = static_cast<UInt64>(std::max<SInt64>(bytes, 0));
    movieList_.setMovieStartTime(length);
    return true;
}

void Recorder_WX::stop_Recording()
{
    setRecording(false);
    start_recording_ = false;
    showState();
}

// The stop that does not wait for a sample: before the first part has begun, during a switch,
// or when the source delivers no more samples.
void Recorder_WX::stopAtOnce()
{
    std::lock_guard guard(outputLock_);
    show_all_capture_buttons();
    user_stop_capture_processed_ = true;
    user_start_capture_ = false;
    {
        std::lock_guard recorderGuard(recorderLock_);
        stopOutputDroppingUnmadeSwitch();
    }
    start_pause_ = false;
    start_recording_ = false;
    user_stop_capture_ = true;
    finish_capture();
}

void Recorder_WX::stopOutputDroppingUnmadeSwitch()
{
    // The part being switched to is dropped with its empty file when the output has not made the
    // switch yet or has written nothing into it.
    const std::string current = session_ ? session_->movieFileOutput().outputFile() : std::string();
    const bool reported = session_ && session_->movieFileOutput().stopRecording();
    const bool updatingDropped = !updating_to_path_.empty() && (current != updating_to_path_ || !reported);
    if (updatingDropped && movieList_.remove_last_entered(updating_to_path_))
        --movie_count_;
    if (!record_url_.empty()) {
        --movie_count_;
        record_url_.clear();
    }
    updating_to_path_.clear();
    doing_update_ = false;
}

void Recorder_WX::check_end_of_tape()
{
    if (!user_stop_capture_processed_)
        stopAtOnce();
}

double Recorder_WX::minumumUpdateDuration() const
{
    return updateTimelineDuration_ > 0 ? std::min(updateTimelineDuration_ * 3.0, kLongestMinimumPart) : 0;
}

// Seconds of the part being written; 0 when none is.
double Recorder_WX::currentPartDuration()
{
    if (!session_ || !session_->movieFileOutput().isRecording())
        return 0;
    const double began = movieList_.real_time_with_path(session_->movieFileOutput().outputFile());
    return began > 0 ? CFAbsoluteTimeGetCurrent() - began : 0;
}

bool Recorder_WX::can_update()
{
    const double duration = currentPartDuration();
    if (duration > 0) {
        const long longest = Quillmatch_Preferences::long_forPane_withKey(CFSTR("Capture"), CFSTR("max_update_time"));
        const long shortest = Quillmatch_Preferences::long_forPane_withKey(CFSTR("Capture"), CFSTR("min_update_time"));
        const double least = shortest ? shortest : longest;
        if (duration < minumumUpdateDuration() || longest == 0 || (least > 0 && duration < least)
            || (MEMORY_APP__MB() > kLargeMemoryMB && duration < kPartUnderMemoryPressure))
            return false;
    }
    return recording() && !pausing();
}

double Recorder_WX::auto_update()
{
    const long longest = Quillmatch_Preferences::long_forPane_withKey(CFSTR("Capture"), CFSTR("max_update_time"));
    if (longest == 0)
        return 0;
    if (MEMORY_APP__MB() > kLargeMemoryMB)
        return std::max<double>(kPartUnderMemoryPressure, longest);
    if (movie_count_ < 2)
        return 0;
    if (movie_count_ == 2)
        return KQRecorderFirstUpdateTime;   // the first part reaches the timeline early
    return std::max<double>(minumumUpdateDuration(), longest);
}

// Requests the change to the next part; the sample handling makes it at a sample.
bool Recorder_WX::update_movie()
{
    std::lock_guard guard(recorderLock_);
    tellPartChange();
    if (saveURL_.empty() || !recording() || doing_update_ || start_recording_ || is_finishing_capture() || user_stop_capture_)
        return false;
    doing_update_ = true;
    record_url_ = saveURL_ + "/" + movie_part_path();
    record_file_size_ = free_space();
    if (live_coding2_)
        update_live_movie(movie_count_);
    checkVideoFrames(5.0);
    ++movie_count_;
    return true;
}

void Recorder_WX::update()
{
    for (Recorder_WX* recorder : recorders())
        if (recorder->isWindowLoaded() && recorder->window()->isVisible() && recorder->can_update())
            recorder->update_movie();
}

std::string Recorder_WX::pause_title() const
{
    return modeText(pausing() ? CFSTR("Resume") : CFSTR("Pause"),
                    CFSTR("The title for the pause button in the toolbar. Make it one word"));
}

void Recorder_WX::setPausing(bool pause)
{
    const NSKeyValueChangeScope change(this, CFSTR("pausing"));
    if (!recording())
        return;
    tellPause(pause);
    if (pause == pausing() || user_stop_capture_)
        return;
    if (pause) {
        my_pause_ = true;
        markCopiesPaused(true);
        start_pause_ = movie_started_.load();   // the sample handling ends the part being written here
        announce(CFSTR("RECORDER_didPause_notification"), this);
    } else {
        update_movie();   // the recording resumes in a new part
        my_pause_ = false;
        markCopiesPaused(false);
        announce(CFSTR("RECORDER_didResume_notification"), this);
    }
    showState();
}

// Finishing: waits until the last part is processed (at most 60 s), then announces the stop and
// completes the capture.
void Recorder_WX::finish_capture()
{
    if (!movieList_.last_movie_is_processed(user_start_capture_) && fail_safe_finish_capture_count_ <= kFinishWaits) {
        ++fail_safe_finish_capture_count_;
        scheduleOnce(&finishTimer_, kFinishWaitSeconds, [this] { finish_capture(); });
        return;
    }
    if (!finishCounted_) {
        ++g_finishing;
        finishCounted_ = true;
    }
    fail_safe_finish_capture_count_ = 0;
    {
        const NSKeyValueChangeScope change(this, CFSTR("pausing"));
        my_pause_ = false;
        markCopiesPaused(false);
    }
    movie_started_ = false;
    endLiveMovie();
    behind_live_ = false;
    movieList_.remove_file_handle();
    announce(CFSTR("RECORDER_didStop_notification"), this);
    if (last_update_movie_)
        handPartToLiveExports(last_update_movie_->path);
    onMain([](Recorder_WX& recorder) { recorder.capture_completed(); });
    showState();
}

void Recorder_WX::capture_completed()
{
    if (capture_update_depth_ > 0 && fail_safe_capture_update_depth_count_ <= kCompletionWaits) {
        ++fail_safe_capture_update_depth_count_;
        scheduleOnce(&finishTimer_, kCompletionWaitSeconds, [this] { capture_completed(); });
        return;
    }
    if (fail_safe_capture_update_depth_count_ > kCompletionWaits)
        std::fprintf(stderr, "Capture_completed fail safe count reached. Should NOT happen!!\n");
    fail_safe_capture_update_depth_count_ = 0;
    cancelTimer(&tapeTimer_);   // the stop is done: its end-of-tape check would stop the next capture
    last_update_movie_.reset();
    timelineLink().captureCompleted(*this, saveURL_);
    endLiveExports();
    user_stop_capture_ = false;
    user_start_capture_ = false;
    if (finishCounted_) {
        --g_finishing;
        finishCounted_ = false;
    }
    resumeAllExports();
    logCaptureEnded();
    showState();
    if (release_my_class_when_finished_) {
        clean_up_capture();
        CFAutorelease(this);
    }
}
