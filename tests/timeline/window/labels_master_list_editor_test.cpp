// The labels master list text editor of a timeline: one per timeline, the list in and out, sorting
// the selected lines and undoing the sort.
#include "core/flags.h"
#include "support/environment.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "timeline/window/labels_master_list_editor.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/undo_dispatcher.h"

#include <string>

namespace {

class LabelsMasterListEditor : public ShownTimelineTest {
protected:
    LabelsMasterListEditor()
    {
        testsupport::scriptedPrompts().reset();
        registerLabelsMasterListEditor();
    }
    ~LabelsMasterListEditor() override
    {
        if (Edit_Instance_Labels_List_for_TIMELINE* open = editor())
            NSWindow::fromWindowRef(open->window())->close();
        testsupport::scriptedPrompts().reset();
    }

    Edit_Instance_Labels_List_for_TIMELINE* editor() const
    {
        return Edit_Instance_Labels_List_for_TIMELINE::of(timeline_->window_state().labels_master_list_window);
    }
    Edit_Instance_Labels_List_for_TIMELINE& open(const std::string& list)
    {
        timeline_->set_menu_list_text(list);
        EXPECT_EQ(Create_new_Menu_List_TEXT_Class_Window_for_TIMELINE(), 0);
        return *editor();
    }
    static std::string shown(const Edit_Instance_Labels_List_for_TIMELINE& e) { return CFStringToUTF8(e.textView()->string()); }
    static void select(Edit_Instance_Labels_List_for_TIMELINE& e, CFIndex start, CFIndex length)
    {
        e.textView()->setSelectedRange(CFRangeMake(start, length));
    }
};

}  // namespace

TEST_F(LabelsMasterListEditor, OneEditorPerTimelineThatGivesItsTextBackOnClosing)
{
    Edit_Instance_Labels_List_for_TIMELINE& e = open("Shot\rPass\r");
    EXPECT_EQ(shown(e), "Shot\nPass\n");
    EXPECT_EQ(windowType_F(e.window()), EDIT_LABELS_LIST_TIMELINE_WINDOW);
    EXPECT_EQ(Create_new_Menu_List_TEXT_Class_Window_for_TIMELINE(), 0);
    EXPECT_EQ(editor(), &e) << "opening again shows the same window";

    e.textView()->setString(CFSTR("Shot\nPass\nCorner"));
    e.textView()->textDidChange()();
    NSWindow::fromWindowRef(e.window())->close();
    EXPECT_EQ(timeline_->menu_list_text(), "Shot\rPass\rCorner\r");
    EXPECT_EQ(timeline_->window_state().labels_master_list_window, nullptr);
}

TEST_F(LabelsMasterListEditor, SortsTheLinesTheSelectionTouches)
{
    const std::string longLine(300, 'z');
    struct Case {
        const char* name;
        std::string list;
        CFIndex start, length;   // of the selection, in the shown text
        std::string after;
    };
    const Case cases[] = {
        {"all lines, case and accents ignored", "pass\rÉclair\rcorner\rEclair\r", 0, 26,
         "corner\rÉclair\rEclair\rpass\r"},
        {"a selection inside lines 2 to 3 takes them whole", "d\rc\rb\ra\r", 3, 2, "d\rb\rc\ra\r"},
        {"a line longer than 255 bytes stays whole", longLine + "\ra\r", 0, 303, "a\r" + longLine + "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit_Instance_Labels_List_for_TIMELINE& e = open(c.list);
        select(e, c.start, c.length);
        e.Handle_Click_In_Ribbon(Edit_Instance_Labels_List_for_TIMELINE::kSortButton);
        EXPECT_EQ(timeline_->menu_list_text(), c.after);
        e.Handle_Click_In_Ribbon(Edit_Instance_Labels_List_for_TIMELINE::kUndoButton);
        EXPECT_EQ(timeline_->menu_list_text(), c.list);
        EXPECT_EQ(e.textView()->selectedRange().location, c.start) << "the selection comes back";
        NSWindow::fromWindowRef(e.window())->close();
    }
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(LabelsMasterListEditor, SortingWithoutASelectionOnlySaysSo)
{
    Edit_Instance_Labels_List_for_TIMELINE& e = open("b\ra\r");
    testsupport::scriptedPrompts().queueAnswer(0);
    e.Handle_Click_In_Ribbon(Edit_Instance_Labels_List_for_TIMELINE::kSortButton);
    EXPECT_EQ(timeline_->menu_list_text(), "b\ra\r");
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Please select some text to sort.");
}

TEST_F(LabelsMasterListEditor, EditUndoInTheKeyEditorUndoesTheSort)
{
    Edit_Instance_Labels_List_for_TIMELINE& e = open("b\ra\r");
    NSWindow::fromWindowRef(e.window())->makeKeyAndOrderFront();
    select(e, 0, 3);
    e.Handle_Click_In_Ribbon(Edit_Instance_Labels_List_for_TIMELINE::kSortButton);
    ASSERT_EQ(timeline_->menu_list_text(), "a\rb\r");
    Undo_last_Thing();
    EXPECT_EQ(timeline_->menu_list_text(), "b\ra\r");
    EXPECT_EQ(shown(e), "b\na\n");
}

TEST_F(LabelsMasterListEditor, NoEditorWhileCapturingOrWithoutATimeline)
{
    g_CAPTURING_HD = 1;
    EXPECT_EQ(Create_new_Menu_List_TEXT_Class_Window_for_TIMELINE(), 0);
    g_CAPTURING_HD = 0;
    EXPECT_EQ(editor(), nullptr);

    HideWindow(window_);
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_EQ(Create_new_Menu_List_TEXT_Class_Window_for_TIMELINE(), 1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText,
              "A Timeline window is required for this operation.");
}
