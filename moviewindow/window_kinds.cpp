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
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

namespace {

class InstanceEditMovieWindowKind : public WindowKind {
public:
    bool contentClick(WindowRef window, Point where, UInt16 modifiers) override
    {
        Quick_Popup_Movie_class__* popup = Quick_Popup_Object(window);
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
        if (Quick_Popup_Movie_class__* popup = Quick_Popup_Object(window))
            popup->Do_Key_Down(character, modifiers);
    }
    void updateWindow(WindowRef window) override
    {
        if (Quick_Popup_Movie_class__* popup = Quick_Popup_Object(window))
            popup->Update_window();
    }
    bool undoInKeyWindow(NSWindow* window, SInt32 redo) override { return KQDrawingOverlayUndoInWindow(window, redo != 0); }
    MovieViewWindowObject* movieViewObject(NSWindow* window) override
    {
        Quick_Popup_Movie_class__* popup = Quick_Popup_Object(window->windowRef_());
        return popup ? popup->movieViewObject() : nullptr;
    }
};

class FullScreenMovieWindowKind : public WindowKind {
public:
    void updateWindow(WindowRef window) override
    {
        Movie_Display_Class__* display = Movie_Display_Object(window);
        if (display && display->qt_Movie_MD)   // a display without a movie has nothing to draw
            display->Update_window();
    }
    void scheduleAccessibility(NSWindow* window) override { Movie_Accessibility_Schedule(window); }
    void redrawOverlayText(WindowRef window) override
    {
        if (Movie_Display_Class__* display = Movie_Display_Object(window)) {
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
        Movie_Display_Class__* display = Movie_Display_Object(window);
        if (display && display->qt_Movie_View)
            display->qt_Movie_View->selectAll(nullptr);
    }
    bool undoInKeyWindow(NSWindow* window, SInt32 redo) override { return KQDrawingOverlayUndoInWindow(window, redo != 0); }
    bool inFullScreen(WindowRef window) override
    {
        const Movie_Display_Class__* display = Movie_Display_Object(window);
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
        Movie_Display_Class__* display = Movie_Display_Object(window);
        return display ? display->Dispose_Movie_Display_Window_with_SaveAs_Check() : -1;
    }
    MovieViewWindowObject* movieViewObject(NSWindow* window) override
    {
        Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_());
        return display ? display->movieViewObject() : nullptr;
    }
};

class OutputWindowKind : public WindowKind {
public:
    INDEX_class* ribbonButtons(WindowRef window) override
    {
        auto* output = static_cast<OUTPUT_Class__*>(Object_Ptr_BASE(window, OUTPUT_WINDOW));
        return output ? &output->buttons : nullptr;
    }
    bool printsPages() override { return true; }
    void printPage(WindowRef window, UInt32 page, CGContext* context, const PMRect& printRect, const PMRect& paper) override
    {
        OUTPUT__Print_Page(window, page, context, printRect, paper);
    }
    SInt32 pageCount(WindowRef window, const PMRect& printRect) override { return OUTPUT__Count_Pages(window, printRect); }
};

class InstanceMonitorWindowKind : public WindowKind {
public:
    bool contentClick(WindowRef window, Point where, UInt16 modifiers) override
    {
        if (Instance_Monitor_class__* monitor = monitorOf(window))
            monitor->Handle_Click_In_Content(WINDOW__Local_Click(window, where, modifiers).where);
        return true;
    }
    INDEX_class* ribbonButtons(WindowRef window) override
    {
        Instance_Monitor_class__* monitor = monitorOf(window);
        return monitor ? &monitor->buttons : nullptr;
    }
    bool ribbonColour(WindowRef window, RGBColor& colour) override
    {
        Instance_Monitor_class__* monitor = monitorOf(window);
        if (monitor)
            colour = monitor->window_colour;
        return monitor != nullptr;
    }

private:
    static Instance_Monitor_class__* monitorOf(WindowRef window)
    {
        Instance_Monitor_class__* monitor = nullptr;
        Get_Window_Object_Ptr(window, &monitor);
        return monitor;
    }
};

}  // namespace

void registerMovieWindowKinds()
{
    WINDOW__Register_Kind(INSTANCE_EDIT_POPUP_MOVIE_WINDOW, std::make_unique<InstanceEditMovieWindowKind>());
    WINDOW__Register_Kind(MOVIE_DISPLAY_WINDOW, std::make_unique<FullScreenMovieWindowKind>());
    WINDOW__Register_Kind(OUTPUT_WINDOW, std::make_unique<OutputWindowKind>());
    WINDOW__Register_Kind(INSTANCE_MONITOR_WINDOW, std::make_unique<InstanceMonitorWindowKind>());
}
