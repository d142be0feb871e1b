// Full-screen presentation: the rectangle of each presentation option and its centring, a movie
// presented by the preference's option on the chosen screen, the keys that end it, and the floating
// dialogs hidden while it lasts.
#include "movie/movie_info.h"
#include "movie/presentation_geometry.h"
#include "moviewindow/controller_window.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "movie_windows_fixture.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "platform/toolbox/events.h"
#include "support/scoped_preference.h"
#include "ui/windows/best_screen.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

Rect box(SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    return Rect{top, left, bottom, right};
}

void expectRect(const Rect& actual, const Rect& expected, const std::string& what)
{
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

TEST(PresentationGeometry, EachOptionGivesItsRectangle)
{
    const Rect hd = box(0, 0, 1920, 1080);
    const Rect sxga = box(0, 0, 1280, 1024);
    const Rect vga = box(0, 0, 640, 480);
    struct Case {
        const char* what;
        Rect screen;
        Rect natural;
        SInt32 option;
        Rect expected;
    };
    const Case cases[] = {
        {"proportions: largest factor that fits", hd, vga, 1, box(0, 0, 1440, 1080)},
        {"proportions keep the movie's corner", box(100, 50, 1380, 1074), box(10, 20, 330, 200), 1, box(10, 20, 1290, 740)},
        {"full screen ignores the proportions", hd, vga, 2, hd},
        {"natural size", hd, vga, 3, vga},
        {"4:3 on a wide screen", hd, vga, 4, box(0, 0, 1440, 1080)},
        {"4:3 on a 5:4 screen", sxga, vga, 4, box(0, 0, 1280, 960)},
        {"16:9 on a 16:9 screen", hd, vga, 5, hd},
        {"16:9 on a 5:4 screen", sxga, vga, 5, box(0, 0, 1280, 720)},
        {"clipped vertically: full width, taller than the screen", hd, vga, 6, box(0, -180, 1920, 1260)},
        {"unknown options keep the natural size", hd, vga, 0, vga},
        {"unknown options keep the natural size", hd, vga, 7, vga},
        {"proportions of an empty movie stay empty", hd, Rect{}, 1, Rect{}},
    };
    for (const Case& c : cases) {
        Rect rect = c.natural;
        const double ratio = c.natural.bottom > c.natural.top
            ? double(c.natural.right - c.natural.left) / (c.natural.bottom - c.natural.top) : 0;
        EXPECT_EQ(Get_Movie_Presentation_Dimensions(c.screen, ratio, rect, c.option), 0);
        expectRect(rect, c.expected, c.what);
    }
}

TEST(PresentationGeometry, TheRectangleIsCentredWithinThePort)
{
    const Rect port = box(0, 0, 1920, 1080);
    struct Case {
        const char* what;
        Rect natural;
        SInt32 option;
        Rect expected;
    };
    const Case cases[] = {
        {"pillar-boxed", box(0, 0, 640, 480), 1, box(240, 0, 1680, 1080)},
        {"natural size in the middle", box(5, 5, 645, 485), 3, box(640, 300, 1280, 780)},
        {"larger than the port overhangs evenly", box(0, 0, 2000, 1200), 3, box(-40, -60, 1960, 1140)},
        {"clipped top and bottom alike", box(0, 0, 640, 480), 6, box(0, -180, 1920, 1260)},
        {"no picture: nothing to centre", Rect{}, 6, box(960, 540, 960, 540)},
    };
    for (const Case& c : cases)
        expectRect(Presentation_Rect_within(port, c.natural, c.option), c.expected, c.what);
}

TEST(PresentationGeometry, BoxesNearAStandardRatioSnapToIt)
{
    const struct {
        Rect box;
        double ratio;
    } cases[] = {
        {box(0, 0, 720, 540), 4.0 / 3.0},
        {box(0, 0, 720, 480), 1.5},
        {box(0, 0, 1024, 576), 16.0 / 9.0},
        {box(0, 0, 1000, 500), 2.0},
        {Rect{}, 4.0 / 3.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MOVIE__Get_Ideal_movie_ratio(c.box), c.ratio) << c.box.right << " x " << c.box.bottom;
}

class PresentedByOption : public MovieWindowsTest {
protected:
    ~PresentedByOption() override { closePresentations(); }

    // The frame of the presented picture; the display's controller bar stays below it.
    NSRect presentedPicture(long option)
    {
        const ScopedPreference proportions(CFSTR("Movies"), CFSTR("present_movie_proportions"));
        proportions.setInteger(option);
        const WindowRef presented = FULL_SCREEN__Present_Movie(openMovie().get(), nullptr, 0);
        EXPECT_NE(presented, nullptr);
        if (!presented)
            return {};
        Movie_Display_Class__* display = Movie_Display_Object(presented);
        display->qt_Movie_MD->stop();
        screen_ = display->c_ns_Window_MD->frame().size;
        bar_ = kMovieControllerBarHeight;
        EXPECT_EQ(display->qt_Movie_View->controllerBarHeight(), 0);
        stretched_ = !display->qt_Movie_View->preservesAspectRatio();
        const NSRect frame = display->qt_Movie_View->frame();
        display->c_ns_Window_MD->close();
        return frame;
    }

    NSSize screen_{};
    double bar_ = 0;
    bool stretched_ = false;
};

TEST_F(PresentedByOption, TheSquareMovieTakesThePlaceOfItsOption)
{
    const NSRect proportions = presentedPicture(1);
    const double side = std::min(screen_.width, screen_.height - bar_);
    EXPECT_EQ(proportions.size.width, side);
    EXPECT_EQ(proportions.size.height, side);
    EXPECT_NEAR(proportions.origin.x, (screen_.width - side) / 2, 1);
    EXPECT_NEAR(proportions.origin.y, bar_ + (screen_.height - bar_ - side) / 2, 1);

    const NSRect natural = presentedPicture(3);
    EXPECT_EQ(natural.size.width, 32);
    EXPECT_EQ(natural.size.height, 32);
    EXPECT_NEAR(natural.origin.x, (screen_.width - 32) / 2, 1);
    EXPECT_NEAR(natural.origin.y, bar_ + (screen_.height - bar_ - 32) / 2, 1);

    const NSRect whole = presentedPicture(2);
    EXPECT_EQ(whole.size.width, screen_.width);
    EXPECT_EQ(whole.size.height, screen_.height - bar_);
    EXPECT_TRUE(stretched_) << "the picture fills the whole screen, whatever its proportions";
}

TEST_F(PresentedByOption, ThePresentationCoversTheChosenScreen)
{
    platform::FixedScreens three{{{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 778)},
                                  {NSMakeRect(1280, 0, 1024, 768), NSMakeRect(1280, 0, 1024, 768)},
                                  {NSMakeRect(2304, 100, 800, 600), NSMakeRect(2304, 100, 800, 600)}}};
    platform::setScreenService(&three);
    const struct Restore {
        ~Restore() { platform::setScreenService(nullptr); }
    } restore;
    const ScopedPreference output(CFSTR("General"), CFSTR("full_screen_output_index"));
    const struct {
        long index;
        SInt32 screen;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {9, 2}};
    for (const auto& c : cases) {
        output.setInteger(c.index);
        EXPECT_EQ(q_full_screen(), c.screen) << c.index;
        const WindowRef presented = FULL_SCREEN__Present_Movie(openMovie().get(), nullptr, 0);
        ASSERT_NE(presented, nullptr);
        const NSRect frame = NSWindow::fromWindowRef(presented)->frame();
        const NSRect expected = three.screens()[static_cast<size_t>(c.screen)].frame;
        EXPECT_EQ(frame.origin.x, expected.origin.x) << c.index;
        EXPECT_EQ(frame.origin.y, expected.origin.y) << c.index;
        EXPECT_EQ(frame.size.width, expected.size.width) << c.index;
        NSWindow::fromWindowRef(presented)->close();
    }
    // Below 1: the screen of the front window.
    output.setInteger(0);
    NSWindow* front = showInDisplayWindow(openMovie().get())->c_ns_Window_MD;
    front->setFrameOrigin({2400, 200});
    EXPECT_EQ(q_full_screen(), 2);
}

TEST_F(PresentedByOption, OnlyTheEndingKeysEndThePresentation)
{
    const struct {
        const char* what;
        UInt16 keyCode;
        UInt32 modifiers;
        bool ends;
    } cases[] = {
        {"Escape", 0x35, 0, true},
        {"Shift-Escape", 0x35, shiftKey, true},
        {"Command-Escape", 0x35, cmdKey, true},
        {"Control-Escape", 0x35, controlKey, false},
        {"Option-space", 0x31, optionKey, true},
        {"Command-W", 0x0D, cmdKey, true},
        {"W", 0x0D, 0, false},
        {"space", 0x31, 0, false},
        {"Option-A", 0x00, optionKey, false},
    };
    for (const auto& c : cases) {
        const WindowRef presented = FULL_SCREEN__Present_Movie(openMovie().get(), nullptr, 0);
        ASSERT_NE(presented, nullptr);
        EXPECT_EQ(FULL_SCREEN__Handle_Key(presented, c.keyCode, c.modifiers), c.ends) << c.what;
        EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON != 0, !c.ends) << c.what;
        closePresentations();
    }
}

