// The label menus: row names, the menu list text and the labels master list spreadsheets, in the
// drawn and the platform forms, with Option and F1 held or not.
#include "objects/label_popup_menus.h"
#include "platform/appkit/image.h"
#include "platform/toolbox/events.h"
#include "spreadsheet/spread_sheet.h"
#include "support/drawn_menus.h"
#include "timeline_fixture.h"
#include "ui/controls/drawn_popup_menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr long kMark = 3005;
constexpr UInt16 kF1KeyCode = 122;
constexpr UInt16 kOptionCode = 58;

// One drawn item as the tests compare it: its text ("" for a separator line), picture, dim state
// and whether its text is red.
struct DrawnItem {
    std::string text;
    SInt32 picture = 0;
    SInt32 dim = 0;
    bool red = false;
    bool operator==(const DrawnItem&) const = default;
    friend void PrintTo(const DrawnItem& item, std::ostream* out)
    {
        *out << '"' << item.text << "\" picture " << item.picture << " dim " << item.dim << (item.red ? " red" : "");
    }
};

std::vector<DrawnItem> drawnItems(const POPUP_MENU_class__& menu)
{
    std::vector<DrawnItem> items;
    for (SInt32 n = 1; n <= menu.Nu_menu_Items(); ++n) {
        const MENU_ITEM_class* item = menu.item(n);
        const RGBColor& colour = item->text_colour;
        items.push_back({testsupport::drawnItemText(menu, n), item->picture, item->dim,
                         colour.red == 65535 && colour.green == 0 && colour.blue == 0});
    }
    return items;
}

std::vector<std::string> platformItems(NSMenu* menu)
{
    std::vector<std::string> items;
    const NSImage* blank = NSImage::imageNamed(CFSTR("dot_blank.png"));
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        items.push_back(CFStringToUTF8(item->title()) + (item->image() == blank ? " (dot)" : ""));
    }
    return items;
}

// Option and F1 go down or up.
void holdKeys(bool option, bool f1)
{
    static EventTime time = 3e9;
    for (const auto& [code, down] : {std::pair<UInt16, bool>{kOptionCode, option}, {kF1KeyCode, f1}}) {
        OpaqueEventRef event;
        event.eventClass = kEventClassKeyboard;
        event.eventKind = down ? kEventRawKeyDown : kEventRawKeyUp;
        event.keyCode = code;
        event.time = ++time;
        event.carbonModifiers = option ? optionKey : 0;
        event.modifierFlags = option ? NSEventModifierFlagOption : 0;
        event.physicalModifiers = option ? kPhysicalAltKey : 0;   // the modifier keys follow these
        platform::recordInputEvent(event);
    }
}

class LabelPopupMenus : public WrappedTimeline {
protected:
    ~LabelPopupMenus() override
    {
        holdKeys(false, false);
        for (WindowRef window = GetWindowList(); window;) {
            WindowRef next = GetNextWindow(window);
            if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
                delete sheet;
            window = next;
        }
    }
    // A spreadsheet of the variation in front of the others, column 1 titled, one cell a row.
    SPREAD_SHEET_class__& sheet(SInt32 variation, const char* title, std::initializer_list<const char*> cells)
    {
        WindowRef window = Create_New_MULTICELL_Window(0, 0, Rect{0, 0, 0, 0}, 1, 0, variation, 1);
        SPREAD_SHEET_class__& made = *SPREAD_SHEET_class__::of(window);
        made.Add_Column_of_Type(kColumnLabel);
        made.Set_Column_Title(1, text(title).get());
        for (const char* cell : cells) {
            made.Add_Row_to_ALL_columns(1);
            made.Set_Cell_To_CFString(1, made.c_nu_Rows, text(cell).get());
        }
        SelectWindow(window);
        return made;
    }
    static CFRef<CFStringRef> text(const char* utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8)); }
};

}  // namespace

