#include "ui/list_organiser.h"

#include "core/console.h"
#include "core/drawing_host.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "ui/drag_image.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

constexpr SInt16 kDragThreshold = 6;
constexpr SInt16 kBottomMargin = 15;
constexpr float kImageAlpha = 0.8f;

Point localMouse(WindowRef window)
{
    Point where{};
    GetMouse_(where, window);
    return where;
}

Point toGlobal(WindowRef window, Point local)
{
    QDX_LocalToGlobal(local, NSWindow::fromWindowRef(window), window);
    return local;
}

// Kept for the life of the process, so that a list destroyed during exit still finds it.
std::vector<BASE_LIST_Organiser_Class__*>& liveLists()
{
    static auto* lists = new std::vector<BASE_LIST_Organiser_Class__*>;
    return *lists;
}

// The list of a window recorded for undo; without one, a console line naming the class that its
// type should have.
BASE_LIST_Organiser_Class__* undoList(WindowRef window)
{
    if (BASE_LIST_Organiser_Class__* list = BASE_LIST_Organiser_of_Window(window))
        return list;
    switch (windowType_F(window)) {
    case MOVIE_ORGANISER_WINDOW: Show_cStr("No Movie_Organiser_Class__ pointer", 1); break;
    case INSTANCE_SEQUENCER_WINDOW: Show_cStr("No Movie_Organiser_INSTANCE_SEQUENCER_Class_ pointer", 1); break;
    default: Show_cStr("No BASE_LIST_Organiser_Class__ pointer", 1); break;
    }
    return nullptr;
}

SInt32 showHiddenRows(WindowRef window)
{
    BASE_LIST_Organiser_Class__* list = undoList(window);
    if (!list)
        return -1;
    list->Make_Invisible_Rows_Visible();
    return 0;
}

void rememberRowNumbers(WindowRef window)
{
    if (BASE_LIST_Organiser_Class__* list = undoList(window)) {
        list->Permanently_delete_Invisible_Rows();
        list->Set_Remembered_Row_Numbers_To_visible_Row_Numbers();
    }
}

SInt32 sortRowsBack(WindowRef window)
{
    BASE_LIST_Organiser_Class__* list = undoList(window);
    if (!list)
        return -1;
    list->Sort_Rows_Ascending_By_Remembered_Row_Number();
    list->Recalculate_row___Tops_Numbers();
    list->Update_Content_and_scrollbars_after_rows_modified();
    return 0;
}

}  // namespace

Undo_Kinds LIST_ORGANISER__Undo_Kinds()
{
    return {{kUndoListRowsHidden, {nullptr, showHiddenRows}}, {kUndoListRowsReordered, {rememberRowNumbers, sortRowsBack}}};
}

BASE_LIST_Organiser_Class__::BASE_LIST_Organiser_Class__()
{
    liveLists().push_back(this);
}

BASE_LIST_Organiser_Class__::~BASE_LIST_Organiser_Class__()
{
    std::erase(liveLists(), this);
}

BASE_LIST_Organiser_Class__* BASE_LIST_Organiser_of_Window(WindowRef window)
{
    if (!window)
        return nullptr;
    for (BASE_LIST_Organiser_Class__* list : liveLists())
        if (list->List_Window() == window)
            return list;
    return nullptr;
}

void Print_front_list_organiser_info()
{
    const BASE_LIST_Organiser_Class__* list = BASE_LIST_Organiser_of_Window(Front_Window_Of_Type(MOVIE_ORGANISER_WINDOW));
    if (!list)
        return;
    for (SInt32 r = 1; r <= list->Nu_Rows(); ++r) {
        const ROW_Base_class* row = list->Get_Row_Base(r);
        Show_(r, 1);
        Show_(row->number, 0);
        Show_(row->remembered_number, 0);
        if (row->selected)
            Show_("selected", 0);
        if (!row->visible)
            Show_("hidden", 0);
    }
}

ROW_Base_class* BASE_LIST_Organiser_Class__::Get_Row_Base(SInt32 row) const
{
    if (row < 1 || row > Nu_Rows())
        return nullptr;
    return c_index_of_row_classes[row - 1].get();
}

