#include "capture/older/replay_window.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_state_notices.h"
#include "platform/media/capture/capture_preview.h"
#include "platform/toolbox/windows/window.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/carbon_window_translation.h"
#include "ui/controls/simple_toolbar.h"
#include "ui/windows/window_below_toolbar.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_sizes.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The picture of the replay window, drawn over its whole bounds.
class ReplayPictureView : public NSView {
public:
    using NSView::NSView;
    ~ReplayPictureView() override { CGImageRelease(picture_); }

    CGImageRef picture() const { return picture_; }
    void setPicture(CGImageRef picture)
    {
        if (picture == picture_)
            return;
        CGImageRelease(picture_);
        picture_ = CGImageRetain(picture);
        setNeedsDisplay(true);
    }
    bool isOpaque() const override { return true; }
    void drawRect(NSRect) override
    {
        NSGraphicsContext* current = NSGraphicsContext::currentContext();
        CGContextRef context = current ? current->CGContext() : nullptr;
        if (!context)
            return;
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGContextFillRect(context, bounds());
        if (picture_)
            CGContextDrawImage(context, bounds(), picture_);
    }

private:
    CGImageRef picture_ = nullptr;
};

namespace {

constexpr SInt16 kLeft = 40;
constexpr SInt16 kTop = 80;
constexpr SInt32 kDefaultWidth = 640;   // until the camera's size is known
constexpr SInt32 kDefaultHeight = 360;
constexpr double kIdleSeconds = 1.0 / 60;
// The window opens at the size it was last saved with.
constexpr const char* kSizeName = "Preview";
const CFStringRef kToolbarIdentifier = CFSTR("com.ostrell.capture.toolbar");

// The toolbar: the play/pause item, then winding and jumping.
struct ReplayToolbarItem {
    const char* identifier;
    const char* label;
    UInt32 command;
};
constexpr ReplayToolbarItem kToolbarItems[] = {
    {"com.ostrell.capture.start", "Start", kReplayToStart},
    {"com.ostrell.capture.rewind", "Rewind", kReplayRewind},
    {kReplayPlayItem, "Pause", kReplayPause},
    {"com.ostrell.capture.fastforward", "Fast forward", kReplayFastForward},
    {"com.ostrell.capture.live", "Live", kReplayToLive},
};

// Never destroyed: a window still open at exit keeps its record.
std::vector<std::unique_ptr<CaptureReplay>>& openReplays()
{
    static auto* replays = new std::vector<std::unique_ptr<CaptureReplay>>();
    return *replays;
}

CFRef<CFStringRef> cfText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

NSString* translated(const char* english)
{
    return KQTranslate(cfText(english).get(), CFSTR("capture window"));
}

// The toolbar's items, in order, each labelled and with its command.
OSStatus replayToolbarHandler(void*, HIToolbarEvent* event, void*)
{
    if (event && event->kind == kEventToolbarGetDefaultIdentifiers && event->identifiers) {
        for (const ReplayToolbarItem& entry : kToolbarItems)
            CFArrayAppendValue(event->identifiers, cfText(entry.identifier).get());
        return noErr;
    }
    if (!event || event->kind != kEventToolbarCreateItemWithIdentifier || !event->identifier)
        return eventNotHandledErr;
    for (const ReplayToolbarItem& entry : kToolbarItems) {
        if (!CFEqual(event->identifier, cfText(entry.identifier).get()))
            continue;
        HIToolbarItemRef made = nullptr;
        if (const OSStatus status = HIToolbarItemCreate(event->identifier, kHIToolbarItemNoAttributes, &made); status != noErr)
            return status;
        const auto item = CFRef<NSToolbarItem*>::adopt(made);
        HIToolbarItemSetLabel_translate(made, translated(entry.label));
        HIToolbarItemSetHelpText_translate(made, translated(entry.label), nullptr);
        std::ignore = HIToolbarItemSetCommandID(made, entry.command);
        return SetToolbarEventItem(event, made);
    }
    return eventNotHandledErr;
}

// Sends the toolbar items' commands (their tags) to the window's record.
// The grabber's data callback: sound is ignored; a video sample is converted here, on the
// session's thread, and shown on the main thread while the window lives.
void mungGrabDataProc(const platform::media::CaptureSample& sample, const std::weak_ptr<CaptureReplay*>& alive)
{
    if (sample.mediaType != platform::media::CaptureMediaType::Video)
        return;
    CGImageRef image = platform::media::NewCGImageFromCaptureSample(sample);
    if (!image)
        return;
    dispatch_async_main([alive, image, time = sample.presentationTime] {
        if (const auto replay = alive.lock())
            (*replay)->displayAndCompressFrame(image, time, platform::media::kCaptureTimeScale);
        CGImageRelease(image);
    });
}

}  // namespace

