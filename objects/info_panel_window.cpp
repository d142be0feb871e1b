#include "objects/info_panel_window.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/window_frames.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr CGFloat kLargest = std::numeric_limits<float>::max();
constexpr NSSize kLargestSize{kLargest, kLargest};

// Observation contexts, compared by identity.
char KVO_CONTEXT_isResizable;
char KVO_CONTEXT_minSize;
char KVO_CONTEXT_maxSize;
char KVO_CONTEXT_inspectorTitle;
char KVO_CONTEXT_windowLevel;

struct ObservedValue {
    CFStringRef key;
    void* context;
};
const ObservedValue kObservedValues[] = {
    {CFSTR("isResizable"), &KVO_CONTEXT_isResizable},
    {CFSTR("minSize"), &KVO_CONTEXT_minSize},
    {CFSTR("maxSize"), &KVO_CONTEXT_maxSize},
    {CFSTR("inspectorTitle"), &KVO_CONTEXT_inspectorTitle},
    {CFSTR("windowLevel"), &KVO_CONTEXT_windowLevel},
};

// The visible area of the screen that suits the window best (null: the first screen).
const platform::ScreenFrames* screenOf(NSWindow* window, std::vector<platform::ScreenFrames>& screens)
{
    screens = platform::screens().screens();
    const SInt32 best = SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(window);
    return best >= 0 && best < static_cast<SInt32>(screens.size()) ? &screens[static_cast<std::size_t>(best)] : nullptr;
}

// The mode's limits fit a resizable panel: the first failing rule is reported.
bool limitsAreSound(NSSize min, NSSize max)
{
    if (!(min.width <= max.width)) {
        core::cocoa::assertionFailed("minSize.width <= maxSize.width");
        return false;
    }
    if (!(min.height <= max.height)) {
        core::cocoa::assertionFailed("minSize.height <= maxSize.height");
        return false;
    }
    if (!(min.width > 0 && min.height > 0)) {
        core::cocoa::assertionFailed("minSize.width > 0 && minSize.height > 0");
        return false;
    }
    if (!(max.width > 0 && max.height > 0)) {
        core::cocoa::assertionFailed("maxSize.width > 0 && maxSize.height > 0");
        return false;
    }
    return true;
}

}  // namespace

KQEmptyInspectorMode::KQEmptyInspectorMode(NSWindow* window) : _window(CFRef<NSWindow*>::retain(window)) {}

KQEmptyInspectorMode::~KQEmptyInspectorMode()
{
    stopTimer();
}

void KQEmptyInspectorMode::loadView()
{
    const auto text = CFRef<NSTextView*>::adopt(new NSTextView(NSMakeRect(0, 0, 300, 120)));
    text->setDrawsBackground(false);
    text->setEditable(false);
    text->setSelectable(false);
    text->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    _textView = text.get();
    setView(text.get());
}

void KQEmptyInspectorMode::stopTimer()
{
    if (_timer)
        _timer->invalidate();
    _timer = {};
}

void KQEmptyInspectorMode::modeWillShow()
{
    stopTimer();
    _timer = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(2.0, true, [this](NSTimer* timer) { update(timer); }));
    update(_timer.get());
}

void KQEmptyInspectorMode::modeWasHidden()
{
    stopTimer();
}

void KQEmptyInspectorMode::update(NSTimer*)
{
    view();
    CFStringRef title = _window ? _window->title() : nullptr;
    if (!title || CFStringGetLength(title) == 0)
        title = CFSTR("?");
    if (_lastWindowTitle && CFEqual(_lastWindowTitle.get(), title))
        return;
    _lastWindowTitle = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, title));
    const std::string message = CFStringToUTF8(KQTranslate(CFSTR("Inspector not available for window:"), nullptr)) + "\n" +
                                CFStringToUTF8(title);
    _textView->setString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(message)).get());
    _textView->setAlignment(NSTextAlignmentCenter);
}

// The panel.

KQInspectorWindow* KQInspectorWindow::sharedInspectorWindow()
{
    static KQInspectorWindow* const shared = [] {
        auto* panel = new KQInspectorWindow;
        const CFStringRef name = CFSTR("GZ.sharedInspectorWindow.frame");
        panel->placeClearOfCodeButtons_ = !NSWindow_frameStoredUnderName(name);
        panel->setFrameAutosaveName(name);
        panel->startTrackingResponderChain();
        return panel;
    }();
    return shared;
}

NSInteger KQInspectorWindow::defaultWindowLevel()
{
    return NSFloatingWindowLevel;
}

