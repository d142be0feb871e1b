// Multi-angle movies: the grid tables, the layout of angles from the stored layout, moving and
// zooming angles, the layout read back from a saved movie, and two movie windows stacked into one
// movie whose picture shows both angles side by side.
#include "core/drawing_host.h"
#include "core/flags.h"
#include "movie/angles.h"
#include "movie/movie_board.h"
#include "moviemaking/export/segment_insertion.h"
#include "movie/media_info.h"
#include "movie/movie_resize.h"
#include "movie/overlapping_tracks.h"
#include "movie/spliced_tracks.h"
#include "movie/user_data_text.h"
#include "moviewindow/angle_drag.h"
#include "moviewindow/angle_presenting.h"
#include "moviewindow/angle_zoom.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "moviewindow/instance_edit/instance_movie_stacking.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/movie_resizing.h"
#include "moviewindow/movie_window_sizes.h"
#include "moviewindow/multiview_hotkeys.h"
#include "moviewindow/source/source_movie_storing.h"
#include "moviewindow/track_arrangement.h"
#include "movie/zoom_marks.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/reference_movie.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "support/shown_windows.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kRed = std::string(QUILL_FIXTURES_DIR) + "/movies/angle_red.mov";
const std::string kBlue = std::string(QUILL_FIXTURES_DIR) + "/movies/angle_blue.mov";
constexpr SInt16 kWidth = 64;
constexpr SInt16 kHeight = 48;
constexpr OSType kZoom = 0x5A4F4F4D;      // 'ZOOM'
constexpr OSType kClapper = 0x5A4F4F43;   // 'ZOOC'
constexpr OSType kPosition = 0x53505F50;  // 'SP_P'

CFRef<QTMovie*> openMovie(const std::string& path)
{
    Movie movie = nullptr;
    EXPECT_EQ(NewMovieFromPath(path, &movie), noErr);
    return CFRef<QTMovie*>::adopt(new QTMovie(movie, path));
}

Rect boundsOf(Track track)
{
    Rect bounds{};
    Get_Track_Bounds_Rect(track, &bounds);
    return bounds;
}

std::pair<SInt16, SInt16> topLeft(Track track)
{
    const Rect bounds = boundsOf(track);
    return {bounds.top, bounds.left};
}

Track videoTrack(Movie movie, long n)
{
    long seen = 0;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index)
        if (Track track = GetMovieIndTrack(movie, index); GetTrackMediaType(track) == VideoMediaType && ++seen == n)
            return track;
    return nullptr;
}

SInt32 markOf(Track track, OSType key)
{
    double value = 0;
    USER_DATA_TEXT__Get_Movie_Track_Text(track, key, &value);
    return static_cast<SInt32>(value);
}

// The key's marks of the first n video tracks, in track order.
std::vector<SInt32> marksOf(Movie movie, OSType key, long n)
{
    std::vector<SInt32> marks;
    for (long index = 1; index <= n; ++index)
        marks.push_back(markOf(videoTrack(movie, index), key));
    return marks;
}

Point at(int v, int h)
{
    return Point{static_cast<SInt16>(v), static_cast<SInt16>(h)};
}

void setMarks(Movie movie, OSType key, const std::vector<SInt32>& marks)
{
    for (std::size_t index = 0; index < marks.size(); ++index)
        USER_DATA_TEXT__Set_Movie_Track_Text(videoTrack(movie, static_cast<long>(index) + 1), key, marks[index]);
}

class MultiAngleTest : public testing::Test {
protected:
    // A movie whose angles are the files in order, each at its own position, in the chosen grid.
    static CFRef<QTMovie*> stacked(const std::vector<std::string>& files)
    {
        auto movie = CFRef<QTMovie*>::adopt(new QTMovie(NewMovie(0), ""));
        SInt32 position = 0;
        for (const std::string& file : files) {
            const CFRef<QTMovie*> source = openMovie(file);
            const Movie from = source.get()->quickTimeMovie();
            SInt32 created = 0;
            Track last = nullptr;
            EXPECT_EQ(MOVIE_TRACKS__Copy__All_Tracks_Type_from_Movie_A_to_Movie_B___v1(
                          from, movie.get()->quickTimeMovie(), VideoMediaType, 0, GetMovieDuration(from), 0, Rect{},
                          &last, 1, ++position, 1, 1, &created, MOVIE_TRACKS__ALL_POSITIONS_ONE_NUMBER),
                      0);
        }
        TRACK_ARRANGEMENT__SetSuitableHorizontalAndVerticalMaximumTrackPositionsGiveTotalNumberOfTracks(movie.get());
        EXPECT_EQ(MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(movie.get(), nullptr), 0);
        return movie;
    }
};

TEST(MultiAngleGrid, GridsForNumbersOfAngles)
{
    const struct {
        SInt32 n, across, down;
    } chosen[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 1}, {4, 2, 2}, {5, 3, 2}, {7, 4, 2}, {10, 5, 2}, {11, 4, 3},
                  {16, 4, 4}, {20, 5, 4}, {21, 4, 6}, {25, 5, 6}, {100, 10, 11}};
    for (const auto& row : chosen) {
        SInt32 across = 0, down = 0;
        TRACK_ARRANGEMENT__Grid_for_Number_of_Positions(row.n, &across, &down);
        EXPECT_EQ(std::make_pair(across, down), std::make_pair(row.across, row.down)) << row.n << " positions";
    }
    const struct {
        long n, across, down;
    } stackedGrids[] = {{1, 1, 1}, {3, 3, 1}, {4, 2, 2}, {7, 3, 3}, {8, 4, 2}, {10, 5, 2}, {13, 5, 3}, {16, 6, 3}};
    for (const auto& row : stackedGrids) {
        long across = 0, down = 0;
        EXPECT_EQ(Get_Vertical_Frames_given_total_number_of_movies(row.n, across, down), 0);
        EXPECT_EQ(std::make_pair(across, down), std::make_pair(row.across, row.down)) << row.n << " movies";
    }
    long across = 7, down = 7;
    EXPECT_EQ(Get_Vertical_Frames_given_total_number_of_movies(0, across, down), -1);
    EXPECT_EQ(across + down, 0);
}

TEST(MultiAngleGrid, ArrangementMenuItems)
{
    EXPECT_TRUE(TRACK_ARRANGEMENT__Menu_Items_for_Number_of_SPLICED_Tracks(1).empty());
    EXPECT_EQ(TRACK_ARRANGEMENT__Menu_Items_for_Number_of_SPLICED_Tracks(4),
              (std::vector<std::string>{"1 x 4", "2 x 2", "4 x 1"}));
    EXPECT_EQ(TRACK_ARRANGEMENT__Menu_Items_for_Number_of_SPLICED_Tracks(10).size(), 6u);
    EXPECT_EQ(TRACK_ARRANGEMENT__Menu_Items_for_Number_of_SPLICED_Tracks(13),
              std::vector<std::string>{"menu choices not defined"});
}

