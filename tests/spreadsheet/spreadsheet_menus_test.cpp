// The context menus of a sheet: row numbers, the area above them, column numbers and cells.
#include "scripting/script_manager.h"
#include "scripting/script_run.h"
#include "scripting/script_text_view.h"
#include "spreadsheet/cell_script_editor.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "tests/analysis/spreadsheet_fixture.h"
#include "support/drawn_menus.h"
#include "core/window_services.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/screen_rects.h"
#include "ui/undo_dispatcher.h"

#include <string>
#include <vector>

namespace {

struct MenuItemSeen {
    std::string title;
    bool enabled;
    bool ticked;
};

class SheetMenus : public SheetTest {
protected:
    ~SheetMenus() override
    {
        setDrawnPopupMenuChooser({});
        platform::setContextMenuPresenter({});
    }
    // The next menu, drawn or of the platform, is recorded and the item of that title chosen (""
    // chooses nothing).
    void choose(const std::string& title)
    {
        setDrawnPopupMenuChooser([this, title](POPUP_MENU_class__& menu) {
            seen_.clear();
            SInt32 chosen = 0;
            for (SInt32 n = 1; n <= menu.Nu_menu_Items(); ++n) {
                const std::string text = testsupport::drawnItemText(menu, n);
                seen_.push_back({text, !menu.Is_Item_dimmed(n), testsupport::drawnItemTicked(menu, n)});
                if (!title.empty() && text == title && !chosen)
                    chosen = n;
            }
            return chosen;
        });
        platform::setContextMenuPresenter([this, title](NSMenu* menu) {
            seen_.clear();
            NSMenuItem* chosen = nullptr;
            for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
                NSMenuItem* item = menu->itemAtIndex(i);
                const std::string text = CFStringToUTF8(item->title());
                seen_.push_back({text, item->isEnabled(), item->state() == NSOnState});
                if (text == title)
                    chosen = item;
            }
            if (chosen)
                chosen->performAction();
        });
    }
    std::vector<std::string> titles() const
    {
        std::vector<std::string> list;
        for (const MenuItemSeen& item : seen_)
            list.push_back(item.title);
        return list;
    }
    const MenuItemSeen* seen(const std::string& title) const
    {
        for (const MenuItemSeen& item : seen_)
            if (item.title == title)
                return &item;
        return nullptr;
    }

    std::vector<MenuItemSeen> seen_;
};

TEST_F(SheetMenus, TheRowNumberMenuDeletesTheRowOrTheSelectedRows)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 4);
    choose("Delete row 2");
    sheet.Do_Menu_in_Row_Number(2);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Edit row color", "", "Delete row 2"}));
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, sheet.c_nu_Rows)->c_Height, 0);
    EXPECT_EQ(g_last_undo_action, 21);

    sheet.Select_Row(1, false);
    testsupport::scriptedPrompts().queueAnswer(0);   // Yes
    choose("Delete selected rows");
    sheet.Do_Menu_in_Row_Number(1);
    EXPECT_NE(seen("Delete selected rows"), nullptr);
    EXPECT_EQ(g_last_undo_action, 27);
}

TEST_F(SheetMenus, TheMenuAboveTheRowNumbersSwitchesTheKindOfSheet)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 1);
    choose("");
    sheet.Do_Menu_Right_Click_Area_Above_Row_Numbers();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Labels tree", "Sorter", "Sorter template", "Statistical (default)",
                                                  "Transcription", "Import preferences"}));
    EXPECT_TRUE(seen("Statistical (default)")->ticked);
    EXPECT_EQ(sheet.c_Dirty, 0);
    choose("Sorter");
    sheet.Do_Menu_Right_Click_Area_Above_Row_Numbers();
    EXPECT_EQ(sheet.c_Variation, KQSpreadsheetType_Sorter);
    EXPECT_EQ(sheet.c_Dirty, 1);
    EXPECT_TRUE(Does_Button_Exist(sheet.window_ref, 11));
}

