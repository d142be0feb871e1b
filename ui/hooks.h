// Calls from ui into the subsystem folders above it, set once at start-up by the folder that
// implements each (registerHooks, app/hooks.h). Until then a window has no ribbon buttons and no
// window is a drawing toolbar. Main thread only.
#pragma once

#include "core/index_list.h"
#include "platform/appkit/window.h"
#include "platform/toolbox/window.h"

struct UiHooks {
    // The ribbon buttons of the object of a search window (analysis/) and of an output window
    // (movie/); null when the window has no such object.
    INDEX_class* (*searchWindowButtons)(WindowRef window) = [](WindowRef) -> INDEX_class* { return nullptr; };
    INDEX_class* (*outputWindowButtons)(WindowRef window) = [](WindowRef) -> INDEX_class* { return nullptr; };
    // The ribbon buttons and the ribbon colour of the object of a window-class window (base type
    // 102); null and false when the window has none.
    INDEX_class* (*baseClassWindowButtons)(WindowRef window) = [](WindowRef) -> INDEX_class* { return nullptr; };
    bool (*baseClassRibbonColour)(WindowRef window, RGBColor& colour) = [](WindowRef, RGBColor&) { return false; };
    // Whether the window belongs to a drawing toolbar (drawing/).
    bool (*isDrawingToolbarWindow)(NSWindow* window) = [](NSWindow*) { return false; };
    // The event layer's handling of a click that switched windows (app/).
    void (*clickBetweenWindows)() = [] {};
    // Undo (0) or redo (1) one level in the timeline of a timeline window (timeline/); false when
    // the window has no timeline.
    bool (*undoOrRedoTimelineWindow)(NSWindow* window, SInt32 redo) = [](NSWindow*, SInt32) { return false; };
    // The timeline window that a source movie window belongs to (timeline/); null without one.
    NSWindow* (*timelineWindowOfMovieWindow)(NSWindow* window) = [](NSWindow*) -> NSWindow* { return nullptr; };
    // Lets the start window show itself when no document window is left (app/).
    void (*showStartWindowIfNecessary)() = [] {};
};

// The hooks of this process.
UiHooks& uiHooks();

// Sets the core hooks that ui implements.
void registerUiHooks();
