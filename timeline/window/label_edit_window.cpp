#include "timeline/window/label_edit_window.h"

#include "core/text/bytestring_editing.h"
#include "core/drawing_host.h"
#include "core/error_log.h"
#include "core/event_count.h"
#include "core/flags.h"
#include "core/main_thread.h"
#include "core/pen_utilities.h"
#include "core/row_colours.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/toolbox/events.h"
#include "model/timeline/label_paths.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/edit_label_dialog.h"
#include "timeline/window/instance_label_menu.h"
#include "timeline/window/label_edit_undo.h"
#include "timeline/window/rows_on_screen.h"
#include "ui/drawing_helpers.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/translation.h"
#include "ui/undo_dispatcher.h"
#include "core/undo_flags.h"
#include "ui/windows/window_class_base.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

enum : SInt32 {
    kButtonAdd = 1,
    kButtonHide = 2,
    kButtonUndo = 3,
    kButtonSort = 4,
};
constexpr UInt8 kBackspace = 8;
constexpr UInt16 kDeleteKeyCode = 51;   // Backspace, also when the event carries no character
constexpr CGFloat kRowFontSize = 10;
constexpr CGFloat kInfoFontSize = 9;
constexpr SInt16 kLabelLeft = 40;
constexpr SInt16 kIconCentre = 14;

// The content rectangle of the last label edit window closed, for the next opening.
Rect gRememberedRect{0, 0, 0, 0};

XLabels_Edit_List_DClass__* editorOf(WindowRef window)
{
    XLabels_Edit_List_DClass__* editor = nullptr;
    if (windowType_F(window) == BW_XLABELS_EDIT_WINDOW)
        Get_Window_Object_Ptr(window, &editor);
    return editor;
}

// Every label edit window, front to back, as its object.
template <typename Visit>
void forEachEditor(Visit visit)
{
    std::vector<WindowRef> windows;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (editorOf(window))
            windows.push_back(window);
    }
    for (WindowRef window : windows) {
        if (XLabels_Edit_List_DClass__* editor = IsValidWindowPtr(window) ? editorOf(window) : nullptr)
            visit(*editor);
    }
}

XLabels_Edit_List_DClass__* frontEditor()
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (XLabels_Edit_List_DClass__* editor = editorOf(window))
            return editor;
    }
    return nullptr;
}

bool contains(const Rect& r, Point p)
{
    return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

Point localMouse(WindowRef window)
{
    Point where{};
    GetGlobalMouse(&where);
    GlobalToLocal_64_32(where, NSWindow::fromWindowRef(window));
    return where;
}

CFRef<CFStringRef> utf8(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

}  // namespace

// ---- The window object ----

XLabels_Edit_List_DClass__::XLabels_Edit_List_DClass__(const Rect& bounds)
{
    std::ignore = CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowFullZoomAttribute | kWindowResizableAttribute,
                    &bounds, &window_ref);
    NSWindow* host = NSWindow::fromWindowRef(window_ref);
    if (!host) {
        Bug(CFSTR("XLabels_Edit_List_DClass__: no window"));
        window_ref = nullptr;
        return;
    }
    host->setDelegate(this);
    WINDOW_LIST_PRV__Add_Window(window_ref, BASE_CLASS_WINDOW, this, BW_XLABELS_EDIT_WINDOW);
    defineButtons();
}

XLabels_Edit_List_DClass__::~XLabels_Edit_List_DClass__()
{
    Delete_All_BUTTONv4s(buttons);
    WINDOW_LIST_PRV__Dispose_Owned_Window(window_ref);
}

void XLabels_Edit_List_DClass__::windowWillClose(NSWindow* window)
{
    std::ignore = GetWindowBounds(window_ref, kWindowContentRgn, &gRememberedRect);
    WINDOW_LIST_PRV__Forget_Closing_Window(window, window_ref);
    delete this;
}

void XLabels_Edit_List_DClass__::defineButtons()
{
    static const CFStringRef kPictures[] = {CFSTR("GZ_BUTTON__Label.png"), CFSTR("GZ_BUTTON__cut.png"),
                                            CFSTR("GZ_BUTTON_TOOLBAR1__undo.png"), CFSTR("GZ_BUTTON__sort.png")};
    Rect r{static_cast<SInt16>(ribbon_height / 2 - 16), 20, 0, 20};
    SInt32 number = kButtonAdd;
    for (CFStringRef picture : kPictures) {
        r.bottom = r.top;
        r.right = r.left;
        Define_BUTTONv4_PNG(number++, PSTR(""), window_ref, 1, picture, r, 0, PSTR(""));
        r.left = static_cast<SInt16>(r.right + 14);
    }
}

