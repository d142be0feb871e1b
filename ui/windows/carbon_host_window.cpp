#include "ui/windows/carbon_host_window.h"

#include "core/drawing_host.h"
#include "core/window_types.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/devices/workspace_notifications.h"
#include "ui/accessibility_groups.h"
#include "ui/beep_silencing_responder.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The types whose windows stand in a host window and draw through it.
constexpr SInt32 kHostedTypes[] = {MOVIE_DISPLAY_WINDOW, TIMELINE_WINDOW, SOURCE_MOVIE_WINDOW,
                                   INSTANCE_EDIT_POPUP_MOVIE_WINDOW, CODE_INPUT_WINDOW};
// The types whose display and drawing go inside one nest of disabled screen updates.
constexpr SInt32 kScreenUpdateNests = 2;

bool isMovieWindowType(SInt32 type)
{
    return type == MOVIE_DISPLAY_WINDOW || type == SOURCE_MOVIE_WINDOW || type == INSTANCE_EDIT_POPUP_MOVIE_WINDOW;
}

RGBColor rgbOf(const NSColor* color)
{
    const auto component = [](CGFloat c) { return static_cast<UInt16>(std::lround(std::clamp(c, 0.0, 1.0) * 65535)); };
    return {component(color->redComponent()), component(color->greenComponent()), component(color->blueComponent())};
}

class DrawingGuard {
public:
    explicit DrawingGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~DrawingGuard() { flag_ = false; }
    DrawingGuard(const DrawingGuard&) = delete;
    DrawingGuard& operator=(const DrawingGuard&) = delete;

private:
    bool& flag_;
};

}  // namespace

// ---- The content view ----

NSView_content__Carbon_replacement_YL::NSView_content__Carbon_replacement_YL(NSRect frame) : NSView(frame) {}

NSView_content__Carbon_replacement_YL::~NSView_content__Carbon_replacement_YL()
{
    if (wakeObserver_)
        NSWorkspace_notificationCenter()->removeObserver(wakeObserver_);
}

void NSView_content__Carbon_replacement_YL::setNeedsDisplay(bool needs)
{
    if (needs && !drawing_)
        displayAsked_ = true;
    NSView::setNeedsDisplay(needs);
}

void NSView_content__Carbon_replacement_YL::setNeedsDisplayInRect(NSRect rect)
{
    if (!drawing_)
        displayAsked_ = true;
    NSView::setNeedsDisplayInRect(rect);
}

void NSView_content__Carbon_replacement_YL::setFrame(NSRect frame)
{
    if (frame.size.width != this->frame().size.width || frame.size.height != this->frame().size.height)
        displayAsked_ = true;
    NSView::setFrame(frame);
}

void NSView_content__Carbon_replacement_YL::drawRect(NSRect dirtyRect)
{
    NSWindow_Carbon_replacement_YL* parent = window_ns_parent_;
    if (!displayAsked_ || drawing_ || !NSWindow::isLive(parent))
        return;
    const SInt32 type = windowType_FB(parent);
    const WindowRef window = parent->windowRef_();
    if (type == TIMELINE_WINDOW && WINDOW__Kind(type).drawingWaits(window))
        return;   // drawn once the scrollers are in place
    displayAsked_ = false;
    const DrawingGuard guard(drawing_);
    switch (type) {
    case MOVIE_DISPLAY_WINDOW:
    case SOURCE_MOVIE_WINDOW:
        fillViewBackgroudInRect(dirtyRect);
        WINDOW__Kind(type).updateWindow(window);
        break;
    case TIMELINE_WINDOW:
    case CODE_INPUT_WINDOW:
        WINDOW__Kind(type).updateWindow(window);
        break;
    case INSTANCE_EDIT_POPUP_MOVIE_WINDOW:
        fillViewBackgroudInRect(dirtyRect);
        break;
    default:
        break;
    }
}

void NSView_content__Carbon_replacement_YL::fillViewBackgroudInRect(NSRect rect)
{
    if (!allowCustomBackgroundColor_ || !NSWindow::isLive(window_ns_parent_))
        return;
    if (!customBackgroundColor_)
        setCustomBackgroundColor(NSColor::blackColor());
    bool made = false;
    NSGraphicsContext* context = window_ns_parent_->get_cached_NSGraphicsContext(made);
    if (CGContextRef cg = context ? context->CGContext() : nullptr) {
        const NSColor* colour = customBackgroundColor_.get();
        CGContextSetRGBFillColor(cg, colour->redComponent(), colour->greenComponent(), colour->blueComponent(),
                                 colour->alphaComponent());
        CGContextFillRect(cg, convertRect_toView(rect, nullptr));
    }
    window_ns_parent_->finish_cached_NSGraphicsContext(made);
    NSView::drawRect(rect);
}

void NSView_content__Carbon_replacement_YL::drawContentViewWithColor(NSColor* color)
{
    allowCustomBackgroundColor_ = true;
    setCustomBackgroundColor(color);
    setNeedsDisplay(true);
}

