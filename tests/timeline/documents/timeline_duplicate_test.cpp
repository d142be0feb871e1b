// The copy of a timeline with its own movie in memory: the toolbar's "new timeline" button.
#include "core/window_services.h"
#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/media/movie.h"
#include "support/environment.h"
#include "tests/timeline/blank_movie.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "tests/timeline/visible_times.h"
#include "timeline/documents/timeline_duplicate.h"
#include "timeline/window/timeline_view.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_order.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

double movieSeconds(Movie movie)
{
    return static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
}

}  // namespace

class TimelineDuplicate : public ShownTimelineTest {
protected:
    TimelineDuplicate()
    {
        fs::create_directories(folder_);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline_->set_source_movie_window(movieWindow);
        timeline_->Get_Source_Movie_Class()->qt_movie =
            CFRef<QTMovie*>::adopt(Make_Blank_Movie(folder_ / "source.mov", 36000));   // 60 s
        Initialise_Code_Instance_Attached_Movie_Times(*timeline_);
        std::ignore = SetWindowTitleWithCFString(window_, CFSTR("Match 1"));
        timeline_->Set_Row_Name_cf(1, CFSTR("Pass"), 1);
        timeline_->Set_Row_Name_cf(2, CFSTR("Shot"), 1);
        select(timeline_->Add_Instance(1, 10, 20, 0, 0), 1);
        timeline_->Add_Instance(1, 30, 40, 0, 0);
        timeline_->Add_Instance(2, 5, 6, 0, 0);
    }
    ~TimelineDuplicate() override
    {
        for (WindowRef copy : copies_)
            if (copy && IsValidWindowPtr(copy)) {
                Time_Line__* timeline = Class_TiLi(copy);
                DisposeWindow(timeline->source_movie_window());
                delete timeline;
            }
        DisposeWindow(timeline_->source_movie_window());
        fs::remove_all(folder_);
    }

    void select(SInt32 instance, SInt32 row) { timeline_->Get_instance_struct_Handle(row, instance)->selected = 1; }
    WindowRef duplicate(SInt32 show)
    {
        const WindowRef copy = TIMELINE__Duplicate_Timeline_and_source_movie_in_memory__905(window_, show, 1);
        copies_.push_back(copy);
        return copy;
    }

    fs::path folder_ = fs::temp_directory_path() / ("qm_timeline_duplicate_" + std::to_string(getpid()));
    std::vector<WindowRef> copies_;
};

TEST_F(TimelineDuplicate, TheCopyHoldsTheSelectedInstancesAndAMovieOfItsOwn)
{
    const WindowRef copyWindow = duplicate(0);
    ASSERT_NE(copyWindow, nullptr);
    Time_Line__* copy = Class_TiLi(copyWindow);
    ASSERT_EQ(copy->Number_Code_Rows(), 1) << "only the row holding a selected instance";
    EXPECT_EQ(CFStringToUTF8(copy->Get_Row_Name_cfStr_Ptr(1)), "Pass");
    EXPECT_EQ(visibleInstanceTimes(*copy, 1), (InstanceTimes{{10, 20}}));
    EXPECT_EQ(copy->changed_since_save(), 0);
    EXPECT_FALSE(IsWindowVisible(copyWindow)) << "the hidden copy stays hidden";
    EXPECT_EQ(NSWindow___from_ANY_WindowRef(copyWindow)->alphaValue(), 0);

    const Movie copied = copy->Get_Source_QuickTime_Movie();
    const Movie source = timeline_->Get_Source_QuickTime_Movie();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, source);
    EXPECT_DOUBLE_EQ(movieSeconds(copied), 60);
    EXPECT_DOUBLE_EQ(copy->movie_duration(), 60);

    copy->Set_Instance_Times(1, 1, 11, 12, 0);
    EXPECT_EQ(copy->Cut_Timeline(0, 5), 0);
    EXPECT_EQ(visibleInstanceTimes(*timeline_, 1), (InstanceTimes{{10, 20}, {30, 40}})) << "the source's instances stay";
    EXPECT_DOUBLE_EQ(movieSeconds(source), 60) << "the source movie stays";
    EXPECT_DOUBLE_EQ(movieSeconds(copied), 55);
}

TEST_F(TimelineDuplicate, ATimelineWithoutAMovieMakesNoCopy)
{
    DisposeWindow(timeline_->source_movie_window());
    timeline_->set_source_movie_window(nullptr);
    const SInt32 timelines = Count_Windows_of_Type(TIMELINE_WINDOW);
    EXPECT_EQ(duplicate(1), nullptr);
    EXPECT_EQ(KQTimelineDuplicateTimeline(host_), nullptr);
    EXPECT_EQ(Count_Windows_of_Type(TIMELINE_WINDOW), timelines);
}

TEST_F(TimelineDuplicate, TheToolbarCopyIsTitledAsACopyAndShownInFrontShortlyAfter)
{
    NSWindow* host = timeline_->createADuplicateTimelineFromSelectedInstances();
    ASSERT_NE(host, nullptr);
    const WindowRef copyWindow = host->windowRef_();
    copies_.push_back(copyWindow);
    const Time_Line__* copy = Class_TiLi(copyWindow);
    EXPECT_EQ(CFStringToUTF8(host->title()), "Match 1 copy");
    EXPECT_EQ(copy->created_by_copying(), 1);
    EXPECT_EQ(copy->changed_since_save(), 1);
    EXPECT_EQ(host->alphaValue(), 0);

    ASSERT_TRUE(testsupport::runUntil([&] { return host->alphaValue() == 1.0; }, 2.0));
    EXPECT_TRUE(IsWindowVisible(copyWindow));
    EXPECT_EQ(Front_Window_Of_Type(TIMELINE_WINDOW), copyWindow);
    EXPECT_TRUE(IsWindowVisible(copy->source_movie_window()));
}
