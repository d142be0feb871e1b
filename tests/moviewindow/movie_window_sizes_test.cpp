// The size commands of the movie windows: the box each step gives, a movie display window doubled,
// halved and restored to its natural size, the native size undoing chosen proportions, fitting the
// best screen, the natural bounds at the box's proportions, and the layout of windows that the
// window manager resizes.
#include "movie/movie_box.h"
#include "movie/movie_view.h"
#include "movie/remembered_windows.h"
#include "moviewindow/controller_window.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/movie_resizing.h"
#include "moviewindow/movie_window_sizes.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_manager_frame.h"
#include "support/environment.h"
#include "support/shown_windows.h"
#include "platform/appkit/services/screen_service.h"
#include "ui/windows/best_screen.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <utility>

namespace {

const std::string kSizesRed = std::string(QUILL_FIXTURES_DIR) + "/movies/angle_red.mov";

std::pair<SInt32, SInt32> sizeOf(const Rect& box)
{
    return {box.right - box.left, box.bottom - box.top};
}

TEST(MovieWindowSizes, StepsOfTheMovieBox)
{
    const struct {
        const char* what;
        SInt32 mode, width, height, cells;
        SInt16 right, bottom;
        SInt32 naturalWidth, naturalHeight;
        bool holdSize;
        SInt32 newWidth, newHeight;
    } steps[] = {
        {"halve one angle", -1, 800, 450, 1, 1440, 1000, 0, 0, false, 400, 225},
        {"halve at 450 or less", -1, 400, 225, 1, 1440, 1000, 0, 0, false, 400, 225},
        {"halve three across", -1, 1200, 300, 3, 1440, 1000, 0, 0, false, 1200, 300},
        {"halve three across wider", -1, 1440, 360, 3, 1440, 1000, 0, 0, false, 720, 180},
        {"double past the right edge", 1, 640, 360, 1, 1280, 900, 0, 0, false, 640, 360},
        {"double inside", 1, 640, 360, 1, 1310, 900, 0, 0, false, 1280, 720},
        {"double past the bottom edge", 1, 640, 360, 1, 1310, 800, 0, 0, false, 640, 360},
        {"natural, halved to fit", 0, 853, 480, 1, 1440, 1000, 1920, 1080, false, 960, 540},
        {"natural, Option held", 0, 853, 480, 1, 1440, 1000, 1920, 1080, true, 960, 540},
        {"natural of audio only", 0, 100, 240, 1, 1440, 1000, 0, 0, false, 320, 240},
        {"other mode keeps the box", 7, 640, 360, 1, 1440, 1000, 1920, 1080, false, 640, 360},
    };
    for (const auto& step : steps) {
        const Rect box{10, 20, static_cast<SInt16>(10 + step.height), static_cast<SInt16>(20 + step.width)};
        const Rect resized = MOVIE_RESIZE__Stepped_Movie_Box(box, step.mode, step.cells, Rect{0, 0, step.bottom, step.right},
                                                             step.naturalWidth, step.naturalHeight, step.holdSize);
        EXPECT_EQ(sizeOf(resized), std::make_pair(step.newWidth, step.newHeight)) << step.what;
        EXPECT_EQ(std::make_pair(resized.top, resized.left), std::make_pair(box.top, box.left)) << step.what;
    }
}

class MovieWindowSizesWindow : public testing::Test {
protected:
    // The windows the test opened close; those of the program that were there before (the
    // drawing tool palette's among them) stay.
    ~MovieWindowSizesWindow() override { windows_.closeOpened(); }

    testsupport::ClosesWindowsItShows windows_;

