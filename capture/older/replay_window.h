// The replay window: the first camera's live picture without recording, with its last frames kept
// (replay_ring.h) so that the analyst can pause, wind back and forth at up to 32 times the normal
// speed, and return to live. The timeline below the picture (replay_timeline_view.h) shows the span
// kept and the time shown. Its toolbar plays or pauses, rewinds, fast-forwards, goes back to the
// oldest frame and to live. Failing grabber calls show in the title as "name: error". It is
// registered as window type 142 without an object; several may be open. Main thread.
#pragma once

#include "capture/older/replay_ring.h"
#include "capture/older/replay_timeline_view.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/views/window.h"
#include "platform/media/capture/sequence_grabber.h"

#include <memory>
#include <vector>

class NSTimer;
class ReplayPictureView;

inline constexpr const char* kReplayPlayItem = "com.ostrell.capture.play";

// The record of one replay window.
class CaptureReplay : public NSWindowDelegate {
public:
    CaptureReplay(WindowRef window, SInt32 width, SInt32 height);
    ~CaptureReplay() override;
    CaptureReplay(const CaptureReplay&) = delete;
    CaptureReplay& operator=(const CaptureReplay&) = delete;

    WindowRef window() const { return window_; }
    const ReplayRing& ring() const { return ring_; }
    const ReplayPlayback& playback() const { return playback_; }
    SInt32 frameCount() const { return frame_count_; }
    // The picture on show; null before the first frame. Not owned by the caller.
    CGImageRef shownPicture() const;
    PreviewInfo* timelineView() const { return timeline_; }
    NSToolbar* toolbar() const { return toolbar_.get(); }

    // One of the window's commands ('PLAY', 'PAUS', 'FF  ', 'REW ', 'STPB', 'STPF'), then the play
    // item follows; false for another command.
    bool command(UInt32 id);
    // A decoded frame of the camera at a time of the time scale.
    void displayAndCompressFrame(CGImageRef image, SInt64 time, SInt64 timeScale);

    void windowWillClose(NSWindow* window) override;

private:
    friend CaptureReplay* CAPT__capture();
    bool startGrabber();
    void buildViews();
    void buildToolbar();
    void update_Toolbar_items();
    void showPicture(CGImageRef picture);
    void mgIdleTimer();
    void reportError(const char* call, OSErr error);
    void keepAspect();
    void release();

    WindowRef window_;
    SInt32 width_;
    SInt32 height_;
    double aspect_;
    ComponentInstance grabber_ = nullptr;
    SGChannel video_ = nullptr;
    CFRef<NSTimer*> idle_timer_;
    OSErr last_error_ = 0;
    SInt32 frame_count_ = 0;
    ReplayRing ring_;
    ReplayPlayback playback_;
    ReplayPictureView* picture_ = nullptr;   // held by the content view
    PreviewInfo* timeline_ = nullptr;        // likewise
    CFRef<NSToolbar*> toolbar_;
    std::vector<UInt64> observers_;
    std::shared_ptr<CaptureReplay*> alive_;  // frames in flight hold it weakly
};

// Opens a replay window on the first camera: its picture at the camera's size with the timeline
// below, its place and size restored from and saved as "Preview" when the user moves or resizes
// it (keeping the picture's proportion). Without a camera the alert "Could not set up capture.
// Make sure you have a camera attached and turned on." is shown and no window stays. The new
// window's record, or null.
CaptureReplay* CAPT__capture();
// The native picture size of the grabber's video channel: noErr and the size, or the error.
[[nodiscard]] OSErr CAPT__get_Video_Src_Native_Resolution(SGChannel video, SInt16* width, SInt16* height);
// The record of an open replay window; null for any other window.
CaptureReplay* CAPT__replay_of(WindowRef window);
