// The instance text window: typing writes the free text into the instance the window was opened
// for, found again by its unique id after the timeline changed, and stops when it is gone.
#include "moviemaking/organiser/instance_text_window.h"

#include "core/window_types.h"
#include "movie/organiser_services.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using String = CFRef<CFStringRef>;

String utf8String(const std::string& text) { return String::adopt(CFStringCreateWithUTF8(text)); }

std::string utf8(CFStringRef text) { return text ? CFStringToUTF8(text) : std::string("<none>"); }

constexpr UInt16 kKeyA = 0x00;
constexpr UInt16 kKeyS = 0x01;
constexpr UInt16 kKeyDelete = 0x33;

class InstanceTextWindowTest : public testing::Test {
protected:
    InstanceTextWindowTest()
    {
        const Rect bounds{50, 50, 450, 850};
        WindowRef createdWindow = nullptr;
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &createdWindow), noErr);
        timeline.set_window_ref(createdWindow);
        WINDOW_LIST_PRV__Add_Window(timeline.window_ref(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
        while (timeline.Number_Code_Rows() < 4)
            timeline.Add_Row();
    }

    instance_STRUCT& instance(SInt32 row, double start, const char* text = nullptr, bool selected = false)
    {
        const SInt32 n = timeline.Add_Instance(row, start, start + 5, 0, 0);
        instance_STRUCT& record = *timeline.Get_instance_struct_Handle(row, n);
        record.selected = selected;
        if (text)
            record.free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, utf8String(text).get()));
        return record;
    }

    // Opens the window for the selected instance and clears the timeline's change mark.
    MLTE_Edit_INSTANCE_class__* open()
    {
        Handle_StartUP_Edit_MLTE_TEXT_Instance_Window(timeline.window_ref());
        timeline.set_changed_since_save(0);
        return MLTE_Edit_INSTANCE_class__::of(Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW));
    }

    static void type(UInt16 key, UInt32 modifiers = 0) { ASSERT_TRUE(platform::injectKeyStroke(key, modifiers)); }

    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();   // emptied before each test
    Time_Line__ timeline;   // closes its instance text windows when destroyed
};

TEST_F(InstanceTextWindowTest, TypingWritesTheTextIntoTheSelectedInstance)
{
    instance(2, 10, "other");
    instance_STRUCT& noted = instance(2, 40, nullptr, true);
    MLTE_Edit_INSTANCE_class__* edit = open();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(utf8(edit->textView()->string()), "");

    type(kKeyA);
    type(kKeyS);
    EXPECT_EQ(utf8(noted.free_text.get()), "as");
    EXPECT_EQ(timeline.changed_since_save(), 1);
    EXPECT_EQ(utf8(timeline.Get_instance_struct_Handle(2, 1)->free_text.get()), "other");

    type(kKeyDelete);
    type(kKeyDelete);
    ASSERT_NE(noted.free_text.get(), nullptr) << "an emptied text stays an empty string";
    EXPECT_EQ(utf8(noted.free_text.get()), "");
}

TEST_F(InstanceTextWindowTest, ShowsTheFreeTextAndOpensOneWindowPerInstance)
{
    instance(3, 20, "Corner kick", true);
    MLTE_Edit_INSTANCE_class__* edit = open();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(utf8(edit->textView()->string()), "Corner kick");
    EXPECT_EQ(open(), edit);
    EXPECT_EQ(Get_Next_Window_Of_Type(edit->window(), FREE_TEXT_EDIT_WINDOW), nullptr);
}

TEST_F(InstanceTextWindowTest, NoSelectedInstanceOpensNothing)
{
    instance(1, 20, "x");
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "Please select an instance.");
}

TEST_F(InstanceTextWindowTest, AnEqualTextLeavesTheInstanceAlone)
{
    instance_STRUCT& noted = instance(1, 20, "Ab", true);
    MLTE_Edit_INSTANCE_class__* edit = open();
    ASSERT_NE(edit, nullptr);
    CFMutableStringRef before = noted.free_text.get();
    edit->textView()->setString(utf8String("Ab").get());
    EXPECT_EQ(edit->Copy_TXNObject_to_Linked_Instance_CFString(), 0);
    EXPECT_EQ(noted.free_text.get(), before);
    EXPECT_EQ(timeline.changed_since_save(), 0);

    edit->textView()->setString(utf8String("ab").get());
    EXPECT_EQ(edit->Copy_TXNObject_to_Linked_Instance_CFString(), 0);
    EXPECT_EQ(utf8(noted.free_text.get()), "ab");
    EXPECT_EQ(timeline.changed_since_save(), 1);
}