    Movie_Display_Class__* openRed()
    {
        Movie movie = nullptr;
        EXPECT_EQ(NewMovieFromPath(kSizesRed, &movie), noErr);
        const auto qtMovie = CFRef<QTMovie*>::adopt(new QTMovie(movie, kSizesRed));
        NSWindow* window = nullptr;
        WindowRef ref = nullptr;
        EXPECT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0), 0);
        Movie_Display_Class__* display = Movie_Display_Object(ref);
        display->QTMOVIE__Attach_Movie_to_Window(qtMovie.get(), movie, 0);
        return display;
    }

    static void setBox(Movie_Display_Class__& display, SInt16 width, SInt16 height)
    {
        MOVIE_RESIZE__Set_Movie_Box_and_Fit_Window(display.window_Ref_MD, display.q_Movie_MD, Rect{0, 0, height, width});
    }

    // The box set while a screen large enough for its window was attached: the window is then
    // larger than the test's screen, as after a move to a smaller screen.
    static void setBoxOnALargerScreen(Movie_Display_Class__& display, SInt16 width, SInt16 height)
    {
        platform::FixedScreens large{{{NSMakeRect(0, 0, 4000, 3000), NSMakeRect(0, 0, 4000, 3000)}}};
        platform::setScreenService(&large);
        setBox(display, width, height);
        platform::setScreenService(nullptr);
    }

    // Resizes the toolkit window as the window manager does, to that content size.
    static void resizeAsTheWindowManager(NSWindow* window, int width, int height)
    {
        platform::hostWidgetOf(window)->resize(width, height + static_cast<int>(window->barsAboveContentHeight()));
    }

    static NSSize contentSize(NSWindow* window) { return window->contentRectForFrameRect(window->frame()).size; }

    static std::pair<SInt32, SInt32> boxOf(Movie_Display_Class__& display)
    {
        Rect box{};
        GetMovieBox_(display.q_Movie_MD, &box);
        return sizeOf(box);
    }
};

TEST_F(MovieWindowSizesWindow, DoubleHalveAndNaturalResizeTheWindow)
{
    Movie_Display_Class__* display = openRed();
    ASSERT_NE(display, nullptr);
    const WindowRef window = display->window_Ref_MD;
    const std::pair<SInt32, SInt32> first = boxOf(*display);
    const double firstWidth = display->c_ns_Window_MD->frame().size.width;

    EXPECT_EQ(MOVIE_RESIZE__Double_or_Halve_Movie_Size(window, 1, 1), 0);
    EXPECT_EQ(boxOf(*display), std::make_pair(2 * first.first, 2 * first.second));
    EXPECT_EQ(std::make_pair(display->movie_Width, display->movie_Height), boxOf(*display));
    EXPECT_GT(display->c_ns_Window_MD->frame().size.width, firstWidth);

    // Small movies are not halved (450 pixels or less across); the natural size keeps the height
    // nearest the box's, by a power of two.
    EXPECT_EQ(MOVIE_RESIZE__Double_or_Halve_Movie_Size(window, -1, 1), 0);
    EXPECT_EQ(boxOf(*display), std::make_pair(2 * first.first, 2 * first.second));
    EXPECT_EQ(MOVIE_RESIZE__Double_or_Halve_Movie_Size(window, 0, 1), 0);
    EXPECT_EQ(boxOf(*display), std::make_pair(2 * first.first, 2 * first.second));

    EXPECT_EQ(MOVIE_RESIZE__Double_or_Halve_Movie_Size(nullptr, 1, 0), -1);
}

TEST_F(MovieWindowSizesWindow, NativeProportionsUndoOtherProportions)
{
    Movie_Display_Class__* display = openRed();
    ASSERT_NE(display, nullptr);
    display->c_ns_Window_MD->makeKeyAndOrderFront();
    const std::pair<SInt32, SInt32> native = boxOf(*display);
    MOVIE_RESIZE__to_proportions(16, 9);
    ASSERT_NE(boxOf(*display), native);
    EXPECT_EQ(MOVIE_RESIZE__front_Movie_to_NATIVE_Source_Dimensions(), 0);
    EXPECT_EQ(boxOf(*display), std::make_pair(SInt32{64}, SInt32{48}));
    EXPECT_EQ(std::make_pair(display->movie_Width, display->movie_Height), boxOf(*display));
}

