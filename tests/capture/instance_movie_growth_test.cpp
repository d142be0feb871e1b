// Instance edit movies opened from a timeline grow with the timeline's movie while it is captured
// into; hidden ones and ones of other timelines are left.
#include "capture/instance_movie_growth.h"

#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "tests/timeline/movie_timeline_fixture.h"

#include <cmath>

namespace {

double secondsOf(QTTime time)
{
    return static_cast<double>(time.timeValue) / time.timeScale;
}

class InstanceMovieGrowth : public MovieTimelineTest {
protected:
    InstanceMovieGrowth() : MovieTimelineTest("instance_movie_growth")
    {
        rows(1);
        timeline.Add_Instance(1, 10, 20, 0, 0);
    }
    ~InstanceMovieGrowth() override
    {
        for (NSWindow* window : NSWindow::windows())
            if (Quick_Popup_Object(window->windowRef_()))
                window->close();
    }
    // The capture appends seconds to the timeline's movie.
    void capture(double seconds)
    {
        movie_->setEditable(true);
        movie_->insertSegmentOfMovie_timeRange_atTime(movie_, QTMakeTimeRange(QTMakeTime(0, 600), QTMakeTime(std::llround(seconds * 600), 600)),
                                                      movie_->duration());
    }
    Quick_Popup_Movie_class__* openEditMovie()
    {
        if (Open_Timeline_Instance_Edit_movie(timeline, 1, 1) != 0)
            return nullptr;
        Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
        if (popup)
            popup->Stop_Movie_this();
        return popup;
    }
};

TEST_F(InstanceMovieGrowth, WithoutAnEditMovieNothingIsTouched)
{
    capture(5);
    updateLinkedInstanceEditMovieDuration(timeline);
    EXPECT_EQ(movie_->selectionDuration().timeValue, 0);
}

TEST_F(InstanceMovieGrowth, AVisibleEditMovieCatchesUpOnceAndAHiddenOneWaits)
{
    Quick_Popup_Movie_class__* popup = openEditMovie();
    ASSERT_NE(popup, nullptr);
    ASSERT_NEAR(secondsOf(popup->qt_Movie_QP->duration()), 700, 0.01);
    capture(5);
    updateLinkedInstanceEditMovieDuration(timeline);
    EXPECT_NEAR(secondsOf(popup->qt_Movie_QP->duration()), 705, 0.01);
    EXPECT_NEAR(secondsOf(movie_->selectionStart()), 700, 0.01);   // the stretch appended
    EXPECT_NEAR(secondsOf(movie_->selectionDuration()), 5, 0.01);
    updateLinkedInstanceEditMovieDuration(timeline);   // already as long: unchanged
    EXPECT_NEAR(secondsOf(popup->qt_Movie_QP->duration()), 705, 0.01);

    popup->c_ns_Window_QP->orderOut();
    capture(3);
    updateLinkedInstanceEditMovieDuration(timeline);
    EXPECT_NEAR(secondsOf(popup->qt_Movie_QP->duration()), 705, 0.01);
    popup->c_ns_Window_QP->orderFront();
    updateLinkedInstanceEditMovieDuration(timeline);
    EXPECT_NEAR(secondsOf(popup->qt_Movie_QP->duration()), 708, 0.01);
}

TEST_F(InstanceMovieGrowth, AnotherTimelinesEditMovieIsLeft)
{
    Quick_Popup_Movie_class__* popup = openEditMovie();
    ASSERT_NE(popup, nullptr);
    popup->source_Window_Ref = nullptr;   // opened from another timeline
    capture(5);
    updateLinkedInstanceEditMovieDuration(timeline);
    EXPECT_NEAR(secondsOf(popup->qt_Movie_QP->duration()), 700, 0.01);
}

}  // namespace
