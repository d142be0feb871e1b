// Stacking the movies of open timelines into one multi-angle movie, and aligning their play-heads
// by time or timecode, over timelines with blank movies in registered timeline windows.
#include "tests/support/environment.h"

#include "core/window_types.h"
#include "movie/movie_box.h"
#include "movie/spliced_tracks.h"
#include "movie/timecode.h"
#include "movie/user_data_text.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/media/reference_movie.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/play_head_alignment.h"
#include "timeline/documents/timeline_stacking.h"
#include "timeline/documents/window_closing.h"
#include "timeline/window/timeline_view.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/carbon_host_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr long kScale = 600;
constexpr OSType kPosition = 0x53505F50;   // 'SP_P'

// A movie of the given seconds at 600 units a second with one 160 x 120 video track per angle
// (angle positions 1 .. angles when there are several), each playing a media file that is gone.
QTMovie* blankMovie(const fs::path& path, double seconds, int angles)
{
    std::ofstream file(path);
    file << R"({"format": "Quillmatch reference movie", "version": 1, "timeScale": 600,)"
         << R"( "box": [0, 0, 120, 160], "userData": [], "tracks": [)";
    for (int angle = 0; angle < angles; ++angle)
        file << (angle ? "," : "") << R"({"mediaType": 1986618469, "sourceWidth": 160, "sourceHeight": 120,)"
             << R"( "layer": 0, "userData": [], "edits": [{"duration": )" << static_cast<long long>(seconds * kScale)
             << R"(, "source": "gone.mp4", "absoluteSource": "/nonexistent/gone.mp4", "stream": 0,)"
             << R"( "timeBase": [1, 600], "mediaStart": 0, "rate": 1}]})";
    file << "]}";
    file.close();
    Movie movie = nullptr;
    EXPECT_EQ(platform::media::ReadReferenceMovie(path.string(), &movie), noErr);
    const unsigned char id[] = {2, 'i', 'd'};
    if (angles > 1)
        for (int angle = 1; angle <= angles; ++angle)
            USER_DATA_TEXT__SPLICED_TRACKS__Set_SPLICED_TRACK_position_INFO(GetMovieIndTrack(movie, angle), angle, 2, 2, id);
    return new QTMovie(movie, "");
}

double trackNumber(Track track, OSType key)
{
    double value = 0;
    USER_DATA_TEXT__Get_Movie_Track_Text(track, key, &value);
    return value;
}

class TimelineStacking : public testing::Test {
protected:
    TimelineStacking() { platform::setScreenService(&screens_); }
    ~TimelineStacking() override
    {
        closeAll();
        platform::setScreenService(nullptr);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        testsupport::scriptedPrompts().reset();
    }

    void closeAll()
    {
        for (auto& opened : timelines_) {
            WINDOW_LIST_PRV__Remove_Window(opened->window_ref());
            DisposeWindow(opened->source_movie_window());
            DisposeWindow(opened->window_ref());
        }
        timelines_.clear();
        for (QTMovie* movie : movies_)
            CFRelease(movie);
        movies_.clear();
    }

    // A timeline window with a source movie of the given length standing at the play-head.
    Time_Line__& open(double seconds, double playhead, int angles = 1)
    {
        fs::create_directories(folder_);
        QTMovie* movie = seconds > 0 ? blankMovie(folder_ / ("m" + std::to_string(movies_.size()) + ".mov"), seconds, angles)
                                     : new QTMovie(NewMovie(0), "");
        movies_.push_back(movie);
        return attach(movie, playhead);
    }

    Time_Line__& attach(QTMovie* movie, double playhead)
    {
        auto timeline = std::make_unique<Time_Line__>();
        const Rect bounds{100, 100, 500, 900};
        timeline->set_window_ref(WINDOW__Create_Carbon_Host_Window(bounds, NSWindowStyleMaskTitled));
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline->set_source_movie_window(movieWindow);
        timeline->Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie);
        WINDOW_LIST_PRV__Add_Window(timeline->window_ref(), TIMELINE_WINDOW, timeline.get(), TIMELINE_WINDOW);
        timeline->Get_Source_Movie_Class()->timeline_window = timeline->window_ref();
        Initialise_Code_Instance_Attached_Movie_Times(*timeline);
        timelines_.push_back(std::move(timeline));
        setPlayhead(*timelines_.back(), playhead);
        return *timelines_.back();
    }

    static void setPlayhead(Time_Line__& timeline, double play)
    {
        double start = 0, end = timeline.Get_Source_Movie_or_Fake_Duration_secs();
        timeline.Set_Movie_Times(start, play, end, 0);
    }
    static double playhead(Time_Line__& timeline)
    {
        double start = 0, play = 0, end = 0;
        timeline.Get_Movie_Times(start, play, end);
        return play;
    }

    // The timelines as the walks see them, front to back.
    static std::vector<Time_Line__*> walk() { return TIMELINE_STACK__Timelines_with_source_movies(nullptr); }

    fs::path folder_ = fs::temp_directory_path() / ("qm_stacking_" + std::to_string(getpid()));
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    std::vector<std::unique_ptr<Time_Line__>> timelines_;
    std::vector<QTMovie*> movies_;
};

