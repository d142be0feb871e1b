// The grabber window's recording: a new capture package and a timeline to code into, movie parts
// recorded one after another (a new part after every pause, Update or file limit), the status
// shown about once a second, then the parts joined into the timeline's movie, which is saved with
// the timeline into the package. The recording runs inside Start_Recording, handling events
// while it waits, so that ribbon clicks, keys, menus and other computers steer it through the
// pending command and the break-out flag. The command packets tell the start of every part and the
// end of the recording.
#include "capture/older/grabber_window.h"

#include "analysis/matrix/live_code_signals.h"
#include "capture/older/countdown_window.h"
#include "capture/older/grabber_operations.h"
#include "capture/older/grabber_outputs.h"
#include "capture/capture_package.h"
#include "capture/recorder_entry.h"
#include "model/capture/legacy_capture_state.h"
#include "model/capture/recorder_state.h"
#include "core/files/file_extensions.h"
#include "core/event_pump.h"
#include "core/text/numbers_text.h"
#include "core/files/volume_space.h"
#include "core/time.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "core/files/file_paths.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/legacy/code_input_keys.h"
#include "codewindow/legacy/code_input_modes.h"
#include "codewindow/legacy/code_input_ribbon.h"
#include "codewindow/legacy/code_input_timeline_links.h"
#include "core/flags.h"
#include "core/input_state.h"
#include "movie/movie_reference_file.h"
#include "spreadsheet/printing.h"
#include "movie/movie_control.h"
#include "movie/track_queries.h"
#include "movie/user_data_text.h"
#include "moviewindow/keyboard_control.h"
#include "moviewindow/movie_window_sizes.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/beep.h"
#include "platform/cf/clock.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/date.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/url.h"
#include "platform/media/capture/capture_movie_output.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/volumes.h"
#include "remote/command_packet.h"
#include "remote/outbound_connections.h"
#include "timeline/documents/empty_package.h"
#include "timeline/documents/saving.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/all_timelines.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/view_follow.h"
#include "ui/interface_helpers.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"
#include "ui/command_targets.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/windows/front_windows.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/screen_updates.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

const CFStringRef kGrabberDidStartNotification = CFSTR("GRABBER_didStart_notification");
const CFStringRef kGrabberDidStopNotification = CFSTR("GRABBER_didStop_notification");

namespace {

namespace fs = std::filesystem;

constexpr double kEventWait = 0.05;
constexpr SInt32 kDisplayTicks = 61;
constexpr double kStartWait = 10;
constexpr double kOutputFreeLimitMB = 500;
constexpr double kVolumeFreeLimitMB = 505;
constexpr double kMB = 1024.0 * 1024.0;
constexpr OSType kStartStampKey = 0x53504143;   // 'SPAC'
constexpr int kStopIdles = 10;
constexpr double kPauseIdle = 0.05;
constexpr double kUpdateIdle = 0.1;
constexpr CFIndex kShortTitleNameLength = 24;
constexpr SInt32 kScreenUpdateHold = 20;

using StopReason = GrabberStopReason;

bool g_recordingRuns = false;


void pumpEvents(double seconds)
{
    core::handleNextEvent(seconds);
}

void idle(int times)
{
    for (int n = 0; n < times; ++n)
        pumpEvents(0);
}

std::string clockText(double seconds)
{
    const long whole = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, CFSTR("capture window")));
}

// What the movie output tells of the part being written, from its threads.
class PartEvents : public platform::media::CaptureRecordingDelegate {
public:
    void captureOutputDidStartRecording(const std::string&) override { started_ = true; }
    void captureOutputDidFinishRecording(const std::string&, const platform::media::CaptureError& error) override
    {
        if (error.diskFull())
            diskFull_ = true;
    }
    void captureOutputDidFailToStartRecording(const std::string&, const platform::media::CaptureError& error) override
    {
        failed_ = true;
        if (error.diskFull())
            diskFull_ = true;
    }
    void reset()
    {
        started_ = false;
        failed_ = false;
    }
    bool started() const { return started_; }
    bool failed() const { return failed_; }
    bool diskFull() const { return diskFull_; }

private:
    std::atomic<bool> started_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> diskFull_{false};
};

double fileSeconds(const std::string& path)
{
    const auto url = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path)).get(), kCFURLPOSIXPathStyle, false));
    QTMovie* movie = url ? QTMovie::movieWithURL(url.get()) : nullptr;
    if (!movie)
        return 0;
    const QTTime length = movie->duration();
    return length.timeScale > 0 ? static_cast<double>(length.timeValue) / length.timeScale : 0;
}

// The start stamp of the first part: "<START_CAPTURE> " and the local date and time, the seconds
// with their fraction.
std::string startStamp(double secondsSince1970)
{
    const auto whole = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm local{};
    localtime_r(&whole, &local);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.10g", local.tm_sec + (secondsSince1970 - std::floor(secondsSince1970)));
    return "<START_CAPTURE> " + std::to_string(local.tm_year + 1900) + ", " + std::to_string(local.tm_mon + 1) + ", " +
           std::to_string(local.tm_mday) + ", " + std::to_string(local.tm_hour) + ", " + std::to_string(local.tm_min) +
           ", " + seconds;
}

