// The window of one IP-camera capture: the feed's live preview with a floating bar holding the
// record button, the inspector button and a status line (connection, recording time, parts taken
// in, behind live, a lost feed, the last log line). It connects its recorder manager to the feed
// chosen in the IP inspector after checking the address, asks for a capture package when the
// analyst records, writes the package's movie information, makes the capture timeline and appends
// every converted part to it, completes the timeline when the capture has stopped and then closes.
// Closing it while it captures asks first; after OK the capture stops and the window closes once
// the capture has finished. One capture per window. Main thread.
#pragma once

#include "moviewindow/draggable_view.h"
#include "capture/ip/ip_feed_panel.h"
#include "capture/ip/ip_recorder_manager.h"
#include "ui/windows/window_bases.h"

#include <string>
#include <vector>

class NSButton;
class NSProgressIndicator;
class NSTextField;
class NSTimer;
class CapturePreviewView;

class KQIPRecorderWindowControllerDelegate {
public:
    virtual ~KQIPRecorderWindowControllerDelegate() = default;
    virtual void controllerInitialised() {}
    virtual void controllerDestroyed() {}
};

class KQIPRecorderWindowController final : public KQWindowController,
                                           public KQInspectorFocusResponder,
                                           public KQInspectorFocusOwner,
                                           private KQIPRecorderManagerDelegate,
                                           private KQIPRecorderInspectorDelegate,
                                           private NSWindowDelegate {
public:
    // Makes the window, its manager, and tells the delegate (controllerInitialised).
    explicit KQIPRecorderWindowController(KQIPRecorderWindowControllerDelegate* controllerDelegate);
    ~KQIPRecorderWindowController() override;

    void loadWindow() override;
    void windowDidLoad() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // The feed chosen in the inspector, checked, credentials folded in; refused with an alert.
    void connectToIPFeed() override;
    // Stops a recording, or asks for a package and starts one.
    void toggleRecording(NSObject* sender);

    // Whether a capture runs: recording, or stopped and still turning its last segments into parts.
    bool recording() const;
    double movieDuration() const { return manager_.movieDuration(); }
    double recordedDuration() const { return manager_.recordedDuration(); }
    bool behindLive() const { return behindLive_; }
    // The capture timeline's window while it is open; null otherwise.
    NSWindow* timelineWindow() const;
    const std::string& packageURL() const { return packageURL_; }
    KQIPRecorderManager& ipRecorderManager() { return manager_; }
    KQIPRecorderInspector* inspector();
    bool inspectorVisible() const;
    void setInspectorVisible(bool visible);

    // The address to connect to for the feed, credentials percent-encoded in it; empty with the
    // alert's title and text in *refusal when the feed is refused.
    static std::string feedAddress(const KQIPFeedDataModel* feed, std::pair<std::string, std::string>* refusal);
    // The proposed package in the folder: the name numbered from 0001, or with an empty name
    // "movie" and the date, numbered from (2); empty when every number is taken.
    static std::string uniqueFilename(const std::string& name, const std::string& directory);

    NSButton* recordButton() const { return recordButton_; }
    NSTextField* statusField() const { return statusField_; }
    CapturePreviewView* previewView() const { return previewView_; }
    KQDraggableView* controllerView() const { return controllerView_; }
    const std::vector<std::string>& logLines() const { return logLines_; }

    NSObject* inspectorFocusOwner() override { return this; }
    KQInspectorMode* willGainFocusOfInspector(KQInspectorWindow* inspector) override;

private:
    // The manager's news.
    void createdPackage() override {}
    void startedCapture() override;
    void stoppedCapture() override;
    void connectedToFeed() override;
    void disconnectedFromFeed() override;
    void updateTimelineWithMovieURL_count_startTimeIntervalSinceReferenceDate(const std::string& movieURL, UInt32 count,
                                                                             double start) override;
    void feedLost() override;
    void feedRestored() override;
    void conversionFailed(SInt32 index, const std::string& keptPath) override;
    void logLine(const std::string& line) override;

    bool windowShouldClose(NSWindow* sender) override;
    void windowWillClose(NSWindow* window) override;

    bool createPackage(const std::string& path);
    WindowRef liveTimelineWindowRef() const;
    void writeMovieInformation();
    void finishTimelineMovie();
    void performCloseWindow();
    void logCapture(const char* function);
    void showStatus();

    KQIPRecorderWindowControllerDelegate* controllerDelegate_;
    KQIPRecorderManager manager_;
    std::string packageURL_;
    double startTime_ = 0;   // wall clock, seconds since 1970
    bool behindLive_ = false;
    bool feedLost_ = false;
    bool closeWindowWhenCaptureFinishes_ = false;
    bool closed_ = false;
    UInt32 partsTakenIn_ = 0;
    WindowRef timelineWindowRef_ = nullptr;   // looked up again before use
    std::vector<std::string> logLines_;
    std::string lastNotice_;

    CapturePreviewView* previewView_ = nullptr;
    KQDraggableView* controllerView_ = nullptr;
    NSButton* recordButton_ = nullptr;
    NSButton* inspectorButton_ = nullptr;
    NSTextField* statusField_ = nullptr;
    NSProgressIndicator* loadingIndicator_ = nullptr;
    NSTimer* clock_ = nullptr;
};
