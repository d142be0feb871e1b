// Keys reaching the front movie through the program's key routing, the window situations in which
// a key is a movie key, the stepping loops and the pause between steps.
#include "moviewindow/services.h"
#include "spreadsheet/spread_sheet.h"
#include "app/event_sending.h"
#include "core/window_types.h"
#include "moviewindow/keyboard_control.h"
#include "moviewindow/source/source_movie_window.h"
#include "tests/movie/movie_windows_fixture.h"
#include "tests/movie/scripted_pump.h"
#include "platform/appkit/application.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/main_queue.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_registry.h"

#include <functional>

namespace {

using movietest::ScriptedPump;

constexpr UInt16 kSpaceKey = 49;
constexpr UInt16 kUpKey = 126;
constexpr UInt16 kDownKey = 125;
constexpr UInt16 kLeftKey = 123;
constexpr UInt16 kRightKey = 124;
constexpr UInt16 kHomeKey = 115;
constexpr UInt16 kEndKey = 119;
constexpr UInt16 kShiftKey = 56;
constexpr UInt16 kOptionKey = 58;
constexpr UInt16 kControlKey = 59;

class KeyboardControl : public MovieWindowsTest {
protected:
    void SetUp() override { NSApplication__::install(); }
    void TearDown() override
    {
        NSApplication::sharedApplication()->setSendEventHook({});
        MovieWindowsTest::TearDown();
    }
};

TEST_F(KeyboardControl, SpaceStartsAndStopsTheFrontMovie)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    ASSERT_TRUE(platform::injectKeyStroke(kSpaceKey, 0));
    EXPECT_EQ(movie->rate(), 1.0f);
    clock_.advance(1);
    ASSERT_TRUE(platform::injectKeyStroke(kSpaceKey, 0));
    EXPECT_EQ(movie->rate(), 0.0f);
    EXPECT_NEAR(seconds(movie.get()), 1.0, 0.01);
}

TEST_F(KeyboardControl, SpaceReachesTheFrontMovieWindowNotAnOtherOne)
{
    auto back = openMovie();
    auto front = openMovie();
    showInDisplayWindow(back.get());
    showInDisplayWindow(front.get());
    ASSERT_TRUE(platform::injectKeyStroke(kSpaceKey, 0));
    EXPECT_EQ(front->rate(), 1.0f);
    EXPECT_EQ(back->rate(), 0.0f);
}

TEST_F(KeyboardControl, UpArrowRestartsOnlyOnASecondQuickPress)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    ASSERT_TRUE(platform::injectKeyStroke(kUpKey, 0));
    EXPECT_EQ(movie->rate(), 1.0f);
    clock_.advance(0.5);
    setSeconds(movie.get(), 3.95);
    ASSERT_TRUE(platform::injectKeyStroke(kUpKey, 0));   // a single press on a playing movie
    EXPECT_GT(seconds(movie.get()), 3.9);
    ASSERT_TRUE(platform::injectKeyStroke(kUpKey, 0));   // the second within 0.4 s
    EXPECT_LT(seconds(movie.get()), 0.1);
    EXPECT_EQ(movie->rate(), 1.0f);
    ASSERT_TRUE(platform::injectKeyStroke(kDownKey, 0));
    EXPECT_EQ(movie->rate(), 0.0f);
}

TEST_F(KeyboardControl, UpArrowAtTheEndOfTheActiveSegmentStartsFromTheBeginning)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    SetMovieActiveSegment(movie->quickTimeMovie(), 600, 600);
    setSeconds(movie.get(), 1.95);
    ASSERT_TRUE(platform::injectKeyStroke(kUpKey, 0));
    EXPECT_EQ(movie->rate(), 1.0f);
    EXPECT_NEAR(seconds(movie.get()), 1.0, 0.01);
}

TEST_F(KeyboardControl, HomeAndEndGoToTheEnds)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    setSeconds(movie.get(), 2);
    ASSERT_TRUE(platform::injectKeyStroke(kEndKey, 0));
    EXPECT_NEAR(seconds(movie.get()), 4.0, 0.01);
    ASSERT_TRUE(platform::injectKeyStroke(kHomeKey, 0));
    EXPECT_EQ(seconds(movie.get()), 0.0);
}

