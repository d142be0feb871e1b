#include "ui/processes.h"

#include "core/error_log.h"
#include "core/text/styled_text_objects.h"
#include "core/time.h"
#include "platform/appkit/application.h"
#include "platform/appkit/application_hiding.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/services/machine_facts.h"
#include "platform/appkit/services/process.h"
#include "platform/cf/clock.h"
#include "platform/toolbox/memory_figures.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>

SInt32 g_FRONT_PROCESS_set_to_front_block = 0;
RGBColor g_Theme_Color_Normal{0, 0, 0};

namespace {

constexpr UInt32 kThemeRefreshTicks = 60;
constexpr RGBColor kThemeColour{60000, 10000, 10000};

UInt32 s_last_theme_ticks = 0;

void bringToFront()
{
    if (NSApp)
        NSApp->activateIgnoringOtherApps(true);
    platform::unhideAllApplications();
}

}  // namespace

SInt32 Is_Current_Process_Front_Process()
{
    return NSApp && NSApp->isActive() ? 1 : 0;
}

SInt32 Not_Front_Process()
{
    return Is_Current_Process_Front_Process() ? 0 : 1;
}

SInt32 Set_CURRENT_process_to_FRONT_process()
{
    if (!g_FRONT_PROCESS_set_to_front_block)
        bringToFront();
    return 0;
}

SInt32 Set_CURRENT_process_to_FRONT_process(SInt32 n)
{
    if (g_FRONT_PROCESS_set_to_front_block)
        return 0;
    for (SInt32 pass = 0; pass <= std::max<SInt32>(n, 0); ++pass) {
        if (g_FRONT_PROCESS_set_to_front_block)
            break;
        bringToFront();
        Wait_same_Tick();
    }
    return 0;
}

void Force_PROCESS_to_FRONT(SInt32 flag)
{
    if (g_FRONT_PROCESS_set_to_front_block)
        return;
    if (flag || Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Windows"), CFSTR("Bring_all_windows_forward_when_a_single_window_is_clicked")))
        bringToFront();
}

SInt32 TXN_List_all_Processes(TXNObject object)
{
    // Linux keeps no type or creator codes; the Finder's "unknown" stands in for both.
    constexpr const char* kUnknownCode = "????";
    std::string lines;
    int number = 0;
    for (const platform::RunningProcess& process : platform::userProcesses()) {
        lines += "\r\t  " + std::to_string(++number) + ".  " + process.name + ",   '" + kUnknownCode + "',   '" +
                 kUnknownCode + "'" + (process.visible ? "" : " invisible");
    }
    if (!lines.empty()) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(lines));
        TXN_Print(object, text.get());
    }
    return 0;
}

SInt32 Get_Name_Current_Process(Str255 name)
{
    name[0] = 0;
    const std::string process = platform::currentProcessName();
    if (process.empty()) {
        Bug(CFSTR("Cannot find the current process."));
        return -1;
    }
    const std::size_t length = std::min<std::size_t>(process.size(), 255);
    name[0] = static_cast<unsigned char>(length);
    std::copy_n(process.data(), length, name + 1);
    return 0;
}

SInt32 Get_Memory_Patition_for_current_Process()
{
    return static_cast<SInt32>(MEMORY_APP__Real_Memory_Bytes() / 1024);
}

SInt32 Get_Max_Bytes_by_Pointer_allocation(long* bytes)
{
    *bytes = 0;
    return 0;
}

SInt32 SetPortWindowPort_(WindowRef window)
{
    if (window)
        SetPortWindowPort(window);
    return 0;
}

void SysBeep_(SInt16)
{
    NSBeep();
}

void Beep() {}

void Beep(SInt16) {}

SInt32 Play_Snd()
{
    return 0;
}

SInt32 Turn_OFF_Force_Quit_and_User_switching()
{
    return 0;
}

SInt32 Turn_ON_Force_Quit_and_User_switching()
{
    return 0;
}

SInt32 Get_Theme_Colours(UInt32 ticks)
{
    const UInt32 now = platform::clock().ticks();
    if (ticks != 0 && ticks - s_last_theme_ticks < kThemeRefreshTicks)
        return 0;
    s_last_theme_ticks = now;
    g_Theme_Color_Normal = kThemeColour;
    return 0;
}