// Closes the part being written into the file: its end now, then its recorded length.
void closePart(Capture_VX2_class__& window, const std::string& file)
{
    window.part_start_tick = platform::clock().ticks();
    window.movie_parts.Store_Movie_Part_End_Time_Abs(window.part_start_tick, SecondsN());
    auto& output = window.grabber()->movieFileOutput();
    output.stopRecording();
    output.waitForFinishes();
    window.movie_parts.Store_Movie_Part_Real_Movie_File_duration(fileSeconds(file));
}

// A message that names its particulars in English; other languages show the translation of the
// general message.
CFRef<CFStringRef> particularMessage(const std::string& english, CFStringRef general)
{
    if (gLANGUAGE == kLanguageEnglish)
        return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return translatedMessage(general);
}

void renameButton(WindowRef window, SInt32 number, CFStringRef english)
{
    Str255 name{};
    CFStringGetPascalString(KQTranslate(english, CFSTR("capture window")), name, sizeof name, kCFStringEncodingMacRoman);
    Change_Button_v4_Name(window, number, name);
}

}  // namespace

// The recording's state between its steps.
struct GrabberRecording {
    Capture_VX2_class__& window;
    PartEvents events;
    std::string partFile;
    UInt32 effectiveStartTick = 0;
    UInt32 lostTicks = 0;
    SInt32 displayUpdates = 0;
    double firstStartSince1970 = 0;
    GrabberDataRateCheck rateCheck{window.compressor_type, 0};
    std::string volumeName;          // the package's volume, named when it is full
    bool partsEndAt1800MB = false;   // the volume caps the size of a file
    bool updatedLastPart = false;    // the part before ended with an Update

    platform::media::CaptureMovieFileOutput& output() { return window.grabber()->movieFileOutput(); }

    // Starts the next part: true once its file records.
    bool startPart()
    {
        for (;;) {
            window.movie_parts.Add_Movie_Parts_capturing_Struct();
            window.current_part_number = window.movie_parts.count();
            partFile = window.package_file_ref.movieData + "/" + Make_Part_File_Name(window.current_part_number);
            events.reset();
            output().startRecordingToFile(partFile, &events);
            const double waitedFrom = SecondsN();
            while (!events.started() && !events.failed() && SecondsN() - waitedFrom < kStartWait)
                pumpEvents(kEventWait);
            if (events.started())
                break;
            output().stopRecording();
            window.movie_parts.dropLast();
            if (!askRetry())
                return false;
        }
        const UInt32 now = platform::clock().ticks();
        window.movie_parts.Store_Absolute_Start_Time_Movie_Part(now, SecondsN(), CFAbsoluteTimeGetCurrent());
        window.movie_parts.Store_FFSpec_for_Movie_Part(partFile);
        if (window.current_part_number == 1) {
            firstStartSince1970 = CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970;
            effectiveStartTick = now;
            window.TIMELINE_SHARE__Update_Shared_Capture_Data__v2_709();
        } else {
            lostTicks += now - window.part_start_tick;
            effectiveStartTick += now - window.part_start_tick;
        }
        window.pending_command = kGrabberNoCommand;
        COMM__communication_Packet___Command(kCOMM_RECORD_START);
        if (updatedLastPart) {
            Invalidate_all_Timeline_rows();
            updatedLastPart = false;
        }
        return true;
    }

    static bool askRetry()
    {
        platform::Alert alert;
        alert.messageText = CFStringToUTF8(translatedMessage(CFSTR("Error starting video.")).get());
        alert.buttons = {translated(CFSTR("Retry")), translated(CFSTR("Exit"))};
        return platform::prompts().runAlert(alert) == 0;
    }

    void endPart() { closePart(window, partFile); }

    // The megabytes of the parts written so far and of the part being written.
    std::pair<double, double> writtenMegabytes() const
    {
        double total = 0;
        double current = 0;
        std::error_code failure;
        for (SInt32 n = 1; n <= window.movie_parts.count(); ++n) {
            const GrabberMoviePart* part = window.movie_parts.part(n);
            const auto bytes = part ? fs::file_size(part->file, failure) : 0;
            if (!failure) {
                total += static_cast<double>(bytes) / kMB;
                if (n == window.movie_parts.count())
                    current = static_cast<double>(bytes) / kMB;
            }
        }
        return {total, current};
    }

    // The status lines. none when the part ended at the size its volume allows (a new one
    // begins), diskFull when the recording stops, else nothing.
    std::optional<StopReason> display()
    {
        const double freeNow = GRABBER__MB_Free_for_Outputs(window.package_file_ref.movieData);
        const auto [usedMB, fileMB] = writtenMegabytes();
        if (partsEndAt1800MB && fileMB > kGrabberSmallVolumePartMB) {
            endPart();
            return StopReason::none;
        }
        if (freeNow < kOutputFreeLimitMB && freeNow <= kVolumeFreeLimitMB)
            return StopReason::diskFull;
        const double elapsed = static_cast<double>(platform::clock().ticks() - effectiveStartTick) / 60;
        const double rate = elapsed > 0 ? usedMB / elapsed : 0;
        const double left = rate > 0 ? (freeNow - kOutputFreeLimitMB) / rate : 0;
        window.average_data_rate_kbps = rate * 1024;
        std::string first = translated(CFSTR("Done")) + " " + clockText(elapsed);
        std::string second = translated(CFSTR("File:")) + " " + std::to_string(std::lround(fileMB)) + " MB    " +
                             translated(CFSTR("Free:")) + " " + std::to_string(std::lround(freeNow)) + " MB    ";
        if (++displayUpdates >= 4) {
            first += "    " + translated(CFSTR("Left")) + " " + clockText(left) + "    " + translated(CFSTR("Total")) + ": " +
                     clockText(elapsed + left);
            second += translated(CFSTR("Rate:")) + " " + std::to_string(std::lround(rate * 1024)) + " k/s ";
        }
        window.Draw_Status(first, second);
        return std::nullopt;
    }