TEST_F(SheetMenus, TheColumnNumberMenuOffersTheTypesOfTheKindAndDeletes)
{
    SPREAD_SHEET_class__& sorter = make(KQSpreadsheetType_Sorter, 1, 1);
    const SInt32 plain = sorter.c_nu_Columns;
    choose("Label column");
    sorter.Do_Menu_in_Column_Number_v2__1007(plain);
    EXPECT_EQ(titles(), (std::vector<std::string>{"delete column", "", "Default", "Time reference column",
                                                  "Instance note column", "Label column", "Group column", "Code column",
                                                  "Instance number column", "Instance flag column", "Picture column"}));
    EXPECT_EQ(sorter.Get_Column_TYPE(plain), kColumnLabel);
    EXPECT_EQ(sorter.c_Dirty, 1);
    sorter.Do_Menu_in_Column_Number_v2__1007(plain);
    EXPECT_TRUE(seen("Label column")->ticked);
    EXPECT_EQ(sorter.Get_Column_TYPE(plain), kColumnDefault);

    SPREAD_SHEET_class__& labels = make(KQSpreadsheetType_LabelsList, 1, 1);
    choose("delete column");
    labels.Do_Menu_in_Column_Number_v2__1007(1);
    EXPECT_EQ(titles(), (std::vector<std::string>{"delete column", "", "Label column", "Group column"}));
    EXPECT_EQ(labels.Get_COLUMN_Ptr(labels.c_nu_Columns)->c_Width, 0);
}

TEST_F(SheetMenus, TheCellMenuClearsAndOffersTimeReferencesOnlyWithATimeline)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Sorter, 1, 1);
    const SInt32 plain = sheet.c_nu_Columns;
    sheet.Set_Cell_To_CFString(plain, 1, text("note").get());
    choose("Clear cell");
    sheet.Do_Menu_Right_Click_in_Cell(plain, 1);
    EXPECT_EQ(cell(sheet, plain, 1), "");
    EXPECT_EQ(sheet.c_Dirty, 1);
    ASSERT_NE(seen("Insert time reference for ''"), nullptr);
    EXPECT_FALSE(seen("Insert time reference for ''")->enabled);

    sheet.Get_COLUMN_Ptr(plain)->c_Locked = 1;
    sheet.Set_Cell_To_CFString(plain, 1, text("kept").get());
    choose("");
    sheet.Do_Menu_Right_Click_in_Cell(plain, 1);
    EXPECT_FALSE(seen("Clear cell")->enabled);
}

TEST_F(SheetMenus, EditScriptShowsTheCellScriptCheckedAndWritesEditsIntoTheCell)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    sheet.Set_CELL_Script(1, 2, u"SHOW 'x'");
    sheet.c_Dirty = 0;
    choose("Edit script");
    sheet.Do_Menu_Right_Click_in_Cell(1, 2);
    script_editor_WX& editor = script_editor_WX::sharedManager();
    ASSERT_TRUE(NSWindow::isLive(editor.window()));
    EXPECT_TRUE(editor.window()->isVisible());
    const NSView* titleRow = editor.titleView();
    ASSERT_EQ(titleRow->subviews().size(), 2u);
    const NSRect label = titleRow->subviews()[0]->frame();
    const NSRect field = titleRow->subviews()[1]->frame();
    EXPECT_EQ(field.origin.x, label.size.width + 5) << "the title field follows its label, as wide as its text";
    EXPECT_EQ(field.origin.x + field.size.width, titleRow->frame().size.width);
    SPREADSHEET_CELL_class__* edited = sheet.Get_CELL_Ptr(1, 2);
    ASSERT_EQ(editor.script_data(), edited->details().c_Script_Data.get());
    EXPECT_EQ(CFStringToUTF8(editor.script_data()->scriptCode()), "SHOW 'x'");
    EXPECT_TRUE(editor.script_data()->script_errors().empty());

    editor.scriptView()->setString(CFSTR("SHOW DECIMAL("));
    editor.scriptView()->textDidChange()();
    editor.titleChanged(CFSTR("Total"));
    EXPECT_EQ(edited->details().c_Script_Text, u"SHOW DECIMAL(");
    EXPECT_EQ(edited->details().c_Script_Title, u"Total");
    EXPECT_EQ(sheet.c_Dirty, 1);
    EXPECT_TRUE(testsupport::runUntil([&] { return !editor.script_data()->script_errors().empty(); }))
        << "checked once typing pauses";

    // Sorting moves the cell: edits still reach the cell that owns the script.
    std::swap(sheet.Get_COLUMN_Ptr(1)->c_Cells[0], sheet.Get_COLUMN_Ptr(1)->c_Cells[1]);
    editor.scriptTextChanged(CFSTR("SHOW 'y'"));
    EXPECT_EQ(edited->details().c_Script_Text, u"SHOW 'y'");
    EXPECT_TRUE(sheet.Get_CELL_Ptr(1, 2)->details().c_Script_Text.empty());

    // Focusing a cell points the editor at it; a column or row below 1 changes nothing.
    sheet.Set_Focus(2, 1);
    script_data_cell_WX* focused = sheet.Get_CELL_Ptr(2, 1)->details().c_Script_Data.get();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(editor.script_data(), focused);
    EXPECT_EQ(EDIT_SCRIPT___Switch_front_Edit_Script_Window_to(sheet.window_ref, 0, 1), 0);
    EXPECT_FALSE(editor.set_to_cell_with_column_row_spreadsheet_wPtr(1, 0, sheet.window_ref));
    EXPECT_EQ(editor.script_data(), focused);

    // A sheet of another kind offers no script; closing the sheet detaches the editor.
    SPREAD_SHEET_class__& sorter = make(KQSpreadsheetType_Sorter, 1, 1);
    choose("");
    sorter.Do_Menu_Right_Click_in_Cell(sorter.c_nu_Columns, 1);
    EXPECT_EQ(seen("Edit script"), nullptr);
    delete &sheet;
    EXPECT_EQ(editor.script_data(), nullptr);
    editor.window()->close();
}

}  // namespace

