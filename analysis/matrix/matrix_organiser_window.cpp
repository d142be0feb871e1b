#include "analysis/matrix/matrix_organiser_window.h"

#include "analysis/matrix/live_code_signals.h"
#include "analysis/matrix/plist_values.h"
#include "core/main_thread.h"
#include "core/text/string_conversions.h"
#include "core/text/translated_message.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "ui/controls/drawn_popup_menu.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/file_dialog_events.h"
#include "ui/dialogs/file_dialog_utilities.h"
#include "ui/dialogs/messages.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/dialogs/put_file_dialog.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/forwarding_window_kind.h"
#include "ui/windows/window_class_base.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using matrix::matrixLog;

namespace {

constexpr SInt32 kContentTop = Code_Matrix_Organiser_V3_Window::kRibbonHeight + 16 + 1;
const RGBColor kBlack{0, 0, 0};
const RGBColor kWhite{65535, 65535, 65535};
const RGBColor kOperatorBlue{0, 0, 50000};

RGBColor grey(UInt16 level) { return {level, level, level}; }

SInt16 s16(SInt32 v) { return static_cast<SInt16>(std::clamp<SInt32>(v, -32768, 32767)); }

bool contains(const Rect& r, Point p) { return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right; }

CFRef<CFStringRef> cf(const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); }

CFRef<CFStringRef> windowTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    if (CopyWindowTitleAsCFString_(window, &title) != noErr)
        return {};
    return CFRef<CFStringRef>::adopt(title);
}

std::string translated(const char* english)
{
    return CFStringToUTF8(translatedMessage(cf(english).get()).get());
}

// The chosen item (from 1) of a pop-up menu of the texts, the current one checked; 0 for none.
SInt32 popupChoice(const std::vector<std::string>& texts, const std::string& current)
{
    std::vector<CFRef<CFStringRef>> titles;
    std::vector<Drawn_Popup_Item> items;
    titles.reserve(texts.size());
    for (const std::string& text : texts) {
        titles.push_back(cf(text));
        items.push_back({titles.back().get(), true, CFStringToUTF8(titles.back().get()) == current});
    }
    return Drawn_Popup_Choice(items);
}

}  // namespace

// ---- The window object ----

Code_Matrix_Organiser_V3_Window::Code_Matrix_Organiser_V3_Window(const Rect& bounds)
{
    std::ignore = CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowResizableAttribute, &bounds, &window_ref);
    NSWindow* host = NSWindow::fromWindowRef(window_ref);
    if (!host) {
        window_ref = nullptr;
        return;
    }
    host->setDelegate(this);
    host->setContentMinSize(NSMakeSize(450, 125));
    WINDOW_LIST_PRV__Add_Window(window_ref, BASE_CLASS_WINDOW, this, MATRIX_ORGANISER_V3_WINDOW);
    organiser.on_change = [this] { Draw_Content_(); };
    organiser.window_ref = window_ref;
    defineButtons();
}

Code_Matrix_Organiser_V3_Window::~Code_Matrix_Organiser_V3_Window()
{
    organiser.on_change = nullptr;
    organiser.window_ref = nullptr;
    stopFollowing();
    Delete_All_BUTTONv4s(buttons);
    WINDOW_LIST_PRV__Dispose_Owned_Window(window_ref);
}

void Code_Matrix_Organiser_V3_Window::windowWillClose(NSWindow* window)
{
    WINDOW_LIST_PRV__Forget_Closing_Window(window, window_ref);
    delete this;
}

Code_Matrix_Organiser_V3_Window* Code_Matrix_Organiser_V3_Window::of(WindowRef window)
{
    Code_Matrix_Organiser_V3_Window* organiser = nullptr;
    if (windowType_F(window) == MATRIX_ORGANISER_V3_WINDOW)
        Get_Window_Object_Ptr(window, &organiser);
    return organiser;
}

