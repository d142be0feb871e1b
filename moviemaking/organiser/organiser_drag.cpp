// Dragging clips: within an organiser, to an insertion point between two clips of a row of clips
// (one undo step), and out of it into another organiser window, which gets copies.
#include "core/console.h"
#include "core/drawing_host.h"
#include "core/input_state.h"
#include "core/window_types.h"
#include "diagnostics/activity_log.h"
#include "organiser_window.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/windows/screen_updates.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const RGBColor kDragMarker{39321, 0, 0};
const RGBColor kDragBlack{0, 0, 0};
const RGBColor kDragWhite{65535, 65535, 65535};
const RGBColor kDragLabelGrey{50000, 50000, 50000};

void logDrag(CFStringRef line)
{
    if (KQLogActivity::allow_logging())
        KQLogActivity::KQLogToFile(line);
}

Point mouseIn(WindowRef window)
{
    Point where{};
    GetGlobalMouse(&where);
    GlobalToLocal_64_32(where, NSWindow::fromWindowRef(window));
    return where;
}

bool samePoint(Point a, Point b)
{
    return a.h == b.h && a.v == b.v;
}

CFRef<CFStringRef> numberText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

}  // namespace

bool KQWindowIsImmediatelyBehind_or_in_front_of(WindowRef first, WindowRef second, SInt32 n)
{
    if (!first || !second)
        return false;
    const SInt32 p1 = KQGetWindowOrder(NSWindow::fromWindowRef(first));
    const SInt32 p2 = KQGetWindowOrder(NSWindow::fromWindowRef(second));
    return p2 >= p1 + n || p2 > p1;
}

// ---- The model's part ----

void Movie_Organiser_Class__::Move_Selected_instances_after(SInt32 row, SInt32 n)
{
    ROW_movie_organiser* target = Get_Row(row);
    if (!target)
        return;
    const INSTANCE_class_Movie_Organiser* after = n > 0 ? target->Get_Instance(n) : nullptr;
    for (SInt32 moved = 0; moved < 10000; ++moved) {
        SInt32 fromRow = 0;
        SInt32 fromClip = 0;
        for (SInt32 r = Nu_Rows(); r >= 1 && fromRow == 0; --r) {
            const ROW_movie_organiser* scan = Get_Row(r);
            if (!scan->visible)
                continue;
            for (SInt32 c = scan->Nu_Instances(); c >= 1; --c) {
                const INSTANCE_class_Movie_Organiser* clip = scan->Get_Instance(c);
                if (clip->c_selected && clip->c_active) {
                    fromRow = r;
                    fromClip = c;
                    break;
                }
            }
        }
        if (fromRow == 0)
            return;
        Get_Instance(fromRow, fromClip)->c_selected = 0;
        const auto& clips = target->c_Instances_index;
        const auto at = std::find_if(clips.begin(), clips.end(), [after](const auto& clip) { return clip.get() == after; });
        const auto to = after && at != clips.end() ? static_cast<SInt32>(at - clips.begin()) + 1 : 0;
        Move_Instance_from_to_after(fromRow, fromClip, row, to);
    }
}

void Movie_Organiser_Class__::Remember_Clips_for_Drag_Undo()
{
    if (c_window)
        Prepare_Undo(kUndoOrganiserClipsDragged, c_window);
    c_redo_delete_IDs.clear();
    c_drag_undo.rows.clear();
    c_drag_undo.clips.clear();
    for (const auto& row : c_index_of_row_classes) {
        c_drag_undo.rows.push_back(row.get());
        auto& copies = c_drag_undo.clips.emplace_back();
        for (const auto& clip : static_cast<const ROW_movie_organiser&>(*row).c_Instances_index)
            copies.push_back(Whole_Copy_of_Instance(*clip));
    }
}

SInt32 Movie_Organiser_Class__::UNDO_drag_clips()
{
    const bool sameRows = std::equal(c_drag_undo.rows.begin(), c_drag_undo.rows.end(), c_index_of_row_classes.begin(),
                                     c_index_of_row_classes.end(),
                                     [](const ROW_Base_class* kept, const auto& row) { return kept == row.get(); });
    if (!sameRows || c_drag_undo.rows.empty())
        return -1;
    for (SInt32 row = 1; row <= Nu_Rows(); ++row)
        Get_Row(row)->c_Instances_index = std::move(c_drag_undo.clips[static_cast<size_t>(row - 1)]);
    c_drag_undo = {};
    c_needs_saving = 1;
    Calculate_maximum_time_for_all_instances_in_a_row();
    Draw_Content_();
    return 0;
}