TEST_F(MovieWindowSizesWindow, TooLargeForTheScreenIsHalvedUntilItFitsAndMovedOntoIt)
{
    Movie_Display_Class__* display = openRed();
    ASSERT_NE(display, nullptr);
    NSWindow* window = display->c_ns_Window_MD;
    const NSRect area = q_SCREEN__Get_Available_Screen_NSRect(0);

    setBoxOnALargerScreen(*display, 1920, 1440);
    const std::pair<SInt32, SInt32> large = boxOf(*display);
    ASSERT_GT(large.first, 960);
    window->setFrameOrigin(NSPoint{area.origin.x + area.size.width - 10, area.origin.y});
    EXPECT_EQ(MOVIE_RESIZE__resize_movie_to_be_smaller_than_best_screen(nullptr, display->window_Ref_MD), 0);
    const std::pair<SInt32, SInt32> fitted = boxOf(*display);
    // Halved once: the window, sized for the test screen at that step, then fits it.
    EXPECT_NEAR(fitted.first, large.first / 2, 1);
    const NSRect frame = window->frame();
    EXPECT_GE(frame.origin.x, area.origin.x);
    EXPECT_LE(frame.origin.x + frame.size.width, area.origin.x + area.size.width);
    EXPECT_LE(frame.size.height, area.size.height);

    // A window that fits keeps its size.
    EXPECT_EQ(MOVIE_RESIZE__resize_movie_to_be_smaller_than_best_screen(window, nullptr), 0);
    EXPECT_EQ(boxOf(*display), fitted);
}

TEST_F(MovieWindowSizesWindow, ShrinkingToTheBestScreenHalvesThenMovesAndRemembersThePlace)
{
    EXPECT_EQ(SCREEN__MOVIE_RESIZE__SHRINK_movie_until_it_fits_on_best_screen(nullptr), -1);
    Movie_Display_Class__* display = openRed();
    ASSERT_NE(display, nullptr);
    NSWindow* window = display->c_ns_Window_MD;
    const NSRect area = q_SCREEN__Get_Available_Screen_NSRect(0);

    setBoxOnALargerScreen(*display, 1920, 1440);
    const std::pair<SInt32, SInt32> large = boxOf(*display);
    window->setFrameOrigin(NSPoint{area.origin.x + area.size.width / 2, area.origin.y});
    EXPECT_EQ(SCREEN__MOVIE_RESIZE__SHRINK_movie_until_it_fits_on_best_screen(display->window_Ref_MD), 0);
    EXPECT_NEAR(boxOf(*display).first, large.first / 2, 1);
    const NSRect frame = window->frame();
    EXPECT_GE(frame.origin.x, area.origin.x);
    EXPECT_LE(frame.origin.x + frame.size.width, area.origin.x + area.size.width);
    EXPECT_LE(frame.size.height, area.size.height);
    EXPECT_NE(PREFERENCE__load_Position_of_last_Window_TYPE(MOVIE_DISPLAY_WINDOW, display->variation), 0);
}

TEST_F(MovieWindowSizesWindow, NaturalMovieSizeIgnoresTheOldHeightAndOtherWindows)
{
    Movie_Display_Class__* display = openRed();
    ASSERT_NE(display, nullptr);
    setBox(*display, 128, 96);
    EXPECT_EQ(MOVIE_RESIZE__to_Natural_Movie_Size(display->window_Ref_MD), 0);
    EXPECT_EQ(boxOf(*display), std::make_pair(SInt32{64}, SInt32{48}));
    EXPECT_EQ(std::make_pair(display->movie_Width, display->movie_Height), boxOf(*display));

    WindowRef source = nullptr;
    NSWindow* sourceWindow = nullptr;
    ASSERT_EQ(Create_new_Source_Movie_Class_Window(source, sourceWindow), 0);
    EXPECT_EQ(MOVIE_RESIZE__to_Natural_Movie_Size(source), 0);
    EXPECT_EQ(MOVIE_RESIZE__to_Natural_Movie_Size(nullptr), -3);
}

