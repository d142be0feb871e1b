#include "developer/developer_commands.h"

#include "core/console.h"
#include "core/drawing_host.h"
#include "core/event_pump.h"
#include "core/input_loops.h"
#include "core/input_state.h"
#include "core/numeric.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/image.h"
#include "platform/appkit/controls/menu.h"
#include "platform/toolbox/memory_figures.h"
#include "timeline/documents/combine_panel.h"
#include "timeline/window/timeline_view.h"
#include "ui/controls/control_factories.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/window_drawing.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::size_t kLeakBlockBytes = 102400;
constexpr double kTick = 1.0 / 60.0;
constexpr SInt16 kPopupFontSize = 11;

void showMemory(const char* what)
{
    char line[96];
    std::snprintf(line, sizeof line, "%s %.1f %.1f", what, MEMORY_APP__Virtual_Memory_MB(), MEMORY_APP__MB());
    Show_(line, 1);
}

}  // namespace

void Cos_Sine() {}
void Cos_Sine_2() {}
void Test_Draw_Time_Bar() {}
void Test_wormees() {}
void DEBUG__Flash_Crash_Test__Process_to_front_and_Back() {}

SInt32 Test_Fade()
{
    return 0;
}

SInt32 Developer_Menu_1()
{
    return 0;
}

SInt32 Developer_Menu_6()
{
    return 0;
}

void Leak_memory()
{
    while (Control_Key_Real_Time() && !EVENT__Program_Is_Ending()) {
        // Leaked on purpose: the growth is watched with outside tools.
        new char[kLeakBlockBytes]();
        platform::eventPump().sleep(kTick);
        core::handleNextEvent(0);
    }
}

void Cycle_potential_memory_leak()
{
    Show_("START MEMORY TEST:", 1);
    for (bool end = Option_Key_Real_Time(); !end; end = EVENT__Loop_Pass_Ends(0, kLoopOptionKey, false)) {
        const auto dh = static_cast<SInt16>(200 * Random_01());
        const auto dv = static_cast<SInt16>(200 * Random_01());
        WindowRef window = nullptr;
        const Rect bounds{static_cast<SInt16>(100 + dv), static_cast<SInt16>(100 + dh), static_cast<SInt16>(300 + dv),
                          static_cast<SInt16>(300 + dh)};
        if (WINDOW__Create_New_CARBON_Window(kDocumentWindowClass, 31, bounds, window) != noErr || !window)
            return;
        const SInt32 muted = g_Show_disabled;
        g_Show_disabled = 1;
        Rect rect{0, 0, 30, 280};
        NSMenu* menu = nullptr;
        CONTROL__Create_POPUPMENU_Control_v2(NSWindow::fromWindowRef(window), rect, CFSTR("title"), false, 0,
                                             kPopupFontSize, &menu);
        g_Show_disabled = muted;
        DisposeWindow(window);
        if (WindowRef front = FrontWindow())
            SetPortWindowPort(front);
    }
    Show_("END MEMORY TEST:", 1);
}

void DEBUG__Small_Leak()
{
    showMemory("small leak:");
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += "This is a string to leak. ";
    CFStringCreateMutableCopy(nullptr, 0, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());   // leaked on purpose
    showMemory("done:");
}

void DEBUG__Redraw_front_Timeline()
{
    Show_("DEBUG__Redraw_front_Timeline()", 1);
    if (!Front_Timeline()) {
        Show_("no timeline", 1);
        return;
    }
    // Input is taken in each pass, so that Escape is seen; no window is given it.
    for (Time_Line__* timeline = Front_Timeline(); timeline && !Escape_Key(); timeline = Front_Timeline()) {
        Rect ribbon{};
        Get_Code_Wind_Ribbon_Rect(*timeline, ribbon);
        RIBBON__Draw_Ribbon_Background(timeline->ns_window(), timeline->window_ref(), ribbon, 0);
        BUTTONV4___Paint_Ribbon_Picture(timeline->window_ref());
        Flush_Window_Port(timeline->window_ref());
        if (EVENT__Loop_Pass_Ends(0, kLoopEscapeKey, false))
            break;
    }
}

void KQTestCreatingAnNSImageFromAnNSWindow()
{
    NSWindow* window = Front_NSWindow_Of_Type(TIMELINE_WINDOW);
    if (!window)
        return;
    {
        PortDrawing drawing(window->windowRef_());
        if (drawing.context())
            drawing.paint(Rect{10, 10, 50, 100}, RGBColor{65535, 0, 0});
    }
    Flush_Window_Port(window->windowRef_());
    for (int i = 0; i < 10; ++i)
        core::handleNextEvent(0.0001);
    if (!NSWindow::isLive(window))
        return;
    CGImageRef image = CGWindowListCreateImage(window);
    if (!image)
        return;
    NSGraphicsContext* nsContext = nullptr;
    CGContextRef context = nullptr;
    CGFloat height = 0;
    QDX_CTX__Start_Contexts_for_Window(window, window->windowRef_(), nsContext, context, height);
    if (context) {
        const NSRect frame = window->frame();
        CGContextSetAlpha(context, 0.9);
        CGContextDrawImage(context, CGRectMake(70, 50, frame.size.width - 100, frame.size.height - 100), image);
        QDX_CTX__End_Contexts_for_Window(window, window->windowRef_(), nsContext, context);
    }
    CGImageRelease(image);
}

void Test_Get_values_from_colour_box()
{
    if (!g_Show_disabled)
        Show_("Test get values from colour box", 1);
}

SInt32 Developer_Menu_3()
{
    const auto chosen = show_combine_window();
    std::fprintf(stderr, "Combine: %zu timelines\n", chosen ? chosen->size() : 0);
    return 0;
}

SInt32 Developer_Menu_5()
{
    Show_("menu 5 ", 1);
    return 0;
}
