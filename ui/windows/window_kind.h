// Window kinds: what the windows of one registered full type (ui/windows/window_registry.h) do when the
// layers below their subsystem reach them: clicks, keys, the mouse and cursor, select-all, undo and
// redo, ribbon buttons, focus and selection questions, closing, zooming and printing. The subsystem that owns a window type registers one kind for it at start-up
// (its own registration function); the event layer, the menus and the ribbon code ask the kind of a
// window's type. A type without a registered kind gets the default kind, whose members do nothing
// and answer "not handled"; in debug builds each default member that runs says so once in the
// developer log. Main thread only.
#pragma once

#include "core/index_list.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

struct CGContext;
struct FSRef;
class MovieViewWindowObject;
class NSScroller;
class NSWindow;
class POPUP_MENU_class__;
struct PMRect;
class Time_Line__;

// A movie reference cell of a window (a sheet's) as an instance edit movie opened from it keeps it:
// its stretch of the movie and the unique ids that find the cell again.
struct MovieReferenceCell {
    double start = 0;
    double end = 0;
    std::string cellId;        // the cell's own
    std::string sorterId;      // the sorter cell it is linked to
    std::string firstCellId;   // the first cell's of its row
};

class WindowKind {
public:
    virtual ~WindowKind() = default;

    // A mouse-down in the content of one of its windows at a global point, with the classic
    // modifiers of the press; false when the kind takes no clicks, so that the click counts as
    // ignored.
    virtual bool contentClick(WindowRef window, Point where, UInt16 modifiers);
    // A key routed to one of its windows (character, key code, classic modifiers).
    virtual void keyDown(WindowRef window, UInt8 character, UInt16 keyCode, UInt32 modifiers);
    // The mouse moved over one of its windows (local point, event ticks).
    virtual void mouseMoved(WindowRef window, Point where, UInt32 ticks);
    // Whether it set the cursor for the pointer at a local point of its window.
    virtual bool setCursor(WindowRef window, Point where);
    // Edit > Select all in one of its windows.
    virtual void selectAll(WindowRef window);
    // The own undo of a recorded window of the kind (the dispatcher's single-level undo); it looks
    // at the recorded undo kind itself and may clear it.
    virtual void undo(WindowRef window);
    // Undo (redo 0) or redo (1) in a key window of the kind whose views keep their own undo; true
    // when the window took it.
    virtual bool undoInKeyWindow(NSWindow* window, SInt32 redo);
    // The ribbon buttons of the window's object; null without one.
    virtual INDEX_class* ribbonButtons(WindowRef window);
    // The ribbon colour of the window's object; false (colour untouched) without one.
    virtual bool ribbonColour(WindowRef window, RGBColor& colour);
    // Whether a text of one of its windows (a spreadsheet cell) holds the keyboard focus, so that
    // keys type into it.
    virtual bool textHasFocus(WindowRef window);
    // A navigation key that a movie window hands on to one of its windows: the window's answer, 0
    // when it did not take the key.
    virtual SInt32 navigationKey(WindowRef window, UInt8 character, UInt32 modifiers);
    // Copies the selected rows of one of its windows, each as one clips row, into the organiser
    // window.
    virtual void copySelectionToOrganiser(WindowRef window, WindowRef organiser);
    // The window that stands for one of its windows when the front window is closed (a source movie
    // window stands for its timeline window); null when the window stands for itself.
    virtual NSWindow* closesWith(NSWindow* window);
    // Whether one of its windows presents full screen (such a window keeps its place).
    virtual bool inFullScreen(WindowRef window);
    // A label item chosen in the instance popup menu of one of its windows while the menu stays open
    // (ui/controls/instance_popup_menu.h): the label is applied to the menu's row and instance and the menu's
    // marks are set again. False when the kind takes no such items.
    virtual bool applyInstancePopupLabel(WindowRef window, POPUP_MENU_class__& menu, SInt32 item);
    // The text of the labels menu list editor of one of its windows goes into the window's menu
    // list when the user changed it. Nothing for a kind without such an editor.
    virtual void keepMenuListEdits(WindowRef window);
    // Draws the content of one of its windows again (its update). By default the window's views
    // redisplay, which is all that the windows drawn by views need.
    virtual void updateWindow(WindowRef window);

