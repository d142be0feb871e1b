#include "app/delayed_events.h"
#include "ui/application_notifications.h"

#include "codewindow/legacy/code_input_editing.h"
#include "core/text/bytestrings.h"
#include "core/main_thread.h"
#include "core/time.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_order.h"

#include <array>
#include <memory>

SInt32 g_DEVLAYED_EVENT__check_for_an_event = 0;

namespace {

constexpr double kMenuRefreshDelay = 0.02;

std::unique_ptr<std::array<DELAYED_EVENT__class_v2, kDELAYED_EVENT_slots + 1>> delayed_events;

void fill(SInt32 slot, UInt32 type, double delay, NSInteger window, ConstStr255Param text)
{
    DELAYED_EVENT__class_v2& entry = (*delayed_events)[slot];
    entry = DELAYED_EVENT__class_v2{};
    g_DEVLAYED_EVENT__check_for_an_event = 1;
    entry.type = type;
    entry.window = window;
    entry.added = Secs_();
    entry.due = entry.added + delay;
    if (text)
        Copy_(entry.text, text);
}

// Does the work of the entry when it is due; true when the entry is done and blank again.
bool serve(DELAYED_EVENT__class_v2& entry)
{
    const double now = Secs_();
    switch (entry.type) {
    case kDELAYED_EVENT_test:
        entry = DELAYED_EVENT__class_v2{};
        return true;
    case kDELAYED_EVENT_remove_lock_icons: {
        if (now < entry.due)
            return false;
        const NSInteger window = entry.window;
        entry = DELAYED_EVENT__class_v2{};
        if (NSWindow* shown = NSWindow::windowWithWindowNumber(window))
            CODE_INPUT__Remove_all_lock_drawing_flags_and_redraw(shown->windowRef_());
        return true;
    }
    case kDELAYED_EVENT_hilite_dim_menus:
        if (now < entry.due)
            return false;
        Hilite_Dim_Menus();
        entry = DELAYED_EVENT__class_v2{};
        return true;
    case kDELAYED_EVENT_show_message: {
        if (now < entry.due)
            return false;
        Str255 text;
        Copy_(text, entry.text);
        entry = DELAYED_EVENT__class_v2{};   // blank first: showing the message may serve again
        Msg(text);
        return true;
    }
    default:
        return false;
    }
}

void carryOutClosingRequest()
{
    if (g_old_DELAYED_procedure_type == kDELAYED_procedure_close_floating_object_windows) {
        Close_dispose_ALL_Windows_of_Type(FLOATING_OBJECT_WINDOW);
    } else if (g_old_DELAYED_procedure_type == kDELAYED_procedure_close_window) {
        if (NSWindow* window = NSWindow::windowWithWindowNumber(g_DELAYED_procedure_extra_value_1))
            WINDOW__Close_Dispose_Window(window);
    }
    g_old_DELAYED_procedure_type = 0;
    g_DELAYED_procedure_extra_value_1 = 0;
}

}  // namespace

void DELAYED_EVENT__Initialise()
{
    g_DEVLAYED_EVENT__check_for_an_event = 0;
    delayed_events = std::make_unique<std::array<DELAYED_EVENT__class_v2, kDELAYED_EVENT_slots + 1>>();
    DELAYED_EVENT__SEND__Hilite_Dim_Menus();
}

DELAYED_EVENT__class_v2* DELAYED_EVENT__Slot(SInt32 slot)
{
    if (!delayed_events || slot < 1 || slot > kDELAYED_EVENT_slots)
        return nullptr;
    return &(*delayed_events)[slot];
}

SInt32 DELAYED_EVENT__Get_First_Blank_Event_Slot()
{
    for (SInt32 slot = 1; delayed_events && slot <= kDELAYED_EVENT_slots; ++slot) {
        if ((*delayed_events)[slot].type == kDELAYED_EVENT_blank)
            return slot;
    }
    return 0;
}

SInt32 DELAYED_EVENT__Get_First_BLANK_or_MATCHING_Event_Slot(UInt32 type)
{
    for (SInt32 slot = 1; delayed_events && slot <= kDELAYED_EVENT_slots; ++slot) {
        if ((*delayed_events)[slot].type == type)
            return slot;
    }
    return DELAYED_EVENT__Get_First_Blank_Event_Slot();
}

SInt32 DELAYED_EVENT__Get_First_Event_to_Process(SInt32* count)
{
    SInt32 oldest = 0;
    SInt32 filled = 0;
    for (SInt32 slot = 1; delayed_events && slot <= kDELAYED_EVENT_slots; ++slot) {
        const DELAYED_EVENT__class_v2& entry = (*delayed_events)[slot];
        if (entry.type == kDELAYED_EVENT_blank)
            continue;
        ++filled;
        if (oldest == 0 || entry.added < (*delayed_events)[oldest].added)
            oldest = slot;
    }
    if (count)
        *count = filled;
    return oldest;
}

void DELAYED_EVENT__SEND__Hilite_Dim_Menus()
{
    if (const SInt32 slot = DELAYED_EVENT__Get_First_BLANK_or_MATCHING_Event_Slot(kDELAYED_EVENT_hilite_dim_menus))
        fill(slot, kDELAYED_EVENT_hilite_dim_menus, kMenuRefreshDelay, 0, nullptr);
}

SInt32 DELAYED_EVENT__Send(UInt32 type, double delay, NSInteger window, ConstStr255Param text)
{
    const SInt32 slot = DELAYED_EVENT__Get_First_Blank_Event_Slot();
    if (slot)
        fill(slot, type, delay, window, text);
    return slot;
}

void Process_DELAYED_event()
{
    if (!core::isMainThread() || (!g_DEVLAYED_EVENT__check_for_an_event && !g_old_DELAYED_procedure_type))
        return;
    if (g_DEVLAYED_EVENT__check_for_an_event) {
        SInt32 count = 0;
        const SInt32 oldest = DELAYED_EVENT__Get_First_Event_to_Process(&count);
        if (oldest == 0) {
            g_DEVLAYED_EVENT__check_for_an_event = 0;
            return;
        }
        serve((*delayed_events)[oldest]);
        DELAYED_EVENT__Get_First_Event_to_Process(&count);
        if (count == 0)
            g_DEVLAYED_EVENT__check_for_an_event = 0;
    }
    if (g_old_DELAYED_procedure_type)
        carryOutClosingRequest();
}