// ---- The window's part ----

bool Movie_Organiser_Window__::Drag_Allowed() const
{
    return FrontWindow() == c_window ||
           KQWindowIsImmediatelyBehind_or_in_front_of(Front_Window_Of_Type(INSTANCE_EDIT_POPUP_MOVIE_WINDOW), c_window, 15);
}

SInt32 Movie_Organiser_Window__::Drag_Selected_Instances(SInt32 row, SInt32 clip, Point where)
{
    logDrag(CFSTR("Movie_Organiser_Class__::Drag_Selected_Instances"));
    if (!Drag_Allowed())
        return 0;
    const bool command = Command_Key();
    if (!command)
        Set_Instance_Selection(row, clip, 1);
    const WindowRef window = c_window;
    for (;;) {
        if (!Button_OSX() || !IsValidWindowPtr(window))
            return 0;
        const Point now = mouseIn(window);
        if (std::abs(now.v - where.v) > 2 || std::abs(now.h - where.h) > 2)
            break;
    }
    SInt32 toRow = 0;
    SInt32 n = 0;
    bool found = false;
    Point last{-32768, -32768};
    SInt32 lastScroll = -1;
    while (Button_OSX() && IsValidWindowPtr(window) && Drag_Allowed()) {
        const Point now = mouseIn(window);
        if (samePoint(now, last) && lastScroll == c_vertical_scroll_offset)
            continue;
        last = now;
        lastScroll = c_vertical_scroll_offset;
        Draw_Content_();
        Draw_An_Instance(row, clip, static_cast<SInt16>(now.h - where.h), static_cast<SInt16>(now.v - where.v));
        found = Get_Insertion_Point(now, toRow, n) != 0;
        if (found)
            Draw_Insertion_Point(toRow, n);
    }
    if (!IsValidWindowPtr(window))
        return 1;
    if (found) {
        Remember_Clips_for_Drag_Undo();
        if (command) {
            Move_Selected_instances_after(toRow, n);
        } else {
            Str255 id{};
            Get_unique_ID_for_instance(row, clip, id);
            Move_Instance_from_to_after(row, clip, toRow, n);
            SInt32 foundRow = 0;
            SInt32 foundClip = 0;
            Find_Instance_with_Unique_ID(id, &foundRow, &foundClip);
            c_pressed_row = c_dragged_instance_row = foundRow;
            c_pressed_instance = c_dragged_instance_number = foundClip;
            if (foundClip > 0)
                Set_Instance_Selection(foundRow, foundClip, 1);
        }
    }
    Draw_Content_();
    synchronizeLinkedInstanceSequencer();
    logDrag(CFSTR("Movie_Organiser_Class__::Drag_Selected_Instances - done"));
    return 1;
}

SInt32 Movie_Organiser_Window__::Get_Insertion_Point(Point where, SInt32& row, SInt32& n) const
{
    n = 0;
    row = Get_Row_Point_is_In(where);
    if (row < 1 || Get_Row_Type(row) != MOVIE_ORGANISER_ROW_TYPE__INSTANCES)
        return 0;
    Rect area = Get_Row_Rect(row);
    area.left = Title_list_RHS();
    if (!PtInRect__64(where, area)) {
        row = 0;
        return 0;
    }
    std::vector<Rect> rects;
    Get_Instance_Rects_for_row(row, rects);
    const auto count = static_cast<SInt32>(rects.size()) - 1;
    if (count > 0 && where.h > rects.back().right) {
        n = count;
        return 1;
    }
    for (SInt32 i = 1; i <= count; ++i) {
        const Rect& r = rects[static_cast<size_t>(i)];
        if (r.left <= where.h && where.h <= r.right) {
            n = where.h - r.left < r.right - where.h ? i - 1 : i;
            break;
        }
    }
    return 1;
}