Time_Line__* XLabels_Edit_List_DClass__::linkedTimeline() const
{
    return timelineOfWindow(linked_window);
}

bool XLabels_Edit_List_DClass__::isLinked() const
{
    return linked_row > 0 && linked_instance > 0 && linkedTimeline();
}

void XLabels_Edit_List_DClass__::Link(NSWindow* window, SInt32 row, SInt32 instance)
{
    linked_window = window;
    linked_row = row;
    linked_instance = instance;
}

// ---- Geometry ----

Rect XLabels_Edit_List_DClass__::Get_Rect_Ribbon() const
{
    return BASE_CLASS__Ribbon_Rect(Port_Rect(window_ref), ribbon_height);
}

Rect XLabels_Edit_List_DClass__::Get_Info_Rect() const
{
    const Rect ribbon = Get_Rect_Ribbon();
    const auto bottom = static_cast<SInt16>(ribbon.bottom - 6);
    return {static_cast<SInt16>(bottom - 28), static_cast<SInt16>(ribbon.left + 6), bottom,
            static_cast<SInt16>(ribbon.right - 6)};
}

Rect XLabels_Edit_List_DClass__::Get_Content_Display_Rect() const
{
    const Rect port = Port_Rect(window_ref);
    return {static_cast<SInt16>(ribbon_height), 0, port.bottom, port.right};
}

SInt32 XLabels_Edit_List_DClass__::Get_Row_Height() const
{
    return static_cast<SInt32>(1.5 * CGTextMeasure(CFSTR("0"), CGTextStyle{kRowFontSize}).height);
}

Rect XLabels_Edit_List_DClass__::Get_XLabels_Visible_Row_Rect(SInt32 rank) const
{
    if (rank < 1)
        return {0, 0, 0, 0};
    const SInt32 height = Get_Row_Height();
    const SInt32 top = ribbon_height + vert_scroll_offset + (rank - 1) * height;
    return {static_cast<SInt16>(top), 0, static_cast<SInt16>(top + height), Port_Rect(window_ref).right};
}

SInt32 XLabels_Edit_List_DClass__::Get_Row_Point_Is_In(SInt32 v) const
{
    const SInt32 rank = (v - ribbon_height - vert_scroll_offset - 1) / Get_Row_Height() + 1;
    return rank > Get_Number_of_Visible_XLabels(0) ? 0 : rank;
}

SInt32 XLabels_Edit_List_DClass__::Get_Number_of_Visible_XLabels(SInt32 type) const
{
    if (!linked_window || linked_row < 1 || linked_instance < 1)
        return 0;
    Time_Line__* timeline = linkedTimeline();
    if (!timeline) {
        Bug(CFSTR("Get_Number_of_Visible_XLabels: the linked window has gone"));
        return -1;
    }
    return timeline->Get_Number_of_Visible_XLabels_of_Type(linked_row, linked_instance, type);
}

SInt32 XLabels_Edit_List_DClass__::Get_Overall_Height_of_Output_Display() const
{
    return Get_Row_Height() * (std::max<SInt32>(Get_Number_of_Visible_XLabels(0), 0) + 1);
}

// ---- Drawing ----

