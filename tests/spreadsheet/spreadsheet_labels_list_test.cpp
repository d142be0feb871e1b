// Labels master lists: the menu made from a list, tidying and sorting after labels were added, the
// label popup of a cell and the labels that may join a list.
#include "spreadsheet/labels_tree.h"
#include "spreadsheet/spread_sheet.h"
#include "tests/analysis/spreadsheet_fixture.h"

#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/menu.h"
#include "ui/preferences/preference_store.h"
#include "support/drawn_menus.h"

#include <algorithm>
#include <functional>

namespace {

std::vector<std::string> titles(NSMenu* menu)
{
    std::vector<std::string> out;
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i)
        out.push_back(CFStringToUTF8(menu->itemAtIndex(i)->title()));
    return out;
}

NSMenuItem* itemTitled(NSMenu* menu, const std::string& title)
{
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        if (CFStringToUTF8(item->title()) == title)
            return item;
        if (NSMenuItem* inner = itemTitled(item->submenu(), title))
            return inner;
    }
    return nullptr;
}

CFRef<CFArrayRef> labelsArray(std::initializer_list<const char*> elements)
{
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const char* element : elements)
        CFArrayAppendValue(array.get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(element)).get());
    return CFRef<CFArrayRef>::retain(array.get());
}

// Chooses the item with the title from the next menu shown; records the root menu's items.
class ChooseLabel {
public:
    ChooseLabel()
    {
        platform::setContextMenuPresenter([this](NSMenu* menu) {
            ++shown;
            root = titles(menu);
            if (NSMenuItem* item = itemTitled(menu, choice))
                item->performAction();
        });
        setDrawnPopupMenuChooser([this](POPUP_MENU_class__& menu) {
            ++shown;
            root = testsupport::drawnItemTexts(menu);
            return choice.empty() ? 0 : testsupport::drawnItemTitled(menu, choice);
        });
    }
    ~ChooseLabel()
    {
        setDrawnPopupMenuChooser({});
        platform::setContextMenuPresenter({});
    }
    std::string choice;
    std::vector<std::string> root;
    int shown = 0;
};

}  // namespace

class LabelsListTest : public SheetTest {
protected:
    // A labels master list of two columns with the rows given (outer group first).
    SPREAD_SHEET_class__& list(std::initializer_list<std::pair<const char*, const char*>> rows)
    {
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_LabelsList);
        sheet.Add_Column_of_Type(kColumnLabel);
        for (const auto& [group, label] : rows) {
            sheet.Add_Row_to_ALL_columns(1);
            sheet.Set_Cell_To_CFString(1, sheet.c_nu_Rows, text(group).get());
            sheet.Set_Cell_To_CFString(2, sheet.c_nu_Rows, text(label).get());
        }
        return sheet;
    }
    std::vector<std::pair<std::string, std::string>> rows(const SPREAD_SHEET_class__& sheet)
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
            out.emplace_back(cell(sheet, 1, row), cell(sheet, 2, row));
        return out;
    }
};

TEST_F(LabelsListTest, EachGroupOpensASubmenuOfTheLabelsBelowIt)
{
    SPREAD_SHEET_class__& sheet = list({{"Attack", "Shot"}, {"", "Pass"}, {"Defence", "Tackle"}});
    ASSERT_EQ(LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_setup_LINKS(sheet.window_ref), 0);
    const auto links = [&sheet](SInt32 column, SInt32 row) { return sheet.Get_CELL_Ptr(column, row)->details().c_Menu_Link; };
    EXPECT_EQ(links(1, 1), (std::array<SInt32, 4>{0, 10001, 0, 1}));
    EXPECT_EQ(links(1, 2), (std::array<SInt32, 4>{0, 10001, 0, 1})) << "an empty group cell takes the one above";
    EXPECT_EQ(links(2, 2), (std::array<SInt32, 4>{10001, 10002, 1, 2}));
    EXPECT_EQ(links(2, 3), (std::array<SInt32, 4>{10001, 10003, 2, 1}));

    SInt32 out = 1;
    const auto root = CFRef<NSMenu*>::adopt(
        LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_Items_from_LINKs_in_labels_list_window(sheet.window_ref, out));
    ASSERT_TRUE(root);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(titles(root.get()), (std::vector<std::string>{"Attack", "Defence"}));
    EXPECT_EQ(titles(root->itemAtIndex(0)->submenu()), (std::vector<std::string>{"Shot", "Pass"}));
    EXPECT_EQ(titles(root->itemAtIndex(1)->submenu()), (std::vector<std::string>{"Tackle"}));

    SPREAD_SHEET_class__& other = make(KQSpreadsheetType_Statistical, 1, 1);
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_setup_LINKS(other.window_ref), -3);
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_setup_LINKS(nullptr), -2);
}

