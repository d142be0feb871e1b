#include "ui/windows/console_windows.h"

#include "core/console.h"
#include "core/text/pen_text.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw_modes.h"
#include "platform/toolbox/windows/window.h"
#include "ui/command_targets.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_registry.h"

#include <functional>
#include <string>

namespace {

constexpr SInt16 kDisplayCorner = 10;

void drawInFrontWindow(const std::function<void()>& draw)
{
    WindowRef front = FrontWindow_NF();
    if (!front)
        return;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPortWindowPort(front);
    ClipRect_portRect(front);
    PenMode(patCopy);
    MoveTo(kDisplayCorner, kDisplayCorner);
    draw();
    SetPort(saved);
}

std::string registeredWindowTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    if (!window || CopyWindowTitleAsCFString(window, &title) != noErr || !title)
        return {};
    const std::string text = CFStringToUTF8(title);
    CFRelease(title);
    return text;
}

}  // namespace

void TmpDisplay(double value)
{
    drawInFrontWindow([value] { Print_Fl(value, 0, 3); });
}

void TmpDisplay(double value, SInt32 offset)
{
    drawInFrontWindow([value, offset] {
        Move(static_cast<SInt16>(offset), 0);
        Print_Fl(value, 0, 1);
    });
}

void TmpDisplay(ConstStr255Param text)
{
    drawInFrontWindow([text] { DrawString_(text); });
}

SInt32 Show_Definition_Window_List()
{
    const SInt32 muted = g_Show_disabled;
    g_Show_disabled = 0;
    Show_cStr("----- Window definition List -----", 1);
    if (!g_first_window_Identification_Struct)
        return 0;
    SInt32 position = 0;
    for (const window_Identification_Struct* entry = g_first_window_Identification_Struct; entry; entry = entry->next) {
        std::string line = std::to_string(++position) + "  " + registeredWindowTitle(entry->window_ref);
        if (entry->ns_window)
            line += "  (Cocoa) " + CFStringToUTF8(entry->ns_window->title());
        Show_cStr(line.c_str(), 1);
    }
    g_Show_disabled = muted;
    return 0;
}
