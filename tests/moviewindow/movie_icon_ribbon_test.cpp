// The icon ribbons of the movie windows: where the icons stand, what a click on each does, and the
// pixels of a drawn ribbon, along the top of a movie display window and the bottom of a source
// movie window.
#include "core/drawing_host.h"
#include "core/flags.h"
#include "moviewindow/movie_icon_ribbon.h"
#include "platform/appkit/event.h"
#include "platform/toolbox/quickdraw.h"

#include "movie/movie_windows_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The size images are 16 pixels wide: each size icon is 19 wide.
constexpr CGFloat kSizeIcon = 19;

struct Place {
    CGFloat x, width;
};

void expectPlace(const NSRect& rect, const NSRect& row, Place place, const char* what)
{
    EXPECT_EQ(rect.origin.x, place.x) << what;
    EXPECT_EQ(rect.size.width, place.width) << what;
    EXPECT_EQ(rect.origin.y, row.origin.y) << what;
    EXPECT_EQ(rect.size.height, row.size.height) << what;
}

TEST(MovieIconRibbonLayout, IconsStandAfterTheSizeIconsInTwentyPixelPlaces)
{
    const NSRect row = NSMakeRect(100, 280, 400, 20);
    const CGFloat m = 100 + 2 * kSizeIcon;   // right edge of the size-up icon
    struct Case {
        SInt32 angles, sounds;
        std::vector<Place> angleIcons, soundIcons;
        Place overlayText;
    };
    const Case cases[] = {
        // Without angles the sound icons start one place earlier than with one.
        {0, 1, {}, {{m + 20, 20}}, {m + 20, 20}},
        {1, 1, {{m + 10, 20}}, {{m + 40, 20}}, {m + 40, 20}},
        {3, 2, {{m + 10, 20}, {m + 30, 20}, {m + 50, 20}}, {{m + 80, 20}, {m + 100, 20}}, {m + 100, 20}},
        // No sound tracks: the overlay-text place is one before where the first would stand.
        {2, 0, {{m + 10, 20}, {m + 30, 20}}, {}, {m + 40, 20}},
    };
    for (const Case& c : cases) {
        const MovieIconRibbonLayout layout{row, 100, c.angles, c.sounds};
        expectPlace(layout.sizeDown(), row, {100, kSizeIcon}, "size down");
        expectPlace(layout.sizeUp(), row, {100 + kSizeIcon, kSizeIcon}, "size up");
        for (std::size_t i = 0; i < c.angleIcons.size(); ++i)
            expectPlace(layout.angle(static_cast<SInt32>(i + 1)), row, c.angleIcons[i], "angle");
        for (std::size_t j = 0; j < c.soundIcons.size(); ++j)
            expectPlace(layout.sound(static_cast<SInt32>(j + 1)), row, c.soundIcons[j], "sound");
        expectPlace(layout.overlayText(), row, c.overlayText, "overlay text");
    }
}

TEST(MovieIconRibbonLayout, HitTestsFindTheIconUnderThePoint)
{
    const NSRect row = NSMakeRect(0, 0, 400, 20);
    const CGFloat m = 5 + 2 * kSizeIcon;
    const MovieIconRibbonLayout three{row, 5, 3, 2};
    const MovieIconRibbonLayout one{row, 5, 1, 2};
    struct Case {
        const MovieIconRibbonLayout* layout;
        CGFloat x, y;
        SInt32 angle, sound;
    };
    const Case cases[] = {
        {&three, m + 10, 10, 1, 0},
        {&three, m + 49.5, 0, 2, 0},
        {&three, m + 50, 19.5, 3, 0},
        {&three, m + 50, 20, 0, 0},   // above the row
        {&three, m + 75, 10, 0, 0},   // between the angles and the sounds
        {&three, m + 80, 10, 0, 1},
        {&three, m + 119, 10, 0, 2},
        {&three, m + 120, 10, 0, 0},
        {&one, m + 15, 10, 0, 0},     // a single angle has no icon
        {&one, m + 45, 10, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.layout->angleAt(NSMakePoint(c.x, c.y)), c.angle) << c.x << "," << c.y;
        EXPECT_EQ(c.layout->soundAt(NSMakePoint(c.x, c.y)), c.sound) << c.x << "," << c.y;
    }
}