OSErr CAPT__get_Video_Src_Native_Resolution(SGChannel video, SInt16* width, SInt16* height)
{
    if (const OSErr usage = SGSetChannelUsage(video, seqGrabRecord); usage != noErr)
        std::fprintf(stderr, "SGSetChannelUsage Error %d\n", static_cast<int>(usage));
    Rect source{};
    const OSErr result = SGGetSrcVideoBounds(video, &source);
    if (result != noErr) {
        std::fprintf(stderr, "VDIG Error %d\n", static_cast<int>(result));
        return result;
    }
    if (source.right <= source.left || source.bottom <= source.top)
        return paramErr;
    *width = static_cast<SInt16>(source.right - source.left);
    *height = static_cast<SInt16>(source.bottom - source.top);
    return noErr;
}

CaptureReplay::CaptureReplay(WindowRef window, SInt32 width, SInt32 height)
    : window_(window), width_(width), height_(height),
      aspect_(static_cast<double>(width) / (height + kReplayTimelineHeight)),
      alive_(std::make_shared<CaptureReplay*>(this))
{
}

CaptureReplay::~CaptureReplay()
{
    release();
}

CGImageRef CaptureReplay::shownPicture() const
{
    return picture_ ? picture_->picture() : nullptr;
}

bool CaptureReplay::startGrabber()
{
    grabber_ = OpenDefaultSequenceGrabber();
    if (!grabber_ || SGInitialize(grabber_) != noErr)
        return false;
    std::string error;
    if (SGNewChannel(grabber_, kGrabberVideoChannel, &video_, &error) != noErr) {
        std::fprintf(stderr, "SGNewChannel for video %s\n", error.c_str());
        return false;
    }
    SInt16 width = 0;
    SInt16 height = 0;
    if (CAPT__get_Video_Src_Native_Resolution(video_, &width, &height) == noErr) {
        width_ = width;
        height_ = height;
        std::fprintf(stderr, "Resolution w=%hd h=%hd\n", width, height);
        SizeWindow(window_, static_cast<SInt16>(width_), static_cast<SInt16>(height_ + kReplayTimelineHeight), true);
        aspect_ = static_cast<double>(width_) / (height_ + kReplayTimelineHeight);
    }
    // Frames are decoded on the session's thread and shown on the main thread while the window
    // lives.
    std::ignore = SGSetDataProc(grabber_, [alive = std::weak_ptr<CaptureReplay*>(alive_)](const platform::media::CaptureSample& sample) {
        mungGrabDataProc(sample, alive);
    });
    idle_timer_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(kIdleSeconds, true, [this](NSTimer*) { mgIdleTimer(); }));
    return VDSetPlayThruOnOff(grabber_, true) == noErr;
}

void CaptureReplay::buildViews()
{
    NSWindow* host = NSWindow::fromWindowRef(window_);
    const NSRect content = host->contentRectForFrameRect(host->frame());
    auto* root = new NSView(NSMakeRect(0, 0, content.size.width, content.size.height));
    root->setAutoresizesSubviews(true);
    NSWindow_setContentView(host, root);
    root->release();
    picture_ = new ReplayPictureView(NSMakeRect(0, kReplayTimelineHeight, content.size.width,
                                                std::max<CGFloat>(0, content.size.height - kReplayTimelineHeight)));
    picture_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    root->addSubview(picture_);
    picture_->release();
    timeline_ = new PreviewInfo(NSMakeRect(0, 0, content.size.width, kReplayTimelineHeight));
    timeline_->setAutoresizingMask(NSViewWidthSizable | NSViewMaxYMargin);
    timeline_->attach(&ring_, &playback_, [this] { showPicture(ring_.frameAt(playback_.paused_time)); });
    root->addSubview(timeline_);
    timeline_->release();
}

void CaptureReplay::buildToolbar()
{
    GUI__InstallSimpleToolbar(window_, replayToolbarHandler, kToolbarIdentifier, nullptr);
    HIToolbarRef toolbar = nullptr;
    if (GetWindowToolbar(window_, &toolbar) != noErr)
        return;
    toolbar_ = CFRef<NSToolbar*>::retain(toolbar);
    HIToolbarSetCommandHandler(toolbar, [alive = std::weak_ptr<CaptureReplay*>(alive_)](MenuCommand command) {
        if (const auto replay = alive.lock())
            (*replay)->command(command);
    });
    update_Toolbar_items();
}

void CaptureReplay::update_Toolbar_items()
{
    NSToolbarItem* item = toolbar_ ? toolbar_->itemWithIdentifier(cfText(kReplayPlayItem).get()) : nullptr;
    if (!item)
        return;
    const bool playing = playback_.playing;
    std::ignore = HIToolbarItemSetCommandID(item, playing ? kReplayPause : kReplayPlay);
    std::ignore = HIToolbarItemSetImage(item, NSImage::imageNamed(playing ? CFSTR("icon-capture-record-pause") : CFSTR("icon-capture-record-resume")));
    HIToolbarItemSetLabel_translate(item, translated(playing ? "Pause" : "Play"));
    HIToolbarItemSetHelpText_translate(item, translated(playing ? "Pause" : "Play"), nullptr);
}

