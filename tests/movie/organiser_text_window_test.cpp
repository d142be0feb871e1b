// The instance text window of organiser clips: opened from the ribbon, writing to the clip it was
// opened for wherever that clip goes, refusing a deleted one, following TAB, closing with the
// organiser.
#include "app/event_sending.h"
#include "core/files/file_paths.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "documents/document_saving.h"
#include "moviemaking/organiser/instance_text_window.h"
#include "moviemaking/organiser/organiser_window.h"
#include "movie/organiser_services.h"
#include "platform/appkit/application.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/views/view.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "tests/timeline/scripted_drag.h"
#include "ui/windows/front_windows.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr UInt16 kKeyA = 0x00;
constexpr UInt16 kKeyS = 0x01;
constexpr UInt16 kTabKey = 48;

std::string utf8(CFStringRef text) { return text ? CFStringToUTF8(text) : std::string("<none>"); }

CFRef<CFMutableStringRef> mutableText(const char* text)
{
    const auto made = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, made.get()));
}

// An organiser with two rows: clips "a1", "a2" in row 1 and "b1" in row 2 (their free texts).
class OrganiserTextWindowTest : public testing::Test {
protected:
    OrganiserTextWindowTest()
    {
        NSApplication__::install();
        window_ = Create_new_Movie_Organiser({60, 20, 460, 780}, 1);
        organiser_ = Movie_Organiser_Window__::of(window_);
        addRow({"a1", "a2"});
        addRow({"b1"});
        organiser_->Calculate_maximum_time_for_all_instances_in_a_row();
        SelectWindow(window_);
    }
    ~OrganiserTextWindowTest() override
    {
        if (IsValidWindowPtr(window_)) {
            organiser_->c_needs_saving = 0;
            WINDOW__Close_Dispose_Window(window_);
        }
    }

    void addRow(const std::vector<const char*>& texts)
    {
        ROW_movie_organiser* r = organiser_->Get_Row(organiser_->Add_Row_Item());
        for (const char* text : texts) {
            const SInt32 clip = r->Add_Instance();
            r->Set_Instance_Times(clip, clip, clip + 1.0);
            r->Get_Instance(clip)->c_intance_free_text_cfStr = mutableText(text);
        }
    }
    INSTANCE_class_Movie_Organiser& clip(SInt32 row, SInt32 n) { return *organiser_->Get_Instance(row, n); }
    std::string text(SInt32 row, SInt32 n) { return utf8(clip(row, n).c_intance_free_text_cfStr.get()); }

    // Selects the clip alone and opens its window as the note button does; clears the change mark.
    MLTE_Edit_INSTANCE_class__* open(SInt32 row, SInt32 n)
    {
        organiser_->Deselect_All_Instances();
        organiser_->Set_Instance_Selection(row, n, 1);
        Handle_StartUP_Edit_MLTE_TEXT_Instance_Window(window_);
        organiser_->c_needs_saving = 0;
        return MLTE_Edit_INSTANCE_class__::of(Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW));
    }
    static void type(UInt16 key, UInt32 modifiers = 0) { ASSERT_TRUE(platform::injectKeyStroke(key, modifiers)); }
    static SInt32 editWindowCount()
    {
        SInt32 count = 0;
        for (WindowRef w = Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW); w; w = Get_Next_Window_Of_Type(w, FREE_TEXT_EDIT_WINDOW))
            ++count;
        return count;
    }

    testsupport::ScopedFakeClock clock_;
    ScriptedDrag input_;
    WindowRef window_ = nullptr;
    Movie_Organiser_Window__* organiser_ = nullptr;
};

TEST_F(OrganiserTextWindowTest, NoteButtonOpensATextViewOfTheClipAndTypingWritesItBack)
{
    organiser_->Set_Instance_Selection(1, 2, 1);
    const Rect button = Get_Button_Rect(window_, MOVIE_ORGANISER_BUTTON_EDIT_INSTANCE_NOTE);
    Rect content{};
    EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
    platform::injectMouseClick({static_cast<SInt16>(content.top + (button.top + button.bottom) / 2),
                                static_cast<SInt16>(content.left + (button.left + button.right) / 2)},
                               0);
    MLTE_Edit_INSTANCE_class__* edit = MLTE_Edit_INSTANCE_class__::of(Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW));
    ASSERT_NE(edit, nullptr);
    NSWindow* host = NSWindow::fromWindowRef(edit->window());
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(utf8(host->title()), "Edit instance 1, 2");
    NSView* root = NSWindow_contentView(host);
    ASSERT_NE(root, nullptr);
    const std::vector<NSView*> expected{edit->infoLine(0), edit->infoLine(1), edit->infoLine(2), edit->textView()};
    EXPECT_EQ(root->subviews(), expected);
    EXPECT_LE(edit->textView()->frame().origin.y + edit->textView()->frame().size.height,
              edit->infoLine(2)->frame().origin.y)
        << "the text lies below the information box";
    EXPECT_TRUE(edit->textView()->isEditable());
    EXPECT_EQ(utf8(edit->textView()->string()), "a2");
    const auto infoLines = [edit] {
        return std::vector<std::string>{utf8(edit->infoLine(0)->stringValue()), utf8(edit->infoLine(1)->stringValue()),
                                        utf8(edit->infoLine(2)->stringValue())};
    };
    organiser_->Set_Row_Name_cf(1, CFSTR("Attack"));
    edit->Draw_row_and_instance_info_in_Ribbon();
    EXPECT_EQ(infoLines(), (std::vector<std::string>{"Note for: " + utf8(NSWindow::fromWindowRef(window_)->title()),
                                                     "Row: Attack,  2nd instance.", "Characters: 2   Lines: 1"}));
    organiser_->c_needs_saving = 0;

    type(kKeyS);
    EXPECT_EQ(text(1, 2), utf8(edit->textView()->string()));
    EXPECT_EQ(text(1, 2).size(), 3u);
    EXPECT_EQ(organiser_->c_needs_saving, 1);
    EXPECT_EQ(text(1, 1), "a1");
    EXPECT_EQ(text(2, 1), "b1");

    // Typed with Option: the window changes, the clip waits for the next plain keystroke.
    const std::string typed = text(1, 2);
    type(kKeyA, optionKey);
    EXPECT_EQ(text(1, 2), typed);
    type(kKeyS);
    EXPECT_EQ(text(1, 2), utf8(edit->textView()->string()));
    EXPECT_EQ(text(1, 2).size(), 5u);
    EXPECT_EQ(infoLines()[2], "Characters: 5   Lines: 1");
    EXPECT_EQ(open(1, 2), edit) << "one window per clip";
    EXPECT_EQ(editWindowCount(), 1);
}