class MovieIconRibbonTest : public MovieWindowsTest {
protected:
    static void SetUpTestSuite()
    {
        MovieWindowsTest::SetUpTestSuite();
        // Wide enough for the display window's ribbon to show its icons after the times.
        platform::media::TestPattern pattern{320, 240, 10, 10};
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("wide.mov"), pattern));
        pattern.sound = platform::media::TestSound::SineAac;
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("sound.mov"), pattern));
    }

    static const NSEvent* event(NSEventType type, NSPoint location, NSInteger windowNumber = 0)
    {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, location, 0, 0, windowNumber, nullptr, 0, 1, 1);
    }
    // A click as the window delivers it to its views.
    static void click(NSWindow* window, NSPoint location)
    {
        for (NSEventType type : {NSEventTypeLeftMouseDown, NSEventTypeLeftMouseUp})
            window->sendEvent(event(type, location, window->windowNumber()));
    }
    static NSPoint centre(const NSRect& r) { return NSMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2); }

    // A pixel of the window's content as last drawn, at a point of Cocoa content coordinates.
    static RGBColor pixel(NSWindow* window, NSPoint point)
    {
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPortWindowPort(window->windowRef_());
        Rect port{};
        GetWindowPortBounds(window->windowRef_(), &port);
        RGBColor colour{};
        GetCPixel(static_cast<SInt16>(point.x), static_cast<SInt16>(port.bottom - port.top - 1 - point.y), &colour);
        SetPort(saved);
        return colour;
    }
    static bool isGrey(const RGBColor& c, unsigned short level)
    {
        const auto near = [level](unsigned short v) { return v + 600 > level && v < level + 600; };
        return near(c.red) && near(c.green) && near(c.blue);
    }
    // Whether a drawn icon shows in the rectangle: some pixel differs from the ribbon's colour.
    static bool showsIcon(NSWindow* window, const NSRect& r, unsigned short ribbonGrey)
    {
        for (CGFloat x = r.origin.x + 1; x < r.origin.x + r.size.width - 1; ++x)
            for (CGFloat y = r.origin.y + 2; y < r.origin.y + r.size.height - 2; ++y)
                if (!isGrey(pixel(window, NSMakePoint(x, y)), ribbonGrey))
                    return true;
        return false;
    }

    static Track soundTrack(QTMovie* movie) { return MovieIconRibbon_Sound_Tracks(movie->quickTimeMovie()).front(); }

    Source_Movie_Class__* sourceMovie(QTMovie* movie)
    {
        NSWindow* window = showInSourceMovieWindow(movie, CFSTR("Match"));
        window->orderFront();
        return static_cast<Source_Movie_Class__*>(Object_Ptr(window->windowRef_(), SOURCE_MOVIE_WINDOW));
    }
};

constexpr unsigned short kDisplayRibbonGrey = 45000;
constexpr unsigned short kSourceRibbonGrey = 52428;   // 0.8

TEST_F(MovieIconRibbonTest, DisplayRibbonIsDrawnAlongTheTopWithItsIcons)
{
    const CFRef<QTMovie*> movie = openMovie("sound.mov");
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    display->MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v1();
    NSWindow* window = display->c_ns_Window_MD;
    const NSRect ribbon = display->MOVIE_ICON_RIBBON__Get_Top_Ribbon_NSRect();
    EXPECT_EQ(ribbon.size.height, 20);
    EXPECT_EQ(ribbon.origin.y + ribbon.size.height, WINDOW__flip_height(window));

    // The icons start 10 right of the duration, printed at x 95.
    EXPECT_GT(display->ribbon_Time_Right, 95 + 10 + 20);
    const NSRect row = NSMakeRect(display->ribbon_Time_Right, ribbon.origin.y, ribbon.size.width - display->ribbon_Time_Right, 20);
    EXPECT_EQ(display->ribbon_Size_Down_Rect.origin.x, display->ribbon_Time_Right);
    EXPECT_TRUE(NSEqualRects(display->ribbon_Size_Up_Rect, display->MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MAX_Image(row)));
    // One angle: the sound icon stands two places after the size icons.
    const NSRect sound = display->MOVIE_ICON_RIBBON___Get_NSRect___Nth__SOUND__Spliced_position_icon(row, 1);
    EXPECT_EQ(sound.origin.x, display->ribbon_Size_Up_Rect.origin.x + kSizeIcon + 40);

    EXPECT_TRUE(isGrey(pixel(window, NSMakePoint(ribbon.size.width - 2, ribbon.origin.y + 1)), kDisplayRibbonGrey));
    EXPECT_TRUE(showsIcon(window, display->ribbon_Size_Down_Rect, kDisplayRibbonGrey));
    EXPECT_TRUE(showsIcon(window, display->ribbon_Size_Up_Rect, kDisplayRibbonGrey));
    EXPECT_TRUE(showsIcon(window, sound, kDisplayRibbonGrey));
    // No angle icon for a movie of one angle.
    EXPECT_FALSE(showsIcon(window, display->MOVIE_ICON_RIBBON___Get_NSRect___Nth__MOVIE__Spliced_position_icon(row, 1),
                           kDisplayRibbonGrey));
}

