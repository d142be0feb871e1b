// Closing a timeline window: an unchanged timeline closes without a word, a changed one asks
// whether to save (Cancel keeps it and stops a quit, No closes it unsaved), the close box closes it
// through the event loop, and at quit a cancelled question stops the closing of the windows.
#include "core/files/file_paths.h"
#include "core/files_test_folder.h"
#include "core/flags.h"
#include "core/window_services.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "platform/appkit/views/window_edited.h"
#include "support/environment.h"
#include "support/timeline_documents.h"
#include "timeline/documents/complete_opening.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/all_timelines.h"
#include "timeline/documents/window_closing.h"
#include "ui/windows/front_window_closing.h"
#include "ui/windows/front_windows.h"

#include <gtest/gtest.h>

namespace {

constexpr int kYes = 0, kNo = 1, kCancel = 2;   // the buttons of the save question

class TimelineClosing : public ShownTimelineTest {
protected:
    ~TimelineClosing() override
    {
        if (!timelineAlive())
            timeline_ = nullptr;
        g_Done_so_QUIT = 0;
    }
    bool timelineAlive() const { return NSWindow::isLive(host_) && Class_TiLi(window_) == timeline_; }
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    std::string question() const { return "Do you wish to save changes to '" + CFStringToUTF8(host_->title()) + "'?"; }
};

TEST_F(TimelineClosing, AnUnchangedTimelineClosesWithoutAQuestion)
{
    timeline_->set_changed_since_save(0);
    EXPECT_EQ(WINDOW__Close_Dispose_Window(host_), 0);
    EXPECT_FALSE(timelineAlive());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(TimelineClosing, ATimelineBeingCombinedIntoStaysOpenWithoutAQuestion)
{
    timeline_->set_being_combined(1);
    EXPECT_EQ(WINDOW__Close_Dispose_Window(host_), 0);
    EXPECT_TRUE(timelineAlive());
    EXPECT_TRUE(prompts.shown().empty());
    timeline_->set_being_combined(0);
}

TEST_F(TimelineClosing, AChangedTimelineAsksCancelKeepsItAndNoClosesIt)
{
    ASSERT_TRUE(timeline_->changed_since_save());   // rows were added
    const std::string asked = question();
    g_Done_so_QUIT = 1;
    prompts.queueAnswer(kCancel);
    EXPECT_EQ(Close_Front_Window_s(), 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, asked);
    EXPECT_TRUE(timelineAlive());
    EXPECT_TRUE(host_->isVisible());
    EXPECT_EQ(g_Done_so_QUIT, 0) << "a quit in progress stops";
    EXPECT_EQ(timeline_->Number_Code_Rows(), 3);

    prompts.queueAnswer(kNo);
    EXPECT_EQ(Close_Front_Window_s(), 0);
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_TRUE(prompts.shownPanels().empty()) << "nothing is saved";
    EXPECT_FALSE(timelineAlive());
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST_F(TimelineClosing, ASaveThatIsCancelledKeepsTheWindow)
{
    prompts.queueAnswer(kYes);
    prompts.queueSavePanelAnswer({});   // the new timeline has no file: the save panel is cancelled
    EXPECT_EQ(TIMELINE__Close_Window_with_Save_Check(window_), 0);
    EXPECT_TRUE(timelineAlive());
    EXPECT_EQ(prompts.shownPanels().size(), 1u);
    EXPECT_TRUE(timeline_->changed_since_save());
}

TEST_F(TimelineClosing, TheCloseBoxClosesThroughTheEventLoop)
{
    EXPECT_TRUE(host_->styleMask() & NSWindowStyleMaskClosable);
    prompts.queueAnswer(kNo);
    host_->performClose();
    EXPECT_TRUE(timelineAlive()) << "the close waits for the event loop";
    EXPECT_TRUE(testsupport::runUntil([this] { return !NSWindow::isLive(host_); }, 5.0));
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(Front_Window_Of_Type(TIMELINE_WINDOW), nullptr);
}

TEST_F(TimelineClosing, AtQuitACancelledQuestionStopsTheClosing)
{
    NSWindow* other = nullptr;
    const WindowRef second = Create_new_TIMELINE_Window(0, other);
    ShowWindow(second);
    SelectWindow(second);
    Class_TiLi(second)->Add_Row();   // changed, and in front
    prompts.queueAnswer(kNo);       // the front timeline closes unsaved
    prompts.queueAnswer(kCancel);   // the one behind stays
    g_Done_so_QUIT = 1;
    NSApp_terminate___Save_Handle_Files_At_Quit_Message();
    EXPECT_EQ(g_Done_so_QUIT, 0);
    EXPECT_FALSE(NSWindow::isLive(other));
    EXPECT_TRUE(timelineAlive());
    EXPECT_TRUE(host_->isVisible());
    EXPECT_EQ(prompts.shown().size(), 2u);
}

// A timeline opened from its file: its window shows the edited mark once it changes, and File >
// Revert, offered only then, asks and on Yes opens the saved file again in its place; No keeps the
// changes.
TEST_F(TimelineClosing, AtQuitAPanelShownAsASheetIsEndedAndItsWindowStays)
{
    auto* panel = new NSWindow(NSMakeRect(0, 0, 200, 80), NSWindowStyleMaskTitled);
    host_->beginSheet(panel);
    WINDOW_LIST_PRV__Add_Window(panel, RECORDER_PANEL_WINDOW, nullptr, RECORDER_PANEL_WINDOW);
    g_Done_so_QUIT = 1;
    EXPECT_EQ(NSApp_terminate___Close_Window(panel), 0);   // the quit goes on
    EXPECT_EQ(host_->attachedSheet(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(timelineAlive());
    WINDOW_LIST_PRV__Remove_Window(panel);
    panel->close();
}

TEST(TimelineRevert, AnEditedTimelineShowsItAndRevertsToItsFile)
{
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 778)}}};
    platform::setScreenService(&screens);
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    files_test::TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "Match.TLcodes";
    testsupport::writeOneInstanceTimeline(path);
    FSRef file{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string())).get(), &file), 0);
    NSWindow* window = nullptr;
    ASSERT_EQ(Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&file, 0, &window), 0);
    ASSERT_NE(window, nullptr);
    Time_Line__* timeline = Class_TiLi(window->windowRef_());
    Show_Edited_State_of_ALL_Timelines();
    EXPECT_FALSE(NSWindow_isDocumentEdited(window));
    EXPECT_FALSE(TIMELINE__Can_Revert(window->windowRef_()));

    timeline->Add_Row();
    Show_Edited_State_of_ALL_Timelines();
    EXPECT_TRUE(NSWindow_isDocumentEdited(window));
    ASSERT_TRUE(TIMELINE__Can_Revert(window->windowRef_()));

    constexpr int kRevertYes = 0, kRevertNo = 1;
    prompts.queueAnswer(kRevertNo);
    EXPECT_EQ(TIMELINE__Revert_to_Saved(window->windowRef_()), 0);
    ASSERT_EQ(testsupport::openTimelines().size(), 1u);
    EXPECT_EQ(testsupport::openTimelines()[0]->Number_Code_Rows(), 2) << "No keeps the changes";

    prompts.queueAnswer(kRevertYes);
    EXPECT_EQ(TIMELINE__Revert_to_Saved(window->windowRef_()), 1);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_NE(prompts.shown()[1].alert.messageText.find("Match"), std::string::npos);
    const std::vector<Time_Line__*> open = testsupport::openTimelines();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->Number_Code_Rows(), 1) << "the saved file is open again";
    EXPECT_EQ(open[0]->changed_since_save(), 0);
    EXPECT_TRUE(prompts.shownPanels().empty()) << "nothing is saved";
    EXPECT_EQ(prompts.unexpectedCount(), 0);
    testsupport::closeTimelines();
    platform::setScreenService(nullptr);
}

}  // namespace
