// The windows that commands, keys and the delete key act on: the front program window under one of
// several fixed rules, never whatever window happens to be in front. The rules differ in the list
// they walk (the visible Cocoa windows front to back, the Carbon window list front to back with
// hidden windows, or the application's windows), the windows they skip (by registered type, by
// Carbon window class, or by kind: the movie and drawing overlay windows are recognised by the
// class name in their description) and whether they demand visibility.
// Types are those of the registry (core/window_types.h); unregistered windows have type 0.
// Carbon classes that count as floating: 5, 8, 9, 10, 12 and 14. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The front visible program window, skipping unregistered windows, the toolbar (107, 118), the
// types 124 and 164 (inspector) and both overlay windows; both null when there is none. 0.
SInt32 FrontWindow_NF(NSWindow*& nswindow, WindowRef& window);
WindowRef FrontWindow_NF();
// The same, but only the movie overlay window among the kinds is skipped, and the inspector is not.
NSWindow* FrontWindow_NF_ns();
// FrontWindow_NF, else the platform's front window; null unless the answer is registered.
WindowRef FrontWindow_P();
// The front visible registered window that is no floating dialog (4), grabber window (103),
// toolbar (107), floating line object (120), type 124 or 159, nor the movie overlay window.
NSWindow* KQGetFrontVisibleNSWindowNotToolbarOrFloatingDialog();
// The front visible registered window that is none of the types 103, 107, 124 and 159, no overlay
// window, not the drawing tool palette and not of empty frame.
NSWindow* WINDOW__front_visible_ns_window__Not_TOOLBAR();
// The first registered window of the Carbon list that is none of the types 103, 107, 124 and 159
// (visible or not).
WindowRef FrontWindow_not_TOOLBAR();
// The first visible window of the Carbon list that is the program's own, registered, not the
// toolbar and not of the Carbon classes 9 and 14.
WindowRef FrontWindow_Visible_Window__not_Toolbar_not_Overlay();
// 1 when the window is visible and of no floating kind (play-head line window, panel, types 107,
// 118 and 124, floating Carbon classes); 0 otherwise and for null.
SInt32 WINDOW__is_Visible_non_floating(NSWindow* window);
// The first window of the Carbon list of that class, visible when visibleOnly is set, and opaque
// (its Cocoa host reports itself opaque; a window without one passes) when opaqueOnly is set.
WindowRef WINDOW__GetFrontWindowOfClass(WindowClass windowClass, Boolean visibleOnly, Boolean opaqueOnly);
// 1 when the window exists and is the front visible opaque window of its own Carbon class.
SInt32 WINDOW__Front_Visible_of_its_Class(WindowRef window);

// While set, the only window that receives keys: a window imitating a modal dialog.
extern WindowRef g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr;

// The Cocoa window that a key stroke acts on: the focus window, unless it is a grabber window,
// the toolbar, a floating line object or a floating dialog other than the code-button editor
// (then the front visible document window), or the instance edit movie (then the front movie
// organiser, or null).
NSWindow* KQgetFrontWindowForKeyStrokeIgnoringToolBarsAndEditInstanceWindow();
// The window reference that a key stroke acts on, by the same rule without the instance edit movie
// case; null unless registered.
WindowRef Get_FrontWindow_for_KEY_STROKE____ignore_Toolbars_etc();
// The reference of the Cocoa key-stroke target, else the reference form.
WindowRef FrontWindow_for_DELETE_Key();

// A visible window whose presence keeps the start window from opening by itself: a registered
// document window (types 1 to 106 other than 4, or 107 and above other than 107, 118, 124 and
// 155), or an unregistered window with a title bar higher than 20 pixels. Null if none.
NSWindow* KQAWindowToNotOpenIntroWindow();
// How many such windows are open and visible, the preferences window not counted: the windows the
// analyst must close before all preferences may be deleted.
SInt32 WINDOW__Count_Open_Visible_Windows();
