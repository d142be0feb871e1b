// The older recorder's live picture and its eight proportions: as the camera gives it, filling the
// view, 4:3, 16:9, or the recorded movie's size at 1, 1/4, 1/2 or 2 times, the last four sizing
// the window to the picture. The choice is the user's, "CAPTURE__view_proportions". The picture
// can also be shown alone, full screen, and is redrawn when the camera's pictures stop.
#include "capture/older/recorder_wx.h"

#include "capture/recorder_defaults.h"
#include "core/main_thread.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/date.h"
#include "platform/cf/string.h"
#include "platform/media/capture/capture_preview_view.h"
#include "platform/toolbox/windows/window.h"
#include "ui/controls/floating_toolbar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const CFStringRef kViewProportionsKey = CFSTR("CAPTURE__view_proportions");
// The movie's size factor of the codes 5 to 8.
constexpr std::array<double, 4> kNativeFactors{1, 0.25, 0.5, 2};

double nativeFactor(SInt32 code)
{
    return code >= 5 && code <= 8 ? kNativeFactors[static_cast<size_t>(code - 5)] : 0;
}

// The setter of each proportion code, 1 to 8.
using ProportionSetter = void (Recorder_WX::*)(bool);
constexpr std::array<ProportionSetter, 8> kProportionSetters{
    &Recorder_WX::setView_camera, &Recorder_WX::setView_window,       &Recorder_WX::setView_4x3,       &Recorder_WX::setView_16x9,
    &Recorder_WX::setViewNative,  &Recorder_WX::setViewNativeQuarter, &Recorder_WX::setViewNativeHalf, &Recorder_WX::setViewNative2x,
};
// The key of each code, announced by its setter.
const std::array<CFStringRef, 8> kProportionKeys{
    CFSTR("view_camera"), CFSTR("view_window"),       CFSTR("view_4x3"),       CFSTR("view_16x9"),
    CFSTR("viewNative"),  CFSTR("viewNativeQuarter"), CFSTR("viewNativeHalf"), CFSTR("viewNative2x"),
};

// The screen's visible frame holding the window's centre (screen 0 when none holds it); the zero
// rectangle without screens.
NSRect visibleFrameOf(NSRect frame)
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    if (screens.empty())
        return NSZeroRect;
    const NSPoint centre = NSMakePoint(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
    for (const platform::ScreenFrames& screen : screens) {
        const NSRect& f = screen.frame;
        if (centre.x >= f.origin.x && centre.y >= f.origin.y && centre.x < f.origin.x + f.size.width && centre.y < f.origin.y + f.size.height)
            return screen.visibleFrame;
    }
    return screens.front().visibleFrame;
}

// The frame's top edge brought down onto the visible frame, its height no taller than it.
NSRect constrainedToScreen(NSRect frame, NSRect visible)
{
    if (visible.size.width <= 0 || visible.size.height <= 0)
        return frame;
    const double top = visible.origin.y + visible.size.height;
    frame.size.height = std::min<double>(frame.size.height, visible.size.height);
    if (frame.origin.y + frame.size.height > top)
        frame.origin.y = top - frame.size.height;
    return frame;
}

constexpr UniChar kEscapeCharacter = 0x1B;
const CFStringRef kChooseCaptureViewProportion = CFSTR("chooseCaptureViewProportion:");   // the item's tag: the code
constexpr double kPreviewRedrawSeconds = 0.2;   // the preview is redrawn when it has not drawn for longer

class CaptureView_WX final : public CapturePreviewView {
public:
    CaptureView_WX(NSRect frame, Recorder_WX& recorder) : CapturePreviewView(frame), recorder_(recorder) {}
    bool acceptsFirstResponder() const override { return recorder_.full_screen_mode(); }
    void keyDown(const NSEvent* event) override
    {
        const CFStringRef keys = event ? event->charactersIgnoringModifiers() : nullptr;
        if (keys && CFStringGetLength(keys) > 0 && CFStringGetCharacterAtIndex(keys, 0) == kEscapeCharacter)
            recorder_.setFull_screen_mode(false);
    }
    void rightMouseDown(const NSEvent* event) override
    {
        const NSPoint at = convertPoint_fromView(event->locationInWindow(), nullptr);
        const NSRect box = bounds();
        if (at.x >= box.origin.x && at.y >= box.origin.y && at.x < box.origin.x + box.size.width
            && at.y < box.origin.y + box.size.height)
            platform::popUpContextMenu_forView(recorder_.capture_view_menu(), this);
    }
    // A new size of the picture's rectangle goes into the capture information file at once.
    void setFrame(NSRect frame) override
    {
        CapturePreviewView::setFrame(frame);
        recorder_.bounds_changed();
    }
    void drawRect(NSRect dirtyRect) override
    {
        CapturePreviewView::drawRect(dirtyRect);
        if (hasPicture())
            recorder_.setCapture_view_updated(CFAbsoluteTimeGetCurrent());
    }

private:
    Recorder_WX& recorder_;
};

}  // namespace

