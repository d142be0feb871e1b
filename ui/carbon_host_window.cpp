#include "ui/carbon_host_window.h"

#include "core/drawing_host.h"
#include "core/window_types.h"
#include "platform/appkit/screen_service.h"
#include "platform/appkit/view.h"
#include "ui/window_kind.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <iterator>

namespace {

// The types whose windows stand in a host window and draw through it.
constexpr SInt32 kHostedTypes[] = {MOVIE_DISPLAY_WINDOW, TIMELINE_WINDOW, SOURCE_MOVIE_WINDOW,
                                   INSTANCE_EDIT_POPUP_MOVIE_WINDOW, CODE_INPUT_WINDOW};

}  // namespace

NSWindow_Carbon_replacement_YL::NSWindow_Carbon_replacement_YL(NSRect contentRect, NSWindowStyleMask style)
    : NSWindow(contentRect, style)
{
}

NSWindow_Carbon_replacement_YL::NSWindow_Carbon_replacement_YL(double contentWidth, double contentHeight)
    : NSWindow(contentWidth, contentHeight)
{
}

NSWindow_Carbon_replacement_YL::~NSWindow_Carbon_replacement_YL() = default;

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

SInt32 NSWindow_Carbon_replacement_YL::draw_Content()
{
    const SInt32 type = windowType_FB(this);
    if (std::find(std::begin(kHostedTypes), std::end(kHostedTypes), type) != std::end(kHostedTypes))
        WINDOW__Kind(type).updateWindow(windowRef_());
    return 0;
}

void NSWindow_Carbon_replacement_YL::dirty_main_content_NSView()
{
    if (NSView* content = NSWindow_contentView(this))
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