namespace {

// One label row at its rectangle moved down by offset.
void drawRow(const PortDrawing& drawing, WindowRef window, const Time_Line__& timeline, SInt32 row, SInt32 instance,
             SInt32 position, Rect r, SInt16 offset, bool active)
{
    r.top = static_cast<SInt16>(r.top + offset);
    r.bottom = static_cast<SInt16>(r.bottom + offset);
    const xLabels_class__* label = timeline.Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    if (!label)
        return;
    const UInt16 grey = label->edit_selected ? (active ? 40000 : 47000) : 55000;
    drawing.paint({static_cast<SInt16>(r.top + 1), r.left, r.bottom, r.right}, {grey, grey, grey});
    const RGBColor white{65535, 65535, 65535};
    drawing.paint({r.top, r.left, static_cast<SInt16>(r.top + 1), r.right}, white);
    drawing.paint({static_cast<SInt16>(r.bottom - 1), r.left, r.bottom, r.right}, white);
    if (CGImageRef icon = CG__Get_CGImageRef_from_RESOURCE(CFSTR("GZ_label_row.png"))) {
        const CGFloat w = CGImageGetWidth(icon);
        const CGFloat h = CGImageGetHeight(icon);
        const CGFloat middle = (r.top + r.bottom) / 2.0;
        const Rect port = Port_Rect(window);
        CGContextDrawImage(drawing.context(),
                           CGRectMake(kIconCentre - w / 2, port.bottom - (middle + h / 2), w, h), icon);
        CGImageRelease(icon);
    }
    const auto baseline = static_cast<SInt16>(r.bottom - (r.bottom - r.top) / 4);
    const CFArrayRef path = label->c_LABELS_mut_array.get();
    if (CFArrayGetCount(path) > 0) {
        SetPortWindowPort(window);
        MoveTo(kLabelLeft, baseline);
        SInt32 width = 0;
        XLABEL_GROUPS__Print(path, r.top, r.bottom, -1, false, false, width);
    } else if (label->c_label_cfMut) {
        drawing.text(label->c_label_cfMut.get(), kLabelLeft, baseline, {0, 0, 0}, kRowFontSize, false);
    }
}

}  // namespace

void XLabels_Edit_List_DClass__::Draw_Content_()
{
    if (!core::isMainThread() || !IsValidWindowPtr(window_ref))
        return;
    vert_scroll_offset = std::min(vert_scroll_offset, 0);
    const Rect content = Get_Content_Display_Rect();
    PortDrawing drawing(window_ref);
    if (!drawing.context())
        return;
    CGContextSaveGState(drawing.context());
    drawing.clip(content);
    drawing.paint(content, {50000, 50000, 50000});
    if (Time_Line__* timeline = isLinked() ? linkedTimeline() : nullptr) {
        const bool active = GetUserFocusWindow() == window_ref;
        const SInt32 count = Get_Number_of_Visible_XLabels(0);
        for (SInt32 rank = 1; rank <= count; ++rank) {
            const Rect r = Get_XLabels_Visible_Row_Rect(rank);
            if (r.bottom < content.top || r.top > content.bottom)
                continue;
            SInt32 type = 0;
            SInt32 position = 0;
            timeline->Get_real_position_for_Nth_Visible_XLabel_of_type_in_instance(linked_row, linked_instance, rank, 0,
                                                                                  type, position);
            if (position > 0)
                drawRow(drawing, window_ref, *timeline, linked_row, linked_instance, position, r, 0, active);
        }
    }
    CGContextRestoreGState(drawing.context());
}

