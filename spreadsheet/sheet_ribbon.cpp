// The ribbon of a sheet: picture buttons by variation, laid out left to right, and what a click
// on each does.
#include "scripting/script_manager.h"
#include "movie_reference.h"
#include "spread_sheet.h"

#include "core/drawing_host.h"
#include "core/text/string_conversions.h"
#include "core/text/styled_text_objects.h"
#include "core/text/translation.h"
#include "movie/front_movie_start.h"
#include "moviemaking/export/fenwy_exporter.h"
#include "moviemaking/organiser/organiser_popup.h"
#include "ui/controls/drawn_popup_menu.h"
#include "spreadsheet/printing.h"
#include "spreadsheet/services.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "movie/movie_control.h"
#include "platform/toolbox/events.h"
#include "ui/dialogs/command_not_available.h"
#include "ui/port_accessors.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

enum ButtonKind : SInt32 { kPush = 1, kPopup = 2, kToggle = 3 };

// Which variations show a button.
enum Shown : UInt32 {
    kStatistical = 1u << 0,
    kLabels = 1u << 1,
    kSorter = 1u << 2,
    kImport = 1u << 3,
    kTemplate = 1u << 4,
    kTranscription = 1u << 5,
    kAll = 0x3F,
};

struct RibbonButton {
    SInt32 number;
    const char* title;   // "" for none
    const char* picture;
    const char* picture2;
    SInt32 kind;
    UInt32 shown;
};

constexpr UInt32 kWithPosition = kSorter | kTemplate | kTranscription;
constexpr std::array kButtons{
    RibbonButton{1, "Position", "GZ_BUTTON__position.png", nullptr, kPush, kWithPosition},
    RibbonButton{2, "Movie", "GZ_BUTTON_GENERIC__movie.png", nullptr, kPush, kWithPosition},
    RibbonButton{3, "Edit", "GZ_BUTTON__edit_movie.png", nullptr, kPush, kWithPosition},
    RibbonButton{4, "Print", "GZ_BUTTON_Printer.png", nullptr, kPush, kAll},
    RibbonButton{5, "Column", "GZ_BUTTON__add_column.png", nullptr, kPush, kAll},
    RibbonButton{6, "Row", "GZ_BUTTON__add_row.png", nullptr, kPush, kAll},
    RibbonButton{7, "Bold", "GZ_BUTTON__bold.png", nullptr, kPush, kAll},
    RibbonButton{8, "Italic", "GZ_BUTTON__italics.png", nullptr, kPush, kAll},
    RibbonButton{9, "Color", "GZ_BUTTON__color.png", nullptr, kPopup, kAll},
    RibbonButton{10, "Size", "GZ_BUTTON__size.png", nullptr, kPopup, kAll},
    RibbonButton{11, "Synchronize", "GZ_BUTTON__synchronize.png", nullptr, kPush, kWithPosition},
    RibbonButton{12, "Database", "GZ_BUTTON_GENERIC__database.png", nullptr, kPush, kWithPosition},
    RibbonButton{13, "Play", "transcriptionPlay.png", nullptr, kPush, kTranscription},
    RibbonButton{14, "Stop", "transcriptionStop.png", nullptr, kPush, kTranscription},
    RibbonButton{15, "", "transcriptionLowMarkerBack.png", nullptr, kPush, kTranscription},
    RibbonButton{16, "", "transcriptionLowMarkerForward.png", nullptr, kPush, kTranscription},
    RibbonButton{17, "", "transcriptionHighMarkerBack.png", nullptr, kPush, kTranscription},
    RibbonButton{18, "", "transcriptionHighMarkerForward.png", nullptr, kPush, kTranscription},
    RibbonButton{19, "", "transcriptionBothMarkersBack.png", nullptr, kPush, kTranscription},
    RibbonButton{20, "", "transcriptionBothMarkersForward.png", nullptr, kPush, kTranscription},
    RibbonButton{21, "", "transcriptionTimeAdd.png", nullptr, kPush, kTranscription},
    RibbonButton{22, "", "transcriptiontimeMarkers.png", nullptr, kPush, kTranscription},
    RibbonButton{47, "Execute", "GZ_BUTTON__execute.png", nullptr, kPush, kStatistical},
    RibbonButton{48, "Nest sort", "nest_sort_12785.png", "nest_sort_12786.png", kToggle, kStatistical | kSorter | kTemplate},
    RibbonButton{kRibbonFenwyExport, "Export to Fenwy", "fenwy_logo_lo_res.png", nullptr, kPush, kSorter | kTemplate},
};