    // A drop of the data rate is flagged after more than five in a row; once the rate is back the
    // part ends (true) and a new one begins.
    bool partEndedByDataRate()
    {
        if (!rateCheck.testsCodec())
            return false;   // no free-space reading twenty times a second for nothing
        double percent = 0;
        const double interval = rateCheck.consecutiveErrors() > 0 ? 0.05 : 0.1;
        const double freeMB = GRABBER__MB_Free_for_Outputs(window.package_file_ref.movieData);
        const SInt32 drop = rateCheck.Get_Capture_Data_Rate_VX2(freeMB, SecondsN(), interval, &percent);
        if (!window.data_rate_problem && drop && rateCheck.consecutiveErrors() > 5) {
            window.data_rate_problem = 1;
            grabberConsole("CAPTURE - DATA RATE PROBLEM DETECTED - consecutive errors");
        } else if (window.data_rate_problem && percent >= 100) {
            window.data_rate_problem = 0;
            grabberConsole("SKIPPING TO NEW FILE: - Data rate RECOVERED");
            endPart();
            return true;
        }
        return false;
    }

    // Watches the part until it ends: none for a new part, else why the recording stops.
    StopReason watchPart()
    {
        UInt32 lastDisplay = 0;
        for (;;) {
            pumpEvents(kEventWait);
            core::handleEventDuringCapturing();
            if (!IsValidWindowPtr(window.window_ref))
                return StopReason::user;
            Pulse_Button_v4(window.window_ref, kGrabberButtonCapture);
            Draw_Battery_Level_Now_and_then(0);
            if (window.battery_too_low)
                return StopReason::battery;
            if (events.diskFull())
                return StopReason::diskFull;
            if (g_break_out_of_capturing)
                return StopReason::user;
            if (g_break_out_of_capture_at_Seconds > 0 &&
                CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1904 > g_break_out_of_capture_at_Seconds)
                return StopReason::countdown;
            if (window.pending_command == kGrabberPause) {
                if (!window.Handle_Pause_during_capture())
                    return StopReason::user;
                return StopReason::none;   // the paused part is closed: the next one begins
            }
            if (window.pending_command == kGrabberUpdate) {
                grabberConsole("**** UPDATE BUTTON CLICKED ****");
                window.pending_command = kGrabberNoCommand;
                pumpEvents(kUpdateIdle);
                window.TIMELINE_SHARE__Update_Shared_Capture_Data__v2_709();
                endPart();
                updatedLastPart = true;
                return StopReason::none;
            }
            if (partEndedByDataRate())
                return StopReason::none;
            if (platform::clock().ticks() - lastDisplay >= static_cast<UInt32>(kDisplayTicks)) {
                lastDisplay = platform::clock().ticks();
                if (const std::optional<StopReason> ended = display())
                    return *ended;
                std::ignore = AUTO_UPDATE__DoMenu_Export_Edit_or_Data_List__v2_804(window.recording_timeline_window,
                                                                                     window.window_ref, 0);
            }
        }
    }
};

SInt32 Capture_VX2_class__::Handle_Pause_during_capture()
{
    if (pending_command != kGrabberPause)
        return 0;
    pending_command = kGrabberNoCommand;
    if (g_CAPTURING_and_PAUSED)
        return 0;
    g_CAPTURING_and_PAUSED = 1;
    grabberConsole("CAPTURING and PAUSED");
    Draw_Button_v4(window_ref, kGrabberButtonCapture);
    pumpEvents(kPauseIdle);
    closePart(*this, grabber()->movieFileOutput().outputFile());
    idle(kStopIdles);
    FLAG__Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING();
    Invalidate_all_Timeline_rows();
    Prepare_CODE_INPUT_windows_for_PAUSE_during_CAPTURE();
    TIMELINE_SHARE__Update_Shared_Capture_Data__v2_709();
    renameButton(window_ref, kGrabberButtonPause, CFSTR("Resume"));
    Set_Buttons_For_State(true, true);
    Draw_Ribbon();
    while (pending_command != kGrabberResume && pending_command != kGrabberPause) {
        pumpEvents(kEventWait);
        if (!IsValidWindowPtr(window_ref) || g_break_out_of_capturing || End_Key()) {
            g_CAPTURING_and_PAUSED = 0;
            return 0;
        }
        Pulse_Button_v4(window_ref, kGrabberButtonPause);
    }
    pending_command = kGrabberNoCommand;
    Draw_Button_v4(window_ref, kGrabberButtonPause);
    MOVIE__Stop_All_Movies();
    Prepare_CODE_INPUT_windows_for_RECORD_following_a_PAUSE_during_CAPTURING();
    idle(1);
    g_CAPTURING_and_PAUSED = 0;
    renameButton(window_ref, kGrabberButtonPause, CFSTR("Pause"));
    Set_Buttons_For_State(true, false);
    Draw_Ribbon();
    grabberConsole("resume CAPTURING");
    return 1;
}

