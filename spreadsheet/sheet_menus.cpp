// The context menus of a sheet: of a row number, of the area above the row numbers (the kind of
// sheet), of a column number (delete, column types) and of a cell.
#include "cell_script_editor.h"
#include "movie_reference.h"
#include "spread_sheet.h"

#include "core/window_types.h"
#include "moviemaking/organiser/organiser_popup.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/controls/drawn_popup_menu.h"
#include "ui/windows/front_windows.h"
#include "ui/translation.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

CFRef<CFStringRef> translated(const std::string& english)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(text.get()));
}

// A selected text as a menu title shows its tabs and line breaks as blanks.
std::string Add_Label_Menu_Shown_Text(CFStringRef text)
{
    std::string shown = CFStringToUTF8(text);
    std::ranges::replace_if(shown, [](char c) { return c == '\t' || c == '\n' || c == '\v' || c == '\r'; }, ' ');
    return shown;
}

// A menu being built: its items and what each one does. The column-number menu is a platform
// menu; the others are drawn.
class ContextMenu {
public:
    enum class Kind { drawn, platform };
    explicit ContextMenu(Kind kind = Kind::drawn) : kind_(kind) {}
    void add(CFRef<CFStringRef> title, std::function<void()> action, bool enabled = true, bool ticked = false)
    {
        titles_.push_back(std::move(title));
        items_.push_back({titles_.back().get(), enabled, ticked});
        actions_.push_back(std::move(action));
    }
    void item(const std::string& english, std::function<void()> action, bool enabled = true, bool ticked = false)
    {
        add(translated(english), std::move(action), enabled, ticked);
    }
    void separator() { add(CFRef<CFStringRef>::retain(CFSTR("--")), nullptr, false); }
    // Shows the menu with the sheet marked as showing one; true when an item was chosen.
    bool choose(SPREAD_SHEET_class__& sheet)
    {
        sheet.c_Menu_Open = 1;
        const SInt32 chosen = kind_ == Kind::drawn ? Drawn_Popup_Choice(items_) : platformChoice();
        sheet.c_Menu_Open = 0;
        if (chosen < 1 || chosen > static_cast<SInt32>(actions_.size()) || !actions_[chosen - 1])
            return false;
        actions_[chosen - 1]();
        return true;
    }

private:
    SInt32 platformChoice() const
    {
        std::vector<Organiser_Popup_Item> items;
        for (const Drawn_Popup_Item& entry : items_)
            items.push_back({entry.title, entry.enabled, entry.ticked});
        return Organiser_Popup_Choice(items);
    }

    Kind kind_;
    std::vector<CFRef<CFStringRef>> titles_;
    std::vector<Drawn_Popup_Item> items_;
    std::vector<std::function<void()>> actions_;
};

struct VariationItem {
    const char* title;
    SInt32 variation;
};
constexpr VariationItem kVariations[] = {
    {"Labels tree", KQSpreadsheetType_LabelsList},
    {"Sorter", KQSpreadsheetType_Sorter},
    {"Sorter template", KQSpreadsheetType_SorterTemplate},
    {"Statistical (default)", KQSpreadsheetType_Statistical},
    {"Transcription", KQSpreadsheetType_Transcription},
    {"Import preferences", KQSpreadsheetType_ImportPreferences},
};