SInt32 BASE_LIST_Organiser_Class__::Append_Row(std::unique_ptr<ROW_Base_class> row)
{
    c_index_of_row_classes.push_back(std::move(row));
    return Nu_Rows();
}

SInt32 BASE_LIST_Organiser_Class__::Move_Row_from_to(SInt32 from, SInt32 to)
{
    if (!Get_Row_Base(from) || !Get_Row_Base(to))
        return -1;
    auto& rows = c_index_of_row_classes;
    if (from < to)
        std::rotate(rows.begin() + (from - 1), rows.begin() + from, rows.begin() + to);
    else
        std::rotate(rows.begin() + (to - 1), rows.begin() + (from - 1), rows.begin() + from);
    return 0;
}

SInt32 BASE_LIST_Organiser_Class__::Move_All_SELECTED_ROWs_after_Row(SInt32 row)
{
    const SInt32 count = Nu_Rows();
    SInt32 anchor = row >= 1 && row <= count ? row : std::clamp<SInt32>(row, 0, count);
    while (anchor >= 1 && c_index_of_row_classes[static_cast<std::size_t>(anchor - 1)]->selected)
        --anchor;
    const ROW_Base_class* anchorRow = anchor > 0 ? Get_Row_Base(anchor) : nullptr;
    std::vector<const ROW_Base_class*> moved;
    const auto positionOf = [this](const ROW_Base_class* wanted) {
        for (SInt32 n = 1; n <= Nu_Rows(); ++n) {
            if (Get_Row_Base(n) == wanted)
                return n;
        }
        return SInt32{0};
    };
    for (SInt32 k = 0;; ++k) {
        SInt32 next = 0;
        for (SInt32 n = 1; n <= count && next == 0; ++n) {
            const ROW_Base_class* r = Get_Row_Base(n);
            if (r->selected && std::find(moved.begin(), moved.end(), r) == moved.end())
                next = n;
        }
        if (next == 0)
            break;
        moved.push_back(Get_Row_Base(next));
        const SInt32 at = (anchorRow ? positionOf(anchorRow) : 0) + k;
        Move_Row_from_to(next, std::clamp<SInt32>(at < next ? at + 1 : at, 1, count));
    }
    Recalculate_row___Tops_Numbers();
    return 0;
}

SInt32 BASE_LIST_Organiser_Class__::Is_Row_Visible(SInt32 row) const
{
    const ROW_Base_class* r = Get_Row_Base(row);
    return r && r->visible ? 1 : 0;
}

void BASE_LIST_Organiser_Class__::Set_Row_Visiblility(SInt32 row, SInt32 visible)
{
    if (ROW_Base_class* r = Get_Row_Base(row))
        r->visible = visible;
}

SInt32 BASE_LIST_Organiser_Class__::Get_Row_Selection(SInt32 row) const
{
    const ROW_Base_class* r = Get_Row_Base(row);
    return r ? r->selected : 0;
}

void BASE_LIST_Organiser_Class__::Deselect_All_Rows()
{
    for (auto& row : c_index_of_row_classes)
        row->selected = 0;
}

SInt32 BASE_LIST_Organiser_Class__::Count_Visible_Selected_Rows() const
{
    return static_cast<SInt32>(std::count_if(c_index_of_row_classes.begin(), c_index_of_row_classes.end(),
                                             [](const auto& row) { return row->visible && row->selected; }));
}

void BASE_LIST_Organiser_Class__::Get_top_and_bottom_SELECTED_ROWS(SInt32* top, SInt32* bottom) const
{
    *top = 0;
    *bottom = 0;
    for (SInt32 r = 1; r <= Nu_Rows(); ++r) {
        const ROW_Base_class* row = Get_Row_Base(r);
        if (!row->visible || !row->selected)
            continue;
        if (*top == 0)
            *top = r;
        *bottom = r;
    }
}

SInt32 BASE_LIST_Organiser_Class__::Get_Row_Height(SInt32 row) const
{
    const ROW_Base_class* r = Get_Row_Base(row);
    return r ? r->height : 0;
}

void BASE_LIST_Organiser_Class__::Set_Row_Height(SInt32 row, SInt32 height)
{
    if (ROW_Base_class* r = Get_Row_Base(row))
        r->height = height;
}

