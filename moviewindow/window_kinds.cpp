#include "window_kinds.h"

#include "core/window_types.h"
#include "drawing/drawing_overlay.h"
#include "movie/movie_view.h"
#include "moviemaking/outputs/output_window.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "moviewindow/instance_edit/instance_monitor.h"
#include "movie_accessibility.h"
#include "movie_display.h"
#include "overlay_text_window.h"
#include "spreadsheet/output_printing.h"
#include "ui/windows/forwarding_window_kind.h"
#include "ui/windows/window_registry.h"

namespace {

class InstanceEditMovieWindowKind : public ForwardingWindowKind<Quick_Popup_Movie_class__, Quick_Popup_Object> {
public:
    bool contentClick(WindowRef window, Point where, UInt16 modifiers) override
    {
        Quick_Popup_Movie_class__* popup = object(window);
        if (!popup)
            return true;
        Rect content{};
        std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
        popup->HandleClick_in_PopUp_Movie_Content(Point{static_cast<SInt16>(where.v - content.top),
                                                        static_cast<SInt16>(where.h - content.left)});
        return true;
    }
    void keyDown(WindowRef window, UInt8 character, UInt16, UInt32 modifiers) override
    {
        if (Quick_Popup_Movie_class__* popup = object(window))
            popup->Do_Key_Down(character, modifiers);
    }
    bool undoInKeyWindow(NSWindow* window, SInt32 redo) override { return KQDrawingOverlayUndoInWindow(window, redo != 0); }
};

class FullScreenMovieWindowKind : public ForwardingWindowKind<Movie_Display_Class__, Movie_Display_Object> {
public:
    void updateWindow(WindowRef window) override
    {
        Movie_Display_Class__* display = object(window);
        if (display && display->qt_Movie_MD)   // a display without a movie has nothing to draw
            display->Update_window();
    }
    void scheduleAccessibility(NSWindow* window) override { Movie_Accessibility_Schedule(window); }
    void redrawOverlayText(WindowRef window) override
    {
        if (Movie_Display_Class__* display = object(window)) {
            OVERLAY_TEXT__Clear_all_checks_so_overlay_will_redraw(*display);
            display->Force_Zoom_to_Movie_Size();
        }
    }
    void keyDown(WindowRef window, UInt8, UInt16 keyCode, UInt32 modifiers) override
    {
        FULL_SCREEN__Handle_Key(window, keyCode, modifiers);
    }
    void selectAll(WindowRef window) override
    {
        Movie_Display_Class__* display = object(window);
        if (display && display->qt_Movie_View)
            display->qt_Movie_View->selectAll(nullptr);
    }
    bool undoInKeyWindow(NSWindow* window, SInt32 redo) override { return KQDrawingOverlayUndoInWindow(window, redo != 0); }
    bool inFullScreen(WindowRef window) override
    {
        const Movie_Display_Class__* display = object(window);
        if (!display)
            return false;
        switch (display->variation) {
        case MOVIE_DISPLAY_FULL_SCREEN:
        case MOVIE_DISPLAY_FULL_SCREEN_SPLICED:
        case MOVIE_DISPLAY_FULL_SCREEN_OVERLAID:
        case MOVIE_DISPLAY_FULL_SCREEN_ALL_FRAMES:
            return true;
        default:
            return false;
        }
    }
    SInt32 close(WindowRef window) override
    {
        Movie_Display_Class__* display = object(window);
        return display ? display->Dispose_Movie_Display_Window_with_SaveAs_Check() : -1;
    }
};

class OutputWindowKind : public ForwardingWindowKind<OUTPUT_Class__, windowObjectOfBaseType<OUTPUT_Class__, OUTPUT_WINDOW>> {
public:
    bool printsPages() override { return true; }
    void printPage(WindowRef window, UInt32 page, CGContext* context, const PMRect& printRect, const PMRect& paper) override
    {
        OUTPUT__Print_Page(window, page, context, printRect, paper);
    }
    SInt32 pageCount(WindowRef window, const PMRect& printRect) override { return OUTPUT__Count_Pages(window, printRect); }
};

Instance_Monitor_class__* monitorOf(WindowRef window)
{
    Instance_Monitor_class__* monitor = nullptr;
    Get_Window_Object_Ptr(window, &monitor);
    return monitor;
}

class InstanceMonitorWindowKind : public ForwardingWindowKind<Instance_Monitor_class__, monitorOf> {};

}  // namespace

void registerMovieWindowKinds()
{
    WINDOW__Register_Kind(INSTANCE_EDIT_POPUP_MOVIE_WINDOW, std::make_unique<InstanceEditMovieWindowKind>());
    WINDOW__Register_Kind(MOVIE_DISPLAY_WINDOW, std::make_unique<FullScreenMovieWindowKind>());
    WINDOW__Register_Kind(OUTPUT_WINDOW, std::make_unique<OutputWindowKind>());
    WINDOW__Register_Kind(INSTANCE_MONITOR_WINDOW, std::make_unique<InstanceMonitorWindowKind>());
}
