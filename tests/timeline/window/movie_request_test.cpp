#include "model/capture/legacy_capture_state.h"
#include "model/timeline/time_line.h"
#include "timeline/window/movie_request.h"

#include <gtest/gtest.h>

namespace {

class MovieRequest : public testing::Test {
protected:
    // The program's maker comes back afterwards, for the tests that follow in this program.
    ~MovieRequest() override
    {
        timeline::setMovieMaker(std::move(programMaker));
        g_CAPTURING = 0;
    }

    timeline::MovieMaker programMaker = timeline::setMovieMaker({});

    Time_Line__ timeline;
    int made = 0;
    NSWindow* const shownWindow = reinterpret_cast<NSWindow*>(&made);
};

TEST_F(MovieRequest, TheMakerGetsTheSourceAndTheAnswerIsItsWindow)
{
    CFStringRef told = nullptr;
    timeline::setMovieMaker([&](Time_Line__& asked, CFStringRef source) {
        EXPECT_EQ(&asked, &timeline);
        told = source;
        ++made;
        return shownWindow;
    });
    EXPECT_EQ(timeline.Handle_Click_in_MAKE_MOVIE_button(CFSTR("matrix")), shownWindow);
    EXPECT_TRUE(CFEqual(told, CFSTR("matrix")));
    EXPECT_EQ(timeline.Handle_Click_in_MAKE_MOVIE_button(), 0);
    EXPECT_EQ(told, nullptr);
    EXPECT_EQ(made, 2);
}

TEST_F(MovieRequest, NothingIsMadeWhileCapturingOrWhileARequestRuns)
{
    NSWindow* nested = shownWindow;
    timeline::setMovieMaker([&](Time_Line__& asked, CFStringRef) {
        ++made;
        nested = asked.Handle_Click_in_MAKE_MOVIE_button(CFSTR("timeline"));
        return shownWindow;
    });
    g_CAPTURING = 1;
    EXPECT_EQ(timeline.Handle_Click_in_MAKE_MOVIE_button(CFSTR("timeline")), nullptr);
    EXPECT_EQ(made, 0);
    g_CAPTURING = 0;
    EXPECT_EQ(timeline.Handle_Click_in_MAKE_MOVIE_button(CFSTR("timeline")), shownWindow);
    EXPECT_EQ(nested, nullptr);
    EXPECT_EQ(made, 1);
    // The guard is cleared afterwards.
    EXPECT_EQ(timeline.Handle_Click_in_MAKE_MOVIE_button(CFSTR("timeline")), shownWindow);
}

}  // namespace
