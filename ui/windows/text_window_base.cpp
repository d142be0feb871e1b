#include "ui/windows/text_window_base.h"

#include "core/window_calls.h"
#include "core/window_types.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"
#include "platform/appkit/views/view.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/pasteboard_types.h"
#include "ui/text_view_clipboard.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The strip along the bottom of a text window: erased, with the grow box at its right. Dragging
// the box resizes the window from its top left corner, never below the smallest size.
class GrowStripView : public NSView {
public:
    explicit GrowStripView(NSRect frame) : NSView(frame) {}

    void drawRect(NSRect) override
    {
        NSGraphicsContext* current = NSGraphicsContext::currentContext();
        CGContextRef context = current ? current->CGContext() : nullptr;
        const NSRect all = bounds();
        CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        CGContextFillRect(context, all);
        const CGFloat side = BASE_TEXT_Class::kGrowBoxSide;
        const CGRect box = CGRectMake(all.size.width - side, 0, side, side);
        CGContextSetRGBFillColor(context, 0.87, 0.87, 0.87, 1);
        CGContextFillRect(context, box);
        CGContextSetRGBStrokeColor(context, 0.3, 0.3, 0.3, 1);
        CGContextStrokeRect(context, CGRectMake(box.origin.x + 0.5, 0.5, side - 1, side - 1));
        CGContextStrokeRect(context, CGRectMake(box.origin.x + 3.5, 3.5, 6, 6));
        CGContextStrokeRect(context, CGRectMake(box.origin.x + 3.5, 3.5, 9, 9));
    }

    void mouseDown(const NSEvent*) override
    {
        if (NSWindow* host = window()) {
            start_ = NSEvent::mouseLocation();
            startFrame_ = host->frame();
        }
    }

    void mouseDragged(const NSEvent*) override
    {
        NSWindow* host = window();
        if (!host || startFrame_.size.width <= 0)
            return;
        const NSPoint now = NSEvent::mouseLocation();
        const NSRect content = host->contentRectForFrameRect(startFrame_);
        const CGFloat width = std::max<CGFloat>(content.size.width + now.x - start_.x, BASE_TEXT_Class::kMinimumWidth);
        const CGFloat height = std::max<CGFloat>(content.size.height - (now.y - start_.y), BASE_TEXT_Class::kMinimumHeight);
        const CGFloat top = content.origin.y + content.size.height;
        host->setFrame_display(host->frameRectForContentRect(NSMakeRect(content.origin.x, top - height, width, height)), true);
    }

private:
    NSPoint start_{0, 0};
    NSRect startFrame_{{0, 0}, {0, 0}};
};

// The content of a text window: a change of its size scrolls the text back to its first line.
class TextWindowContentView : public NSView {
public:
    TextWindowContentView(NSRect frame, std::function<void()> resized) : NSView(frame), resized_(std::move(resized)) {}

    void resizeSubviewsWithOldSize(NSSize oldSize) override
    {
        NSView::resizeSubviewsWithOldSize(oldSize);
        resized_();
    }

private:
    std::function<void()> resized_;
};

// The ribbon of a plain text window: grey 50000, "base text window" in bold and ":  base" in
// 9-point plain text centred (from x 5 at least) with the baseline 12 below the top, and a black
// line along its bottom.
class PlainTextRibbonView : public NSView {
public:
    explicit PlainTextRibbonView(NSRect frame) : NSView(frame) {}

    void drawRect(NSRect) override
    {
        NSGraphicsContext* current = NSGraphicsContext::currentContext();
        CGContextRef context = current ? current->CGContext() : nullptr;
        const NSRect all = bounds();
        constexpr CGFloat kGrey = 50000.0 / 65535.0;
        CGContextSetRGBFillColor(context, kGrey, kGrey, kGrey, 1);
        CGContextFillRect(context, all);
        const CGTextStyle bold{9, false, true};
        const CGTextStyle plain{9, false, false};
        const CGFloat width = CGTextMeasure(CFSTR("base text window"), bold).width + CGTextMeasure(CFSTR(":  base"), plain).width;
        const CGFloat baseline = all.size.height - 12;
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGFloat x = std::max<CGFloat>(5, (all.size.width - width) / 2);
        x += CGContextShowTextAtPoint(context, CFSTR("base text window"), bold, CGPointMake(x, baseline));
        CGContextShowTextAtPoint(context, CFSTR(":  base"), plain, CGPointMake(x, baseline));
        CGContextFillRect(context, CGRectMake(0, 0, all.size.width, 1));
    }
};

// A plain text window: the base with its default ribbon, deleted with its window.
class Plain_Text_Window final : public BASE_TEXT_Class {
public:
    bool Create(const Rect& bounds)
    {
        return Initialise_Text_Window(bounds, BASE_TEXT_WINDOW, CFSTR("Base text window"),
                                      [](NSRect frame) { return new PlainTextRibbonView(frame); });
    }
    void windowWillClose(NSWindow* window) override
    {
        Forget_Closing_Window(window);
        delete this;
    }
};

constexpr SInt16 kScreenInset = 40;
constexpr SInt16 kBelowToolbar = 23;
constexpr SInt16 kPlainWidth = 300;

}  // namespace