TEST_F(MultiAngleTest, TwoAnglesLieSideBySideInTheirCells)
{
    const CFRef<QTMovie*> movie = stacked({kRed, kBlue});
    const Movie quickTime = movie.get()->quickTimeMovie();
    EXPECT_EQ(stringOfAnglesAlignment(movie.get()), "2 x 1");
    EXPECT_EQ(KQNumAngles(movie.get()), 2u);
    SInt32 cellWidth = 0, cellHeight = 0;
    USER_DATA_TEXT__Get_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(quickTime, &cellWidth, &cellHeight);
    EXPECT_EQ(std::make_pair(cellWidth, cellHeight), std::make_pair(SInt32{kWidth}, SInt32{kHeight}));
    EXPECT_EQ(topLeft(videoTrack(quickTime, 1)), std::make_pair(SInt16{0}, SInt16{0}));
    EXPECT_EQ(topLeft(videoTrack(quickTime, 2)), std::make_pair(SInt16{0}, kWidth));
    Rect natural{};
    GetMovieNaturalBoundsRect(quickTime, &natural);
    EXPECT_EQ(std::make_pair(natural.right, natural.bottom), std::make_pair(SInt16{2 * kWidth}, kHeight));

    EXPECT_EQ(KQVideoTracksAtAngle(movie.get(), 2), std::vector<Track>{videoTrack(quickTime, 2)});
    EXPECT_TRUE(KQVideoTracksAtAngle(movie.get(), 0).empty());
    Rect full{};
    USER_DATA_TEXT__Calculate_FULL_SIZE_Track_Rect_from_user_data(quickTime, 2, &full);
    EXPECT_EQ(std::make_pair(full.left, full.right), std::make_pair(kWidth, SInt16{2 * kWidth}));

    // The arrangement "1 x 2" puts the second angle under the first.
    TRACK_ARRANGEMENT__Process_menu_response_for_track_Arrangement("1 x 2", movie.get(), false, nullptr);
    EXPECT_EQ(stringOfAnglesAlignment(movie.get()), "1 x 2");
    EXPECT_EQ(topLeft(videoTrack(quickTime, 2)), std::make_pair(kHeight, SInt16{0}));
    // A title that is no arrangement changes nothing.
    TRACK_ARRANGEMENT__Process_menu_response_for_track_Arrangement("menu choices not defined", movie.get(), false,
                                                                   nullptr);
    EXPECT_EQ(stringOfAnglesAlignment(movie.get()), "1 x 2");
}

TEST_F(MultiAngleTest, BoardGivesTheAnglesAndTheBoardOfOne)
{
    const CFRef<QTMovie*> movie = stacked({kRed, kBlue});
    const CFRef<KQMovieBoard*> board = CFRef<KQMovieBoard*>::adopt(new KQMovieBoard(movie.get()));
    EXPECT_EQ(board.get()->angleCount(), 2u);
    EXPECT_EQ(board.get()->visibleAngles(), 2u);
    EXPECT_EQ(board.get()->zoomAngle(), 0u);
    KQMovieBoard* blue = board.get()->movieWithAngle(2);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->angleCount(), 1u);
    EXPECT_EQ(KQMovieBoard::cachedMovieBoardWithQTMovie(blue->movie()), blue);
    testing::internal::CaptureStderr();
    EXPECT_EQ(board.get()->movieWithAngle(0), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("movieAngle >= 1"), std::string::npos);
}

TEST(MovieBoardChapters, RequestsGoToTheDelegateWhileItIsSet)
{
    struct Recorder : KQMovieBoardChapterDelegate {
        std::string heard;
        void movieBoardGoToPreviousChapter(KQMovieBoard*) override { heard += "<"; }
        void movieBoardGoToNextChapter(KQMovieBoard*) override { heard += ">"; }
    } recorder;
    const auto movie = CFRef<QTMovie*>::adopt(new QTMovie(NewMovie(0), ""));
    const CFRef<KQMovieBoard*> board = CFRef<KQMovieBoard*>::adopt(new KQMovieBoard(movie.get()));
    board.get()->goToNextChapter();   // no delegate: nothing
    board.get()->setChapterDelegate(&recorder);
    board.get()->goToNextChapter();
    board.get()->goToPreviousChapter();
    board.get()->setChapterDelegate(nullptr);
    board.get()->goToNextChapter();
    EXPECT_EQ(recorder.heard, "><");
}

TEST_F(MultiAngleTest, MovieOfOneAngleHoldsThatAngleAlone)
{
    const CFRef<QTMovie*> movie = stacked({kRed, kBlue});
    EXPECT_EQ(KQMovieWithAngle(movie.get(), 0), nullptr);
    QTMovie* blue = KQMovieWithAngle(movie.get(), 2);
    ASSERT_NE(blue, nullptr);
    const Movie quickTime = blue->quickTimeMovie();
    ASSERT_EQ(GetMovieTrackCount(quickTime), 1);
    const Track track = GetMovieIndTrack(quickTime, 1);
    EXPECT_EQ(GetTrackDataRefPath(track, 1), std::filesystem::canonical(kBlue).string());
    EXPECT_TRUE(GetTrackEnabled(track));
    EXPECT_EQ(topLeft(track), std::make_pair(SInt16{0}, SInt16{0}));
    EXPECT_EQ(KQNumAngles(blue), 1u);
    EXPECT_NEAR(static_cast<double>(GetMovieDuration(quickTime)) / GetMovieTimeScale(quickTime), 1.0, 0.05);
    const auto file = static_cast<CFStringRef>(blue->attributeForKey(QTMovieFileNameAttribute));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(std::filesystem::exists(CFStringToUTF8(file)));
}

TEST_F(MultiAngleTest, MovingAndZoomingAnglesOfFour)
{
    const CFRef<QTMovie*> movie = stacked({kRed, kBlue, kRed, kBlue});
    const Movie quickTime = movie.get()->quickTimeMovie();
    EXPECT_EQ(stringOfAnglesAlignment(movie.get()), "2 x 2");
    EXPECT_EQ(topLeft(videoTrack(quickTime, 4)), std::make_pair(kHeight, kWidth));

    // Moving 1 to 3 renumbers 1, 2, 3 as 3, 1, 2; moving 2 to 2 changes nothing.
    MOVIE_RESIZE__USER_DATA_TEXT__Move_User_Track_SPLICED_Positions__y701(quickTime, 2, 2);
    MOVIE_RESIZE__USER_DATA_TEXT__Move_User_Track_SPLICED_Positions__y701(quickTime, 1, 3);
    std::vector<SInt32> positions;
    for (long n = 1; n <= 4; ++n)
        positions.push_back(USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(videoTrack(quickTime, n)));
    EXPECT_EQ(positions, (std::vector<SInt32>{3, 1, 2, 4}));
    MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(movie.get(), nullptr);
    EXPECT_EQ(topLeft(videoTrack(quickTime, 1)), std::make_pair(kHeight, SInt16{0}));
    Track under = nullptr;
    EXPECT_EQ(USER_DATA_TEXT__SPLICED_TRACKS__Get_Spliced_Track_Clicked_in(Point{10, 10}, quickTime, &under), 1);
    EXPECT_EQ(under, videoTrack(quickTime, 2));

    // Zooming in on the angles at positions 2 and 4 (tracks 3 and 4) shows only them, as cells 1 and 2.
    USER_DATA_TEXT__Set_Movie_Track_Text(videoTrack(quickTime, 3), kZoom, 2);
    USER_DATA_TEXT__Set_Movie_Track_Text(videoTrack(quickTime, 4), kZoom, 4);
    EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK__Count_Zoomed_in_Tracks__1108(quickTime), 2);
    EXPECT_EQ(getListOfVisibleAngles(movie.get()), (std::vector<UInt32>{2, 4}));
    MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(movie.get(), nullptr);
    EXPECT_FALSE(GetTrackEnabled(videoTrack(quickTime, 1)));
    EXPECT_TRUE(GetTrackEnabled(videoTrack(quickTime, 3)));
    EXPECT_EQ(topLeft(videoTrack(quickTime, 3)), std::make_pair(SInt16{0}, SInt16{0}));
    EXPECT_EQ(topLeft(videoTrack(quickTime, 4)), std::make_pair(SInt16{0}, kWidth));
    EXPECT_EQ(KQNumVisibleAngles(movie.get()), 2u);

    // Turning zooming off shows all four again.
    USER_DATA_TEXT__ZOOM_TRACK__Turn_OFF_Zooming_for_all_tracks(quickTime);
    EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(quickTime), 0);
    EXPECT_TRUE(GetTrackEnabled(videoTrack(quickTime, 1)));
}