TEST_F(LabelPopupMenus, RowNamesAndMenuListTextBecomeDrawnItems)
{
    timeline_->set_menu_list_text("Pass\r\rShot\v-----\r");
    POPUP_MENU_class__ rows;
    Add_Timeline_Code_names_to_popUp_Menu(rows, window_);
    EXPECT_EQ(testsupport::drawnItemTexts(rows), (std::vector<std::string>{"Goal", "Shot", "Goal"}));

    POPUP_MENU_class__ labels;
    Create_Menu_Items_from_Master_Labels_List_Text_String(labels, window_, kMark);
    EXPECT_EQ(drawnItems(labels), (std::vector<DrawnItem>{{"Pass", kMark}, {"Shot", kMark}, {"", 0}}))
        << "the dashes line is a separator without a mark";

    const WindowRef other = sheet(KQSpreadsheetType_LabelsList, "Actions", {"Shot"}).window_ref;
    POPUP_MENU_class__ none;
    Add_Timeline_Code_names_to_popUp_Menu(none, other);
    Create_Menu_Items_from_Master_Labels_List_Text_String(none, other, kMark);
    EXPECT_EQ(none.Nu_menu_Items(), 0) << "a window of another kind adds nothing";
}

TEST_F(LabelPopupMenus, TheDrawnMenuOffersTheFrontMasterListUnlessOptionOrF1IsHeld)
{
    timeline_->set_menu_list_text("Pass\r");
    sheet(KQSpreadsheetType_LabelsList, "Zones", {"Left"});
    sheet(KQSpreadsheetType_Sorter, "Other kind", {"Never"});
    sheet(KQSpreadsheetType_LabelsList, "Actions", {"Shot", "", "Tackle"});
    const DrawnItem actions{"Actions", 0, 1, true};
    const DrawnItem zones{"Zones", 0, 1, true};
    struct Case {
        bool option;
        bool f1;
        std::vector<DrawnItem> items;
    };
    const Case cases[] = {
        {false, false, {actions, {"Shot", kMark}, {"Tackle", kMark}}},
        {true, false, {actions, {"Shot", kMark}, {"Tackle", kMark}, {"", 0}, zones, {"Left", kMark}}},
        {false, true, {{"Pass", kMark}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << ", F1 " << c.f1);
        holdKeys(c.option, c.f1);
        POPUP_MENU_class__ menu;
        EXPECT_EQ(LABELS_TREE__MASTER_LIST___Create_Menu_Items_from_Master_Labels_List_Window_2006(menu, window_, kMark), 0);
        EXPECT_EQ(drawnItems(menu), c.items);
    }
}

TEST_F(LabelPopupMenus, AnUntitledMasterListDoesNotEndTheDrawnMenu)
{
    sheet(KQSpreadsheetType_LabelsList, "Zones", {"Left"});
    sheet(KQSpreadsheetType_LabelsList, "", {"Shot"});
    POPUP_MENU_class__ menu;
    LABELS_TREE__MASTER_LIST___Create_Menu_Items_from_Master_Labels_List_Window_2006(menu, window_, kMark);
    EXPECT_EQ(testsupport::drawnItemTexts(menu), (std::vector<std::string>{"Shot", "Zones", "Left"}));
}

TEST_F(LabelPopupMenus, ThePlatformMenuOffersTheFrontMasterListOrWithOptionEveryOne)
{
    SPREAD_SHEET_class__& zones = sheet(KQSpreadsheetType_LabelsList, "Zones", {"Left"});
    SPREAD_SHEET_class__& other = sheet(KQSpreadsheetType_Sorter, "Other kind", {"Never"});
    sheet(KQSpreadsheetType_LabelsList, "Actions", {"Shot", "", "Tackle"});
    for (const bool option : {false, true}) {
        holdKeys(option, false);
        const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
        EXPECT_EQ(LABELS_TREE__MASTER_LIST___Create_Menu_Items_from_Master_Labels_List_Window_2006(menu.get()), 0);
        const std::vector<std::string> front{"Shot (dot)", "Tackle (dot)"};
        const std::vector<std::string> all{"Shot (dot)", "Tackle (dot)", "-------", "Left (dot)"};
        EXPECT_EQ(platformItems(menu.get()), option ? all : front) << "option " << option;
    }
    const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Add_all_menu_items_from_SpreadSheet_Window_to_MenuRef(other.window_ref, menu.get()), -3);
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Add_all_menu_items_from_SpreadSheet_Window_to_MenuRef(window_, menu.get()), -2);
    EXPECT_EQ(menu->numberOfItems(), 0);
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Add_all_menu_items_from_SpreadSheet_Window_to_MenuRef(zones.window_ref, menu.get()), 0);
    EXPECT_EQ(platformItems(menu.get()), std::vector<std::string>{"Left (dot)"});
}