constexpr SInt32 kButtonGap = 10;
constexpr SInt32 kImageCentre = 19;
constexpr SInt32 kTitleBelowImage = 13;
constexpr SInt32 kAddColumnUndo = 40;
constexpr SInt32 kColorButton = 9;
constexpr SInt32 kSizeButton = 10;
constexpr SInt32 kMaximumMovieLines = 20;
constexpr std::array kTextSizes{7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 48, 56};

UInt32 shownBit(SInt32 variation)
{
    switch (variation) {
    case KQSpreadsheetType_Statistical: return kStatistical;
    case KQSpreadsheetType_LabelsList: return kLabels;
    case KQSpreadsheetType_Sorter: return kSorter;
    case KQSpreadsheetType_ImportPreferences: return kImport;
    case KQSpreadsheetType_SorterTemplate: return kTemplate;
    case KQSpreadsheetType_Transcription: return kTranscription;
    default: return 0;
    }
}

const RibbonButton* buttonNumbered(SInt32 number)
{
    const auto found = std::ranges::find(kButtons, number, &RibbonButton::number);
    return found == kButtons.end() ? nullptr : &*found;
}

}  // namespace

void SPREAD_SHEET_class__::Initialise_Buttons(SInt32 variation)
{
    Delete_All_BUTTONv4s(c_Buttons);
    const UInt32 bit = shownBit(variation);
    // Without a Position button the row of buttons starts at Print's place.
    SInt32 left = (bit & kWithPosition) ? kButtonGap : 2 * kButtonGap;
    for (const RibbonButton& button : kButtons) {
        if (!(button.shown & bit))
            continue;
        Str255 title{};
        if (*button.title) {
            const auto english = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(button.title));
            const auto translated = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english.get()));
            Copy_CFString_to_pStr(translated.get(), title);
        }
        const auto picture = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(button.picture));
        const auto picture2 = CFRef<CFStringRef>::adopt(button.picture2 ? CFStringCreateWithUTF8(button.picture2) : nullptr);
        Rect r{0, static_cast<SInt16>(left), 0, static_cast<SInt16>(left)};
        BUTTONv4_Class* made = Define_BUTTONv4_PNG(button.number, title, window_ref, button.kind, picture.get(),
                                                   picture2.get(), r, kImageCentre, PSTR(""));
        if (!made)
            continue;
        made->show_name = *button.title ? 1 : 0;
        made->name_offset_v = (made->rect.bottom - made->rect.top) / 2 + kTitleBelowImage;
        if (button.number == kRibbonNestSort)
            made->Set_BUTTONv4_Pic_Stage(c_Nest_Sort_Stage);
        const Rect around = made->Get_BUTTONv4_Surrounding_Rect();
        Offset_Button_Rect(window_ref, button.number, left - around.left);
        left = made->Get_BUTTONv4_Surrounding_Rect().right + kButtonGap;
    }
}

SInt32 SPREAD_SHEET_class__::Get_Ribbon_Button_at(Point local) const
{
    for (const RibbonButton& button : kButtons) {
        if (!Does_Button_Exist(window_ref, button.number) || Is_Button_V4_Dimmed(window_ref, button.number))
            continue;
        const Rect r = Get_BUTTONv4_Surrounding_Rect(window_ref, button.number);
        if (local.h >= r.left && local.h < r.right && local.v >= r.top && local.v < r.bottom)
            return button.number;
    }
    return 0;
}