namespace {

bool g_autoAccept = false;

// The package of a new recording: named in a save panel, or at once for a quick start.
SInt32 makePackage(Capture_VX2_class__& window)
{
    if (!g_autoAccept)
        return GRABBER__Ask_and_Create_Package(window.package_file_ref);
    const std::string folder = GRABBER__Quick_Start_Folder();
    if (folder.empty()) {
        Msg(translatedMessage(CFSTR("Cannot find desktop.")).get());
        return -1;
    }
    const std::string name = window.quick_start_name.empty() ? GRABBER__Default_Movie_Name(CFAbsoluteTimeGetCurrent())
                                                              : window.quick_start_name;
    std::string reason;
    if (GRABBER__Create_Package(folder, name, window.package_file_ref, reason))
        return 0;
    Msg(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(
            CFStringToUTF8(translatedMessage(CFSTR("Could not create the capture package.")).get()) + "\n" + reason))
            .get());
    return -1;
}

// A timeline window linked to the package's new, empty movie, for the analyst to code into.
WindowRef makeTimeline(const GrabberPackage& package)
{
    FSRef ref{};
    if (FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(package.package)).get(), &ref) != 0)
        return nullptr;
    WindowRef window = nullptr;
    if (PACKAGE__Create_EMPTY_Movie_and_Linked_Time_Line_Window_inside_EXISTING_package__904(&ref, window, nullptr, 1, nullptr) != 0)
        return nullptr;
    if (Time_Line__* timeline = timelineOfWindow(window)) {
        if (Source_Movie_Class__* source = timeline->Get_Source_Movie_Class(); source && source->window_ref)
            HideWindow(source->window_ref);
    }
    return window;
}

// An old timeline that holds nothing: no visible instance, no source movie and no unsaved change.
bool isEmptyTimeline(WindowRef window)
{
    const Time_Line__* timeline = timelineOfWindow(window);
    return timeline && !timeline->Is_There_A_Visible_Instance() && !timeline->Get_Source_Movie_Class() &&
           !timeline->changed_since_save();
}

bool captureTypeIsRecorder()
{
    return Quillmatch_Preferences::long_forPane_withKey(CFSTR("Capture"), CFSTR("Capture_type")) > 0;
}

// Closes every floating dialog of the front floating dialog's variation.
void closeFrontFloatingDialogs()
{
    const WindowRef front = Front_Window_Of_Type(FLOATING_DIALOG_WINDOW);
    if (const auto* dialog = front ? static_cast<Floating_Dialog_Class*>(Object_Ptr(front, FLOATING_DIALOG_WINDOW)) : nullptr)
        Close_dispose_ALL_Windows_of_Front_Floating_Dialog_of_Variation(dialog->variation);
}

// The Code and Edit buttons of every code window: a grabber recording sets the modes itself.
void dimCodeWindowModeButtons(bool dimmed)
{
    for (Code_Input_class__* window : CODE_INPUT__All_Windows()) {
        for (SInt32 number : {kRibbonCode, kRibbonEdit}) {
            if (CodeInputRibbonButton* button = CODE_INPUT__Ribbon_Button(*window, number))
                button->dimmed = dimmed;
        }
        window->announceChange();
    }
}

// After a recording, or a count-down called off: the code windows' mode buttons work again and the
// windows edit.
void releaseCodeWindows()
{
    dimCodeWindowModeButtons(false);
    CODING_MODE__Start_EDIT_Mode_ALL();
}

}  // namespace

void Prepare_CODE_INPUT_windows_and_add_CODES_for_FIRST_RECORD()
{
    closeFrontFloatingDialogs();
    const bool recorder = captureTypeIsRecorder();
    for (Code_Input_class__* window : CODE_INPUT__All_Windows()) {
        if (recorder) {
            CODING_MODE__Start_CAPTURE_HD_CODE_Mode_(*window);
            Add_Codes_Objects_as_rows_to_Timeline_if_necessary(*window);
        } else {
            KQCodeModeStartCodeModeCW1(*window, 0);
        }
    }
    if (!recorder)
        dimCodeWindowModeButtons(true);
}

void Prepare_CODE_INPUT_windows_for_PAUSE_during_CAPTURE()
{
    CODING_MODE__Start_EDIT_Mode_ALL();
}

void Prepare_CODE_INPUT_windows_for_RECORD_following_a_PAUSE_during_CAPTURING()
{
    closeFrontFloatingDialogs();
    for (Code_Input_class__* window : CODE_INPUT__All_Windows())
        KQCodeModeStartCodeModeCW1(*window, 0);
}

std::string GRABBER__Recording_Timeline_Title(const std::string& movieName, bool longNames)
{
    if (longNames)
        return movieName;
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(movieName));
    const CFIndex kept = std::min(CFStringGetLength(name.get()), kShortTitleNameLength);
    const auto cut = CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, name.get(), CFRangeMake(0, kept)));
    return CFStringToUTF8(cut.get()) + " codes";
}