void XLabels_Edit_List_DClass__::Draw_Ribbon()
{
    if (!core::isMainThread() || !IsValidWindowPtr(window_ref))
        return;
    const Rect ribbon = Get_Rect_Ribbon();
    {
        PortDrawing drawing(window_ref);
        if (!drawing.context())
            return;
        drawing.paint(ribbon, ribbon_colour);
        drawing.paint({static_cast<SInt16>(ribbon.bottom - 2), ribbon.left, static_cast<SInt16>(ribbon.bottom - 1), ribbon.right},
                      {35000, 35000, 35000});
        drawing.paint({static_cast<SInt16>(ribbon.bottom - 1), ribbon.left, ribbon.bottom, ribbon.right}, {0, 0, 0});
    }
    for (SInt32 n = kButtonAdd; n <= kButtonSort; ++n)
        Draw_Button_v4(window_ref, n);

    PortDrawing drawing(window_ref);
    if (!drawing.context())
        return;
    const Rect info = Get_Info_Rect();
    RGBColor darker{};
    Get_RGB_Darker_Colour_by_fraction(0.9, ribbon_colour, darker);
    drawing.paint(info, darker);
    const RGBColor shade{25000, 25000, 25000};
    const RGBColor light{60000, 60000, 60000};
    drawing.paint({info.top, info.left, static_cast<SInt16>(info.top + 1), info.right}, shade);
    drawing.paint({info.top, info.left, info.bottom, static_cast<SInt16>(info.left + 1)}, shade);
    drawing.paint({static_cast<SInt16>(info.bottom - 1), info.left, info.bottom, info.right}, light);
    drawing.paint({info.top, static_cast<SInt16>(info.right - 1), info.bottom, info.right}, light);
    Time_Line__* timeline = isLinked() ? linkedTimeline() : nullptr;
    if (!timeline)
        return;
    drawing.clip(info);
    const RGBColor black{0, 0, 0};
    const RGBColor blue{0, 0, 50000};
    double x = info.left + 5;
    double baseline = info.bottom - 15;
    x += drawing.text(translatedMessage(CFSTR("Labels for Timeline")), x, baseline, black, kInfoFontSize, false);
    x += drawing.text(CFSTR(": "), x, baseline, black, kInfoFontSize, false);
    drawing.text(linked_window->title(), x, baseline, blue, kInfoFontSize, true);

    x = info.left + 5;
    baseline = info.bottom - 3;
    const CFRef<CFStringRef> rowName = CFRef<CFStringRef>::adopt(timeline->Get_Row_Name_cfStr(linked_row));
    Str255 ordinal{};
    Get_Ordinal_Str(linked_instance, ordinal);
    const SInt32 count = Get_Number_of_Visible_XLabels(0);
    const CFRef<CFStringRef> ordinalText = CFRef<CFStringRef>::adopt(
        CFStringCreateWithPascalString(kCFAllocatorDefault, ordinal, kCFStringEncodingMacRoman));
    x += drawing.text(translatedMessage(CFSTR("Row")), x, baseline, black, kInfoFontSize, false);
    x += drawing.text(CFSTR(": "), x, baseline, black, kInfoFontSize, false);
    x += drawing.text(rowName ? rowName.get() : CFSTR(""), x, baseline, blue, kInfoFontSize, true);
    x += drawing.text(CFSTR(",  "), x, baseline, black, kInfoFontSize, false);
    x += drawing.text(ordinalText.get(), x, baseline, blue, kInfoFontSize, true);
    x += drawing.text(CFSTR(" "), x, baseline, black, kInfoFontSize, false);
    x += drawing.text(translatedMessage(CFSTR("instance")), x, baseline, black, kInfoFontSize, false);
    x += drawing.text(utf8(",  " + std::to_string(count) + " ").get(), x, baseline, black, kInfoFontSize, false);
    x += drawing.text(translatedMessage(count == 1 ? CFSTR("label") : CFSTR("labels")), x, baseline, black, kInfoFontSize,
                      false);
    drawing.text(CFSTR("."), x, baseline, black, kInfoFontSize, false);
}

void XLabels_Edit_List_DClass__::Update_Content()
{
    Draw_Ribbon();
    Draw_Content_();
}

SInt32 XLabels_Edit_List_DClass__::Scroll_XLabels_Edit_Visible_Row_into_View_as_required(SInt32 rank)
{
    const SInt32 count = Get_Number_of_Visible_XLabels(0);
    if (count <= 1)
        return 0;
    if (rank < 1 || rank > count)
        return -1;
    const Rect content = Get_Content_Display_Rect();
    const Rect r = Get_XLabels_Visible_Row_Rect(rank);
    if (r.bottom > content.bottom)
        vert_scroll_offset -= r.bottom - content.bottom;
    else if (r.top < content.top)
        vert_scroll_offset = std::min(0, vert_scroll_offset + (content.top - r.top));
    Draw_Content_();
    return 0;
}

// ---- Input ----

void XLabels_Edit_List_DClass__::Handle_Click_In_Content(Point where, UInt32 modifiers, UInt32 clicks)
{
    if (contains(Get_Rect_Ribbon(), where))
        Handle_Click_In_Ribbon(where);
    else if (contains(Get_Content_Display_Rect(), where))
        Handle_Click_In_Display_Rect(where, modifiers, clicks);
}

SInt32 XLabels_Edit_List_DClass__::buttonAt(Point where) const
{
    for (SInt32 n = kButtonAdd; n <= kButtonSort; ++n) {
        if (contains(Get_Button_Rect(window_ref, n), where) && !Is_Button_V4_Dimmed(window_ref, n))
            return n;
    }
    return 0;
}