TEST_F(SheetMenus, TheExecuteButtonsOfTheCellScriptEditorAndTheRibbonRunTheScripts)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    sheet.Set_CELL_Script(1, 1, u"SHOW 1");
    ASSERT_EQ(EDIT_SCRIPT___Switch_front_Edit_Script_Window_to(sheet.window_ref, 1, 1), 1);
    script_editor_WX& editor = script_editor_WX::sharedManager();
    editor.showWindow();
    ASSERT_NE(editor.executeButton(), nullptr);
    int finished = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(scriptDidFinishNoticeName(), nullptr,
                                                                          [&](const NSNotification&) { ++finished; });
    ASSERT_TRUE(editor.executeButton()->performClick());
    EXPECT_TRUE(testsupport::runUntil([&] { return finished > 0; }));
    editor.window()->close();

    sheet.Do_Ribbon_Button(kRibbonExecute, 0);
    EXPECT_TRUE(testsupport::runUntil([&] { return finished > 1; })) << "the ribbon's Execute runs them too";
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty()) << "no \"not available yet\"";
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

namespace {

// The cell's rectangle on the screens.
NSRect cellOnScreen(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row)
{
    const Rect local = sheet.Get_Cell_Rect(column, row);
    const Rect port = Port_Rect_Global(sheet.window_ref);
    const Rect global{static_cast<SInt16>(local.top + port.top), static_cast<SInt16>(local.left + port.left),
                      static_cast<SInt16>(local.bottom + port.top), static_cast<SInt16>(local.right + port.left)};
    NSRect rect{};
    q_NSWINDOW__Transform_Global_QD_Rect_to_NSRect(global, rect);
    return rect;
}

}  // namespace

// The editor never hides the cell whose script it shows: opened over the cell by "Edit script", or
// covering the cell that then takes the focus, it moves beside the cell, level with its top.
TEST_F(SheetMenus, TheCellScriptEditorMovesBesideTheCellItWouldCover)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 3);
    MoveWindow(sheet.window_ref, 20, 60, false);
    ShowWindow(sheet.window_ref);
    script_editor_WX& editor = script_editor_WX::sharedManager();
    const auto expectBeside = [&](SInt32 column, SInt32 row) {
        const NSRect cell = cellOnScreen(sheet, column, row);
        const NSRect frame = editor.window()->frame();
        EXPECT_FALSE(NSIntersectsRect(frame, cell)) << "the editor covers cell " << column << ", " << row;
        EXPECT_EQ(NSMaxY(frame), NSMaxY(cell));
    };
    ASSERT_EQ(EDIT_SCRIPT___Switch_front_Edit_Script_Window_to(sheet.window_ref, 1, 1), 1);
    editor.showWindow();
    const NSRect first = cellOnScreen(sheet, 1, 1);
    editor.window()->setFrameOrigin(NSMakePoint(first.origin.x, first.origin.y - 50));
    editor.window()->orderOut();
    choose("Edit script");
    sheet.Do_Menu_Right_Click_in_Cell(1, 1);
    ASSERT_TRUE(editor.window()->isVisible());
    expectBeside(1, 1);

    const NSRect second = cellOnScreen(sheet, 2, 2);
    editor.window()->setFrameOrigin(NSMakePoint(second.origin.x - 10, second.origin.y - 50));
    sheet.Set_Focus(2, 2);
    expectBeside(2, 2);
    editor.window()->close();
}