TEST_F(LabelsListTest, AddedLabelsAreSortedUnderTheirGroups)
{
    SPREAD_SHEET_class__& sheet = list({{"Attack", "Shot"}});
    const auto pass = labelsArray({"Pass", "Attack"});
    EXPECT_EQ(XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(sheet.window_ref, pass.get(), 1), 0);
    XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(sheet.window_ref, pass.get(), 0);
    const auto tackle = labelsArray({"Tackle", "Defence"});
    XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(sheet.window_ref, tackle.get(), 0);
    LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(sheet.window_ref);
    EXPECT_EQ(rows(sheet), (std::vector<std::pair<std::string, std::string>>{
                               {"Attack", "Pass"}, {"", "Shot"}, {"Defence", "Tackle"}}));
    // A group left empty still matches, carried down from the row above.
    const auto shot = labelsArray({"Shot", "Attack"});
    EXPECT_EQ(XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(sheet.window_ref, shot.get(), 1), 2);
    EXPECT_EQ(XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(sheet.window_ref, shot.get(), 0), 0);

    // A cell's text joins the front list in its Group column's group.
    SPREAD_SHEET_class__& sorter = make(KQSpreadsheetType_Statistical, 1, 1);
    sorter.Set_Column_Type(1, kColumnGroup);
    sorter.Set_Column_Title(1, text("Defence").get());
    sorter.LABELS_MASTER_LIST__Add_Text_To_front_Labels_Master_List_from_column(1, CFSTR("Block"));
    EXPECT_EQ(rows(sheet), (std::vector<std::pair<std::string, std::string>>{
                               {"Attack", "Pass"}, {"", "Shot"}, {"Defence", "Block"}, {"", "Tackle"}}));
}

TEST_F(LabelsListTest, TheCellMenuAddsTheEditedTextAsALabel)
{
    SPREAD_SHEET_class__& labels = list({{"Attack", "Shot"}});
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 2);
    sheet.Set_Column_Type(1, kColumnGroup);
    sheet.Set_Column_Title(1, text("Defence").get());
    sheet.Set_Cell_To_CFString(1, 1, text("Block\ttwo\nlines").get());
    sheet.Set_Cell_To_CFString(1, 2, text("Tackle").get());
    ChooseLabel chooser;
    // Only the cell being edited offers its text.
    sheet.Do_Menu_Right_Click_in_Cell(1, 2);
    EXPECT_EQ(std::ranges::count_if(chooser.root, [](const std::string& t) { return t.starts_with("Add label"); }), 0);

    sheet.Set_Focus(1, 1);
    chooser.choice = "Add label 'Block two lines'";
    sheet.Do_Menu_Right_Click_in_Cell(1, 1);
    EXPECT_EQ(chooser.root.back(), chooser.choice);
    EXPECT_EQ(rows(labels), (std::vector<std::pair<std::string, std::string>>{
                                {"Attack", "Shot"}, {"Defence", "Block\ttwo\nlines"}}));
}

TEST_F(LabelsListTest, AListStopsGrowingAtTheMaximumNumberOfRows)
{
    SPREAD_SHEET_class__& sheet = list({{"Attack", "Shot"}, {"", "Pass"}});
    const SInt32 saved = Quillmatch_Preferences::int_forPane_withKey(CFSTR("Spreadsheet"), CFSTR("maximum_number_of_labels_tree_rows"));
    Quillmatch_Preferences::setInt_forPane_withKey_withInt(CFSTR("Spreadsheet"), CFSTR("maximum_number_of_labels_tree_rows"),
                                                          sheet.c_nu_Rows + 1);
    XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(sheet.window_ref, labelsArray({"Cross", "Attack"}).get(), 0);
    XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(sheet.window_ref, labelsArray({"Tackle", "Defence"}).get(), 0);
    Quillmatch_Preferences::setInt_forPane_withKey_withInt(CFSTR("Spreadsheet"), CFSTR("maximum_number_of_labels_tree_rows"), saved);
    const auto all = rows(sheet);
    EXPECT_NE(std::ranges::find(all, std::pair<std::string, std::string>{"Attack", "Cross"}), all.end());
    EXPECT_EQ(std::ranges::find(all, std::pair<std::string, std::string>{"Defence", "Tackle"}), all.end());
}

