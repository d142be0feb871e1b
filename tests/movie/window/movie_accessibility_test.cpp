// The accessibility groups of movie windows: the icon ribbon's two resize buttons, titled for the
// window's kind and framed on the screen where the ribbon places them, only while the testing
// default is on.
#include "moviewindow/movie_accessibility.h"

#include "platform/appkit/accessibility.h"
#include "platform/appkit/user_defaults.h"

#include "movie/movie_windows_fixture.h"

#include <gtest/gtest.h>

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

TEST_F(MovieWindowsTest, MovieWindowsHaveNoGroupWhileTheTestingDefaultIsOff)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    initializeAccessibilityInstanceMoviePlayer(display->c_ns_Window_MD);
    EXPECT_TRUE(groupChildren(display->c_ns_Window_MD, CFSTR("Instance Movie Player")).empty());
}

}  // namespace