void SPREAD_SHEET_class__::Handle_Click_In_Ribbon(Point local, UInt32 modifiers)
{
    const Rect lines = Get_Lines_Popup_Rect();
    if (local.h >= lines.left && local.h < lines.right && local.v >= lines.top && local.v < lines.bottom) {
        Do_Lines_Popup();
        return;
    }
    if (Handle_Click_in_Time_Gap(local))
        return;
    const SInt32 number = Get_Ribbon_Button_at(local);
    const RibbonButton* button = buttonNumbered(number);
    if (!button)
        return;
    if (button->kind == kPopup && number == kSizeButton) {
        Do_Text_Size_Popup();
        return;
    }
    if (button->kind == kPopup && number == kColorButton) {
        Do_Text_Colour_Popup();
        return;
    }
    if (button->kind != kPopup) {
        // A push or toggle button acts when the mouse comes up over it.
        const WindowRef window = window_ref;
        Set_BUTTONv4_State(window, number, 2, Get_BUTTONv4_Pic_Stage(window, number), 1);
        while (Button_OSX() && IsValidWindowPtr(window)) {
        }
        if (!IsValidWindowPtr(window))
            return;
        Set_BUTTONv4_State(window, number, 1, Get_BUTTONv4_Pic_Stage(window, number), 1);
        Point where{};
        GetGlobalMouse(&where);
        GlobalToLocal_64_32(where, NSWindow::fromWindowRef(window));
        if (Get_Ribbon_Button_at(where) != number)
            return;
    }
    Do_Ribbon_Button(number, modifiers);
}

void SPREAD_SHEET_class__::Do_Ribbon_Button(SInt32 number, UInt32 modifiers)
{
    switch (number) {
    case 1: Zoom_Window(); return;
    case 2: Handle_Click_in_Play_Button(0); return;
    case 3: spreadsheetServices().openFront(); return;
    case 4: DoMenu_Do_Print(); return;
    case 5: Ribbon_Add_Column(); break;
    case 6: Ribbon_Add_Rows(modifiers & controlKey ? 100 : modifiers & optionKey ? 10 : 1); break;
    case 7:
    case 8:
        Set_Text_Style(number == 7 ? kTXNFaceBold : kTXNFaceItalic);
        COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
        c_Dirty = 1;
        break;
    case 11: Populate_Timeline(); break;
    case 12: DATABASE_Export_To(); break;
    case 13: Prepare_and_Start_Front_Movie(1); break;
    case 14: MOVIE__Stop_All_Movies(); break;
    case 15: Do_TAB_BLACK_Markers_forward(-1); break;
    case 16: Do_TAB_BLACK_Markers_forward_and_expand_RED_MARKERS(1); break;
    case 17: Do_TAB_RED_Markers(-1); break;
    case 18: Do_TAB_RED_Markers(1); break;
    case 19: Do_TAB_Nudge_RED_Markers(-1); break;
    case 20: Do_TAB_Nudge_RED_Markers(1); break;
    case 21:
        Insert_Movie_reference(*this);
        COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
        break;
    case 22:
        // A time reference from the markers, then on to the next loop and the cell below.
        Insert_Movie_reference(*this);
        Do_TAB_RED_Markers__using_Default_LOOP_Time();
        Shift_FOCUS_to_cell_below_current_focus();
        COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
        break;
    case kRibbonExecute:
        script_controller_WX::sharedManager().execute_scripts();
        return;
    case kRibbonFenwyExport:
        spreadsheetServices().exportSorter(*this);
        return;
    case kRibbonNestSort:
        c_Nest_Sort_Stage = c_Nest_Sort_Stage == 2 ? 1 : 2;
        Set_BUTTONv4_State(window_ref, number, 1, c_Nest_Sort_Stage, 1);
        Clear_All_remembered_Column_Searches();
        break;
    default: {
        const RibbonButton* button = buttonNumbered(number);
        const auto item = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(button && *button->title ? button->title : "Ribbon"));
        Command_Not_Available_Yet(nullptr, item.get());
        return;
    }
    }
    Draw_Content_();
    Draw_Ribbon();
}

void SPREAD_SHEET_class__::Ribbon_Purge_Deleted_Rows()
{
    for (SInt32 row = 1; row <= c_nu_Rows;) {
        const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(1, row);
        if (cell && cell->c_Height <= 0) {
            Delete_Row_PERMANENTLY(row);
            row = 1;
        } else {
            ++row;
        }
    }
}

void SPREAD_SHEET_class__::Ribbon_Add_Column()
{
    Ribbon_Purge_Deleted_Rows();
    Prepare_Undo(kAddColumnUndo, window_ref);
    const SInt32 added = Add_Column_of_Type(c_Variation == KQSpreadsheetType_LabelsList ? kColumnLabel : kColumnDefault);
    SInt32 column = added;
    if (c_Focused_Text) {
        column = std::clamp<SInt32>(c_Focused_Column == 0 ? c_nu_Columns : c_Focused_Column + 1, 1, c_nu_Columns);
        Move_Column_to(added, column);
    }
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(0);
    Scroll_Cell_into_View_if_Necessary(column, 0);
    c_Dirty = 1;
}

