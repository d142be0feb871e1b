#include "moviewindow/movie_action_filter.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/number.h"

#include "movie/movie_windows_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

double numberIn(CFDictionaryRef info, CFStringRef key)
{
    double value = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(info, key)), kCFNumberDoubleType, &value);
    return value;
}

class MovieActionFilter : public MovieWindowsTest {
protected:
    void SetUp() override
    {
        registerMovieDisplayActionFilter();
        tokens_.push_back(NSNotificationCenter::defaultCenter()->addObserver(
            NOTIFICATION__Movie_Play_State, nullptr, [this](const NSNotification& notice) {
                states_.push_back(CFStringToUTF8(static_cast<CFStringRef>(
                                      CFDictionaryGetValue(notice.userInfo(), CFSTR("Key_message")))) +
                                  " " + std::to_string(numberIn(notice.userInfo(), CFSTR("play_rate"))));
            }));
        tokens_.push_back(NSNotificationCenter::defaultCenter()->addObserver(
            NOTIFICATION__Front_Movie_Time, nullptr, [this](const NSNotification& notice) {
                times_.push_back({numberIn(notice.userInfo(), CFSTR("front_movie_time__seconds")),
                                  numberIn(notice.userInfo(), CFSTR("front_movie_time__proportion"))});
            }));
    }
    void TearDown() override
    {
        for (auto token : tokens_)
            NSNotificationCenter::defaultCenter()->removeObserver(token);
        g_suppress_PLAY_PAUSE_button_update_using_action_filter = 0;
        g_dont_do__my_Movie_Display_ActionFilter = 0;
        MovieWindowsTest::TearDown();
    }

    std::vector<std::string> states_;
    std::vector<std::pair<double, double>> times_;
    std::vector<NSNotificationCenter::Token> tokens_;
};

TEST_F(MovieActionFilter, StartingAndStoppingAMovieDisplaysMovieTellsItsPlayState)
{
    const CFRef<QTMovie*> movie = openMovie();
    showInDisplayWindow(movie.get());
    movie->setRate(2);
    movie->stop();
    setSeconds(movie.get(), 2);
    movie->setRate(-1);
    movie->stop();
    EXPECT_EQ(states_, (std::vector<std::string>{"PLAY 2.000000", "STOP 0.000000", "PLAY -1.000000", "STOP 0.000000"}));

    states_.clear();
    g_suppress_PLAY_PAUSE_button_update_using_action_filter = 1;
    movie->play();
    movie->stop();
    EXPECT_TRUE(states_.empty());

    const CFRef<QTMovie*> alone = openMovie();
    alone->play();
    alone->stop();
    EXPECT_TRUE(states_.empty()) << "a movie no movie display shows";
}

TEST_F(MovieActionFilter, OnlyTheFrontMovieWindowPostsItsTimeAndAStandingTimeSlowsDown)
{
    // The filter is off while the windows are set up, so that only the calls below post.
    g_dont_do__my_Movie_Display_ActionFilter = 1;
    const CFRef<QTMovie*> back = openMovie();
    Movie_Display_Class__* behind = showInDisplayWindow(back.get());
    const CFRef<QTMovie*> front = openMovie();
    Movie_Display_Class__* shown = showInDisplayWindow(front.get());
    setSeconds(front.get(), 1.5);
    NOTIFICATION__post_Front_Movie_Time_notification(behind->window_Ref_MD, mcActionGoToTime);
    EXPECT_TRUE(times_.empty());
    NOTIFICATION__post_Front_Movie_Time_notification(shown->window_Ref_MD, mcActionGoToTime);
    ASSERT_EQ(times_.size(), 1u);
    EXPECT_DOUBLE_EQ(times_[0].first, 1.5);
    EXPECT_DOUBLE_EQ(times_[0].second, 0.375);

    // Standing still: ten more at once, one that starts the half-second pause, then none.
    for (int i = 0; i < 13; ++i)
        NOTIFICATION__post_Front_Movie_Time_notification(shown->window_Ref_MD, 0);
    EXPECT_EQ(times_.size(), 12u);
    clock_.advance(0.6);
    NOTIFICATION__post_Front_Movie_Time_notification(shown->window_Ref_MD, 0);
    EXPECT_EQ(times_.size(), 13u);
    NOTIFICATION__post_Front_Movie_Time_notification(shown->window_Ref_MD, mcActionGoToTime);
    EXPECT_EQ(times_.size(), 14u) << "going to a time posts at once";
}

}  // namespace