// A copy for a player keeps the zoomed-in angles alone; without a zoomed-in angle it keeps them all.
TEST_F(MultiAngleTest, TheAnglesZoomedToNothingAreRemovedOnlyWhileSomeAreZoomedIn)
{
    const struct {
        std::vector<SInt32> marks;
        std::vector<SInt32> kept;   // the positions of the video tracks left
    } cases[] = {
        {{0, 2, 0, 4}, {2, 4}},
        {{1, 0, 0, 0}, {1}},
        {{0, 0, 0, 0}, {1, 2, 3, 4}},
        {{}, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.marks));
        const CFRef<QTMovie*> movie = stacked({kRed, kBlue, kRed, kBlue});
        const Movie quickTime = movie.get()->quickTimeMovie();
        setMarks(quickTime, kZoom, c.marks);
        EXPECT_EQ(TRACK__Remove_Video_and_Audio_tracks_if_they_are_ZOOMED_to_zero_and_hidden(movie.get()), 0);
        std::vector<SInt32> kept;
        for (long n = 1; Track track = videoTrack(quickTime, n); ++n)
            kept.push_back(USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track));
        EXPECT_EQ(kept, c.kept);
    }
    EXPECT_EQ(TRACK__Remove_Video_and_Audio_tracks_if_they_are_ZOOMED_to_zero_and_hidden(nullptr), 0);
}

TEST_F(MultiAngleTest, LayoutIsReadBackFromTheSavedMovie)
{
    const CFRef<QTMovie*> movie = stacked({kRed, kBlue, kRed});
    TRACK_ARRANGEMENT__Process_menu_response_for_track_Arrangement("1 x 3", movie.get(), false, nullptr);
    const std::string path = (std::filesystem::temp_directory_path() / "quillmatch-angles.mov").string();
    ASSERT_EQ(platform::media::WriteReferenceMovie(movie.get()->quickTimeMovie(), path), noErr);
    const CFRef<QTMovie*> read = openMovie(path);
    std::filesystem::remove(path);
    const Movie quickTime = read.get()->quickTimeMovie();
    EXPECT_EQ(stringOfAnglesAlignment(read.get()), "1 x 3");
    EXPECT_EQ(KQNumAngles(read.get()), 3u);
    for (long n = 1; n <= 3; ++n) {
        EXPECT_EQ(USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(videoTrack(quickTime, n)), n);
        EXPECT_EQ(topLeft(videoTrack(quickTime, n)), std::make_pair(static_cast<SInt16>(kHeight * (n - 1)), SInt16{0}));
    }
    // Laid out again from what was read, nothing moves.
    MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(read.get(), nullptr);
    EXPECT_EQ(topLeft(videoTrack(quickTime, 3)), std::make_pair(SInt16{2 * kHeight}, SInt16{0}));
}

TEST_F(MultiAngleTest, ChangedLayoutIsStoredIntoItsReferenceMovieOnly)
{
    const std::string path = (std::filesystem::temp_directory_path() / "quillmatch-stored-angles.mov").string();
    ASSERT_EQ(platform::media::WriteReferenceMovie(stacked({kRed, kBlue}).get()->quickTimeMovie(), path), noErr);
    const CFRef<QTMovie*> opened = openMovie(path);
    TRACK_ARRANGEMENT__Process_menu_response_for_track_Arrangement("1 x 2", opened.get(), false, nullptr);
    EXPECT_EQ(KQUpateMovieResource(path, opened.get()->quickTimeMovie(), opened.get(), true), noErr);
    EXPECT_EQ(stringOfAnglesAlignment(openMovie(path).get()), "1 x 2");
    std::filesystem::remove(path);

    // A movie that is no reference movie is never written over, also with the fallback.
    const auto size = std::filesystem::file_size(kRed);
    const CFRef<QTMovie*> media = openMovie(kRed);
    EXPECT_EQ(KQUpateMovieResource(kRed, opened.get()->quickTimeMovie(), media.get(), true), -1);
    EXPECT_EQ(std::filesystem::file_size(kRed), size);
}

class StackedWindowTest : public MultiAngleTest {
protected:
    // The windows the test opened close; those of the program that were there before (the
    // drawing tool palette's among them) stay.
    ~StackedWindowTest() override { windows_.closeOpened(); }

    testsupport::ClosesWindowsItShows windows_;

    // The red and blue movies in two windows (blue in front), stacked into a third.
    Movie_Display_Class__* stackRedAndBlue()
    {
        for (const std::string& file : {kRed, kBlue}) {
            const CFRef<QTMovie*> movie = openMovie(file);
            NSWindow* window = nullptr;
            WindowRef ref = nullptr;
            EXPECT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0), 0);
            Movie_Display_Object(ref)->QTMOVIE__Attach_Movie_to_Window(movie.get(), movie.get()->quickTimeMovie(), 0);
        }
        EXPECT_EQ(Stack_Instance_Movies__707(), 0);
        for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
            if (Movie_Display_Class__* found = Movie_Display_Object(window); found && found->variation == MOVIE_DISPLAY_SPLICED)
                return found;
        return nullptr;
    }

    // The colour of the display's picture at the fractions of its width and height, as the view
    // draws it of itself.
    static QColor colourAt(Movie_Display_Class__& display, double across, double down)
    {
        EXPECT_TRUE(platform::media::waitForMoviePictures(display.q_Movie_MD, 20));
        QApplication::processEvents();
        const QImage image = display.qt_Movie_View->widget_()->grab().toImage();
        return image.pixelColor(static_cast<int>(display.movie_Width * across),
                                image.height() - static_cast<int>(display.qt_Movie_View->controllerBarHeight())
                                    - static_cast<int>(display.movie_Height * (1 - down)));
    }

    static bool isRed(const QColor& c) { return c.red() > 200 && c.blue() < 60; }
    static bool isBlue(const QColor& c) { return c.blue() > 200 && c.red() < 60; }
};

TEST_F(StackedWindowTest, StackingTwoMovieWindowsShowsBothAnglesSideBySide)
{
    Movie_Display_Class__* display = stackRedAndBlue();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(KQNumAngles(display->qt_Movie_MD.get()), 2u);
    EXPECT_EQ(display->movie_Width, 2 * display->movie_Height * kWidth / kHeight);
    // The front window (blue, opened last) is the first angle.
    EXPECT_TRUE(isBlue(colourAt(*display, 0.25, 0.5)));
    EXPECT_TRUE(isRed(colourAt(*display, 0.75, 0.5)));
}

