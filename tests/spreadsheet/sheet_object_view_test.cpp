// The object view of sheet windows: the visible sheets are listed for searching and completion and
// take part in replacing, and a view of a closed sheet reads nothing.
#include "analysis/search/find_completion.h"
#include "analysis/search/replace_search.h"
#include "analysis/search/result_groups.h"
#include "spreadsheet/sheet_object_view.h"
#include "platform/appkit/text/styled_text.h"
#include "tests/analysis/spreadsheet_fixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

class SheetObjectView : public SheetTest {
protected:
    static std::vector<WindowRef> listed()
    {
        std::vector<WindowRef> windows;
        for (Spreadsheet_XB* sheet : Spreadsheet_XB::f_allVisibleOpenSpreadsheets())
            windows.push_back(sheet->p_windowRef());
        return windows;
    }
    static bool offered(const char* label)
    {
        const auto names = GetSortedStringsFromSearchableWindows_XB(NSTextViewAutocompleteLabels_XB);
        const std::string wanted(label);
        return std::find(names.begin(), names.end(), std::u16string(wanted.begin(), wanted.end())) != names.end();
    }
    // A replace search of every shown window (whole words off) and what it finds.
    static std::pair<CFRef<ReplaceSearch_XB*>, std::vector<CFRef<NSObject*>>> matchesOf(const char* find, const char* replacement,
                                                                                      ReplaceSearchScope scope)
    {
        auto search = CFRef<ReplaceSearch_XB*>::adopt(ReplaceSearch_XB::init());
        search->setP_searchString(text(find).get());
        search->setP_replaceString(text(replacement).get());
        search->setP_matchWholeWord(false);
        search->setP_scopeFlags(scope);
        search->setP_searchSource(kReplaceSearchSourceAllWindows);
        search->f_rewind();
        std::vector<CFRef<NSObject*>> matches;
        bool matched = false;
        while (NSObject* object = search->f_nextObject(&matched))
            if (matched)
                matches.push_back(CFRef<NSObject*>::retain(object));
        return std::pair{search, matches};
    }
    static void replaceIn(const ReplaceSearch_XB& search, const std::vector<CFRef<NSObject*>>& matches)
    {
        std::vector<const void*> values;
        for (const auto& match : matches)
            values.push_back(match.get());
        const auto array = CFRef<CFArrayRef>::adopt(
            CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
        search.f_doReplaceInResults(array.get());
    }
    static void replaceEverywhere(const char* find, const char* replacement)
    {
        const ReplaceSearchScope scope = Spreadsheets_ReplaceSearchScope_XB | CellText_Spreadsheets_ReplaceSearchScope |
                                         Scripts_Spreadsheets_ReplaceSearchScope;
        const auto [search, matches] = matchesOf(find, replacement, scope);
        replaceIn(*search, matches);
    }
    NSAutoreleasePool pool_;
};

}  // namespace

TEST_F(SheetObjectView, VisibleSheetsAreListedAndAClosedOneReadsNothing)
{
    SPREAD_SHEET_class__& list = make(KQSpreadsheetType_LabelsList);
    list.Add_Column_of_Type(kColumnLabel);
    list.Add_Row_to_ALL_columns(1);
    list.Set_Cell_To_CFString(1, 1, text("Pass").get());
    list.Set_Cell_To_CFString(2, 1, text("Long").get());
    const WindowRef window = list.window_ref;
    EXPECT_TRUE(listed().empty()) << "a hidden sheet is not listed";
    EXPECT_FALSE(offered("Long"));

    ShowWindow(window);
    ASSERT_EQ(listed(), std::vector<WindowRef>{window});
    EXPECT_TRUE(offered("Long")) << "completion finds the labels through the listing";
    auto view = CFRef<SheetWindowSpreadsheet_XB*>::adopt(SheetWindowSpreadsheet_XB::initWithWindow(window));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->p_variantType(), KQSpreadsheetType_LabelsList);
    auto again = CFRef<SheetWindowSpreadsheet_XB*>::adopt(SheetWindowSpreadsheet_XB::initWithWindow(window));
    EXPECT_TRUE(view->isEqual(again.get())) << "two views of one sheet are equal";
    EXPECT_EQ(view->hash(), again->hash());
    EXPECT_EQ(view->p_numCols(), 2u);
    EXPECT_EQ(CFStringToUTF8(view->p_cellText(0, 1)), "Long");
    EXPECT_EQ(view->p_cellText(5, 0), nullptr) << "out of range";

    view->f_setFormattingForRange(0, 1, CFRangeMake(1, 2), true, false, nullptr);
    ASSERT_EQ(TXNRangeStyles(list.Get_CELL_Ptr(2, 1)->c_Text).size(), 1u);
    view->setP_markedForPlaying(0, 1, true);
    EXPECT_TRUE(view->p_markedForPlaying(0, 1));
    view->f_clearFormatting(0, 1);
    EXPECT_TRUE(TXNRangeStyles(list.Get_CELL_Ptr(2, 1)->c_Text).empty());

    delete &list;
    EXPECT_FALSE(view->p_exists());
    EXPECT_EQ(view->p_numRows(), 0u);
    EXPECT_EQ(view->p_cellText(0, 1), nullptr);
    EXPECT_TRUE(listed().empty());
}