SInt32 BASE_LIST_Organiser_Class__::Get_first_visible_row_absolute() const
{
    for (SInt32 r = 1; r <= Nu_Rows(); ++r)
        if (Is_Row_Visible(r))
            return r;
    return 0;
}

SInt32 BASE_LIST_Organiser_Class__::Get_last_visible_row_absolute() const
{
    for (SInt32 r = Nu_Rows(); r >= 1; --r)
        if (Is_Row_Visible(r))
            return r;
    return 0;
}

SInt32 BASE_LIST_Organiser_Class__::Get_first_visible_row_number() const
{
    const ROW_Base_class* row = Get_Row_Base(Get_first_visible_row_absolute());
    return row ? row->number : 0;
}

SInt32 BASE_LIST_Organiser_Class__::Get_last_visible_row_number() const
{
    const ROW_Base_class* row = Get_Row_Base(Get_last_visible_row_absolute());
    return row ? row->number : 0;
}

void BASE_LIST_Organiser_Class__::Recalculate_row___Tops_Numbers()
{
    SInt32 top = 0;
    SInt32 counter = 0;
    for (auto& row : c_index_of_row_classes) {
        row->top = top;
        row->number = row->visible ? ++counter : 0;
        if (row->visible)
            top += row->height;
    }
}

void BASE_LIST_Organiser_Class__::Set_Remembered_Row_Numbers_To_visible_Row_Numbers()
{
    for (auto& row : c_index_of_row_classes)
        row->remembered_number = row->number;
}

SInt32 BASE_LIST_Organiser_Class__::Sort_Rows_Ascending_By_Remembered_Row_Number()
{
    std::stable_sort(c_index_of_row_classes.begin(), c_index_of_row_classes.end(),
                     [](const auto& a, const auto& b) { return a->remembered_number < b->remembered_number; });
    return 0;
}

void BASE_LIST_Organiser_Class__::Draw_All__Rows_In_View(const PortDrawing& drawing)
{
    const WindowRef window = List_Window();
    if (!window || !drawing.context())
        return;
    const SInt32 bottom = Port_Rect(window).bottom;
    const SInt32 ribbon = List_Ribbon_Height();
    for (SInt32 r = 1; r <= Nu_Rows(); ++r) {
        const Rect rect = Get_Row_Rect(r);
        if (Is_Row_Visible(r) && rect.bottom > ribbon && rect.top < bottom)
            Draw_Row_Into(drawing, r);
    }
}

void BASE_LIST_Organiser_Class__::Permanently_delete_Invisible_Rows()
{
    if (c_purge_suspended || c_delete_in_progress)
        return;
    for (SInt32 r = Nu_Rows(); r >= 1; --r)
        if (!Is_Row_Visible(r))
            Permanently_delete_row(r);
    Recalculate_row___Tops_Numbers();
}

SInt32 BASE_LIST_Organiser_Class__::Permanently_delete_row(SInt32 row)
{
    if (!Get_Row_Base(row))
        return -1;
    c_index_of_row_classes.erase(c_index_of_row_classes.begin() + (row - 1));
    return 0;
}

void BASE_LIST_Organiser_Class__::Hide_Selected_Rows_and_mark_as_deleted_but_undoable()
{
    for (auto& row : c_index_of_row_classes)
        if (row->visible && row->selected) {
            row->visible = 0;
            row->selected = 0;
        }
    Recalculate_row___Tops_Numbers();
}

void BASE_LIST_Organiser_Class__::Make_Invisible_Rows_Visible()
{
    for (auto& row : c_index_of_row_classes)
        row->visible = 1;
    Recalculate_row___Tops_Numbers();
}

SInt32 BASE_LIST_Organiser_Class__::Set_Row_Selection(SInt32 row, SInt32 on)
{
    ROW_Base_class* r = Get_Row_Base(row);
    if (!r)
        return -1;
    r->selected = on;
    return 0;
}