TEST_F(MovieIconRibbonTest, ClicksInTheDisplayRibbon)
{
    const CFRef<QTMovie*> movie = openMovie("sound.mov");
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    NSWindow* window = display->c_ns_Window_MD;
    const SInt32 width = display->movie_Width;
    const NSRect ribbon = display->MOVIE_ICON_RIBBON__Get_Top_Ribbon_NSRect();
    const NSRect row = NSMakeRect(display->ribbon_Time_Right, ribbon.origin.y, 300, 20);
    const NSRect sound = display->MOVIE_ICON_RIBBON___Get_NSRect___Nth__SOUND__Spliced_position_icon(row, 1);

    // Between the size icons and the sound icon, and below the ribbon: nothing.
    click(window, NSMakePoint(sound.origin.x - 5, sound.origin.y + 10));
    display->Handle_Cocoa_Click_in_Content(event(NSEventTypeLeftMouseDown, NSMakePoint(sound.origin.x + 10, ribbon.origin.y - 1)));
    EXPECT_TRUE(GetTrackEnabled(soundTrack(movie.get())));
    EXPECT_EQ(display->overlay_Text_Off, 1);

    // The loudspeaker switches its track off and on, and shows which.
    click(window, centre(sound));
    EXPECT_FALSE(GetTrackEnabled(soundTrack(movie.get())));
    const RGBColor off = pixel(window, NSMakePoint(sound.origin.x + 6, sound.origin.y + 10));
    click(window, centre(sound));
    EXPECT_TRUE(GetTrackEnabled(soundTrack(movie.get())));
    const RGBColor on = pixel(window, NSMakePoint(sound.origin.x + 6, sound.origin.y + 10));
    EXPECT_NE(off.red, on.red);

    // The size-up icon doubles the movie.
    click(window, centre(display->ribbon_Size_Up_Rect));
    EXPECT_EQ(display->movie_Width, 2 * width);
}

TEST_F(MovieIconRibbonTest, OverlayTextPlaceShowsAndHidesTheOverlayText)
{
    const CFRef<QTMovie*> movie = openMovie("wide.mov");   // no sound track: the place is free
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    const NSRect ribbon = display->MOVIE_ICON_RIBBON__Get_Top_Ribbon_NSRect();
    const NSRect row = NSMakeRect(display->ribbon_Time_Right, ribbon.origin.y, 300, 20);
    const NSRect place = display->MOVIE_ICON_RIBBON___Get_NSRect___OVERLAY_TEXT__icon(row);
    click(display->c_ns_Window_MD, centre(place));
    EXPECT_EQ(display->overlay_Text_Off, 0);
    click(display->c_ns_Window_MD, centre(place));
    EXPECT_EQ(display->overlay_Text_Off, 1);
}