TEST_F(PresentedByOption, FloatingDialogsHideWhileTheMovieIsPresented)
{
    Floating_Dialog_Class preferences;
    preferences.variation = FLOATING_DIALOG_PREFERENCES;
    auto* dialog = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    WINDOW_LIST_PRV__Add_Window(dialog, FLOATING_DIALOG_WINDOW, &preferences, FLOATING_DIALOG_WINDOW);
    dialog->orderFront();

    const WindowRef presented = FULL_SCREEN__Present_Movie(openMovie().get(), nullptr, 0);
    ASSERT_NE(presented, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(FULL_SCREEN__Handle_Key(presented, 0x35, 0));
    EXPECT_TRUE(dialog->isVisible());
    WINDOW_LIST_PRV__Remove_Window(dialog);
    dialog->close();
}

// One presentation at a time, and none of a movie without a duration: the running one stays.
TEST_F(PresentedByOption, ASecondPresentationOrAnEmptyMovieIsRefused)
{
    Movie empty = NewMovie(0);
    EXPECT_EQ(FULL_SCREEN__Present_Movie(nullptr, empty, 0), nullptr);
    EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON, 0);
    DisposeMovie(empty);

    const WindowRef first = FULL_SCREEN__Present_Movie(openMovie().get(), nullptr, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FULL_SCREEN__Present_Movie(openMovie().get(), nullptr, 0), nullptr);
    EXPECT_TRUE(NSWindow::fromWindowRef(first)->isVisible());
    EXPECT_TRUE(FULL_SCREEN__Handle_Key(first, 0x35, 0));
    EXPECT_NE(FULL_SCREEN__Present_Movie(openMovie().get(), nullptr, 0), nullptr) << "the next one may start";
}

