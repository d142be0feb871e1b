// A made movie in a movie view shows each clip's code and labels below its picture; the playback-rate
// track of a made movie drives the rate timer of its display window.
#include "making_fixture.h"

#include "movie/instance_text_tracks.h"
#include "moviemaking/making/movie_from_list.h"
#include "movie/text_tracks.h"
#include "movie/track_offsets.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/movie_view.h"
#include "support/environment.h"
#include "support/shown_windows.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cmath>

namespace {

class MadeMovieViewTest : public MakingTest {
protected:
    // The windows the test opened close; those of the program that were there before stay.
    ~MadeMovieViewTest() override
    {
        windows_.closeOpened();
        std::filesystem::remove_all(madeMovieFolder());
    }

    testsupport::ClosesWindowsItShows windows_;

    // A clip of the large movie (2 s) in the list, its row named, with a label and a note.
    static void add(PREP_ITEM__Super_Class__& list, double start, double end, CFStringRef row)
    {
        PREP_Item___ITEM_class& item = *list.Item(list.PREP_ITEM__Add_Item());
        item.c_start_secs = start;
        item.c_end_secs = end;
        item.c_movie_FSRef = fileRef("large.mov");
        item.c_row_Name_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, row));
        item.c_instance_number = list.Nu_Items();
        item.c_labels.GArray_Append_Item(CFSTR("Wide"));
        item.c_free_texts.GArray_Append_Item(CFSTR("a note"));
    }

    // The list's movie in a new display window; null when none was made.
    static Movie_Display_Class__* build(PREP_ITEM__Super_Class__& list)
    {
        NSWindow* window = nullptr;
        WindowRef ref = nullptr;
        const FSRef folder = fileRef(".");
        list.PREP_ITEM__REORGANISE_Movie_Preparation_Items_according_to_Options(kPrepListOrder);
        list.PREP_ITEM__Create_Movie_from_Items___v2(&folder, window, ref, kPrepListOrder, 1, CFSTR("test"));
        return ref ? Movie_Display_Object(ref) : nullptr;
    }

    // A shown movie view of the movie box's size showing the movie.
    QTMovieView* showInView(QTMovie* movie)
    {
        Rect box{};
        GetMovieBox(movie->quickTimeMovie(), &box);
        const NSSize size{double(box.right - box.left), double(box.bottom - box.top) + QTMovieView::kControllerBarHeight};
        window_ = new NSWindow(NSMakeRect(50, 50, size.width, size.height), NSWindowStyleMaskTitled);
        auto* view = new QTMovieView(NSMakeRect(0, 0, size.width, size.height));
        NSWindow_setContentView(window_, view);
        view->release();
        view->setMovie(movie);
        window_->makeKeyAndOrderFront();
        QApplication::processEvents();
        return view;
    }

    // The view's pixels at the seconds of its movie, once its pictures are decoded.
    static QImage grabAt(QTMovieView* view, double seconds)
    {
        QTMovie* movie = view->movie();
        movie->stop();
        movie->setCurrentTime(QTMakeTime(std::llround(seconds * 600), 600));
        EXPECT_TRUE(platform::media::waitForMoviePictures(movie->quickTimeMovie(), 20));
        view->setNeedsDisplay(true);
        QApplication::processEvents();
        return view->widget_()->grab().toImage();
    }

    // The track's top and bottom in movie points.
    static std::pair<double, double> verticalSpan(Track track)
    {
        Fixed width = 0, height = 0;
        GetTrackDimensions(track, &width, &height);
        MatrixRecord matrix;
        GetTrackMatrix(track, &matrix);
        const double top = Fix2X(matrix.matrix[2][1]);
        return {top, top + Fix2X(height) * Fix2X(matrix.matrix[1][1])};
    }

    static int yellowPixels(const QImage& image, int top, int bottom)
    {
        int count = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 150 && c.green() > 150 && c.blue() < 80 ? 1 : 0;
            }
        return count;
    }

    NSWindow* window_ = nullptr;
};