TEST_F(TimelineStacking, MovingAllPlayheadsNeverTakesOneBelowZero)
{
    const struct {
        double delta;
        double first, second;
    } cases[] = {{-5, 0, 7}, {4, 7, 14}, {-3, 0, 7}};
    for (const auto& c : cases) {
        Time_Line__& a = open(100, 3);
        Time_Line__& b = open(100, 10);
        TIMELINE_STACK__KQ_Increase_all_playheads_by(nullptr, c.delta);
        EXPECT_DOUBLE_EQ(playhead(a), c.first) << c.delta;
        EXPECT_DOUBLE_EQ(playhead(b), c.second) << c.delta;
        closeAll();
    }
}

TEST_F(TimelineStacking, RememberedViewsComeBackAndChooseTheExtremes)
{
    Time_Line__& a = open(400, 100);
    Time_Line__& b = open(200, 50);
    TIMELINE_STACK__Remember_playhead_secs_for_all_timelines_50210(nullptr);
    // Without timecodes the play-heads decide, whatever the flag.
    EXPECT_EQ(TIMELINE_STACK__KQ_get_timeline_with_SMALLEST_remembered_playhead_time(nullptr, true), b.window_ref());
    EXPECT_EQ(TIMELINE_STACK__KQ_get_timeline_with_LARGEST_remembered_playhead_time(nullptr, true), a.window_ref());
    TIMELINE_STACK__Set_All_Timeslines_to_zero(nullptr);
    EXPECT_EQ(playhead(a), 0);
    // Moving all so that the largest stands where it stood moves the other by as much.
    TIMELINE_STACK__KQ_offset_all_playheads_to_LARGEST_initial_playhead_time_50211(nullptr);
    EXPECT_DOUBLE_EQ(playhead(a), 100);
    EXPECT_DOUBLE_EQ(playhead(b), 100);
    TIMELINE_STACK__KQ_offset_all_playheads_to_initial_playhead_time_for_Nth_timeline_50211(nullptr, 0);
    EXPECT_DOUBLE_EQ(playhead(b), 100);   // the 0th timeline is none
    TIMELINE_STACK__RESTORE_playhead_secs_for_all_timelines_50210(nullptr);
    EXPECT_DOUBLE_EQ(playhead(a), 100);
    EXPECT_DOUBLE_EQ(playhead(b), 50);
}

TEST_F(TimelineStacking, PlayheadsNearTheEndRewind)
{
    Time_Line__& near = open(100, 99.95);
    Time_Line__& far = open(100, 99.8);
    Timelines__Check_to_see_if_any_timeline_cursors_are_Close_To_the_end_of_their_Movies__810();
    EXPECT_EQ(playhead(near), 0);
    EXPECT_DOUBLE_EQ(playhead(far), 99.8);
}

TEST_F(TimelineStacking, TheMinimumTimecodeIsDecidedByAMovieHeldAtItsStart)
{
    Time_Line__& early = open(100, 0);
    Time_Line__& late = open(100, 0);
    ASSERT_EQ(TIMECODE__Add_TimeCode_Track_To_Movie_50324(movies_[0], 3600), 0);
    ASSERT_EQ(TIMECODE__Add_TimeCode_Track_To_Movie_50324(movies_[1], 3610), 0);
    ASSERT_DOUBLE_EQ(TIMECODE__Get_Current_TimeCode_seconds_for_Movie(late.Get_Source_QuickTime_Movie()), 3610);
    KQ_Set_playheads_to_the_same_timecode_40818(nullptr, false);
    EXPECT_DOUBLE_EQ(playhead(early), 10);
    EXPECT_DOUBLE_EQ(playhead(late), 0);
    EXPECT_DOUBLE_EQ(TIMECODE__Get_Current_TimeCode_seconds_for_Movie(early.Get_Source_QuickTime_Movie()), 3610);
}