SInt32 Movie_Organiser_Window__::Draw_Insertion_Point(SInt32 row, SInt32 n)
{
    std::vector<Rect> rects;
    if (Get_Instance_Rects_for_row(row, rects) != 0)
        return -1;
    const auto x = static_cast<SInt16>(n > 0 && n < static_cast<SInt32>(rects.size()) ? rects[static_cast<size_t>(n)].right
                                                                                   : rects[0].left);
    const Rect r = Get_Row_Rect(row);
    PortDrawing drawing(c_window);
    if (!drawing.context())
        return 0;
    drawing.clip(Get_Content_Display_Rect());
    drawing.paint({r.top, static_cast<SInt16>(x - 1), r.bottom, static_cast<SInt16>(x + 2)}, kDragMarker);
    const SInt32 count = Selected_Instances__Count_in_movie_organizer();
    if (count > 0) {
        const auto plus = numberText("+" + std::to_string(count));
        drawing.text(plus.get(), x + 4, r.bottom - 3, kDragWhite, 12, true);
        drawing.text(plus.get(), x + 3, r.bottom - 4, kDragMarker, 12, true);
    }
    if (n > 0) {
        const auto text = numberText(std::to_string(n));
        const CGTextMetrics size = CGTextMeasure(text.get(), CGTextStyle{10});
        const auto left = static_cast<SInt16>(x - 3 - size.width);
        drawing.paint({static_cast<SInt16>(r.bottom - 15), left, static_cast<SInt16>(r.bottom - 2), static_cast<SInt16>(x - 2)},
                      kDragLabelGrey);
        drawing.text(text.get(), left, r.bottom - 5, kDragBlack, 10, false);
    }
    return 0;
}

SInt32 MOVIE_ORGANISER__Draw_Selected_Instances_in_overlay_drag_Window(WindowRef window, WindowRef overlay)
{
    const Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window);
    if (!organiser)
        return -1;
    PortDrawing drawing(overlay);
    if (!drawing.context())
        return 0;
    for (SInt32 row = 1; row <= organiser->Nu_Rows(); ++row) {
        std::vector<Rect> rects;
        organiser->Get_Instance_Rects_for_row(row, rects);
        const ROW_movie_organiser* r = organiser->Get_Row(row);
        for (SInt32 clip = 1; clip < static_cast<SInt32>(rects.size()); ++clip) {
            if (!r->Get_Instance(clip)->c_selected)
                continue;
            const Rect& cell = rects[static_cast<size_t>(clip)];
            drawing.paint(cell, kDragBlack);
            drawing.paint({static_cast<SInt16>(cell.top + 1), static_cast<SInt16>(cell.left + 1), static_cast<SInt16>(cell.bottom - 1),
                           static_cast<SInt16>(cell.right - 1)},
                          organiser->Row_Colour(row));
        }
    }
    return 0;
}

SInt32 MOVIE_ORGANISER__Drag_Selected_Contents_to_Another_Movie_Organizer(WindowRef window)
{
    Movie_Organiser_Window__* source = Movie_Organiser_Window__::of(window);
    if (!source)
        return -1;
    Rect bounds{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &bounds);
    const Rect screen = Get_Screen_Bits_Bounds_Rect_CB();
    bounds.bottom = static_cast<SInt16>(bounds.bottom + screen.bottom - screen.top);
    WindowRef overlay = nullptr;
    Disable_Screen_Updates(100);
    if (CreateNewWindow(kOverlayWindowClass, kWindowNoAttributes, &bounds, &overlay) == noErr && overlay) {
        ShowWindow(overlay);
        std::ignore = SetWindowAlpha(overlay, 0.7F);
        MOVIE_ORGANISER__Draw_Selected_Instances_in_overlay_drag_Window(window, overlay);
    }
    Enable_Screen_Updates(100);
    Point start{};
    GetGlobalMouse(&start);
    WindowRef over = nullptr;
    while (Button_OSX()) {
        Point now{};
        GetGlobalMouse(&now);
        if (overlay)
            MoveWindow(overlay, static_cast<SInt16>(bounds.left + now.h - start.h), static_cast<SInt16>(bounds.top + now.v - start.v),
                       false);
        const WindowRef under = Get_Window_Pointer_is_Over_EXCLUDING_Overlay_Windows();
        if (under != over) {
            over = under;
            Draw_Window_Selection_if_necessary(over);
        }
    }
    if (overlay)
        DisposeWindow(overlay);
    if (IsValidWindowPtr(window) && over && over != window && Movie_Organiser_Window__::of(over))
        MOVIE_ORGANISER__Copy_selected_instances_between_Windows(window, over);
    Draw_Window_Selection_if_necessary(nullptr);
    return 0;
}

SInt32 Draw_Window_Selection_if_necessary(WindowRef window)
{
    for (WindowRef w = Front_Window_Of_Type(MOVIE_ORGANISER_WINDOW); w; w = Get_Next_Window_Of_Type(w, MOVIE_ORGANISER_WINDOW))
        if (Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(w)) {
            const SInt32 on = w == window ? 1 : 0;
            if (organiser->c_Draw_drag_hilite != on) {
                organiser->c_Draw_drag_hilite = on;
                organiser->Draw_Content_();
            }
        }
    return 0;
}