TEST_F(OrganiserTextWindowTest, WritesToItsClipWhereverItMovedAndRefusesADeletedOne)
{
    MLTE_Edit_INSTANCE_class__* edit = open(1, 1);
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(organiser_->Move_Instance_from_to_after(1, 1, 2, 1), 0);   // now clip 2 of row 2
    edit->textView()->setString(mutableText("moved").get());
    EXPECT_EQ(edit->Copy_TXNObject_to_Linked_Instance_CFString(), 0);
    EXPECT_EQ(text(2, 2), "moved");
    EXPECT_EQ((std::vector<SInt32>{edit->c_linked_row, edit->c_linked_instance}), (std::vector<SInt32>{2, 2}));
    EXPECT_EQ(text(1, 1), "a2");
    EXPECT_EQ(text(2, 1), "b1");

    organiser_->Deselect_All_Instances();
    organiser_->Set_Instance_Selection(2, 2, 1);
    ASSERT_EQ(organiser_->Selected_Instances__Delete(), 1);
    organiser_->c_needs_saving = 0;
    edit->textView()->setString(mutableText("lost").get());
    EXPECT_EQ(edit->Copy_TXNObject_to_Linked_Instance_CFString(), -1);
    EXPECT_EQ((std::vector<std::string>{text(1, 1), text(2, 1)}), (std::vector<std::string>{"a2", "b1"}));
    EXPECT_EQ(organiser_->c_needs_saving, 0);
    EXPECT_EQ(edit->c_linked_row, 0);
}

TEST_F(OrganiserTextWindowTest, TabMovesTheFrontNoteWindowToTheNextClipInItsPlace)
{
    MLTE_Edit_INSTANCE_class__* first = open(1, 1);
    ASSERT_NE(first, nullptr);
    const NSRect frame = NSWindow::fromWindowRef(first->window())->frame();
    SelectWindow(window_);
    type(kTabKey);
    ASSERT_EQ(editWindowCount(), 1);
    MLTE_Edit_INSTANCE_class__* next = MLTE_Edit_INSTANCE_class__::of(Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(utf8(next->textView()->string()), "a2");
    EXPECT_EQ((std::vector<SInt32>{next->c_linked_row, next->c_linked_instance}), (std::vector<SInt32>{1, 2}));
    const NSRect now = NSWindow::fromWindowRef(next->window())->frame();
    EXPECT_EQ((std::vector<CGFloat>{now.origin.x, now.origin.y, now.size.width, now.size.height}),
              (std::vector<CGFloat>{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height}));
    EXPECT_EQ(FrontWindow(), window_) << "the organiser keeps the front place";
}

TEST_F(OrganiserTextWindowTest, ClosingTheOrganiserClosesItsNoteWindows)
{
    ASSERT_NE(open(1, 1), nullptr);
    ASSERT_NE(open(2, 1), nullptr);
    ASSERT_EQ(editWindowCount(), 2);
    organiser_->c_needs_saving = 0;
    WINDOW__Close_Dispose_Window(window_);
    EXPECT_EQ(editWindowCount(), 0);
}

TEST_F(OrganiserTextWindowTest, ATypedNoteIsSavedWithTheOrganiserAndReadBack)
{
    MLTE_Edit_INSTANCE_class__* edit = open(2, 1);
    ASSERT_NE(edit, nullptr);
    type(kKeyA);
    const std::string note = text(2, 1);
    ASSERT_EQ(note.size(), 3u);

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quillmatch-notes-" + std::to_string(getpid()) + ".GZmOrg");
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, file.string()});
    SelectWindow(window_);
    ASSERT_EQ(Do_Save_and_Save_As(1, true), 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(organiser_->c_needs_saving, 0);
    WINDOW__Close_Dispose_Window(window_);
    EXPECT_EQ(editWindowCount(), 0);

    FSRef ref{};
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file.string()));
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(path.get(), &ref), 0);
    window_ = Open_Movie_Organiser_File(&ref);
    ASSERT_NE(window_, nullptr);
    organiser_ = Movie_Organiser_Window__::of(window_);
    EXPECT_EQ(text(2, 1), note);
    EXPECT_EQ(text(1, 2), "a2");
    std::filesystem::remove(file);
}

}  // namespace