WindowRef Prepare_for_RECORD__windows_and_window_LAYERS(const GrabberPackage& package)
{
    const WindowRef old = Front_Window_Of_Type(TIMELINE_WINDOW);
    const WindowRef window = makeTimeline(package);
    if (!window)
        return nullptr;
    const std::string title = GRABBER__Recording_Timeline_Title(package.name, g_LONG_FILE_NAMES___allow != 0);
    std::ignore = SetWindowTitleWithCFString(window, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get());
    if (old) {
        Rect bounds{};
        std::ignore = GetWindowBounds(old, kWindowStructureRgn, &bounds);
        MoveWindow(window, bounds.left, bounds.top, false);
        if (isEmptyTimeline(old))
            NSWindow::fromWindowRef(old)->close();
    }
    SelectWindow(window);
    if (Time_Line__* timeline = timelineOfWindow(window)) {
        Update_window(*timeline);
        Disable_Screen_Updates(kScreenUpdateHold);
        Prepare_CODE_INPUT_windows_and_add_CODES_for_FIRST_RECORD();
        Draw_TimeLine_CodeWindow_Area(*timeline, 0);
        Enable_Screen_Updates(kScreenUpdateHold);
    }
    idle(1);
    CAPTURE__Move_All_suitable_windows_forward();
    return window;
}

namespace {

QTMovie* timelineMovie(WindowRef window)
{
    Time_Line__* timeline = timelineOfWindow(window);
    Source_Movie_Class__* source = timeline ? timeline->Get_Source_Movie_Class() : nullptr;
    return source ? source->qt_movie.get() : nullptr;
}

}  // namespace

SInt32 Capture_VX2_class__::Combine_Saved_Movies_to_make_Index(QTMovie& index)
{
    index.setEditable(true);
    SInt32 result = 0;
    for (SInt32 n = 1; n <= movie_parts.count(); ++n) {
        std::string file;
        if (movie_parts.Copy_FSSpec_to_instance_for_Movie_Part_FFSpec(n, &file) != 0)
            continue;
        Draw_Status(translated(CFSTR("Saving movie part")) + " " + std::to_string(n), "");
        // A part that cannot be read is told and passed over: the parts after it still join.
        if (!std::ifstream(file, std::ios::binary)) {
            Msg(translatedMessage(CFSTR("Could not open movie.")).get());
            result = 1;
            continue;
        }
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
            nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file)).get(), kCFURLPOSIXPathStyle, false));
        QTMovie* part = url ? QTMovie::movieWithURL(url.get()) : nullptr;
        std::error_code failure;
        if (!part) {
            if (fs::file_size(file, failure) > 1024 * 1024 && !failure)
                Msg(particularMessage("Unable to open movie part # " + std::to_string(n) + ".",
                                      CFSTR("Unable to open part of a movie."))
                        .get());
            continue;
        }
        if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("equalize_video_and_sound_tracks_when_capturing")))
            std::ignore = Equalise_all_video_and_sound_track_durations_if_difference_is_less_than(part->quickTimeMovie(), 0.01);
        std::ignore = Reset_Track_Dimensions(part->quickTimeMovie(), source_video_bounds);
        const QTTime length = part->duration();
        index.insertSegmentOfMovie_timeRange_atTime(part, QTMakeTimeRange(QTMakeTime(0, length.timeScale), length),
                                                    index.duration());
        movie_parts.Store_Real_Movie_Duration_In_Movie_Parts_Struct(
            length.timeScale > 0 ? static_cast<double>(length.timeValue) / length.timeScale : 0, n);
    }
    const Rect box = GRABBER__Joined_Movie_Box(source_video_bounds);
    SetMovieBox(index.quickTimeMovie(), &box);
    const std::string referencePath = package_file_ref.package + "/" + package_file_ref.name + ".mov";
    FSRef reference{};
    FSSpec referenceFile{};
    if (FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(referencePath)).get(), &reference) == 0 &&
        FSRef_to_FFSpec(&reference, &referenceFile) == noErr)
        Save_Movie_as_References_BACKUP(index.quickTimeMovie(), &referenceFile, g_APP_CREATOR, 0);
    return result;
}