    // The host window of one of its windows is being set up (ui/windows/carbon_host_window.h): its
    // accessibility group is scheduled (when automated testing is on), its custom buttons and its
    // scrolling controls are made. Nothing by default.
    virtual void scheduleAccessibility(NSWindow* window) {}
    virtual void setUpCustomButtons(WindowRef window) {}
    virtual void setUpScrollingControls(WindowRef window) {}
    // An instance edit movie opened from a movie reference cell of one of its windows (a sheet's):
    // the reference "Instance edit" takes from the window (false: none);
    virtual bool instanceEditReference(WindowRef window, SInt32& column, SInt32& row) { return false; }
    // the cell, false (and said in the developer log) when it is no movie reference with a movie;
    virtual bool movieReferenceCell(WindowRef window, SInt32 column, SInt32 row, MovieReferenceCell& cell) { return false; }
    // the cell's movie file: 0 or the error of its lookup;
    virtual SInt32 movieFileOfCell(WindowRef window, SInt32 column, SInt32 row, FSRef& file) { return -1; }
    // the movie's trimmed stretch written back into the cell found again by its ids, with where the
    // cell is now; false when it is gone;
    virtual bool trimMovieReference(WindowRef window, const MovieReferenceCell& trimmed, SInt32& column, SInt32& row) { return false; }
    // the strip marker times the movie remembers in the cell;
    virtual void rememberStripMarkers(WindowRef window, SInt32 column, SInt32 row, const std::array<double, 6>& times) {}
    // the cell's row split at a movie time (the cell found again by its id first);
    virtual void splitAtMovieTime(WindowRef window, SInt32 column, SInt32 row, const std::string& cellId, double seconds) {}
    // the row alone selected and scrolled into view; false when the window is none of its windows.
    virtual bool selectRow(WindowRef window, SInt32 row) { return false; }
    // A movie made from the rows of one of its windows shows an instance: the row whose movie
    // reference holds it is selected and shown, unless it is the row found last.
    virtual void selectRowOfInstance(WindowRef window, const std::string& instanceId) {}
    // The unique id of one of its windows; empty without one.
    virtual std::string_view uniqueId(WindowRef window) { return {}; }

    // A scroller of one of its windows sent its action; nothing by default.
    virtual void scrollerAction(WindowRef window, NSScroller* scroller) {}
    // Whether the drawing of one of its windows waits now (a timeline moving its scrollers).
    virtual bool drawingWaits(WindowRef window) { return false; }
    // The overlay text window of one of its windows is to be drawn again by its owner; nothing by
    // default.
    virtual void redrawOverlayText(WindowRef window) {}

    // Closes one of its windows with the kind's own checks (core/window_services.h): 1 when the
    // window closed and its object is destroyed, 0 when both stay (the user cancelled, the window
    // is in use, it only hid itself), -1 when the kind has no close of its own or the window no
    // object, so that it closes as a plain window.
    virtual SInt32 close(WindowRef window) { return -1; }
    // Its zoom button (ui/windows/window_zoom.h); false when the kind has no zoom of its own.
    virtual bool zoom(WindowRef window) { return false; }
    // The timeline that a command given in one of its windows acts on, from the window's listed
    // object (ui/windows/window_timeline.h); null by default.
    virtual Time_Line__* partnerTimeline(void* windowObject) { return nullptr; }
    // Printing (spreadsheet/printing.h): whether its windows print through printPage; page n (from
    // 1) drawn into the page context (y up, origin at the paper's lower left) inside the print
    // rectangle; the number of pages (1 by default).
    virtual bool printsPages() { return false; }
    virtual void printPage(WindowRef window, UInt32 page, CGContext* context, const PMRect& printRect, const PMRect& paper) {}
    virtual SInt32 pageCount(WindowRef window, const PMRect& printRect) { return 1; }
    // The movie view's object of one of its windows (movie/movie_view.h); null without one.
    virtual MovieViewWindowObject* movieViewObject(NSWindow* window) { return nullptr; }
    // The document (a file URL string or path, null for none) beside which the moved movies of one
    // of its windows are looked for (movie/movie_link_search.h); false when its windows refer to no
    // movies.
    virtual bool movieLinkDocument(WindowRef window, CFStringRef& document) { return false; }
    // "Make movie" of the main menu with one of its windows the first that makes movies; false
    // when its windows make none, so that the menu looks at the windows behind.
    virtual bool makeMovieFromMenu(WindowRef window) { return false; }

protected:
    // Reports the first run of a default member (debug builds).
    static void defaultRan(const char* member);
};

// A content click as the objects of the older windows take it: the global point made local to the
// window, the press's modifiers with the control key added for a secondary-button click, and the
// click count of the current event (1 without one).
struct WindowKindClick {
    Point where;
    UInt32 modifiers;
    UInt32 clicks;
};
WindowKindClick WINDOW__Local_Click(WindowRef window, Point where, UInt16 modifiers);

// A click in the content of one of the older windows at a global point: windows of base type 142
// (the matrices) take none; the window first becomes the keyboard focus window, then the kind of
// its full type (of its Cocoa face first) takes the click. False when nothing took it.
bool Handle_Click_in_the_content_of_any_window(WindowRef window, Point where, UInt16 modifiers);

// Registers (null: removes) the kind of a full window type; answers the kind it replaces.
std::unique_ptr<WindowKind> WINDOW__Register_Kind(SInt32 fullType, std::unique_ptr<WindowKind> kind);
// The kind of a full window type; the default kind when none is registered.
WindowKind& WINDOW__Kind(SInt32 fullType);
// How many times a default member has run in this process.
SInt32 WINDOW__Default_Kind_Runs();
