// The capture window: the record button (record, stop), the pause button (pause, resume) and the
// new part button over a line that names the camera and shows the recording time, driving one
// recording of the shared recorder manager into a capture package of numbered movie parts. With no
// camera it says so and its record button stays disabled. Above them, the formats of the camera
// and the frame rates of the chosen format, by name, choose how the camera is opened. It announces the recorder's states with
// the "RECORDER_*" notifications. One window at a time; Open_Capture_Window brings it forward.
//
// Every recording goes into a capture package (capture/capture_package.h), new or appended to,
// whose timeline the analyst codes into while recording: each finished part is added to the
// timeline's movie a second after the recorder reports it, and the timeline is completed two
// seconds after the recording ends (capture/capture_timeline.h). Its log keeps the recording's
// starts, pauses, parts, errors and missing frames. Over the picture an information panel shows
// the presets, devices and segments (the recording's duration, next part, size and free space
// while recording); a Listen slider plays the incoming sound on the sound device (silent each time
// the window opens), and the picture takes the camera's proportion chosen in the recorder panel.
// The longest and shortest part follow the Capture preferences. Main thread only.
#pragma once

#include "capture/capture_package.h"
#include "capture/recorder_log.h"
#include "capture/recorder_manager.h"
#include "capture/recorder_alert_view.h"
#include "capture/recorder_defaults.h"
#include "capture/recorder_info_view.h"
#include "capture/recorder_preview.h"
#include "capture/recorder_timer_sheet.h"
#include "platform/appkit/controls/controls.h"
#include "objects/info_panel_window.h"
#include "platform/appkit/services/notification_center.h"
#include "ui/windows/window_bases.h"

#include <set>

class NSMenu;
class clipwright_controller_WX;
class NSMenuItem;
class NSTimer;
class QTMovie;

// The saved timed recordings of the record-for menu: an array of {"delay", "duration"} (seconds;
// no "delay" when it is 0), in the order saved.
extern const CFStringRef KQRecorderTimerMenuListKey;   // "KQRecorderTimerMenuList"

extern const CFStringRef kRecorderDidStartNotification;    // "RECORDER_didStart_notification"
extern const CFStringRef kRecorderDidPauseNotification;    // "RECORDER_didPause_notification"
extern const CFStringRef kRecorderDidResumeNotification;   // "RECORDER_didResume_notification"
extern const CFStringRef kRecorderDidStopNotification;     // "RECORDER_didStop_notification"

