// The accessibility groups of movie windows: the icon ribbon's two resize buttons, titled for the
// window's kind and framed on the screen where the ribbon places them, only while the testing
// default is on.
#include "moviewindow/movie_accessibility.h"

#include "platform/appkit/accessibility.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/appkit/services/user_defaults.h"
#include "ui/windows/carbon_host_window.h"

#include "movie/movie_windows_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Shown {
    std::string title;
    std::string identifier;
    NSRect frame;
};

std::vector<Shown> groupChildren(NSWindow* window, CFStringRef group)
{
    std::vector<Shown> shown;
    for (NSAccessibilityElement* element : NSWindow_accessibilityElements(window)) {
        if (!CFEqual(element->title(), group))
            continue;
        for (const auto& child : element->children())
            shown.push_back({CFStringToUTF8(child->title()), CFStringToUTF8(child->identifier()), child->frame()});
    }
    return shown;
}

NSRect onScreen(NSWindow* window, NSRect inWindow)
{
    return NSMakeRect(window->frame().origin.x + inWindow.origin.x, window->frame().origin.y + inWindow.origin.y,
                      inWindow.size.width, inWindow.size.height);
}

class MovieAccessibility : public MovieWindowsTest {
protected:
    MovieAccessibility() { NSUserDefaults::standardUserDefaults()->setBool_forKey(true, kTestingKey); }
    ~MovieAccessibility() override { NSUserDefaults::standardUserDefaults()->setBool_forKey(false, kTestingKey); }
    const CFStringRef kTestingKey = CFSTR("KQUserDefaultAllowAutomateTestingKey");
};

TEST_F(MovieAccessibility, EachMovieWindowShowsItsResizeButtons)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    display->MOVIE_ICON_RIBBON___Draw_Whole_RIBBON___TOP_for_AM___or___BOTTOM_f0r_MD__v1();
    NSWindow* displayWindow = display->c_ns_Window_MD;
    const CFRef<QTMovie*> sourceMovie = openMovie();
    NSWindow* sourceWindow = showInSourceMovieWindow(sourceMovie.get(), CFSTR("Source"));
    const auto* source = static_cast<Source_Movie_Class__*>(Object_Ptr(sourceWindow->windowRef_(), SOURCE_MOVIE_WINDOW));

    // Each window takes only its own kind of group.
    initializeAccessibilityTimelineMoviePlayer(displayWindow);
    initializeAccessibilityInstanceMoviePlayer(sourceWindow);
    EXPECT_TRUE(groupChildren(displayWindow, CFSTR("Movie Player")).empty());
    EXPECT_TRUE(groupChildren(sourceWindow, CFSTR("Instance Movie Player")).empty());
    initializeAccessibilityInstanceMoviePlayer(displayWindow);
    initializeAccessibilityTimelineMoviePlayer(sourceWindow);

    struct Case {
        NSWindow* window;
        CFStringRef group;
        std::string prefix;
        NSRect min;
        NSRect max;
    };
    const Case cases[] = {
        {displayWindow, CFSTR("Instance Movie Player"), "InstanceMovie", display->ribbon_Size_Down_Rect,
         display->ribbon_Size_Up_Rect},
        {sourceWindow, CFSTR("Movie Player"), "Movie", source->MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MIN_Image(),
         source->MOVIE_ICON_RIBBON___Get_NSRect___Movie_frame_MAX_Image()},
    };
    for (const Case& c : cases) {
        const std::vector<Shown> shown = groupChildren(c.window, c.group);
        ASSERT_EQ(shown.size(), 2u) << c.prefix;
        EXPECT_EQ(shown[0].title, c.prefix + "ResizeButtonMin");
        EXPECT_EQ(shown[0].identifier, c.prefix + "ResizeButtonMinIdentifier");
        EXPECT_EQ(shown[1].title, c.prefix + "ResizeButtonMax");
        EXPECT_EQ(shown[1].identifier, c.prefix + "ResizeButtonMaxIdentifier");
        EXPECT_GT(c.min.size.width, 0) << c.prefix;
        EXPECT_TRUE(NSEqualRects(shown[0].frame, onScreen(c.window, c.min))) << c.prefix;
        EXPECT_TRUE(NSEqualRects(shown[1].frame, onScreen(c.window, c.max))) << c.prefix;
    }

    // Made once: a second call adds no second group.
    initializeAccessibilityInstanceMoviePlayer(displayWindow);
    SInt32 groups = 0;
    for (NSAccessibilityElement* element : NSWindow_accessibilityElements(displayWindow))
        groups += CFEqual(element->title(), CFSTR("Instance Movie Player")) ? 1 : 0;
    EXPECT_EQ(groups, 1);
}

