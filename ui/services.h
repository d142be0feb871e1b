// Calls from the interface kit into the folders above it. Each member starts with a safe default
// and is set once at start-up by registerUiServices (app/ui_services.h). Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/controls.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <vector>

class NSWindow;
struct NavCBRec;

struct UiServices {
    // The walk over a view tree that translates and resizes it: translate_and_resize_HIViewRef
    // (settings/control_layout.h). Until set no view tree is walked.
    OSStatus (*translateAndResizeView)(HIViewRef view) = [](HIViewRef) -> OSStatus { return noErr; };
    // Opens the row name and colour panel (timeline/window/row_name_panel.h) for a row (from 1) of
    // the window; nothing until set.
    std::function<void(NSWindow* window, SInt32 row)> openRowNamePanel = [](NSWindow*, SInt32) {};
    // The drawing of the disk space into a file dialog's custom area (timeline documents); -1 when
    // the dialog has no window, else 0. Null until set: nothing is drawn.
    SInt32 (*drawDiskSpace)(NavCBRec* callback, SInt32 force) = nullptr;
    // Where mouse-ups and updates of a file dialog go as the program's current event (the
    // application's event layer). Null until set: they go nowhere.
    void (*keepDialogEvent)(UInt16 what, UInt32 when, Point where, UInt16 modifiers) = nullptr;
    // The redrawing of a window while a capture records: true when it drew the window (the capture
    // runs), false to leave the update to the ordinary handling. Null until set.
    bool (*updateWindowDuringCapture)(WindowRef window) = nullptr;
    // A new empty timeline window with the play-head line shown (Create_new_TIMELINE_Window,
    // timeline/window/timeline_window.h); null until set: no window is made.
    WindowRef (*newTimelineWindow)() = nullptr;
    // Told of a closing window while its entries are still in the window registry (the saved
    // window positions store document windows here); null until set.
    void (*windowClosing)(NSWindow* window) = nullptr;
    // What a window opening at its default place keeps clear of: the shown code windows' buttons
    // and, withPicture, the picture being coded (Coding_Areas_On_Screen,
    // codewindow/code_buttons_on_screen.h). Null until set: nothing.
    std::vector<Rect> (*codingAreas)(const NSWindow* opening, bool withPicture) = nullptr;
};

// The services of this process.
UiServices& uiServices();