CapturePreviewView* Recorder_WX::newPreviewView(NSRect frame)
{
    return new CaptureView_WX(frame, *this);
}

void Recorder_WX::makeCaptureViewMenu()
{
    capture_view_menu_ = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
    for (SInt32 code = 1; code <= 8; ++code) {
        const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(recorderViewRatioText(code)));
        NSMenuItem* item = capture_view_menu_->addItemWithTitle_action_keyEquivalent(title.get(), kChooseCaptureViewProportion, CFSTR(""));
        item->setTag(code);
        item->setTarget(this);
    }
}

bool Recorder_WX::performCaptureViewMenuAction(CFStringRef action, NSObject* sender)
{
    const auto* item = dynamic_cast<const NSMenuItem*>(sender);
    if (!action || !CFEqual(action, kChooseCaptureViewProportion) || !item)
        return false;
    setView_proportions(static_cast<SInt32>(item->tag()));
    return true;
}

void Recorder_WX::update_capture_view()
{
    if (preview_view_ && CFAbsoluteTimeGetCurrent() - capture_view_updated_ > kPreviewRedrawSeconds)
        preview_view_->display();
}

void Recorder_WX::setFull_screen_mode(bool on)
{
    if (on == full_screen_mode() || !preview_view_)
        return;
    NSWindow* home = window();
    if (!on) {
        leaveFullScreen();
        if (home)
            home->makeKeyAndOrderFront();
        return;
    }
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    if (screens.empty() || !home) {
        std::fprintf(stderr, "setFull_screen_mode failed\n");
        return;
    }
    preview_home_frame_ = preview_view_->frame();
    preview_home_mask_ = preview_view_->autoresizingMask();
    preview_view_->retain();
    preview_view_->removeFromSuperview();
    full_screen_window_ = new NSWindow(screens.front().frame, NSWindowStyleMaskBorderless);
    full_screen_window_->setReleasedWhenClosed(false);
    full_screen_window_->setLevel(NSStatusWindowLevel);
    NSWindow_setContentView(full_screen_window_, preview_view_);
    preview_view_->release();
    full_screen_window_->makeKeyAndOrderFront();
    full_screen_window_->makeFirstResponder(preview_view_);
    showPreviewPlacement();
}

void Recorder_WX::leaveFullScreen()
{
    if (!full_screen_window_)
        return;
    preview_view_->retain();
    NSWindow_setContentView(full_screen_window_, nullptr);
    full_screen_window_->close();
    full_screen_window_->release();
    full_screen_window_ = nullptr;
    if (NSView* content = window() ? NSWindow_contentView(window()) : nullptr)
        content->addSubview(preview_view_);
    preview_view_->release();
    preview_view_->setFrame(preview_home_frame_);
    preview_view_->setAutoresizingMask(preview_home_mask_);
    showPreviewPlacement();
}

NSRect recorderPreviewBounds(SInt32 code, NSSize view, NSSize movie, NSRect own)
{
    const double W = view.width;
    const double H = view.height;
    const auto proportioned = [W, H](double wide, double high) {
        if (W >= H * wide / high)
            return NSMakeRect((W - H * wide / high) / 2, 0, H * wide / high, H);
        return NSMakeRect(0, (H - W * high / wide) / 2, W, W * high / wide);
    };
    switch (code) {
    case 1:
        return own;
    case 3:
        return proportioned(4, 3);
    case 4:
        return proportioned(16, 9);
    case 5:
    case 6:
    case 7:
    case 8: {
        if (movie.width <= 0 || movie.height <= 0)
            return NSMakeRect(0, 0, W, H);
        const double width = movie.width * nativeFactor(code);
        const double height = movie.height * nativeFactor(code);
        return NSMakeRect((W - width) / 2, (H - height) / 2, width, height);
    }
    default:
        return NSMakeRect(0, 0, W, H);
    }
}

