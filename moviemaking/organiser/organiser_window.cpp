// The organiser window: its creation, geometry, ribbon, clicks and keys.
#include "organiser_window.h"
#include "moviemaking/export/services.h"
#include "ui/windows/window_class_base.h"

#include "core/console.h"
#include "core/drawing_host.h"
#include "core/error_log.h"
#include "core/event_count.h"
#include "core/files/file_paths.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "diagnostics/activity_log.h"
#include "movie/movie_control.h"
#include "movie/movie_display_state.h"
#include "movie/movie_link_search.h"
#include "movie/player/file_chooser.h"
#include "moviemaking/export/fenwy_exporter.h"
#include "moviemaking/making/list_from_timeline.h"
#include "instance_sequencer.h"
#include "instance_text_window.h"
#include "organiser_file.h"
#include "organiser_layout.h"
#include "organiser_master_list_editor.h"
#include "ui/controls/drawn_popup_menu.h"
#include "movie/organiser_services.h"
#include "platform/appkit/graphics.h"
#include "platform/toolbox/events.h"
#include "ui/accessibility_groups.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/command_not_available.h"
#include "ui/drawing_helpers.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/windows/screen_updates.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/undo_dispatcher.h"
#include "ui/controls/instance_popup_menu.h"
#include "ui/windows/forwarding_window_kind.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"
#include "ui/windows/window_class_base.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr UInt8 kTab = 9;
constexpr UInt8 kBackspace = 8;
constexpr UInt16 kTabKeyCode = 48;
constexpr UInt16 kDeleteKeyCode = 51;
constexpr UInt16 kForwardDeleteKeyCode = 117;   // the Delete key beside Backspace
constexpr CGFloat kTextSize = 10;
constexpr SInt16 kDefaultWidth = 760;
constexpr SInt16 kDefaultHeight = 420;

const CFStringRef kButtonPictures[] = {
    CFSTR("GZ_BUTTON_ORG__make_movie.png"), CFSTR("GZ_BUTTON_ORG__edit_movie.png"), CFSTR("GZ_BUTTON_ORG__note.png"),
    CFSTR("GZ_BUTTON_ORG__new_row.png"),    CFSTR("GZ_BUTTON_ORG__picture.png"),    CFSTR("GZ_BUTTON_ORG__audio.png"),
    CFSTR("GZ_BUTTON_ORG__database.png"),   CFSTR("GZ_BUTTON_ORG__speed.png"),      CFSTR("GZ_BUTTON_ORG__export.png"),
};
const char* const kButtonLogNames[] = {
    "MOVIE_ORGANISER_BUTTON_MAKE_MOVIE", "MOVIE_ORGANISER_BUTTON_EDIT_INSTANCE_MOVIE",
    "MOVIE_ORGANISER_BUTTON_EDIT_INSTANCE_NOTE", "MOVIE_ORGANISER_BUTTON_NEW_ROW", "MOVIE_ORGANISER_BUTTON_NEW_PICTURE",
    "MOVIE_ORGANISER_BUTTON_NEW_AUDIO", "MOVIE_ORGANISER_BUTTON_DATABASE", "MOVIE_ORGANISER_BUTTON_SPEED",
    "MOVIE_ORGANISER_BUTTON_FENWY",
};

const char* const kButtonTitles[] = {
    "Make movie", "Instance edit", "Instance note", "New row", "New picture row", "New sound row",
    "Database export", "Playback speed", "Export",
};

void logLine(const char* text)
{
    const CFRef<CFStringRef> line = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    KQLogActivity::KQLogToFile(line.get());
}

CGFloat textWidth(CFStringRef text)
{
    return CGTextMeasure(text, CGTextStyle{kTextSize}).width;
}

Point localMouse(WindowRef window)
{
    Point where{};
    GetGlobalMouse(&where);
    GlobalToLocal_64_32(where, NSWindow::fromWindowRef(window));
    return where;
}

bool isEmpty(const Rect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

// ---- The window object ----

Movie_Organiser_Window__::Movie_Organiser_Window__(const Rect& bounds)
{
    std::ignore = CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowFullZoomAttribute | kWindowResizableAttribute,
                    &bounds, &c_window);
    NSWindow* host = NSWindow::fromWindowRef(c_window);
    if (!host) {
        Bug(CFSTR("Movie_Organiser_Window__: no window"));
        c_window = nullptr;
        return;
    }
    host->setDelegate(this);
    KQOrganizerAccessibilityWindow_Show_Movie_Button(host);
    WINDOW_LIST_PRV__Add_Window(c_window, BASE_CLASS_WINDOW, static_cast<Movie_Organiser_Class__*>(this),
                                MOVIE_ORGANISER_WINDOW);
    c_RGB_row_lines = {40000, 40000, 40000};
    defineButtons();
    placeCheckBoxes();
}

namespace {

// The labels master list editor closes with its organiser, its text going back to it first.
void closeMenuListEditor(const Movie_Organiser_Class__& organiser)
{
    if (const auto* editor = Edit_Instance_Labels_List_for_MOVIE_ORGANISER::of(organiser.c_menu_list_editing_WPtr))
        WINDOW__Close_Dispose_Window(editor->window());
}

}  // namespace

Movie_Organiser_Window__::~Movie_Organiser_Window__()
{
    closeMenuListEditor(*this);
    FREE_TEXT__Dispose_All_Free_Text_windows_linked_To_Timeline_Window(c_window);
    Delete_All_BUTTONv4s(buttons);
    WINDOW_LIST_PRV__Dispose_Owned_Window(c_window);
}