TEST_F(MovieIconRibbonTest, AFullScreenPresentationHasNoRibbonToDrawOrClick)
{
    const CFRef<QTMovie*> movie = openMovie("sound.mov");
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    NSWindow* window = display->c_ns_Window_MD;
    const NSRect ribbon = display->MOVIE_ICON_RIBBON__Get_Top_Ribbon_NSRect();
    const NSRect row = NSMakeRect(display->ribbon_Time_Right, ribbon.origin.y, 300, 20);
    const NSRect sound = display->MOVIE_ICON_RIBBON___Get_NSRect___Nth__SOUND__Spliced_position_icon(row, 1);
    const NSPoint corner = NSMakePoint(ribbon.size.width - 2, ribbon.origin.y + 1);
    ASSERT_TRUE(isGrey(pixel(window, corner), kDisplayRibbonGrey));
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPortWindowPort(window->windowRef_());
    const Rect everything{-32768, -32768, 32767, 32767};
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    ClipRect(&everything);
    RGBBackColor(&white);
    EraseRect(&everything);
    SetPort(saved);
    display->variation = MOVIE_DISPLAY_FULL_SCREEN;
    display->MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v2();
    EXPECT_TRUE(isGrey(pixel(window, corner), 0xFFFF));
    // Where the loudspeaker stood before, a click does nothing.
    display->Handle_Cocoa_Click_in_Content(event(NSEventTypeLeftMouseDown, centre(sound)));
    EXPECT_TRUE(GetTrackEnabled(soundTrack(movie.get())));
}

TEST_F(MovieIconRibbonTest, SourceRibbonIsDrawnAlongTheBottomUnderTheMovie)
{
    const CFRef<QTMovie*> movie = openMovie("sound.mov");
    Source_Movie_Class__* source = sourceMovie(movie.get());
    ASSERT_NE(source, nullptr);
    NSWindow* window = source->ns_window;
    EXPECT_EQ(source->movie_view->frame().origin.y, 20);

    const NSRect down = source->MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MIN_Image();
    const NSRect up = source->MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MAX_Image();
    const NSRect sound = source->MOVIE_ICON_RIBBON___Get_NSRect___Nth__SOUND__Spliced_position_icon(1);
    expectPlace(down, NSMakeRect(0, 0, 0, 20), {5, kSizeIcon}, "size down");
    expectPlace(up, NSMakeRect(0, 0, 0, 20), {5 + kSizeIcon, kSizeIcon}, "size up");
    expectPlace(sound, NSMakeRect(0, 0, 0, 20), {5 + 2 * kSizeIcon + 40, 20}, "sound");
    double left = 0, right = 0;
    source->MOVIE_ICON_RIBBON___Get_lHS_and_RHS_of_Link_Image(left, right);
    EXPECT_EQ(left, 5);
    EXPECT_EQ(right, 25);

    g_PREFERENCE_option_LOOP_ON = 1;
    source->MOVIE_ICON_RIBBON___Draw_Whole_Bottom_Ribbon();
    EXPECT_EQ(source->c_loop, 1);
    const Rect port = WINDOW__Port_Rect(window, nullptr);
    EXPECT_TRUE(isGrey(pixel(window, NSMakePoint(port.right - 3, 10)), kSourceRibbonGrey));
    EXPECT_TRUE(isGrey(pixel(window, NSMakePoint(port.right - 3, 0)), 6554));   // the outline
    EXPECT_TRUE(showsIcon(window, down, kSourceRibbonGrey));
    EXPECT_TRUE(showsIcon(window, up, kSourceRibbonGrey));
    EXPECT_TRUE(showsIcon(window, sound, kSourceRibbonGrey));
}

TEST_F(MovieIconRibbonTest, ClicksInTheSourceRibbon)
{
    const CFRef<QTMovie*> movie = openMovie("sound.mov");
    Source_Movie_Class__* source = sourceMovie(movie.get());
    ASSERT_NE(source, nullptr);
    const NSRect sound = source->MOVIE_ICON_RIBBON___Get_NSRect___Nth__SOUND__Spliced_position_icon(1);
    // Only clicks up to the ribbon's height from the bottom reach the ribbon.
    source->Handle_Cocoa_Click_in_Content(event(NSEventTypeLeftMouseDown, NSMakePoint(sound.origin.x + 5, 21)));
    EXPECT_TRUE(GetTrackEnabled(soundTrack(movie.get())));
    click(source->ns_window, centre(sound));
    EXPECT_FALSE(GetTrackEnabled(soundTrack(movie.get())));

    const SInt32 width = source->c_movie_width;
    click(source->ns_window, centre(source->MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MAX_Image()));
    EXPECT_EQ(source->c_movie_width, 2 * width);
    EXPECT_EQ(source->movie_view->frame().origin.y, 20);
}

}  // namespace
