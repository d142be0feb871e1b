// The view of a timeline that records: without movie while the older capture records it follows
// the recorded length, and coding that grows the timeline asks for that at the next null event;
// with the HD recorder's movie it closes in on the live end a step at a time.
#include "model/services.h"
#include "tests/timeline/blank_movie.h"
#include "model/capture/legacy_capture_state.h"
#include "model/capture/recorder_state.h"
#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "support/scoped_preference.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/view_follow.h"
#include "timeline/window/window_change_observer.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/carbon_host_window.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

namespace {

class CaptureView : public testing::Test {
protected:
    CaptureView()
    {
        const Rect bounds{100, 100, 500, 900};
        timeline->set_window_ref(WINDOW__Create_Carbon_Host_Window(bounds, NSWindowStyleMaskTitled));
        timeline->set_ns_window(NSWindow::fromWindowRef(timeline->window_ref()));
        WINDOW_LIST_PRV__Add_Window(timeline->window_ref(), TIMELINE_WINDOW, timeline.get(), TIMELINE_WINDOW);
        timeline->ns_window()->orderFront();
        timeline->Add_Row();
        g_DO_Update_of_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING = false;
    }
    ~CaptureView() override
    {
        g_CAPTURING = 0;
        g_DO_Update_of_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING = false;
    }

    // The recorded length and the view (the play-head of a timeline without movie is the view start).
    void record(double length, double start, double end)
    {
        timeline->set_c_FAKE_Source_Movie_DURATION_secs(std::max(length, end));
        double play = start;
        timeline->Set_Movie_Times(start, play, end, 1);
        timeline->set_c_FAKE_Source_Movie_DURATION_secs(length);
    }

    std::pair<double, double> view()
    {
        double start = 0, play = 0, end = 0;
        timeline->Get_Movie_Times(start, play, end);
        return {start, end};
    }

    std::unique_ptr<Time_Line__> timeline = std::make_unique<Time_Line__>();
};

// The same window showing the HD recorder's 400 s movie (paused at 0), viewed whole.
class HDCaptureView : public CaptureView {
protected:
    HDCaptureView()
    {
        platform::setScreenService(&screens_);
        folder_ = std::filesystem::temp_directory_path() / ("qm_capture_view_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        qtMovie_ = Make_Blank_Movie(folder_ / "recording.mov", 400 * 600);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline->set_source_movie_window(movieWindow);
        timeline->Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(qtMovie_);
        Initialise_Code_Instance_Attached_Movie_Times(*timeline);
        record(400, 0, 400);
    }
    ~HDCaptureView() override
    {
        modelServices().captureTime = nullptr;
        DisposeWindow(timeline->source_movie_window());
        timeline.reset();
        CFRelease(qtMovie_);
        std::filesystem::remove_all(folder_);
        platform::setScreenService(nullptr);
    }

    void follow(int times)
    {
        for (int i = 0; i < times; ++i)
            MOVIE__VIEW__Set_Movie_Times_for_new_view__Capture_HD(*timeline, 0);
    }

    ScopedPreference zoom_{CFSTR("Capture"), CFSTR("zoom_timeline_during_capture")};
    ScopedPreference longest_{CFSTR("Capture"), CFSTR("max_update_time")};

private:
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    std::filesystem::path folder_;
    QTMovie* qtMovie_ = nullptr;
};

}  // namespace

TEST_F(CaptureView, TheViewEndsAtTheRecordedLength)
{
    struct Case {
        const char* what;
        bool capturing;
        bool zoomed;
        double start, end, recorded;
        double wantStart, wantEnd;
    };
    const Case cases[] = {
        {"the last 10 s", true, false, 5, 15, 40, 30, 40},
        {"a view from 0 keeps growing from 0", true, false, 0, 15, 40, 0, 40},
        {"a zoomed view keeps its width", true, true, 5, 25, 60, 40, 60},
        {"less than 10 s recorded", true, false, 2, 6, 6, 0, 6},
        {"nothing without a recording", false, false, 5, 15, 40, 5, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record(c.recorded, c.start, c.end);
        g_CAPTURING = c.capturing;
        timeline->window_state().c_user_has_zoomed = c.zoomed;
        g_DO_Update_of_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING = true;
        Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING(*timeline);
        EXPECT_EQ(view(), std::make_pair(c.wantStart, c.wantEnd));
        EXPECT_FALSE(g_DO_Update_of_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING);
    }
}

TEST_F(CaptureView, CodingDuringTheRecordingMovesTheViewAtTheNextNullEvent)
{
    TIMELINE_WINDOW__observe_timeline_changes();
    record(20, 5, 15);
    g_CAPTURING = 1;
    timeline->Add_Instance_From_Coding(1, 18, 30, false, {.older_capture_recording = true});
    EXPECT_EQ(view(), std::make_pair(5.0, 15.0));
    EXPECT_TRUE(g_DO_Update_of_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING);
    Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING();
    EXPECT_EQ(view(), std::make_pair(20.0, 30.0));
    EXPECT_FALSE(g_DO_Update_of_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING);

    // Coding inside the recorded length, or after the recording, asks for nothing.
    timeline->Add_Instance_From_Coding(1, 21, 25, false, {.older_capture_recording = true});
    g_CAPTURING = 0;
    timeline->Add_Instance_From_Coding(1, 30, 45, false, {});
    EXPECT_FALSE(g_DO_Update_of_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING);
}

TEST_F(HDCaptureView, TheViewClosesInOnTheLiveEnd)
{
    struct Case {
        bool zoom;
        double longestPart;
        double wantStart;
    };
    const Case cases[] = {
        {true, 10, 380},   // twice the longest part
        {true, 0, 100},    // 300 s when no part length is set
        {true, 1, 395},    // never under 5 s
        {false, 10, 0},    // without zoom the start stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", longest part " << c.longestPart);
        record(400, 0, 400);
        zoom_.setBool(c.zoom);
        longest_.setDouble(c.longestPart);
        follow(1);
        if (c.zoom)
            EXPECT_LT(view().first, c.wantStart);   // one step is not the whole way
        follow(100);
        EXPECT_NEAR(view().first, c.wantStart, 1e-6);
        EXPECT_EQ(view().second, 400);
    }
}

TEST_F(HDCaptureView, AViewScrolledBackStaysWhileTheRecordingGrows)
{
    zoom_.setBool(true);
    longest_.setDouble(10);
    modelServices().captureTime = [] { return 450.0; };
    record(400, 100, 200);
    follow(5);
    EXPECT_EQ(view(), std::make_pair(100.0, 200.0));
    EXPECT_EQ(timeline->c_FAKE_Source_Movie_DURATION_secs(), 450);
}