void XLabels_Edit_List_DClass__::Handle_Click_In_Ribbon(Point where)
{
    const SInt32 button = buttonAt(where);
    if (!button)
        return;
    const WindowRef window = window_ref;
    if (!Handle_Processes_while_Button_pressed_for_Buttonv4(window, button))
        return;
    pressed_button = button;
    switch (button) {
    case kButtonAdd: Add_New_Untitled_label(); break;
    case kButtonHide: Hide_Selected_Labels(); break;
    case kButtonUndo: Undo_last_Thing(); break;
    case kButtonSort: Sort_Labels(); break;
    }
    if (IsValidWindowPtr(window))
        afterCommand();
}

void XLabels_Edit_List_DClass__::Handle_Click_In_Display_Rect(Point where, UInt32 modifiers, UInt32 clicks)
{
    Time_Line__* timeline = isLinked() ? linkedTimeline() : nullptr;
    if (!timeline)
        return;
    if (modifiers & controlKey) {
        LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Instance__y703(*timeline, linked_row, linked_instance);
        if (isLinked())
            XLABELS__Switch_Front_Edit_Window_To(linked_window, linked_row, linked_instance);
        return;
    }
    const SInt32 rank = Get_Row_Point_Is_In(where.v);
    SInt32 type = 0;
    SInt32 position = 0;
    if (rank > 0)
        timeline->Get_real_position_for_Nth_Visible_XLabel_of_type_in_instance(linked_row, linked_instance, rank, 0,
                                                                              type, position);
    if (!(modifiers & shiftKey))
        timeline->Set_ALL_XLabel_row_selection_values_in_edit_window_AbsPos(linked_row, linked_instance, 0);
    if (position > 0)
        timeline->Set_XLabel_row_selection_value_in_edit_window_AbsPos(linked_row, linked_instance, position, 1);
    Draw_Content_();
    const WindowRef window = window_ref;
    Drag_Display_Row(rank, where);
    if (!IsValidWindowPtr(window) || !isLinked())
        return;
    if (clicks == 2 && rank > 0)
        Do_Edit_label_Dialog(linked_window->windowRef_(), linked_row, linked_instance, rank, window);
    if (IsValidWindowPtr(window))
        redrawLinkedRow();
    postTimelinesReread();
}

SInt32 XLabels_Edit_List_DClass__::dropRank(SInt32 rank, SInt32 dv) const
{
    const SInt32 count = Get_Number_of_Visible_XLabels(0);
    const Rect content = Get_Content_Display_Rect();
    const Rect from = Get_XLabels_Visible_Row_Rect(rank);
    const SInt32 top = from.top + dv;
    if (top < content.top)
        return 1;
    SInt32 drop = Get_Row_Point_Is_In(top + 1);
    if (drop == 0)
        drop = count;
    const SInt32 underBottom = Get_Row_Point_Is_In(top + (from.bottom - from.top) - 1);
    if (drop < rank && underBottom != drop && underBottom > 0)
        ++drop;
    return std::clamp(drop, SInt32{1}, std::max<SInt32>(count, 1));
}

SInt32 XLabels_Edit_List_DClass__::Drag_Display_Row(SInt32 rank, Point press)
{
    Time_Line__* timeline = isLinked() ? linkedTimeline() : nullptr;
    if (rank < 1 || !timeline)
        return 0;
    const WindowRef window = window_ref;
    const Rect content = Get_Content_Display_Rect();
    SInt32 dv = 0;
    while (Button_OSX() && IsValidWindowPtr(window) && isLinked()) {
        const Point now = localMouse(window);
        dv = now.v - press.v;
        const Rect r = Get_XLabels_Visible_Row_Rect(rank);
        SInt32 shown = dv;
        if (r.top + shown < content.top)
            shown = dv + static_cast<SInt32>((content.top - (r.top + dv)) / 1.05);
        else if (r.bottom + shown > content.bottom)
            shown = dv - static_cast<SInt32>(((r.bottom + dv) - content.bottom) / 1.05);
        drag_offset = static_cast<SInt16>(shown);
        Draw_Content_();
        SInt32 type = 0;
        SInt32 position = 0;
        timeline->Get_real_position_for_Nth_Visible_XLabel_of_type_in_instance(linked_row, linked_instance, rank, 0,
                                                                              type, position);
        PortDrawing drawing(window);
        if (drawing.context() && position > 0) {
            drawing.clip(content);
            drawRow(drawing, window, *timeline, linked_row, linked_instance, position, r, drag_offset, true);
        }
    }
    if (!IsValidWindowPtr(window))
        return 0;
    drag_offset = 0;
    timeline = isLinked() ? linkedTimeline() : nullptr;
    if (!timeline)
        return 0;
    if (timeline->Get_Total_Number_of_Xlabels_In_Instance(linked_row, linked_instance) == 0)
        return -1;
    const SInt32 count = Get_Number_of_Visible_XLabels(0);
    const SInt32 drop = dropRank(rank, dv);
    if (drop != rank && rank <= count) {
        Set_Undo_Flags(linked_row, linked_instance, 0, 0);
        Prepare_Undo(timeline::kUndoLabelMoved, window);
        timeline->Move_XLabel_from_to_Abs_Pos(linked_row, linked_instance, rank, drop);
    }
    Draw_Content_();
    Inval_ALL_XLabels_Display_Rect_Content_and_info_Rect();
    return 0;
}