TEST_F(StackedWindowTest, ZoomingIntoOneAngleAndBackOut)
{
    Movie_Display_Class__* display = stackRedAndBlue();
    ASSERT_NE(display, nullptr);
    const Movie movie = display->q_Movie_MD;
    const WindowRef window = display->window_Ref_MD;
    const SInt32 gridWidth = display->movie_Width;
    const SInt32 gridHeight = display->movie_Height;

    // A double click on the red angle zooms into it: it alone fills the picture, and the window's
    // movie, half as wide as the grid, is doubled.
    EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track_double_clicked(window, Point{kHeight / 2, kWidth + kWidth / 2}), 0);
    EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(movie), 2);
    EXPECT_FALSE(GetTrackEnabled(videoTrack(movie, 1)));
    EXPECT_EQ(std::make_pair(display->movie_Width, display->movie_Height), std::make_pair(gridWidth, 2 * gridHeight));
    EXPECT_TRUE(isRed(colourAt(*display, 0.1, 0.5)));
    EXPECT_TRUE(isRed(colourAt(*display, 0.9, 0.5)));

    // Another angle by number, then the same again zooms out.
    EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(movie, false, window, 1, false), 0);
    EXPECT_TRUE(isBlue(colourAt(*display, 0.5, 0.5)));
    EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(movie, false, window, 1, false), 0);
    // Back in the grid at the doubled height: a movie this small (not above 450 a cell) is not halved.
    EXPECT_EQ(std::make_pair(display->movie_Width, display->movie_Height), std::make_pair(2 * gridWidth, 2 * gridHeight));
    EXPECT_TRUE(GetTrackEnabled(videoTrack(movie, 1)) && GetTrackEnabled(videoTrack(movie, 2)));
    // Refused: an angle the movie does not have, and zooming out of nothing.
    EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(movie, false, window, 3, false), -1);
    EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(movie, false, window, 0, false), -1);
    // A double click on the red angle zooms into it; one anywhere on the zoomed angle zooms out.
    EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track_double_clicked(window, Point{kHeight / 2, kWidth + kWidth / 2}), 0);
    EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(movie), 2);
    EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track_double_clicked(window, Point{kHeight / 2, kWidth / 2}), 0);
    EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(movie), 0);
}

TEST_F(StackedWindowTest, AngleIconsOfTheRibbonHideAndShowTheirAngles)
{
    Movie_Display_Class__* display = stackRedAndBlue();
    ASSERT_NE(display, nullptr);
    const Movie movie = display->q_Movie_MD;
    NSWindow* window = display->c_ns_Window_MD;
    // Wide enough for the icons after the ribbon's times.
    while (display->movie_Width < 300)
        ASSERT_EQ(MOVIE_RESIZE__Double_or_Halve_Movie_Size(display->window_Ref_MD, 1, 0), 0);
    // The icon row moves with the top of the window when a zoom resizes it.
    const auto row = [&] {
        const NSRect ribbon = display->MOVIE_ICON_RIBBON__Get_Top_Ribbon_NSRect();
        return NSMakeRect(display->ribbon_Time_Right, ribbon.origin.y, 300, ribbon.size.height);
    };
    const auto clickAngle = [&](SInt32 angle) {
        const NSRect icon = display->MOVIE_ICON_RIBBON___Get_NSRect___Nth__MOVIE__Spliced_position_icon(row(), angle);
        for (NSEventType type : {NSEventTypeLeftMouseDown, NSEventTypeLeftMouseUp})
            window->sendEvent(
                NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                    type, NSMakePoint(icon.origin.x + 10, icon.origin.y + 10), 0, 0, window->windowNumber(), nullptr, 0, 1, 1));
    };
    const auto marks = [&](OSType key) {
        std::vector<SInt32> values;
        for (long n : {1, 2}) {
            double value = 0;
            USER_DATA_TEXT__Get_Movie_Track_Text(videoTrack(movie, n), key, &value);
            values.push_back(static_cast<SInt32>(value));
        }
        return values;
    };
    // The icon of a hidden angle is drawn greyed: the middle of the picture of each icon.
    const auto iconColour = [&](SInt32 angle) {
        const NSRect icon = display->MOVIE_ICON_RIBBON___Get_NSRect___Nth__MOVIE__Spliced_position_icon(row(), angle);
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPortWindowPort(window->windowRef_());
        RGBColor colour{};
        GetCPixel(static_cast<SInt16>(icon.origin.x + 7), static_cast<SInt16>(WINDOW__flip_height(window) - icon.origin.y - 10),
                  &colour);
        SetPort(saved);
        return colour;
    };
    const RGBColor shown = iconColour(1);
    EXPECT_EQ(iconColour(2).red, shown.red);

    // The red angle (2) hidden: the blue one alone is marked, enabled and remembered in "ZOOC".
    clickAngle(2);
    EXPECT_EQ(marks(kZoom), (std::vector<SInt32>{1, 0}));
    EXPECT_EQ(marks(kClapper), (std::vector<SInt32>{1, 0}));
    EXPECT_TRUE(GetTrackEnabled(videoTrack(movie, 1)));
    EXPECT_FALSE(GetTrackEnabled(videoTrack(movie, 2)));
    EXPECT_TRUE(isBlue(colourAt(*display, 0.5, 0.5)));
    EXPECT_EQ(iconColour(1).red, shown.red);
    EXPECT_GT(iconColour(2).red, shown.red + 10000);

    // Shown again: every angle marked is the same as none, so the grid comes back.
    clickAngle(2);
    EXPECT_EQ(marks(kZoom), (std::vector<SInt32>{0, 0}));
    EXPECT_EQ(marks(kClapper), (std::vector<SInt32>{0, 0}));
    EXPECT_TRUE(GetTrackEnabled(videoTrack(movie, 1)) && GetTrackEnabled(videoTrack(movie, 2)));
    EXPECT_TRUE(isBlue(colourAt(*display, 0.25, 0.5)));
    EXPECT_TRUE(isRed(colourAt(*display, 0.75, 0.5)));
}

TEST_F(StackedWindowTest, ZoomingAPlayingMovieStepsBackBySwitchedViewSeconds)
{
    Movie_Display_Class__* display = stackRedAndBlue();
    ASSERT_NE(display, nullptr);
    const Movie movie = display->q_Movie_MD;
    const TimeScale scale = GetMovieTimeScale(movie);
    const CFStringRef key = CFSTR("Timeline_stack_movie_plays_from_previous_chapter_marker_when_view_is_switched");
    const double kept = Quillmatch_Preferences::double_forPane_withKey(CFSTR("Movies"), key);
    Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(CFSTR("Movies"), key, 0.4);
    const struct {
        double at;
        bool playing;
        double after;
    } cases[] = {{0.9, true, 0.5}, {0.2, true, 0.0}, {0.9, false, 0.9}};
    for (const auto& c : cases) {
        SetMovieTimeValue(movie, static_cast<TimeValue>(c.at * scale));
        const auto zoomed = std::chrono::steady_clock::now();
        EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(movie, c.playing, display->window_Ref_MD, 1, false), 0);
        const double now = static_cast<double>(GetMovieTime(movie, nullptr)) / scale;
        StopMovie(movie);
        // A playing movie plays on from the step back for as long as the zoom took.
        const double played = c.playing ? std::chrono::duration<double>(std::chrono::steady_clock::now() - zoomed).count() : 0;
        EXPECT_GE(now, c.after - 0.05) << "at " << c.at << (c.playing ? " playing" : " stopped");
        EXPECT_LE(now, c.after + played + 0.05) << "at " << c.at << (c.playing ? " playing" : " stopped");
    }
    Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(CFSTR("Movies"), key, kept);
}