CFRef<CFArrayRef> rectangleStrings(std::initializer_list<const char*> texts)
{
    std::vector<CFRef<CFStringRef>> strings;
    std::vector<const void*> values;
    for (const char* text : texts) {
        strings.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)));
        values.push_back(strings.back().get());
    }
    return CFRef<CFArrayRef>::adopt(
        CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
}

TEST_F(MovieAccessibility, AngleAndAudioAreasFollowTheResizeButtonsOneElementEach)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    const CFRef<QTMovie*> sourceMovie = openMovie();
    NSWindow* sourceWindow = showInSourceMovieWindow(sourceMovie.get(), CFSTR("Source"));
    struct Case {
        NSWindow* window;
        CFStringRef group;
        std::string prefix;
    };
    for (const Case& c : {Case{display->c_ns_Window_MD, CFSTR("Instance Movie Player"), "InstanceMovie"},
                          Case{sourceWindow, CFSTR("Movie Player"), "TimelineMovie"}}) {
        SCOPED_TRACE(c.prefix);
        auto* host = dynamic_cast<NSWindow_Carbon_replacement_YL*>(c.window);
        ASSERT_NE(host, nullptr);
        // The same rectangle twice: both carry the index of its first place.
        host->numberOfAngleRects = rectangleStrings({"{{10, 20}, {30, 40}}", "{{50, 60}, {70, 80}}", "{{10, 20}, {30, 40}}"});
        host->numberOfAudioRects = rectangleStrings({"{{1.5, 2}, {3, 4}}"});
        initializeAccessibilityInstanceMoviePlayer(c.window);
        initializeAccessibilityTimelineMoviePlayer(c.window);
        const std::vector<Shown> shown = groupChildren(c.window, c.group);
        ASSERT_EQ(shown.size(), 6u);
        struct Area {
            std::string title;
            std::string identifier;
            NSRect inWindow;
        };
        const Area areas[] = {{c.prefix + "Angle", "0", NSMakeRect(10, 20, 30, 40)},
                              {c.prefix + "Angle", "1", NSMakeRect(50, 60, 70, 80)},
                              {c.prefix + "Angle", "0", NSMakeRect(10, 20, 30, 40)},
                              {c.prefix + "Audio", "0", NSMakeRect(1.5, 2, 3, 4)}};
        for (size_t n = 0; n < std::size(areas); ++n) {
            EXPECT_EQ(shown[n + 2].title, areas[n].title) << n;
            EXPECT_EQ(shown[n + 2].identifier, areas[n].identifier) << n;
            EXPECT_TRUE(NSEqualRects(shown[n + 2].frame, onScreen(c.window, areas[n].inWindow))) << n;
        }
    }
}

TEST(RectangleStrings, ReadBackWhatTheyWriteAndRefuseAnythingElse)
{
    const NSRect rect = NSMakeRect(-12.25, 3, 640, 0.1);
    const auto text = CFRef<CFStringRef>::adopt(NSStringCreateFromRect(rect));
    EXPECT_EQ(CFStringToUTF8(text.get()), "{{-12.25, 3}, {640, 0.1}}");
    EXPECT_TRUE(NSEqualRects(NSRectFromString(text.get()), rect));
    for (const char* bad : {"{{1, 2}, {3, 4}} x", "{1, 2}", "{{1, 2}, {3}}", "{{1, 2} {3, 4}}", "{{nan, 2}, {3, 4}}", ""}) {
        const auto read = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(bad));
        EXPECT_TRUE(NSEqualRects(NSRectFromString(read.get()), NSZeroRect)) << bad;
    }
    EXPECT_TRUE(NSEqualRects(NSRectFromString(nullptr), NSZeroRect));
}

TEST_F(MovieWindowsTest, MovieWindowsHaveNoGroupWhileTheTestingDefaultIsOff)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    initializeAccessibilityInstanceMoviePlayer(display->c_ns_Window_MD);
    EXPECT_TRUE(groupChildren(display->c_ns_Window_MD, CFSTR("Instance Movie Player")).empty());
}

}  // namespace