class KQRecorderWindowController final : public KQWindowController,
                                         public KQInspectorFocusResponder,
                                         public KQInspectorFocusOwner,
                                         private NSWindowDelegate,
                                         private ZBRecorderManagerDelegate,
                                         public KQRecorderTimerWindowControllerDelegate {
public:
    // The open capture window, or null.
    static KQRecorderWindowController* current();

    ~KQRecorderWindowController() override;
    long defaultWindowType() const override;
    void loadWindow() override;
    // Sets up the manager's session with the first camera and starts it running.
    void windowDidLoad() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    // While recording the analyst is asked first; OK stops the recording and the window closes
    // once its timeline is completed.
    bool windowShouldClose(NSWindow* sender) override;

    // Record into a package named in the save panel, or stop.
    void toggleRecording(NSObject* sender);
    // Record into a new package in the quick capture folder (named fileName, else by the
    // "quick_capture_file_name" preference), or stop.
    void toggleRecordingQuick(NSObject* sender, const std::string& fileName);
    // Record onto the end of a package chosen in the open panel, or stop.
    void toggleRecordingAppend(NSObject* sender);
    // A recording into a new package named name in directory, without a panel. False when
    // recording already or when the package cannot be made.
    bool recordQuicklyWithFilename(const std::string& name, const std::string& directory);
    // Quick record that also tells the other copies of the program to record, or stop and tell them.
    void toggleRecordingQuickWithCommunication(NSObject* sender);
    // A recording into a new quick capture package that starts delay seconds from now and stops
    // duration seconds later. While the start is pending the record button cancels it.
    void startRecordingWithDelay_duration(UInt32 delay, UInt32 duration);
    void togglePausing(NSObject* sender);
    void updateMoviePart(NSObject* sender);
    // The camera is opened anew with the format or rate selected in its menu.
    void chooseVideoFormat(NSObject* sender);
    void chooseFrameRate(NSObject* sender);
    bool isRecording() const;

    // Makes (or, without removeExisting, reopens) the package and opens its timeline; the errors
    // are told. The manager then records into the package, each part with the time of day at which
    // it starts as its timecode unless the Capture preference
    // "Use_timeline_produced_from_capturing_device" is set.
    bool prepareRecordingForURL(const std::string& package, bool removeExisting);
    // Adds a finished part (number counted in this recording) to the timeline: its real length
    // goes to the manager; the package's first part switches the timeline to timecode when the
    // Timeline preference "use_timecode_for_capturing" is set. A part that cannot be opened is
    // left out (the console says so) and behind live stays as it was.
    void updateTimelineWithMovieURL(const std::string& path, UInt32 number);
    // Completes the timeline of the recording that ended (once per recording), then its live exports.
    void finishTimelineMovie();

    // Live exports: exports of the package started while it records. Each part finished in this
    // recording (or found after the counted ones of a package appended to) goes to every export,
    // those finished before an export was added at once; the end of the recording completes them.
    // Main thread, in the order called.
    struct LiveExport {
        UInt32 export_id = 0;
        std::string export_timeline;   // the target package
        std::set<std::string> queued;   // the parts handed to the export queue for it
    };
    // The shown window recording into the package (its path compared ignoring case); null for none.
    static KQRecorderWindowController* capturingWithTimlinePath(const std::string& package);
    // The export queue's way to this window: the window recording into the package takes the
    // export and the parts finished so far; false when none records into it.
    static bool takeLiveExport(UInt32 exportId, const std::string& package, const std::string& target);
    // Adds the export and writes the package's "export_information.plist".
    void addExportWithID_fromTimeline_toTimeline(UInt32 exportId, const std::string& package, const std::string& target);
    // Queues the parts finished so far for the export. True.
    bool addAllPrevExportsToExportID_exportTimeline(UInt32 exportId, const std::string& target);
    void exportMoviePart(const std::string& part);
    // Queues the end of every export and forgets them.
    void finishExports();
    void addMoviePart(const std::string& part);
    void removeAllMovieParts();
    const std::vector<LiveExport>& exportInfos() const { return exportInfos_; }
    // Another export queue than the shared one (tests); null: the shared one.
    static void setExportQueue(clipwright_controller_WX* queue);

    ZBRecorderManager* recorderManager() const { return manager_; }
    WindowRef timelineWindow() const { return timelineWindow_; }
    const std::string& timelineURL() const { return timelineURL_; }
    // The recording time in seconds after the package's earlier movie; 0 before a recording.
    double movieDuration() const;
    // A finished part has not reached the timeline yet.
    bool behindLive() const { return behindLive_; }

    NSButton* recordButton() const { return recordButton_; }
    NSButton* pauseButton() const { return pauseButton_; }
    NSButton* updateButton() const { return updateButton_; }
    NSTextField* statusField() const { return statusField_; }
    // Emptied when a recording begins; null before the window loads.
    const KQRecorderLog* recorderLog() const { return log_.get(); }
    NSPopUpButton* formatPopUp() const { return formatPopUp_; }
    NSButton* audioButton() const { return audioButton_; }
    // The picture, recording dot and level meters; null before the window loads.
    KQRecorderPreview* preview() const { return preview_.get(); }
    // The information panel over the picture; null before the window loads.
    KQRecorderInfoViewController* infoView() const { return info_.get(); }

    NSObject* inspectorFocusOwner() override { return this; }
    // The recorder inspector, showing this window's log.
    KQInspectorMode* willGainFocusOfInspector(KQInspectorWindow* inspector) override;

    // The Audio button: shows or hides the level meters.
    void showAudioHUD(NSObject* sender);
    // The picture is stretched to the proportion (0 x 0: the camera's own), remembered for the camera.
    void resizeWindowVideoPreviewWidthProportion_heightProportion(double width, double height);
    // The Info button: shows or hides the information panel (remembered in
    // "KQRecorderInfoHUDVisibleKey").
    void showInfoHUD(NSObject* sender);
    // The volume (0 to 1) at which the analyst hears the incoming sound; 0 when the window opens.
    float previewVolume() const;
    void setPreviewVolume(float volume);
    NSSlider* volumeSlider() const { return volumeSlider_; }
    NSButton* infoButton() const { return infoButton_; }
    KQRecorderInfoPanel* infoPanel() const { return infoPanel_; }
    KQRecorderAlertView* alertPanel() const { return alertPanel_; }
    KQRecorderAlertViewController* alert() const { return alert_.get(); }
    // Sizes the window so that the picture gets that size; the top edge stays.
    void resizeWindowToPreviewDimension(double width, double height);
    // The picture at that scale of the video's size.
    void resizeWindowVideoPreviewWithScale(double scale);
    // Windows > "Reduce movie size" / "Increase movie size" for the capture window: the picture
    // one step smaller (2, 1, 0.5, 0.25 of the video's size) or larger.
    void reduceMovieSize();
    void increaseMovieSize();
    NSPopUpButton* frameRatePopUp() const { return frameRatePopUp_; }

    // The timer menu (the Timer button shows it): the record item ("Capture" or "Stop"), the item
    // that records here and on the other copies, the record-for menu and the timer sheet's item.
    NSMenu* timerMenu() const { return timerMenu_.get(); }
    NSMenu* recordForMenu() const { return recordForMenu_.get(); }
    NSButton* timerButton() const { return timerButton_; }
    // The Timer button: validates and shows the timer menu below the button.
    void showTimerMenu(NSObject* sender);
    // Opens the timer sheet on the window; null while none is open.
    void recordingTimer(NSObject* sender);
    KQRecorderTimerWindowController* timerSheet() const { return timerSheet_; }
    // A duration of 0 starts nothing; otherwise the timed recording starts and, with addMenu, the
    // pair is saved at the end of the record-for menu's list.
    void timerSheetDidClose_delay_duration_addMenu(KQRecorderTimerWindowController* sheet, UInt32 delay, UInt32 duration,
                                                   bool addMenu) override;
    // Starts the timed recording of the item's entry.
    void recordForAction(NSMenuItem* item);
    // Forgets the saved timed recordings.
    void defaultTimers(NSObject* sender);
    // Rebuilds the record-for menu: the four default durations (30, 60, 90 and 120 minutes), the
    // saved ones, and "Default timers" when some are saved. Other menus are left alone.
    void menuNeedsUpdate(NSMenu* menu);
    // "delay: <delay>, duration: <duration>", or the duration alone without a delay.
    static std::string menuNameFromDelay_duration(UInt32 delay, UInt32 duration);
    // Without a camera nothing is enabled; while recording (or a timed start is pending) only the
    // record item, titled "Stop"; otherwise all, the item for the other copies when canCommunicate.
    bool validateMenuItem(NSMenuItem* item);

    // Recording commands to the other copies: none while "kill_all" or "disable_outbound" is set
    // or no connection with an address takes recording commands. Pause, resume and stop go only
    // after a start was sent for this recording.
    bool canCommunicate() const;
    void startCommunication(const std::string& packageURL);
    void stopCommunication();
    void pauseCommunication();
    void resumeCommunication();

    // The video's size as the preview shows it, its width at the selected proportion when one is
    // forced; 0 x 0 before a picture.
    NSSize cleanApertureDimensions() const;

private:
    void showStatus();
    // The part's length goes to the manager, which corrects its part timing by it.
    void reportPartLength(QTMovie& part);
    // The longest and shortest part of the Capture preferences go to the manager.
    void applyMovieSegments();
    // The preview takes the selected camera's proportion.
    void showProportion();
    void stepPreviewSize(bool larger);
    // Opens the inspector on its log tab, to show an error.
    void showLogInInspector();
    // Lists the camera's picture formats and the rates of the chosen one (else of the first).
    void showFormats();
    void showFrameRates();
    void recordingEnded();
    void showPaused(bool paused);
    // An entry at the present recording time.
    void log(UInt32 type, const std::string& text);
    void windowWillClose();
    // Without a camera, or stopping the running recording: true; otherwise false.
    bool stoppedOrUnable();
    void startIfPrepared(bool prepared);
    void present(const CapturePackageError& error);
    // Recording, or a timed start pending.
    bool recordButtonOn() const;
    void buildTimerMenu();
    // Runs on the main queue with this window, if it is still the open one: an event of a window
    // that has closed never reaches a window opened after it.
    void onMain(std::function<void(KQRecorderWindowController&)> work) const;

    std::string recorderManager_moviePartsFolder_index(ZBRecorderManager*, const std::string& outputURL, UInt32) override;
    std::string recorderManager_filenameForMoviePartIndex_folder_index(ZBRecorderManager*, UInt32 number, const std::string&,
                                                                       UInt32 index) override;
    void recorderManager_finishedMoviePart_index_startTimeIntervalSinceReferenceDate_moviePartNumber(
        ZBRecorderManager*, const std::string& path, UInt32 index, double start, UInt32 number) override;
    void recorderManager_didFailWithError(ZBRecorderManager*, const platform::media::CaptureError& error) override;
    void recorderManager_didFailWithDescription_recoverySuggestion(ZBRecorderManager*, const std::string& description,
                                                                 const std::string& suggestion) override;
    void showError(const std::string& description);
    // A camera that comes while none is chosen is taken; the buttons follow the devices.
    void recorderManager_deviceConnected(ZBRecorderManager*, const platform::media::CaptureDeviceInfo& device) override;
    void recorderManager_deviceDisconnected(ZBRecorderManager*, const platform::media::CaptureDeviceInfo& device) override;
    void recorderManagerRecordingBegan(ZBRecorderManager*) override;
    void recorderManager_moviePartURL_hasMissingSamples_count_forDuration_atMovieFrame(ZBRecorderManager*, const std::string& path,
                                                                                       UInt32 missing, UInt32 count,
                                                                                       SInt64 duration, UInt32 frame) override;
    void recorderManagerRecordingFinished(ZBRecorderManager*) override;
    void recorderManagerPausingCompleted(ZBRecorderManager*) override;
    void recorderManagerResumingCompleted(ZBRecorderManager*) override;

    ZBRecorderManager* manager_ = nullptr;
    NSTextField* statusField_ = nullptr;
    NSButton* recordButton_ = nullptr;
    NSButton* pauseButton_ = nullptr;
    NSButton* updateButton_ = nullptr;
    NSPopUpButton* formatPopUp_ = nullptr;
    NSPopUpButton* frameRatePopUp_ = nullptr;
    NSButton* audioButton_ = nullptr;
    NSButton* infoButton_ = nullptr;
    NSSlider* volumeSlider_ = nullptr;
    std::unique_ptr<KQRecorderPreview> preview_;
    std::vector<platform::media::CaptureDeviceFormat> formats_;   // as listed in formatPopUp_
    std::vector<platform::media::CaptureFrameRate> frameRates_;   // as listed in frameRatePopUp_
    NSTimer* clock_ = nullptr;   // retained; refreshes the recording time
    std::string error_;
    std::unique_ptr<KQRecorderLog> log_;
    // The time of the newest notice of this recording: the recorded duration runs on with the clock
    // between pictures while recording and falls back to the pictures' time at a pause, and the log
    // keeps its entries in time order, so a later notice is never given an earlier time.
    double lastLogTime_ = 0;
    std::string timelineURL_;                 // the package of the running or last recording
    WindowRef timelineWindow_ = nullptr;      // its timeline
    CapturePackageContents contents_;         // what the package held before this recording
    std::atomic<UInt32> existingMovieCount_{0};   // the same count, for the recorder's threads
    bool behindLive_ = false;
    bool finished_ = true;                    // the last recording's timeline is completed
    bool closeWindowWhenCaptureFinishes_ = false;
    NSNotificationCenter::Token closingToken_ = 0;
    std::unique_ptr<KQPreferenceObserver> segmentsObserver_;
    KQRecorderInfoPanel* infoPanel_ = nullptr;   // held by the picture
    NSNotificationCenter::Token proportionToken_ = 0;
    std::unique_ptr<KQRecorderInfoViewController> info_;
    KQRecorderAlertView* alertPanel_ = nullptr;   // held by the picture
    std::unique_ptr<KQRecorderAlertViewController> alert_;
    NSButton* timerButton_ = nullptr;
    CFRef<NSMenu*> timerMenu_;
    CFRef<NSMenu*> recordForMenu_;
    NSMenuItem* recordMenuItem_ = nullptr;        // held by timerMenu_
    NSMenuItem* remoteCaptureMenuItem_ = nullptr;   // held by timerMenu_
    KQRecorderTimerWindowController* timerSheet_ = nullptr;   // held while open
    bool communication_ = false;   // a record-start went to the other copies for this recording
    std::vector<LiveExport> exportInfos_;
    std::vector<std::string> finishedParts_;
    UInt64 serial_ = 0;   // tells the windows opened in a run apart
};

// Opens the capture window, or brings the open one to the front.
void Open_Capture_Window();
// Steps the picture of the capture window when it is the front window (-1 smaller, 1 larger);
// false when the front window is another.
bool RECORDER__resize_front_preview(SInt32 step);