void SPREAD_SHEET_class__::Ribbon_Add_Rows(SInt32 count)
{
    Ribbon_Purge_Deleted_Rows();
    SInt32 last_selected = 0;
    for (SInt32 row = 1; row <= c_nu_Rows; ++row)
        if (Is_Row_Selected(row))
            last_selected = row;
    SInt32 moved_to = 0;
    for (SInt32 i = 0; i < count; ++i) {
        Add_Row_to_ALL_columns(0);
        moved_to = c_nu_Rows;
        if (last_selected)
            moved_to = std::clamp<SInt32>(last_selected + 1, 1, c_nu_Rows);
        else if (c_Focused_Text)
            moved_to = std::clamp<SInt32>(c_Focused_Row == 0 ? c_nu_Rows : c_Focused_Row + 1, 1, c_nu_Rows);
        Move_Row_to(c_nu_Rows, moved_to);
    }
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(0);
    Scroll_Cell_into_View_if_Necessary(1, moved_to);
    c_Dirty = 1;
}

bool SPREAD_SHEET_class__::Handle_Click_in_Time_Gap(Point local)
{
    const Rect gap = Get_Time_Gap_Rect();
    if (!(local.h >= gap.left && local.h < gap.right && local.v >= gap.top && local.v < gap.bottom))
        return false;
    if (!c_Time_Gap_Text && TXNCreateObject_(kTXNSingleLineOnlyMask, &c_Time_Gap_Text) != noErr)
        return true;
    if (c_Focused_Text != c_Time_Gap_Text) {
        const std::string digits = std::to_string(c_Time_Gap);
        TXNSetTextUTF16(c_Time_Gap_Text, std::u16string(digits.begin(), digits.end()));
        Focus_Off();
        TXNFocus_(c_Time_Gap_Text, true);
        c_Focused_Text = c_Time_Gap_Text;
        Draw_Content_();
    }
    Draw_Ribbon();
    return true;
}

SInt32 SPREAD_SHEET_class__::Adjust_Right_Red_Marker_to_fit_loop_time()
{
    constexpr SInt32 kLongestLoop = 999;
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    const SInt32 loop = std::min(c_Time_Gap, kLongestLoop);
    if (!timeline || loop <= 0)
        return 0;
    double left = timeline->c_instance_marker_a_secs();
    double right = timeline->c_instance_marker_b_secs();
    if (right < left)
        std::swap(left, right);
    right = left + loop;
    if (Movie movie = timeline->Get_Source_QuickTime_Movie(); movie && GetMovieTimeScale(movie) > 0)
        right = std::min(right, static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie));
    timeline->set_c_instance_marker_a_secs(left);
    timeline->set_c_instance_marker_b_secs(right);
    spreadsheetServices().timelineTabStrip.draw(*timeline);
    return 0;
}

void SPREAD_SHEET_class__::Do_Lines_Popup()
{
    std::vector<CFRef<CFStringRef>> titles;
    std::vector<Organiser_Popup_Item> items;
    for (SInt32 lines = 0; lines <= kMaximumMovieLines; ++lines) {
        titles.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(lines))));
        items.push_back({titles.back().get(), true, lines == c_Movie_Lines});
    }
    c_Menu_Open = 1;
    const SInt32 chosen = Organiser_Popup_Choice(items);
    c_Menu_Open = 0;
    if (chosen < 1 || chosen - 1 == c_Movie_Lines)
        return;
    c_Movie_Lines = chosen - 1;
    c_Dirty = 1;
    Draw_Ribbon();
}

void SPREAD_SHEET_class__::Do_Text_Size_Popup()
{
    std::vector<CFRef<CFStringRef>> titles;
    std::vector<Drawn_Popup_Item> items;
    for (int size : kTextSizes) {
        titles.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(size))));
        items.push_back({titles.back().get(), true, false});
    }
    c_Menu_Open = 1;
    const SInt32 chosen = Drawn_Popup_Choice(items);
    c_Menu_Open = 0;
    if (chosen < 1 || chosen > static_cast<SInt32>(kTextSizes.size()))
        return;
    Set_Text_Size(kTextSizes[static_cast<std::size_t>(chosen - 1)]);
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    c_Dirty = 1;
}
