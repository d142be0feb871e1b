#include "developer/speed_tests.h"

#include "core/console.h"
#include "core/drawing_host.h"
#include "core/text/host_text.h"
#include "core/input_loops.h"
#include "core/input_state.h"
#include "core/text/pen_text.h"
#include "core/text/string_conversions.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "diagnostics/graphics_speed_test.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/controls/menu.h"
#include "platform/toolbox/disk_write_probe.h"
#include "platform/toolbox/volumes.h"
#include "ui/windows/best_screen.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/dialogs/modal_dialogs.h"
#include "ui/port_accessors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// ---- The disk speed dialog ----

constexpr SInt16 kDiskTemplate = 675;
enum : SInt16 { kDiskStart = 1, kDiskDone, kDiskVolumes, kDiskFree, kDiskStatus };
constexpr SInt16 kVolumeMenu = 510;
constexpr long kMostVolumes = 199;
constexpr std::size_t kBufferBytes = 10240;
constexpr std::size_t kFirstChunk = 10;
constexpr std::size_t kChunkGrowth = 512;
constexpr UInt32 kCalibrationTicks = 20;
constexpr UInt32 kTimedTicks = 99;
constexpr UInt32 kRefreshTicks = 20;

Point sg_disk_dialog_corner{80, 80};

UInt32 ticksNow()
{
    return static_cast<UInt32>(Secs() * 60);
}

void waitForNextTick()
{
    const UInt32 tick = ticksNow();
    while (ticksNow() == tick) {
    }
}

Dialog_Description diskDescription()
{
    return Dialog_Description{u"Test disk speed",
                              Rect{100, 100, 290, 560},
                              {
                                  {kButtonDialogItem, Rect{150, 360, 172, 440}, u"Start"},
                                  {kButtonDialogItem, Rect{150, 260, 172, 340}, u"Done"},
                                  {kUserDialogItem, Rect{20, 20, 42, 300}, u""},
                                  {kStaticTextDialogItem, Rect{24, 310, 42, 440}, u""},
                                  {kStaticTextDialogItem, Rect{60, 20, 130, 440}, u""},
                              }};
}

struct Volume {
    std::string name;
    std::string folder;
    double freeMB = 0;
    bool locked = false;
};

// The mounted volumes in the order of their drive numbers; the start-up volume is tested in the
// user's home folder, the others in their root.
std::vector<Volume> mountedVolumes()
{
    std::vector<Volume> volumes;
    for (long drive = 1; drive <= kMostVolumes; ++drive) {
        VolumeParameters volume;
        if (GetIndVolumeParameters(drive, &volume) == nsvErr)
            break;
        const char* home = std::getenv("HOME");
        volumes.push_back({volume.name, drive == 1 && home ? home : volume.mountPoint,
                           static_cast<double>(volume.freeBytes) / (1024.0 * 1024.0), volume.locked});
    }
    return volumes;
}

void putText(DialogRef dialog, SInt16 item, const std::string& text)
{
    const CFRef<CFStringRef> value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text.c_str()));
    Dialog__Put_CFString(dialog, item, value.get());
}

void showFree(DialogRef dialog, const Volume& volume)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f MB free", volume.freeMB);
    putText(dialog, kDiskFree, text);
}

DialogRef sg_status_dialog = nullptr;

void showStatus(const char* text)
{
    putText(sg_status_dialog, kDiskStatus, text);
    Flush_Window_Port(sg_status_dialog->window->windowRef_());
}

std::string errorText(OSErr error)
{
    Str255 name{};
    Get_Error_String(error, name);
    const std::string named(reinterpret_cast<const char*>(name + 1), name[0]);
    return CFStringToUTF8(KQTranslate(CFSTR("Could not complete test. Error:"), nullptr)) + " " +
           (named.empty() ? std::to_string(error) : named);
}

void runDiskTest(DialogRef dialog, const Volume& volume)
{
    putText(dialog, kDiskStatus, "");
    if (volume.locked) {
        NSBeep();
        putText(dialog, kDiskStatus, CFStringToUTF8(KQTranslate(CFSTR("Volume is locked."), nullptr)));
        return;
    }
    sg_status_dialog = dialog;
    const Disk_Speed_Result result = DISK_SPEED__Measure(volume.folder, kTimedTicks, showStatus);
    sg_status_dialog = nullptr;
    putText(dialog, kDiskStatus,
            result.error == noErr ? DISK_SPEED__Result_Text(volume.name, result.megabytesPerSecond) : errorText(result.error));
    NSCursor::arrowCursor()->set();
}

// ---- The full-screen graphics test ----

constexpr RGBColor kBackdropGrey{20000, 20000, 20000};
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kBlack{0, 0, 0};
constexpr double kFullScreenSeconds = 2;
constexpr SInt16 kScreenInset = 50;
constexpr SInt16 kAreaInsetH = 30;
constexpr SInt16 kAreaInsetV = 50;
constexpr UInt32 kFullScreenFlushTicks = 10;

