// How a movie answers for the timeline it is linked to: its time less the timeline's offset, the
// view following a time set outside it, the instances as chapters, the selected instance at the
// current time and selecting an instance by its id.
#include "movie/movie_controller_additions.h"
#include "tests/timeline/movie_timeline_fixture.h"

#include "model/timeline/timeline_change.h"
#include "movie/movie_board.h"
#include "moviewindow/floating_controls.h"
#include "objects/timeline_wrappers.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "platform/media/movie_chapters.h"

#include "support/environment.h"
#include "support/cf_text.h"

#include <cmath>

using testsupport::cfText;

namespace {

using Additions = QTMovie_KQMovieControllerAdditions;

double secondsOf(QTTime time)
{
    double value = 0;
    QTGetTimeInterval(time, &value);
    return value;
}

}  // namespace

class MovieControllerAdditions : public MovieTimelineTest {
protected:
    MovieControllerAdditions() : MovieTimelineTest("controller_additions") {}

    void goTo(double seconds) { movie_->setCurrentTime(QTMakeTime(std::llround(seconds * 600), 600)); }

    void label(SInt32 row, SInt32 slot, const char* name)
    {
        const CFRef<CFStringRef> text = cfText(name);
        const void* element = text.get();
        const auto path = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &element, 1, &kCFTypeArrayCallBacks));
        timeline.XLABEL__Add_CF_Array(row, slot, nullptr, 1, 14, 0, path.get());
    }

    // Row 1 "Kick-off": 10-20 s (selected, labelled "Wide") and 40-50 s; row 2 "Pass": 10-12 s and
    // a deleted instance.
    void code()
    {
        rows(2);
        timeline.Set_Row_Name_cf(1, cfText("Kick-off").get(), 1);
        timeline.Set_Row_Name_cf(2, cfText("Pass").get(), 1);
        timeline.Add_Instance(1, 10, 20, 0, 0);
        timeline.Add_Instance(1, 40, 50, 0, 0);
        timeline.Add_Instance(2, 10, 12, 0, 0);
        timeline.Add_Instance(2, 60, 70, 0, 0);
        timeline.Get_instance_struct_Handle(2, 2)->start_time = kInstanceDeletedTime;
        label(1, 1, "Wide");
        timeline.Set_Instance_Selection(1, 1, 1);
    }
};

TEST_F(MovieControllerAdditions, TimesLessTheTimelineOffset)
{
    goTo(25);
    EXPECT_DOUBLE_EQ(secondsOf(Additions::kq_currentTime(movie_)), 25);
    timeline.set_movie_time_seconds_offset(10);
    EXPECT_DOUBLE_EQ(secondsOf(Additions::kq_currentTime(movie_)), 15);
    EXPECT_DOUBLE_EQ(secondsOf(Additions::kq_duration(movie_)), 690);
    EXPECT_EQ(Additions::kq_timelineOrFullScreen(movie_), &timeline);
    const CFRef<CFMutableDictionaryRef> document = KQTimelineWrapper::wrap(&timeline)->jsonDictionary();
    double companionTime = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(document.get(), CFSTR("movieTime"))), kCFNumberDoubleType,
                     &companionTime);
    EXPECT_DOUBLE_EQ(companionTime, 15) << "the companion is sent the time the timeline shows";
    // The offset is not applied to a time set.
    Additions::setKq_MovieTime(movie_, 12);
    EXPECT_NEAR(secondsOf(movie_->currentTime()), 12, 1e-6);
}

TEST_F(MovieControllerAdditions, ATimeOutsideTheViewMovesTheViewKeepingItsSpan)
{
    const struct {
        const char* what;
        double rate;
        double time;
        double start;
        double end;
    } cases[] = {
        {"inside the view", 1, 50, 0, 100},
        {"after the view, forward", 1, 300, 300, 400},
        {"after the view, backward", -1, 300, 200, 300},
    };
    for (const auto& c : cases) {
        view(0, 0, 100);
        SetMoviePreferredRate(movie_->quickTimeMovie(), X2Fix(c.rate));
        Additions::setKq_MovieTime(movie_, c.time);
        double start = 0, play = 0, end = 0;
        timeline.Get_Movie_Times(start, play, end);
        EXPECT_NEAR(start, c.start, 1e-3) << c.what;
        EXPECT_NEAR(end, c.end, 1e-3) << c.what;
        EXPECT_NEAR(secondsOf(movie_->currentTime()), c.time, 1e-3) << c.what;
    }
    SetMoviePreferredRate(movie_->quickTimeMovie(), X2Fix(1));
}

