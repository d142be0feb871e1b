// How the older windows look as the user moves between them: the ribbon background, whether a
// window is drawn as the active one, the short self-contained message windows and the redisplay of
// every window. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Fills the rectangle of the window (local coordinates) with light grey, clipped to it; nothing
// when the window has no port. The style is not used. 0.
SInt32 RIBBON__Draw_Ribbon_Background(NSWindow* nswindow, WindowRef window, const Rect& r, SInt32 style);
// Among the visible registered windows, the window is hilited and every other one unhilited (all
// of them with null). 0.
SInt32 Set_Window_Hilites_for_WPt_to_on_others_off(WindowRef window);
// The hilites of the window-class windows: each window keeps its own hilite as it gains and loses
// the focus, so this does nothing. Kept for its callers.
void Set_Window_Hilites_for_Class();
// The labels edit and note editor windows re-evaluate the dimming of their buttons, which is the
// window class's business and changes nothing in these windows. Kept for its callers.
inline void Dim_Hilite_XLabels_Edit_Window_Class_Buttons() {}
inline void Dim_Hilite_Base_EDIT_TL_NOTE_Buttons() {}
void Dim_Hilite_ALL_Window_Buttons();
// Activates or deactivates the scroll bars and grow controls of every registered window: all of
// them inactive while the application is not active; with the within-row sorter in front only the
// front window's active; otherwise all inactive when flag is non-zero, else those of each window
// that is the front visible window of its class active and the others' inactive. The controls
// are the window-class windows' drawn bars (redrawn when their state changes) and the direct root
// controls whose reference value is 100000 or more; nothing else is touched.
void Dim_Hilite_scroll_bars_grow_icons_as_required(SInt32 flag);
// After a change of many windows (a document opened, a window closed): the window-class hilites,
// the scroll bars and grow controls as the front window requires, and the window buttons.
void Dim_Hilite_EVERYTHING();
// Every labels edit window that has an object draws its whole content again (its kind's update). 0.
SInt32 Invalidate_the_content_of_all_XLABELS_EDIT_WINDOWS();
// Nothing unless the window exists; then in every window, each direct control of the root whose
// reference value is 100000 or more is shown and deactivated (dim nonzero) or activated (dim 0).
void Dim_Hilite_Controls_for_Window(WindowRef window, long dim);
// Dimming the ribbon buttons of the matrix organiser, search, output and capture windows, and the
// text windows' null events: these do nothing. Kept for their callers.
inline void Dim_Hilite_Matrix_Organiser_Buttons_V3() {}
inline void Dim_Hilite_Search_Hilite_Buttons() {}
inline void Dim_Hilite_Output_Buttons() {}
inline void Dim_Hilite_Capture_Buttons() {}
inline void Handle_Text_Edit_Null_Event(long) {}
// A click in a code matrix's content: nothing. 0.
inline SInt32 Handle_Click_In_Content_of_Code_Matrix(WindowRef, Point) { return 0; }
// Whether the window is the front document window while the application is active.
bool Use_window_highlighting(WindowRef window);

// A small overlay window showing the text, centred in the window's content when that window still
// exists, else on the main screen; null when it could not be made. The caller disposes of it.
WindowRef Auto_dispose_message(ConstStr255Param text, WindowRef window);
// Paints the message window white, frames it in black and draws the text at (10, 25).
void Draw_on_Message_window(WindowRef window, ConstStr255Param text);

// Draws the picture resource into the current port with its top-left at (h, v) and sets covered to
// the rectangle it took: 0; -1 after a beep when there is no such picture.
SInt32 Draw_Picture_OffScreen(SInt16 h, SInt16 v, SInt16 pictureId, Rect& covered);

// Every window of the application redisplays itself at once (after the application font changed).
void WINDOW_LIST__Invalidate_all_windows();

// 1 while the update handler draws a window, else 0.
extern SInt32 EVENT_HANDLER__doing_update_window_event_handler;
// Draws the window's content again by its type: windows that draw themselves (the movie, timeline,
// code, recorder, console and overlay windows) are left alone; the custom dialog draws its
// controls; window-class windows (base type 102) through the kind of their full type, the other
// older windows through the kind of their type (window_kind.h); floating objects and unknown types
// draw nothing. 0.
SInt32 WINDOW__Draw_Content(WindowRef window);
// The update handler: draws the content of a registered window whose port the user resized, with
// EVENT_HANDLER__doing_update_window_event_handler set meanwhile. 0.
SInt32 EVENT_HANDLER__Update_Window(WindowRef window);
// Sends the platform's update notices (NSWindowContentUpdateNotification, a size change by the
// user) of registered windows to the capture's redrawing when that takes them, else to
// Handle_Grow_Window (ui/windows/window_zoom.h); the window registry calls it for every window it adds,
// the first call installs it for all.
void EVENT_HANDLER_INSTALL__Update_Window(WindowRef window);
