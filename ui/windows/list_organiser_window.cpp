#include "ui/windows/list_organiser_window.h"

#include "core/cocoa_extensions.h"
#include "core/window_types.h"
#include "platform/appkit/color.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_class_windows.h"

#include <memory>

namespace {

constexpr SInt32 kRows = 30;
constexpr UInt8 kDeleteKey = 8;
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kNumberGrey{25000, 25000, 25000};

CFRef<CFStringRef> cf(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

CGFloat textWidth(const std::string& text, SInt32 size)
{
    return CGTextMeasure(cf(text).get(), {static_cast<CGFloat>(size), false, false}).width;
}

}  // namespace

RGBColor BASE_List_Organiser_Window::Selected_Row_Colour()
{
    constexpr double kDarker = 0.8;
    const RGBColor system = kq_RGBColor(NSColor::selectedControlColor());
    return {static_cast<UInt16>(system.red * kDarker), static_cast<UInt16>(system.green * kDarker),
            static_cast<UInt16>(system.blue * kDarker)};
}

SInt32 BASE_List_Organiser_Window::Add_Row_Item(const std::string& text)
{
    Permanently_delete_Invisible_Rows();
    auto row = std::make_unique<ROW_Text_class>();
    row->text = text;
    Append_Row(std::move(row));
    rowsChanged();
    return Nu_Rows();
}

void BASE_List_Organiser_Window::rowsChanged()
{
    Recalculate_row___Tops_Numbers();
    c_number_column_width = Get_Width_of_Separator_for_line_number_given_last_visible_row(
                                Get_last_visible_row_number()) + 8;
}

SInt32 BASE_List_Organiser_Window::Get_Width_of_Separator_for_line_number_given_last_visible_row(SInt32 count) const
{
    return static_cast<SInt32>(textWidth("00", c_row_text_size) + textWidth(std::to_string(count), c_row_text_size));
}

void BASE_List_Organiser_Window::Initialise_Buttons()
{
    BASE_Class_::Initialise_Buttons();
    for (SInt32 n = 1; n <= kRows; ++n)
        Add_Row_Item("Row string " + std::to_string(n));
}

SInt32 BASE_List_Organiser_Window::Get_Overall_Height_of_Output_Display() const
{
    const SInt32 first = Get_first_visible_row_absolute();
    if (!first)
        return 0;
    return Get_Row_Rect(Get_last_visible_row_absolute()).bottom - Get_Row_Rect(first).top + 10;
}

Rect BASE_List_Organiser_Window::Get_Row_Rect(SInt32 row) const
{
    const ROW_Base_class* r = Get_Row_Base(row);
    if (!r)
        return {};
    Rect area;
    Get_Content_Display_Rect(area);
    const SInt32 top = c_drag_image_top >= 0 ? c_drag_image_top
                                             : r->top + BASE_Class_::c_vertical_scroll_offset + c_ribbon_height;
    return {static_cast<SInt16>(top), area.left, static_cast<SInt16>(top + r->height), area.right};
}

SInt32 BASE_List_Organiser_Window::Get_Row_Point_is_In(Point where) const
{
    const Point raised{static_cast<SInt16>(where.v - 1), where.h};
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        const Rect r = Get_Row_Rect(row);
        if (Is_Row_Visible(row) && raised.v >= r.top && raised.v < r.bottom && raised.h >= r.left && raised.h < r.right)
            return row;
    }
    return 0;
}

