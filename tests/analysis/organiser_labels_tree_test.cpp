// The labels tree of a movie organiser: made from its clips' labels, filled with the labels of a
// timeline from the timeline's organiser button or the menu command, each path once.
#include "spreadsheet/labels_tree.h"
#include "analysis/organiser_labels_tree.h"

#include "spreadsheet/spread_sheet.h"
#include "moviemaking/organiser/organiser_model.h"
#include "platform/appkit/controls/context_menu.h"
#include "support/environment.h"
#include "timeline/shown_timeline_fixture.h"
#include "timeline/window/labels_master_list_editor.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/toolbar_commands.h"

#include <set>
#include <string>
#include <vector>

namespace {

using OrganiserLabelPath = std::vector<std::string>;

CFRef<CFMutableArrayRef> organiserLabelPath(const OrganiserLabelPath& elements)
{
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const std::string& element : elements)
        CFArrayAppendValue(path.get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(element)).get());
    return path;
}

// The rows of the tree as "group/label", the empty group cells filled from above.
std::set<std::string> organiserTreeRows(WindowRef tree)
{
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(tree);
    std::set<std::string> rows;
    std::vector<std::string> above;
    for (SInt32 r = 1; sheet && r <= sheet->c_nu_Rows; ++r) {
        std::string line;
        for (SInt32 c = 1; c <= sheet->c_nu_Columns; ++c) {
            const auto cell = CFRef<CFStringRef>::adopt(sheet->Get_Cell_as_cfString(c, r));
            std::string text = cell ? CFStringToUTF8(cell.get()) : std::string();
            if (above.size() < static_cast<size_t>(c))
                above.resize(c);
            if (text.empty() && c < sheet->c_nu_Columns)
                text = above[c - 1];
            above[c - 1] = text;
            if (!text.empty())
                line += (line.empty() ? "" : "/") + text;
        }
        if (!line.empty())
            rows.insert(line);
    }
    return rows;
}

}  // namespace

class OrganiserLabelsTree : public ShownTimelineTest {
protected:
    OrganiserLabelsTree()
    {
        organiserWindow_ = Create_new_Movie_Organiser({60, 20, 460, 780}, 1);
        organiser_ = Movie_Organiser_of_Window(organiserWindow_);
        const SInt32 row = organiser_->Add_Row_Item();
        const SInt32 clip = organiser_->Get_Row(row)->Add_Instance();
        organiser_->Get_Row(row)->XLABEL__Add_CF_Array(clip, organiserLabelPath({"Shot", "Attack"}).get(), 1);
        timeline_->Add_Instance(1, 0, 10, 0, 0);
        timeline_->Add_Instance(2, 20, 30, 0, 0);
        label(1, 1, {"Pass", "Attack"});
        label(2, 1, {"Tackle", "Defence"});
        label(2, 1, {"Shot", "Attack"});
    }
    ~OrganiserLabelsTree() override
    {
        platform::setContextMenuPresenter({});
        if (!organiserWindow_)
            return;
        if (organiser_->c_linked_popup_MASTER_MENU_LIST_WPtr)
            DisposeWindow(organiser_->c_linked_popup_MASTER_MENU_LIST_WPtr);
        DisposeWindow(organiserWindow_);
    }
    void label(SInt32 row, SInt32 instance, const OrganiserLabelPath& path)
    {
        timeline_->XLABEL__Add_CF_Array(row, instance, nullptr, 1, 14, 0, organiserLabelPath(path).get());
    }

    WindowRef organiserWindow_ = nullptr;
    Movie_Organiser_Class__* organiser_ = nullptr;
};

TEST_F(OrganiserLabelsTree, TheOrganiserButtonsPopupAddsTheTimelinesLabelsOnce)
{
    bool shown = false;
    platform::setContextMenuPresenter([&](NSMenu* menu) {
        shown = true;
        ASSERT_EQ(menu->numberOfItems(), 1);
        EXPECT_EQ(CFStringToUTF8(menu->itemAtIndex(0)->title()), "Update Movie Organizer labels tree with all labels");
        menu->itemAtIndex(0)->performAction();
    });
    timeline_->set_menu_list_text("Pass\rCorner\r");
    organiser_->c_popup_menu_list_STORAGE_Hnd = "Corner\rSave\r";
    Handle_Popup_Menu_in_Movie_Organizer_Button(*timeline_);
    EXPECT_TRUE(shown);
    const std::set<std::string> expected{"Attack/Pass", "Attack/Shot", "Defence/Tackle"};
    EXPECT_EQ(organiserTreeRows(organiser_->c_linked_popup_MASTER_MENU_LIST_WPtr), expected);
    EXPECT_EQ(organiser_->c_popup_menu_list_STORAGE_Hnd, "Corner\rSave\rPass\r") << "the clips' label menu list";
    // Again: nothing is added twice.
    Handle_Popup_Menu_in_Movie_Organizer_Button(*timeline_);
    EXPECT_EQ(organiserTreeRows(organiser_->c_linked_popup_MASTER_MENU_LIST_WPtr), expected);
    EXPECT_EQ(organiser_->c_popup_menu_list_STORAGE_Hnd, "Corner\rSave\rPass\r");
}

