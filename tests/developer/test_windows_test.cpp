// The test windows: test window 2's scroller moves by pages and lines within 0 and 1, test window 3
// carries the drawing tool palette, and a movie's copy plays in a window of its own.
#include "developer/test_windows.h"

#include "core/files_test_folder.h"
#include "movie/layer_based_movie_view.h"
#include "movie/movie_handles.h"
#include "platform/media/export/test_pattern_writer.h"

#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/controls/toolbar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

NSWindow* testWindowTitled(const std::string& title)
{
    for (NSWindow* window : NSWindow::windows())
        if (window->title() && CFStringToUTF8(window->title()) == title)
            return window;
    return nullptr;
}

template <class View>
View* firstSubviewOfKind(NSView* parent)
{
    for (NSView* view : parent->subviews())
        if (auto* found = dynamic_cast<View*>(view))
            return found;
    return nullptr;
}

TEST(TestWindows, TheScrollerOfWindow2StepsWithinItsRange)
{
    struct Case {
        double value;
        NSScrollerPart part;
        double expected;
    };
    const Case cases[] = {
        {0.95, NSScrollerIncrementPage, 1.0}, {0.05, NSScrollerDecrementPage, 0.0}, {0.5, NSScrollerIncrementPage, 0.6},
        {0.995, NSScrollerIncrementLine, 1.0}, {0.005, NSScrollerDecrementLine, 0.0}, {0.5, NSScrollerDecrementLine, 0.49},
        {0.3, NSScrollerKnob, 0.3},
    };
    ASSERT_EQ(Cocoa_test_window_2(), 0);
    NSWindow* window = testWindowTitled("Cocoa window 2");
    ASSERT_NE(window, nullptr);
    NSScroller* scroller = firstSubviewOfKind<NSScroller>(NSWindow_contentView(window));
    ASSERT_NE(scroller, nullptr);
    EXPECT_DOUBLE_EQ(scroller->knobProportion(), 0.5);
    EXPECT_DOUBLE_EQ(scroller->doubleValue(), 0.1);
    for (const Case& c : cases) {
        scroller->setDoubleValue(c.value);
        EXPECT_TRUE(scroller->performHit(c.part, c.value)) << c.value << " " << c.part;
        EXPECT_NEAR(scroller->doubleValue(), c.expected, 1e-9) << c.value << " " << c.part;
    }
    window->close();
}

TEST(TestWindows, Window3CarriesTheDrawingPalette)
{
    ASSERT_EQ(Cocoa_test_window_3(), 0);
    NSWindow* window = testWindowTitled("Cocoa window test #3 - controller & nib and some more");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->toolbar(), nullptr);
    EXPECT_EQ(CFStringToUTF8(window->toolbar()->identifier()), "com.ostrell.toolbar.drawing");
    EXPECT_EQ(window->toolbar()->visibleItems().size(), 15u);
    EXPECT_TRUE(window->toolbar()->autosavesConfiguration());
    window->close();
}

TEST(TestWindows, ScreenBoundsFlipBetweenTheTwoSystems)
{
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    platform::setScreenService(&screens);
    const struct {
        NSRect bounds;
        CGFloat flippedY;
    } cases[] = {{NSMakeRect(10, 0, 100, 50), 850}, {NSMakeRect(0, 850, 20, 50), 0}, {NSMakeRect(5, 100, 1, 0), 800}};
    for (const auto& c : cases) {
        const NSRect flipped = FlippedScreenBounds(c.bounds);
        EXPECT_EQ(flipped.origin.y, c.flippedY);
        EXPECT_EQ(flipped.origin.x, c.bounds.origin.x);
        EXPECT_EQ(flipped.size.height, c.bounds.size.height);
        EXPECT_EQ(FlippedScreenBounds(flipped).origin.y, c.bounds.origin.y);
    }
    platform::setScreenService(nullptr);
}

TEST(TestWindows, TheBasicDelegatesToolbarAndItsHeight)
{
    auto window = CFRef<NSWindow*>::adopt(new NSWindow(NSMakeRect(100, 100, 400, 300),
                                                       NSWindowStyleMaskTitled | NSWindowStyleMaskResizable));
    EXPECT_EQ(Toolbar_Height_For_Window(window.get()), 0);
    EXPECT_EQ(Toolbar_Height_For_Window(nullptr), 0);
    DELEGATE__window_basic delegate;
    delegate.window_ns_1 = window.get();
    delegate.initialize__my_Toolbar();
    NSToolbar* toolbar = window->toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(CFStringToUTF8(toolbar->identifier()), "myToolbar");
    ASSERT_EQ(toolbar->visibleItems().size(), 1u);
    EXPECT_EQ(CFStringToUTF8(toolbar->visibleItems()[0]->label()), "toolbar1");
    EXPECT_EQ(toolbar->displayMode(), NSToolbarDisplayModeIconOnly);
    EXPECT_TRUE(toolbar->autosavesConfiguration());
    EXPECT_GE(Toolbar_Height_For_Window(window.get()), 0);
}

TEST(TestWindows, ACopyOfAMoviePlaysLoopingInAWindowOfItsOwn)
{
    EXPECT_EQ(Make_Carbon_Copy(nullptr), nullptr);
    files_test::TemporaryFolder folder;
    const std::string file = (folder.path() / "pattern.mov").string();
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(file, {160, 120, 25, 50}));
    QTMovie* source = QTMOVIE__Open_Movie_from_Disk(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file)).get(), false, false, false);
    ASSERT_NE(source, nullptr);

    NSWindow* window = Make_Carbon_Copy(source->quickTimeMovie());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CFStringToUTF8(window->title()), "old QuickTime - event handling not implemented - restart to play again");
    auto* view = firstSubviewOfKind<KQMovieView>(NSWindow_contentView(window));
    ASSERT_NE(view, nullptr);
    QTMovie* copy = view->movie();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->quickTimeMovie(), source->quickTimeMovie());
    EXPECT_EQ(GetMovieDuration(copy->quickTimeMovie()), GetMovieDuration(source->quickTimeMovie()));
    EXPECT_TRUE(copy->loops());
    EXPECT_GT(copy->rate(), 0);
    EXPECT_TRUE(GetMoviePlayHints(source->quickTimeMovie()) & hintsLoop);
    Rect box{}, copied{};
    GetMovieBox(source->quickTimeMovie(), &box);
    GetMovieBox(copy->quickTimeMovie(), &copied);
    EXPECT_EQ(copied.right - copied.left, box.right - box.left);
    window->close();
    source->release();
}

}  // namespace