TEST_F(StackedWindowTest, DoubleClickZoomPlaysOnThoughItsFirstClickPaused)
{
    Movie_Display_Class__* display = stackRedAndBlue();
    ASSERT_NE(display, nullptr);
    QTMovieView__MD_AM_Y* view = display->qt_Movie_View;
    const NSRect picture = view->pictureRect();
    const NSPoint red = view->convertPoint_toView(
        {picture.origin.x + 0.75 * picture.size.width, picture.origin.y + 0.5 * picture.size.height}, nullptr);
    const auto click = [&](NSEventType type, NSInteger clicks) {
        display->c_ns_Window_MD->sendEvent(
            NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                type, red, NSEventModifierFlagCommand | NSEventModifierFlagOption, 0,
                display->c_ns_Window_MD->windowNumber(), nullptr, 0, clicks, 1));
    };
    registerAngleZoom();
    display->qt_Movie_MD->play();
    click(NSEventTypeLeftMouseDown, 1);
    click(NSEventTypeLeftMouseUp, 1);
    EXPECT_EQ(display->qt_Movie_MD->rate(), 0.0f) << "the first click pauses";
    click(NSEventTypeLeftMouseDown, 2);
    click(NSEventTypeLeftMouseUp, 2);
    EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(display->q_Movie_MD), 2);
    EXPECT_NE(display->qt_Movie_MD->rate(), 0.0f);
    display->qt_Movie_MD->stop();
}

TEST_F(StackedWindowTest, OneAngleIsPresentedAloneInFullScreen)
{
    Movie_Display_Class__* display = stackRedAndBlue();
    ASSERT_NE(display, nullptr);
    const WindowRef window = display->window_Ref_MD;
    EXPECT_EQ(Create_Single_Video_Track_Movie_by_Clicking_in_one_of_the_splied_tracks__708(window, Point{500, 500}), -1);
    EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON, 0);

    // The red angle (the second cell) fills the presentation alone.
    EXPECT_EQ(Create_Single_Video_Track_Movie_by_Clicking_in_one_of_the_splied_tracks__708(
                  window, Point{kHeight / 2, kWidth + kWidth / 2}),
              0);
    Movie_Display_Class__* shown = nullptr;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w))
        if (Movie_Display_Class__* found = Movie_Display_Object(w); found && found->full_Screen)
            shown = found;
    ASSERT_NE(shown, nullptr);
    StopMovie(shown->q_Movie_MD);
    EXPECT_EQ(SPLICED_TRACKS__Video_Tracks(shown->q_Movie_MD, false).size(), 1u);
    EXPECT_TRUE(isRed(colourAt(*shown, 0.1, 0.5)));
    EXPECT_TRUE(isRed(colourAt(*shown, 0.9, 0.5)));
    // One presentation at a time.
    EXPECT_EQ(Create_Single_Video_Track_Movie_by_Clicking_in_one_of_the_splied_tracks__708(
                  window, Point{kHeight / 2, kWidth / 2}),
              0);
    EXPECT_TRUE(FULL_SCREEN__Handle_Key(shown->window_Ref_MD, 0x35));
    EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON, 0);
}

TEST_F(StackedWindowTest, ZoomingEachAngleOfFourFillsThePictureAndAskingAgainShowsTheGrid)
{
    const CFRef<QTMovie*> movie = stacked({kRed, kBlue, kRed, kBlue});
    const Movie quickTime = movie.get()->quickTimeMovie();
    NSWindow* host = nullptr;
    WindowRef window = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(host, window, 0), 0);
    Movie_Display_Object(window)->QTMOVIE__Attach_Movie_to_Window(movie.get(), quickTime, 0);
    const auto natural = [&] {
        Rect bounds{};
        GetMovieNaturalBoundsRect(quickTime, &bounds);
        return std::make_pair(bounds.bottom - bounds.top, bounds.right - bounds.left);
    };
    const auto grid = natural();
    for (SInt32 p = 1; p <= 4; ++p) {
        SCOPED_TRACE(p);
        ASSERT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(quickTime, false, window, p, false), 0);
        std::vector<SInt32> zoom(4, 0);
        zoom[static_cast<std::size_t>(p - 1)] = p;
        EXPECT_EQ(marksOf(quickTime, kZoom, 4), zoom);
        for (long n = 1; n <= 4; ++n) {
            EXPECT_EQ(GetTrackLayer(videoTrack(quickTime, n)), n == p ? -1 : 0);
            EXPECT_EQ(GetTrackEnabled(videoTrack(quickTime, n)), n == p);
        }
        // The angle alone is the whole picture, at the size of one cell of the grid.
        const Rect bounds = boundsOf(videoTrack(quickTime, p));
        EXPECT_EQ(std::make_pair(bounds.top, bounds.left), std::make_pair(SInt16{0}, SInt16{0}));
        EXPECT_EQ(natural(), std::make_pair(bounds.bottom - bounds.top, bounds.right - bounds.left));
        EXPECT_EQ(natural(), std::make_pair(grid.first / 2, grid.second / 2));

        ASSERT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(quickTime, false, window, p, false), 0);
        EXPECT_EQ(marksOf(quickTime, kZoom, 4), std::vector<SInt32>(4, 0));
        EXPECT_EQ(natural(), grid);
        EXPECT_EQ(topLeft(videoTrack(quickTime, 4)), std::make_pair(SInt16(grid.first / 2), SInt16(grid.second / 2)));
    }
    // Refused without a change: an angle beyond the four, zooming out of nothing, another window.
    ASSERT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(quickTime, false, window, 2, false), 0);
    EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(quickTime, false, window, 5, false), -1);
    EXPECT_EQ(marksOf(quickTime, kZoom, 4), (std::vector<SInt32>{0, 2, 0, 0}));
    ASSERT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(quickTime, false, window, 2, false), 0);
    EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(quickTime, false, window, 0, false), -1);
    EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(quickTime, false, nullptr, 1, false), -1);
    EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track_double_clicked(nullptr, Point{10, 10}), 0);
    EXPECT_EQ(marksOf(quickTime, kZoom, 4), std::vector<SInt32>(4, 0));
}