SInt32 XLabels_Edit_List_DClass__::Do_Key_Down(UInt8 character, UInt16 key_code, UInt32)
{
    if (!isLinked())
        return 0;
    if (character == kBackspace || key_code == kDeleteKeyCode)
        Hide_Selected_Labels();
    afterCommand();
    return 1;
}

// ---- Commands ----

void XLabels_Edit_List_DClass__::redrawLinkedRow() const
{
    if (Time_Line__* timeline = isLinked() ? linkedTimeline() : nullptr)
        Draw_Row(*timeline, linked_row, 0);
}

void XLabels_Edit_List_DClass__::afterCommand() const
{
    redrawLinkedRow();
    postTimelinesReread();
}

SInt32 XLabels_Edit_List_DClass__::Add_New_Untitled_label()
{
    Zero_flag_for_Undo();
    Time_Line__* timeline = isLinked() ? linkedTimeline() : nullptr;
    if (!timeline)
        return 0;
    const SInt32 row = linked_row;
    const SInt32 instance = linked_instance;
    const WindowRef linked = linked_window->windowRef_();
    const WindowRef window = window_ref;
    timeline->Delete_All_Invisible_XLabels(row, instance);
    Prepare_Undo(timeline::kUndoLabelAdded, window);
    const SInt32 n = Get_Number_of_Visible_XLabels(0);
    CFMutableStringRef name = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, translatedMessage(CFSTR("Untitled label")).get());
    CFStringAppend(name, utf8(" (" + std::to_string(n + 1) + ")").get());
    const CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(name);
    const void* element = text.get();
    const CFRef<CFArrayRef> path =
        CFRef<CFArrayRef>::adopt(CFArrayCreate(kCFAllocatorDefault, &element, 1, &kCFTypeArrayCallBacks));
    const SInt32 position = timeline->XLABEL__Add_CF_Array(row, instance, nullptr, 1, 14, 1, path.get());
    if (position < 1)
        return 0;
    timeline->Set_ALL_XLabel_row_selection_values_in_edit_window_AbsPos(row, instance, 0);
    timeline->Set_XLabel_row_selection_value_in_edit_window_AbsPos(row, instance, position, 1);
    Draw_Content_();
    Inval_ALL_XLabels_Display_Rect_Content_and_info_Rect();
    redrawLinkedRow();
    Scroll_XLabels_Edit_Visible_Row_into_View_as_required(n + 1);

    const SInt32 answer = Do_Edit_label_Dialog(linked, row, instance, position, window);
    timeline = Window_Exists(linked) ? Class_TiLi(linked) : nullptr;
    if (timeline && answer == kEditLabelCancelled) {
        timeline->Delete_XLabel_AbsPos(row, instance, position);
        Inval_ALL_XLabels_Display_Rect_Content_and_info_Rect();
        Draw_Row(*timeline, row, 0);
    } else if (timeline && IsValidWindowPtr(window)) {
        Prepare_Undo(timeline::kUndoUntitledLabel, window);
        Set_Undo_Flags(row, instance, position, 0);
    }
    postTimelinesReread();
    return 0;
}

SInt32 XLabels_Edit_List_DClass__::Hide_Selected_Labels()
{
    Time_Line__* timeline = isLinked() ? linkedTimeline() : nullptr;
    if (!timeline)
        return 0;
    Prepare_Undo(timeline::kUndoLabelsHidden, window_ref);
    timeline->Set_Invisible_and_Undoable_ALL_XLabels_selected_in_edit_window_AbsPos(linked_row, linked_instance);
    Draw_Content_();
    Inval_ALL_XLabels_Display_Rect_Content_and_info_Rect();
    return 0;
}

