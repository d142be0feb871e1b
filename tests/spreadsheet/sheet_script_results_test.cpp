// After a run of all scripts, cells show what their scripts gave.
#include "scripting/script_manager.h"
#include "spreadsheet/sheet_script_results.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "tests/analysis/spreadsheet_fixture.h"
#include "support/environment.h"

#include <string>

namespace {

class CellScriptResults : public SheetTest {
protected:
    CellScriptResults()
    {
        registerCellScriptResults();
        // A run that an earlier test asked for during its own run comes after it, from a timer.
        EXPECT_TRUE(testsupport::runUntil([] { return !manager().is_executing() && !manager().hasPendingRequest(); }));
        bool drained = false;
        dispatch_async_main([&] { drained = true; });
        EXPECT_TRUE(testsupport::runUntil([&] { return drained; }));
        token_ = NSNotificationCenter::defaultCenter()->addObserver(scriptDidFinishNoticeName(), nullptr,
                                                                    [this](const NSNotification&) { ++finished_; });
    }
    ~CellScriptResults() override { NSNotificationCenter::defaultCenter()->removeObserver(token_); }
    static script_controller_WX& manager() { return script_controller_WX::sharedManager(); }

    // A cell with a text and a script that runs.
    static void scripted(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row, const char* text, std::u16string_view script)
    {
        sheet.Set_Cell_To_CFString(column, row, SheetTest::text(text).get());
        sheet.Set_CELL_Script(column, row, script);
        sheet.Get_CELL_Script_Data(column, row);
    }
    bool runAll()
    {
        manager().execute_scripts();
        return testsupport::runUntil([&] { return finished_ >= 1 && !manager().is_executing(); });
    }

    NSNotificationCenter::Token token_ = 0;
    int finished_ = 0;
};

}  // namespace

TEST_F(CellScriptResults, CellsTakeTheirScriptsResultsAndKeepTheirTextWithoutOne)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    scripted(sheet, 1, 1, "old", u"SHOW(6 * 7)");
    scripted(sheet, 2, 1, "kept", u"SHOW(1 +");
    scripted(sheet, 1, 2, "0:01", u"SHOW('Goal')");
    sheet.Get_CELL_Ptr(1, 2)->c_Movie_Reference = 1;
    sheet.Set_Cell_To_CFString(2, 2, text("plain").get());
    sheet.c_Dirty = 0;

    ASSERT_TRUE(runAll());
    ASSERT_TRUE(testsupport::runUntil([&] { return cell(sheet, 1, 1) == "42"; })) << cell(sheet, 1, 1);
    EXPECT_EQ(cell(sheet, 2, 1), "kept") << "a failing script leaves the cell";
    EXPECT_EQ(cell(sheet, 1, 2), "Goal");
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, 2)->c_Movie_Reference, 0) << "a movie reference becomes plain text";
    EXPECT_EQ(cell(sheet, 2, 2), "plain");
    EXPECT_EQ(sheet.c_Dirty, 1);
}

TEST_F(CellScriptResults, EveryCellsScriptRunsAtItsCurrentPlaceWithoutHavingHadTheFocus)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 3);
    scripted(sheet, 1, 1, "c", u"SHOW(1 + 1)");   // its record is made at row 1
    sheet.Set_Cell_To_CFString(1, 2, text("a").get());
    sheet.Set_CELL_Script(1, 2, u"SHOW(2 * 3)");   // never focused: no record yet
    sheet.Set_Cell_To_CFString(1, 3, text("b").get());
    sheet.Bubble_sort_all_rows_alphabetically(1, 0, 0, 0);   // a, b, c

    manager().setRunPreparation(SPREADSHEET__Prepare_Cell_Script_Records);
    const bool ran = runAll();
    manager().setRunPreparation({});
    ASSERT_TRUE(ran);
    ASSERT_TRUE(testsupport::runUntil([&] { return cell(sheet, 1, 1) == "6"; })) << cell(sheet, 1, 1);
    EXPECT_EQ(cell(sheet, 1, 2), "b");
    EXPECT_EQ(cell(sheet, 1, 3), "2");
    const script_data_cell_WX* moved = sheet.Get_CELL_Ptr(1, 3)->details().c_Script_Data.get();
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->cell_row(), 3);
}