namespace {

// Joins the parts into the timeline's movie, stamps its start and saves movie and timeline in the
// package.
void finish(Capture_VX2_class__& window, const GrabberRecording& recording, StopReason reason)
{
    WindowRef timelineWindow = window.recording_timeline_window;
    Time_Line__* timeline = timelineOfWindow(timelineWindow);
    QTMovie* movie = timelineMovie(timelineWindow);
    if (!timeline || !movie) {
        Msg(translatedMessage(CFSTR("Could not find Timeline window.")).get());
        return;
    }
    if (window.movie_parts.count() > 0) {
        const SInt32 joined = window.Combine_Saved_Movies_to_make_Index(*movie);
        window.TIMELINE_SHARE__Update_Shared_Capture_Data__v2_709();
        std::ignore = AUTO_UPDATE__DoMenu_Export_Edit_or_Data_List__v2_804(timelineWindow, window.window_ref, 1);
        if (joined != 0) {
            platform::logSaveFailure(window.package_file_ref.package, "the parts could not be joined into the package's movie");
            Msg(particularMessage("Could not save '" + window.package_file_ref.name + "'.", CFSTR("Could not save file.")).get());
        }
        const std::string stamp = startStamp(recording.firstStartSince1970);
        USER_DATA_TEXT__Set_Movie_Text(movie->quickTimeMovie(), kStartStampKey,
                                       CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(stamp)).get());
        if (!movie->canUpdateMovieFile() || !movie->updateMovieFile()) {
            platform::logSaveFailure(window.package_file_ref.package, "the index movie could not be written");
            Msg(translatedMessage(CFSTR("Could not save index movie.")).get());
        }
        timeline->set_movie_duration(movie->duration().timeScale > 0 ? static_cast<double>(movie->duration().timeValue) / movie->duration().timeScale : 0);
        MOVIE__VIEW__Set_Movie_Times_for_new_view__Capture_HD(*timeline, 0);
        window.reference_movie = window.package_file_ref.package + "/" + window.package_file_ref.name + ".mov";
    }
    if (Source_Movie_Class__* source = timeline->Get_Source_Movie_Class(); source && source->window_ref)
        ShowWindow(source->window_ref);
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(nullptr, timelineWindow, 0);
    Update_window(*timeline);
    SelectWindow(timelineWindow);
    GRABBER__Tell_Stop_Reason(reason, recording.volumeName, countdownTimeOfDay(localSecondsOfDay(CFAbsoluteTimeGetCurrent())));
}

// A count-down called off: the new package and its timeline go again, the timeline with its movie
// and without a question, since its package goes.
void abandonCountdown(Capture_VX2_class__& window)
{
    releaseCodeWindows();
    const WindowRef recorded = window.recording_timeline_window;
    window.recording_timeline_window = nullptr;
    if (IsValidWindowPtr(recorded))
        delete Class_TiLi(recorded);
    std::error_code failure;
    if (!fs::remove_all(window.package_file_ref.package, failure) || failure)
        Msg(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(
                CFStringToUTF8(translatedMessage(CFSTR("Could not delete unused folder.")).get()) + " " + failure.message()))
                .get());
    std::ignore = SetWindowTitleWithCFString(window.window_ref, KQTranslate(CFSTR("Capture"), CFSTR("capture window")));
    window.Draw_Ribbon();
}

}  // namespace

void GRABBER__Tell_Stop_Reason(GrabberStopReason reason, const std::string& volumeName, const std::string& stopTime)
{
    switch (reason) {
    case StopReason::diskFull:
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(volumeName)).get());
        Msg(translatedMessage(CFSTR("Capturing was stopped because the disk '**1**' is full.  If you wish to continue "
                                    "capturing please restart capturing to another disk."))
                .get());
        break;
    case StopReason::battery:
        Msg(translatedMessage(CFSTR("Capturing was stopped because the battery was too low.")).get());
        break;
    case StopReason::countdown:
        NSBeep();
        Msg(particularMessage("Capturing was stopped by the countdown timer at " + stopTime + ".",
                              CFSTR("Capturing was stopped by the countdown timer."))
                .get());
        break;
    case StopReason::failed:
        Msg(translatedMessage(CFSTR("Capturing was stopped because the process was not working correctly.  You may "
                                    "need to restart the computer."))
                .get());
        break;
    case StopReason::none:
    case StopReason::user:
        break;
    }
}