BASE_TEXT_Class::~BASE_TEXT_Class()
{
    WINDOW_LIST_PRV__Dispose_Owned_Window(c_window);
}

BASE_TEXT_Class* BASE_TEXT_Class::of(WindowRef window)
{
    return static_cast<BASE_TEXT_Class*>(Object_Ptr_BASE(window, BASE_TEXT_WINDOW));
}

bool BASE_TEXT_Class::Initialise_Text_Window(const Rect& bounds, SInt32 fullType, CFStringRef title,
                                             const std::function<NSView*(NSRect frame)>& makeRibbon)
{
    WindowRef made = nullptr;
    std::ignore = CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowResizableAttribute, &bounds, &made);
    NSWindow* host = NSWindow::fromWindowRef(made);
    if (!host)
        return false;
    c_window = made;
    host->setDelegate(this);
    host->setContentMinSize(NSMakeSize(kMinimumWidth, kMinimumHeight));
    WINDOW_LIST_PRV__Add_Window(c_window, BASE_TEXT_WINDOW, this, fullType);
    std::ignore = SetWindowTitleWithCFString(c_window, title);

    const CGFloat width = bounds.right - bounds.left;
    const CGFloat height = bounds.bottom - bounds.top;
    const CGFloat ribbon = c_ribbon_height;
    const auto content = CFRef<NSView*>::adopt(new TextWindowContentView(NSMakeRect(0, 0, width, height), [this] {
        if (c_text_view)
            c_text_view->setVerticalScrollOffset(0);
    }));
    content->setAutoresizesSubviews(true);
    c_ribbon = CFRef<NSView*>::adopt(makeRibbon(NSMakeRect(0, height - ribbon, width, ribbon)));
    c_ribbon->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);
    content->addSubview(c_ribbon.get());
    const CGFloat strip = kGrowBoxSide;
    c_text_view = CFRef<NSTextView*>::adopt(
        new NSTextView(NSMakeRect(0, strip, width, std::max<CGFloat>(height - ribbon - strip, 0))));
    c_text_view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    c_text_view->setAutohidesScrollers(false);
    content->addSubview(c_text_view.get());
    c_grow_strip = CFRef<NSView*>::adopt(new GrowStripView(NSMakeRect(0, 0, width, strip)));
    c_grow_strip->setAutoresizingMask(NSViewWidthSizable | NSViewMaxYMargin);
    content->addSubview(c_grow_strip.get());
    NSWindow_setContentView(host, content.get());
    Set_All_Text_To_Size(kInitialTextSize);
    return true;
}

void BASE_TEXT_Class::Set_All_Text_To_Size(SInt16 size)
{
    if (c_text_view)
        c_text_view->setFontSize(size);
}

void BASE_TEXT_Class::Invalidate_Ribbon()
{
    if (c_ribbon)
        c_ribbon->setNeedsDisplay(true);
}

void BASE_TEXT_Class::Forget_Closing_Window(NSWindow* window)
{
    WINDOW_LIST_PRV__Forget_Closing_Window(window, c_window);
}

void BASE_TEXT_Class::Do_Copy()
{
    if (c_text_view)
        TEXT_VIEW__Copy_Selection(*c_text_view);
}

void BASE_TEXT_Class::Do_Cut()
{
    if (!c_text_view)
        return;
    Will_Change_Text_From_Clipboard();
    TEXT_VIEW__Cut_Selection(*c_text_view);
}

void BASE_TEXT_Class::Do_Paste()
{
    if (!c_text_view)
        return;
    Will_Change_Text_From_Clipboard();
    const CFRef<CFStringRef> pasted = Copy_Scrap_Text();
    if (!pasted)
        return;
    if (CFStringGetLength(c_text_view->string()) + CFStringGetLength(pasted.get()) > kMaximumTextLength) {
        NSBeep();
        return;
    }
    c_text_view->replaceRange(c_text_view->selectedRange(), pasted.get());
}

CFRef<CFStringRef> Menu_List_As_Editor_Text(const std::string& list)
{
    std::string shown = list;
    std::replace(shown.begin(), shown.end(), '\r', '\n');
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(shown));
}

std::string Menu_List_From_Editor_Text(CFStringRef shown)
{
    std::string list = CFStringToUTF8(shown);
    std::replace(list.begin(), list.end(), '\n', '\r');
    if (!list.empty() && list.back() != '\r')
        list += '\r';
    return list;
}

SInt32 Create_new_BASE_TEXT_Class_Window()
{
    Rect bounds = Get_Available_Window_Position_Rect_Main_Screen();
    bounds.left = static_cast<SInt16>(bounds.left + kScreenInset);
    bounds.bottom = static_cast<SInt16>(bounds.bottom - kScreenInset);
    bounds.top = static_cast<SInt16>(Get_ToolBar_bottom_Global() + kBelowToolbar);
    bounds.right = static_cast<SInt16>(bounds.left + kPlainWidth);
    NSCursor::arrowCursor()->set();
    auto window = std::make_unique<Plain_Text_Window>();
    if (!window->Create(bounds))
        return 0;
    Plain_Text_Window* shown = window.release();
    NSWindow::fromWindowRef(shown->window())->orderFront();
    SelectWindow_(shown->window());
    return 0;
}