TEST_F(StackedWindowTest, ZoomingAPresentationKeepsItFullScreen)
{
    Movie_Display_Class__* display = stackRedAndBlue();
    ASSERT_NE(display, nullptr);
    const WindowRef presented = FULL_SCREEN__Present_Movie(display->qt_Movie_MD.get(), display->q_Movie_MD, 0);
    ASSERT_NE(presented, nullptr);
    Movie_Display_Class__* shown = Movie_Display_Object(presented);
    const Movie movie = shown->q_Movie_MD;
    StopMovie(movie);
    const NSRect screen = NSWindow::fromWindowRef(presented)->frame();

    // The red angle fills the presentation; the window stays over the whole screen.
    EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(movie, false, presented, 2, false), 0);
    EXPECT_TRUE(isRed(colourAt(*shown, 0.1, 0.5)));
    EXPECT_TRUE(isRed(colourAt(*shown, 0.9, 0.5)));
    EXPECT_EQ(NSWindow::fromWindowRef(presented)->frame().size.width, screen.size.width);
    EXPECT_EQ(NSWindow::fromWindowRef(presented)->frame().size.height, screen.size.height);
    Rect centred{};
    FULL_SCREEN__Position_Movie_in_centre_of_Window_using_Movie_Presentation_Options(presented, movie, &centred);
    EXPECT_EQ(centred.left, static_cast<SInt16>(screen.size.width) - centred.right);

    EXPECT_EQ(MOVIE_RESIZE__Zoom_in_on_track__1108__v2(movie, false, presented, 2, false), 0);
    EXPECT_TRUE(isBlue(colourAt(*shown, 0.25, 0.5)));
    EXPECT_TRUE(isRed(colourAt(*shown, 0.75, 0.5)));
    EXPECT_TRUE(FULL_SCREEN__Handle_Key(presented, 0x35));
}

TEST_F(StackedWindowTest, ArrangingAPresentationCentresItAgain)
{
    Movie_Display_Class__* display = stackRedAndBlue();
    ASSERT_NE(display, nullptr);
    const WindowRef presented = FULL_SCREEN__Present_Movie(display->qt_Movie_MD.get(), display->q_Movie_MD, 0);
    ASSERT_NE(presented, nullptr);
    Movie_Display_Class__* shown = Movie_Display_Object(presented);
    StopMovie(shown->q_Movie_MD);
    const CGFloat width = NSWindow::fromWindowRef(presented)->frame().size.width;
    const double sideBySide = static_cast<double>(shown->movie_Width) / shown->movie_Height;

    // One above the other: a taller picture, placed again in the middle of the screen.
    TRACK_ARRANGEMENT__Process_menu_response_for_track_Arrangement("1 x 2", shown->qt_Movie_MD.get(), true, presented);
    EXPECT_LT(static_cast<double>(shown->movie_Width) / shown->movie_Height, sideBySide - 0.5);
    const NSRect after = shown->qt_Movie_View->frame();
    EXPECT_NEAR(after.origin.x + after.size.width / 2, width / 2, 1.0);
    EXPECT_TRUE(FULL_SCREEN__Handle_Key(presented, 0x35));
}

TEST_F(StackedWindowTest, HotkeysZoomTheFrontMovie)
{
    Movie_Display_Class__* display = stackRedAndBlue();
    ASSERT_NE(display, nullptr);
    display->c_ns_Window_MD->makeKeyAndOrderFront();
    const auto press = [](UInt16 keyCode, UInt32 modifiers) {
        OpaqueEventRef key;
        key.eventClass = kEventClassKeyboard;
        key.eventKind = kEventRawKeyDown;
        key.keyCode = keyCode;
        key.carbonModifiers = modifiers;
        platform::recordInputEvent(key);
        const long handled = Handle_Key_Down_for_stacked_Movie_Zoom_Keys();
        key.eventKind = kEventRawKeyUp;   // no key stays held for the tests that follow
        platform::recordInputEvent(key);
        return handled;
    };
    // Command-2 (Caps Lock on when recorded) for angle 2; Command-] for the next angle.
    Quillmatch_Preferences::setString_forPane_withKey_atArrayPosition_withString(
        CFSTR("Movies"), CFSTR("multiview_xml_buttons"), 1, CFSTR("<MODIFIERS>1280</MODIFIERS><CHAR>50</CHAR><KEY>19</KEY>"));
    Quillmatch_Preferences::setString_forPane_withKey_atArrayPosition_withString(
        CFSTR("Movies"), CFSTR("multiview_xml_buttons"), 13, CFSTR("<MODIFIERS>256</MODIFIERS><CHAR>93</CHAR><KEY>30</KEY>"));
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("Multiview_hotkeys"), false);
    EXPECT_EQ(press(19, cmdKey), 0);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("Multiview_hotkeys"), true);
    EXPECT_EQ(press(19, cmdKey), 1);
    EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(display->q_Movie_MD), 2);
    EXPECT_EQ(press(30, cmdKey), 1);
    EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(display->q_Movie_MD), 1);
    EXPECT_EQ(press(19, cmdKey | shiftKey), 0);   // no hotkey
    g_dont_Handle_Key_Down_for_stacked_Movie_Zoom_Keys = true;
    EXPECT_EQ(press(19, cmdKey), 0);
    EXPECT_EQ(press(19, cmdKey), 1);

    // In front of a key window of no window type the keys do nothing, unless it is a Carbon
    // overlay window.
    auto* plain = new NSWindow(NSMakeRect(0, 0, 50, 50), NSWindowStyleMaskTitled);
    plain->makeKeyAndOrderFront();
    ASSERT_EQ(NSWindow::keyWindow(), plain);
    EXPECT_EQ(press(30, cmdKey), 0);
    plain->setCarbonClass(kOverlayWindowClass);
    EXPECT_EQ(press(30, cmdKey), 1);
    plain->close();
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("Multiview_hotkeys"), false);
}

TEST_F(StackedWindowTest, ProportionsOfTheFrontMovieWidenEveryCell)
{
    Movie_Display_Class__* display = stackRedAndBlue();
    ASSERT_NE(display, nullptr);
    display->c_ns_Window_MD->makeKeyAndOrderFront();
    MOVIE_RESIZE__to_proportions(16, 9);
    SInt32 cellWidth = 0, cellHeight = 0;
    USER_DATA_TEXT__Get_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(display->q_Movie_MD, &cellWidth, &cellHeight);
    EXPECT_EQ(std::make_pair(cellWidth, cellHeight), std::make_pair(SInt32{16 * kHeight / 9}, SInt32{kHeight}));
    EXPECT_EQ(display->movie_Width, display->movie_Height * 2 * cellWidth / kHeight);
    // A ratio above 30 changes nothing.
    MOVIE_RESIZE__to_proportions(31, 1);
    USER_DATA_TEXT__Get_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(display->q_Movie_MD, &cellWidth, &cellHeight);
    EXPECT_EQ(cellWidth, SInt32{16 * kHeight / 9});
}

TEST_F(StackedWindowTest, DraggingAnAngleOntoAnotherCell)
{
    Movie_Display_Class__* display = stackRedAndBlue();
    ASSERT_NE(display, nullptr);
    const WindowRef window = display->window_Ref_MD;
    const Point blue{kHeight / 2, kWidth / 2}, red{kHeight / 2, kWidth + kWidth / 2};
    EXPECT_EQ(Drag_Tracks_Around_in_Source_Movie__(window, blue, red), 0);
    EXPECT_TRUE(isRed(colourAt(*display, 0.25, 0.5)));
    EXPECT_TRUE(isBlue(colourAt(*display, 0.75, 0.5)));
    // Released outside every angle: nothing moves; pressed outside: refused.
    EXPECT_EQ(Drag_Tracks_Around_in_Source_Movie__(window, blue, Point{500, 500}), 0);
    EXPECT_TRUE(isRed(colourAt(*display, 0.25, 0.5)));
    EXPECT_EQ(Drag_Tracks_Around_in_Source_Movie__(window, Point{500, 500}, blue), -1);
}