// Column types of the column-number menu, and the kinds of sheet that do not offer them.
struct TypeItem {
    const char* title;
    SInt32 type;
    std::vector<SInt32> not_in;
    std::vector<SInt32> only_in;
};
const TypeItem kTypes[] = {
    {"Default", kColumnDefault, {KQSpreadsheetType_LabelsList}, {}},
    {"Time reference column", kColumnTimeReference,
     {KQSpreadsheetType_Statistical, KQSpreadsheetType_LabelsList, KQSpreadsheetType_ImportPreferences}, {}},
    {"Instance note column", kColumnTranscription,
     {KQSpreadsheetType_Statistical, KQSpreadsheetType_LabelsList, KQSpreadsheetType_ImportPreferences}, {}},
    {"Label column", kColumnLabel, {KQSpreadsheetType_Statistical, KQSpreadsheetType_ImportPreferences}, {}},
    {"Group column", kColumnGroup, {KQSpreadsheetType_Statistical, KQSpreadsheetType_ImportPreferences}, {}},
    {"Code column", kColumnCode,
     {KQSpreadsheetType_Statistical, KQSpreadsheetType_LabelsList, KQSpreadsheetType_ImportPreferences,
      KQSpreadsheetType_Transcription},
     {}},
    {"Instance number column", kColumnInstanceNumber, {}, {KQSpreadsheetType_Sorter, KQSpreadsheetType_SorterTemplate}},
    {"Instance flag column", kColumnInstanceFlag, {}, {KQSpreadsheetType_Sorter, KQSpreadsheetType_SorterTemplate}},
    {"Picture column", kColumnPicture, {}, {KQSpreadsheetType_Sorter, KQSpreadsheetType_SorterTemplate}},
};

bool offered(const TypeItem& item, SInt32 variation)
{
    const auto has = [variation](const std::vector<SInt32>& list) {
        return std::find(list.begin(), list.end(), variation) != list.end();
    };
    return !has(item.not_in) && (item.only_in.empty() || has(item.only_in));
}

}  // namespace

SInt32 SPREAD_SHEET_class__::Do_Menu_in_Row_Number(SInt32 row)
{
    if (row < 1 || row > c_nu_Rows || c_nu_Columns == 0)
        return 0;
    ContextMenu menu;
    menu.item("Edit row color", [this, row] { Edit_Row_Colour_POPup_Box(row); });
    menu.separator();
    menu.add(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(CFStringToUTF8(translated("Delete row").get()) + " " +
                                                              std::to_string(row))),
             [this, row] { Delete_ROW(row); });
    if (Is_Row_Selected(row))
        menu.item("Delete selected rows", [this] { Delete__ROW_SELECTED__Rows(); });
    menu.choose(*this);
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Do_Menu_Right_Click_Area_Above_Row_Numbers()
{
    const SInt32 before = c_Variation;
    ContextMenu menu;
    for (const VariationItem& kind : kVariations)
        menu.item(kind.title, [this, kind] { c_Variation = kind.variation; }, true, kind.variation == c_Variation);
    menu.choose(*this);
    Initialise_Buttons(c_Variation);
    if (c_Variation != before)
        c_Dirty = 1;
    Draw_Ribbon();
    Draw_Content_();
    return 0;
}

