// Calls from core into the folders above it. Each member starts with a safe default and is set once
// at start-up by registerCoreServices (app/core_services.h). Until then window
// types answer 0, registry removals do nothing (a closing window leaves the registry anyway),
// posted events and messages are dropped, and event pumping only lets the run loop's sources run
// for the time given. Main thread only.
#pragma once

#include "core/undo_record.h"
#include "platform/appkit/printing.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <unordered_map>

struct CoreServices {
    // The window registry (ui/windows/window_registry.h).
    SInt32 (*windowType_F)(WindowRef window) = [](WindowRef) -> SInt32 { return 0; };
    SInt32 (*windowType_F_of_NSWindow)(NSWindow* window) = [](NSWindow*) -> SInt32 { return 0; };
    SInt32 (*WINDOW_LIST_PRV__Remove_Window)(WindowRef window) = [](WindowRef) -> SInt32 { return 0; };
    SInt32 (*WINDOW_LIST_PRV__Remove_NSWindow)(NSWindow* window) = [](NSWindow*) -> SInt32 { return 0; };
    // A message window with the text translated and insert 1 (may be null) in place of "**1**"
    // (ui/dialogs/messages.h).
    SInt32 (*Msg)(ConstStr255Param text, ConstStr255Param insert1) = [](ConstStr255Param, ConstStr255Param) -> SInt32 {
        return 0;
    };

    // The application's event pumping (app/event_pumping.h).
    SInt32 (*Handle_Pending_Events)() = []() -> SInt32 { return 0; };
    SInt32 (*Handle_Event__Get_and_Send_EVENT)(double seconds) = runSourcesFor;
    // Idle time for the captures that need it (Idle_, app/event_pumping.h).
    void (*Idle_)() = [] {};
    // The switch-in and common work of the program coming back to the front (app/program_switch.h).
    void (*Do_program_switch_IN_and_common)() = [] {};
    // What follows the close of a window by WINDOW__Close_Dispose_Window (core/window_services.h):
    // with `reselect`, the front visible window is selected and the window hilites, button dimming
    // and front timeline's speed control evaluated again; then the start window may show itself.
    void (*WINDOW__After_Close)(bool reselect) = [](bool) {};
    // The close of a window of a type by the type's kind (WindowKind::close,
    // ui/windows/window_kind.h): 1 closed, 0 kept, -1 when the kind has no close of its own.
    SInt32 (*closeByKind)(SInt32 type, WindowRef window) = [](SInt32, WindowRef) -> SInt32 { return -1; };
    // The event handling of a grabber recording's wait loop (app/capture_events.h).
    SInt32 (*Handle_Event_during_capturing)() = []() -> SInt32 { return 0; };

    // Gives the printing session the stored page format (spreadsheet/printing.h): 0, or -1 when
    // none was applied.
    SInt32 (*Get_PageFormat_for_Printing)(PMPrintSession session) = [](PMPrintSession) -> SInt32 { return -1; };

    // What each undo kind does with its recorded window (core/undo_record.h), by kind: the kinds of
    // the timeline and label windows, the code windows, the movie windows, the movie organiser and
    // the list organisers. A kind without an entry has nothing to prepare or undo.
    std::unordered_map<SInt32, Undo_Kind_Handlers> undoKinds;

    // Waits at most `seconds` for an event, letting the run loop's sources run, without taking
    // user input. 0.
    static SInt32 runSourcesFor(double seconds);
};

// The services of this process.
CoreServices& coreServices();