bool Movie_Organiser_Window__::windowShouldClose(NSWindow*)
{
    return Handle_Close_Dispose_SAVE_AS_Check(*this) == kOrganiserMayClose;
}

void Movie_Organiser_Window__::windowWillClose(NSWindow* window)
{
    closeMenuListEditor(*this);
    FREE_TEXT__Dispose_All_Free_Text_windows_linked_To_Timeline_Window(c_window);
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        if (const WindowRef sequencer = Get_Row(row)->c_linked_ROW_SORTER_WPtr; IsValidWindowPtr(sequencer))
            WINDOW__Close_Dispose_Window(sequencer);
    }
    WINDOW_LIST_PRV__Forget_Closing_Window(window, c_window);
    delete this;
}

bool Movie_Organiser_Window__::Take_Edited_Menu_List_Text(std::string& text)
{
    auto* editor = Edit_Instance_Labels_List_for_MOVIE_ORGANISER::of(c_menu_list_editing_WPtr);
    return editor && editor->Take_Edited_Text(text);
}

Movie_Organiser_Window__* Movie_Organiser_Window__::of(WindowRef window)
{
    return dynamic_cast<Movie_Organiser_Window__*>(Movie_Organiser_of_Window(window));
}

void Movie_Organiser_Window__::defineButtons()
{
    Rect r{0, 12, 0, 12};
    SInt32 number = MOVIE_ORGANISER_BUTTON_MAKE_MOVIE;
    for (CFStringRef picture : kButtonPictures) {
        r.top = r.bottom = static_cast<SInt16>(ribbon_height / 2);
        r.right = r.left;
        Define_BUTTONv4_PNG(number++, PSTR(""), c_window, 1, picture, r, ribbon_height / 2, PSTR(""));
        r.left = static_cast<SInt16>(std::max<SInt16>(r.right, r.left) + 10);
    }
}

void Movie_Organiser_Window__::placeCheckBoxes()
{
    SInt16 left = 12;
    for (SInt32 n = MOVIE_ORGANISER_BUTTON_MAKE_MOVIE; n <= MOVIE_ORGANISER_BUTTON_FENWY; ++n)
        left = std::max<SInt16>(left, static_cast<SInt16>(Get_Button_Rect(c_window, n).right + 24));
    Organiser_Check_Box* boxes[] = {&c_check_box_titles, &c_check_box_instance_notes, &c_check_box_static_text,
                                    &c_check_box_overlay_text};
    for (size_t i = 0; i < 4; ++i) {
        const auto column = static_cast<SInt16>(left + (i / 2) * 120);
        const auto top = static_cast<SInt16>(ribbon_height / 2 - 18 + (i % 2) * 20);
        boxes[i]->rect = {top, column, static_cast<SInt16>(top + 12), static_cast<SInt16>(column + 12)};
    }
}

// ---- Geometry ----

Rect Movie_Organiser_Window__::Get_Rect_Ribbon() const
{
    return BASE_CLASS__Ribbon_Rect(Port_Rect(c_window), ribbon_height);
}

Rect Movie_Organiser_Window__::Get_Content_Display_Rect() const
{
    const Rect port = Port_Rect(c_window);
    return {static_cast<SInt16>(ribbon_height), 0, port.bottom, port.right};
}

SInt32 Movie_Organiser_Window__::Mouse_Is_In_Content_Rect() const
{
    return BASE_CLASS__Mouse_Is_In_Local_Rect(c_window, Get_Content_Display_Rect());
}

Rect Movie_Organiser_Window__::Get_Row_Rect(SInt32 row) const
{
    const ROW_movie_organiser* r = Get_Row(row);
    if (!r || !r->visible)
        return {0, 0, 0, 0};
    const auto top = static_cast<SInt16>(Get_Content_Display_Rect().top + r->top + c_vertical_scroll_offset);
    return {top, 0, static_cast<SInt16>(top + r->height), Port_Rect(c_window).right};
}

SInt32 Movie_Organiser_Window__::Get_Row_Point_is_In(Point where) const
{
    if (!Organiser_Point_In(Get_Content_Display_Rect(), where))
        return 0;
    for (SInt32 row = 1; row <= Nu_Rows(); ++row) {
        if (Organiser_Point_In(Get_Row_Rect(row), where))
            return row;
    }
    return 0;
}

SInt32 Movie_Organiser_Window__::Get_Width_of_Separator_for_line_number_given_last_visible_row(SInt32 lastVisibleRow) const
{
    const CFRef<CFStringRef> number =
        CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(std::max<SInt32>(lastVisibleRow, 0))));
    return static_cast<SInt32>(textWidth(CFSTR("00")) + c_tick_box_column_width + c_icon_column_width
                               + textWidth(number.get()));
}

SInt32 Movie_Organiser_Window__::Separator_X() const
{
    return Get_Width_of_Separator_for_line_number_given_last_visible_row(Get_last_visible_row_number());
}

SInt16 Movie_Organiser_Window__::Title_list_RHS() const
{
    return static_cast<SInt16>(Separator_X() + c_title_list_width);
}

Rect Movie_Organiser_Window__::Get_Row_RHS_Rect(SInt32 row) const
{
    Rect r = Get_Row_Rect(row);
    if (isEmpty(r)) {
        Bug(CFSTR("row - Get_Row_RHS_Rect"));
        return {0, 0, 0, 0};
    }
    r.left = Title_list_RHS();
    return r;
}