// A panel, not a document window: no menu bar of its own.
KQInspectorWindow::KQInspectorWindow()
    : NSWindow(NSMakeRect(0, 0, 300, 300), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskResizable |
                                               NSWindowStyleMaskUtilityWindow),
      _appIsActive(!NSApp || NSApp->isActive())
{
    const auto content = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 300, 300)));
    NSWindow_setContentView(this, content.get());
    setHidesOnDeactivate(true);
    setReleasedWhenClosed(false);
    setLevel(defaultWindowLevel());
    WINDOW_LIST_PRV__Add_Window(this, INSPECTOR_WINDOW, nullptr, INSPECTOR_WINDOW);
    NSWindow_center(this);
}

KQInspectorWindow::~KQInspectorWindow()
{
    for (NSNotificationCenter::Token token : observers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    tearDownCurrentMode();
}

void KQInspectorWindow::startTrackingResponderChain()
{
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    auto follow = [this](const NSNotification& notification) { updateFocusOwner(&notification); };
    observers_.push_back(center->addObserver(NSWindowDidBecomeMainNotification, nullptr, follow));
    observers_.push_back(center->addObserver(NSWindowDidBecomeKeyNotification, nullptr, follow));
    observers_.push_back(center->addObserver(NSApplicationWillResignActiveNotification, nullptr,
                                             [this](const NSNotification& n) { appWillResignActive(n); }));
    observers_.push_back(center->addObserver(NSApplicationDidBecomeActiveNotification, nullptr,
                                             [this](const NSNotification& n) { appDidBecomeActive(n); }));
}

// Following the focus.

void KQInspectorWindow::updateFocusOwner()
{
    updateFocusOwner(nullptr);
}

void KQInspectorWindow::updateFocusOwner(const NSNotification* notification)
{
    if (!_appIsActive || (notification && !isVisible()))
        return;
    KQInspectorFocusResponder* target = NSApp ? NSApp->targetForAction<KQInspectorFocusResponder>() : nullptr;
    setFocusOwner(target ? target->inspectorFocusOwner() : nullptr);
}

void KQInspectorWindow::appWillResignActive(const NSNotification&)
{
    _appIsActive = false;
}

void KQInspectorWindow::appDidBecomeActive(const NSNotification& notification)
{
    const CFRef<NSWindow*> keepAlive = CFRef<NSWindow*>::retain(this);
    const NSNotification later(notification.name(), notification.object(), nullptr);
    dispatch_async_main([this, keepAlive, later] {
        _appIsActive = true;
        updateFocusOwner(&later);
    });
}

void KQInspectorWindow::setFocusOwner(NSObject* owner)
{
    if (owner == _focusOwner.get())
        return;
    auto* newOwner = dynamic_cast<KQInspectorFocusOwner*>(owner);
    if (owner && !newOwner) {
        core::cocoa::assertionFailed("[owner conformsToProtocol:@protocol(KQInspectorFocusOwner)]");
        owner = nullptr;
        if (!_focusOwner)
            return;
    }
    const CFRef<NSObject*> oldObject = _focusOwner;
    auto* oldOwner = dynamic_cast<KQInspectorFocusOwner*>(oldObject.get());
    if (oldOwner)
        oldOwner->willLoseFocusOfInspector(this);
    setMode(newOwner ? newOwner->willGainFocusOfInspector(this) : nullptr);
    _focusOwner = CFRef<NSObject*>::retain(owner);
    if (newOwner)
        newOwner->didGainFocusOfInspector(this);
    if (oldOwner)
        oldOwner->didLoseFocusOfInspector(this);
    if (!_focusOwner) {
        const auto empty = CFRef<KQEmptyInspectorMode*>::adopt(new KQEmptyInspectorMode(NSWindow::mainWindow()));
        setMode(empty.get());
    }
}

// Modes.

void KQInspectorWindow::setMode(KQInspectorMode* mode)
{
    if (mode == m_mode.get())
        return;
    const CFRef<KQInspectorMode*> keep = CFRef<KQInspectorMode*>::retain(mode);
    tearDownCurrentMode();
    m_mode = keep;
    setUpCurrentMode();
    if (NSView* content = NSWindow_contentView(this))
        content->setNeedsDisplay(true);
}

void KQInspectorWindow::tearDownCurrentMode()
{
    if (!m_mode)
        return;
    const CFRef<KQInspectorMode*> mode = m_mode;
    if (isVisible())
        mode->modeWillHide();
    for (const ObservedValue& value : kObservedValues)
        removeObserver_forKeyPath_context(mode.get(), this, value.key, value.context);
    if (NSView* content = NSWindow_contentView(this)) {
        for (NSView* subview : std::vector<NSView*>(content->subviews()))
            subview->removeFromSuperview();
    }
    if (isVisible())
        mode->modeWasHidden();
    m_mode = {};
}

void KQInspectorWindow::setUpCurrentMode()
{
    if (!m_mode)
        return;
    const CFRef<KQInspectorMode*> mode = m_mode;
    if (isVisible())
        mode->modeWillShow();
    const NSRect rect = resizeWindowForNewMode(mode.get());
    NSView* view = mode->view();
    if (view) {
        if (!(rect == NSMakeRect(0, 0, 0, 0)))
            view->setFrame(rect);
        view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
        if (NSView* content = NSWindow_contentView(this))
            content->addSubview(view);
    }
    if (isVisible())
        mode->modeDidShow();
    for (const ObservedValue& value : kObservedValues)
        addObserver_forKeyPath_options_context(mode.get(), this, value.key, NSKeyValueObservingOptionInitial, value.context);
}

NSRect KQInspectorWindow::resizeWindowForNewMode(KQInspectorMode* mode)
{
    NSRect content = contentRectForFrameRect(frame());
    NSView* view = mode->view();
    NSSize size{};
    if (isVisible() && mode->isResizable()) {
        const NSSize min = mode->minSize();
        const NSSize max = mode->maxSize();
        if (!limitsAreSound(min, max))
            return NSMakeRect(0, 0, 0, 0);
        size.width = std::min(std::max(content.size.width, min.width), max.width);
        size.height = std::min(std::max(content.size.height, min.height), max.height);
    } else if (view) {
        size = view->frame().size;
    }
    if (view && !(view->frame() == NSMakeRect(0, 0, size.width, size.height)))
        view->setFrame(NSMakeRect(0, 0, size.width, size.height));
    if (!(size == content.size)) {
        content.origin.y += content.size.height - size.height;
        content.size = size;
        std::vector<platform::ScreenFrames> screens;
        setFrame_display(ConstrainFrameRectToScreen_XB(frameRectForContentRect(content), screenOf(this, screens), true), true);
    }
    return NSMakeRect(0, 0, contentRectForFrameRect(frame()).size.width, contentRectForFrameRect(frame()).size.height);
}

void KQInspectorWindow::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject* object, CFDictionaryRef,
                                                                       void* context)
{
    auto* mode = dynamic_cast<KQInspectorMode*>(object);
    if (!mode)
        return;
    if (context == &KVO_CONTEXT_isResizable)
        followResizable();
    else if (context == &KVO_CONTEXT_minSize && mode->isResizable())
        setContentMinSize(mode->minSize());
    else if (context == &KVO_CONTEXT_maxSize && mode->isResizable())
        setContentMaxSize(mode->maxSize());
    else if (context == &KVO_CONTEXT_inspectorTitle)
        setTitle(mode->inspectorTitle());
    else if (context == &KVO_CONTEXT_windowLevel)
        setLevel(mode->windowLevel());
}

