// The older recorder window (window type 145): records video and sound from one capture session
// of the shared device layer (platform/media/capture/capture_session.h) into a capture package of numbered
// movie parts while the analyst codes. The capture-type preference chooses it over the newer
// recorder window.
//
// Every sample reaches captureOutput_didOutputSampleBuffer on the session's output thread before it
// is written: there a start begins the first part, a part change switches the output's file, a
// pause or a stop ends the writing, and the camera's delay and frame rate are measured. Each finished
// part is completed on the main thread: the cut time of the part before it (how much of its end
// the new part repeats) goes to the package's cut-times file and the part goes to the capture
// timeline (RecorderTimelineLink). Locks: the output's, then the recorder's, always in that order.
//
// Recording modes: to a package named in a save panel, quick (the quick-capture folder and a new
// name), quick into a given folder, adding to the package in use, and into an existing package
// chosen in an open panel; and the two communication modes, a quick capture that also tells the
// other copies of the program to record, and those copies alone. Refusals show "Capture Alert"
// with the reason.
//
// Main thread, except the sample handling and the output's reports.
#pragma once

#include "capture/older/movie_list.h"
#include "capture/older/recorder_status.h"
#include "diagnostics/analytics_attributes.h"
#include "objects/info_panel_window.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/views/window.h"
#include "platform/media/capture/capture_audio_preview.h"
#include "platform/media/capture/capture_movie_output.h"
#include "platform/media/capture/capture_preview.h"
#include "platform/media/capture/capture_session.h"
#include "platform/media/capture/live_movie.h"
#include "ui/windows/window_bases.h"

#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CapturePreviewView;
class NSNotification;
class NSPanel;
class NSProgressIndicator;
class NSWindowController_mutliple_progress_WX;
class clipwright_controller_WX;
class NSTimer;
class Recorder_WX;

// The preview rectangle of a proportion code inside a view of that size: 1 the camera's own
// placement (own), 2 the whole view, 3 the largest centred 4:3 and 4 16:9 rectangle, 5 to 8 the
// movie's size times 1, 1/4, 1/2 or 2, centred (the whole view while the movie has no size); any
// other code the whole view.
NSRect recorderPreviewBounds(SInt32 code, NSSize view, NSSize movie, NSRect own);
// Off the main thread: the console line "<operation> is main thread only!" and true.
bool recorderRefusedOffMainThread(const char* operation);
// What two readings of the process's virtual memory, 5 s apart, call for: readings above 30,000 MB
// are ignored; both above 3,500 MB stop the capture, else both above 2,500 MB pause the exports.
enum class RecorderMemoryAction { none, pauseExports, stopCapture };
RecorderMemoryAction recorderVirtualMemoryAction(double first, double second);

// The sound level meter's value, 0 to 20: twenty times the linear amplitude of the mean of the
// channels' levels in dB, leaving out levels of -10,000 dB and below; 0 without any.
double recorderAudioMeterValue(const std::vector<float>& levels);
// The share of the disk, in percent, that the movie will take: 100 when nothing is free.
double recorderSavingPercent(UInt64 movieSize, UInt64 freeSpace);

// The window frame that gives the preview the wanted size: the window keeps its margins around
// the preview, stays within its minimum and maximum frame sizes and keeps its top edge (cut at the
// bottom of screen 0); its top edge is then brought onto the screen, and when that moved it and it
// meets the docked toolbar, the window's top is cut to the toolbar's lower edge.
struct RecorderWindowResize {
    NSRect frame{};      // the window's frame now
    NSSize preview{};    // the preview's size now
    NSSize wanted{};     // the preview's wanted size
    NSSize minimum{};    // the window's frame size limits
    NSSize maximum{};
    NSRect screen{};     // the visible frame of the window's screen; empty: none
    NSRect toolbar{};    // the docked toolbar; empty: none
};
NSRect recorderResizedWindowFrame(const RecorderWindowResize& resize);

// The movie-size code of the next step up or down from a picture of that size: 6 (1/4), 7 (1/2),
// 5 (1) or 8 (2); 5 while the movie has no size.
SInt32 recorderNextPreviewStep(bool larger, NSSize preview, NSSize movie);

// Where the finished parts go: the timeline of the capture. The recorder asks it to make (or open)
// the timeline in the package, hands it each finished part with the cut time of the part before,
// and tells it when the capture is complete.
class RecorderTimelineLink {
public:
    virtual ~RecorderTimelineLink() = default;
    // The empty timeline and movie inside the package; false when it cannot be made.
    virtual bool createTimeline(Recorder_WX& recorder, const std::string& package) = 0;
    virtual bool openTimelineForAppending(Recorder_WX& recorder, const std::string& package) = 0;
    // 1 when the part was taken in (or no timeline is shown), 0 when the timeline cannot take it
    // now; *captureLength: the capture length up to the end of the part, 0 when not taken in.
    virtual int includeMoviePart(Recorder_WX& recorder, const std::string& package, UInt32 position,
                                 const std::string& partPath, double realTime, double* captureLength, QTTime cutOfPrevious,
                                 std::optional<RecorderSMPTETime> smpte) = 0;
    virtual void captureCompleted(Recorder_WX& recorder, const std::string& package) = 0;
};

// The facts of a finished part that the cut time of the next part needs.
struct RecorderPartFacts {
    std::string path;
    QTTime start = QTZeroTime;   // corrected start in the session's clock
    double duration = 0;         // seconds, the longest track
    double videoEnd = 0;
    double audioEnd = 0;
    bool hasAudio = false;
};