void Code_Matrix_Organiser_V3_Window::defineButtons()
{
    struct Definition {
        SInt32 number;
        const char* name;
        CFStringRef picture;
    };
    const Definition definitions[] = {
        {kButtonMatrix, "Matrix", CFSTR("GZ_BUTTON__add_column.png")},
        {kButtonOpen, "Open", CFSTR("GZ_BUTTON_ORG__note.png")},
        {kButtonSave, "Save", CFSTR("GZ_BUTTON_ORG__export.png")},
        {kButtonDuplicate, "Duplicate", CFSTR("GZ_BUTTON__add_row.png")},
        {kButtonUpdate, "Update", CFSTR("GZ_BUTTON__synchronize.png")},
        {kButtonReset, "Reset", CFSTR("GZ_BUTTON_CODE_INPUT__reset.png")},
        {kButtonExcel, "Excel", CFSTR("GZ_BUTTON_GENERIC__database.png")},
    };
    for (const Definition& d : definitions) {
        Str255 name{};
        Copy_CFString_to_pStr(cf(translated(d.name)).get(), name);
        Rect r{19, 20, 19, 20};
        if (BUTTONv4_Class* button = Define_BUTTONv4_PNG(d.number, name, window_ref, 4, d.picture, r, 19, PSTR("feedback"));
            button && d.number == kButtonExcel) {
            button->show_name = 1;
            button->name_offset_v = 27;
        }
    }
    Separate_CONSECUTIVE_BUTTONv4s(window_ref, kButtonMatrix, kButtonExcel, 10);
}

void Code_Matrix_Organiser_V3_Window::Follow_Timeline(WindowRef window)
{
    stopFollowing();
    timeline_window = window;
    organiser.Link_Timeline(timelineOfWindow(window));
    NSWindow* host = NSWindow::fromWindowRef(window);
    if (!host || !organiser.linked_timeline)
        return;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    change_observer_ = centre->addObserver(timelineModifiedNoticeName(), nullptr, [this, host](const NSNotification& notice) {
        TimelineChange change;
        if (!timelineChangeOf(notice, change) || change.window != host || change.changesNothingKept())
            return;
        SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(0);
    });
    close_observer_ = centre->addObserver(NSWindowWillCloseNotification, host, [this](const NSNotification&) {
        stopFollowing();
        organiser.Link_Timeline(nullptr);
        timeline_window = nullptr;
        if (NSWindow* own = NSWindow::fromWindowRef(window_ref))
            own->close();
    });
}

void Code_Matrix_Organiser_V3_Window::stopFollowing()
{
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    for (UInt64* token : {&change_observer_, &close_observer_})
        if (*token) {
            centre->removeObserver(*token);
            *token = 0;
        }
}

void Code_Matrix_Organiser_V3_Window::checkLink()
{
    if (organiser.linked_timeline && timelineOfWindow(timeline_window) != organiser.linked_timeline) {
        organiser.linked_timeline = nullptr;
        timeline_window = nullptr;
    }
}

void Code_Matrix_Organiser_V3_Window::applyTitle()
{
    if (!organiser.title.empty())
        std::ignore = SetWindowTitleWithCFString(window_ref, cf(organiser.title).get());
}

// ---- Geometry ----

SInt32 Code_Matrix_Organiser_V3_Window::textWidth(const std::string& text, bool bold) const
{
    return static_cast<SInt32>(CGTextMeasure(cf(text).get(), CGTextStyle{CGFloat(organiser.font_size), false, bold}).width);
}

SInt32 Code_Matrix_Organiser_V3_Window::Get_Row_Height() const
{
    const CGTextMetrics m = CGTextMeasure(CFSTR("0"), CGTextStyle{CGFloat(organiser.font_size)});
    return std::max<SInt32>(1, static_cast<SInt32>(1.5 * m.height));
}

SInt32 Code_Matrix_Organiser_V3_Window::Get_Total_Output_Height() const
{
    const SInt32 h = Get_Row_Height();
    return static_cast<SInt32>(0.75 * h) + h * organiser.row_count();
}

Rect Code_Matrix_Organiser_V3_Window::Get_Rect_Content() const
{
    const Rect port = Port_Rect(window_ref);
    return {s16(kContentTop), 0, s16(port.bottom - kBarWidth), s16(port.right - kBarWidth)};
}

Rect Code_Matrix_Organiser_V3_Window::Get_Title_Bar_Rect() const
{
    const Rect port = Port_Rect(window_ref);
    return {s16(kRibbonHeight), 0, s16(kContentTop), port.right};
}