void KQInspectorWindow::followResizable()
{
    const bool resizable = m_mode && m_mode->isResizable();
    setShowsResizeIndicator(resizable);
    if (resizable) {
        setContentMinSize(m_mode->minSize());
        setContentMaxSize(m_mode->maxSize());
        setContentResizeIncrements(NSMakeSize(1, 1));
        setStyleMask(styleMask() | NSWindowStyleMaskResizable);
    } else {
        setContentMinSize(NSMakeSize(0, 0));
        setContentMaxSize(kLargestSize);
        setContentResizeIncrements(kLargestSize);
        setStyleMask(styleMask() & ~NSWindowStyleMaskResizable);
    }
}

// Screen and ordering.

NSRect KQInspectorWindow::constrainFrameRect_toScreen(NSRect frame, const platform::ScreenFrames* screen) const
{
    return ConstrainFrameRectToScreen_XB(frame, screen, false);
}

void KQInspectorWindow::orderWindow_relativeTo(NSWindowOrderingMode place, NSInteger otherWindowNumber)
{
    const bool wasVisible = isVisible();
    if (place != NSWindowOut && !wasVisible) {
        updateFocusOwner(nullptr);
        if (m_mode)
            m_mode->modeWillShow();
        std::vector<platform::ScreenFrames> screens;
        const NSRect constrained = constrainFrameRect_toScreen(frame(), screenOf(this, screens));
        if (!(constrained == frame()))
            setFrame_display(constrained, true);
    }
    NSWindow::orderWindow_relativeTo(place, otherWindowNumber);
    if (place == NSWindowOut && wasVisible && m_mode)
        m_mode->modeWasHidden();
}

void KQInspectorWindow::orderFront()
{
    if (std::exchange(placeClearOfCodeButtons_, false))
        WINDOW__Place_Clear_Of_Code_Buttons(this, false);
    orderWindow_relativeTo(NSWindowAbove, 0);
}

void KQInspectorWindow::orderOut()
{
    orderWindow_relativeTo(NSWindowOut, 0);
}

void KQInspectorWindow::orderBack()
{
    orderWindow_relativeTo(NSWindowBelow, 0);
}

void KQInspectorWindow::close()
{
    if (!NSWindow::isLive(this))
        return;
    if (NSWindowDelegate* watcher = delegate())
        watcher->windowWillClose(this);
    WINDOW_LIST_PRV__Remove_Window(this);
    NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowWillCloseNotification, static_cast<const void*>(this));
    orderOut();
}