class Recorder_WX final : public KQWindowController,
                          public NSKeyValueCoding,
                          public KQInspectorFocusResponder,
                          public KQInspectorFocusOwner,
                          private NSWindowDelegate,
                          private platform::media::CaptureRecordingDelegate {
public:
    using Device = platform::media::CaptureDeviceInfo;
    using DeviceProvider = std::function<std::vector<Device>()>;

    // Opens a new recorder window (shown at once).
    static Recorder_WX* capture_window();
    static int numberOfWindows();
    // Recorders alive, their windows shown or closed while a capture finishes.
    static int recordersAlive();
    static const std::vector<Recorder_WX*>& recorders();
    // The first recorder whose window is shown, or null.
    static Recorder_WX* shownRecorder();
    // The visible recorder window recording into that package path, or null.
    static Recorder_WX* timline_path_is_capturing(const std::string& path);
    // A capture is being finished somewhere in the process.
    static bool is_finishing_capture();
    // Where device lists come from: the machine's devices unless a test gives others.
    static void setDeviceProvider(DeviceProvider provider);
    // The timeline the parts go to: the capture timeline unless another link is set (null: the
    // capture timeline again).
    static void setTimelineLink(RecorderTimelineLink* link);
    static RecorderTimelineLink& timelineLink();
    // For tests: the compression of the parts.
    static void setCompression(const platform::media::CaptureCompression& compression);

    ~Recorder_WX() override;
    long defaultWindowType() const override;
    bool releasesSelfWhenWindowCloses() const override;
    void loadWindow() override;
    void windowDidLoad() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    // While recording the analyst is asked whether to stop and close.
    bool windowShouldClose(NSWindow* sender) override;
    // Windows > "Show inspector" over this window shows the capture information panel.
    NSObject* inspectorFocusOwner() override { return this; }
    KQInspectorMode* willGainFocusOfInspector(KQInspectorWindow* inspector) override;

    // The recorder's keys and the keys each one changes with. The setters of the settable keys
    // announce their own key, whoever calls them. Devices and compressions, which are not objects
    // here, answer a dictionary: a device {"uniqueID", "localizedDisplayName"}, a compression
    // {"localizedDisplayName"}; none answers null.
    const NSKeyValueKeys& keyValueKeys() const override;

    // State.
    bool recording() const;
    // The other copies' pause while recording for them, else this recorder's.
    bool pausing() const;
    // A capture runs: from its start until it has finished.
    bool movie_started() const { return movie_started_; }
    // A change to the next part is under way.
    bool doing_update() const { return doing_update_; }
    std::string capture_button_title() const;
    bool can_Add_recording() const;
    const std::string& saveURL() const { return saveURL_; }
    const std::string& timeline_path() const { return timeline_path_; }
    SInt32 movie_count() const { return movie_count_; }
    UInt32 movie_frames() const { return movie_frames_; }
    double current_frames_per_second() const { return current_frames_per_second_; }
    double camera_processing_time() const { return camera_processing_time_; }
    SInt32 count_camera_processing_times() const { return count_camera_processing_times_; }
    double average_camera_processing_time() const;
    const std::string& capture_information() const { return capture_information_; }
    bool behind_live() const { return behind_live_; }
    RecorderMovieList& movieList() { return movieList_; }
    void setAlternateKey(bool down);
    NSTextField* informationLabel() const { return information_label_; }
    NSTextField* statusLabel() const { return status_label_; }
    NSButton* captureButton() const { return capture_button_; }
    NSButton* pauseButton() const { return pause_button_; }
    NSButton* communicationButton() const { return comm_button_; }
    NSButton* communicationOnlyButton() const { return comm_remote_button_; }
    NSTextField* communicationLabel() const { return comm_label_; }

    // Devices.
    void refreshDevices();
    void refresh_audio_devices();
    const std::vector<Device>& videoDevices() const { return videoDevices_; }
    const std::vector<Device>& audioDevices() const { return audioDevices_; }
    const Device* selectedVideoDevice() const { return selectedVideo_ ? &*selectedVideo_ : nullptr; }
    const Device* selectedAudioDevice() const { return selectedAudio_ ? &*selectedAudio_ : nullptr; }
    bool selectedVideoDeviceProvidesAudio() const;
    // Where the sound of a video device that brings sound comes from, as an index of
    // audio_choices_for_muxed_devices: "From video device", "None", "-" (when there are sound
    // devices) and "Mix <sound device>" for each sound device.
    std::vector<std::string> audio_choices_for_muxed_devices() const;
    // 1 when the video device brings no sound, no session runs or its sound connection is
    // disabled (or missing); 3 + the position of a separate sound device in the list when one is
    // selected; else 0. 1 off the main thread.
    SInt32 audio_from_muxed_device() const;
    // The sound connections are enabled unless the index is 1; below 3 the separate sound device
    // is removed, from 3 on sound device index - 3 is mixed in (none beyond the list). The index is
    // kept as the user default "CAPTURE__audioMuxed_index". Refused, with console lines, for a
    // video device that brings no sound or without a session.
    void setAudio_from_muxed_device(UInt32 index);
    const Device* default_video_device() const;
    const Device* default_audio_device() const;
    // Null removes the input; false (after an alert) when the device cannot be opened.
    bool setSelectedVideoDevice(const Device* device);
    bool setSelectedAudioDevice(const Device* device);
    bool hasRecordingDevice() const;

    // Recording modes.
    void setRecording(bool record);
    void setRecording_quick(bool record);
    void start_recording_quick_with_folder_file_name(const std::string& folder, const std::string& fileName);
    void setRecording_add(bool record);
    void setRecording_existing(bool record);
    // The save panel of the file mode with the capture accessory: the package chosen (empty when
    // cancelled) and, when extra compression was chosen and allowed, its options ("movie_type",
    // "movie_extension", "flatten_export", "audio_offset", "transfer_sound_tracks",
    // "movie_settings", "hint_settings", in that order, ending at the first value missing).
    std::string capture_save_panel_using_extra_compression_options(CFRef<CFDictionaryRef>& options);
    // Extra compression is offered while the parts keep the device's own compression or use the
    // intermediate one.
    bool allowsExtraCompression() const;
    // The options of the extra compressed package made alongside the capture; null for none. The
    // file mode sets them (and the user default "SAVE__WX_capture_compression_options"), the other
    // modes take them from that default.
    CFDictionaryRef compression_options() const { return compression_options_.get(); }
    void startRecording();
    void stop_Recording();
    // Part changes and pause: a change is requested here and made by the sample handling.
    bool update_movie();
    bool can_update();
    // The part duration after which the information update changes parts; 0 never.
    double auto_update();
    // The shortest part allowed: three times the last timeline update, at most 30 s.
    double minumumUpdateDuration() const;
    // update_movie of every shown recorder that can update.
    static void update();
    void setPausing(bool pause);
    // The pause button's label: "Resume" while pausing, else "Pause" (translated).
    std::string pause_title() const;
    static constexpr double KQRecorderFirstUpdateTime = 4.0;

    // The capture package.
    bool rename_widow_title_and_create_package(const std::string& package, bool removing, bool lowMemoryWarning);
    // "MOVIE DATA folder/captured movie part %06d.mov" of movie_count.
    std::string movie_part_path() const;
    // Free bytes on the package's volume (its nearest existing folder).
    UInt64 free_space() const;
    // For tests: the free space that free_space answers.
    static void setFreeSpaceOverride(std::optional<UInt64> bytes);

    // Status values and their texts. The device layer gives one picture size: the clean-aperture,
    // encoded and production sizes of a format are all that size.
    NSSize movie_dimensions() const;
    // Seconds recorded, of the capture's movie list.
    double movie_time();
    // Seconds of the capture in the last part taken in.
    double movie_update_time() const { return record_time_movie_; }
    double time_left();
    double total_maximum_movie_time();
    // Bytes of the finished parts and of the part being written.
    UInt64 movie_size() const;
    double data_rate();
    double fps();
    // The last path component of the package, or the window's title without one.
    std::string file_name();
    std::string movie_time_description();
    std::string movie_update_time_description() const;
    std::string movie_time_left_description();
    std::string total_maximum_movie_time_description();
    std::string movie_path_description() const;
    std::string data_rate_description();
    std::string data_rate_small_description();
    std::string movie_size_description() const;
    std::string movie_size_small_description() const;
    std::string free_space_description() const;
    std::string free_space_small_description() const;
    // The last time code a sample carried (the device layer delivers none yet): "hh:mm:ss", and
    // labelled (empty while it says nothing).
    RecorderSMPTETime SMPTE_Time() const { return SMPTE_Time_; }
    void setSMPTE_Time(RecorderSMPTETime code) { SMPTE_Time_ = code; }
    std::string time_code_small_description() const;
    std::string time_code_description() const;
    std::string current_fps_description() const;
    std::string view_ratio_description() const;
    SInt32 view_proportions() const { return view_proportions_; }

    // The preview's proportion, 1 to 8 (see recorderPreviewBounds): stored for every recorder; the
    // movie-size codes 5 to 8 size the window to the picture. By code: the code's setter with true.
    void setView_proportions(SInt32 code);
    // The code; 1 off the main thread.
    SInt32 proportions() const;
    // Whether the code is 1 (view_camera) ... 8 (viewNative2x); false off the main thread.
    bool view_camera() const;
    bool view_window() const;
    bool view_4x3() const;
    bool view_16x9() const;
    bool viewNative() const;
    bool viewNativeQuarter() const;
    bool viewNativeHalf() const;
    bool viewNative2x() const;
    // The shapes 1 to 4: true chooses the code; either way the code is stored and the preview redrawn.
    void setView_camera(bool on);
    void setView_window(bool on);
    void setView_4x3(bool on);
    void setView_16x9(bool on);
    // The movie sizes 5 to 8: true chooses and stores the code and sizes the window for the movie's
    // dimensions times 1, 1/4, 1/2 or 2; false does nothing.
    void setViewNative(bool on);
    void setViewNativeQuarter(bool on);
    void setViewNativeHalf(bool on);
    void setViewNative2x(bool on);
    // The docked toolbar's frame (origin at the bottom left of screen 0); empty when the toolbar
    // floats or has no window.
    static NSRect toolbarRect();
    // The stored code, 1 when none is stored or it is not positive.
    static SInt32 storedViewProportions();
    // The movie-size codes follow new movie dimensions.
    void refreshMovieSize();
    // The next larger or smaller movie-size step.
    void increaseMovieSize();
    void reduceMovieSize();
    // The window takes the frame that gives the preview that size (recorderResizedWindowFrame).
    void resizeWindowWithPreviewSize(NSSize size);
    CapturePreviewView* previewView() const { return preview_view_; }
    // The preview's context menu: the eight proportions, the current one checked; null once the
    // window has closed.
    NSMenu* capture_view_menu() const { return capture_view_menu_.get(); }
    // When the preview last drew a picture, in seconds since 1 January 2001.
    double capture_view_updated() const { return capture_view_updated_; }
    void setCapture_view_updated(double seconds) { capture_view_updated_ = seconds; }
    // Every 0.2 s: redraws the preview when it has not drawn for longer, so that the last picture
    // stays shown when the camera's pictures stop.
    void update_capture_view();
    NSPopUpButton* proportionsPopUp() const { return proportions_popup_; }
    // Full-screen preview: the picture alone on screen 0, above other windows, taking the keys
    // (Escape leaves); leaving puts it back into the window. Nothing happens without a screen
    // ("setFull_screen_mode failed").
    bool full_screen_mode() const { return full_screen_window_ != nullptr; }
    void setFull_screen_mode(bool on);

    // The error level: good events weigh -1, a part that cannot start 10. Counts the event (5 minor
    // events of weight 2 make one error, each event of 10 one) and answers whether it was counted.
    bool updateNumberOfErrors(SInt32 level);
    // Counts the event; at a level of 80 the capture stops once with "Capture Alert" and the
    // answer is true. The counted errors are shown ("1 error", "n errors"). Any thread.
    bool processErrorLevel(SInt32 level);
    SInt32 fatal_errors() const { return fatal_errors_; }

    // The other copies of the program. Recording commands may go to them unless "kill_all" or
    // "disable_outbound" of the Communication preferences is set, when a connection with an address
    // takes recording commands; the control system ("use_amx") only while not recording. Both answer
    // false off the main thread.
    bool can_communicate() const;
    bool can_amx() const;
    // The state of recording for the other copies in a few words ("Disabled", "Active", ...).
    std::string communication_small_description() const;
    // Recording for the other copies: follows the communication state when it changes.
    bool communication() const { return communication_; }
    // Tells the other copies to stop recording (main thread).
    void comm_recording_stop();
    // Communication capture: a quick capture here while the copies with recording connections
    // are told to record into the package's name; false stops both.
    void setRecording_comm(bool record);
    // The copies alone record; this recorder counts as recording until told to stop.
    void setRecording_comm_remote(bool record);
    // Whether this machine stands for control-system camera 1 or 2; true chooses the camera, false
    // leaves the choice as it is.
    bool camera_1() const;
    bool camera_2() const;
    void setCamera_1(bool on);
    void setCamera_2(bool on);

    // Deck control: the selected video device when it has transport controls that take commands,
    // else null; without one the setters do nothing and the queries answer false. Playing is
    // normal speed forward in playback mode 1; winding sets 13000 forward or backward and keeps the
    // playback mode; the tape moves at any speed but 0. A change the deck reports is announced as
    // "devicePlaying", "deviceFastforwarding" and "deviceRewinding".
    platform::media::DeckTransportControls* controllableDevice() const;
    bool isDevicePlaying() const;
    void setDevicePlaying(bool playing);
    void stopDevice();
    bool isDeviceRewinding() const;
    void setDeviceRewinding(bool rewinding);
    bool isDeviceFastforwarding() const;
    void setDeviceFastforwarding(bool winding);
    bool isTimer_Moving() const;
    // Remote control: whether a remote was found (never here), and its record and pause toggles and
    // monitor volume steps, which act only while the window is key and "CAPTURE__allow_apple_remote"
    // is on (off at load). A step is 0.1, ending at 1 and 0.
    bool can_allow_apple_remote() const;
    void toggle_record();
    void toggle_play();
    void volume_plus();
    void volume_minus();
    // The monitor playing the session's sound, made silent when the window loads and kept while
    // the devices change; null before that and off the main thread.
    platform::media::CaptureAudioPreviewOutput* my_audioPreviewOutput();

    // Video watchdogs. Whether the pictures are watched: every camera, of the decks that take
    // commands only the ADVC-55.
    bool deviceToCheckVideoFrames() const;
    // seconds from now: without two pictures and 0.1 s recorded since, the part is closed, the next
    // one starts with the next picture and the error level rises by 10; then it checks again in 5 s.
    // A check whose capture has ended does nothing.
    void checkVideoFrames(double seconds);
    // Memory watchdogs of high-definition capture (pictures of more than 690,000 pixels).
    bool HD_camera() const;
    // Below 500 MB of free system memory: the "Low free memory" alert, once per window.
    void check_free_mem();
    // For tests: the free system memory and the process's memory in MB (null: the system's).
    static void setMemoryReadings(std::function<double()> freeMB, std::function<double()> processMB);
    // For an HD camera, when the desktop flag "FLAGS/<PURGE MEMORY WHEN CAPTURE STARTS>" exists:
    // other programs' memory is pushed out for up to 5 s (leaving the system its floor, see
    // MEMORY_Purge) while the purge panel (window type 150) hangs from the window.
    void start_capture_mem_purge();
    void do_start_capture_mem_purge();
    // The purge panel, made at the first purge; null before.
    NSPanel* free_mem_panel() const { return free_mem_panel_; }
    // Every 15 s: the process's memory, confirmed too high 5 s later, pauses the live exports
    // (above 2,500 MB) or stops the capture (above 3,500 MB) with an alert.
    void virtual_mem_problem();
    void confirmVirtualMemoryAfterWaiting(double first);
    // Every second while the window is open: whether the idle camera still sends samples.
    bool videoHasSampleBuffer() const { return videoHasSampleBuffer_; }
    SInt32 number_of_errors() const { return number_of_errors_; }
    bool capture_error() const { return capture_error_; }

    // The package's capture information file: true when written, or when the device's formats are
    // not known yet (it is written at the next information update then); false when no format
    // was found or the write failed.
    bool save_capture_info();
    // Rewrites the file's start date; true when written.
    bool update_start_time_info();
    std::string information_file_path() const;
    // Rewrites the file's "window"/"captureFrameSize" while recording; true when written.
    bool update_capture_frame_size(NSSize size);
    // Where the picture lies in the preview, by the chosen proportion (the view's own placement
    // for proportion 1).
    NSRect previewBounds() const;
    // Reports a new preview size to the information file (checked with every information update
    // and every placement); the first check always reports.
    void bounds_changed();

    // Live exports: each export listed takes every part of this capture into its own package's
    // movie-parts folder as the part completes, and its end job when the capture completes. The
    // list is kept in the package's "export_information.plist". Main thread.
    struct LiveExport {
        UInt32 export_id = 0;
        std::string export_timeline;   // the target package
        bool operator==(const LiveExport&) const = default;
    };
    // The export queue's way to a capture: the shown recorder that records into the package takes
    // the export and the parts already complete; false when none records into it.
    static bool takeLiveExport(UInt32 exportId, const std::string& package, const std::string& target);
    // For tests: the export queue and export list used (null: the shared ones).
    static void setExportQueue(clipwright_controller_WX* queue, NSWindowController_mutliple_progress_WX* list);
    // Lists the export and writes the whole list into the capture package; a failed write is
    // logged and the export stays listed.
    void add_export_with_id_from_timeline_to_timeline(UInt32 exportId, const std::string& package, const std::string& target);
    // Queues every part already marked exported, in order, into the target's movie-parts folder.
    bool add_all_prev_exports_to_export_id_export_timeline(UInt32 exportId, const std::string& target);
    // The extra package beside the capture package: its name with "-extra"; numbered, the first of
    // "-extra(2)" to "-extra(9999)" that no item takes when that one is taken.
    std::string extra_package_path(bool numbered) const;
    // With compression options, starts the extra export of this capture into the target: its
    // movie-parts folder, its options file, an export id and a live export; without, the live
    // exports are forgotten. False (logged, nothing listed) when the target cannot be prepared.
    bool start_extra_export(const std::string& target);
    const std::vector<LiveExport>& export_infos() const { return export_infos_; }
    const LiveExport* get_export_info_for_export_id(UInt32 exportId) const;
    std::optional<std::string> export_timeline_for_export_id(UInt32 exportId) const;
    std::optional<std::string> clipwright_folder_for_export_id(UInt32 exportId) const;
    // "", "Exporting..." while parts are exported, "Export cancelled" after a cancel.
    const std::string& export_description() const { return export_description_; }
    // Pauses every export that can be paused; true when something was paused.
    bool pauseAllExports();
    // Only after pauseAllExports paused: resumes them once none is left to pause.
    bool resumeAllExports();
    bool pausedAutomatically() const { return pausedAutomatically_; }
    // Shows the export list and tells that the exports wait for the capture.
    void pauseAllAlert();

    // Compression of the parts: a picture and a sound compression of those the part writer has
    // here, chosen while not recording and remembered per device by name
    // ("CAPTURE__video_compression_name <device>", "CAPTURE__audio_compression_name <device>").
    // None chosen writes the writer's own (H.264 and AAC). A camera without its own sound, or with
    // more than 700 lines, gets "ProRes 422" unless a compression was chosen for it. With live
    // capture on only "Apple Lossless" is offered for sound.
    using CompressionChoice = platform::media::CaptureCompressionChoice;
    bool canCompressVideo() const;
    bool canCompressAudio() const;
    std::vector<CompressionChoice> videoCompressions() const;
    std::vector<CompressionChoice> audioCompressions() const;
    // Rebuilds the sound list, dropping a chosen sound compression the list no longer offers.
    void refresh_compression();
    std::optional<CompressionChoice> compression_with_video_name(const std::optional<std::string>& name) const;
    std::optional<CompressionChoice> compression_with_audio_name(const std::optional<std::string>& name) const;
    std::optional<std::string> default_video_compression() const;
    std::optional<std::string> default_audio_compression() const;
    const std::optional<CompressionChoice>& selectedVideoCompression() const { return videoCompression_; }
    const std::optional<CompressionChoice>& selectedAudioCompression() const { return audioCompression_; }
    void setSelectedVideoCompression(const std::optional<CompressionChoice>& choice);
    // Nothing unless canCompressAudio.
    void setSelectedAudioCompression(const std::optional<CompressionChoice>& choice);
    // The first item ("Default") of the picture pop-up is off for a camera without its own sound.
    bool videoCompressionItemEnabled(NSInteger index) const;
    // A camera without its own sound and without a picture compression gets "ProRes 422".
    void check_compression_is_valid();
    NSPopUpButton* videoCompressionPopUp() const { return video_compression_popup_; }
    NSPopUpButton* audioCompressionPopUp() const { return audio_compression_popup_; }
    NSPopUpButton* audioDevicePopUp() const { return audio_popup_; }

    // The live coding movie: while live coding and live capture are on, each part has a movie in
    // the package's "LiveMovie" folder, named as the part, that grows from the newest camera
    // picture (at most one waiting, the others giving it their time) and the sound while the
    // capture runs; it is written out at its 1st, 11th, 21st ... picture and at each part change.
    // Appending with live capture on, the live movie is "live.mov" until the first part change.
    bool live_capture() const { return live_capture_; }
    // Only while not recording; remembered in "CAPTURE__live_capture".
    void setLive_capture(bool live);
    std::string live_capture_description() const;
    // The window's "Live coding movie" box: live coding with live capture; only while not recording.
    bool live_coding() const { return live_coding2_; }
    void setLive_coding(bool live);
    platform::media::LiveMovie* current_movie() const { return current_movie_.get(); }
    // "LiveMovie/captured movie part %06d.mov" of the part, inside the package.
    std::string live_movie_path(SInt32 part) const;
    // "LiveMovie/live.mov" inside the package: a new package's first live movie, held while the
    // capture runs; when appending, the live movie until the first part change.
    std::string live_movie_file_path() const;
    // The live movie of the part begins (main thread); the one before it is written out.
    void update_live_movie(SInt32 part);
    // Sound for the live movie (main thread); dropped without live capture or a live movie.
    void add_audio(const std::vector<float>& samples);
    // Adds the waiting picture to the live movie (main thread).
    void willDisplayImage3();
    // Seconds of pictures added to the live movies of this capture.
    double duration_of_new_images() const { return duration_of_new_images_; }
    // Bytes of the live movies finished in this capture.
    UInt64 prev_current_movies_size() const { return prev_current_movies_size_; }

    // Information display. The formats the devices deliver ("Video: 640 x 360, 25.00 fps ", "Audio:
    // 48000 Hz, 2 channels "), both of them, or empty without devices.
    std::string videoFormatSummary() const;
    std::string audioFormatSummary() const;
    std::string mediaFormatSummary() const;
    // Every 0.1 s: the meter shows the sound's level while a device delivers sound.
    void updateAudioLevels();
    NSProgressIndicator* audioLevelMeter() const { return audioLevelMeter_; }
    NSProgressIndicator* progress_saving() const { return progress_saving_; }
    // A capture is limited to 19 hours: past that it stops, once, with an alert.
    static constexpr double kMaximumCaptureSeconds = 68400;
    void stopIfTooLong(double captureSeconds);

    // The sample handling (output thread).
    void captureOutput_didOutputSampleBuffer(const platform::media::CaptureSample& sample);

    // Part completion (main thread).
    void didFinishRecording(const std::string& path);
    QTTime cut_time_for_existing_movie(const std::string& path);
    void finish_capture();
    void capture_completed();
    // Analytics: the pairs of both lines ("type" "QTKit", devices, part length, compressions) over
    // the caller's extra ones.
    KQAnalyticsAttributes commonAvalyticsAttributes(const std::map<std::string, std::string>& extra) const;
    // The "capture"/"startCapture" line of a start.
    void logCaptureWithExtra(const std::map<std::string, std::string>& extra) const;
    // The "capture"/"endCapture" line with the duration, part count and package size, written on
    // the main queue once the package's size has been summed in the background.
    void logCaptureEnded();

private:
    // The live picture's view: Escape in it leaves full-screen mode.
    CapturePreviewView* newPreviewView(NSRect frame);
    void makeCaptureViewMenu();
    // A proportion chosen in the preview's context menu.
    bool performCaptureViewMenuAction(CFStringRef action, NSObject* sender);
    // Puts the preview back into the recorder window, leaving that window where it is.
    void leaveFullScreen();
    void prepare_vars();
    void makeSession();
    void endSession();
    void makeAudioMonitor();
    void clean_up_capture();
    void windowWillClose();
    void showState();
    void showStatusValues();
    // Each key's change announced, will-change then did-change, in order.
    void announceChanges(std::initializer_list<CFStringRef> keys);
    // Every second: while a part is written, the disk bar, the automatic part change and the
    // length limit; then the texts.
    void updateInfo();
    bool hasSoundConnection() const;
    // The audio pop-up: the sound devices, or for a video device that brings sound the choices of
    // its sound.
    void fillAudioPopUp();
    void selectFromAudioPopUp();
    // The session's sound connections follow the muxed device's sound choice.
    void applyMuxedSoundChoice();
    void alert(const std::string& reason, bool stopAfterwards);
    // Shows the "Capture Alert" of an error that stopped the capture, then closes the window when
    // the Capture preference asks for it (main thread).
    void error_main_thread(const std::string& reason);
    void update_comm(const NSNotification& notice);
    // "record" with the package in use to the copies that take recording commands.
    void sendRecordCommand();
    // While recording for the other copies: they pause or resume with this recorder, and hear of
    // each part change asked for.
    void tellPause(bool pause);
    void markCopiesPaused(bool paused);
    void tellPartChange();
    // Follows the changes the selected device's deck reports (null: none).
    void watchDeck(const std::shared_ptr<platform::media::DeckTransportControls>& deck);
    void deviceAttributeDidChange();
    bool remoteActionAllowed();
    // The other copies stop recording and this recorder no longer records or pauses for them.
    void endCommunication();
    void observeCommunication();
    void stopObservingCommunication();
    bool freeSpaceAllowsStart();
    double currentPartDuration();
    void startInNewPackage(const std::string& package, bool removing, bool stopLater);
    // The file mode's options, also stored for the other modes; the other modes take the stored ones.
    void keepCompressionOptions(const CFRef<CFDictionaryRef>& options);
    void takeStoredCompressionOptions();
    bool create_timeline();
    bool open_timeline();
    void startRecording_existing();
    // No part of the capture may outgrow the free space of its disk; the saving bar starts empty.
    void limitPartsToFreeSpace();
    bool continueExistingMovie();
    void stopAtOnce();
    // Stops the output. A part switched to that the output has not begun is dropped with its number
    // and its movie list entry, so that the next part takes that number. Both locks held.
    void stopOutputDroppingUnmadeSwitch();
    void check_end_of_tape();
    void stop_recording_main_thread();
    // Runs on the main queue while this recorder is alive.
    void onMain(std::function<void(Recorder_WX&)> work);
    // Runs once after that many seconds while this recorder is alive (main thread).
    void afterSeconds(double seconds, std::function<void(Recorder_WX&)> work);
    bool commonGuards(bool record);
    void showPreviewPlacement();
    void startVirtualMemoryWatch();
    void stopCaptureWithVirtualMemoryTooHigh();
    // Only when exports were paused: the alert that tells why.
    void pauseExportWithVirtualMemoryTooHigh();
    NSPanel* memoryPurgePanel();
    void releaseMemoryPurgePanel();
    void checkVideoReceived(UInt32 frames, SInt32 count, UInt32 capture);
    void handleVideoNotRecevied();
    void checkVideoSamples(double seconds);
    void checkVideoSampleReceived(UInt64 hostTime);
    void chooseViewProportions(NSObject* sender);
    bool hasProportion(SInt32 code, const char* name) const;
    void chooseShapeProportion(SInt32 code, bool on);
    void chooseMovieSizeProportion(SInt32 code, bool on);
    // A new package's live movies, when live coding and live capture are on: "live.mov" and the
    // first part's; false (after an alert) when one cannot be made.
    bool startLiveMovies();
    // Appending with live capture on: the live movie is "live.mov"; false (after an alert) when it
    // cannot be made.
    bool startExistingLiveMovie();
    // The "LiveMovie" folder of the package, made when live capture is on.
    void makeLiveMovieFolder(const std::string& package) const;
    // A new live movie at the path; null after an alert with the reason when it cannot be made.
    std::unique_ptr<platform::media::LiveMovie> newLiveMovie(const std::string& path) const;
    // The live movie at the path replaces none; false (after an alert) when it cannot be made.
    bool openLiveMovie(const std::string& path);
    void applyLiveCaptureDefault();
    void writeOutLiveMovie(const char* where);
    void endLiveMovie();
    void offerLiveSample(const platform::media::CaptureSample& sample, bool writing);
    void disable_unused_capture_buttons() {}
    void show_all_capture_buttons() {}

    void captureOutputDidStartRecording(const std::string& path) override;
    void captureOutputDidFinishRecording(const std::string& path, const platform::media::CaptureError& error) override;
    void captureOutputDidFailToStartRecording(const std::string& path, const platform::media::CaptureError& error) override;

    // Window.
    NSButton* capture_button_ = nullptr;
    NSButton* quick_button_ = nullptr;
    NSButton* add_button_ = nullptr;
    NSButton* existing_button_ = nullptr;
    NSButton* comm_button_ = nullptr;          // communication capture
    NSButton* comm_remote_button_ = nullptr;   // communication only
    NSTextField* comm_label_ = nullptr;        // the state of recording for the other copies
    NSButton* pause_button_ = nullptr;
    NSButton* update_button_ = nullptr;
    NSPopUpButton* video_popup_ = nullptr;
    NSPopUpButton* audio_popup_ = nullptr;
    NSTextField* information_label_ = nullptr;
    NSTextField* status_label_ = nullptr;
    CapturePreviewView* preview_view_ = nullptr;
    NSWindow* full_screen_window_ = nullptr;   // holds the preview while in full-screen mode
    NSRect preview_home_frame_{};                // the preview's frame and sizing in the recorder window
    NSAutoresizingMaskOptions preview_home_mask_ = NSViewNotSizable;
    NSPopUpButton* proportions_popup_ = nullptr;
    NSButton* live_coding_box_ = nullptr;
    NSProgressIndicator* audioLevelMeter_ = nullptr;   // 0 to 20
    NSProgressIndicator* progress_saving_ = nullptr;   // percent
    NSTimer* levelTimer_ = nullptr;                    // retained; 0.1 s sound level
    NSTimer* captureViewTimer_ = nullptr;              // retained; 0.2 s preview redraw
    double capture_view_updated_ = 0;
    CFRef<NSMenu*> capture_view_menu_;   // its items target the recorder: dropped when the window closes
    double last_updateInfo_ = 0;                       // uptime of the last information update
    bool stoppedTooLong_ = false;                      // the length limit stopped this capture
    NSSize prev_frame_{-1, 0};                         // the preview size last reported
    NSTimer* outputTimer_ = nullptr;   // retained; 1 s information refresh
    NSTimer* tapeTimer_ = nullptr;     // retained; the end-of-tape check of a stop
    NSTimer* finishTimer_ = nullptr;   // retained; the waits of finishing
    NSTimer* checkVideoSamplesTimer_ = nullptr;   // retained; the next sample check
    bool videoHasSampleBuffer_ = true;
    NSTimer* check_virtual_mem_timer_ = nullptr;   // retained while an HD capture is watched
    bool checked_free_mem_ = false;
    NSPanel* free_mem_panel_ = nullptr;   // owned; shown while memory is purged
    bool window_is_setting_up_ = false;

    // Session.
    platform::media::CapturePreview preview_;   // outlives the sessions that feed it
    std::unique_ptr<platform::media::CaptureAudioPreviewOutput> audioPreviewOutput_;   // the same
    std::unique_ptr<platform::media::CaptureSession> session_;
    std::vector<Device> videoDevices_;
    std::vector<Device> audioDevices_;
    std::optional<Device> selectedVideo_;
    std::optional<Device> selectedAudio_;
    bool muxedSoundEnabled_ = true;   // the sound connections of a muxed device's session are enabled
    std::shared_ptr<platform::media::DeckTransportControls> watchedDeck_;
    std::atomic<bool> recordsVideo_{false};   // the session has a camera
    // The formats the devices deliver, from their samples; 0 until known.
    std::atomic<SInt32> videoWidth_{0};
    std::atomic<SInt32> videoHeight_{0};
    std::atomic<SInt32> audioSampleRate_{0};
    std::atomic<SInt32> audioChannels_{0};

    // Locks of the sample handling: the output's, then the recorder's.
    std::recursive_mutex outputLock_;
    std::recursive_mutex recorderLock_;
    // Held weakly by queued work and timers: a later recorder may take this one's address.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    // Recording state.
    std::string saveURL_;
    std::string timeline_path_;
    CFRef<CFDictionaryRef> compression_options_;
    std::atomic<bool> movie_started_{false};
    bool release_my_class_when_finished_ = false;
    std::atomic<bool> my_pause_{false};
    std::atomic<bool> doing_update_{false};
    std::atomic<bool> start_recording_{false};
    std::atomic<bool> user_stop_capture_{false};
    std::atomic<bool> user_start_capture_{false};
    std::atomic<bool> user_stop_capture_processed_{false};
    std::atomic<bool> start_pause_{false};
    std::atomic<bool> alternate_key_{false};
    std::atomic<bool> capture_error_{false};
    std::atomic<bool> found_error_{false};
    std::atomic<bool> communication_{false};
    std::optional<UInt64> commToken_;   // the default centre's communication observer
    UInt64 closingToken_ = 0;           // the default centre's observer of the window closing
    bool behind_live_ = false;
    std::atomic<SInt32> movie_count_{1};
    UInt32 capture_number_ = 0;   // counts the prepared packages: a watchdog belongs to one capture
    std::string record_url_;          // under recorderLock_
    std::string updating_to_path_;    // under recorderLock_
    bool switchedWhileRecording_ = false;   // under recorderLock_: the new part begins at the next sample
    std::atomic<UInt64> record_file_size_{0};
    std::atomic<UInt32> movie_frames_{0};
    std::atomic<double> current_frames_per_second_{0};
    std::atomic<RecorderSMPTETime> SMPTE_Time_{};
    std::atomic<double> camera_processing_time_{0};
    std::array<double, 60> camera_times_{};
    std::atomic<SInt32> count_camera_processing_times_{0};
    std::atomic<SInt32> capture_not_starting_frames_{0};
    std::atomic<UInt64> sampleHostTime_{0};
    std::optional<double> start_recording_time_;   // under recorderLock_
    double live_movie_start_time_ = 0;
    bool save_capture_info_file_ = false;   // the information file waits for the device's formats
    SInt32 view_proportions_ = 1;           // the preview proportion: from the camera
    RecorderTimeLeft timeLeft_;
    mutable std::atomic<UInt64> prev_free_space_{0};
    double record_time_movie_ = 0;
    UInt64 movie_size_ = 0;
    std::atomic<SInt32> number_of_errors_{0};
    std::atomic<SInt32> fatal_errors_{0};
    SInt32 minorErrorCount_ = 0;               // under processErrorLevelLock_
    std::recursive_mutex processErrorLevelLock_;
    std::string capture_information_;
    SInt32 capture_update_depth_ = 0;
    double updateTimelineDuration_ = 0;   // seconds the last part took to reach the timeline
    SInt32 fail_safe_finish_capture_count_ = 0;
    SInt32 fail_safe_capture_update_depth_count_ = 0;
    bool finishCounted_ = false;
    std::optional<RecorderPartFacts> last_update_movie_;

    // Compression.
    void restoreCompressions();
    void showCompressions();
    platform::media::CaptureCompression partCompression() const;
    void compression_action(bool video);
    std::optional<CompressionChoice> videoCompression_;
    std::optional<CompressionChoice> audioCompression_;
    NSPopUpButton* video_compression_popup_ = nullptr;
    NSPopUpButton* audio_compression_popup_ = nullptr;

    // Live exports.
    void observeExports();
    void stopObservingExports();
    void export_progress(const NSNotification& notice);
    void export_error(const NSNotification& notice);
    void cancel_button(const NSNotification& notice);
    // A part marked exported goes to every live export; at the end each gets its end job.
    void handPartToLiveExports(const std::string& path);
    void endLiveExports();
    std::vector<LiveExport> export_infos_;
    std::string export_description_;
    std::atomic<bool> pausedAutomatically_{false};
    std::vector<UInt64> exportTokens_;   // the local centre's, then the distributed centre's two

    // Live coding movie.
    std::atomic<bool> live_coding2_{false};
    std::atomic<bool> live_capture_{false};
    std::atomic<bool> liveMovieOpen_{false};   // current_movie_ exists, for the output thread
    bool live_coding_started_ = false;
    std::unique_ptr<platform::media::LiveMovie> current_movie_;
    std::unique_ptr<platform::media::LiveMovie> live_movie_;
    platform::media::LivePictures livePictures_;
    double duration_of_new_images_ = 0;
    UInt64 prev_current_movies_size_ = 0;

    RecorderMovieList movieList_;
    std::string partsFolderName_;   // "MOVIE DATA folder"
};

// Opens the older recorder window, or brings the open one to the front.
void Open_Older_Recorder_Window();
// Steps the picture of the front window when it is an older recorder's (-1 smaller, 1 larger);
// false when the front window is another.
bool Recorder_WX__resize_front_preview(SInt32 step);
// Turns full-screen preview on or off for the front window when it is an older recorder's; false
// when the front window is another.
bool Recorder_WX__toggle_front_full_screen();
