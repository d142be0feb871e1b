// Placing the front sheet beside or below the movie windows (the ribbon's Position button), and a
// labels master list at the left of the main screen.
#include "spread_sheet.h"

#include "core/window_types.h"
#include "spreadsheet/services.h"
#include "movie/remembered_windows.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_placement.h"

#include <algorithm>

namespace {

bool sg_placing = false;

SInt16 placementCoordinate(SInt32 value)
{
    return static_cast<SInt16>(std::clamp<SInt32>(value, -32000, 32000));
}

Rect structureOf(WindowRef window)
{
    Rect r{};
    std::ignore = GetWindowBounds(window, kWindowStructureRgn, &r);
    return r;
}

// Moves the window's frame to the global top-left, its size kept.
void moveTo(WindowRef window, SInt32 left, SInt32 top)
{
    Rect content{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
    const Rect frame = structureOf(window);
    const SInt32 dx = left - frame.left;
    const SInt32 dy = top - frame.top;
    Position_Window(window, Rect{placementCoordinate(content.top + dy), placementCoordinate(content.left + dx), placementCoordinate(content.bottom + dy),
                                 placementCoordinate(content.right + dx)});
}

}  // namespace

SInt32 SPREADSHEET__Next_Placement_State(SInt32 state, bool source_movie, bool movie_display, bool instance_edit)
{
    if (!movie_display && !instance_edit)
        return 1;
    SInt32 next = state >= 1 && state < 5 ? state + 1 : 1;
    if (next == 1 && (!source_movie || instance_edit))
        next = 2;
    return next;
}

Rect SPREADSHEET__Placement_Rect(const Sheet_Placement& p)
{
    const SInt32 toolbar = p.toolbar_bottom + p.title_bar > 0 ? p.toolbar_bottom + p.title_bar : 0;
    SInt32 top = p.title_bar + toolbar;
    SInt32 left = p.area.left;
    if (p.state == 1 && p.source_movie.bottom > p.source_movie.top)
        top = std::max<SInt32>(top, p.source_movie.bottom + p.title_bar + 2);
    for (const Rect& movie : p.movies) {
        if (movie.bottom <= movie.top)
            continue;
        if (p.state == 2 || p.state == 3)
            left = std::max<SInt32>(left, movie.right);
        else
            top = std::max<SInt32>(top, movie.bottom + p.title_bar + 2);
    }
    const SInt32 bottom = std::max<SInt32>(p.area.bottom, top + 100);
    const SInt32 right = std::max<SInt32>(p.area.right, left + 200);
    return {placementCoordinate(top), placementCoordinate(left), placementCoordinate(bottom), placementCoordinate(right)};
}

void SPREAD_SHEET_class__::Zoom_Window()
{
    if (!window_ref || sg_placing)
        return;
    sg_placing = true;
    const Rect area = Get_Available_Window_Position_Rect_Main_Screen();
    const SInt32 title = WINDOW__Get_Title_Bar_Height(window_ref);
    const SInt32 toolbar = Get_ToolBar_bottom_Global();
    if (c_Variation == KQSpreadsheetType_LabelsList) {
        const SInt32 top = toolbar + title + 1 > 0 ? toolbar + title + 1 : 1;
        Position_Window(window_ref, Rect{placementCoordinate(top), 3, placementCoordinate(area.bottom - 100), placementCoordinate(std::min<SInt32>(area.right / 3, 600))});
    } else {
        const WindowRef source = Front_Window_Of_Type(SOURCE_MOVIE_WINDOW);
        Sheet_Placement placement;
        placement.area = area;
        placement.title_bar = title;
        placement.toolbar_bottom = toolbar;
        placement.state = c_Placement_State = SPREADSHEET__Next_Placement_State(
            c_Placement_State, source != nullptr, Window_of_type_Exists(MOVIE_DISPLAY_WINDOW),
            Window_of_type_Exists(INSTANCE_EDIT_POPUP_MOVIE_WINDOW));
        if (source)
            placement.source_movie = structureOf(source);
        for (SInt32 type : {SInt32{MOVIE_DISPLAY_WINDOW}, SInt32{INSTANCE_EDIT_POPUP_MOVIE_WINDOW}}) {
            if (const WindowRef movie = Front_Window_Of_Type(type)) {
                moveTo(movie, 3, toolbar + title - 6);
                if (const auto sizer = spreadsheetServices().sizePlacementMovie)
                    sizer(movie, placement.state, area);
                PREFERENCE__save_Position_of_last_Window_TYPE(nullptr, movie);
                placement.movies.push_back(structureOf(movie));
            }
        }
        const Rect frame = SPREADSHEET__Placement_Rect(placement);
        if (frame.right > 0)
            Position_Window(window_ref, Rect{placementCoordinate(frame.top + title), frame.left, frame.bottom, frame.right});
    }
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    sg_placing = false;
}
