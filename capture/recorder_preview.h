// The live part of the capture window: the camera's picture, a pulsing dot while recording, and a
// floating audio panel of up to 16 level meters that the analyst shows or hides with the Audio
// button (remembered in "KQRecorderAudioHUDVisibleKey"). The meters follow the sound's channels,
// or the "KQRecorderDisplayChannels" count, ten times a second while the panel shows. Main thread.
#pragma once

#include "capture/recorder_meters.h"
#include "moviewindow/draggable_view.h"
#include "platform/appkit/views/view.h"

#include <array>
#include <functional>

class CapturePreviewView;
class NSTimer;
class ZBRecorderManager;

// One level meter: a bar that glides to each new level over 0.1 s and takes one colour by the
// height it has reached (KQMeterBands), grey while its channel is not heard; a click switches
// the channel.
class KQVolumeLevelView final : public NSView {
public:
    using NSView::NSView;
    ~KQVolumeLevelView() override;
    // A new level restarts the glide from the previous level set, not from the one drawn.
    void setValue(double value);
    double value() const { return value_; }
    double oldValue() const { return oldValue_; }
    double currentValue() const { return currentValue_; }
    // One step of the glide (progress 0 to 1): sets the level drawn and answers it.
    double animation_valueForProgress(double progress);
    KQMeterBands& bands() { return bands_; }
    void setChannelHeard(bool heard);
    bool channelHeard() const { return heard_; }
    void setClickAction(std::function<void()> action) { clicked_ = std::move(action); }
    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;

private:
    void stopAnimation();

    KQMeterBands bands_;
    double oldValue_ = 0;
    double value_ = 0;
    double currentValue_ = 0;
    NSTimer* volumeAnim_ = nullptr;   // retained while gliding
    double animationStart_ = 0;
    bool heard_ = true;
    std::function<void()> clicked_;
};

class KQRecorderPreview {
public:
    static constexpr int kMeters = 16;

    // Adds the picture filling frame (following the content's size) to the content view, with the
    // dot and the audio panel over it, fed by the manager's preview.
    KQRecorderPreview(NSView* content, NSRect frame, ZBRecorderManager& manager);
    ~KQRecorderPreview();
    KQRecorderPreview(const KQRecorderPreview&) = delete;
    KQRecorderPreview& operator=(const KQRecorderPreview&) = delete;

    CapturePreviewView* previewView() const { return previewView_; }
    KQDraggableView* audioPanel() const { return audioPanel_; }
    KQVolumeLevelView* meter(int channel) const { return meters_[static_cast<size_t>(channel)]; }
    NSView* recordingDot() const { return dot_; }
    // The picture's size, 0 x 0 before the first.
    NSSize pictureSize() const;

    // Shows or hides the audio panel, remembering the choice, and runs the meters while it shows.
    void showAudioPanel(bool shown);
    bool audioPanelShown() const;
    // Lays out the meters for the sound's channels, then shows their levels.
    void updateAudioDisplay();
    void updateAudioLevels();
    // The dot pulses (opacity 1 to 0.1 and back each second) while recording; hidden otherwise.
    void animateRedDot(bool recording);
    // Stops the timers; the views stay with their window.
    void stop();
    // Whether the analyst hears the channel (0 to 15) of the incoming sound; each meter shows it.
    bool isChannelEnabledAtIndex(int index) const;
    void setChannelEnabled_atIndex(bool enabled, int index);

private:
    void startDisplayingAudioLevels();
    void stopDisplayingAudioLevels();

    ZBRecorderManager& manager_;
    CapturePreviewView* previewView_ = nullptr;
    KQDraggableView* audioPanel_ = nullptr;
    std::array<KQVolumeLevelView*, kMeters> meters_{};
    NSView* dot_ = nullptr;
    NSTimer* audioTimer_ = nullptr;   // retained
    NSTimer* dotTimer_ = nullptr;     // retained
    int displayedChannels_ = -1;
};
