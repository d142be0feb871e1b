// The instance monitor (window type 126 on base type 102): one instance of a timeline shown as a
// grid of still frames taken at even steps from its start to its end. It follows the instance that
// has the focus in its timeline window. Opening and every change draw the grid at once as numbered
// grey cells; the frames are grabbed one per idle pass afterwards, so that the program stays
// responsive. A ribbon of two pop-up buttons chooses the number of frames and their size; scroll
// bars at the right and bottom move over a grid larger than the window. Several monitors may be
// open: the focus follows in the front one. The window owns its object: closing the window deletes
// it. A missing movie, instance or picture leaves a cell grey with its number. Main thread only.
#pragma once

#include "core/index_list.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "core/window_object_type.h"

#include <array>

class Time_Line__;

// The frame count (1..500, default 8) and the frame size as a proportion of the base size
// (0.0625..1, default 0.125) of the next monitor; the standard preferences file keeps them.
extern SInt32 g_PREFERENCE__Instance_Monitor_NU_Frames;
extern double g_PREFERENCE__Instance_Monitor__proportion_Size_for_Frame;

class Instance_Monitor_class__ : public NSWindowDelegate {
public:
    static constexpr SInt32 kMostCells = 500;
    static constexpr SInt32 kScrollBarWidth = 16;
    enum : SInt32 { kButtonFrames = 1, kButtonSize = 2 };

    // A new monitor, hidden, with its content at the global rectangle, registered as base type 102
    // and type 126, with its ribbon buttons; frame count and size from the preferences, limited.
    explicit Instance_Monitor_class__(const Rect& bounds);
    ~Instance_Monitor_class__() override;
    Instance_Monitor_class__(const Instance_Monitor_class__&) = delete;
    Instance_Monitor_class__& operator=(const Instance_Monitor_class__&) = delete;

    void windowWillClose(NSWindow* window) override;

    WindowRef window_ref = nullptr;
    SInt32 frame_count = 8;            // N
    double size_proportion = 0.125;    // p
    NSWindow* linked_window = nullptr;   // the timeline window whose instance is shown
    std::array<Rect, kMostCells + 1> cell_rects{};            // slot k: cell k, before scrolling
    std::array<SInt32, kMostCells + 1> cell_drawn{};          // slot k: grabbed in this pass
    std::array<CFRef<CGImageRef>, kMostCells + 1> cell_pictures;   // slot k: kept until the layout changes
    SInt32 rows = 1;
    SInt32 columns = 1;
    SInt32 spacing = 5;
    SInt32 focus_row = 0;
    SInt32 focus_instance = 0;
    SInt32 ribbon_height = 54;
    SInt32 vert_scroll_offset = 0;     // 0 or negative
    SInt32 horz_scroll_offset = 0;     // 0 or negative
    RGBColor window_colour{56000, 56000, 56000};
    INDEX_class buttons;               // the ribbon buttons, owned

    // The linked timeline while its window is live and its timeline not closing; null otherwise.
    Time_Line__* linkedTimeline() const;

    // Geometry, in the window's local coordinates.
    Rect Get_Rect_Ribbon() const;
    // Below the ribbon, less the scroll bars at the right and bottom.
    Rect Get_Content_Display_Rect() const;
    Rect Get_Rect_Vertical_scroll_bar() const;
    Rect Get_Rect_Horizontal_scroll_bar() const;
    // The largest right edge of the N cells plus the spacing / the largest bottom edge plus the
    // spacing less the ribbon height; at least 20.
    SInt32 Get_Overall_Width_of_Output_Display() const;
    SInt32 Get_Overall_Height_of_Output_Display() const;
    // Cell k moved by the scroll offsets; empty outside 1..500.
    Rect Scrolled_Cell_Rect(SInt32 k) const;

    // Layout: the grid for N, the cell size from the base size (the linked movie's box when open),
    // the cell rectangles; pictures are dropped. 0.
    SInt32 Set_Frame_Display_Rects();
    // The window sized to the laid-out cells. 0.
    SInt32 Resize_Window_Given_Display_Rects();
    // Moves the window onto a screen and shrinks it to end within the available area. 0.
    SInt32 Fit_Window_On_Screen();

    // Drawing into the window's port.
    void Draw_Content_();
    void Draw_Ribbon();
    void Draw_Scroll_Bars();
    // Grabs and draws the first cell 1..N not yet drawn in this pass: 1 when there was one.
    SInt32 Draw_Next_Undrawn_Cell();
    // Redraws ribbon, content and scroll bars after a change of focus, frames or size.
    void Relayout_and_Redraw();

    // Input: a press at a local point; a wheel step; scrolling by pixels (kept within the grid).
    void Handle_Click_In_Content(Point where);
    SInt32 Handle_Click_In_Ribbon(Point where);
    // Opens the button's menu and applies the choice: 0, -1 for a button that is not there.
    SInt32 Handle_Click_in_ButtonV4_on_mouse_Down(SInt32 button);
    void Scroll_By(SInt32 dh, SInt32 dv);
    // Applies a frames or size choice as the menus do.
    void Set_Frame_Count(SInt32 n);
    void Set_Size_Proportion(double p);

    // The grid rows for N frames; the time of cell k of N for an instance from s to e in a movie
    // of the duration (all in seconds).
    static SInt32 Rows_for_Frames(SInt32 n);
    static double Cell_Time(SInt32 k, SInt32 n, double s, double e, double duration);

private:
    class WheelResponder : public NSResponder {
    public:
        explicit WheelResponder(Instance_Monitor_class__& monitor) : monitor_(monitor) {}
        void scrollWheel(const NSEvent* event) override;
        CFTypeID typeID() const override { return 0x494D5748; }   // 'IMWH'

    private:
        Instance_Monitor_class__& monitor_;
    };

    void defineButtons();
    void grabCell(SInt32 k);
    void trackScrollBar(bool vertical, Point where);
    SInt32 buttonAt(Point where) const;

    WheelResponder wheel_{*this};
    UInt64 resize_observer_ = 0;
};

template <>
struct WindowObjectType<Instance_Monitor_class__> : FullWindowType<INSTANCE_MONITOR_WINDOW> {};

// The menu command: a new monitor at the right of the main screen below the toolbar, focused on the
// first selected visible instance of the front timeline window when there is one. The window, or
// null when none could be made.
WindowRef Create_Instance_Monitor_Window();
// The front monitor shows that instance of the timeline window from now on: 0; -1 when no monitor
// is open.
SInt32 Switch__Instance_Monitor_Focus_if_Necessary(NSWindow* timeline_window, SInt32 row, SInt32 instance);
// One idle pass: grabs one pending cell of the first monitor, in window order, that needs one.
void Draw_A_single_PICT_for_an_Instance_Minotor_if_necessary();