TEST_F(MadeMovieViewTest, EachClipsLabelsShowInTheBandBelowThePictureWhileTheirTrackIsEnabled)
{
    testsupport::ScopedFakeClock clock;
    PREP_ITEM__Super_Class__ list;
    add(list, 0, 0.8, CFSTR("Attack"));
    add(list, 1, 1.8, CFSTR("Defence"));
    Movie_Display_Class__* display = build(list);
    ASSERT_NE(display, nullptr);
    const Movie made = display->q_Movie_MD;
    EXPECT_FALSE(display->c_Cocoa_MD->playback_timer);   // no clip has a rate of its own
    const Track code = Find_TEXT_Track_with_LAYER(made, kTextLayerCodeBand);
    const Track notes = Find_TEXT_Track_with_LAYER(made, kTextLayerNotesBand);
    ASSERT_NE(code, nullptr);
    ASSERT_NE(notes, nullptr);
    const auto [codeTop, codeBottom] = verticalSpan(code);
    const double videoBottom = verticalSpan(TRACK__get_First_Video_Track(made, 0)).second;
    ASSERT_GE(codeTop, videoBottom);
    ASSERT_GE(verticalSpan(notes).first, codeBottom);   // the notes keep the band's height alone

    // The box takes the band too: the picture keeps its proportions.
    Rect natural{};
    GetMovieNaturalBoundsRect(made, &natural);
    Rect box{};
    GetMovieBox(made, &box);
    EXPECT_NEAR(double(box.right - box.left) / (box.bottom - box.top), double(natural.right) / natural.bottom, 0.02);

    QTMovieView* view = showInView(display->qt_Movie_MD.get());
    const NSRect picture = view->topDownRectFromLocal_(view->pictureRect());
    const double scale = picture.size.height / natural.bottom;
    const int bandTop = static_cast<int>(std::ceil(picture.origin.y + codeTop * scale));
    const int bandBottom = static_cast<int>(std::floor(picture.origin.y + codeBottom * scale));
    const QRect pictureArea(static_cast<int>(picture.origin.x), static_cast<int>(picture.origin.y),
                            static_cast<int>(picture.size.width), static_cast<int>(std::floor(videoBottom * scale)));

    const QImage first = grabAt(view, 0.4);
    const QImage second = grabAt(view, 1.2);
    EXPECT_GT(yellowPixels(first, bandTop, bandBottom), 20);
    EXPECT_GT(yellowPixels(second, bandTop, bandBottom), 20);
    EXPECT_NE(first.copy(0, bandTop, first.width(), bandBottom - bandTop),
              second.copy(0, bandTop, second.width(), bandBottom - bandTop));

    // Disabled, the labels track draws nothing, and the picture stays as it was.
    SetTrackEnabled(code, false);
    const QImage hidden = grabAt(view, 0.4);
    EXPECT_EQ(yellowPixels(hidden, bandTop, bandBottom), 0);
    EXPECT_EQ(hidden.copy(pictureArea), first.copy(pictureArea));
}