Rect inset(Rect r, SInt16 h, SInt16 v)
{
    return Rect{static_cast<SInt16>(r.top + v), static_cast<SInt16>(r.left + h), static_cast<SInt16>(r.bottom - v),
                static_cast<SInt16>(r.right - h)};
}

WindowRef newWindow(WindowClass windowClass, const Rect& bounds, CFStringRef title)
{
    WindowRef window = nullptr;
    if (WINDOW__Create_New_CARBON_Window(windowClass, 31, bounds, window) != noErr || !window)
        return nullptr;
    std::ignore = SetWindowTitleWithCFString_(window, title);
    return window;
}

}  // namespace

Disk_Speed_Result DISK_SPEED__Measure(const std::string& folder, UInt32 ticks, void (*status)(const char*))
{
    DiskWriteProbe probe(folder, "Trash_this " + std::to_string(ticksNow()) + ".");
    if (probe.status() != noErr)
        return {probe.status(), 0};
    const std::vector<char> buffer(kBufferBytes, 1);
    const auto show = [status](const char* text) {
        if (status)
            status(text);
    };
    show("             preparing...          ");
    std::size_t chunk = kFirstChunk;
    OSErr error = probe.flush();
    while (error == noErr) {
        waitForNextTick();
        const UInt32 before = ticksNow();
        error = probe.write(buffer.data(), chunk);
        if (error == noErr)
            error = probe.flush();
        if (error != noErr || ticksNow() - before >= kCalibrationTicks)
            break;
        chunk += kChunkGrowth;
        if (chunk > kBufferBytes) {
            chunk = kBufferBytes;
            break;
        }
    }
    if (error == noErr)
        error = probe.restart();
    const UInt32 start = ticksNow();
    UInt32 refreshed = start;
    while (error == noErr && ticksNow() - start <= ticks) {
        error = probe.write(buffer.data(), chunk);
        if (error == noErr && ticksNow() - refreshed >= kRefreshTicks) {
            show("             calculating...          ");
            error = probe.flush();
            refreshed = ticksNow();
        }
    }
    if (error == noErr)
        error = probe.flush();
    if (error != noErr)
        return {error, 0};
    const double megabytes = static_cast<double>(probe.size()) / (1024.0 * 1024.0);
    const double seconds = std::max<UInt32>(ticksNow() - start, 1) / 60.0;
    return {noErr, megabytes / seconds};
}

std::string DISK_SPEED__Result_Text(const std::string& volume, double megabytesPerSecond)
{
    char rate[64];
    std::snprintf(rate, sizeof rate, megabytesPerSecond < 1 ? "%.2f" : "%.1f", megabytesPerSecond);
    return volume + "' writes at " + rate + " MB per second.";
}

void Test_Disk_Speeds()
{
    DIALOG__Register_Template(kDiskTemplate, diskDescription());
    DialogRef dialog = nullptr;
    GrafPtr savedPort = nullptr;
    if (SetUp_Show_Dialog(kDiskTemplate, &dialog, MODAL_DIALOG_WINDOW, &savedPort, sg_disk_dialog_corner, true) != 0)
        return;
    Do_Standard_Dialog_Translations_and_Language_SetUp(dialog, 1, 10);
    NSPopUpButton* popup = nullptr;
    NSMenu* menu = nullptr;
    const CFRef<CFStringRef> label = CFRef<CFStringRef>::adopt(
        CFStringCreateWithUTF8((CFStringToUTF8(KQTranslate(CFSTR("Disk"), nullptr)) + ":").c_str()));
    Initialise_PopUp_Dialog_Menu(dialog, kVolumeMenu, kDiskVolumes, label.get(), &popup, &menu);
    const std::vector<Volume> volumes = mountedVolumes();
    const bool option = Option_Key();
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(volumes[i].name.c_str()));
        popup->addItemWithTitle(name.get());
        if (volumes[i].locked && !option)
            if (NSMenuItem* item = menu->itemAtIndex(static_cast<NSInteger>(i)))
                item->setEnabled(false);
    }
    if (!volumes.empty()) {
        popup->selectItemAtIndex(0);
        showFree(dialog, volumes.front());
    }
    const auto chosen = [&]() -> const Volume* {
        const NSInteger index = popup->indexOfSelectedItem();
        return index >= 0 && static_cast<std::size_t>(index) < volumes.size() ? &volumes[index] : nullptr;
    };
    for (SInt16 item = 0; item != kDiskDone && !EVENT__Program_Is_Ending();) {
        Modal_Dialog_GENERIC(&item, dialog);
        if (item == kDiskVolumes && Handle_PopUp_Menu_Control(dialog, popup) && chosen())
            showFree(dialog, *chosen());
        else if (item == kDiskStart && chosen())
            runDiskTest(dialog, *chosen());
    }
    FinishUp_Dialog(dialog, &sg_disk_dialog_corner, savedPort);
}