TEST(MultiviewHotkeys, AnglesAskedForByTheHotkeys)
{
    const struct {
        SInt32 index, angles, zoomed, asked;
    } cases[] = {
        {2, 4, 0, 3},                                 // the hotkey of angle 3
        {13, 3, 0, 1}, {13, 3, 1, 2}, {13, 3, 3, 1},  // next
        {12, 3, 0, 3}, {12, 3, 1, 3}, {12, 3, 2, 1},  // previous
        {13, 0, 0, 0}, {12, 0, 0, 0},                 // nothing to step through
    };
    for (const auto& c : cases)
        EXPECT_EQ(MULTIVIEW__Angle_for_Hotkey(c.index, c.angles, c.zoomed), c.asked)
            << "hotkey " << c.index << " of " << c.angles << " zoomed " << c.zoomed;
}

TEST_F(MultiAngleTest, ZoomingWithinTheClapperSubset)
{
    const CFRef<QTMovie*> movie = stacked({kRed, kBlue, kRed, kBlue});
    const Movie quickTime = movie.get()->quickTimeMovie();
    // The subset {1, 2, 4}, all shown.
    for (long n : {1L, 2L, 4L}) {
        USER_DATA_TEXT__Set_Movie_Track_Text(videoTrack(quickTime, n), kClapper, static_cast<SInt32>(n));
        USER_DATA_TEXT__Set_Movie_Track_Text(videoTrack(quickTime, n), kZoom, static_cast<SInt32>(n));
    }
    const auto shown = [&] {
        std::vector<SInt32> marks;
        for (long n = 1; n <= 4; ++n) {
            double mark = 0;
            USER_DATA_TEXT__Get_Movie_Track_Text(videoTrack(quickTime, n), kZoom, &mark);
            if (mark != 0)
                marks.push_back(static_cast<SInt32>(n));
        }
        return marks;
    };
    const struct {
        SInt32 asked;
        std::vector<SInt32> shown;
    } steps[] = {{2, {2}}, {2, {1, 2, 4}}, {2, {2}}, {4, {4}}, {3, {4}}};
    for (const auto& step : steps) {
        USER_DATA_TEXT__ZOOM_TRACK__Set_Tracks_with_this_position_as_the_ZOOM_INTO_Track(movie.get(), quickTime, step.asked,
                                                                                        step.asked);
        EXPECT_EQ(shown(), step.shown) << "asked for " << step.asked;
    }
    // The hotkeys drop the subset; marking every track is the same as no zoom.
    USER_DATA_TEXT__ZOOM_TRACK__KQ_Only_zoomed_in_on_this_stack_for_normal_keyboard_zooming_41001(movie.get(), 0);
    EXPECT_FALSE(USER_DATA_TEXT__ZOOM_TRACK__KQDoesMovieContrainAZoomOutTrackMadeUsingAClapperClickInTheMovieClapper(movie.get()));
    for (long n = 1; n <= 4; ++n)
        USER_DATA_TEXT__Set_Movie_Track_Text(videoTrack(quickTime, n), kZoom, static_cast<SInt32>(n));
    USER_DATA_TEXT__ZOOM_TRACK__Set_Track_Layers_According_to_Zoom_State(movie.get());
    EXPECT_FALSE(USER_DATA_TEXT__ZOOM_TRACK__DoesMovieContainAZommedInOnTrack(movie.get()));
    EXPECT_EQ(GetTrackLayer(videoTrack(quickTime, 1)), 0);
}

TEST_F(MultiAngleTest, AClickPicksTheAngleUnderIt)
{
    const CFRef<QTMovie*> movie = stacked({kRed, kBlue, kRed, kBlue});
    const Movie quickTime = movie.get()->quickTimeMovie();
    // The first two tracks swap places: track 2 is the angle at 1, track 1 the angle at 2.
    MOVIE_RESIZE__USER_DATA_TEXT__Move_User_Track_SPLICED_Positions__y701(quickTime, 1, 2);
    MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(movie.get(), nullptr);
    const struct {
        Point point;   // v, h in movie coordinates
        SInt32 position;
        long track;    // 0: none
    } clicks[] = {
        {at(kHeight / 2, kWidth / 2), 1, 2},
        {at(kHeight / 2, kWidth + kWidth / 2), 2, 1},
        {at(kHeight + 1, 1), 3, 3},
        {at(2 * kHeight - 1, 2 * kWidth - 1), 4, 4},
        {at(kHeight / 2, kWidth), 2, 1},   // the shared edge: the first track in track order
        {at(kHeight, kWidth), 2, 1},       // the shared corner of all four
        {at(3 * kHeight, kWidth), 0, 0},
        {at(-1, -1), 0, 0},
    };
    for (const auto& click : clicks) {
        Track under = reinterpret_cast<Track>(1);
        EXPECT_EQ(USER_DATA_TEXT__SPLICED_TRACKS__Get_Spliced_Track_Clicked_in__803(click.point, quickTime, &under),
                  click.position)
            << click.point.v << "," << click.point.h;
        EXPECT_EQ(under, click.track ? videoTrack(quickTime, click.track) : nullptr);
    }
}

TEST_F(MultiAngleTest, QuestionsAboutTheClapperSubset)
{
    const CFRef<QTMovie*> movie = stacked({kRed, kBlue, kRed, kBlue});
    QTMovie* qt = movie.get();
    const Movie quickTime = qt->quickTimeMovie();
    const struct {
        const char* state;
        std::vector<SInt32> positions, clapper, zoom;
        bool subset, severalShown;
        SInt32 onlyTwo, onlyFour;
        bool twoInSubset, threeInSubset;
    } cases[] = {
        {"no zoom", {1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, false, false, 0, 0, false, false},
        {"angle zoomed", {1, 2, 3, 4}, {0, 0, 0, 0}, {0, 2, 0, 0}, false, false, 0, 0, false, false},
        {"subset shown", {1, 2, 3, 4}, {1, 2, 0, 4}, {1, 2, 0, 4}, true, true, 1, 1, true, false},
        {"subset angle zoomed", {1, 2, 3, 4}, {1, 2, 0, 4}, {0, 0, 0, 4}, true, false, 0, 1, true, false},
        // Two tracks at 2: the first of them decides whether 2 is shown.
        {"first of a position shown", {1, 2, 2, 4}, {0, 2, 2, 0}, {0, 2, 0, 0}, true, false, 1, 0, true, false},
        {"second of a position shown", {1, 2, 2, 4}, {0, 2, 2, 0}, {0, 0, 2, 0}, true, false, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        setMarks(quickTime, kPosition, c.positions);
        setMarks(quickTime, kClapper, c.clapper);
        setMarks(quickTime, kZoom, c.zoom);
        EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK__KQDoesMovieContrainAZoomOutTrackMadeUsingAClapperClickInTheMovieClapper(qt),
                  c.subset);
        EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK__KQIsThereMoreThanOneZoomInOnTrackForClapaperZoomedOutTracks(qt), c.severalShown);
        EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK__KQIsThisTheOnlySplicedPositionVisibleFromTheClapperSubset(qt, 2), c.onlyTwo);
        EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK__KQIsThisTheOnlySplicedPositionVisibleFromTheClapperSubset(qt, 4), c.onlyFour);
        EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK_KQIsThisTrackOneOfTheZoomedOutClapperSetTracks(qt, 2), c.twoInSubset);
        EXPECT_EQ(USER_DATA_TEXT__ZOOM_TRACK_KQIsThisTrackOneOfTheZoomedOutClapperSetTracks(qt, 3), c.threeInSubset);
        EXPECT_FALSE(USER_DATA_TEXT__ZOOM_TRACK_KQIsThisTrackOneOfTheZoomedOutClapperSetTracks(qt, 0));
    }
}

