// The find and replace dialog: its refusals, the question and its answers, the target window and
// the title, the swap button and the texts kept between openings.
#include "analysis/find_replace_dialog.h"
#include "analysis/matrix/matrix_organiser_window.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_window.h"
#include "platform/appkit/first_responder.h"
#include "support/environment.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "support/cf_text.h"

#include <string>
#include <vector>

using testsupport::cfText;

namespace replacetest {

std::string utf8(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string();
}

std::vector<std::string> shownMessages()
{
    std::vector<std::string> texts;
    for (const auto& shown : testsupport::scriptedPrompts().shown())
        texts.push_back(shown.alert.messageText);
    return texts;
}

Floating_Dialog_Class_SEARCH_AND_REPLACE__* openDialog()
{
    Create_Find_and_Replace_Window();
    return Floating_Dialog_Class_SEARCH_AND_REPLACE__::open();
}

void closeDialog()
{
    if (Floating_Dialog_Class_SEARCH_AND_REPLACE__* dialog = Floating_Dialog_Class_SEARCH_AND_REPLACE__::open())
        dialog->NSWindowController::window()->performClose();
}

std::string dialogTitle(Floating_Dialog_Class_SEARCH_AND_REPLACE__* dialog)
{
    return utf8(dialog->NSWindowController::window()->title());
}

void type(Floating_Dialog_Class_SEARCH_AND_REPLACE__* dialog, const char* find, const char* replacement)
{
    dialog->find_text->setStringValue(cfText(find).get());
    dialog->replacement_text->setStringValue(cfText(replacement).get());
}

class FindReplaceDialog : public ShownTimelineTest {
protected:
    FindReplaceDialog()
    {
        testsupport::scriptedPrompts().reset();
        std::ignore = SetWindowTitleWithCFString(window_, CFSTR("Match"));
        timeline_->Set_Row_Name_cf(1, cfText("Home").get(), 1);
        timeline_->Add_Instance(1, 0, 10, 0, 0);
        timeline_->XLABEL__Add_CF_Array(1, 1, cfText("Home team").get(), 1, 0, 0, nullptr);
        dialog_ = openDialog();
    }
    ~FindReplaceDialog() override
    {
        closeDialog();
        testsupport::scriptedPrompts().reset();
    }

    Floating_Dialog_Class_SEARCH_AND_REPLACE__* dialog_ = nullptr;
};

TEST_F(FindReplaceDialog, RefusesEmptyTextsAndAsksBeforeReplacing)
{
    ASSERT_NE(dialog_, nullptr);
    EXPECT_EQ(openDialog(), dialog_) << "one dialog at most";
    struct Case {
        const char* find;
        const char* replacement;
        bool whole_word;
        int answer;   // the button chosen in the question: 0 Yes, 1 No; -1 when none is asked
        std::vector<std::string> messages;
        const char* row_name;
    };
    const std::string question = "Do you wish to replace 'Home' with 'Away' in the Timeline window 'Match'.";
    const Case cases[] = {
        {"", "Away", true, -1, {"Please insert the text to find in the first box."}, "Home"},
        {"Home", "", true, -1, {"Please insert text in the second box."}, "Home"},
        {"Home", "Away", true, 1, {question}, "Home"},
        {"Home", "Away", true, 0, {question, "Number of replacements: 1"}, "Away"},   // the row name alone
        {"Home", "Away", false, 0, {question, "Number of replacements: 1"}, "Away"},  // now "Home team" too
        {"Home", "Away", false, 0, {question, "No matches found."}, "Away"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.find) + " -> " + c.replacement);
        testsupport::scriptedPrompts().reset();
        if (c.answer >= 0)
            testsupport::scriptedPrompts().queueAnswer(c.answer);
        type(dialog_, c.find, c.replacement);
        dialog_->whole_word->setState(c.whole_word ? NSControlStateValueOn : NSControlStateValueOff);
        dialog_->replace_button->performClick();
        EXPECT_EQ(shownMessages(), c.messages);
        EXPECT_EQ(rowName(1), c.row_name);
    }
    EXPECT_NE(Floating_Dialog_Class_SEARCH_AND_REPLACE__::open(), nullptr) << "the dialog stays open";
}

TEST_F(FindReplaceDialog, SwapsAndKeepsItsTextsAndStartsWithTheBoxesOn)
{
    ASSERT_NE(dialog_, nullptr);
    type(dialog_, "a", "b");
    dialog_->swap_button->performClick();
    EXPECT_EQ(utf8(dialog_->find_text->stringValue()), "b");
    EXPECT_EQ(utf8(dialog_->replacement_text->stringValue()), "a");

    dialog_->case_sensitive->performClick();
    dialog_->whole_word->performClick();
    ASSERT_EQ(dialog_->case_sensitive->state(), NSControlStateValueOff);
    closeDialog();
    ASSERT_EQ(Floating_Dialog_Class_SEARCH_AND_REPLACE__::open(), nullptr);
    dialog_ = openDialog();
    ASSERT_NE(dialog_, nullptr);
    EXPECT_EQ(utf8(dialog_->find_text->stringValue()), "b");
    EXPECT_EQ(utf8(dialog_->replacement_text->stringValue()), "a");
    EXPECT_EQ(dialog_->case_sensitive->state(), NSControlStateValueOn);
    EXPECT_EQ(dialog_->whole_word->state(), NSControlStateValueOn);
}