SInt32 recorderNextPreviewStep(bool larger, NSSize preview, NSSize movie)
{
    if (movie.width <= 0 || movie.height <= 0)
        return 5;
    if (larger) {
        const double s = std::min(preview.width / movie.width, preview.height / movie.height) * 1.001;
        return s < 0.25 ? 6 : s < 0.5 ? 7 : s < 1 ? 5 : 8;
    }
    const double s = std::max(preview.width / movie.width, preview.height / movie.height) * 0.999;
    return s > 2 ? 8 : s > 1 ? 5 : s > 0.5 ? 7 : 6;
}

SInt32 Recorder_WX::storedViewProportions()
{
    const double stored = recorderDefaultsNumber(kViewProportionsKey).value_or(0);
    return stored > 0 ? static_cast<SInt32>(stored) : 1;
}

void Recorder_WX::setView_proportions(SInt32 code)
{
    if (code >= 1 && code <= 8)
        (this->*kProportionSetters[static_cast<size_t>(code - 1)])(true);
}

SInt32 Recorder_WX::proportions() const
{
    return core::isMainThread() ? view_proportions_ : 1;
}

bool Recorder_WX::hasProportion(SInt32 code, const char* name) const
{
    return !recorderRefusedOffMainThread(name) && view_proportions_ == code;
}

bool Recorder_WX::view_camera() const { return hasProportion(1, "view_camera"); }
bool Recorder_WX::view_window() const { return hasProportion(2, "view_window"); }
bool Recorder_WX::view_4x3() const { return hasProportion(3, "view_4x3"); }
bool Recorder_WX::view_16x9() const { return hasProportion(4, "view_16x9"); }
bool Recorder_WX::viewNative() const { return hasProportion(5, "viewNative"); }
bool Recorder_WX::viewNativeQuarter() const { return hasProportion(6, "viewNativeQuarter"); }
bool Recorder_WX::viewNativeHalf() const { return hasProportion(7, "viewNativeHalf"); }
bool Recorder_WX::viewNative2x() const { return hasProportion(8, "viewNative2x"); }

void Recorder_WX::setView_camera(bool on) { chooseShapeProportion(1, on); }
void Recorder_WX::setView_window(bool on) { chooseShapeProportion(2, on); }
void Recorder_WX::setView_4x3(bool on) { chooseShapeProportion(3, on); }
void Recorder_WX::setView_16x9(bool on) { chooseShapeProportion(4, on); }
void Recorder_WX::setViewNative(bool on) { chooseMovieSizeProportion(5, on); }
void Recorder_WX::setViewNativeQuarter(bool on) { chooseMovieSizeProportion(6, on); }
void Recorder_WX::setViewNativeHalf(bool on) { chooseMovieSizeProportion(7, on); }
void Recorder_WX::setViewNative2x(bool on) { chooseMovieSizeProportion(8, on); }

void Recorder_WX::chooseShapeProportion(SInt32 code, bool on)
{
    const NSKeyValueChangeScope change(this, kProportionKeys[static_cast<size_t>(code - 1)]);
    if (on)
        view_proportions_ = code;
    setRecorderDefaultsInteger(kViewProportionsKey, view_proportions_);
    showPreviewPlacement();
}

void Recorder_WX::chooseMovieSizeProportion(SInt32 code, bool on)
{
    const NSKeyValueChangeScope change(this, kProportionKeys[static_cast<size_t>(code - 1)]);
    if (!on)
        return;
    view_proportions_ = code;
    setRecorderDefaultsInteger(kViewProportionsKey, code);
    const NSSize movie = movie_dimensions();
    resizeWindowWithPreviewSize(NSMakeSize(movie.width * nativeFactor(code), movie.height * nativeFactor(code)));
    showPreviewPlacement();
}

void Recorder_WX::showPreviewPlacement()
{
    if (!preview_view_)
        return;
    if (proportions_popup_)
        proportions_popup_->selectItemAtIndex(view_proportions_ - 1);
    if (capture_view_menu_)
        for (NSInteger index = 0; index < capture_view_menu_->numberOfItems(); ++index) {
            NSMenuItem* item = capture_view_menu_->itemAtIndex(index);
            item->setState(item->tag() == view_proportions_ ? NSOnState : NSOffState);
        }
    preview_view_->setFillsBounds(view_proportions_ == 2 || view_proportions_ < 1 || view_proportions_ > 8);
    preview_view_->setProportion(view_proportions_ == 3 ? 4 : view_proportions_ == 4 ? 16 : 0,
                                 view_proportions_ == 3 ? 3 : view_proportions_ == 4 ? 9 : 0);
    const NSRect bounds = recorderPreviewBounds(view_proportions_, preview_view_->bounds().size, movie_dimensions(), NSZeroRect);
    const bool native = nativeFactor(view_proportions_) > 0 && movie_dimensions().width > 0;
    preview_view_->setPictureSize(native ? bounds.size.width : 0, native ? bounds.size.height : 0);
    bounds_changed();
}