SInt32 BASE_LIST_Organiser_Class__::Select_ROWS_given_Modifiers(SInt32 row, UInt32 modifiers)
{
    const ROW_Base_class* r = Get_Row_Base(row);
    if (!r)
        return 0;
    if (modifiers & controlKey) {
        Set_Row_Selection(row, 1);
    } else if (modifiers & cmdKey) {
        Set_Row_Selection(row, r->selected ? 0 : 1);
    } else if (modifiers & shiftKey) {
        SInt32 top = 0;
        SInt32 bottom = 0;
        Get_top_and_bottom_SELECTED_ROWS(&top, &bottom);
        if (top < 1) {
            Set_Row_Selection(row, 1);
        } else {
            for (SInt32 n = std::min(row, top); n <= std::max(row, bottom); ++n)
                Set_Row_Selection(n, 1);
        }
    } else {
        Deselect_All_Rows();
        Set_Row_Selection(row, 1);
    }
    return 0;
}

SInt32 BASE_LIST_Organiser_Class__::Drag_Selected_Rows_v2(SInt32 row, Point where)
{
    const WindowRef window = List_Window();
    if (row == 0 || !window || !Button_OSX())
        return 0;
    Point now = where;
    while (std::abs(now.v - where.v) < kDragThreshold && Button_OSX() && IsValidWindowPtr(window))
        now = localMouse(window);
    if (!IsValidWindowPtr(window) || std::abs(now.v - where.v) < kDragThreshold)
        return 0;
    Permanently_delete_Invisible_Rows();

    SInt32 total = 0;
    for (SInt32 r = 1; r <= Nu_Rows(); ++r)
        if (Get_Row_Selection(r))
            total += Get_Row_Height(r);
    const Rect rowRect = Get_Row_Rect(row);
    const Point topLeft = toGlobal(window, {rowRect.top, rowRect.left});
    const Rect bounds{topLeft.v, topLeft.h, static_cast<SInt16>(topLeft.v + std::max<SInt32>(total, 1)),
                      static_cast<SInt16>(topLeft.h + std::max(rowRect.right - rowRect.left, 1))};
    const WindowRef image = Drag_Image_Window_Create(bounds, window, kImageAlpha);
    if (!image)
        return -1;
    const SInt32 offset = rowRect.top - where.v;

    {
        PortDrawing drawing(image);
        c_drag_image_window = image;
        c_drag_image_top = 0;
        for (SInt32 r = 1; r <= Nu_Rows(); ++r) {
            if (!Get_Row_Selection(r))
                continue;
            if (Is_Row_Visible(r) && drawing.context())
                Draw_Row_Into(drawing, r);
            c_drag_image_top += Get_Row_Height(r);
        }
        c_drag_image_top = -1;
        c_drag_image_window = nullptr;
    }

    const SInt32 ribbon = List_Ribbon_Height();
    const SInt32 lowest = Port_Rect(window).bottom - kBottomMargin;
    const auto imageTopFor = [&](SInt32 v) { return static_cast<SInt16>(std::min(std::max(v + offset, ribbon - 2), lowest)); };
    SInt32 last = INT_MIN;
    SInt16 imageTop = imageTopFor(now.v);
    while (Button_OSX() && IsValidWindowPtr(window)) {
        const SInt32 v = localMouse(window).v;
        if (v > lowest) {
            c_scroll_step_factor = (v - lowest) / 100.0;
            Scroll_One_Step(true);
        }
        if (v < ribbon - 5) {
            c_scroll_step_factor = (ribbon - 5 - v) / 100.0;
            Scroll_One_Step(false);
        }
        if (v != last) {
            imageTop = imageTopFor(v);
            const Point global = toGlobal(window, {imageTop, 0});
            MoveWindow(image, global.h, global.v, false);
            last = v;
        }
    }
    c_scroll_step_factor = 1.0;
    if (!IsValidWindowPtr(window)) {
        DisposeWindow(image);
        return 0;
    }
    SInt32 drop = Get_Row_Point_is_In({imageTop, 1});
    if (drop == 0 && imageTop >= ribbon)
        drop = Nu_Rows();
    Drag_Image_Window_Fade_and_Dispose(image, kImageAlpha);
    Move_All_SELECTED_ROWs_after_Row(drop);
    Draw_Content_();
    Drag_Selected_Rows_Custom_End_Function(true);
    return 0;
}
