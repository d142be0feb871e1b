// A movie package holding several timelines offers them all in a window instead of opening one.
#include "documents/package_timelines_window.h"

#include "app/delegate_actions.h"
#include "tests/timeline/blank_movie.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/screen_service.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "support/timeline_documents.h"
#include "ui/windows/front_windows.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

CFRef<CFURLRef> fileURL(const fs::path& path, bool folder = false)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, folder));
}

std::string nameOf(CFURLRef url)
{
    const auto name = CFRef<CFStringRef>::adopt(CFURLCopyLastPathComponent(url));
    return CFStringToUTF8(name.get());
}

std::string frontTimelineName()
{
    const Time_Line__* front = Front_Timeline();
    if (!front || !front->timeline_file().url_path_cf)
        return {};
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, front->timeline_file().url_path_cf, nullptr));
    return nameOf(url.get());
}

class PackageTimelinesWindow : public testing::Test {
protected:
    PackageTimelinesWindow()
    {
        fs::remove_all(folder_);
        fs::create_directories(package_);
        platform::setScreenService(&screens_);
        CFRelease(Make_Blank_Movie(package_ / "Match.mov", 6000));
        for (const char* name : {"Alpha.TLcodes", "Beta.TLcodes", "Gamma.TLcodes"})
            testsupport::writeOneInstanceTimeline(package_ / name);
    }

    ~PackageTimelinesWindow() override
    {
        for (KQOpenTimelinesInPackageWindowController* controller : KQOpenTimelinesInPackageWindowController::openControllers())
            controller->finishUp();
        for (Time_Line__* timeline : testsupport::openTimelines())
            delete timeline;
        platform::setScreenService(nullptr);
        fs::remove_all(folder_);
    }

    // Opens the package as File > Open does and waits for its window to fill its list.
    KQOpenTimelinesInPackageWindowController* openPackage()
    {
        KQApplicationDelegateActions::shared()->openDocumentAtURL(fileURL(package_, true).get());
        const auto controllers = KQOpenTimelinesInPackageWindowController::openControllers();
        if (controllers.size() != 1)
            return nullptr;
        KQOpenTimelinesInPackageWindowController* controller = controllers.front();
        testsupport::runUntil([controller] { return controller->contentView() != nullptr; });
        return controller;
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 778)}}};
    const ScopedPreference autoSave_{CFSTR("Timeline"), CFSTR("auto_save_timeline_data"), false};
    const ScopedPreference grouping_{CFSTR("Timeline"), CFSTR("Group_timeline_and_movie_windows_v2"), false};
    fs::path folder_ = fs::temp_directory_path() / ("qm_package_timelines_" + std::to_string(getpid()));
    fs::path package_ = folder_ / "Match.ZBpkg";
};

TEST_F(PackageTimelinesWindow, ThreeTimelinesAreListedTopDownAndOpenedNone)
{
    KQOpenTimelinesInPackageWindowController* controller = openPackage();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(testsupport::openTimelines().empty()) << "the package offers its timelines instead of opening them";
    const auto rows = controller->contentView()->items();
    ASSERT_EQ(rows.size(), 3u);
    // Rows are added from the last timeline up: the first timeline lies at the top.
    EXPECT_EQ(nameOf(rows[0]->get_url()), "Gamma.TLcodes");
    EXPECT_EQ(nameOf(rows[2]->get_url()), "Alpha.TLcodes");
    for (size_t n = 0; n < rows.size(); ++n) {
        EXPECT_DOUBLE_EQ(rows[n]->frame().origin.y, 20.0 * static_cast<double>(n));
        EXPECT_DOUBLE_EQ(rows[n]->frame().size.height, 20.0);
    }
    EXPECT_DOUBLE_EQ(controller->contentView()->frame().size.height, 60.0);
    EXPECT_EQ(controller->scrollView()->scroll_disabled(), 1) << "a list that fits never scrolls";
}

TEST_F(PackageTimelinesWindow, OpenSelectedAsksForARowAndOpensOnlyTheSelectedOnes)
{
    KQOpenTimelinesInPackageWindowController* controller = openPackage();
    ASSERT_NE(controller, nullptr);
    auto rows = controller->contentView()->items();
    ASSERT_EQ(rows.size(), 3u);

    rows[1]->mouseDown(nullptr);
    rows[1]->mouseDown(nullptr);
    EXPECT_EQ(controller->count_selected_items(), 0) << "a row clicked twice is not selected";
    testsupport::scriptedPrompts().queueAnswer(0);
    controller->buttonOpenSelected();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Please select a timeline to open.");
    EXPECT_EQ(KQOpenTimelinesInPackageWindowController::openControllers().size(), 1u) << "the window stays";

    rows[0]->mouseDown(nullptr);   // Gamma
    rows[2]->mouseDown(nullptr);   // Alpha
    controller->buttonOpenSelected();
    EXPECT_TRUE(KQOpenTimelinesInPackageWindowController::openControllers().empty());
    ASSERT_EQ(testsupport::openTimelines().size(), 2u);
    EXPECT_EQ(frontTimelineName(), "Alpha.TLcodes") << "the top row opens last and ends in front";
}

TEST_F(PackageTimelinesWindow, OpenAllBringsAnOpenTimelineForwardInsteadOfOpeningACopy)
{
    KQOpenTimelinesInPackageWindowController* first = openPackage();
    ASSERT_NE(first, nullptr);
    first->contentView()->items()[1]->mouseDown(nullptr);   // Beta
    first->buttonOpenSelected();
    ASSERT_EQ(testsupport::openTimelines().size(), 1u);

    KQOpenTimelinesInPackageWindowController* second = openPackage();
    ASSERT_NE(second, nullptr);
    second->buttonOpenAll();
    EXPECT_EQ(testsupport::openTimelines().size(), 3u) << "Beta is not opened a second time";
    EXPECT_EQ(frontTimelineName(), "Alpha.TLcodes");
}

}  // namespace

namespace {

// A list that fits goes back to its top whenever any window moves or changes screen.
TEST_F(PackageTimelinesWindow, AListThatFitsReturnsToItsTopWhenAnyWindowMoves)
{
    KQOpenTimelinesInPackageWindowController* controller = openPackage();
    ASSERT_NE(controller, nullptr);
    openTimelinesContentView* content = controller->contentView();
    const CGFloat width = content->frame().size.width;
    content->setFrame(NSMakeRect(0, 0, width, 1000));   // taller than the list, so that it can move
    const auto atTop = [&] {
        const NSRect visible = controller->scrollView()->documentVisibleRect();
        return visible.origin.y + visible.size.height;
    };
    for (CFStringRef notice : {NSWindowDidMoveNotification, NSWindowDidChangeScreenNotification}) {
        controller->scrollView()->scrollDocumentRectToVisible(NSMakeRect(0, 0, width, 1));
        ASSERT_LT(atTop(), 1000);
        NSNotificationCenter::defaultCenter()->postNotificationName(notice, controller->window());
        EXPECT_DOUBLE_EQ(atTop(), 1000) << CFStringToUTF8(notice);
    }
}

}  // namespace