NSRect Recorder_WX::previewBounds() const
{
    if (!preview_view_)
        return NSZeroRect;
    return recorderPreviewBounds(view_proportions_, preview_view_->bounds().size, movie_dimensions(), preview_view_->pictureFrame());
}

void Recorder_WX::refreshMovieSize()
{
    if (nativeFactor(view_proportions_) > 0)
        setView_proportions(view_proportions_);
}

void Recorder_WX::increaseMovieSize()
{
    if (preview_view_)
        setView_proportions(recorderNextPreviewStep(true, previewBounds().size, movie_dimensions()));
}

void Recorder_WX::reduceMovieSize()
{
    if (preview_view_)
        setView_proportions(recorderNextPreviewStep(false, previewBounds().size, movie_dimensions()));
}

NSRect recorderResizedWindowFrame(const RecorderWindowResize& resize)
{
    const NSRect& frame = resize.frame;
    const double width = std::clamp<double>(resize.wanted.width - resize.preview.width + frame.size.width, resize.minimum.width,
                                            std::max(resize.minimum.width, resize.maximum.width));
    double height = std::clamp<double>(resize.wanted.height - resize.preview.height + frame.size.height, resize.minimum.height,
                                       std::max(resize.minimum.height, resize.maximum.height));
    double y = frame.origin.y + frame.size.height - height;   // the top edge stays
    if (y < 0) {
        height += y;
        y = 0;
    }
    NSRect placed = constrainedToScreen(NSMakeRect(frame.origin.x, y, width, height), resize.screen);
    if (placed.origin.y != y && NSIntersectsRect(placed, resize.toolbar))
        placed.size.height = resize.toolbar.origin.y - placed.origin.y;
    return placed;
}

NSRect Recorder_WX::toolbarRect()
{
    Rect bounds{};
    if (g_TOOLBAR_is_floating || !g_TOOLBAR_windPtr || GetWindowBounds(g_TOOLBAR_windPtr, kWindowStructureRgn, &bounds) != noErr)
        return NSZeroRect;
    return NSMakeRect(bounds.left, platform::mainScreenHeight() - bounds.bottom, bounds.right - bounds.left, bounds.bottom - bounds.top);
}

void Recorder_WX::resizeWindowWithPreviewSize(NSSize size)
{
    NSWindow* shown = window();
    if (!shown || !preview_view_)
        return;
    const auto frameSize = [shown](NSSize content) {
        return shown->frameRectForContentRect(NSMakeRect(0, 0, content.width, content.height)).size;
    };
    RecorderWindowResize resize;
    resize.frame = shown->frame();
    resize.preview = preview_view_->frame().size;
    resize.wanted = size;
    resize.minimum = frameSize(shown->contentMinSize());
    resize.maximum = frameSize(shown->contentMaxSize());
    resize.screen = visibleFrameOf(resize.frame);
    resize.toolbar = toolbarRect();
    shown->setFrame_display(recorderResizedWindowFrame(resize), true);
}

void Recorder_WX::chooseViewProportions(NSObject*)
{
    const NSInteger item = proportions_popup_ ? proportions_popup_->indexOfSelectedItem() : -1;
    if (item >= 0)
        setView_proportions(static_cast<SInt32>(item) + 1);
}

bool Recorder_WX__toggle_front_full_screen()
{
    Recorder_WX* shown = Recorder_WX::shownRecorder();
    NSWindow* window = shown ? shown->window() : nullptr;
    if (!window || FrontNonFloatingWindow() != window->windowRef_())
        return false;
    shown->setFull_screen_mode(!shown->full_screen_mode());
    return true;
}

bool Recorder_WX__resize_front_preview(SInt32 step)
{
    Recorder_WX* shown = Recorder_WX::shownRecorder();
    NSWindow* window = shown ? shown->window() : nullptr;
    if (!window || FrontNonFloatingWindow() != window->windowRef_())
        return false;
    if (step < 0)
        shown->reduceMovieSize();
    else
        shown->increaseMovieSize();
    return true;
}