SInt32 BASE_List_Organiser_Window::Draw_Common_Row_surrounds_and_content(const PortDrawing& drawing, SInt32 row)
{
    const ROW_Base_class* r = Get_Row_Base(row);
    if (!r)
        return -1;
    if (!r->visible)
        return 0;
    const Rect rect = Get_Row_Rect(row);
    const RGBColor highlight = BASE_List_Organiser_Window::Selected_Row_Colour();
    drawing.paint({rect.top, rect.left, static_cast<SInt16>(rect.bottom + 1), rect.right},
                  r->selected ? highlight : c_row_colour);
    const auto bottom = static_cast<SInt16>(rect.top + r->height);
    const auto column = static_cast<SInt16>(c_number_column_width);
    drawing.line(rect.left, rect.top, rect.right, rect.top, kWhite);
    drawing.line(rect.left, bottom, rect.right, bottom, kWhite);
    drawing.line(column, rect.top, column, bottom, kWhite);
    const std::string number = std::to_string(r->number);
    const CGTextMetrics m = CGTextMeasure(cf(number).get(), {static_cast<CGFloat>(c_row_text_size), false, false});
    const double baseline = rect.top + m.height + (r->height - m.height) / 2;
    const double x = c_number_column_width - textWidth("0", c_row_text_size) * static_cast<double>(number.size() + 1);
    drawing.text(cf(number).get(), x, baseline, r->selected ? kBlack : kNumberGrey, c_row_text_size, false);
    return 0;
}

void BASE_List_Organiser_Window::Draw_Custom_Row_Content(const PortDrawing& drawing, SInt32 row)
{
    const auto* r = static_cast<const ROW_Text_class*>(Get_Row_Base(row));
    if (!r || !r->visible)
        return;
    const Rect rect = Get_Row_Rect(row);
    const CGTextMetrics m = CGTextMeasure(cf(r->text).get(), {static_cast<CGFloat>(c_row_text_size), false, false});
    const double baseline = rect.top + m.height + (r->height - m.height) / 2;
    drawing.text(cf("          " + r->text).get(), c_number_column_width, baseline, kBlack, c_row_text_size, false);
}

void BASE_List_Organiser_Window::Draw_Row_Into(const PortDrawing& drawing, SInt32 row)
{
    Draw_Common_Row_surrounds_and_content(drawing, row);
    Draw_Custom_Row_Content(drawing, row);
}

void BASE_List_Organiser_Window::Draw_Content_(long)
{
    if (!IsValidWindowPtr(c_window))
        return;
    Rect area;
    Get_Content_Display_Rect(area);
    PortDrawing drawing(c_window);
    if (!drawing.context())
        return;
    CGContextSaveGState(drawing.context());
    drawing.clip(area);
    drawing.paint(area, c_list_background);
    Draw_All__Rows_In_View(drawing);
    CGContextRestoreGState(drawing.context());
    Flush_Window_Port(c_window);
}

void BASE_List_Organiser_Window::Handle_Click_in_Display_Area(Point where)
{
    const SInt32 row = Get_Row_Point_is_In(where);
    if (!row) {
        Deselect_All_Rows();
        Draw_Content_(0);
        return;
    }
    Select_ROWS_given_Modifiers(row, GetCurrentKeyModifiers());
    Update_Vertical_ScrollBar();
    Draw_Content_(0);
    Drag_Selected_Rows_v2(row, where);
    rowsChanged();
    Draw_Content_(0);
}

SInt32 BASE_List_Organiser_Window::Do_Key_Down(long character, long)
{
    if ((character & 0xFF) != kDeleteKey)
        return 0;
    Prepare_Undo(kUndoListRowsHidden, c_window);
    Hide_Selected_Rows_and_mark_as_deleted_but_undoable();
    rowsChanged();
    Draw_Content_(0);
    Update_Vertical_ScrollBar();
    SetControlViewSize_Vertical();
    return 0;
}

void BASE_List_Organiser_Window::Make_Invisible_Rows_Visible()
{
    BASE_LIST_Organiser_Class__::Make_Invisible_Rows_Visible();
    Update_Content_and_scrollbars_after_rows_modified();
}

void BASE_List_Organiser_Window::Update_Content_and_scrollbars_after_rows_modified()
{
    rowsChanged();
    Draw_Content_(0);
    Update_Vertical_ScrollBar();
    SetControlViewSize_Vertical();
}

WindowRef Do_new_BASE_List_Organiser()
{
    static const bool registered = [] {
        BASE_CLASS__Register_Plain_Kind(LIST_ORGANISER_WINDOW);
        return true;
    }();
    (void)registered;
    return BASE_CLASS__Create_Window(std::make_unique<BASE_List_Organiser_Window>(), CFSTR("BASE list organizer"),
                                     LIST_ORGANISER_WINDOW);
}