SInt32 Movie_Organiser_Window__::Get_Instance_Rects_for_row(SInt32 row, std::vector<Rect>& rects) const
{
    rects.clear();
    const ROW_movie_organiser* r = Get_Row(row);
    if (!r) {
        Bug(row < 1 ? CFSTR("row < 1 Get_Instance_Rects_for_row") : CFSTR(" row>> Get_Instance_Rects_for_row"));
        return -1;
    }
    const Rect area = Organiser_Clip_Area(Get_Row_Rect(row), Title_list_RHS());
    std::vector<double> lengths;
    for (const auto& clip : r->c_Instances_index)
        lengths.push_back(clip->c_end_time - clip->c_start_time);
    rects.push_back(area);
    for (const Rect& clip : Organiser_Clip_Rects(area, lengths, c_maximum_row_time))
        rects.push_back(clip);
    return 0;
}

Rect Movie_Organiser_Window__::Get_Thin_Rect_around_TITLES_line_separator() const
{
    const SInt32 last = Get_last_visible_row_absolute();
    if (last < 1)
        return {0, 0, 0, 0};
    const Rect content = Get_Content_Display_Rect();
    const SInt16 rhs = Title_list_RHS();
    const SInt16 bottom = std::min(Get_Row_Rect(last).bottom, content.bottom);
    return {content.top, static_cast<SInt16>(rhs - 3), bottom, static_cast<SInt16>(rhs + 3)};
}

Rect Movie_Organiser_Window__::Get_Row_Tick_Box_Rect(SInt32 row) const
{
    const Rect r = Get_Row_Rect(row);
    return isEmpty(r) ? r : Organiser_Tick_Box_Rect(r, Separator_X(), c_icon_column_width, c_tick_box_column_width);
}

Rect Movie_Organiser_Window__::Get_Row_Sorter_button_Rect(SInt32 row) const
{
    const Rect r = Get_Row_Rect(row);
    if (isEmpty(r))
        return r;
    const SInt32 x = Separator_X() - c_icon_column_width / 2;
    const SInt32 y = (r.top + r.bottom) / 2;
    return {static_cast<SInt16>(y - 6), static_cast<SInt16>(x - 6), static_cast<SInt16>(y + 6), static_cast<SInt16>(x + 6)};
}

Rect Movie_Organiser_Window__::Get_Row_TITLE_Rect(SInt32 row) const
{
    const Rect r = Get_Row_Rect(row);
    if (isEmpty(r))
        return r;
    const SInt32 separator = Separator_X();
    return {r.top, static_cast<SInt16>(separator + 1), r.bottom, static_cast<SInt16>(separator + c_title_list_width)};
}

Rect Movie_Organiser_Window__::Get_Row_NUMBER_Rect(SInt32 row) const
{
    const Rect r = Get_Row_Rect(row);
    if (isEmpty(r))
        return r;
    return {r.top, 0, r.bottom, static_cast<SInt16>(Separator_X() - c_tick_box_column_width - c_icon_column_width)};
}

Rect Movie_Organiser_Window__::Get_Main_Pict_Rect_for_Pict_Row(SInt32 row) const
{
    const Rect r = Get_Row_Rect(row);
    return isEmpty(r) ? r : Organiser_Main_Pict_Rect(r, Title_list_RHS());
}

namespace {

constexpr SInt16 kSoundButtonSize = 16;
constexpr SInt32 kSoundPlayPicture = 660;
constexpr SInt32 kSoundLinkPicture = 1632;

void drawSoundButton(Movie_Organiser_Window__& organiser, SInt32 row, SInt32 picture, bool dimmed)
{
    const PortDrawing drawing(organiser.c_window);
    if (drawing.context())
        organiser.Draw_Sound_Row_Button(drawing, row, picture, dimmed);
    Flush_Window_Port(organiser.c_window);
}

// A sound row's button whose left edge lies offset pixels right of the title column.
Rect soundRowButton(const Movie_Organiser_Window__& organiser, SInt32 row, SInt32 offset)
{
    const Rect r = organiser.Get_Row_Rect(row);
    if (isEmpty(r) || organiser.Get_Row_Type(row) != MOVIE_ORGANISER_ROW_TYPE__AUDIO)
        return {0, 0, 0, 0};
    const auto left = static_cast<SInt16>(organiser.Separator_X() + organiser.c_title_list_width + offset);
    const auto top = static_cast<SInt16>((r.top + r.bottom - kSoundButtonSize) / 2);
    return {top, left, static_cast<SInt16>(top + kSoundButtonSize), static_cast<SInt16>(left + kSoundButtonSize)};
}

}  // namespace

Rect Movie_Organiser_Window__::Get_Play_Button_Rect(SInt32 row) const
{
    return soundRowButton(*this, row, 30);
}

Rect Movie_Organiser_Window__::Get_LINK_Sound_File_Button_Rect(SInt32 row) const
{
    return soundRowButton(*this, row, 60);
}

Rect Movie_Organiser_Window__::Get_bottom_Pic_line_surrounding_Rect(SInt32 row) const
{
    const Rect pict = Get_Main_Pict_Rect_for_Pict_Row(row);
    if (isEmpty(pict))
        return {0, 0, 0, 0};
    return {static_cast<SInt16>(pict.bottom - 3), pict.left, static_cast<SInt16>(pict.bottom + 3), pict.right};
}

RGBColor Movie_Organiser_Window__::Row_Colour(SInt32 row) const
{
    return Get_Row_RGB_Colour(row);
}

