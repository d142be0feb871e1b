// The find window's text mode over shown sheets: cells found by criteria rows, a new sheet generated
// from their rows with the rows around them, the find marks cleared, and the mode's search kept.
#include "analysis/find_window.h"
#include "analysis/search/search_results_view.h"
#include "analysis/search/text_search.h"
#include "spreadsheet/spread_sheet.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/text/styled_text.h"
#include "spreadsheet_fixture.h"
#include "support/environment.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class FindTextMode : public SheetTest {
protected:
    FindTextMode() : sheet_(make(KQSpreadsheetType_Statistical, 1, 6))
    {
        const char* texts[] = {"kick", "goal", "pass", "shot", "goal kick", "save"};
        for (SInt32 row = 1; row <= 6; ++row)
            sheet_.Set_Cell_To_CFString(1, row, text(texts[row - 1]).get());
        ShowWindow(sheet_.window_ref);
        Create_new_ns_FIND_Window();
    }
    ~FindTextMode() override { closeFind(); }

    static void closeFind()
    {
        for (NSWindow* window : NSWindow::windows())
            if (CFStringToUTF8(window->title()) == "Find")
                window->close();
    }
    static std::size_t search()
    {
        EXPECT_TRUE(Find_Window_Perform("startOrStopSearch:"));
        EXPECT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
        return Find_Window_Results()->p_numResults();
    }
    // The texts of the first column of the newest sheet other than the fixture's.
    std::vector<std::string> generatedRows() const
    {
        std::vector<std::string> rows;
        for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
            if (SPREAD_SHEET_class__* made = SPREAD_SHEET_class__::of(window); made && made != &sheet_) {
                for (SInt32 row = 1; row <= made->c_nu_Rows; ++row)
                    rows.push_back(cell(*made, 1, row));
                return rows;
            }
        return rows;
    }

    NSAutoreleasePool pool_;
    SPREAD_SHEET_class__& sheet_;
};

}  // namespace

TEST_F(FindTextMode, FoundCellsGenerateASheetOfTheirRowsAndTheRowsAround)
{
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    prompts.queueAnswer(0);
    ASSERT_TRUE(Find_Window_Perform("f_generateResults:"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "There are no search results to generate from.");

    ASSERT_TRUE(Find_Window_Set_Text_Criteria("goal", 0, 2, 1, 1, 0));
    EXPECT_EQ(Find_Window_Mode(), 1);
    ASSERT_EQ(search(), 2u);
    ASSERT_TRUE(testsupport::runUntil([&] { return !TXNRangeStyles(sheet_.Get_CELL_Ptr(1, 5)->c_Text).empty(); }))
        << "found text is marked";
    ASSERT_TRUE(Find_Window_Perform("f_generateResults:"));
    EXPECT_EQ(generatedRows(), (std::vector<std::string>{"kick", "goal", "shot", "goal kick"}))
        << "each found row with the row before it, rows named twice copied once";

    sheet_.c_Dirty = 0;
    ASSERT_TRUE(Find_Window_Perform("f_clearSpreadsheetFormatting:"));
    EXPECT_TRUE(TXNRangeStyles(sheet_.Get_CELL_Ptr(1, 5)->c_Text).empty());
    EXPECT_EQ(sheet_.c_Dirty, 1);
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

// Reset brings back the options and zero rows around and keeps the criteria and source; a later
// find window shows the mode and search the last one had.
TEST_F(FindTextMode, ResetKeepsTheCriteriaAndTheSearchComesBackInTheNextWindow)
{
    ASSERT_TRUE(Find_Window_Set_Text_Criteria("kick", 0, 5, 2, 3, 3));
    ASSERT_TRUE(Find_Window_Perform("f_resetSearchOptions:"));
    const auto before = CFRef<TextSearch_XB*>::adopt(Find_Window_Copy_Text_Search());
    EXPECT_EQ(before->p_searchSource(), kTextSearchSourceAllWindows);
    ASSERT_EQ(search(), 2u) << "ends with kick";
    ASSERT_TRUE(Find_Window_Perform("f_generateResults:"));
    EXPECT_EQ(generatedRows(), (std::vector<std::string>{"kick", "goal kick"})) << "no rows around after the reset";

    closeFind();
    Create_new_ns_FIND_Window();
    EXPECT_EQ(Find_Window_Mode(), 1);
    const auto after = CFRef<TextSearch_XB*>::adopt(Find_Window_Copy_Text_Search());
    EXPECT_TRUE(after->p_filter()->isEqual(before->p_filter()));
    EXPECT_EQ(after->p_searchSource(), kTextSearchSourceAllWindows);

    ASSERT_TRUE(Find_Window_Perform("f_switchToInstanceMode:"));
    const std::vector<std::string> titles = Find_Window_Search_Titles();
    const auto newest = std::find_if(titles.begin(), titles.end(), [](const std::string& t) { return t.rfind("Recent: ", 0) == 0; });
    ASSERT_NE(newest, titles.end()) << "the text search is the newest recent search";
    ASSERT_TRUE(Find_Window_Choose_Search(static_cast<int>(newest - titles.begin())));
    EXPECT_EQ(Find_Window_Mode(), 1) << "and comes back in the text mode";
}