TEST_F(InstanceTextWindowTest, FollowsItsInstanceWhenRowsAndInstancesMove)
{
    instance_STRUCT& noted = instance(2, 40, "mine", true);
    instance(3, 10, "row three");
    MLTE_Edit_INSTANCE_class__* edit = open();
    ASSERT_NE(edit, nullptr);
    instance(2, 5, "earlier");
    timeline.Sort_Row_Instances_by_start_time(2);   // the noted instance becomes number 2
    ASSERT_EQ(timeline.Move_Row_To(2, 4), 0);       // and its row number 4

    type(kKeyA);
    EXPECT_EQ(utf8(noted.free_text.get()), "amine");
    SInt32 row = 0;
    SInt32 number = 0;
    timeline.Get_Instance_Position(&noted, row, number);
    EXPECT_EQ(edit->c_linked_row, row);
    EXPECT_EQ(edit->c_linked_instance, number);
    for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r) {
        for (SInt32 i = 1; const instance_STRUCT* other = timeline.Get_instance_struct_Handle(r, i); ++i) {
            if (other != &noted) {
                EXPECT_NE(utf8(other->free_text.get()), "amine");
            }
        }
    }
}

TEST_F(InstanceTextWindowTest, StopsWritingWhenItsInstanceIsDeleted)
{
    instance_STRUCT& noted = instance(2, 40, "mine", true);
    instance_STRUCT& neighbour = instance(2, 60, "next");
    MLTE_Edit_INSTANCE_class__* edit = open();
    ASSERT_NE(edit, nullptr);
    timeline.Delete_Instance(2, 1, 0);

    type(kKeyA);
    EXPECT_EQ(utf8(noted.free_text.get()), "mine");
    EXPECT_EQ(utf8(neighbour.free_text.get()), "next");
    EXPECT_EQ(edit->c_linked_row, 0);
    EXPECT_EQ(edit->c_linked_instance, 0);
    EXPECT_EQ(timeline.changed_since_save(), 0);
}

TEST_F(InstanceTextWindowTest, StopsWritingWhenItsTimelineIsGone)
{
    instance_STRUCT& noted = instance(1, 40, "mine", true);
    MLTE_Edit_INSTANCE_class__* edit = open();
    ASSERT_NE(edit, nullptr);
    WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
    EXPECT_EQ(edit->Copy_TXNObject_to_Linked_Instance_CFString(), -1);
    EXPECT_EQ(utf8(noted.free_text.get()), "mine");
    WINDOW_LIST_PRV__Add_Window(timeline.window_ref(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
}

TEST_F(InstanceTextWindowTest, ClosesWithItsTimeline)
{
    auto other = std::make_unique<Time_Line__>();
    const Rect bounds{60, 60, 300, 500};
    WindowRef createdWindow = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &createdWindow), noErr);
    other->set_window_ref(createdWindow);
    WINDOW_LIST_PRV__Add_Window(other->window_ref(), TIMELINE_WINDOW, other.get(), TIMELINE_WINDOW);
    other->Add_Row();
    other->Get_instance_struct_Handle(1, other->Add_Instance(1, 0, 5, 0, 0))->selected = 1;
    Handle_StartUP_Edit_MLTE_TEXT_Instance_Window(other->window_ref());
    ASSERT_NE(Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW), nullptr);
    other.reset();
    EXPECT_EQ(Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW), nullptr);
}

TEST_F(InstanceTextWindowTest, TheFrontWindowFollowsTheSelection)
{
    instance_STRUCT& first = instance(1, 10, "first", true);
    instance_STRUCT& second = instance(3, 30, "second");
    EXPECT_EQ(FREE_TEXT__Switch_Front_Edit_Window_To_first_selected_instance__y706(timeline.window_ref()), 0)
        << "no window open: nothing to switch";
    EXPECT_EQ(Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW), nullptr);

    MLTE_Edit_INSTANCE_class__* edit = open();
    ASSERT_NE(edit, nullptr);
    first.selected = 0;
    EXPECT_EQ(FREE_TEXT__Switch_Front_Edit_Window_To_first_selected_instance__y706(timeline.window_ref()), -1)
        << "nothing selected";
    second.selected = 1;
    ASSERT_EQ(FREE_TEXT__Switch_Front_Edit_Window_To_first_selected_instance__y706(timeline.window_ref()), 0);
    MLTE_Edit_INSTANCE_class__* now = MLTE_Edit_INSTANCE_class__::of(Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(utf8(now->textView()->string()), "second");
    EXPECT_EQ(utf8(NSWindow::fromWindowRef(now->window())->title()), "Edit instance 3, 1");
    EXPECT_EQ(Get_Next_Window_Of_Type(now->window(), FREE_TEXT_EDIT_WINDOW), nullptr) << "the first one was replaced";
    EXPECT_EQ(utf8(first.free_text.get()), "first");
}

}  // namespace