bool CaptureReplay::command(UInt32 id)
{
    if (!replayCommand(playback_, id, ring_.oldestTime()))
        return false;
    update_Toolbar_items();
    return true;
}

void CaptureReplay::displayAndCompressFrame(CGImageRef image, SInt64 time, SInt64 timeScale)
{
    if (!window_)
        return;
    ++frame_count_;
    const bool wasPlaying = playback_.playing;
    playback_.last_frame_time = time;
    ring_.add(image, time);
    ring_.time_scale = timeScale;
    ring_.shown_time = replayShownTime(playback_, ring_.oldestTime());
    showPicture(ring_.shown_time == ring_.newestTime() ? image : ring_.frameAt(ring_.shown_time));
    if (wasPlaying != playback_.playing)
        update_Toolbar_items();
}

void CaptureReplay::showPicture(CGImageRef picture)
{
    if (picture_)
        picture_->setPicture(picture);
    if (timeline_)
        timeline_->setNeedsDisplay(true);
}

void CaptureReplay::mgIdleTimer()
{
    const OSErr result = SGIdle(grabber_);
    if (result == noErr || result == last_error_)
        return;
    reportError("SGIdle", result);
    std::ignore = SGStop(grabber_);
    std::ignore = VDSetPlayThruOnOff(grabber_, true);
}

void CaptureReplay::reportError(const char* call, OSErr error)
{
    last_error_ = error;
    char title[80];
    std::snprintf(title, sizeof title, "%s: %d", call, static_cast<int>(error));
    std::ignore = SetWindowTitleWithCFString(window_, cfText(title).get());
}

void CaptureReplay::keepAspect()
{
    Rect content{};
    std::ignore = GetWindowBounds(window_, kWindowContentRgn, &content);
    const NSSize size = replayContentSize(content.right - content.left + content.bottom - content.top, aspect_);
    SizeWindow(window_, static_cast<SInt16>(size.width), static_cast<SInt16>(size.height), true);
}

void CaptureReplay::windowWillClose(NSWindow* window)
{
    release();
    window->setDelegate(nullptr);
    WINDOW_LIST_PRV__Forget_Closing_Window(window, window_);
    window_ = nullptr;
    dispatch_async_main([this] {
        auto& replays = openReplays();
        replays.erase(std::remove_if(replays.begin(), replays.end(), [this](const auto& each) { return each.get() == this; }),
                      replays.end());
    });
}

void CaptureReplay::release()
{
    alive_.reset();
    for (const UInt64 token : observers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    observers_.clear();
    if (idle_timer_)
        idle_timer_->invalidate();
    idle_timer_ = {};
    if (timeline_)
        timeline_->detach();
    timeline_ = nullptr;
    picture_ = nullptr;
    CloseComponent(grabber_);
    grabber_ = nullptr;
    video_ = nullptr;
}

CaptureReplay* CAPT__capture()
{
    const Rect bounds{kTop, kLeft, static_cast<SInt16>(kTop + kDefaultHeight + kReplayTimelineHeight),
                      static_cast<SInt16>(kLeft + kDefaultWidth)};
    WindowRef window = nullptr;
    if (const OSStatus made = CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &bounds, &window);
        made != noErr) {
        std::fprintf(stderr, "Unable to create capture window. err=%d\n", static_cast<int>(made));
        return nullptr;
    }
    NSWindow* host = NSWindow::fromWindowRef(window);
    if (!host) {
        std::fprintf(stderr, "Window is NULL for capture window\n");
        return nullptr;
    }
    auto& replays = openReplays();
    replays.push_back(std::make_unique<CaptureReplay>(window, kDefaultWidth, kDefaultHeight));
    CaptureReplay* replay = replays.back().get();
    host->setDelegate(replay);
    WINDOW_LIST_PRV__Add_Window(window, LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER, nullptr, LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER);
    replay->buildViews();
    if (!replay->startGrabber()) {
        Msg_cf(translated("Could not set up capture.  Make sure you have a camera attached and turned on."));
        host->close();
        return nullptr;
    }
    std::ignore = SetWindowTitleWithCFString(window, CFSTR("Capture"));
    GUI__translate(window);
    replay->buildToolbar();
    GUI__setWindowSize(kSizeName, window);
    auto& centre = *NSNotificationCenter::defaultCenter();
    replay->observers_.push_back(centre.addObserver(NSWindowDidEndLiveResizeNotification, host, [replay](const NSNotification&) {
        replay->keepAspect();
        GUI__saveWindowSize(kSizeName, replay->window_);
    }));
    replay->observers_.push_back(centre.addObserver(NSWindowDidMoveNotification, host, [replay](const NSNotification&) {
        GUI__move_window_to_allow_for_toolbar(replay->window_);
        GUI__saveWindowSize(kSizeName, replay->window_);
    }));
    ShowWindow(window);
    SelectWindow(window);
    return replay;
}

CaptureReplay* CAPT__replay_of(WindowRef window)
{
    if (!window)
        return nullptr;
    for (const auto& replay : openReplays())
        if (replay->window() == window)
            return replay.get();
    return nullptr;
}