TEST_F(FindReplaceDialog, TabMovesBetweenTheFindAndReplaceFields)
{
    ASSERT_NE(dialog_, nullptr);
    NSWindow* panel = dialog_->NSWindowController::window();
    NSWindow_makeFirstResponder(panel, dialog_->find_text);
    panel->selectNextKeyView(nullptr);
    EXPECT_EQ(NSWindow_firstResponder(panel), dialog_->replacement_text);
    panel->selectNextKeyView(nullptr);
    EXPECT_EQ(NSWindow_firstResponder(panel), dialog_->find_text);
    panel->selectPreviousKeyView(nullptr);
    EXPECT_EQ(NSWindow_firstResponder(panel), dialog_->replacement_text);
}

TEST_F(FindReplaceDialog, TargetsTheFrontTimelineOrCodeInputWindow)
{
    ASSERT_NE(dialog_, nullptr);
    EXPECT_EQ(dialogTitle(dialog_), "Find and replace for: 'Match'");

    Code_Input_class__* code = Create_New_Code_Input_Window(true);
    ASSERT_NE(code, nullptr);
    std::ignore = SetWindowTitleWithCFString(code->c_window, CFSTR("Buttons"));
    const SInt32 number = code->Add_New_Code_Object();
    code->button(number)->setPrimaryName(CFSTR("Home"));
    NSWindow::fromWindowRef(code->c_window)->makeKeyAndOrderFront();
    SelectWindow(window_);
    Update_Find_and_Replace_Dialog_for_window_changes();
    EXPECT_EQ(Get_Front_Window_To_Find_and_Replace_IN(), window_) << "the timeline in front is the only target";
    EXPECT_EQ(dialogTitle(dialog_), "Find and replace for: 'Match'");

    SelectWindow(code->c_window);
    Update_Find_and_Replace_Dialog_for_window_changes();
    EXPECT_EQ(dialogTitle(dialog_), "Find and replace for: 'Buttons'");
    testsupport::scriptedPrompts().queueAnswer(0);
    type(dialog_, "Home", "Away");
    dialog_->replace_button->performClick();
    EXPECT_EQ(CFStringToUTF8(code->button(number)->primaryName()), "Away");
    EXPECT_EQ(rowName(1), "Home") << "only the one target window is changed";
    ASSERT_FALSE(shownMessages().empty());
    EXPECT_EQ(shownMessages().front(), "Do you wish to replace 'Home' with 'Away' in Code Input window 'Buttons'.");

    code->c_window_modified = 0;
    NSWindow::fromWindowRef(code->c_window)->close();
}

TEST_F(FindReplaceDialog, ReplacesInTheLabelsOfAMatrixOrganiserInFront)
{
    ASSERT_NE(dialog_, nullptr);
    const WindowRef window = Create_new_Code_Matrix_Organiser_V3();
    Code_Matrix_Organiser_V3_Window* organiser = Code_Matrix_Organiser_V3_Window::of(window);
    ASSERT_NE(organiser, nullptr);
    ASSERT_EQ(organiser->organiser.row_count(), 1);
    std::ignore = SetWindowTitleWithCFString(window, CFSTR("Plan"));
    SelectWindow(window);
    Update_Find_and_Replace_Dialog_for_window_changes();
    EXPECT_EQ(Get_Front_Window_To_Find_and_Replace_IN(), window);
    testsupport::scriptedPrompts().queueAnswer(0);
    type(dialog_, "Home team", "Guests");
    dialog_->replace_button->performClick();
    EXPECT_EQ(organiser->organiser.rows[0]->Head_Label(), "Guests");
    EXPECT_EQ(organiser->organiser.modified, 1);
    EXPECT_EQ(shownMessages(), (std::vector<std::string>{
                                   "Do you wish to replace 'Home team' with 'Guests' in Code Matrix Organizer window 'Plan'?",
                                   "Number of replacements: 1"}));
    NSWindow::fromWindowRef(window)->close();
}

TEST(FindReplaceDialogAlone, WithoutATargetSaysSoAndHasAnEmptyTitle)
{
    testsupport::scriptedPrompts().reset();
    Floating_Dialog_Class_SEARCH_AND_REPLACE__* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialogTitle(dialog), "Find and replace for: '   '");
    type(dialog, "a", "b");
    dialog->replace_button->performClick();
    EXPECT_EQ(shownMessages(), std::vector<std::string>{"There are no windows open that this find and replace can be applied to."});
    closeDialog();
    testsupport::scriptedPrompts().reset();
}

}  // namespace replacetest