TEST_F(MovieWindowSizesWindow, NaturalBoundsTakeTheProportionsOfTheBox)
{
    Movie_Display_Class__* display = openRed();
    ASSERT_NE(display, nullptr);
    setBox(*display, 170, 96);
    EXPECT_EQ(MOVIE_RESIZE__Set_the_NATURAL_BOUNDS_to_max_size_given_movieBox_proportions_y510(display->window_Ref_MD), 0);
    Rect natural{};
    GetMovieNaturalBoundsRect(display->q_Movie_MD, &natural);
    EXPECT_EQ(sizeOf(natural), std::make_pair(SInt32{85}, SInt32{48}));
    EXPECT_EQ(boxOf(*display), std::make_pair(SInt32{170}, SInt32{96}));
    EXPECT_TRUE(GetMovieActive(display->q_Movie_MD));

    WindowRef source = nullptr;
    NSWindow* sourceWindow = nullptr;
    ASSERT_EQ(Create_new_Source_Movie_Class_Window(source, sourceWindow), 0);
    EXPECT_EQ(MOVIE_RESIZE__Set_the_NATURAL_BOUNDS_to_max_size_given_movieBox_proportions_y510(source), -1);
    EXPECT_EQ(MOVIE_RESIZE__Set_the_NATURAL_BOUNDS_to_max_size_given_movieBox_proportions_y510(nullptr), -1);
}

// The 64 x 48 movie, zoomed to 66 x 87 (ribbon 20, controller room 19): resized by the window
// manager, the movie view takes the largest size of the movie's proportions between the ribbon and
// the controller, standing on the bottom and centred across; the controller bar spans the window.
// A source movie window's view does the same above its bottom ribbon.
TEST_F(MovieWindowSizesWindow, AMovieWindowResizedByTheWindowManagerLaysItsMovieOutAgain)
{
    Movie_Display_Class__* display = openRed();
    ASSERT_NE(display, nullptr);
    NSWindow* window = display->c_ns_Window_MD;
    const CGFloat bar = display->qt_Movie_View->controllerBarHeight();
    EXPECT_EQ(display->qt_Movie_View->frame(), NSMakeRect(1, 0, 64, 48 + bar)) << "zoomed to its movie";
    const struct {
        const char* what;
        int width, height;
        NSRect view;
    } cases[] = {
        {"wider: as high as the room", 266, 187, NSMakeRect(34, 0, 197, 148 + bar)},
        {"taller: as wide as the room", 166, 387, NSMakeRect(1, 0, 164, 123 + bar)},
        {"smaller than zoomed", 98, 72, NSMakeRect(25, 0, 44, 33 + bar)},
    };
    for (const auto& c : cases) {
        resizeAsTheWindowManager(window, c.width, c.height);
        ASSERT_EQ(contentSize(window), NSMakeSize(c.width, c.height)) << c.what;
        EXPECT_EQ(display->qt_Movie_View->frame(), c.view) << c.what;
        EXPECT_EQ(display->c_controller_Overlay_Window->frame().size.width, c.width) << c.what;
        EXPECT_EQ(std::make_pair(display->movie_Width, display->movie_Height), std::make_pair(SInt32{64}, SInt32{48}))
            << c.what;
    }

    WindowRef sourceRef = nullptr;
    NSWindow* source = nullptr;
    ASSERT_EQ(Create_new_Source_Movie_Class_Window(sourceRef, source), 0);
    auto* object = static_cast<Source_Movie_Class__*>(Object_Ptr(sourceRef, SOURCE_MOVIE_WINDOW));
    object->QTMOVIE__Attach_Movie_to_Window(display->qt_Movie_MD.get(), CFSTR("red"), Rect{0, 0, 48, 64});
    source->orderFront();
    resizeAsTheWindowManager(source, 300, 200);
    ASSERT_EQ(contentSize(source), NSMakeSize(300, 200));
    // The room above the ribbon (20) and the bar (16) is 300 x 164: 218 x 164 of the movie, centred.
    EXPECT_EQ(object->movie_view->frame(), NSMakeRect(41, 20, 218, 164 + bar));
}

