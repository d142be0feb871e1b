#include "capture/recorder_preview.h"

#include "capture/capture_timers.h"
#include "capture/capture_window_views.h"
#include "capture/recorder_manager.h"
#include "capture/recorder_meters.h"
#include "platform/cf/clock.h"
#include "platform/appkit/color.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/media/capture/capture_preview_view.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

const CFStringRef kAudioHUDVisibleKey = CFSTR("KQRecorderAudioHUDVisibleKey");
const CFStringRef kDisplayChannelsKey = CFSTR("KQRecorderDisplayChannels");
constexpr double kMeterSeconds = 0.1;
constexpr double kGlideStepSeconds = 1.0 / 60;
constexpr KQMeterColor kUnheardColor{0.5, 0.5, 0.5, 1};
constexpr double kDotSeconds = 0.05;
constexpr NSRect kAudioPanelFrame{{10, 10}, {70, 90}};
constexpr double kDotSize = 14;

// The panel of the meters: a dark, translucent band over the picture.
class AudioPanel final : public KQDraggableView {
public:
    using KQDraggableView::KQDraggableView;
    void drawRect(NSRect) override
    {
        NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 0, 0.6)->setFill();
        NSRectFill(bounds());
    }
};

// The recording dot: a red disc at the opacity of its pulse.
class RecordingDot final : public NSView {
public:
    using NSView::NSView;
    void setOpacity(double opacity)
    {
        opacity_ = opacity;
        setNeedsDisplay(true);
    }
    void drawRect(NSRect) override
    {
        NSGraphicsContext* current = NSGraphicsContext::currentContext();
        if (!current)
            return;
        CGContextSetRGBFillColor(current->CGContext(), 0.9, 0, 0, opacity_);
        CGContextAddEllipseInRect(current->CGContext(), bounds());
        CGContextFillPath(current->CGContext());
    }

private:
    double opacity_ = 1;
};

int displayChannels()
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(kDisplayChannelsKey);
    SInt32 count = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &count);
    return std::max<SInt32>(0, count);
}

bool audioPanelWanted()
{
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(kAudioHUDVisibleKey);
    return !stored || NSUserDefaults::standardUserDefaults()->boolForKey(kAudioHUDVisibleKey);
}

// Opacity 1 at the start of each second, 0.1 half a second later, and back.
double pulse(double seconds)
{
    const double phase = std::fmod(seconds, 2.0);
    const double distance = phase < 1 ? phase : 2 - phase;
    return 1.0 - 0.9 * distance;
}

}  // namespace

KQVolumeLevelView::~KQVolumeLevelView()
{
    stopAnimation();
}

void KQVolumeLevelView::stopAnimation()
{
    releaseCaptureTimer(volumeAnim_);
}

void KQVolumeLevelView::setValue(double value)
{
    if (value == value_)
        return;
    stopAnimation();
    oldValue_ = value_;
    value_ = value;
    animationStart_ = platform::clock().uptimeSeconds();
    volumeAnim_ = retainedCaptureTimer(kGlideStepSeconds, true, [this](NSTimer*) {
        const double progress = std::min((platform::clock().uptimeSeconds() - animationStart_) / kMeterSeconds, 1.0);
        animation_valueForProgress(progress);
        if (progress >= 1)
            stopAnimation();
    });
}

double KQVolumeLevelView::animation_valueForProgress(double progress)
{
    currentValue_ = oldValue_ + progress * (value_ - oldValue_);
    setNeedsDisplay(true);
    return currentValue_;
}

void KQVolumeLevelView::setChannelHeard(bool heard)
{
    if (heard == heard_)
        return;
    heard_ = heard;
    setNeedsDisplay(true);
}

void KQVolumeLevelView::mouseDown(const NSEvent*)
{
    if (clicked_)
        clicked_();
}

void KQVolumeLevelView::drawRect(NSRect)
{
    const NSRect box = bounds();
    const std::optional<KQMeterFill> fill = recorderMeterFill(bands_, currentValue_);
    if (!fill)
        return;
    const KQMeterColor color = heard_ ? fill->color : kUnheardColor;   // a channel switched off shows grey
    NSColor::colorWithDeviceRed_green_blue_alpha(color.red, color.green, color.blue, color.alpha)->setFill();
    NSRectFill(NSMakeRect(box.origin.x, box.origin.y, box.size.width, box.size.height * fill->fraction));
}