TEST_F(KeyboardControl, HeldRightArrowStepsUntilReleased)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    setSeconds(movie.get(), 1);
    movie->play();
    ScriptedPump pump(clock_, 6, [] { platform::injectKey(kRightKey, 0, false); });
    ASSERT_TRUE(platform::injectKey(kRightKey, 0, true));
    EXPECT_GE(pump.waits(), 6);   // the loop ran until the key came up
    EXPECT_EQ(movie->rate(), 1.0f);   // it played before, so it plays again
}

TEST_F(KeyboardControl, HeldRightArrowReadsItsReleaseWhenSleepsDispatchNothing)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    ScriptedPump pump(clock_, 3, [] { platform::injectKey(kRightKey, 0, false); }, false);
    ASSERT_TRUE(platform::injectKey(kRightKey, 0, true));
    EXPECT_FALSE(pump.stuck());
    EXPECT_GT(GetMovieTime(movie->quickTimeMovie(), nullptr), 0);
}

// Presses that come while a stepping loop runs (it reads the input between its steps) are each one
// frame, also when they come faster than the loop steps; a held key's repeats are not presses.
TEST_F(KeyboardControl, EveryArrowPressStepsOneFrameHoweverFast)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    setSeconds(movie.get(), 1);
    // The press, then, as input read by the loop, its release and nine more presses.
    const auto tenPresses = [](UInt16 key) {
        dispatch_async_main([key] {
            platform::injectKey(key, 0, false);
            for (int press = 2; press <= 10; ++press)
                platform::injectKeyStroke(key, 0);
        });
        return platform::injectKey(key, 0, true);
    };
    ASSERT_TRUE(tenPresses(kRightKey));
    EXPECT_NEAR(seconds(movie.get()), 2.0, 0.001) << "ten frames of 0.1 s on";
    ASSERT_TRUE(tenPresses(kLeftKey));
    EXPECT_NEAR(seconds(movie.get()), 1.0, 0.001) << "and ten back";
    dispatch_async_main([] {
        platform::injectKey(kLeftKey, 0, false);
        platform::injectKeyStroke(kRightKey, 0);
        platform::injectKeyStroke(kRightKey, 0);
    });
    ASSERT_TRUE(platform::injectKey(kLeftKey, 0, true));
    EXPECT_NEAR(seconds(movie.get()), 1.1, 0.001) << "one back, then the two presses of the other arrow";
}

TEST_F(KeyboardControl, LeftArrowLoopEndsWhenTheWindowGoesAway)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    NSWindow* window = windows_.back();
    ScriptedPump pump(clock_, 2, [window] { window->close(); });
    ASSERT_TRUE(platform::injectKey(kLeftKey, 0, true));
    EXPECT_FALSE(NSWindow::isLive(window));
    platform::injectKey(kLeftKey, 0, false);
}

TEST_F(KeyboardControl, KeysTypedIntoTheInspectorNeverReachTheMovie)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    auto inspector = CFRef<NSWindow*>::retain(new NSWindow(200, 200));
    int object = 0;
    ASSERT_EQ(WINDOW_LIST_PRV__Add_Window(inspector.get(), INSPECTOR_WINDOW, &object, INSPECTOR_WINDOW), 1);
    inspector->makeKeyAndOrderFront();
    EXPECT_EQ(Is_CharKEY_for_MOVIE_CONTROL_in_this_window_situation(32, inspector->windowRef_()), 0);
    EXPECT_EQ(Is_CharKEY_for_MOVIE_CONTROL_in_this_window_situation(30, windows_.back()->windowRef_()), 0);
    ASSERT_TRUE(platform::injectKeyStroke(kSpaceKey, 0));
    EXPECT_EQ(movie->rate(), 0.0f);
    inspector->close();
}