SInt32 XLabels_Edit_List_DClass__::Sort_Labels()
{
    Time_Line__* timeline = isLinked() ? linkedTimeline() : nullptr;
    if (!timeline)
        return 0;
    Set_Undo_Flags(linked_row, linked_instance, 0, 0);
    Prepare_Undo(timeline::kUndoLabelsSorted, window_ref);
    timeline->Sort_Labels(linked_row, linked_instance);
    Draw_Content_();
    Inval_ALL_XLabels_Display_Rect_Content_and_info_Rect();
    return 0;
}

SInt32 XLabels_Edit_List_DClass__::Handle_Undo()
{
    if (g_last_undo_action == timeline::kUndoUntitledLabel) {
        g_last_undo_action = 0;
        SInt32 row = 0;
        SInt32 instance = 0;
        SInt32 position = 0;
        SInt32 unused = 0;
        Get_Undo_Flags(row, instance, position, unused);
        if (Time_Line__* timeline = linkedTimeline()) {
            timeline->Delete_XLabel_AbsPos(row, instance, position);
            Inval_ALL_XLabels_Display_Rect_Content_and_info_Rect();
            Draw_Row(*timeline, row, 0);
        }
    }
    postTimelinesReread();
    return 0;
}

// ---- Opening, linking, redrawing and closing from outside ----

SInt32 DoMenu_Handle_Edit_XLabels_Instance_Window()
{
    if (WindowRef open = Front_Window_Of_Type(BW_XLABELS_EDIT_WINDOW); open && !(GetCurrentKeyModifiers() & optionKey)) {
        SelectWindow(open);
        return 0;
    }
    WindowRef timelineWindow = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = timelineWindow ? Class_TiLi(timelineWindow) : nullptr;
    if (!timeline) {
        MSG_trans(PSTR("Please open a Timeline window first."));
        return -1;
    }
    SInt32 row = 0;
    SInt32 instance = 0;
    timeline->INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);

    const Rect available = Get_Available_Window_Position_Rect_Main_Screen();
    Rect bounds{static_cast<SInt16>(available.top + 103), 750, 450, 1000};
    if (gRememberedRect.right > gRememberedRect.left && gRememberedRect.bottom > gRememberedRect.top)
        bounds = gRememberedRect;
    auto* editor = new XLabels_Edit_List_DClass__(bounds);
    if (!editor->window_ref) {
        delete editor;
        return 0;
    }
    CFStringRef title = TRANSLATE_v2__MESSAGE(CFSTR("Edit labels"));
    Create_Unique_Window_Name(title);
    std::ignore = SetWindowTitleWithCFString(editor->window_ref, title ? title : CFSTR("Edit labels"));
    if (title)
        CFRelease(title);
    if (instance > 0)
        editor->Link(NSWindow::fromWindowRef(timelineWindow), row, instance);
    ShowWindow(editor->window_ref);
    SelectWindow(editor->window_ref);
    editor->Update_Content();
    return 0;
}

SInt32 XLABELS__Switch_Front_Edit_Window_To(NSWindow* window, SInt32 row, SInt32 instance)
{
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline) {
        Bug(CFSTR("XLABELS__Switch_Front_Edit_Window_To: not a timeline window"));
        return -1;
    }
    XLabels_Edit_List_DClass__* editor = frontEditor();
    if (!editor)
        return -1;
    editor->Link(window, row, instance);
    editor->vert_scroll_offset = 0;
    editor->Update_Content();
    return 0;
}

SInt32 XLABELS__Draw_Front_Edit_Window(NSWindow* window, SInt32 row, SInt32 instance)
{
    return XLABELS__Switch_Front_Edit_Window_To(window, row, instance);
}

void Dispose_All_XLabels_edit_windows_linked_to_this_Window(NSWindow* window)
{
    while (window) {
        WindowRef linked = nullptr;
        for (WindowRef w = GetWindowList(); w && !linked; w = GetNextWindow(w)) {
            if (XLabels_Edit_List_DClass__* editor = editorOf(w); editor && editor->linked_window == window)
                linked = w;
        }
        if (!linked)
            return;
        WINDOW__Close_Dispose_Window(linked);
    }
}