SInt32 Capture_VX2_class__::Start_Recording()
{
    if (g_recordingRuns)
        return 0;
    if (battery_too_low) {
        Msg(translatedMessage(CFSTR("Battery power is too low to capture.  Please start charging the battery.")).get());
        battery_too_low = 0;
        return 0;
    }
    MOVIE__Stop_All_Movies();
    if (!hasGrabber())
        return -1;
    SetUp_RTC_Window_As_capturing_Is_Stopped();
    g_recordingRuns = true;
    movie_parts.reset();
    update_request_count = 0;
    pending_command = kGrabberNoCommand;
    g_break_out_of_capturing = 0;
    if (makePackage(*this) != 0) {
        grabberConsole("Capturing not proceeded with");
        g_recordingRuns = false;
        return 1;
    }
    std::ignore = SetWindowTitleWithCFString(window_ref, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(
                                               translated(CFSTR("Capturing")) + " '" + package_file_ref.name + "'"))
                                               .get());
    recording_timeline_window = Prepare_for_RECORD__windows_and_window_LAYERS(package_file_ref);
    if (!recording_timeline_window) {
        Msg(translatedMessage(CFSTR("Error: missing Timeline window.")).get());
        g_recordingRuns = false;
        return -1;
    }
    if (VolumeParameters volume; GetVolumeParametersForPath(package_file_ref.package, &volume) == noErr)
        Create_Random_File(GetVolumeDriveNumber(volume.vRefNum));
    if (Wait_for_Count_Down_Timer_Before_Capturing(window_ref) == -10) {
        abandonCountdown(*this);
        g_recordingRuns = false;
        return -1;
    }
    Relink_All_Live_Code_Input_Windows_To_this_Timeline(recording_timeline_window);
    const WindowRef self = window_ref;
    GrabberRecording recording{*this};
    if (VolumeParameters volume; GetVolumeParametersForPath(package_file_ref.package, &volume) == noErr) {
        recording.volumeName = volume.name;
        recording.partsEndAt1800MB = GRABBER__Volume_Limits_Part_Size(volume);
    }
    CAPTURE__Set_Grabber_Timeline_Window(recording_timeline_window);
    g_CAPTURING = 1;
    NSNotificationCenter::defaultCenter()->postNotificationName(kGrabberDidStartNotification, nullptr);
    Set_Buttons_For_State(true, false);
    Draw_Ribbon();
    StopReason reason = StopReason::none;
    while (reason == StopReason::none) {
        if (!recording.startPart()) {
            reason = StopReason::failed;
            break;
        }
        reason = recording.watchPart();
    }
    COMM__communication_Packet___Command(kCOMM_RECORD_STOP);
    if (reason != StopReason::user && g_COMM_recording)
        COMM__client_connections().send_Packet_Record_stop();   // the other computers were told to record
    const bool windowOpen = IsValidWindowPtr(self);
    if (windowOpen && grabber() && grabber()->movieFileOutput().isRecording())
        recording.endPart();
    g_CAPTURING = 0;
    CAPTURE__Set_Grabber_Timeline_Window(nullptr);
    g_CAPTURING_and_PAUSED = 0;
    g_break_out_of_capturing = 0;
    releaseCodeWindows();
    NSNotificationCenter::defaultCenter()->postNotificationName(kGrabberDidStopNotification, nullptr);
    if (windowOpen) {
        Set_Buttons_For_State(false, false);
        std::ignore = SetWindowTitleWithCFString(window_ref, KQTranslate(CFSTR("Capture"), CFSTR("capture window")));
        Draw_Ribbon();
        finish(*this, recording, reason == StopReason::user ? StopReason::none : reason);
        GRABBER__Delete_Unused_Data_Files(package_file_ref.movieData);
        GRABBER__Remember_Data_Rate(compressor_type, average_data_rate_kbps, video_width, video_height);
        HideWindow(window_ref);
        dispatch_async_main([self] {
            if (grabberOfWindow(self))
                NSWindow::fromWindowRef(self)->close();
        });
    }
    g_recordingRuns = false;
    return 0;
}