SInt32 Movie_Organiser_Window__::Is_Row_Colour_Dark(SInt32 row) const
{
    return Organiser_Colour_Is_Dark(Row_Colour(row)) ? 1 : 0;
}

// ---- Scrolling ----

void Movie_Organiser_Window__::Scroll_Row_into_view_if_Necessary(SInt32 row, SInt32 noRedraw)
{
    if (isEmpty(Get_Row_Rect(row)))
        return;
    c_vertical_scroll_offset = Organiser_Scroll_Offset_Showing(Get_Row_Rect(row), Get_Content_Display_Rect(),
                                                               c_vertical_scroll_offset);
    if (!noRedraw)
        Draw_Content_();
}

void Movie_Organiser_Window__::Update_Content_and_scrollbars_after_rows_modified()
{
    Recalculate_row___Tops_Numbers();
    Calculate_maximum_time_for_all_instances_in_a_row();
    Draw_Content_();
}

// ---- Input ----

void Movie_Organiser_Window__::Handle_Click_In_Content(Point where, UInt32 modifiers, UInt32 clicks)
{
    if (Organiser_Point_In(Get_Rect_Ribbon(), where)) {
        Handle_Click_In_Ribbon(where);
        return;
    }
    if (!Organiser_Point_In(Get_Content_Display_Rect(), where))
        return;
    c_pressed_instance = 0;
    c_pressed_row = 0;
    const WindowRef window = c_window;
    const SInt32 consumed = Handle_Custom_Row_click(where, modifiers, clicks);
    if (!IsValidWindowPtr(window))
        return;
    if (consumed == 0) {
        const SInt32 row = Get_Row_Point_is_In(where);
        if (row > 0 && where.h < Title_list_RHS())
            Select_ROWS_given_Modifiers(row, modifiers);
        else if (!(modifiers & (cmdKey | shiftKey)))
            Deselect_All_Rows();
    }
    Handle_Click_in_Display_Area__FinishUp();
    Draw_Content_();
}

SInt32 Movie_Organiser_Window__::buttonAt(Point where) const
{
    for (SInt32 n = MOVIE_ORGANISER_BUTTON_MAKE_MOVIE; n <= MOVIE_ORGANISER_BUTTON_FENWY; ++n) {
        if (Organiser_Point_In(Get_Button_Rect(c_window, n), where) && !Is_Button_V4_Dimmed(c_window, n))
            return n;
    }
    return 0;
}

SInt32 Movie_Organiser_Window__::getRHSOfControls() const
{
    SInt32 right = 0;
    for (const Organiser_Check_Box* box :
         {&c_check_box_static_text, &c_check_box_titles, &c_check_box_instance_notes, &c_check_box_overlay_text}) {
        if (box->visible)
            right = std::max<SInt32>(right, box->rect.right);
    }
    return right;
}

SInt32 Movie_Organiser_Window__::Handle_Custom_Click_in_Controls(Organiser_Check_Box& box)
{
    logLine("Movie_Organiser_Class__::Handle_Custom_Click_in_Controls");
    if (&box != &c_check_box_static_text && &box != &c_check_box_titles && &box != &c_check_box_instance_notes
        && &box != &c_check_box_overlay_text)
        return 0;
    box.value = box.value ? 0 : 1;
    return 1;
}

void Movie_Organiser_Window__::afterRowAdded(SInt32 row)
{
    Calculate_maximum_time_for_all_instances_in_a_row();
    Scroll_Row_into_view_if_Necessary(row, 1);
    Draw_Content_();
}

void Movie_Organiser_Window__::Handle_Click_In_Ribbon(Point where)
{
    logLine("Handle_Click_In_Ribbon");
    for (Organiser_Check_Box* box :
         {&c_check_box_static_text, &c_check_box_titles, &c_check_box_instance_notes, &c_check_box_overlay_text}) {
        Rect hit = box->rect;
        hit.right = static_cast<SInt16>(hit.right + 100);
        if (box->visible && Organiser_Point_In(hit, where)) {
            Handle_Custom_Click_in_Controls(*box);
            Draw_Ribbon();
            return;
        }
    }
    const SInt32 button = buttonAt(where);
    if (!button)
        return;
    const WindowRef window = c_window;
    logLine(kButtonLogNames[button - 1]);
    if (button == MOVIE_ORGANISER_BUTTON_SPEED) {
        Set_BUTTONv4_State(window, button, 2, 1, 1);
        PopUp_Menu_Set_PlayBack_Speed_value_for_Instance__1002(0, 0);
        if (IsValidWindowPtr(window))
            Set_BUTTONv4_State(window, button, 1, 1, 1);
        return;
    }
    Set_BUTTONv4_State(window, button, 2, 1, 1);
    while (Button_OSX() && IsValidWindowPtr(window)) {
    }
    if (!IsValidWindowPtr(window))
        return;
    Set_BUTTONv4_State(window, button, 1, 1, 1);
    if (!Organiser_Point_In(Get_Button_Rect(window, button), localMouse(window)))
        return;
    switch (button) {
    case MOVIE_ORGANISER_BUTTON_MAKE_MOVIE: PREP_ITEM__SetUp_Make_Movie_from_Movie_Organiser(0); break;
    case MOVIE_ORGANISER_BUTTON_EDIT_INSTANCE_MOVIE: movieMakingServices().openFront(); break;
    case MOVIE_ORGANISER_BUTTON_EDIT_INSTANCE_NOTE: Handle_StartUP_Edit_MLTE_TEXT_Instance_Window(window); break;
    case MOVIE_ORGANISER_BUTTON_NEW_ROW: afterRowAdded(Add_Row_Item()); break;
    case MOVIE_ORGANISER_BUTTON_NEW_PICTURE: {
        const SInt32 row = Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__PICTURE);
        Set_Row_Height(row, 80);
        Recalculate_row___Tops_Numbers();
        afterRowAdded(row);
        break;
    }
    case MOVIE_ORGANISER_BUTTON_FENWY: movieMakingServices().exportOrganiser(window); break;
    case MOVIE_ORGANISER_BUTTON_NEW_AUDIO: {
        const SInt32 row = Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__AUDIO);
        Set_Row_Height(row, 30);
        Recalculate_row___Tops_Numbers();
        afterRowAdded(row);
        break;
    }
    case MOVIE_ORGANISER_BUTTON_DATABASE: Export_to_Database_from_Movie_Organizer_v2__1003(); break;
    default: {
        const CFRef<CFStringRef> item = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kButtonTitles[button - 1]));
        Command_Not_Available_Yet(CFSTR("Movie Organizer"), item.get());
        break;
    }
    }
}

