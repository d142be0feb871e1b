// Event handling while a grabber recording runs takes at most one event every 5 ms, unless asked to
// skip the limit once; a presentation request is served once and only while none runs.
#include "app/capture_events.h"
#include "core/flags.h"
#include "core/time.h"
#include "model/capture/legacy_capture_state.h"
#include "support/environment.h"
#include "ui/windows/screen_updates.h"

#include <gtest/gtest.h>

namespace {

class CaptureEvents : public testing::Test {
protected:
    CaptureEvents() { g_CAPTURING = 1; }
    ~CaptureEvents() override
    {
        g_CAPTURING = 0;
        g_CAPTURING__dont_process_events = 0;
        g_skip_the_next___Handle_Event__Get_EVENT = 0;
        g_last_time_event_got_during_capture = 0;
    }
    testsupport::ScopedFakeClock clock_;
};

TEST_F(CaptureEvents, TakesOneEventPerFiveMillisecondsUnlessTheLimitIsSkipped)
{
    struct Case {
        const char* what;
        UInt8 skip;
        double gap;
        bool takesSecond;
    };
    const Case cases[] = {
        {"2 ms apart", 0, 0.002, false},
        {"6 ms apart", 0, 0.006, true},
        {"2 ms apart, limit skipped", 1, 0.002, true},
    };
    for (const Case& c : cases) {
        g_skip_the_next___Handle_Event__Get_EVENT = c.skip;
        clock_.advance(1);
        Handle_Event_during_capturing();
        const double first = g_last_time_event_got_during_capture;
        clock_.advance(first + c.gap - SecondsN());   // the first call's wait for its event counts
        Handle_Event_during_capturing();
        EXPECT_EQ(g_last_time_event_got_during_capture != first, c.takesSecond) << c.what;
    }
}

TEST_F(CaptureEvents, NothingIsTakenOutsideARecordingOrWhileItRefusesEvents)
{
    for (const bool refusing : {false, true}) {
        g_CAPTURING = refusing ? 1 : 0;
        g_CAPTURING__dont_process_events = refusing ? 1 : 0;
        clock_.advance(1);
        Handle_Event_during_capturing();
        EXPECT_EQ(g_last_time_event_got_during_capture, 0) << (refusing ? "refusing" : "not recording");
    }
}

TEST(FullScreenPresentationRequest, IsServedOnceAndOnlyWhileNoPresentationRuns)
{
    Enable_Screen_Updates(-1);
    g_FULL_SCREEN_PRESENTATION__present_front_movie_requested = 1;
    g_FULL_SCREEN__MOVIES_ON = 1;
    FULL_SCREEN_PRESENTATION__Present_Front_Movie_when_ready();
    EXPECT_EQ(g_FULL_SCREEN_PRESENTATION__present_front_movie_requested, 1) << "kept while a presentation runs";
    g_FULL_SCREEN__MOVIES_ON = 0;

    Disable_Screen_Updates(3);
    FULL_SCREEN_PRESENTATION__Present_Front_Movie_when_ready();
    EXPECT_EQ(g_FULL_SCREEN_PRESENTATION__present_front_movie_requested, 0);
    EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON, 0) << "no instance edit movie to present";
    EXPECT_EQ(g_remember_DisableScreenUpdates, 0) << "the disabled levels are undone";
}

}  // namespace