TEST_F(KeyboardControl, MovieKeysByWindowType)
{
    struct Case {
        SInt32 type;
        SInt8 key;
        SInt32 expected;
    };
    const Case cases[] = {
        {MOVIE_DISPLAY_WINDOW, 32, 1},   {MOVIE_DISPLAY_WINDOW, 'a', 0}, {TIMELINE_WINDOW, 28, 1},
        {RECORDER_WINDOW, 4, 1},         {MOVIE_ORGANISER_WINDOW, 30, 1}, {MOVIE_ORGANISER_WINDOW, 28, 0},
        {MOVIE_ORGANISER_WINDOW, 32, 0}, {FREE_TEXT_EDIT_WINDOW, 32, 0},
        {SEARCH_WINDOW, 32, 0},
    };
    int object = 0;
    for (const Case& c : cases) {
        auto window = CFRef<NSWindow*>::retain(new NSWindow(100, 100));
        const SInt32 base = c.type == MOVIE_ORGANISER_WINDOW || c.type == FREE_TEXT_EDIT_WINDOW
                                ? BASE_CLASS_WINDOW
                                : c.type;
        ASSERT_EQ(WINDOW_LIST_PRV__Add_Window(window.get(), base, &object, c.type), 1);
        EXPECT_EQ(Is_CharKEY_for_MOVIE_CONTROL_in_this_window_situation(c.key, window->windowRef_()), c.expected)
            << "type " << c.type << " key " << int(c.key);
        window->close();
    }
    EXPECT_EQ(Is_CharKEY_for_MOVIE_CONTROL_in_this_window_situation(32, nullptr), 0);
    // A sheet gives its keys to the movie unless a cell has the focus; then they are typed.
    WindowRef sheetWindow = Create_New_MULTICELL_Window(1, 1, Rect{0, 0, 0, 0}, 1, 0, KQSpreadsheetType_Statistical, 0);
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(sheetWindow);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Is_CharKEY_for_MOVIE_CONTROL_in_this_window_situation('a', sheetWindow), 1);
    sheet->Set_Focus(1, 1);
    EXPECT_EQ(Is_CharKEY_for_MOVIE_CONTROL_in_this_window_situation('a', sheetWindow), 0);
    delete sheet;
}

TEST_F(KeyboardControl, FullScreenMovieTakesKeysOfOtherWindows)
{
    auto movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    display->full_Screen = true;
    auto other = CFRef<NSWindow*>::retain(new NSWindow(100, 100));
    int object = 0;
    ASSERT_EQ(WINDOW_LIST_PRV__Add_Window(other.get(), SEARCH_WINDOW, &object, SEARCH_WINDOW), 1);
    EXPECT_EQ(Is_CharKEY_for_MOVIE_CONTROL_in_this_window_situation(30, other->windowRef_()), 1);
    other->close();
}

// Tab tabs a full-screen movie to its next marker, unless a timeline takes the Tab (it tabs its
// instances then, and the movie must not move as well) or Control is held.
TEST_F(KeyboardControl, TabMovesTheMovieMarkerOnlyWhenNoTimelineTakesIt)
{
    auto movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    display->full_Screen = true;
    auto timelineWindow = CFRef<NSWindow*>::retain(new NSWindow(300, 200));
    NSWindow* takesTab = nullptr;
    movieWindowServices().tabTimeline = [&takesTab] { return takesTab; };

    takesTab = timelineWindow.get();
    EXPECT_EQ(KEYDOWN__Handle_Movie_control_from_keyboard(9, 48, 0), 0);
    EXPECT_EQ(display->tab_Target_Time, -1) << "a timeline takes the Tab";
    takesTab = nullptr;
    platform::injectKey(kControlKey, controlKey, true);
    KEYDOWN__Handle_Movie_control_from_keyboard(9, 48, 0);
    platform::injectKey(kControlKey, 0, false);
    EXPECT_EQ(display->tab_Target_Time, -1) << "Control-Tab steps through the selected instances";
    EXPECT_EQ(KEYDOWN__Handle_Movie_control_from_keyboard(9, 48, 0), 1);
    EXPECT_EQ(display->tab_Target_Time, GetMovieDuration(movie->quickTimeMovie())) << "no chapters: to the end";

    movieWindowServices().tabTimeline = [] { return static_cast<NSWindow*>(nullptr); };
    timelineWindow->close();
}