TEST_F(MovieControllerAdditions, TheVisibleInstancesAreChaptersByStartThenRow)
{
    EXPECT_TRUE(Additions::kq_chapters(movie_).empty());
    code();
    const std::vector<KQMovieChapter> chapters = Additions::kq_chapters(movie_);
    ASSERT_EQ(chapters.size(), 3u);
    const struct {
        double start;
        double end;
        const char* name;
    } expected[] = {{10, 20, "1 Kick-off, Wide"}, {10, 12, "2 Pass"}, {40, 50, "1 Kick-off"}};
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        EXPECT_EQ(chapters[i].start, expected[i].start) << i;
        EXPECT_EQ(chapters[i].end, expected[i].end) << i;
        EXPECT_EQ(chapters[i].name, expected[i].name) << i;
        EXPECT_FALSE(chapters[i].uniqueID.empty()) << i;
    }
    EXPECT_NE(chapters[0].uniqueID, chapters[2].uniqueID);
}

TEST_F(MovieControllerAdditions, TheMoviesOwnChaptersNeedTheTimelinesInstances)
{
    const Movie movie = movie_->quickTimeMovie();
    ASSERT_EQ(AddMovieChapterTrack(movie, {{0, 600, "Start"}, {600 * 5, 600, "Later"}}), noErr);
    EXPECT_TRUE(Additions::kq_chapters(movie_).empty());
    EXPECT_EQ(Additions::kq_ownChapters(movie_).size(), 2u);
    code();
    const std::vector<KQMovieChapter> chapters = Additions::kq_chapters(movie_);
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[1].name, "Later");
    EXPECT_EQ(chapters[1].start, 5);
}

TEST_F(MovieControllerAdditions, TheSelectedInstanceAboutTheCurrentTime)
{
    code();
    const std::string id = Additions::kq_chapters(movie_)[0].uniqueID;
    const struct {
        double time;
        bool found;
    } cases[] = {{9.995, true}, {15, true}, {20.005, true}, {20.01, false}, {9.98, false}, {45, false}};
    for (const auto& c : cases) {
        goTo(c.time);
        EXPECT_EQ(Additions::kq_lastSelectedUniqueIDsAtCurrentTime(movie_), c.found ? id : std::string()) << c.time;
    }
}

TEST_F(MovieControllerAdditions, SelectingAnIdSelectsExactlyThatInstance)
{
    code();
    const std::vector<KQMovieChapter> chapters = Additions::kq_chapters(movie_);
    Additions::kq_selectUniqueID(movie_, chapters[2].uniqueID);
    EXPECT_EQ(timeline.Get_Instance_Selection(1, 1), 0);
    EXPECT_NE(timeline.Get_Instance_Selection(1, 2), 0);
    EXPECT_EQ(timeline.Get_Instance_Selection(2, 1), 0);
    goTo(45);
    EXPECT_EQ(Additions::kq_lastSelectedUniqueIDsAtCurrentTime(movie_), chapters[2].uniqueID);
}

TEST_F(MovieControllerAdditions, TheFloatingControlsTakeTheChaptersOfInstancesCodedLater)
{
    const auto controls = CFRef<KQMovieFloatingControlsViewController*>::adopt(new KQMovieFloatingControlsViewController);
    controls->view();
    controls->setBoard(KQMovieBoard::nonCachedMovieBoardWithQTMovie(movie_));
    EXPECT_FALSE(controls->hasChapters());
    code();
    timeline.set_ns_window(NSWindow::fromWindowRef(timeline.window_ref()));   // timelines with a window announce changes
    timeline.Note_Change(kTimelineChangeInstances);
    EXPECT_TRUE(testsupport::runUntil([&] { return controls->hasChapters(); }, 5));
    EXPECT_EQ(controls->chapterCount(), 3);
    controls->setBoard(nullptr);
}
