#include "moviemaking/outputs/linked_output_window.h"

#include "core/window_types.h"
#include "moviemaking/outputs/output_document_window.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/string.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <string>

namespace {

constexpr SInt16 kLinkedTop = 23 + 22;
constexpr SInt16 kWidthOnScreen = 500;
constexpr SInt16 kWidthOffScreen = 200;
constexpr SInt16 kLinkedBottom = 350;
constexpr CGFloat kMinimumWidth = 600;
constexpr CGFloat kMinimumHeight = 60;
constexpr CGPoint kContentTextAt{70, 150};

CFRef<CFStringRef> linkedText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

CGRect linkedRect(const Rect& r)
{
    return CGRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The content of one tab: its number and count, the band and a box per counted item.
class LinkedOutputContentView : public NSView {
public:
    LinkedOutputContentView(NSRect frame, const OUTPUT_LINKED_Class& owner, SInt32 tab) : NSView(frame), owner_(owner), tab_(tab)
    {
        setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    }
    bool isFlipped() const override { return true; }

    void drawRect(NSRect) override
    {
        CGContextRef context = NSGraphicsContext::currentContext()->CGContext();
        CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        CGContextFillRect(context, bounds());
        const SInt32 count = owner_.Content(tab_).c_count;
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGContextShowTextAtPoint(context, linkedText("Content  " + std::to_string(tab_) + "  " + std::to_string(count)).get(), CGTextStyle{12},
                                 kContentTextAt);
        const Rect band = Get_Ribbon_Rect(tab_, static_cast<SInt32>(bounds().size.width), owner_.c_ribbon_height);
        if (band.bottom <= band.top)
            return;
        CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
        CGContextStrokeRect(context, linkedRect(band));
        const RGBColor& ribbon = owner_.c_ribbon_colour;
        CGContextSetRGBFillColor(context, ribbon.red / 65535.0, ribbon.green / 65535.0, ribbon.blue / 65535.0, 1);
        CGContextFillRect(context, CGRectInset(linkedRect(band), 1, 1));
        CGContextSetRGBStrokeColor(context, 1, 0, 0, 1);
        for (SInt32 k = 1; k <= count; ++k)
            CGContextStrokeRect(context, linkedRect(Linked_Output_Box_Rect(band, k)));
    }

private:
    const OUTPUT_LINKED_Class& owner_;
    SInt32 tab_;
};

CFRef<CFStringRef> linkedOutputTitle()
{
    const WindowRef timeline = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (!timeline)
        return CFRef<CFStringRef>::retain(CFSTR("Linked Output"));
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString(timeline, &title);
    const auto named = linkedText("Linked Output '" + CFStringToUTF8(title) + "'");
    if (title)
        CFRelease(title);
    return named;
}

Rect linkedOutputBounds()
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    const SInt16 right = screens.empty() ? 1280 : static_cast<SInt16>(screens[0].visibleFrame.origin.x + screens[0].visibleFrame.size.width);
    return {kLinkedTop, static_cast<SInt16>(right - kWidthOnScreen), kLinkedBottom, static_cast<SInt16>(right + kWidthOffScreen)};
}

}  // namespace

CFStringRef Linked_Output_Tab_Name(SInt32 tab)
{
    switch (tab) {
    case 1: return CFSTR("Frequency");
    case 2: return CFSTR("Code Matrix");
    case 3: return CFSTR("Matrix Organiser");
    case 4: return CFSTR("Tab 4");
    case 5: return CFSTR("Tab 5");
    case 6: return CFSTR("GPS");
    default: return nullptr;
    }
}

Rect Get_Ribbon_Rect(SInt32 tab, SInt32 contentWidth, SInt32 ribbonHeight)
{
    if (tab < 1 || tab > kLinkedOutputTabs || tab == 4 || tab == 5)
        return {0, 0, 0, 0};
    return {0, 0, static_cast<SInt16>(ribbonHeight), static_cast<SInt16>(contentWidth)};
}

Rect Linked_Output_Box_Rect(const Rect& band, SInt32 k)
{
    return {static_cast<SInt16>(band.top + 2), static_cast<SInt16>(20 * k), static_cast<SInt16>(band.bottom - 2),
            static_cast<SInt16>(20 * k + 16)};
}

OUTPUT_LINKED_Class::OUTPUT_LINKED_Class()
{
    const Rect bounds = linkedOutputBounds();
    c_window = Create_Output_Document_Window(bounds, this, OUTPUT_LINKED_WINDOW, OUTPUT_LINKED_WINDOW, linkedOutputTitle().get());
    NSWindow* host = NSWindow::fromWindowRef(c_window);
    if (!host)
        return;
    host->setContentMinSize(NSMakeSize(kMinimumWidth, kMinimumHeight));
    const NSRect frame = NSMakeRect(0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
    auto tabs = CFRef<NSTabView*>::adopt(new NSTabView(frame));
    tabs->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    for (SInt32 tab = 1; tab <= kLinkedOutputTabs; ++tab) {
        auto item = CFRef<NSTabViewItem*>::adopt(new NSTabViewItem);
        item->setLabel(Linked_Output_Tab_Name(tab));
        auto content = CFRef<NSView*>::adopt(new LinkedOutputContentView(tabs->contentRect(), *this, tab));
        item->setView(content.get());
        tabs->addTabViewItem(item.get());
    }
    c_tabs = tabs.get();
    NSWindow_setContentView(host, c_tabs);
}

OUTPUT_LINKED_Class::~OUTPUT_LINKED_Class()
{
    WINDOW_LIST_PRV__Dispose_Owned_Window(c_window);
}

OUTPUT_LINKED_Class* OUTPUT_LINKED_Class::of(WindowRef window)
{
    if (!Exists(window) || windowType_F(window) != OUTPUT_LINKED_WINDOW)
        return nullptr;
    return static_cast<OUTPUT_LINKED_Class*>(Object_Ptr(window, OUTPUT_LINKED_WINDOW));
}

void OUTPUT_LINKED_Class::windowWillClose(NSWindow* window)
{
    WINDOW_LIST_PRV__Forget_Closing_Window(window, c_window);
    delete this;
}

SInt32 OUTPUT_LINKED_Class::Front_Tab() const
{
    if (!c_tabs)
        return 0;
    const auto& items = c_tabs->tabViewItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == c_tabs->selectedTabViewItem())
            return static_cast<SInt32>(i + 1);
    return 0;
}

void OUTPUT_LINKED_Class::Select_Tab(SInt32 tab)
{
    if (c_tabs)
        c_tabs->selectTabViewItemAtIndex(tab - 1);
}

SInt32 Create_New_OUTPUT_LINKED_Class()
{
    auto* made = new OUTPUT_LINKED_Class;
    NSWindow* host = NSWindow::fromWindowRef(made->window());
    if (!host) {
        delete made;
        NSBeep();
        return -1;
    }
    Move_Window_On_MAIN_Screen_If_Necessary(made->window());
    host->makeKeyAndOrderFront();
    return 0;
}
