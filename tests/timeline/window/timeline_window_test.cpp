// Making timeline windows: their place, type and object, and a timeline file opened into one.
#include "timeline/window/timeline_window.h"

#include "app/delegate_actions.h"
#include "core/files/file_paths.h"
#include "core/window_types.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/toolbox/quickdraw.h"
#include "support/environment.h"
#include "timeline/documents/complete_opening.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/rows_on_screen.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class TimelineWindowCreation : public testing::Test {
protected:
    TimelineWindowCreation() { platform::setScreenService(&screens_); }
    ~TimelineWindowCreation() override
    {
        if (window_)
            delete Class_TiLi(window_);
        platform::setScreenService(nullptr);
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    WindowRef window_ = nullptr;
};

}  // namespace

TEST_F(TimelineWindowCreation, ANewWindowTakesTheBottomStripOfTheMainScreen)
{
    NSWindow* host = nullptr;
    window_ = Create_new_TIMELINE_Window(0, host);
    ASSERT_NE(window_, nullptr);
    EXPECT_NE(host, nullptr);
    EXPECT_EQ(windowType_F(window_), TIMELINE_WINDOW);
    Time_Line__* timeline = Class_TiLi(window_);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->window_ref(), window_);

    Rect bounds{};
    EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &bounds), noErr);
    const Rect available = Get_Available_Window_Position_Rect_Main_Screen();
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.right, 800);
    EXPECT_EQ(bounds.bottom, available.bottom - 10);
    EXPECT_EQ(bounds.bottom - bounds.top, 90);
    EXPECT_EQ(host->contentMinSize().width, 500) << "the user resizes it no smaller";
    EXPECT_EQ(host->contentMinSize().height, 180);
}

TEST_F(TimelineWindowCreation, ATimelineFileOpensIntoANewWindowAndDraws)
{
    const fs::path folder = fs::temp_directory_path() / ("qm_tlwindow_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "Match.TLcodes";
    fs::copy_file(fs::path(QUILL_FIXTURES_DIR) / "legacy_timelines" / "version_10_full.txt", file,
                  fs::copy_options::overwrite_existing);
    FSRef ref{};
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file.string()));
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(path.get(), &ref), 0);

    NSWindow* opened = nullptr;
    ASSERT_EQ(Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&ref, 0, &opened), 0);
    ASSERT_NE(opened, nullptr);
    window_ = opened->windowRef_();
    Time_Line__* timeline = Class_TiLi(window_);
    ASSERT_NE(timeline, nullptr);
    ASSERT_GT(timeline->Number_Code_Rows(), 0);
    EXPECT_EQ(timeline->view_start(), 0);
    EXPECT_EQ(timeline->view_end(), timeline->Get_Source_Movie_or_Fake_Duration_secs());

    // Some instance of row 1 is drawn in its row's shade.
    SizeWindow(window_, 800, 300, false);
    Update_window(*timeline);
    SetPortWindowPort(window_);
    Rect strip;
    Get_Line_Rect_Instances(*timeline, 1, strip);
    int painted = 0;
    for (SInt16 h = strip.left; h < strip.right; ++h) {
        RGBColor colour{};
        GetCPixel(h, static_cast<SInt16>((strip.top + strip.bottom) / 2), &colour);
        painted += colour.red < 65000 || colour.green < 65000 || colour.blue < 65000;
    }
    EXPECT_GT(painted, 0);
    fs::remove_all(folder);
}

TEST_F(TimelineWindowCreation, OpeningADocumentRoutesTimelineFilesToATimelineWindow)
{
    const fs::path folder = fs::temp_directory_path() / ("qm_tlopen_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "Match.TLcodes";
    fs::copy_file(fs::path(QUILL_FIXTURES_DIR) / "legacy_timelines" / "version_10_full.txt", file,
                  fs::copy_options::overwrite_existing);
    auto& prompts = testsupport::scriptedPrompts();
    const std::size_t before = prompts.shown().size();

    const auto missing = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder / "Gone.TLcodes").string())).get(),
        kCFURLPOSIXPathStyle, false));
    KQApplicationDelegateActions::shared()->openDocumentAtURL(missing.get());
    EXPECT_EQ(Front_Window_Of_Type(TIMELINE_WINDOW), nullptr);
    EXPECT_EQ(prompts.shown().size(), before + 1) << "a timeline that cannot be read is told";

    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file.string())).get(), kCFURLPOSIXPathStyle, false));
    KQApplicationDelegateActions::shared()->openDocumentAtURL(url.get());
    window_ = Front_Window_Of_Type(TIMELINE_WINDOW);
    ASSERT_NE(window_, nullptr);
    EXPECT_GT(Class_TiLi(window_)->Number_Code_Rows(), 0);
    EXPECT_EQ(prompts.shown().size(), before + 1);
    fs::remove_all(folder);
}

TEST_F(TimelineWindowCreation, AFileThatCannotBeReadLeavesNoWindow)
{
    FSRef ref{};
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("/nonexistent/Match.TLcodes"));
    FILE__Copy_NSString_to_FSRef(path.get(), &ref);
    EXPECT_EQ(Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&ref, 0), kTimelineFileNotRead);
    EXPECT_EQ(Front_Window_Of_Type(TIMELINE_WINDOW), nullptr);
}