void Movie_Organiser_Window__::selectClipAlone(SInt32 row, SInt32 clip)
{
    Deselect_All_Rows();
    Deselect_All_Instances();
    Set_Instance_Selection(row, clip, 1);
}

SInt32 Movie_Organiser_Window__::Handle_Custom_Row_click(Point where, UInt32 modifiers, UInt32 clicks)
{
    const bool control = (modifiers & controlKey) != 0;
    const bool command = (modifiers & cmdKey) != 0;
    const bool doubleClick = clicks >= 2 && !control;
    SInt32 row = 0;
    SInt32 clip = 0;
    if (command && (modifiers & optionKey)) {
        Get_Instance_Clicked_in(where, row, clip);
        if (clip > 0) {
            Set_Instance_Selection(row, clip, 1);
            MOVIE_ORGANISER__Drag_Selected_Contents_to_Another_Movie_Organizer(c_window);
        }
        return 1;
    }
    c_pressed_instance = c_pressed_row = 0;
    c_dragged_instance_number = c_dragged_instance_row = 0;
    row = Get_Row_Point_is_In(where);
    if (row < 1) {
        Deselect_All_Rows();
        Deselect_All_Instances();
        return 0;
    }
    if (doubleClick && Organiser_Point_In(Get_Row_Sorter_button_Rect(row), where)) {
        Create_Within_Row_Sorter_window(c_window, row);
        return 1;
    }
    if (Organiser_Point_In(Get_Thin_Rect_around_TITLES_line_separator(), where)) {
        Handle_Drag_TITLES_line_separator();
        return 1;
    }
    if (Organiser_Point_In(Get_Row_Tick_Box_Rect(row), where)) {
        Handle_Click_In_Tick_Box(row, modifiers);
        return 1;
    }
    if (where.h < Title_list_RHS() && (doubleClick || control)) {
        if (doubleClick) {
            Select_ROWS_given_Modifiers(row, modifiers);
            Handle_Click_in_Display_Area__FinishUp();
            PREP_ITEM__SetUp_Make_Movie_from_Movie_Organiser(1, false);
        } else {
            Select_ROWS_given_Modifiers(row, modifiers);
            Handle_Popup_Menu_In_ROW_TITLE(row);
        }
        return 1;
    }
    if (Get_Row_Type(row) == MOVIE_ORGANISER_ROW_TYPE__AUDIO) {
        const bool link = Organiser_Point_In(Get_LINK_Sound_File_Button_Rect(row), where);
        const bool play = Organiser_Point_In(Get_Play_Button_Rect(row), where);
        if (link || play) {
            const SInt32 picture = link ? kSoundLinkPicture : kSoundPlayPicture;
            const WindowRef window = c_window;
            drawSoundButton(*this, row, picture, true);
            if (link)
                Get_Audio_Track_Movie_and_link_to_Sound_row(row);
            else
                Play_Audio(row);
            if (IsValidWindowPtr(window))
                drawSoundButton(*this, row, picture, false);
            return 1;
        }
    }
    if (Get_Row_Type(row) == MOVIE_ORGANISER_ROW_TYPE__PICTURE) {
        if (control)
            Handle_Popup_menu_Time_Choice_for_pic_row(row);
        else if (Organiser_Point_In(Get_bottom_Pic_line_surrounding_Rect(row), where))
            Handle_Click_in_main_PICT_adjust_height_of_row(row, where, modifiers);
        else if (Organiser_Point_In(Get_Main_Pict_Rect_for_Pict_Row(row), where))
            Handle_Click_in_main_PICT(row);
        return 1;
    }
    Get_Instance_Clicked_in(where, row, clip);
    if (clip < 1) {
        if (!command && !(modifiers & shiftKey)) {
            Deselect_All_Instances();
            Deselect_All_main_PICTs();
        }
        return 0;
    }
    const SInt32 wasSelected = Get_Instance_Selection(row, clip);
    Deselect_All_main_PICTs();
    c_pressed_instance = clip;
    c_pressed_row = row;
    if (control) {
        if (modifiers & shiftKey) {
            selectClipAlone(row, clip);
            Draw_Content_();
            PopUp_Menu_Set_PlayBack_Speed_value_for_Instance__1002(row, clip);
        } else if (modifiers & optionKey) {
            // The clip joins the selection, which the relink menu can act on as a whole.
            Set_Instance_Selection(row, clip, 1);
            Draw_Content_();
            RELINK__Do_Popup_Menu(row, clip);
        } else {
            selectClipAlone(row, clip);
            Draw_Content_();
            Do_Custom_PopUpMenu_In_Instance(row, clip);
        }
        return 1;
    }
    if (!command) {
        Deselect_All_Rows();
        Deselect_All_Instances();
    }
    Set_Instance_Selection(row, clip, 1);
    Scroll_Row_into_view_if_Necessary(row, 1);
    if (doubleClick && !command) {
        Draw_Content_();
        PREP_ITEM__SetUp_Make_Movie_from_Movie_Organiser(1, false);
        return 1;
    }
    Draw_Content_();
    if (Drag_Selected_Instances(row, clip, where) == 0 && command) {
        Set_Row_Only_Selection(row, 0);
        Set_Instance_Selection(row, clip, wasSelected ? 0 : 1);
    }
    Draw_Content_();
    return 1;
}