TEST_F(MultiAngleTest, StepsWithinTheClapperSubsetAndRememberedMarks)
{
    const CFRef<QTMovie*> movie = stacked({kRed, kBlue, kRed, kBlue});
    QTMovie* qt = movie.get();
    const Movie quickTime = qt->quickTimeMovie();
    const std::vector<SInt32> subset{1, 2, 0, 4};
    constexpr SInt16 kUntouched = 7;
    const struct {
        const char* step;
        std::vector<SInt32> zoomBefore;
        void (*run)(QTMovie*, SInt32);
        SInt32 p;
        std::vector<SInt32> zoomAfter;
        std::vector<SInt16> layers;   // kUntouched: left as it was
    } steps[] = {
        {"keep only 2", {1, 2, 0, 4}, USER_DATA_TEXT__ZOOM_TRACK__KQSetKeyboardZoomInForThisPosition, 2, {0, 2, 0, 0},
         {0, kUntouched, kUntouched, 0}},
        {"keep only 0: nothing", {1, 2, 0, 4}, USER_DATA_TEXT__ZOOM_TRACK__KQSetKeyboardZoomInForThisPosition, 0,
         {1, 2, 0, 4}, {kUntouched, kUntouched, kUntouched, kUntouched}},
        {"only 4 of the subset", {0, 2, 3, 0},
         USER_DATA_TEXT__ZOOM_TRACK__KQSetKeyboardZoomOutForThisPositionConsideringClapperStates, 4, {0, 0, 3, 4},
         {0, 0, kUntouched, -1}},
        {"the whole subset", {0, 0, 3, 4},
         [](QTMovie* m, SInt32) { USER_DATA_TEXT__ZOOM_TRACK__KQZoomOutAllClapperAvailablePositions(m); }, 0,
         {1, 2, 3, 4}, {-1, -1, 0, -1}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        setMarks(quickTime, kClapper, subset);
        setMarks(quickTime, kZoom, step.zoomBefore);
        std::vector<SInt16> layers;
        for (long n = 1; n <= 4; ++n)
            SetTrackLayer(videoTrack(quickTime, n), kUntouched);
        step.run(qt, step.p);
        for (long n = 1; n <= 4; ++n)
            layers.push_back(GetTrackLayer(videoTrack(quickTime, n)));
        EXPECT_EQ(marksOf(quickTime, kZoom, 4), step.zoomAfter);
        EXPECT_EQ(layers, step.layers);
    }

    // Remembering clears both marks; restoring brings them back as they were.
    setMarks(quickTime, kClapper, subset);
    setMarks(quickTime, kZoom, {0, 2, 0, 0});
    USER_DATA_TEXT__ZOOM_TRACK__KQRememberThenClearAllZoomedData(qt);
    EXPECT_EQ(marksOf(quickTime, kZoom, 4), std::vector<SInt32>(4, 0));
    EXPECT_EQ(marksOf(quickTime, kClapper, 4), std::vector<SInt32>(4, 0));
    EXPECT_FALSE(USER_DATA_TEXT__ZOOM_TRACK__DoesMovieContainAZommedInOnTrack(qt));
    USER_DATA_TEXT__ZOOM_TRACK__KQRestoreAllRememberedZoomedData(qt);
    EXPECT_EQ(marksOf(quickTime, kZoom, 4), (std::vector<SInt32>{0, 2, 0, 0}));
    EXPECT_EQ(marksOf(quickTime, kClapper, 4), subset);
}

TEST_F(MultiAngleTest, OverlappingTracksOfOneCellMoveToFreeCells)
{
    // Three angles that all play at once, all marked as position 1.
    const CFRef<QTMovie*> movie = stacked({kRed, kBlue, kRed});
    const Movie quickTime = movie.get()->quickTimeMovie();
    for (long n = 1; n <= 3; ++n)
        USER_DATA_TEXT__Set_Movie_Track_Text(videoTrack(quickTime, n), kPosition, 1);
    EXPECT_EQ(KQCountOverlappingSplicedTracks(movie.get()), 3);
    MOVIE_RESIZE__KQUnpackStackIfOverlappingStacks(movie.get(), nullptr);
    EXPECT_EQ(KQCountOverlappingSplicedTracks(movie.get()), 0);
    std::vector<SInt32> positions;
    for (long n = 1; n <= 3; ++n)
        positions.push_back(USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(videoTrack(quickTime, n)));
    EXPECT_EQ(positions, (std::vector<SInt32>{1, 3, 2}));

    // A track that starts within half a second of the other's end does not overlap it; earlier, it does.
    const TimeScale scale = GetMovieTimeScale(quickTime);
    USER_DATA_TEXT__Set_Movie_Track_Text(videoTrack(quickTime, 2), kPosition, 1);
    SetTrackOffset(videoTrack(quickTime, 2), scale * 6 / 10);
    EXPECT_FALSE(MOVIE_RESIZE__KQIsThisTrackAnOverlappingTrackForThisSplicedPosition(quickTime, videoTrack(quickTime, 1),
                                                                                   videoTrack(quickTime, 2)));
    SetTrackOffset(videoTrack(quickTime, 2), scale * 4 / 10);
    EXPECT_TRUE(MOVIE_RESIZE__KQIsThisTrackAnOverlappingTrackForThisSplicedPosition(quickTime, videoTrack(quickTime, 1),
                                                                                  videoTrack(quickTime, 2)));

    Rect box{0, 0, 240, 320};
    MOVIE_RESIZE__Calculate_Movie_Box_from_USER_DATA_tracks_closest_to_existing_box_height__y702(movie.get(), nullptr, &box);
    EXPECT_EQ(box.bottom - box.top, 192);   // one row of 48, doubled twice to come closest to 240
}

// Four angles without cells that play at once all get a cell of their own, the first included.
TEST_F(MultiAngleTest, AnglesWithoutCellsPlayingAtOnceEachGetACell)
{
    const CFRef<QTMovie*> movie = stacked({kRed, kBlue, kRed, kBlue});
    const Movie quickTime = movie.get()->quickTimeMovie();
    for (long n = 1; n <= 4; ++n)
        USER_DATA_TEXT__Set_Movie_Track_Text(videoTrack(quickTime, n), kPosition, 0);
    EXPECT_EQ(KQCountOverlappingSplicedTracks(movie.get()), 6);
    MOVIE_RESIZE__KQUnpackStackIfOverlappingStacks(movie.get(), nullptr);
    std::vector<SInt32> positions;
    for (long n = 1; n <= 4; ++n)
        positions.push_back(USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(videoTrack(quickTime, n)));
    EXPECT_EQ(positions, (std::vector<SInt32>{4, 3, 2, 1}));
    EXPECT_EQ(KQCountOverlappingSplicedTracks(movie.get()), 0);
}

}  // namespace