// Cell texts, scripts and script titles of a shown sheet are found and replaced within the scope.
TEST_F(SheetObjectView, TheReplaceSearchFindsAndReplacesInCellsWithinTheScope)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    sheet.Set_Cell_To_CFString(1, 1, text("Pass").get());
    sheet.Set_CELL_Script(2, 2, u"SHOW 'Pass'");
    ShowWindow(sheet.window_ref);
    const auto found = [](ReplaceSearchScope scope) { return matchesOf("Pass", "Shot", scope); };
    const ReplaceSearchScope sheets = Spreadsheets_ReplaceSearchScope_XB;
    EXPECT_TRUE(found(CellText_Spreadsheets_ReplaceSearchScope | Scripts_Spreadsheets_ReplaceSearchScope).second.empty())
        << "without the spreadsheets flag";
    EXPECT_EQ(found(sheets | CellText_Spreadsheets_ReplaceSearchScope).second.size(), 1u);
    auto [search, matches] = found(sheets | CellText_Spreadsheets_ReplaceSearchScope | Scripts_Spreadsheets_ReplaceSearchScope);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_TRUE(p_searchResultIsStillAvailable(matches[0].get()));
    sheet.c_Dirty = 0;
    replaceIn(*search, matches);
    EXPECT_EQ(cell(sheet, 1, 1), "Shot");
    EXPECT_EQ(sheet.Get_CELL_Ptr(2, 2)->details().c_Script_Text, u"SHOW 'Shot'");
    EXPECT_EQ(sheet.c_Dirty, 1);
}

// Undo in the sheet takes back its last replace run only, field by field, leaving a field changed
// since alone; a movie reference keeps its text and its link.
TEST_F(SheetObjectView, UndoTakesBackTheLastReplaceRunInTheSheet)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 3);
    sheet.Set_Cell_To_CFString(1, 1, text("Pass").get());
    sheet.Set_Cell_To_CFString(1, 2, text("Pass back").get());
    sheet.Set_CELL_Script(2, 1, u"SHOW 'Pass'");
    sheet.Set_Cell_To_CFString(2, 3, text("Pass 0:01").get());
    sheet.Get_CELL_Ptr(2, 3)->c_Movie_Reference = 1;
    ShowWindow(sheet.window_ref);

    replaceEverywhere("Pass", "Shot");
    EXPECT_EQ(cell(sheet, 1, 1), "Shot");
    EXPECT_EQ(cell(sheet, 2, 3), "Pass 0:01") << "a movie reference keeps its text";
    EXPECT_EQ(sheet.Get_CELL_Ptr(2, 3)->c_Movie_Reference, 1) << "and its link";
    replaceEverywhere("back", "front");
    ASSERT_EQ(cell(sheet, 1, 2), "Shot front");
    TXNSetTextUTF16(sheet.Get_CELL_Ptr(1, 2)->c_Text, u"Typed");   // typed after the run

    ASSERT_EQ(sheet.Do_UNDO(), 0);
    EXPECT_EQ(cell(sheet, 1, 2), "Typed") << "a field changed since the run keeps its new text";
    EXPECT_EQ(cell(sheet, 1, 1), "Shot") << "only the last run is undone";
    replaceEverywhere("Shot", "Kick");
    ASSERT_EQ(sheet.Do_UNDO(), 0);
    EXPECT_EQ(cell(sheet, 1, 1), "Shot");
    EXPECT_EQ(sheet.Get_CELL_Ptr(2, 1)->details().c_Script_Text, u"SHOW 'Shot'");
    EXPECT_EQ(sheet.Do_UNDO(), -1) << "one level";
}