// Copying the timeline's labels menu list: the lines the organiser lacks, the timeline's unsaved
// edits included; wrong windows and an empty list are refused.
TEST_F(OrganiserLabelsTree, TheTimelinesMenuListLinesGoIntoTheOrganisersOnce)
{
    EXPECT_EQ(Copy_Unique_Labels_in_Menu_List_from_Timeline_to_MovieOrganiser(window_, window_), -1);
    EXPECT_EQ(Copy_Unique_Labels_in_Menu_List_from_Timeline_to_MovieOrganiser(organiserWindow_, organiserWindow_), -1);
    timeline_->set_menu_list_text("");
    EXPECT_EQ(Copy_Unique_Labels_in_Menu_List_from_Timeline_to_MovieOrganiser(window_, organiserWindow_), -2);

    SelectWindow(window_);
    ASSERT_EQ(Create_new_Menu_List_TEXT_Class_Window_for_TIMELINE(), 0);
    Edit_Instance_Labels_List_for_TIMELINE* editor = Edit_Instance_Labels_List_for_TIMELINE::of(timeline_->window_state().labels_master_list_window);
    ASSERT_NE(editor, nullptr);
    editor->textView()->setString(CFSTR("Shot\nPass"));
    editor->c_modified = true;
    organiser_->c_popup_menu_list_STORAGE_Hnd = "Pass\r";
    EXPECT_EQ(Copy_Unique_Labels_in_Menu_List_from_Timeline_to_MovieOrganiser(window_, organiserWindow_), 0);
    EXPECT_EQ(organiser_->c_popup_menu_list_STORAGE_Hnd, "Pass\rShot\r");
}

TEST_F(OrganiserLabelsTree, TheTreeIsMadeFromTheClipsAndTakesNewClipsLabels)
{
    const WindowRef tree = Movie_Organiser_Labels_Tree(*organiser_);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(organiserTreeRows(tree), (std::set<std::string>{"Attack/Shot"}));
    organiser_->Mark_existing_instances();
    ROW_movie_organiser* row = organiser_->Get_Row(1);
    const SInt32 clip = row->Add_Instance();
    row->XLABEL__Add_CF_Array(clip, organiserLabelPath({"Corner", "Set piece"}).get(), 1);
    EXPECT_EQ(Movie_Organiser_LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List(*organiser_), 0);
    EXPECT_EQ(Movie_Organiser_Labels_Tree(*organiser_), tree);
    EXPECT_EQ(organiserTreeRows(tree), (std::set<std::string>{"Attack/Shot", "Set piece/Corner"}));
}

TEST_F(OrganiserLabelsTree, WithoutAnOrganiserTheCommandAndThePopupSaySo)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    DisposeWindow(organiserWindow_);
    organiserWindow_ = nullptr;
    prompts.queueAnswer(0);
    EXPECT_EQ(Update_Movie_Organizer_labels_tree_with_all_labels_from_Timeline__1004(), 0);
    platform::setContextMenuPresenter([](NSMenu* menu) { menu->itemAtIndex(0)->performAction(); });
    prompts.queueAnswer(0);
    Handle_Popup_Menu_in_Movie_Organizer_Button(*timeline_);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "Could not find a Movie Organizer.");
    EXPECT_EQ(prompts.shown()[1].alert.messageText, "Could not find a Movie Organizer.");
}

TEST_F(OrganiserLabelsTree, ShowLabelsTreeTakesTheShownLabelsOfActiveClipsOfTheFrontOrganiser)
{
    ROW_movie_organiser* row = organiser_->Get_Row(1);
    const SInt32 hidden = row->Add_Instance();
    row->XLABEL__Add_CF_Array(hidden, organiserLabelPath({"Offside", "Foul"}).get(), 1);
    row->Get_Instance(hidden)->Xlabels_index_MvOg.back()->visible = 0;
    const SInt32 inactive = row->Add_Instance();
    row->XLABEL__Add_CF_Array(inactive, organiserLabelPath({"Save", "Keeper"}).get(), 1);
    row->Get_Instance(inactive)->c_active = 0;
    const SInt32 unchecked = row->Add_Instance();
    row->XLABEL__Add_CF_Array(unchecked, organiserLabelPath({"12"}).get(), 1);

    ShowWindow(organiserWindow_);
    SelectWindow(organiserWindow_);
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Show_Linked_Window__y703(), 0);
    const WindowRef tree = organiser_->c_linked_popup_MASTER_MENU_LIST_WPtr;
    ASSERT_NE(tree, nullptr) << "the organiser in front gets its tree";
    EXPECT_TRUE(IsWindowVisible(tree));
    EXPECT_EQ(organiserTreeRows(tree), (std::set<std::string>{"12", "Attack/Shot"}))
        << "hidden labels and inactive clips give nothing; organiser labels are not checked for numbers";
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Show_Linked_Window__y703(organiserWindow_), 0);
    EXPECT_EQ(organiser_->c_linked_popup_MASTER_MENU_LIST_WPtr, tree) << "shown again, not made again";
}
