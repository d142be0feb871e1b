#include "diagnostics/graphics_speed_test.h"

#include "core/console.h"
#include "core/input_loops.h"
#include "core/input_state.h"
#include "core/numeric.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "platform/cf/clock.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/event_pump.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "ui/dialogs/messages.h"
#include "ui/dialogs/modal_dialogs.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr SInt16 kSpeedTemplate = 630;
enum : SInt16 { kSpeedStart = 1, kSpeedDone, kSpeedArea, kSpeedBar };
constexpr double kSpeedFullScale = 250000;
constexpr double kSpeedRunSeconds = 3;
constexpr double kSpeedStartWait = 2.0 / 60.0;
constexpr double kSpeedFlushSeconds = 0.1;
constexpr SInt16 kSpeedAreaOutset = 3;
constexpr RGBColor kSpeedBlack{0, 0, 0};
constexpr RGBColor kSpeedRed{65535, 0, 0};

Dialog_Description speedDescription()
{
    return Dialog_Description{u"Test graphics speed",
                              Rect{120, 120, 500, 620},
                              {
                                  {kButtonDialogItem, Rect{340, 400, 362, 480}, u"Start"},
                                  {kButtonDialogItem, Rect{340, 300, 362, 380}, u"Done"},
                                  {kUserDialogItem, Rect{20, 20, 280, 480}, u""},
                                  {kUserDialogItem, Rect{296, 20, 326, 480}, u""},
                              }};
}

// The dialog's frames: the bar in black, the area 3 pixels outside it with a 3-pixel pen.
void frameItems(DialogRef dialog)
{
    const Rect& area = dialog->item(kSpeedArea)->rect;
    const Rect outer{static_cast<SInt16>(area.top - kSpeedAreaOutset), static_cast<SInt16>(area.left - kSpeedAreaOutset),
                     static_cast<SInt16>(area.bottom + kSpeedAreaOutset), static_cast<SInt16>(area.right + kSpeedAreaOutset)};
    RGBForeColor(&kSpeedBlack);
    PenSize(kSpeedAreaOutset, kSpeedAreaOutset);
    FrameRect(&outer);
    PenNormal();
    FrameRect(&dialog->item(kSpeedBar)->rect);
}

}  // namespace

RGBColor GRAPHICS_SPEED__Random_Colour()
{
    const auto channel = [] { return static_cast<UInt16>(Random_01(65535)); };
    return RGBColor{channel(), channel(), channel()};
}

Rect GRAPHICS_SPEED__Random_Rect_In(const Rect& area)
{
    const auto between = [](SInt16 low, SInt16 high) {
        auto first = static_cast<SInt16>(low + Random_01(high - low));
        auto second = static_cast<SInt16>(low + Random_01(high - low));
        return first <= second ? std::pair(first, second) : std::pair(second, first);
    };
    const auto [left, right] = between(area.left, area.right);
    const auto [top, bottom] = between(area.top, area.bottom);
    return Rect{top, left, bottom, right};
}

SInt32 GRAPHICS_SPEED__Run(DialogRef dialog, double seconds, bool portPainting)
{
    if (!dialog || !dialog->item(kSpeedBar))
        return 0;
    WindowRef window = dialog->window->windowRef_();
    const Rect area = dialog->item(kSpeedArea)->rect;
    const Rect bar = dialog->item(kSpeedBar)->rect;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GetWindowPort(window));
    EraseRect(&bar);
    RGBForeColor(&kSpeedBlack);
    FrameRect(&bar);
    platform::eventPump().sleep(kSpeedStartWait);
    platform::eventPump().processPendingEvents();
    const double start = platform::clock().uptimeSeconds();
    SInt32 count = 0;
    {
        std::optional<PortDrawing> drawing;
        if (!portPainting)
            drawing.emplace(window);
        while (platform::clock().uptimeSeconds() - start < seconds) {
            ++count;
            const Rect shape = GRAPHICS_SPEED__Random_Rect_In(area);
            const auto x = static_cast<SInt16>(
                std::min<double>(bar.right - 1, bar.left + (bar.right - bar.left) * count / kSpeedFullScale));
            if (portPainting) {
                const RGBColor colour = GRAPHICS_SPEED__Random_Colour();
                RGBForeColor(&colour);
                PaintRect(&shape);
                RGBForeColor(&kSpeedRed);
                MoveTo(x, static_cast<SInt16>(bar.top + 1));
                LineTo(x, static_cast<SInt16>(bar.bottom - 2));
            } else if (drawing->context()) {
                drawing->paint(shape, GRAPHICS_SPEED__Random_Colour());
                const RGBColor line{65535, static_cast<UInt16>(Random_01(65535)), static_cast<UInt16>(Random_01(65535))};
                drawing->line(static_cast<SInt16>(std::min<SInt16>(x + 1, bar.right - 1)), static_cast<SInt16>(bar.top + 1),
                             static_cast<SInt16>(std::min<SInt16>(x + 1, bar.right - 1)), static_cast<SInt16>(bar.bottom - 1),
                             line);
            }
            if (Flush_Window_Port_Secs(window, kSpeedFlushSeconds))
                platform::eventPump().runUntilEvent(0);   // the flushed picture reaches the screen
        }
    }
    Show_("Count for gaphics test: ", 0);
    Show(count, 1);
    SetPort(saved);
    Draw_All_Draw_Speed_Result_Bars(kSpeedFullScale);
    Flush_Window_Port(window);
    return count;
}

void Do_Graphics_Speed_Test()
{
    NSCursor::arrowCursor()->set();
    WindowRef movieWindow = nullptr;
    Movie movie = nullptr;
    if (Get_Front_Movie_Window_and_Movie(movieWindow, movie) && movieWindow) {
        Msg(PSTR("Please close all movie windows before doing this test."));
        return;
    }
    platform::eventPump().processPendingEvents();
    DIALOG__Register_Template(kSpeedTemplate, speedDescription());
    DialogRef dialog = nullptr;
    GrafPtr savedPort = nullptr;
    if (SetUp_Show_Dialog(kSpeedTemplate, &dialog, MODAL_DIALOG_WINDOW, &savedPort, g_Standard_Dlg_corner, true) != 0)
        return;
    Do_Standard_Dialog_Translations_and_Language_SetUp(dialog, 1, 10);
    GrafPtr port = nullptr;
    GetPort(&port);
    SetPort(GetWindowPort(dialog->window->windowRef_()));
    frameItems(dialog);
    SetPort(port);
    Draw_All_Draw_Speed_Result_Bars(kSpeedFullScale);
    Flush_Window_Port(dialog->window->windowRef_());
    Set_Random_Seed_To_Same_Start();
    for (SInt16 item = 0; item != kSpeedDone && !EVENT__Program_Is_Ending();) {
        Modal_Dialog_GENERIC(&item, dialog);
        if (item == kSpeedStart)
            GRAPHICS_SPEED__Run(dialog, kSpeedRunSeconds, Option_Key());
    }
    FinishUp_Dialog(dialog, &g_Standard_Dlg_corner, savedPort);
    Initialise_random_X_seed();
    NSCursor::arrowCursor()->set();
}