SInt32 CAPTURE__Quick_start(long send, CFStringRef name)
{
    grabberConsole("CAPTURE: quick start - send " + std::to_string(send));
    const bool recorderUsed = RECORDER__windowExists() || (!GRABBER__Front_Window() && captureTypeIsRecorder());
    if (send && !recorderUsed)
        COMM__client_connections().send_Packet_Record(std::nullopt);
    if (recorderUsed) {
        const std::string folder = CFStringToUTF8(
            Quillmatch_Preferences::string_forPane_withKey(CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder")));
        if (!name)
            RECORDER__new_window_and_start_capture();
        else if (!folder.empty())
            RECORDER__new_window_and_start_capture_to_file(folder, CFStringToUTF8(name));
        return 0;
    }
    if (!GRABBER__Front_Window())
        Create_new_Capture_Class_Window_or_Start_Capture__VX2(0);
    Capture_VX2_class__* window = GRABBER__Front_Window();
    if (window && !g_CAPTURING) {
        g_autoAccept = true;
        window->quick_start_name = name ? CFStringToUTF8(name) : std::string();
        window->Start_Recording();
        if (Capture_VX2_class__* still = GRABBER__Front_Window())
            still->quick_start_name.clear();
        g_autoAccept = false;
    }
    return 0;
}

SInt32 CAPTURE__Send_PAUSE_communication_to_other_computers()
{
    grabberConsole("CAPTURE - PAUSE other computers");
    COMM__client_connections().send_Packet_Record_pause();
    return 0;
}

SInt32 CAPTURE__Send_RESUME_communication_to_other_computers()
{
    grabberConsole(" CAPTURE - RESUME other computers");
    COMM__client_connections().send_Packet_Record_resume();
    return 0;
}

namespace {

// The recorder windows are the front end, and no grabber recording runs that they would strand.
bool recorderIsFrontEnd()
{
    return captureTypeIsRecorder() && !g_CAPTURING;
}

SInt32 pauseOrResumeFrontCapture(bool pause)
{
    if (recorderIsFrontEnd()) {
        RECORDER__pause_capture(pause);
        return 0;
    }
    Capture_VX2_class__* window = GRABBER__Front_Window();
    if (!window)
        return -1;
    window->pending_command = pause ? kGrabberPause : kGrabberResume;
    return 0;
}

}  // namespace

SInt32 CAPTURE__Pause_front_Capture_Window()
{
    return pauseOrResumeFrontCapture(true);
}

SInt32 CAPTURE__Resume_front_Capture_Window()
{
    return pauseOrResumeFrontCapture(false);
}

SInt32 CAPTURE__Quick_Stop(long send)
{
    if (recorderIsFrontEnd()) {
        RECORDER__stop_capture();
        return 0;
    }
    if (send)
        COMM__client_connections().send_Packet_Record_stop();
    if (Capture_VX2_class__* window = GRABBER__Front_Window()) {
        window->Set_Buttons_For_State(false, false);
        idle(kStopIdles);
    }
    g_break_out_of_capturing = 1;
    return 0;
}

SInt32 CAPTURE__Signal_front_Capture_Window_to_PAUSE_or_RESUME()
{
    grabberConsole("pause and resume");
    Capture_VX2_class__* window = GRABBER__Front_Window();
    if (!window || !g_CAPTURING) {
        RECORDER__pause_or_resume_capture();
        return 0;
    }
    if (g_CAPTURING_and_PAUSED) {
        CAPTURE__Send_RESUME_communication_to_other_computers();
        CAPTURE__Resume_front_Capture_Window();
    } else {
        CAPTURE__Send_PAUSE_communication_to_other_computers();
        CAPTURE__Pause_front_Capture_Window();
    }
    return 0;
}

SInt32 CAPTURE__Signal_front_Capture_Window_to_UPDATE(long send)
{
    Capture_VX2_class__* window = GRABBER__Front_Window();
    if (!window || !g_CAPTURING || g_CAPTURING_and_PAUSED)
        return -1;
    if (send)
        COMM__client_connections().send_Packet_Record_update();
    window->pending_command = kGrabberUpdate;
    ++window->update_request_count;
    return 0;
}

namespace {

constexpr UInt8 kEscapeCharacter = 27;

void sendOpenToDelegate()
{
    grabberConsole("Open...");
    if (NSResponder* delegate = NSMenu::actionResponder())
        delegate->tryToPerform_with(CFSTR("openDocument:"), nullptr);
}

void closeFrontWindowIfAllowed()
{
    WindowRef front = FrontNonFloatingWindow();
    if (!front || !CAPTURE__Close_Window_if_Allowed_during_capture(front))
        return;
    WINDOW__Close_Dispose_Window_from_Close_Box(NSWindow::fromWindowRef(front));
    if (WindowRef next = FrontNonFloatingWindow())
        NSWindow::fromWindowRef(next)->makeKeyWindow();
}

// The Command keys of a recording; false for the keys it leaves to the windows.
bool commandKey(UInt8 character)
{
    switch (character) {
    case 'w': closeFrontWindowIfAllowed(); return true;
    case '.':
    case '/': CAPTURE__Quick_Stop(1); return true;
    case 'k': CAPTURE__Signal_front_Capture_Window_to_PAUSE_or_RESUME(); return true;
    case 'o': sendOpenToDelegate(); return true;
    case 'p': DoMenu_Do_Print(); return true;
    case 'u': CAPTURE__Signal_front_Capture_Window_to_UPDATE(1); return true;
    case 'z': Undo_last_Thing(); return true;
    default: return false;
    }
}

// A floating dialog or a timeline window takes the key through its own key handling.
void keyToDialogOrTimeline(WindowRef target, UInt8 character, UInt16 keyCode, UInt32 modifiers)
{
    const SInt32 baseType = windowType_BASE(target);
    if ((baseType == FLOATING_DIALOG_WINDOW || baseType == TIMELINE_WINDOW) && Object_Ptr_BASE(target, baseType))
        WINDOW__Kind(windowType_F(target)).keyDown(target, character, keyCode, modifiers);
}

// The windows' share of the key: the movie keys' answer when they took it, else 0.
SInt32 keyToWindows(UInt8 character, UInt32 modifiers)
{
    const EventRef event = GetCurrentEvent();
    const UInt16 keyCode = event ? event->keyCode : 0;
    NSWindow* keystrokeWindow = KQgetFrontWindowForKeyStrokeIgnoringToolBarsAndEditInstanceWindow();
    WindowRef target = keystrokeWindow ? keystrokeWindow->windowRef_() : nullptr;
    const auto key = static_cast<SInt8>(character);
    if (Is_CharKEY_for_MOVIE_CONTROL_in_this_window_situation(key, target)) {
        if (const SInt32 taken = KEYDOWN__Handle_Movie_control_from_keyboard(key, static_cast<SInt16>(keyCode), 0))
            return taken;
    }
    Handle_Key_Down_for_CODE_INPUT_Window();
    if (g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr)
        target = g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr;
    keyToDialogOrTimeline(target, character, keyCode, modifiers);
    return 0;
}

}  // namespace

SInt32 Do_Key_Down_while_Capturing(UInt8 character, UInt32 modifiers)
{
    if (!g_CAPTURING)
        return 0;
    if (character == kEscapeCharacter && CLEAR_All_Objects__to_Up_for_Front_CODE_INPUT_Window_with_ESC_KEY())
        return 1;
    if (const SInt32 movieKey = keyToWindows(character, modifiers))
        return movieKey;
    const bool command = (modifiers & cmdKey) != 0;
    const bool shift = (modifiers & shiftKey) != 0;
    const auto key = static_cast<UInt8>(std::tolower(character));
    if (command && shift && (key == ',' || key == '.' || key == '<' || key == '>')) {
        MOVIE_RESIZE__Double_or_Halve_Front_Movie_Size(key == '.' || key == '>' ? 1 : -1);
        return 1;
    }
    if (command && !shift)
        return commandKey(key) ? 1 : 0;
    if ((modifiers & controlKey) && !shift && key == '=') {
        Create_Code_Note_Entry_Window();
        return 1;
    }
    return 0;
}