SInt32 Movie_Organiser_Window__::Get_Audio_Track_Movie_and_link_to_Sound_row(SInt32 row)
{
    const WindowRef window = c_window;
    FSSpec chosen{};
    FSRef file{};
    NAVIGATION_SERVICES__Get_FSSpec_and_FSRef_utility(
        &chosen, &file, CFStringToUTF8(KQTranslate(CFSTR("Open audio file"), nullptr)), 0, 0);
    if (!IsValidWindowPtr(window))
        return 0;   // closed while the chooser was open
    if (ROW_movie_organiser* r = Get_Row(row); r && chosen.parID != 0 && r->c_row_type == MOVIE_ORGANISER_ROW_TYPE__AUDIO) {
        r->c_audio_FSSpec = chosen;
        c_needs_saving = 1;   // the link is kept by the organiser's file
    }
    Draw_Content_();
    return 0;
}

SInt32 Movie_Organiser_Window__::Play_Audio(SInt32 row)
{
    const ROW_movie_organiser* r = Get_Row(row);
    FSRef file{};
    if (!r || r->c_audio_FSSpec.parID == 0 || FSSpec_to_FSRef(&r->c_audio_FSSpec, &file) != 0)
        return 0;
    MOVIE__Stop_All_Movies();
    Disable_Screen_Updates();
    const WindowRef opened = MOVIE_DISPLAY__Open_Movie_File(static_cast<CFStringRef>(FILE__Copy_FSRef_to_NSString(&file)));
    Enable_Screen_Updates();
    if (!opened)
        return 0;   // told to the user
    NSWindow* shown = NSWindow::fromWindowRef(opened);
    CFStringRef title = shown ? shown->title() : nullptr;
    std::vector<NSWindow*> namesakes;
    for (NSWindow* window : NSWindow::orderedWindows())
        if (window != shown && title && window->title() && CFEqual(window->title(), title))
            namesakes.push_back(window);
    for (NSWindow* window : namesakes)
        WINDOW__Close_Dispose_Window(window);
    Movie movie = nullptr;
    QTMovie* qtMovie = nullptr;
    if (MOVIE__Get_Movie_from_Window(opened, movie, qtMovie) == 0 && movie)
        StartMovie(movie);
    return 0;
}

SInt32 Movie_Organiser_Window__::Handle_Click_In_Tick_Box(SInt32 row, UInt32 modifiers)
{
    ROW_movie_organiser* r = Get_Row(row);
    if (!r) {
        Bug(row < 1 ? CFSTR("row < 1 - Handle_Click_In_Tick_Box") : CFSTR("row>> Handle_Click_In_Tick_Box - org"));
        return -1;
    }
    if (modifiers & controlKey) {
        const CFRef<CFStringRef> on = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("all ON")));
        const CFRef<CFStringRef> off = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("all OFF")));
        const SInt32 choice = Drawn_Popup_Choice({{on.get()}, {off.get()}});
        if (choice == 1 || choice == 2) {
            for (SInt32 n = 1; n <= Nu_Rows(); ++n)
                Get_Row(n)->c_ticked = choice == 1 ? 1 : 0;
        }
        Draw_Content_();
        return 0;
    }
    r->c_ticked = r->c_ticked ? 0 : 1;
    Draw_Row__(row);
    return 0;
}

void Movie_Organiser_Window__::Handle_Drag_TITLES_line_separator()
{
    logLine("Movie_Organiser_Class__::Handle_Drag_TITLES_line_separator()");
    const WindowRef window = c_window;
    const SInt32 least = static_cast<SInt32>(textWidth(CFSTR("000")));
    const auto most = static_cast<SInt32>(0.7 * Get_Content_Display_Rect().right);
    const SInt32 left = Separator_X();
    while (Button_OSX() && IsValidWindowPtr(window)) {
        const SInt32 width = std::clamp(localMouse(window).h - left, least, std::max(least, most));
        if (width != c_title_list_width) {
            c_title_list_width = width;
            Draw_Content_();
            c_needs_saving = 1;
        }
    }
}

// ---- Keys ----

SInt32 Movie_Organiser_Window__::Do_Key_Down(UInt8 character, UInt16 keyCode, UInt32 modifiers)
{
    logLine("Do_Key_Down");
    if (character == kTab || keyCode == kTabKeyCode) {
        Do_key_down__TAB(modifiers);
        return 1;
    }
    if (character != kBackspace && keyCode != kDeleteKeyCode && keyCode != kForwardDeleteKeyCode)
        return 0;
    bool pictureSelected = false;
    for (SInt32 row = 1; row <= Nu_Rows(); ++row)
        pictureSelected = pictureSelected || Get_Row(row)->c_pict_selected;
    if (pictureSelected) {
        c_needs_saving = 1;
        return 1;
    }
    if (Count_Visible_Selected_Rows() > 0)
        Delete_Selected_Rows();
    else if (INSTANCE_SELECTED_VISIBLE_Count() > 0) {
        Selected_Instances__Delete();
        c_needs_saving = 1;
    } else
        return 1;
    Draw_Content_();
    return 1;
}