// On a 1366 x 768 screen with a panel (700 high left), a movie window whose movie box is larger than the screen leaves is made
// as large as the screen allows, its picture reduced at the box's proportions with the controller
// below it inside the window; the movie size it remembers is kept. A source movie window does the same.
TEST_F(MovieWindowSizesWindow, AMovieLargerThanTheScreenIsShownReducedInsideIt)
{
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1366, 768), NSMakeRect(0, 68, 1366, 700)}}};
    platform::setScreenService(&screens);
    Movie_Display_Class__* display = openRed();
    ASSERT_NE(display, nullptr);
    WindowRef sourceRef = nullptr;
    NSWindow* source = nullptr;
    ASSERT_EQ(Create_new_Source_Movie_Class_Window(sourceRef, source), 0);
    auto* object = static_cast<Source_Movie_Class__*>(Object_Ptr(sourceRef, SOURCE_MOVIE_WINDOW));
    const struct {
        const char* what;
        SInt16 width, height;
        bool reduced;
    } boxes[] = {
        {"a 720p movie", 1280, 720, true},
        {"a 1080p movie", 1920, 1080, true},
        {"a turned 1080p movie", 1080, 1920, true},
        {"wider than the screen alone", 1600, 400, true},
        {"a movie that fits", 640, 360, false},
    };
    const auto fitsItsScreen = [](NSWindow* window, const char* what) {
        const NSSize content = contentSize(window);
        const NSSize room = NSWindow_largestContentSizeOnScreen(window);
        EXPECT_LE(content.width, room.width) << what;
        EXPECT_LE(content.height, room.height) << what;
    };
    // The picture (the view less its controller bar) at the box's proportions, inside the window.
    const auto showsTheBox = [](QTMovieView__MD_AM_Y* view, NSSize content, SInt16 width, SInt16 height, bool reduced,
                                const std::string& what) {
        const NSRect frame = view->frame();
        const CGFloat picture = frame.size.height - view->controllerBarHeight();
        EXPECT_NEAR(frame.size.width / picture, static_cast<double>(width) / height, 0.01) << what;
        EXPECT_EQ(frame.size.width < width, reduced) << what;
        EXPECT_GE(frame.origin.x, 0) << what;
        EXPECT_GE(frame.origin.y, 0) << what;
        EXPECT_LE(frame.origin.x + frame.size.width, content.width) << what;
        EXPECT_LE(frame.origin.y + frame.size.height, content.height) << what << ": the controller bar shows";
    };
    for (const auto& b : boxes) {
        setBox(*display, b.width, b.height);
        fitsItsScreen(display->c_ns_Window_MD, b.what);
        EXPECT_EQ(std::make_pair(display->movie_Width, display->movie_Height), std::make_pair(SInt32{b.width}, SInt32{b.height}))
            << b.what;
        showsTheBox(display->qt_Movie_View, contentSize(display->c_ns_Window_MD), b.width, b.height, b.reduced, b.what);

        object->QTMOVIE__Attach_Movie_to_Window(display->qt_Movie_MD.get(), CFSTR("red"), Rect{0, 0, b.height, b.width});
        source->orderFront();
        fitsItsScreen(source, b.what);
        showsTheBox(object->movie_view, contentSize(source), b.width, b.height, b.reduced, std::string(b.what) + ", source");
    }
    platform::setScreenService(nullptr);
}

}  // namespace

namespace {

// The movie sizes of a sheet's placements, one state after the other on a 1440 x 900 screen: state
// 2 at its natural height and then doubled to at least 460 high; state 3 halved towards half its
// natural height (halving stops at 450 across), then doubled to at least 230 high; state 1 as it is.
TEST_F(MovieWindowSizesWindow, SheetPlacementsSizeTheMovieByTheirState)
{
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 900)}}};
    platform::setScreenService(&screens);
    Movie_Display_Class__* display = openRed();
    ASSERT_NE(display, nullptr);
    const Rect area = Get_Available_Window_Position_Rect_Main_Screen();
    const struct {
        SInt32 state;
        std::pair<SInt32, SInt32> box;
    } steps[] = {{2, {1024, 768}}, {3, {512, 384}}, {1, {512, 384}}, {4, {1024, 768}}};
    for (const auto& step : steps) {
        MOVIE_RESIZE__Size_Movie_for_Sheet_Placement(display->window_Ref_MD, step.state, area);
        EXPECT_EQ(boxOf(*display), step.box) << "state " << step.state;
    }
    EXPECT_EQ(KQReduceMovieSizeUntilASmallerProportionOfScreenRect(display->window_Ref_MD, area, 0.1), 256)
        << "halving ends where it changes nothing";
    platform::setScreenService(nullptr);
}

}  // namespace
