// A timeline's labels tree asks to be saved when it closes only once the analyst edited it: made
// and filled from the timeline's labels, it closes without a question.
#include "spreadsheet/labels_tree.h"

#include "spreadsheet/package_saving.h"
#include "spreadsheet/spread_sheet.h"
#include "support/environment.h"
#include "timeline/shown_timeline_fixture.h"

#include <functional>

TEST_F(ShownTimelineTest, ALabelsTreeAsksToBeSavedOnlyOnceEdited)
{
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->XLABEL__Add_CF_Array(1, 1, CFSTR("Pass"), 1, 14, 0, nullptr);
    ASSERT_EQ(LABELS_TREE__MASTER_LIST___Show_Linked_Window__y703(window_), 0);
    SPREAD_SHEET_class__* tree = SPREAD_SHEET_class__::of(timeline_->labels_tree_window());
    ASSERT_NE(tree, nullptr);
    timeline_->Add_Instance(2, 30, 40, 0, 0);
    timeline_->XLABEL__Add_CF_Array(2, 1, CFSTR("Shot"), 1, 14, 0, nullptr);
    timeline_->LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List();
    const void* shotPath[] = {CFSTR("Shot")};
    const auto shot = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, shotPath, 1, &kCFTypeArrayCallBacks));
    EXPECT_GT(XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(tree->window_ref, shot.get(), 1), 0);
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    EXPECT_TRUE(Dispose_Window_with_Save_Dialog_Check(*tree));
    EXPECT_TRUE(prompts.shown().empty()) << "filled from the timeline's labels only";

    SPREAD_SHEET_class__* sorter = SPREAD_SHEET_class__::of(
        Create_New_MULTICELL_Window(1, 1, Rect{0, 0, 0, 0}, 1, 0, KQSpreadsheetType_Statistical, 0));
    ASSERT_NE(sorter, nullptr);
    SelectWindow(tree->window_ref);
    struct Edit {
        const char* how;
        std::function<void()> make;
    };
    const Edit edits[] = {
        {"a label chosen in one of its cells",
         [&] { tree->LABELS_TREE__MASTER_LIST___Add_or_Subtract_xLabel_CF_to_CELL_as_necessary_y6(1, 1, 0, CFSTR("Tackle")); }},
        {"a cell's text added from another sheet's menu",
         [&] { sorter->LABELS_MASTER_LIST__Add_Text_To_front_Labels_Master_List_from_column(1, CFSTR("Block")); }},
    };
    for (const Edit& edit : edits) {
        prompts.reset();
        tree->c_Dirty = 0;
        edit.make();
        prompts.queueAnswer(1);   // No
        EXPECT_TRUE(Dispose_Window_with_Save_Dialog_Check(*tree)) << edit.how;
        ASSERT_EQ(prompts.shown().size(), 1u) << edit.how;
        EXPECT_EQ(prompts.shown().front().alert.messageText, "Do you wish to save changes to 'Labels tree'?") << edit.how;
    }
    delete sorter;
    delete tree;
    timeline_->set_labels_tree_window(nullptr);
}