Rect Code_Matrix_Organiser_V3_Window::Get_Rect_Vertical_scroll_bar() const
{
    const Rect port = Port_Rect(window_ref);
    return {s16(kContentTop - 1), s16(port.right - kBarWidth), s16(port.bottom - 14), s16(port.right + 1)};
}

Rect Code_Matrix_Organiser_V3_Window::Get_ROW_Rect(SInt32 row) const
{
    if (!organiser.Get_POINTER_to_Organized_DATA_Class_ROW(row)) {
        matrixLog("no row - Code_Matrix_Organiser_V3_class__");
        return {};
    }
    const SInt32 h = Get_Row_Height();
    const SInt32 top = kContentTop + h * (row - 1) + organiser.scroll_offset;
    return {s16(top), 0, s16(top + h), Get_Rect_Content().right};
}

Rect Code_Matrix_Organiser_V3_Window::Get_On_Off_Rect(SInt32 row) const
{
    const Rect r = Get_ROW_Rect(row);
    const SInt32 w5 = textWidth("00000", false);
    return {s16(r.top + 2), s16(w5), s16(r.bottom - 1), s16(w5 + 20)};
}

Rect Code_Matrix_Organiser_V3_Window::Get_Qualifier_Rect(SInt32 row, SInt32 qualifier) const
{
    const Organized_DATA_Class_Row_V3* r = organiser.Get_POINTER_to_Organized_DATA_Class_ROW(row);
    if (!r || qualifier < 1 || qualifier > r->qualifier_count()) {
        matrixLog("Get_Qualifier_Rect");
        return {};
    }
    const Rect line = Get_ROW_Rect(row);
    const SInt32 w0 = textWidth("0", false);
    SInt32 x = textWidth("00000", false) + 2 * w0 + 20;
    Rect box{};
    for (SInt32 k = 1; k <= qualifier; ++k) {
        const Organized_DATA_Class_Row_QUALIFIER& q = *r->qualifiers[static_cast<std::size_t>(k - 1)];
        const SInt32 left = x + (r->Get_Qualifier_Type(k) == 1 ? textWidth("00", false) : 0);
        const SInt32 right = left + textWidth(q.name, k == 1) + 2 * w0;
        box = {s16(line.top + 2), s16(left), s16(line.bottom - 1), s16(right)};
        x = right - 1;
    }
    const Organized_DATA_Class_Row_QUALIFIER& q = *r->qualifiers[static_cast<std::size_t>(qualifier - 1)];
    box = {s16(box.top + q.drag_dy), s16(box.left + q.drag_dx), s16(box.bottom + q.drag_dy), s16(box.right + q.drag_dx)};
    return box;
}

SInt32 Code_Matrix_Organiser_V3_Window::Get_Row_Point_Is_In_for_Organized_Display(Point where) const
{
    const SInt32 offset = where.v - organiser.scroll_offset - kContentTop;
    if (offset < 0)
        return 0;
    const SInt32 r = offset / Get_Row_Height();
    return r < organiser.row_count() ? r + 1 : 0;
}