void Inval_ALL_XLabels_Display_Rect_Content_and_info_Rect()
{
    forEachEditor([](XLabels_Edit_List_DClass__& editor) { editor.Update_Content(); });
}

void Redraw_XLABELS_and_FREE_TEXT_Instance_Windows_After_Instance_Change()
{
    forEachEditor([](XLabels_Edit_List_DClass__& editor) {
        Time_Line__* timeline = editor.linkedTimeline();
        if (timeline) {
            double start = 0;
            double end = 0;
            SInt32 selected = 0;
            SInt32 visible = 0;
            const bool gone = timeline->Get_Instance_Info(0, editor.linked_row, editor.linked_instance, start, end,
                                                          selected, visible) != 0;
            if (gone || !selected || !visible) {
                SInt32 row = 0;
                SInt32 instance = 0;
                timeline->INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);
                editor.Link(instance > 0 ? editor.linked_window : nullptr, row, instance);
            }
        } else {
            editor.Link(nullptr, 0, 0);
        }
        editor.Update_Content();
    });
}

SInt32 Scroll_XLabels_Edit_Visible_Row_into_View_as_required(WindowRef window, SInt32 rank)
{
    XLabels_Edit_List_DClass__* editor = editorOf(window);
    if (!editor) {
        Bug(CFSTR("Not a BW_XLABELS_EDIT_WINDOW"));
        return -1;
    }
    return editor->isLinked() ? editor->Scroll_XLabels_Edit_Visible_Row_into_View_as_required(rank) : 0;
}

SInt32 Set_XLabels_edit_window_row_label_selection(WindowRef window, SInt32 position)
{
    XLabels_Edit_List_DClass__* editor = editorOf(window);
    if (!editor) {
        Bug(CFSTR("Set_XLabels_edit_window_row_label_selection: not a BW_XLABELS_EDIT_WINDOW"));
        return -1;
    }
    Time_Line__* timeline = editor->isLinked() ? editor->linkedTimeline() : nullptr;
    if (!timeline)
        return 0;
    timeline->Set_ALL_XLabel_row_selection_values_in_edit_window_AbsPos(editor->linked_row, editor->linked_instance, 0);
    timeline->Set_XLabel_row_selection_value_in_edit_window_AbsPos(editor->linked_row, editor->linked_instance, position, 1);
    editor->Draw_Content_();
    return 0;
}

// ---- Label edit windows linked to instances ----

namespace {

// The application event for which the last linked-editor redraw was queued (any timeline).
std::optional<SInt32> sg_last_redraw_event;

}  // namespace

SInt32 updateLinkedEditLabelsWindowsSparinglyOnNextEventCycle(Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    if (g_SKIP_WHEN_COMBINING_TIMELINES || timeline.is_closing() || !NSWindow::isLive(timeline.ns_window()))
        return 0;
    const SInt32 event = EVENT__Current_Event_Count();
    if (sg_last_redraw_event == event)
        return 0;
    sg_last_redraw_event = event;
    dispatch_async_main([window = timeline.ns_window(), row, instance] {
        KQUpdateContentForLabelsListWindowConnectedToThisInstance(window, row, instance);
    });
    return 0;
}

WindowRef KQGetEditListWindowLinkedToThisInstanceInWindow(NSWindow* timeline_window, SInt32 row, SInt32 instance)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        XLabels_Edit_List_DClass__* editor = nullptr;
        if (windowType_F(window) != BW_XLABELS_EDIT_WINDOW || !Get_Window_Object_Ptr(window, &editor) || !editor)
            continue;
        if (editor->linked_window == timeline_window && editor->linked_row == row && editor->linked_instance == instance)
            return window;
    }
    return nullptr;
}

void KQUpdateContentForLabelsListWindowConnectedToThisInstance(NSWindow* timeline_window, SInt32 row, SInt32 instance)
{
    if (!Window_of_type_Exists(BW_XLABELS_EDIT_WINDOW) || !timelineOfWindow(timeline_window))
        return;
    const WindowRef window = KQGetEditListWindowLinkedToThisInstanceInWindow(timeline_window, row, instance);
    XLabels_Edit_List_DClass__* editor = nullptr;
    if (window && Get_Window_Object_Ptr(window, &editor) && editor)
        editor->Update_Content();
}