void Movie_Organiser_Window__::Do_key_down__TAB(UInt32 modifiers)
{
    logLine("Do_key_down__TAB()");
    if (modifiers & controlKey)
        return;
    const SInt32 event = EVENT__Current_Event_Count();
    if (event == c_last_TAB_event)
        return;
    c_last_TAB_event = event;
    SInt32 row = 0;
    SInt32 clip = 0;
    Get_First_selected_Instance(&row, &clip);
    const SInt32 direction = (modifiers & shiftKey) ? 0 : 1;
    SInt32 b = 0;
    SInt32 d = 0;
    if (row > 0 || c_last_selected_row == 0 || c_last_selected_instance == 0)
        Get_Next_Instance(row, clip, b, d, direction);
    else
        Get_Next_Instance_from_last_selected_instance(b, d, direction);
    if (b == 0)
        return;
    Deselect_All_Instances();
    Set_Instance_Selection(b, d, 1);
    Scroll_Row_into_view_if_Necessary(b, 1);
    Draw_Content_();
    FREE_TEXT__Switch_Front_Edit_Window_To_first_selected_instance__y706(c_window);
    if (Window_of_type_Exists(INSTANCE_EDIT_POPUP_MOVIE_WINDOW))
        movieMakingServices().openOrganiserClip(*this, b, d);
}

void Movie_Organiser_Window__::Get_Next_Instance(SInt32 row, SInt32 clip, SInt32& rowOut, SInt32& clipOut,
                                                 SInt32 direction) const
{
    rowOut = 0;
    clipOut = 0;
    const auto takesPart = [this](SInt32 n) {
        const ROW_movie_organiser* r = Get_Row(n);
        return r && r->visible && r->Nu_Instances() > 0;
    };
    if (direction == 1) {
        if (row > Nu_Rows())
            return;
        if (row > 0) {
            const ROW_movie_organiser* r = Get_Row(row);
            if (takesPart(row) && clip + 1 <= r->Nu_Instances()) {
                rowOut = row;
                clipOut = clip + 1;
                return;
            }
        }
        for (SInt32 n = row + 1; n <= Nu_Rows(); ++n) {
            if (takesPart(n)) {
                rowOut = n;
                clipOut = 1;
                return;
            }
        }
        return;
    }
    if (row <= 0)
        return;
    if (takesPart(row) && clip > 1) {
        rowOut = row;
        clipOut = clip - 1;
        return;
    }
    for (SInt32 n = std::min(row, Nu_Rows() + 1) - 1; n >= 1; --n) {
        if (takesPart(n)) {
            rowOut = n;
            clipOut = Get_Row(n)->Nu_Instances();
            return;
        }
    }
}

void Movie_Organiser_Window__::Get_Next_Instance_from_last_selected_instance(SInt32& rowOut, SInt32& clipOut,
                                                                             SInt32 direction) const
{
    rowOut = 0;
    clipOut = 0;
    const SInt32 pr = c_last_selected_row;
    const SInt32 pc = c_last_selected_instance;
    for (SInt32 n = 1; n <= Nu_Rows(); ++n) {
        const ROW_movie_organiser* r = Get_Row(n);
        if (!r->visible)
            continue;
        for (SInt32 c = 1; c <= r->Nu_Instances(); ++c) {
            const SInt32 order = Instance_position__compare(pr, pc, n, c);   // 1: (n, c) after P
            if (direction > 0 && order >= 0) {
                rowOut = n;
                clipOut = c;
                return;
            }
            if (direction <= 0 && order < 0) {
                rowOut = n;
                clipOut = c;
            }
        }
    }
}

// ---- Creation ----

namespace {

class OrganiserWindowKind : public ForwardingWindowKind<Movie_Organiser_Window__> {
public:
    bool movieLinkDocument(WindowRef window, CFStringRef& document) override
    {
        const Movie_Organiser_Window__* organiser = object(window);
        document = organiser && organiser->c_File_Reference ? organiser->c_File_Reference->url_path_cf : nullptr;
        return true;
    }
    bool makeMovieFromMenu(WindowRef window) override
    {
        if (Movie_Organiser_Window__* organiser = object(window))
            organiser->PREP_ITEM__SetUp_Make_Movie_from_Movie_Organiser(0);
        return true;
    }
    bool applyInstancePopupLabel(WindowRef window, POPUP_MENU_class__& menu, SInt32 item) override
    {
        Movie_Organiser_Window__* organiser = object(window);
        if (!organiser)
            return false;
        organiser->Respond_To_Custom_PopUpMenu_In_Instance(item, menu);
        organiser->Mark_Existing_Labels_In_Custom_Popup_Menu(menu.owner_row, menu.owner_instance, menu,
                                                             g_num_menu_items_before_labels + 1);
        return true;
    }
    // Redo deletes again what the last undo of a delete put back, while nothing newer is recorded.
    bool undoInKeyWindow(NSWindow* window, SInt32 redo) override
    {
        Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window ? window->windowRef_() : nullptr);
        if (!redo || !organiser || g_last_undo_action != 0 || organiser->c_redo_delete_IDs.empty())
            return false;
        organiser->Redo_Delete_Clips();
        return true;
    }
};

}  // namespace

