// The timeline note window: one per timeline, edits kept in the timeline as they are typed, the
// remembered rectangle, and the command without a timeline.
#include "tests/timeline/shown_timeline_fixture.h"

#include "core/window_types.h"
#include "platform/appkit/services/pasteboard.h"
#include "timeline/window/timeline_note_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/front_windows.h"

namespace {

int noteWindowCount()
{
    int count = 0;
    for (WindowRef w = Front_Window_Of_Type(BTW_EDIT_TL_NOTE_WINDOW); w; w = Get_Next_Window_Of_Type(w, BTW_EDIT_TL_NOTE_WINDOW))
        ++count;
    return count;
}

}  // namespace

class TimelineNoteWindow : public ShownTimelineTest {
protected:
    ~TimelineNoteWindow() override
    {
        while (WindowRef w = Front_Window_Of_Type(BTW_EDIT_TL_NOTE_WINDOW))
            NSWindow::fromWindowRef(w)->close();
    }
    Edit_Time_Line_Note_DClass* open()
    {
        EXPECT_EQ(Show_Time_Line_Notes(), 0);
        const Timeline_Window_State& state = timeline_->window_state();
        return Edit_Time_Line_Note_DClass::of(state.c_linked_edit_TL_Note_Window__NO_LONGER_USED_2011_08_29);
    }
    Rect bounds(WindowRef w) const
    {
        Rect r{};
        EXPECT_EQ(GetWindowBounds(w, kWindowContentRgn, &r), noErr);
        return r;
    }
};

TEST_F(TimelineNoteWindow, OpeningTwiceBringsTheSameWindowForward)
{
    timeline_->set_c_note_text(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Kick-off delayed")));
    Edit_Time_Line_Note_DClass* note = open();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(CFStringToUTF8(note->textView()->string()), "Kick-off delayed");
    EXPECT_TRUE(IsWindowVisible(note->window()));
    const CFRef<CFStringRef> title = CFRef<CFStringRef>::adopt(note->ribbonTitle());
    EXPECT_TRUE(CFEqual(title.get(), host_->title()));
    EXPECT_EQ(open(), note);
    EXPECT_EQ(noteWindowCount(), 1);
}

TEST_F(TimelineNoteWindow, EditsAreKeptWhileTheWindowIsOpenAndClosingRemembersItsPlace)
{
    Edit_Time_Line_Note_DClass* note = open();
    ASSERT_NE(note, nullptr);
    const WindowRef window = note->window();
    timeline_->set_changed_since_save(0);
    // What each change on screen does (the keys themselves reach the view only in the key window
    // of the toolkit, which earlier tests of this program may still hold).
    note->textView()->setString(CFSTR("as"));
    note->Copy_Text_To_Time_Line();
    ASSERT_NE(timeline_->c_note_text().get(), nullptr);
    EXPECT_EQ(CFStringToUTF8(timeline_->c_note_text().get()), "as");
    EXPECT_EQ(timeline_->changed_since_save(), 1);
    const Rect shown = bounds(window);
    NSWindow::fromWindowRef(window)->close();
    EXPECT_EQ(timeline_->window_state().c_linked_edit_TL_Note_Window__NO_LONGER_USED_2011_08_29, nullptr);
    EXPECT_EQ(timeline_->c_note_window_rect().left, shown.left);
    EXPECT_EQ(timeline_->c_note_window_rect().bottom, shown.bottom);
}

TEST_F(TimelineNoteWindow, ClosedWithoutEditsChangesNothing)
{
    Edit_Time_Line_Note_DClass* note = open();
    ASSERT_NE(note, nullptr);
    timeline_->set_changed_since_save(0);
    NSWindow::fromWindowRef(note->window())->close();
    EXPECT_EQ(timeline_->changed_since_save(), 0);
    EXPECT_EQ(timeline_->c_note_window_rect().left, timeline_->c_note_window_rect().right);
}

TEST_F(TimelineNoteWindow, ARememberedLowRectangleReopensFortyHigh)
{
    timeline_->set_c_note_window_rect(Rect{200, 300, 230, 700});
    Edit_Time_Line_Note_DClass* note = open();
    ASSERT_NE(note, nullptr);
    const Rect r = bounds(note->window());
    EXPECT_EQ(r.bottom - r.top, 40);
    EXPECT_EQ(r.right - r.left, 400);
}

TEST_F(TimelineNoteWindow, ClosingTheTimelineClosesItsNoteWindow)
{
    ASSERT_NE(open(), nullptr);
    delete timeline_;
    timeline_ = nullptr;
    EXPECT_EQ(noteWindowCount(), 0);
}

TEST(TimelineNoteCommand, WithoutATimelineWindowDoesNothing)
{
    EXPECT_EQ(Show_Time_Line_Notes(), -1);
}

TEST_F(TimelineNoteWindow, TheEditMenuCopiesCutsAndPastesWithinTheLengthLimit)
{
    Edit_Time_Line_Note_DClass* note = open();
    ASSERT_NE(note, nullptr);
    NSTextView* text = note->textView();
    text->setString(CFSTR("Penalty corner"));
    text->setSelectedRange(CFRangeMake(0, 7));
    NSPasteboard* clipboard = NSPasteboard::generalPasteboard();
    const auto clipboardText = [&] {
        return CFStringToUTF8(CFRef<CFStringRef>::adopt(clipboard->copyStringForType(NSPasteboardTypeString)).get());
    };

    note->Do_Copy();
    EXPECT_EQ(clipboardText(), "Penalty");
    timeline_->set_changed_since_save(0);
    note->Do_Cut();
    EXPECT_EQ(CFStringToUTF8(text->string()), " corner");
    EXPECT_EQ(timeline_->changed_since_save(), 1) << "the linked timeline is marked changed";
    text->setSelectedRange(CFRangeMake(7, 0));
    note->Do_Paste();
    EXPECT_EQ(CFStringToUTF8(text->string()), " cornerPenalty");

    const std::string longText(BASE_TEXT_Class::kMaximumTextLength - 3, 'x');
    text->setString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(longText)).get());
    note->Do_Paste();
    EXPECT_EQ(CFStringGetLength(text->string()), BASE_TEXT_Class::kMaximumTextLength - 3) << "past the limit only beeps";
}