SInt32 Code_Matrix_Organiser_V3_Window::Get_Qualifier_Point_is_in_for_Organized_Display(SInt32 row, Point where) const
{
    for (SInt32 q = 1; q <= organiser.Get_Number_of_Qualfiers_In_Row(row); ++q)
        if (contains(Get_Qualifier_Rect(row, q), where))
            return q;
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_Window::Get_Gap_Between_Bottom_Row_and_Bottom_of_Content() const
{
    return Get_Rect_Content().bottom - Get_Total_Output_Height() - organiser.scroll_offset - kContentTop;
}

// ---- Drawing ----

void Code_Matrix_Organiser_V3_Window::Update_window()
{
    Draw_Ribbon();
    Draw_Title_Bar();
    Draw_Content_();
}

void Code_Matrix_Organiser_V3_Window::Draw_Ribbon()
{
    if (!core::isMainThread() || !IsValidWindowPtr(window_ref))
        return;
    {
        PortDrawing drawing(window_ref);
        if (!drawing.context())
            return;
        const Rect port = Port_Rect(window_ref);
        drawing.paint({0, 0, s16(kRibbonHeight), port.right}, ribbon_colour);
    }
    for (SInt32 n = kButtonMatrix; n <= kButtonExcel; ++n)
        Draw_Button_v4(window_ref, n);
}

void Code_Matrix_Organiser_V3_Window::Draw_Title_Bar()
{
    if (!core::isMainThread() || !IsValidWindowPtr(window_ref))
        return;
    checkLink();
    PortDrawing drawing(window_ref);
    if (!drawing.context())
        return;
    const Rect bar = Get_Title_Bar_Rect();
    CGContextSaveGState(drawing.context());
    drawing.clip(bar);
    drawing.paint({bar.top, bar.left, s16(bar.bottom - 1), bar.right}, grey(55000));
    drawing.line(0, s16(bar.bottom - 1), s16(bar.right - 16), s16(bar.bottom - 1), kBlack);
    const double x = drawing.text(cf(translated("Code matrix organizer for") + ": ").get(), 5, 63, kBlack, 10, false);
    if (organiser.linked_timeline && timeline_window) {
        if (const CFRef<CFStringRef> title = windowTitle(timeline_window))
            drawing.text(title.get(), 5 + x, 63, kBlack, 10, true);
    }
    CGContextRestoreGState(drawing.context());
}

void Code_Matrix_Organiser_V3_Window::Draw_Content_()
{
    if (!core::isMainThread() || !IsValidWindowPtr(window_ref))
        return;
    {
        PortDrawing drawing(window_ref);
        if (!drawing.context())
            return;
        const Rect content = Get_Rect_Content();
        CGContextSaveGState(drawing.context());
        drawing.clip(content);
        SInt32 bottom = content.top;
        for (SInt32 row = 1; row <= organiser.row_count(); ++row) {
            const Rect r = Get_ROW_Rect(row);
            if (r.bottom < content.top || r.top > content.bottom)
                continue;
            Draw_ROW_organized_data(row, drawing);
            bottom = r.bottom;
        }
        if (organiser.row_count() > 0)
            bottom = Get_ROW_Rect(organiser.row_count()).bottom;
        drawing.paint({s16(std::max<SInt32>(bottom + 1, content.top)), 0, content.bottom, content.right}, grey(50000));
        drawing.line(0, s16(bottom), content.right, s16(bottom), kWhite);
        CGContextRestoreGState(drawing.context());
    }
    Update_Vertical_ScrollBar();
}

void Code_Matrix_Organiser_V3_Window::Draw_ROW_organized_data(SInt32 row, const PortDrawing& drawing) const
{
    const Organized_DATA_Class_Row_V3& r = *organiser.Get_POINTER_to_Organized_DATA_Class_ROW(row);
    const Rect line = Get_ROW_Rect(row);
    const CGTextMetrics m = CGTextMeasure(CFSTR("0"), CGTextStyle{CGFloat(r.font_size)});
    const double baseline = line.bottom - m.height / 3.5;
    drawing.paint({s16(line.top + 1), line.left, line.bottom, line.right}, grey(r.selected ? 23000 : 53000));
    drawing.line(line.left, line.top, line.right, line.top, kWhite);
    drawing.text(cf(std::to_string(row)).get(), 2, baseline, {10000, 10000, 30000}, CGFloat(r.font_size), false);
    const SInt32 w5 = textWidth("00000", false);
    drawing.line(s16(w5 - 5), s16(line.top + 1), s16(w5 - 5), line.bottom, kWhite);
    drawing.line(s16(w5 + 24), s16(line.top + 1), s16(w5 + 24), line.bottom, kWhite);
    const Rect box = Get_On_Off_Rect(row);
    drawing.paint(box, r.on ? RGBColor{8000, 23000, 5000} : grey(20000));
    drawing.paint({s16(box.top + 1), s16(box.left + 1), s16(box.bottom - 1), s16(box.right - 1)},
                  r.on ? RGBColor{28000, 43000, 25000} : grey(50000));
    const std::string word = r.on ? "on" : "off";
    drawing.text(cf(word).get(), (box.left + box.right - textWidth(word, false)) / 2.0, baseline,
                 r.on ? kBlack : grey(10000), CGFloat(r.font_size), false);
    for (SInt32 q = 1; q <= r.qualifier_count(); ++q)
        Draw_Qualifier(row, q, drawing);
}

void Code_Matrix_Organiser_V3_Window::Draw_Qualifier(SInt32 row, SInt32 qualifier, const PortDrawing& drawing) const
{
    const Organized_DATA_Class_Row_V3& r = *organiser.Get_POINTER_to_Organized_DATA_Class_ROW(row);
    const Organized_DATA_Class_Row_QUALIFIER& q = *r.qualifiers[static_cast<std::size_t>(qualifier - 1)];
    const bool label = r.Get_Qualifier_Type(qualifier) == 0;
    const Rect box = Get_Qualifier_Rect(row, qualifier);
    drawing.frame(box, r.on ? kBlack : grey(30000));
    if (qualifier == 1)
        drawing.frame({box.top, s16(box.left + 1), box.bottom, s16(box.right - 1)}, r.on ? kBlack : grey(30000));
    RGBColor fill = grey(50000);
    if (r.on)
        fill = q.selected ? (label ? RGBColor{65000, 65000, 0} : RGBColor{55000, 55000, 0}) : (label ? kWhite : grey(55000));
    else if (q.selected)
        fill = {38122, 36388, 54};
    const SInt16 inset = qualifier == 1 ? 2 : 1;
    drawing.paint({s16(box.top + 1), s16(box.left + inset), s16(box.bottom - 1), s16(box.right - inset)}, fill);
    const CGTextMetrics m = CGTextMeasure(CFSTR("0"), CGTextStyle{CGFloat(r.font_size)});
    const RGBColor ink = !r.on ? grey(15000) : label ? kBlack : kOperatorBlue;
    drawing.text(cf(q.name).get(), (box.left + box.right - textWidth(q.name, qualifier == 1)) / 2.0,
                 box.bottom - static_cast<SInt32>(m.height) / 3, ink, CGFloat(r.font_size), qualifier == 1);
}

void Code_Matrix_Organiser_V3_Window::Update_Vertical_ScrollBar()
{
    BASE_CLASS__Draw_Scroll_Bar(window_ref, Get_Rect_Vertical_scroll_bar(), true, Get_Rect_Content().bottom - kContentTop,
                                std::max(Get_Total_Output_Height(), 1), organiser.scroll_offset);
}

// ---- Input ----

void Code_Matrix_Organiser_V3_Window::Handle_Click_In_Content(Point where, UInt16 modifiers)
{
    checkLink();
    if (where.v < kRibbonHeight) {
        Handle_Click_In_Ribbon(where);
        return;
    }
    if (contains(Get_Rect_Vertical_scroll_bar(), where)) {
        const Rect bar = Get_Rect_Vertical_scroll_bar();
        Scroll_UP_DOWN(where.v > (bar.top + bar.bottom) / 2, true);
        return;
    }
    if (!contains(Get_Rect_Content(), where))
        return;
    const SInt32 row = Get_Row_Point_Is_In_for_Organized_Display(where);
    const SInt32 qualifier = row ? Get_Qualifier_Point_is_in_for_Organized_Display(row, where) : 0;
    organiser.Set_All_Row_Selections_to_off();
    organiser.Set_All_Qualifier_Selections_to_off();
    if (!row) {
        Draw_Content_();
        return;
    }
    Organized_DATA_Class_Row_V3& r = *organiser.Get_POINTER_to_Organized_DATA_Class_ROW(row);
    if (contains(Get_On_Off_Rect(row), where)) {
        if (modifiers & controlKey)
            Handle_Popup_Menu_in_ON_OFF_Rect();
        else
            r.on = r.on ? 0 : 1;
        organiser.Rows_Changed();
        return;
    }
    if (qualifier) {
        Handle_Click_in_Qualifier(row, qualifier);
        return;
    }
    r.selected = 1;
    Draw_Content_();
}

SInt32 Code_Matrix_Organiser_V3_Window::Handle_Click_in_Qualifier(SInt32 row, SInt32 qualifier)
{
    Organized_DATA_Class_Row_V3& r = *organiser.Get_POINTER_to_Organized_DATA_Class_ROW(row);
    r.Set_Qualifier_Selection(qualifier, 1);
    const bool is_operator = r.Get_Qualifier_Type(qualifier) == 1;
    if (qualifier > 1) {
        if (r.Get_Qualifier_Type(qualifier - 1) == 1)
            r.Set_Qualifier_Selection(qualifier - 1, 1);
        if (is_operator) {
            if (qualifier == r.qualifier_count()) {
                matrixLog("click in qualifier - operator in the last position");
                Draw_Content_();
                return -1;
            }
            r.Set_Qualifier_Selection(qualifier + 1, 1);
        }
    }
    Draw_Content_();
    if (!is_operator || Window_of_type_Exists(POPUP_MENU_WINDOW))
        return 0;
    static const std::vector<std::string> kOperators{"AND", "OR", "NOT"};
    std::string current;
    r.Get_Qualifier_Name(qualifier, current);
    const SInt32 choice = popupChoice(kOperators, current);
    if (choice >= 1 && choice <= 3) {
        r.Set_Qualifier_Name(qualifier, kOperators[static_cast<std::size_t>(choice - 1)]);
        r.Set_Qualifier_Type(qualifier, 1);
        organiser.Rows_Changed();
    }
    return choice;
}

void Code_Matrix_Organiser_V3_Window::Handle_Popup_Menu_in_ON_OFF_Rect()
{
    if (Window_of_type_Exists(POPUP_MENU_WINDOW))
        return;
    const SInt32 choice = popupChoice({translated("All on"), translated("All off")}, "");
    if (choice == 1 || choice == 2)
        for (auto& row : organiser.rows)
            row->on = choice == 1 ? 1 : 0;
}

SInt32 Code_Matrix_Organiser_V3_Window::buttonAt(Point where) const
{
    for (SInt32 n = kButtonMatrix; n <= kButtonExcel; ++n)
        if (Does_Button_Exist(window_ref, n) && contains(Get_BUTTONv4_Surrounding_Rect(window_ref, n), where))
            return n;
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_Window::Handle_Click_In_Ribbon(Point where)
{
    const SInt32 number = buttonAt(where);
    if (!number || Is_Button_V4_Dimmed(window_ref, number))
        return 0;
    matrixLog("Button: %d", static_cast<int>(number));
    return Handle_Click_in_Ribbon_Button(number);
}

SInt32 Code_Matrix_Organiser_V3_Window::Handle_Click_in_Ribbon_Button(SInt32 button)
{
    checkLink();
    switch (button) {
    case kButtonMatrix:
        return Create_Live_Code_Matrix(window_ref, 1) ? 0 : -1;
    case kButtonOpen:
        return Do_OPEN_Organized_Data_Labels_V3();
    case kButtonSave:
        return Do_Save_Organized_Data_Labels_V3(0);
    case kButtonDuplicate:
        return organiser.Duplicated_selected_rows();
    case kButtonUpdate:
        return organiser.Update_Organized_Display_for_new_and_Missing_Labels_V3();
    case kButtonReset:
        return organiser.Reset_Default_Labels();
    case kButtonExcel:
        return Export_New_Code_Matrix_To_Excel_V3();
    default:
        return -1;
    }
}

void Code_Matrix_Organiser_V3_Window::Do_Key_Down(UInt8 character)
{
    checkLink();
    if (character != 8)
        return;
    organiser.Remove_Rows_if_not_in_TiLi_indexed_labels_List();
    organiser.Remove_Rows_if_duplicated();
    organiser.Remove_selected_Qualifiers_except_first_Qualifier();
}

void Code_Matrix_Organiser_V3_Window::Scroll_UP_DOWN(bool down, bool page)
{
    const SInt32 step = page ? Get_Rect_Content().bottom - kContentTop : Get_Row_Height();
    SInt32 change = step;
    if (down) {
        const SInt32 gap = Get_Gap_Between_Bottom_Row_and_Bottom_of_Content();
        change = gap + step < 0 ? -step : gap < 1 ? gap : 0;
    }
    organiser.scroll_offset = std::min(0, organiser.scroll_offset + change);
    Draw_Content_();
}

// ---- File commands ----

namespace {

// The path the user chose in the save panel; empty when cancelled.
std::string askForFile(const std::string& proposed, const std::string& title, const std::string& message)
{
    Str255 name{}, title_p{}, message_p{};
    Copy_CFString_to_pStr(cf(proposed).get(), name);
    Copy_CFString_to_pStr(cf(title).get(), title_p);
    Copy_CFString_to_pStr(cf(message).get(), message_p);
    FSSpec file{};
    SInt32 chosen = 0;
    std::string path;
    if (NAVIGATION_SERVICES__Generic_Save_As_File__DEP(name, title_p, message_p, &file, &chosen, &path) != 0 || !chosen)
        return {};
    return path;
}

}  // namespace

SInt32 Code_Matrix_Organiser_V3_Window::Do_Save_Organized_Data_Labels_V3(SInt32 save_as)
{
    std::string path = organiser.file_path;
    if (save_as || path.empty() || !std::filesystem::exists(path)) {
        const CFRef<CFStringRef> title = windowTitle(window_ref);
        const std::string heading = translated("Save Code matrix organized data");
        path = askForFile(title ? CFStringToUTF8(title.get()) : std::string(), heading, heading + " ...");
        if (path.empty())
            return -1;
    }
    const SInt32 result = organiser.Save_To_File(path);
    if (result == 0)
        applyTitle();
    return result;
}

SInt32 Code_Matrix_Organiser_V3_Window::Do_OPEN_Organized_Data_Labels_V3()
{
    platform::OpenPanelRequest request;
    request.title = translated("Open Code matrix organized data");
    const platform::OpenPanelAnswer answer = FILE_DIALOG__Run_Older_Open_Dialog(request, kNavServCodeMatrixOpenDialog);
    if (!answer.confirmed || answer.path.empty())
        return -1;
    const SInt32 result = organiser.Load_Data_Into_Code_Matrix_Organizer_Window(answer.path);
    applyTitle();
    return result;
}

SInt32 Code_Matrix_Organiser_V3_Window::Export_New_Code_Matrix_To_Excel_V3()
{
    const std::string path = askForFile(translated("Code matrix"), translated("Export code matrix to Excel file"),
                                        translated("Save code matrix as..."));
    if (path.empty())
        return -1;
    if (!organiser.linked_timeline) {
        Msg(PSTR("There is no Timeline window."));
        return -1;
    }
    return Write_Organiser_File(path, Organiser_Export_Text(organiser));
}

// ---- Creation, events and find and replace ----

namespace {

class OrganiserWindowKind : public ForwardingWindowKind<Code_Matrix_Organiser_V3_Window> {};

}  // namespace

void Code_Matrix_Organiser_V3_register_window_kind()
{
    WINDOW__Register_Kind(MATRIX_ORGANISER_V3_WINDOW, std::make_unique<OrganiserWindowKind>());
}

WindowRef Create_new_Code_Matrix_Organiser_V3()
{
    const WindowRef timeline_window = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = timelineOfWindow(timeline_window);
    if (!timeline) {
        Msg(PSTR("There is no Timeline window."));
        return nullptr;
    }
    const Rect bounds{120, 120, 520, 720};
    auto* window = new Code_Matrix_Organiser_V3_Window(bounds);
    if (!window->window_ref) {
        delete window;
        return nullptr;
    }
    window->Follow_Timeline(timeline_window);
    window->organiser.title = translated("Code matrix organizer");
    window->applyTitle();
    window->organiser.Reset_Default_Labels();
    ShowWindow(window->window_ref);
    SelectWindow(window->window_ref);
    window->Update_window();
    return window->window_ref;
}

SInt32 Do_Find_and_Replace_for_Code_Matrix_Organiser(WindowRef window, CFStringRef find, CFStringRef replacement,
                                                     SInt32 case_sensitive, SInt32 whole_word)
{
    matrixLog("DO   Do_Find_and_Replace_for_Code_Input =======");
    matrixLog("Case sensitive: %d", static_cast<int>(case_sensitive));
    matrixLog("Match whole word: %d", static_cast<int>(whole_word));
    Code_Matrix_Organiser_V3_Window* organiser_window = Code_Matrix_Organiser_V3_Window::of(window);
    if (!organiser_window || !find || !replacement)
        return -1;
    Organiser_Find_and_Replace(organiser_window->organiser, CFStringToUTF8(find), CFStringToUTF8(replacement),
                               case_sensitive != 0, whole_word != 0);
    return 0;
}