SInt32 SPREAD_SHEET_class__::Do_Menu_in_Column_Number_v2__1007(SInt32 column)
{
    if (column < 1 || column > c_nu_Columns)
        return 0;
    SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    ContextMenu menu(ContextMenu::Kind::platform);
    menu.item("delete column", [this, column] {
        SInt32 purged = 0;
        for (SInt32 c = 1; c <= c_nu_Columns; ++c)
            if (c != column && Get_COLUMN_Ptr(c)->c_Width == 0) {
                Delete_Column_PERMANENTLY(c);
                purged += c < column;
                c = 0;
            }
        Delete_COLUMN(column - purged);
        COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    });
    menu.separator();
    for (const TypeItem& type : kTypes) {
        if (!offered(type, c_Variation))
            continue;
        menu.item(type.title, [this, col, type] {
            col->c_Type = col->c_Type == type.type ? kColumnDefault : type.type;
            c_Dirty = 1;
        }, true, col->c_Type == type.type);
    }
    if (!menu.choose(*this))
        return 0;
    if (SPREADSHEET_COLUMN_class__* now = Get_COLUMN_Ptr(std::min(column, c_nu_Columns))) {
        now->Reset_Colours_to_Type_Defaults();
        for (TXNObject title : now->c_Title_Text)
            TXNSetBackground(title, now->c_Title_Background);
    }
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    if (c_Focused_Text)
        Scroll_Cell_into_View_if_Necessary(c_Focused_Column, c_Focused_Row);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Do_Menu_Right_Click_in_Cell(SInt32 column, SInt32 row)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!cell)
        return 0;
    WindowRef timeline_window = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = timeline_window ? Class_TiLi(timeline_window) : nullptr;
    CFStringRef window_title = nullptr;
    if (timeline)
        std::ignore = CopyWindowTitleAsCFString(timeline_window, &window_title);
    const auto owned_title = CFRef<CFStringRef>::adopt(window_title);
    const std::string quoted = " '" + CFStringToUTF8(owned_title.get()) + "'";

    ContextMenu menu;
    menu.item("Edit cell color", [this, column, row] { Edit_Cell_Colour_POPup_box(column, row); });
    menu.separator();
    if (cell->c_Movie_Reference) {
        const std::string path = SPREADSHEET__Local_Movie_Path(cell->details().c_Movie_Path);
        const bool found = !path.empty() && std::filesystem::exists(path);
        menu.add(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(
                     CFStringToUTF8(translated(found ? "Current link" : "Could not find").get()) + ":  " +
                     cell->details().c_Movie_Path)),
                 nullptr, false);
    }
    if (c_Variation != KQSpreadsheetType_Statistical) {
        const std::string english = cell->c_Movie_Reference ? "Update time reference link for" : "Insert time reference for";
        menu.add(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(CFStringToUTF8(translated(english).get()) + quoted)),
                 [this, column, row, timeline_window, timeline] {
                     const double a = timeline->c_instance_marker_a_secs();
                     const double b = timeline->c_instance_marker_b_secs();
                     const SPREADSHEET_CELL_class__* target = Get_CELL_Ptr(column, row);
                     if (!target->c_Movie_Reference && !target->cell_Is_Empty()) {
                         SPREADSHEET__Message("Time references can only be inserted into empty cells.");
                         return;
                     }
                     Clear_Cell(column, row);
                     Insert_Movie_reference(*this, column, row, timeline_window, std::min(a, b), std::max(a, b));
                     Update_Time_Reference_Column_Titles_with_total_movie_reference_time();
                     Scroll_Cell_into_View_if_Necessary(column, row);
                 },
                 timeline && !col->c_Locked);
        menu.separator();
    }
    menu.item("Clear cell", [this, column, row] {
        Clear_Cell(column, row);
        c_Dirty = 1;
    }, !col->c_Locked);
    menu.item("Print cell", [this, column, row] { Print_Cell(column, row); });
    if (c_Variation == KQSpreadsheetType_Statistical)
        menu.item("Edit script", [this, column, row] {
            if (script_editor_WX::sharedManager().set_to_cell_with_column_row_spreadsheet_wPtr(column, row, window_ref))
                script_editor_WX::sharedManager().showWindow();
        });
    if (col->c_Type == kColumnSpeaker) {
        menu.separator();
        for (SInt32 r = 1; timeline && r <= timeline->Number_Code_Rows(); ++r) {
            auto name = CFRef<CFStringRef>::adopt(timeline->Get_Row_Name_cfStr(r));
            if (!name)
                continue;
            const CFRef<CFStringRef> chosen = name;
            menu.add(std::move(name), [this, column, row, chosen] {
                if (CFStringGetLength(chosen.get()) == 0 || Get_COLUMN_Ptr(column)->c_Locked)
                    return;
                Set_Cell_To_CFString(column, row, chosen.get());
                c_Dirty = 1;
            });
        }
    }
    if (c_Focused_Text && c_Focused_Column == column && c_Focused_Row == row && !TXNIsEmpty(c_Focused_Text)) {
        const auto selected = CFRef<CFStringRef>::adopt(TXNCopyText(c_Focused_Text));
        menu.separator();
        menu.add(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(CFStringToUTF8(translated("Add label").get()) + " '" +
                                                                  Add_Label_Menu_Shown_Text(selected.get()) + "'")),
                 [this, column, selected] {
                     LABELS_MASTER_LIST__Add_Text_To_front_Labels_Master_List_from_column(column, selected.get());
                 });
    }
    menu.choose(*this);
    COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    Draw_Content_();
    return 0;
}