KQRecorderPreview::KQRecorderPreview(NSView* content, NSRect frame, ZBRecorderManager& manager) : manager_(manager)
{
    previewView_ = addCaptureView(content, new CapturePreviewView(frame));
    previewView_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    manager_.preview().setPictureHandler(nullptr);
    previewView_->showPicturesOf(manager_.preview());
    auto* dot = addCaptureView<RecordingDot>(
        previewView_, new RecordingDot(NSMakeRect(10, frame.size.height - 10 - kDotSize, kDotSize, kDotSize)));
    dot->setAutoresizingMask(NSViewMinYMargin);   // stays at the top
    dot->setHidden(true);
    dot_ = dot;
    audioPanel_ = addCaptureView<KQDraggableView>(previewView_, new AudioPanel(kAudioPanelFrame));
    audioPanel_->setIdentifier("KQRecorderAudioHUD");
    for (int channel = 0; channel < kMeters; ++channel) {
        auto* meter = addCaptureView(audioPanel_, new KQVolumeLevelView(NSMakeRect(10 + 16 * channel, 10, 12, kAudioPanelFrame.size.height - 20)));
        meter->setHidden(true);
        meter->setChannelHeard(manager_.audioPreviewOutput().isChannelEnabled(channel));
        meter->setClickAction([this, channel] { setChannelEnabled_atIndex(!isChannelEnabledAtIndex(channel), channel); });
        meters_[static_cast<size_t>(channel)] = meter;
    }
    showAudioPanel(audioPanelWanted());
}

KQRecorderPreview::~KQRecorderPreview()
{
    stop();
}

NSSize KQRecorderPreview::pictureSize() const
{
    return previewView_->pictureSize();
}

void KQRecorderPreview::showAudioPanel(bool shown)
{
    NSUserDefaults::standardUserDefaults()->setBool_forKey(shown, kAudioHUDVisibleKey);
    audioPanel_->setHidden(!shown);
    if (shown)
        startDisplayingAudioLevels();
    else
        stopDisplayingAudioLevels();
}

bool KQRecorderPreview::audioPanelShown() const
{
    return !audioPanel_->isHidden();
}

void KQRecorderPreview::startDisplayingAudioLevels()
{
    releaseCaptureTimer(audioTimer_);
    updateAudioDisplay();
    audioTimer_ = retainedCaptureTimer(kMeterSeconds, true, [this](NSTimer*) { updateAudioDisplay(); });
}

void KQRecorderPreview::stopDisplayingAudioLevels()
{
    releaseCaptureTimer(audioTimer_);
}

void KQRecorderPreview::updateAudioDisplay()
{
    const std::vector<float> levels = manager_.preview().averagePowerLevels();
    const int shown = recorderShownMeterCount(displayChannels(), static_cast<int>(levels.size()));
    if (shown != displayedChannels_) {
        displayedChannels_ = shown;
        const double width = previewView_->bounds().size.width;
        audioPanel_->setFrame(recorderAudioPanelFrame(audioPanel_->frame(), shown, width));
        for (int channel = 0; channel < kMeters; ++channel)
            meters_[static_cast<size_t>(channel)]->setHidden(channel >= shown);
        audioPanel_->setNeedsDisplay(true);
    }
    updateAudioLevels();
}

void KQRecorderPreview::updateAudioLevels()
{
    const std::vector<float> levels = manager_.preview().averagePowerLevels();
    for (int channel = 0; channel < kMeters; ++channel)
        meters_[static_cast<size_t>(channel)]->setValue(
            static_cast<size_t>(channel) < levels.size() ? recorderMeterValue(levels[static_cast<size_t>(channel)]) : 0.0);
}

void KQRecorderPreview::animateRedDot(bool recording)
{
    releaseCaptureTimer(dotTimer_);
    dot_->setHidden(!recording);
    if (!recording)
        return;
    const auto start = std::chrono::steady_clock::now();
    static_cast<RecordingDot*>(dot_)->setOpacity(1);
    dotTimer_ = retainedCaptureTimer(kDotSeconds, true, [this, start](NSTimer*) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        static_cast<RecordingDot*>(dot_)->setOpacity(pulse(seconds));
    });
}

bool KQRecorderPreview::isChannelEnabledAtIndex(int index) const
{
    return manager_.audioPreviewOutput().isChannelEnabled(index);
}

void KQRecorderPreview::setChannelEnabled_atIndex(bool enabled, int index)
{
    if (index < 0 || index >= kMeters)
        return;
    manager_.audioPreviewOutput().setChannelEnabled(enabled, index);
    meters_[static_cast<size_t>(index)]->setChannelHeard(enabled);
}

void KQRecorderPreview::stop()
{
    releaseCaptureTimer(audioTimer_);
    releaseCaptureTimer(dotTimer_);
    manager_.preview().setPictureHandler(nullptr);
}