// The check that follows a presentation brings spreadsheets and movie organisers outside the usable
// area of their screen (hidden ones here, which the window layer leaves where they are) back inside
// it; other windows stay.
TEST_F(PresentedByOption, SheetsAndOrganisersComeBackOntoTheirScreen)
{
    platform::FixedScreens one{{{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 100, 1280, 650)}}};
    platform::setScreenService(&one);
    const struct Restore {
        ~Restore() { platform::setScreenService(nullptr); }
    } restore;
    struct Placed {
        SInt32 type;
        bool comesBack;
        NSWindow* window = nullptr;
    };
    Placed placed[] = {{SPREAD_SHEET_WINDOW, true}, {MOVIE_ORGANISER_WINDOW, true}, {LIST_ORGANISER_WINDOW, false}};
    int object = 0;
    for (Placed& p : placed) {
        p.window = new NSWindow(NSMakeRect(100, 20, 300, 200), NSWindowStyleMaskTitled);
        WINDOW_LIST_PRV__Add_Window(p.window, BASE_CLASS_WINDOW, &object, p.type);
    }
    KQCheckAllSreadSheetsAndMOsAreBelowMenuBarAndOnBestScreen40917();
    for (Placed& p : placed) {
        EXPECT_EQ(p.window->frame().origin.y >= 100, p.comesBack) << p.type;
        WINDOW_LIST_PRV__Remove_Window(p.window);
        p.window->close();
    }
}

}  // namespace