TEST_F(LabelsListTest, ThePopupAddsAndRemovesLabelsInACell)
{
    list({{"Attack", "Shot"}, {"", "Pass"}, {"Defence", "Tackle"}});
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    sheet.Set_Cell_To_CFString(1, 1, text("Pass").get());
    ChooseLabel chooser;
    const struct {
        const char* choice;
        const char* result;
    } cases[] = {{"Shot", "Pass\rShot"}, {"Pass", "Shot"}, {"Tackle", "Shot\rTackle"}, {"shot", "Shot\rTackle"}};
    for (const auto& c : cases) {
        chooser.choice = c.choice;
        EXPECT_EQ(sheet.LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Cell_y6(1, 1, 0), 0);
        EXPECT_EQ(cell(sheet, 1, 1), c.result) << c.choice;
    }
    EXPECT_EQ(chooser.root, (std::vector<std::string>{"Attack", "Defence"}));
    // The empty lines of a cell go with the label added.
    sheet.Set_Cell_To_CFString(1, 1, text("\rShot\r\rTackle\r").get());
    chooser.choice = "Pass";
    sheet.LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Cell_y6(1, 1, 0);
    EXPECT_EQ(cell(sheet, 1, 1), "Shot\rTackle\rPass");

    // The middle button in a Group column offers only that group.
    sheet.Set_Column_Type(2, kColumnGroup);
    sheet.Set_Column_Title(2, text("Attack").get());
    chooser.choice = "Pass";
    sheet.LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Cell_y6(2, 1, 0, true);
    EXPECT_EQ(chooser.root, (std::vector<std::string>{"Attack"}));
    EXPECT_EQ(cell(sheet, 2, 1), "Pass");
}

TEST_F(LabelsListTest, RemovingALabelTakesAWholeLineOnly)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 1);
    sheet.Set_Cell_To_CFString(1, 1, text("Bypass\rPass\rPASS").get());
    EXPECT_EQ(sheet.LABELS_TREE__MASTER_LIST___Count_xLabel_CF_in_CELL_y6(1, 1, 0, CFSTR("pass")), 2);
    sheet.LABELS_TREE__MASTER_LIST___Subtract_first_xLabel_CF_from_CELL_y6(1, 1, 0, CFSTR("Pass"));
    EXPECT_EQ(cell(sheet, 1, 1), "Bypass\rPASS");
    EXPECT_EQ(sheet.LABELS_TREE__MASTER_LIST___Count_xLabel_CF_in_CELL_y6(9, 1, 0, CFSTR("pass")), 0);
}

TEST_F(LabelsListTest, NumbersAndTimesAreNoLabelsAndAListHasNoPopupOfItsOwn)
{
    const struct {
        const char* label;
        SInt32 valid;
    } cases[] = {{"12", 0}, {"1:05.3", 0}, {"-2", 0}, {"Pass", 1}, {"12a", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(LABELS_TREE__MASTER_LIST___isThisAValidLabelsArrayToAddToTheLabelsTree(labelsArray({c.label}).get()),
                  c.valid)
            << c.label;
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___isThisAValidLabelsArrayToAddToTheLabelsTree(labelsArray({}).get()), 0);

    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 1);
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_EQ(sheet.LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Cell_y6(1, 1, 0), -1);
    SPREAD_SHEET_class__& labels = list({{"Attack", "Shot"}});
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_EQ(labels.LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Cell_y6(1, 1, 0), -1);
    const auto& shown = testsupport::scriptedPrompts().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].alert.messageText, "Could not find a labels tree.");
    EXPECT_EQ(shown[1].alert.messageText, "This is a labels tree.");
}
