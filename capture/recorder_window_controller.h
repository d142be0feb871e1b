// The capture window: the record button (record, stop), the pause button (pause, resume) and the
// new part button over a line that names the camera and shows the recording time, driving one
// recording of the shared recorder manager into a capture package of numbered movie parts. With no
// camera it says so and its record button stays disabled. It announces the recorder's states with
// the "RECORDER_*" notifications. One window at a time; Open_Capture_Window brings it forward.
// Main thread only.
#pragma once

#include "capture/recorder_manager.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/notification_center.h"
#include "ui/window_bases.h"

class NSTimer;

extern const CFStringRef kRecorderDidStartNotification;    // "RECORDER_didStart_notification"
extern const CFStringRef kRecorderDidPauseNotification;    // "RECORDER_didPause_notification"
extern const CFStringRef kRecorderDidResumeNotification;   // "RECORDER_didResume_notification"
extern const CFStringRef kRecorderDidStopNotification;     // "RECORDER_didStop_notification"

class KQRecorderWindowController final : public KQWindowController, private ZBRecorderManagerDelegate {
public:
    // The open capture window, or null.
    static KQRecorderWindowController* current();

    ~KQRecorderWindowController() override;
    long defaultWindowType() const override;
    void loadWindow() override;
    // Sets up the manager's session with the first camera and starts it running.
    void windowDidLoad() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    void toggleRecording(NSObject* sender);
    void togglePausing(NSObject* sender);
    void updateMoviePart(NSObject* sender);
    bool isRecording() const;

    NSButton* recordButton() const { return recordButton_; }
    NSButton* pauseButton() const { return pauseButton_; }
    NSButton* updateButton() const { return updateButton_; }
    NSTextField* statusField() const { return statusField_; }

private:
    void showStatus();
    void recordingEnded();
    void showPaused(bool paused);
    void windowWillClose();
    // Runs on the main queue with the open window, if it is still open.
    static void onMain(std::function<void(KQRecorderWindowController&)> work);

    std::string recorderManager_moviePartsFolder_index(ZBRecorderManager*, const std::string& outputURL, UInt32) override;
    void recorderManager_didFailWithError(ZBRecorderManager*, const platform::media::CaptureError& error) override;
    void recorderManagerRecordingBegan(ZBRecorderManager*) override;
    void recorderManagerRecordingFinished(ZBRecorderManager*) override;
    void recorderManagerPausingCompleted(ZBRecorderManager*) override;
    void recorderManagerResumingCompleted(ZBRecorderManager*) override;

    ZBRecorderManager* manager_ = nullptr;
    NSTextField* statusField_ = nullptr;
    NSButton* recordButton_ = nullptr;
    NSButton* pauseButton_ = nullptr;
    NSButton* updateButton_ = nullptr;
    NSTimer* clock_ = nullptr;   // retained; refreshes the recording time
    std::string error_;
    NSNotificationCenter::Token closingToken_ = 0;
};

// Opens the capture window, or brings the open one to the front.
void Open_Capture_Window();