bool NSView_content__Carbon_replacement_YL::isParentMovieWindow() const
{
    return NSWindow::isLive(window_ns_parent_) && isMovieWindowType(windowType_FB(window_ns_parent_));
}

void NSView_content__Carbon_replacement_YL::set_window_ns_parent(NSWindow_Carbon_replacement_YL* window)
{
    window_ns_parent_ = window;
    if (!isParentMovieWindow() || wakeObserver_)
        return;
    wakeObserver_ = NSWorkspace_notificationCenter()->addObserver(
        NSWorkspaceDidWakeNotification, nullptr, [this](const NSNotification& notice) { wakeUpFromSleep(notice); });
}

void NSView_content__Carbon_replacement_YL::wakeUpFromSleep(const NSNotification&)
{
    const CFRef<NSView*> kept = CFRef<NSView*>::retain(this);
    dispatch_async_main([kept] { kept->setNeedsDisplay(true); });
}

NSWindow_Carbon_replacement_YL::NSWindow_Carbon_replacement_YL(NSRect contentRect, NSWindowStyleMask style)
    : NSWindow(contentRect, style)
{
}

NSWindow_Carbon_replacement_YL::NSWindow_Carbon_replacement_YL(double contentWidth, double contentHeight)
    : NSWindow(contentWidth, contentHeight)
{
}

NSWindow_Carbon_replacement_YL::~NSWindow_Carbon_replacement_YL()
{
    if (c_main_content_NSView_)
        c_main_content_NSView_->set_window_ns_parent(nullptr);
}

WindowRef WINDOW__Create_Carbon_Host_Window(const Rect& bounds, NSWindowStyleMask style)
{
    const CGFloat flip = platform::mainScreenHeight();
    const NSRect content = NSMakeRect(bounds.left, flip - bounds.bottom, std::max(0, bounds.right - bounds.left),
                                      std::max(0, bounds.bottom - bounds.top));
    auto* host = new NSWindow_Carbon_replacement_YL(content, style);
    host->setCarbonClass(kDocumentWindowClass);
    host->setReleasedWhenClosed(false);
    return host->windowRef_();
}

NSWindow_Carbon_replacement_YL* NSWindow_Carbon_replacement_YL::of(WindowRef window)
{
    return dynamic_cast<NSWindow_Carbon_replacement_YL*>(NSWindow::fromWindowRef(window));
}

SInt32 NSWindow_Carbon_replacement_YL::set_up_nswindow()
{
    const SInt32 type = windowType_FB(this);
    if (KQAccessibility::validForAutomateTesting())
        WINDOW__Kind(type == TIMELINE_WINDOW || type == SOURCE_MOVIE_WINDOW ? type : MOVIE_DISPLAY_WINDOW)
            .scheduleAccessibility(this);
    c_horizontal_scroller_ = CFRef<NSScroller*>();
    c_DRAG_secondary_current_NSGraphicsContext = nullptr;
    dont_show_window_yet_ = 0;
    c_vertical_scroller_ = CFRef<NSScroller*>();
    p_current_CGContextRef = nullptr;
    p_current_NSGraphicsContext = nullptr;
    p_context_balance_check = 0;
    setDelegate(this);
    setNextResponder(KQBeepSilencingResponder::defaultBeepSilencingResponder());
    setReleasedWhenClosed(true);

    NSView* platformContent = NSWindow_contentView(this);
    if (!platformContent) {
        const NSRect content = contentRectForFrameRect(frame());
        const auto made = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, content.size.width, content.size.height)));
        NSWindow_setContentView(this, made.get());
        platformContent = made.get();
    }
    c_main_content_NSView_ = CFRef<NSView_content__Carbon_replacement_YL*>::adopt(
        new NSView_content__Carbon_replacement_YL(platformContent->frame()));
    platformContent->addSubview(c_main_content_NSView_.get());
    const NSInteger number = windowNumber();
    dispatch_async_main([number] {
        if (auto* host = dynamic_cast<NSWindow_Carbon_replacement_YL*>(NSWindow::windowWithWindowNumber(number)))
            host->asyncUpdatingBackgroundColor();
    });
    c_main_content_NSView_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    c_main_content_NSView_->set_window_ns_parent(this);
    set_up_custom_buttons();
    set_up_scrolling_controls();
    return 0;
}

void NSWindow_Carbon_replacement_YL::set_up_custom_buttons()
{
    const SInt32 type = windowType_FB(this);
    if (type == TIMELINE_WINDOW || type == SOURCE_MOVIE_WINDOW)
        WINDOW__Kind(type).setUpCustomButtons(windowRef_());
}

SInt32 NSWindow_Carbon_replacement_YL::set_up_scrolling_controls()
{
    if (windowType_FB(this) == TIMELINE_WINDOW)
        WINDOW__Kind(TIMELINE_WINDOW).setUpScrollingControls(windowRef_());
    return 0;
}