void Movie_Organiser_Window__::synchronizeLinkedInstanceSequencer()
{
    for (WindowRef w = Front_Window_Of_Type(INSTANCE_SEQUENCER_WINDOW); w;
         w = Get_Next_Window_Of_Type(w, INSTANCE_SEQUENCER_WINDOW)) {
        if (Movie_Organiser_INSTANCE_SEQUENCER_Class_* sequencer = Movie_Organiser_INSTANCE_SEQUENCER_Class_::of(w)) {
            sequencer->synchronizeLinkedRowToInstancesInMovieOrganiser();
            sequencer->Draw_Content_();
        }
    }
}

namespace {

template <SInt32 (Movie_Organiser_Class__::*undo)()>
SInt32 undoInOrganiser(WindowRef window)
{
    Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window);
    if (!organiser)
        return -1;
    const SInt32 result = (organiser->*undo)();
    organiser->synchronizeLinkedInstanceSequencer();
    return result;
}

}  // namespace

void registerOrganiserWindows()
{
    Set_Movie_Organiser_Creator(Create_Movie_Organiser_Window);
    WINDOW__Register_Kind(MOVIE_ORGANISER_WINDOW, std::make_unique<OrganiserWindowKind>());
    registerInstanceSequencerWindows();
}

Undo_Kinds organiserUndoKinds()
{
    return {{kUndoOrganiserContentsRemoved,
             {nullptr, undoInOrganiser<&Movie_Organiser_Class__::UNDO__Respond_to____undo__MOVIE_ORGANIZER__REMOVE_INSTANCE_CONTENTS>}},
            {kUndoOrganiserClipSplit, {nullptr, [](WindowRef window) -> SInt32 {
                 Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window);
                 return organiser ? organiser->UNDO_split_clip() : -1;
             }}},
            {kUndoOrganiserClipsDeleted, {nullptr, undoInOrganiser<&Movie_Organiser_Class__::Restore_Undo_Instances_to_original_rows_and_positions>}},
            {kUndoOrganiserClipsDragged, {nullptr, undoInOrganiser<&Movie_Organiser_Class__::UNDO_drag_clips>}},
            {kUndoOrganiserLabelAdded, {nullptr, undoInOrganiser<&Movie_Organiser_Class__::Hide_Undoable_xLabels>}},
            {kUndoOrganiserLabelsHidden, {nullptr, undoInOrganiser<&Movie_Organiser_Class__::Restore_Undoable_xLabels_to_Visibility>}}};
}

WindowRef Create_Movie_Organiser_Window(const Rect& frame, SInt8 visible)
{
    Rect place = frame;
    const bool defaultPlace = place.top == 0 && place.left == 0 && place.bottom == 0 && place.right == 0;
    if (defaultPlace) {
        const Rect area = Get_Available_Window_Position_Rect_Main_Screen();
        place = {static_cast<SInt16>(area.top + 30), static_cast<SInt16>(area.left + 40),
                 static_cast<SInt16>(std::min<SInt32>(area.top + 30 + kDefaultHeight, area.bottom - 10)),
                 static_cast<SInt16>(std::min<SInt32>(area.left + 40 + kDefaultWidth, area.right - 10))};
    }
    auto* organiser = new Movie_Organiser_Window__(place);
    if (!organiser->c_window) {
        delete organiser;
        return nullptr;
    }
    const WindowRef window = organiser->c_window;
    CFStringRef title = TRANSLATE_v2__MESSAGE(CFSTR("Movie organizer"));
    Create_Unique_Window_Name(title);
    std::ignore = SetWindowTitleWithCFString(window, title ? title : CFSTR("Movie organizer"));
    if (title)
        CFRelease(title);
    if (defaultPlace)
        WINDOW__Place_Clear_Of_Code_Buttons(NSWindow::fromWindowRef(window), true);
    if (visible) {
        ShowWindow(window);
        SelectWindow(window);
    }
    organiser->Update_Window();
    return window;
}

WindowRef Open_Movie_Organiser_File(const FSRef* file)
{
    const CFStringRef path = file ? FILE__Copy_FSRef_to_NSString(file) : nullptr;
    if (!path)
        return nullptr;
    const WindowRef window = Create_Movie_Organiser_Window({0, 0, 0, 0}, 0);
    Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window);
    if (!organiser)
        return nullptr;
    Rect frame{};
    std::string error;
    if (Read_Movie_Organiser_File(*organiser, CFStringToUTF8(path), &frame, &error) != 0) {
        organiser->c_needs_saving = 0;
        WINDOW__Close_Dispose_Window(window);
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(
            error.empty() ? std::string("The movie organizer file could not be read.") : error));
        Msg_cf(text.get());
        return nullptr;
    }
    organiser->c_File_Reference = std::make_unique<File_Reference__>();
    organiser->c_File_Reference->Fill_in_File_Reference_class_using__fsRef(file);
    FSRef_to_FFSpec(file, &organiser->c_file_FSSpec);
    if (frame.right - frame.left > 100 && frame.bottom - frame.top > 80)
        Position_Window(window, frame);
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false));
    const auto name = CFRef<CFStringRef>::adopt(url ? CFURLCopyLastPathComponent(url.get()) : nullptr);
    std::ignore = SetWindowTitleWithCFString(window, name ? name.get() : path);
    organiser->c_needs_saving = 0;
    organiser->Calculate_maximum_time_for_all_instances_in_a_row();
    ShowWindow(window);
    SelectWindow(window);
    organiser->Update_Window();
    return window;
}