TEST_F(KeyboardControl, TimelineInFrontGivesItsSourceMovieAndTheSpaceBarMarksTheStart)
{
    auto movie = openMovie();
    NSWindow* source = showInSourceMovieWindow(movie.get(), CFSTR("Match"));
    WindowRef sourceRef = source->windowRef_();
    source->orderFront();
    Time_Line__ timeline;
    auto timelineWindow = CFRef<NSWindow*>::retain(new NSWindow(300, 200));
    ASSERT_EQ(WINDOW_LIST_PRV__Add_Window(timelineWindow.get(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW), 1);
    ASSERT_EQ(Link_Timeline_and_Source_Movie_Windows(timelineWindow->windowRef_(), sourceRef, 0), 0);
    timelineWindow->makeKeyAndOrderFront();

    Movie found = nullptr;
    QTMovie* qtMovie = nullptr;
    EXPECT_EQ(MOVIE__Get_Front_Movie_Window_For_Keyboard_Control(found, qtMovie), sourceRef);
    EXPECT_EQ(qtMovie, movie.get());
    EXPECT_EQ(g_KEYBOARD_CONTROL_preferred_movie_windowPtr, timelineWindow->windowRef_());

    ASSERT_TRUE(platform::injectKeyStroke(kSpaceKey, 0));
    EXPECT_EQ(movie->rate(), 1.0f);
    EXPECT_EQ(timeline.c_movie_started_manually(), 1);
    ASSERT_TRUE(platform::injectKeyStroke(kSpaceKey, 0));
    EXPECT_EQ(movie->rate(), 0.0f);
    EXPECT_EQ(timeline.c_movie_started_manually(), 0);
    timelineWindow->close();
}

TEST_F(KeyboardControl, PauseBetweenStepsByModifiers)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    struct Held {
        UInt16 key;
        UInt32 modifier;
    };
    struct Case {
        std::vector<Held> held;
        double forward, backward;
    };
    const Case cases[] = {
        {{}, 0.1, 0.0},
        {{{kShiftKey, shiftKey}}, 0.04, 0.04},
        {{{kOptionKey, optionKey}}, 0.02, 0.02},
        {{{kOptionKey, optionKey}, {kShiftKey, shiftKey}}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        UInt32 modifiers = 0;
        for (const Held& h : c.held)
            platform::injectKey(h.key, modifiers |= h.modifier, true);
        EXPECT_DOUBLE_EQ(Get_PAUSE_given_Keyboard_combination(1), c.forward);
        EXPECT_DOUBLE_EQ(Get_PAUSE_given_Keyboard_combination(0), c.backward);
        for (const Held& h : c.held)
            platform::injectKey(h.key, modifiers &= ~h.modifier, false);
    }
}

TEST_F(KeyboardControl, PendingMovieKeys)
{
    OpaqueEventRef event;
    const struct {
        UniChar character;
        UInt32 modifiers;
        SInt32 expected;
    } cases[] = {{27, 0, 1}, {9, 0, 1}, {32, 0, 1}, {1, 0, 1}, {1, controlKey, 0}, {'x', 0, 0}};
    for (const auto& c : cases) {
        event.character = c.character;
        event.carbonModifiers = c.modifiers;
        EXPECT_EQ(MOVIE__has_movie_control_key_been_pressed(&event), c.expected) << int(c.character);
    }
    EXPECT_EQ(MOVIE__has_movie_control_key_been_pressed(nullptr), 0);
}

TEST_F(KeyboardControl, BackwardsMovieTurnsForwards)
{
    auto movie = openMovie();
    setSeconds(movie.get(), 2);
    movie->setRate(-2);
    SetMoviePreferredRate(movie->quickTimeMovie(), X2Fix(-1));
    KQSetMoviePlayingDirectionToForwardIfNecessary(movie.get(), nullptr);
    EXPECT_EQ(movie->rate(), 2.0f);
    EXPECT_EQ(GetMoviePreferredRate(movie->quickTimeMovie()), X2Fix(1));
}

}  // namespace