void NSWindow_Carbon_replacement_YL::SCROLL_BAR__respond(NSScroller* sender)
{
    if (sender && windowType_FB(this) == TIMELINE_WINDOW)
        WINDOW__Kind(TIMELINE_WINDOW).scrollerAction(windowRef_(), sender);
}

bool NSWindow_Carbon_replacement_YL::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (action && CFEqual(action, CFSTR("SCROLL_BAR__respond:"))) {
        SCROLL_BAR__respond(dynamic_cast<NSScroller*>(sender));
        return true;
    }
    return NSWindow::tryToPerform_with(action, sender);
}

void NSWindow_Carbon_replacement_YL::asyncUpdatingBackgroundColor()
{
    const SInt32 type = windowType_FB(this);
    if (isMovieWindowType(type)) {
        if (c_main_content_NSView_)
            c_main_content_NSView_->drawContentViewWithColor(NSColor::blackColor());
    } else {
        setContentColor(rgbOf(type == TIMELINE_WINDOW ? NSColor::windowBackgroundColor() : NSColor::blackColor()));
    }
}

void NSWindow_Carbon_replacement_YL::displayIfNeeded()
{
    const SInt32 type = windowType_FB(this);
    const bool nested = type == TIMELINE_WINDOW || type == SPREAD_SHEET_WINDOW;
    if (nested)
        Disable_Screen_Updates(kScreenUpdateNests);
    NSWindow::displayIfNeeded();
    draw_Content();
    if (nested)
        Enable_Screen_Updates(kScreenUpdateNests);
}

SInt32 NSWindow_Carbon_replacement_YL::draw_Content()
{
    const SInt32 type = windowType_FB(this);
    if (type == TIMELINE_WINDOW && WINDOW__Kind(type).drawingWaits(windowRef_()))
        return 0;
    if (std::find(std::begin(kHostedTypes), std::end(kHostedTypes), type) != std::end(kHostedTypes))
        WINDOW__Kind(type).updateWindow(windowRef_());
    return 0;
}

void NSWindow_Carbon_replacement_YL::dirty_main_content_NSView()
{
    if (NSView* content = c_main_content_NSView_ ? c_main_content_NSView_.get() : NSWindow_contentView(this))
        content->setNeedsDisplay(true);
}

void NSWindow_Carbon_replacement_YL::seFrame_Reset_QuickDraw_coordiantes()
{
    NSRect wider = frame();
    wider.size.width += 1;
    setFrame_display(wider, false);
    wider.size.width -= 1;
    setFrame_display(wider, false);
}

NSGraphicsContext* NSWindow_Carbon_replacement_YL::get_cached_NSGraphicsContext(bool& created)
{
    created = false;
    if (p_current_NSGraphicsContext)
        return p_current_NSGraphicsContext;
    p_current_NSGraphicsContext = NS_CONTEXT_START_new_local(this);
    if (!p_current_NSGraphicsContext)
        return nullptr;
    CFRetain(p_current_NSGraphicsContext);   // kept past the pool until its finish
    ++p_context_balance_check;
    created = true;
    return p_current_NSGraphicsContext;
}

void NSWindow_Carbon_replacement_YL::finish_cached_NSGraphicsContext(bool created)
{
    if (!created)
        return;
    if (p_current_NSGraphicsContext) {
        NS_CONTEXT_end_local(this, p_current_NSGraphicsContext);
        CFRelease(p_current_NSGraphicsContext);
    }
    p_current_NSGraphicsContext = nullptr;
    --p_context_balance_check;
}

CGContextRef NSWindow_Carbon_replacement_YL::get_cached_cgContext(bool& created)
{
    created = false;
    if (p_current_CGContextRef)
        return p_current_CGContextRef;
    NSGraphicsContext* none = nullptr;
    CGFloat height = 0;
    QDX_CTX__Start_Contexts_for_Window(nullptr, windowRef_(), none, p_current_CGContextRef, height);
    if (!p_current_CGContextRef)
        return nullptr;
    ++p_context_balance_check;
    created = true;
    return p_current_CGContextRef;
}

void NSWindow_Carbon_replacement_YL::finish_cgContext(bool created)
{
    if (!created)
        return;
    if (p_current_CGContextRef)
        QDX_CTX__End_Contexts_for_Window(nullptr, windowRef_(), nullptr, p_current_CGContextRef);
    p_current_CGContextRef = nullptr;
    --p_context_balance_check;
}

NSGraphicsContext* NSWindow_Carbon_replacement_YL::get_new_NSGraphicsContext()
{
    NSGraphicsContext* context = NS_CONTEXT_START_new_local(this);
    if (context)
        ++p_new_context_balance_check;
    return context;
}

void NSWindow_Carbon_replacement_YL::finish_new_NSGraphicsContext(NSGraphicsContext* context)
{
    if (context)
        NS_CONTEXT_end_local(this, context);
    --p_new_context_balance_check;
}