TEST_F(MadeMovieViewTest, TheInstanceTrackGivesEachStretchsTimeInItsSourceMovie)
{
    OwnedMovie movie = open("small.mov");
    EXPECT_EQ(TEXT_TRACK__Get_Original_Instance_Start_Time_given_Movie_Time(1, movie.get()), -1);   // no instance track
    EXPECT_EQ(TEXT_TRACK__Get_Original_Instance_Start_Time_given_Movie_Time(1, nullptr), -1);
    EXPECT_EQ(MOVIE_TRACK___Count_Interesting_Times_in_Track(nullptr), 0U);
    const TimeScale scale = GetMovieTimeScale(movie.get());
    const RGBColor black{0, 0, 0}, grey{50000, 50000, 50000};
    // Stretch 0-2 s cut from 40 s of its source, stretch 2-6 s from 100 s.
    for (const auto& [text, seconds] : {std::pair{CFSTR("<instance_start>40.0000000000</instance_start>"), 2},
                                        {CFSTR("<instance_start>100.0000000000</instance_start>"), 4}})
        ASSERT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(movie.get(), text, kTextLayerInstanceStart,
                                                                 seconds * scale, black, grey, 0, 0, 0),
                  0);
    struct Case {
        double movieSeconds;
        double sourceSeconds;
    };
    for (const Case& c : {Case{0.5, 40.5}, Case{1.9, 41.9}, Case{3.0, 101.0}}) {
        const double offset = TEXT_TRACK__Get_Original_Instance_Start_Time_given_Movie_Time(c.movieSeconds, movie.get());
        EXPECT_NEAR(c.movieSeconds + offset, c.sourceSeconds, 1e-6) << c.movieSeconds;
    }
    EXPECT_GE(MOVIE_TRACK___Count_Interesting_Times_in_Track(Find_TEXT_Track_with_LAYER(movie.get(), kTextLayerInstanceStart)),
              2U);
}

TEST_F(MadeMovieViewTest, TheRateTimerTickPlaysEachStretchAtItsStoredRate)
{
    testsupport::ScopedFakeClock clock;
    OwnedMovie movie = open("small.mov");
    const TimeScale scale = GetMovieTimeScale(movie.get());
    const RGBColor black{0, 0, 0}, grey{50000, 50000, 50000};
    ASSERT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(movie.get(), CFSTR("0.000"), kTextLayerPlaybackRate,
                                                             5 * scale, black, grey, 0, 0, 0),
              0);
    ASSERT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(movie.get(), CFSTR(" 0.500"), kTextLayerPlaybackRate,
                                                             10 * scale, black, grey, 0, 0, 0),
              0);
    EXPECT_DOUBLE_EQ(TEXT_TRACK__Get_Custom_Playback_Rate_at_time__1002(99, movie.get()), 0.5);
    Movie_Display_Class__ display;
    display.q_Movie_MD = movie.release();   // the display disposes of it
    EXPECT_EQ(display.Timer_custom_playback_rate_start(), -1);   // no window

    struct Case {
        double seconds;
        double rate;
        double expected;
    };
    const Case cases[] = {
        {1, 2.0, 1.0},       // "0.000": the normal rate
        {1, 1.005, 1.005},   // off by less than 0.01
        {6, 1.0, 0.5},
        {6, 0.505, 0.505},
        {6, 0, 0},           // stopped
        {6, -1.0, -1.0},     // reversed
    };
    for (const Case& c : cases) {
        SetMovieTimeValue(display.q_Movie_MD, static_cast<TimeValue>(c.seconds * scale));
        SetMovieRate(display.q_Movie_MD, X2Fix(c.rate));
        EXPECT_EQ(Movie_Display_Cocoa_Class::Timer_custom_playback_rate(display), 0);
        EXPECT_NEAR(Fix2X(GetMovieRate(display.q_Movie_MD)), c.expected, 1e-4) << c.seconds << " " << c.rate;
    }
}

TEST_F(MadeMovieViewTest, AMovieMadeFromClipsWithRatesStartsTheRateTimerUntilItsWindowCloses)
{
    PREP_ITEM__Super_Class__ list;
    add(list, 0, 0.8, CFSTR("Attack"));
    add(list, 1, 1.8, CFSTR("Defence"));
    list.Item(2)->c_custom_playback_rate = 0.5;
    Movie_Display_Class__* display = build(list);
    ASSERT_NE(display, nullptr);
    const CFRef<Movie_Display_Cocoa_Class*> companion = display->c_Cocoa_MD;
    ASSERT_TRUE(companion->playback_timer);
    const CFRef<NSTimer*> timer = companion->playback_timer;
    display->c_ns_Window_MD->close();
    EXPECT_FALSE(timer->isValid());
}

}  // namespace