SInt32 GRAPHICS_SPEED__Full_Screen_Run(WindowRef window, const Rect& area, double seconds)
{
    SInt32 count = 0;
    const double start = Secs();
    while (!platform::eventPump().mouseButtons() && Secs() - start < seconds) {
        ++count;
        const Rect shape = GRAPHICS_SPEED__Random_Rect_In(area);
        ClipRect(&shape);
        const RGBColor fill = GRAPHICS_SPEED__Random_Colour();
        RGBForeColor(&fill);
        PaintRect(&shape);
        const RGBColor line = GRAPHICS_SPEED__Random_Colour();
        RGBForeColor(&line);
        MoveTo(shape.left, shape.top);
        LineTo(shape.right, shape.bottom);
        Flush_Window_Port_Ticks(window, kFullScreenFlushTicks);
    }
    ClipRect(&area);
    return count;
}

void Test_graphics_speed()
{
    Simple_FullScreen_State* fullScreen = nullptr;
    WindowRef backdrop = nullptr;
    if (Initialise_Simple_FullScreen(fullScreen, backdrop, kBackdropGrey) != noErr)
        return;
    WindowRef window = newWindow(kDocumentWindowClass, inset(Get_Available_Window_Position_Rect_2_screens(), kScreenInset, kScreenInset),
                                 CFSTR("Untitled"));
    if (window) {
        ShowWindow_(window);
        SelectWindow_(window);
        Flush_Window_Port(window);
        platform::eventPump().processPendingEvents();
        platform::eventPump().sleep(1);
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPortWindowPort(window);
        Rect port{};
        GetPortBounds(GetWindowPort(window), &port);
        const Rect area = inset(port, kAreaInsetH, kAreaInsetV);
        ClipRect(&area);
        RGBForeColor(&kWhite);
        PaintRect(&area);
        const SInt32 count = GRAPHICS_SPEED__Full_Screen_Run(window, area, kFullScreenSeconds);
        const std::string result = "# " + std::to_string(count);
        RGBForeColor(&kBlack);
        MoveTo(130, 130);
        Print(result.c_str());
        Flush_Window_Port(window);
        // The button's state follows the events handled, so they are handled while waiting.
        while (!Button_OSX() && !EVENT__Program_Is_Ending()) {
            platform::eventPump().processPendingEvents();
            platform::eventPump().sleep(0.05);
        }
        SetPort(saved);
        DisposeWindow(window);
    }
    Dispose_Simple_FullScreen(fullScreen, backdrop);
}

SInt32 Cocoa_test____Core_Text__vs___NSString()
{
    Show_("--- Cocoa_test____Core_Text__vs___NSString() ---", 1);
    WindowRef window = newWindow(kDocumentWindowClass, Rect{100, 100, 500, 1600}, CFSTR("Text timing"));
    if (!window)
        return 0;
    NSWindow::fromWindowRef(window)->setReleasedWhenClosed(true);
    ShowWindow_(window);
    SelectWindow_(window);
    constexpr float kSize = 15;
    NSColor* black = NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 0, 1);
    NSColor* red = NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1);
    NSGraphicsContext* context = nullptr;
    CGContextRef cgContext = nullptr;
    CGFloat H = 0;
    QDX_CTX__Start_Contexts_for_Window(NSWindow::fromWindowRef(window), window, context, cgContext, H);
    double totalA = 0;
    double totalB = 0;
    for (int pass = 0; pass < 10; ++pass) {
        double start = Secs();
        double x = 100;
        for (int i = 0; i < 10; ++i) {
            NSRect first{};
            NQD__Print(CFSTR("first"), x, 50, H, first, nullptr, kSize, black, 0);
            NSRect second{};
            NQD__Print(CFSTR(" second "), x + first.size.width, 50, H, second, nullptr, kSize, black, 1);
            x += first.size.width + second.size.width;
        }
        totalA += Secs() - start;
        start = Secs();
        x = 100;
        for (int i = 0; i < 10; ++i) {
            NSRect box{};
            NQD__Print_CG(CFSTR("first"), x, 70, H, box, nullptr, kSize, red, 0);
            x += box.size.width;
            NQD__Print_CG(CFSTR(" second "), x, 70, H, box, nullptr, kSize, red, 0);
            x += box.size.width;
        }
        totalB += Secs() - start;
    }
    QDX_CTX__End_Contexts_for_Window(NSWindow::fromWindowRef(window), window, context, cgContext);
    Flush_Window_Port(window);
    g_Show_Decs = 5;
    Show_(totalA, 1);
    Show_(totalB, 0);
    Show_(totalB > 0 ? totalA / totalB : 0, 0);
    return 0;
}

Rect Get_random_rect()
{
    Rect port{};
    if (WindowRef front = FrontWindow())
        GetPortBounds(GetWindowPort(front), &port);
    return GRAPHICS_SPEED__Random_Rect_In(port);
}