TEST_F(TimelineStacking, TheCommonStretchIsTheShortestRemainingOrTheChosenMovie)
{
    open(400, 100);
    open(200, 50);
    const struct {
        SInt32 endChoice;
        double duration;
    } cases[] = {{0, 150}, {1, walk()[0]->Get_Source_Movie_or_Fake_Duration_secs()},
                 {2, walk()[1]->Get_Source_Movie_or_Fake_Duration_secs()}};
    for (const auto& c : cases) {
        double duration = -1, width = 0, height = 0;
        long count = 0;
        Rect rect{};
        TIMELINE_STACK__KQCountMaximumNumberOfUniqueSplicedPositions(nullptr, duration, rect, width, height, count,
                                                                     c.endChoice);
        EXPECT_DOUBLE_EQ(duration, c.duration) << c.endChoice;
        EXPECT_EQ(count, 2) << c.endChoice;
        EXPECT_EQ(rect.right - rect.left, 160) << c.endChoice;
    }
}

TEST_F(TimelineStacking, EachTimelineEntersTheStackFromItsPlayhead)
{
    Time_Line__& a = open(400, 100);
    Time_Line__& b = open(200, 50);
    Time_Line__& stacked = open(0, 0);
    a.Add_Row();
    a.Set_Row_Name_cf(1, CFSTR("Kicks"), 1);
    a.Add_Instance(1, 130, 140, 0, 0);
    const SInt32 result = TIMELINE_STACK__Add_Open_Timelne_Movies_to_Created_Timeline_movie_y701(
        stacked.window_ref(), kStackStartAtPlayheads, kStackEndAtShortest, 0, kStackByPlayheads, 0);
    EXPECT_EQ(result, 0);
    EXPECT_DOUBLE_EQ(a.append_time_offset(), -100);
    EXPECT_DOUBLE_EQ(b.append_time_offset(), -50);
    EXPECT_DOUBLE_EQ(playhead(a), 100);   // views restored
    const Movie movie = stacked.Get_Source_QuickTime_Movie();
    EXPECT_EQ(GetMovieDuration(movie), 150 * kScale);
    ASSERT_EQ(GetMovieTrackCount(movie), 2);
    for (long index = 1; index <= 2; ++index) {
        const Track track = GetMovieIndTrack(movie, index);
        EXPECT_EQ(trackNumber(track, kPosition), index);
        EXPECT_EQ(trackNumber(track, 0x54454D50), 0) << "no temporary mark left";
    }

    Splice_Timelines___Add_Instances_from_all_open_Timelines_y701(stacked.window_ref());
    EXPECT_EQ(a.append_time_offset(), 0);
    ASSERT_GE(stacked.Number_Code_Rows(), 1);
    double start = 0, end = 0;
    SInt32 selected = 0;
    ASSERT_EQ(stacked.Get_Instance_Info(0, 1, 1, start, end, selected), 0);
    EXPECT_DOUBLE_EQ(start, 30);
    EXPECT_DOUBLE_EQ(end, 40);
}

TEST_F(TimelineStacking, AFourAngleMovieAndASingleOneMakeFivePositions)
{
    open(100, 0, 4);
    open(100, 0);
    Time_Line__& stacked = open(0, 0);
    ASSERT_EQ(TIMELINE_STACK__Add_Open_Timelne_Movies_to_Created_Timeline_movie_y701(stacked.window_ref(), 0, 0, 0, 0, 0),
              0);
    const Movie movie = stacked.Get_Source_QuickTime_Movie();
    ASSERT_EQ(GetMovieTrackCount(movie), 5);
    std::vector<double> positions;
    for (long index = 1; index <= 5; ++index)
        positions.push_back(trackNumber(GetMovieIndTrack(movie, index), kPosition));
    EXPECT_EQ(positions, (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(trackNumber(GetMovieIndTrack(movie, 1), 0x53505F48), 3);   // 'SP_H': 3 x 2
    EXPECT_EQ(trackNumber(GetMovieIndTrack(movie, 1), 0x53505F56), 2);
}

TEST_F(TimelineStacking, AStartChoiceCutsEveryMovieAtThatTimelinesPlayhead)
{
    open(400, 40);
    open(400, 30);
    open(400, 20);
    Time_Line__& stacked = open(0, 0);
    const std::vector<Time_Line__*> order = walk();   // stacked included
    std::vector<Time_Line__*> others;
    for (Time_Line__* timeline : order)
        if (timeline != &stacked)
            others.push_back(timeline);
    const double second = playhead(*others[1]);
    TIMELINE_STACK__Add_Open_Timelne_Movies_to_Created_Timeline_movie_y701(stacked.window_ref(), 2, 0, 0, 0, 0);
    for (Time_Line__* timeline : others)
        EXPECT_DOUBLE_EQ(timeline->append_time_offset(), second - playhead(*timeline));
}

TEST_F(TimelineStacking, AddingRefusesAMissingStackedTimelineOrMovie)
{
    open(100, 0);
    Time_Line__& noMovie = open(100, 0);
    noMovie.Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>();
    EXPECT_EQ(TIMELINE_STACK__Add_Open_Timelne_Movies_to_Created_Timeline_movie_y701(noMovie.window_ref(), 0, 0, 0, 0, 0),
              -2);
    EXPECT_EQ(TIMELINE_STACK__Add_Open_Timelne_Movies_to_Created_Timeline_movie_y701(nullptr, 0, 0, 0, 0, 0), -1);
}

TEST_F(TimelineStacking, TheCommandNeedsTwoTimelinesAndNeverRemovesAnOpenOrPackagedItem)
{
    auto& prompts = testsupport::scriptedPrompts();
    open(100, 0);
    prompts.queueAnswer(0);
    EXPECT_EQ(Stack_timeline_movies_y701(), 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "At least two timelines are required for this procedure.");
    EXPECT_TRUE(prompts.shownPanels().empty());

    Time_Line__& second = open(100, 0);
    const fs::path package = folder_ / "outer.WQpkg";
    const fs::path inside = package / "stack.WQpkg";
    fs::create_directories(inside);
    const fs::path openPackage = folder_ / "open.WQpkg";
    fs::create_directories(openPackage);
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((openPackage / "open.TLcodes").string())).get(),
        kCFURLPOSIXPathStyle, false));
    second.timeline_file().url_path_cf = CFStringCreateMutableCopy(nullptr, 0, CFURLGetString(url.get()));
    for (const fs::path& target : {inside, openPackage}) {
        prompts.reset();
        platform::SavePanelAnswer answer;
        answer.confirmed = true;
        answer.path = target.string();
        prompts.queueSavePanelAnswer(answer);
        prompts.queueAnswer(0);
        EXPECT_EQ(Stack_timeline_movies_y701(), -1) << target;
        EXPECT_TRUE(fs::exists(target)) << target;
        ASSERT_EQ(prompts.shown().size(), 1u) << target;
        EXPECT_EQ(prompts.shown()[0].alert.messageText, "The item to be replaced is open or inside a movie package.");
    }
}

TEST_F(TimelineStacking, TheCommandSavesAndOpensTheStackedTimelineInItsPackage)
{
    Time_Line__& a = open(400, 100);
    open(200, 50);
    a.Add_Row();
    a.Set_Row_Name_cf(1, CFSTR("Kicks"), 1);
    a.Add_Instance(1, 130, 140, 0, 0);
    const fs::path package = folder_ / "stacked timeline.WQpkg";
    auto& prompts = testsupport::scriptedPrompts();
    platform::SavePanelAnswer answer;
    answer.confirmed = true;
    answer.path = package.string();
    prompts.queueSavePanelAnswer(answer);
    EXPECT_EQ(Stack_timeline_movies_y701(), 0);
    EXPECT_EQ(prompts.unexpectedCount(), 0);
    ASSERT_EQ(prompts.shownPanels().size(), 1u);
    EXPECT_EQ(prompts.shownPanels()[0].request.accessory.size(), 5u);
    EXPECT_TRUE(fs::is_regular_file(package / "stacked timeline.TLcodes"));

    Time_Line__* stacked = nullptr;
    For_Each_Timeline([&](Time_Line__& timeline) {
        if (!stacked && timeline.window_ref() != a.window_ref() && timeline.Number_Code_Rows() == 1 &&
            timeline.Get_Source_QuickTime_Movie() && GetMovieTrackCount(timeline.Get_Source_QuickTime_Movie()) >= 2)
            stacked = &timeline;
    });
    ASSERT_NE(stacked, nullptr);
    double start = 0, end = 0;
    SInt32 selected = 0;
    ASSERT_EQ(stacked->Get_Instance_Info(0, 1, 1, start, end, selected), 0);
    EXPECT_DOUBLE_EQ(start, 30);
    EXPECT_EQ(a.append_time_offset(), 0);
    EXPECT_NE(TIMECODE__Get_First_TimeCode_track(stacked->Get_Source_QuickTime_Movie()), nullptr);
    EXPECT_EQ(TIMELINE__Close_Window_with_Save_Check(stacked->window_ref()), 1);
}

TEST(StackedMovieBox, OnlyABoxWiderThanTheLimitIsHalved)
{
    const struct {
        SInt16 width, height, widthAfter;
    } cases[] = {{1280, 720, 640}, {1000, 500, 1000}, {1001, 100, 500}};
    for (const auto& c : cases) {
        Movie movie = NewMovie(0);
        const Rect box{0, 0, c.height, c.width};
        SetMovieBox_(movie, &box);
        MOVIE_BOX__Halve_if_Wider_than(movie, 1000);
        Rect after{};
        GetMovieBox_(movie, &after);
        EXPECT_EQ(after.right - after.left, c.widthAfter) << c.width;
        EXPECT_EQ(after.left, 0) << c.width;
        DisposeMovie(movie);
    }
}

}  // namespace
