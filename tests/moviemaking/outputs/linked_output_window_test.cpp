// The linked output window: its title, its six tabs with their counts, and the front tab drawn with
// its band and boxes.
#include "core/window_types.h"
#include "moviemaking/outputs/linked_output_window.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/cf.h"
#include "model/timeline/time_line.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <string>

namespace {

std::string titleOf(WindowRef window)
{
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString(window, &title), noErr);
    const std::string text = CFStringToUTF8(title);
    if (title)
        CFRelease(title);
    return text;
}

class LinkedOutput : public ::testing::Test {
protected:
    void TearDown() override
    {
        while (NSWindow* window = Front_NSWindow_Of_Type(OUTPUT_LINKED_WINDOW))
            window->close();
    }
    static OUTPUT_LINKED_Class* front() { return OUTPUT_LINKED_Class::of(Front_Window_Of_Type(OUTPUT_LINKED_WINDOW)); }
};

TEST_F(LinkedOutput, TitledAfterTheFrontTimelineAndMadeUnique)
{
    ASSERT_EQ(Create_New_OUTPUT_LINKED_Class(), 0);
    EXPECT_EQ(titleOf(front()->window()), "Linked Output");
    ASSERT_EQ(Create_New_OUTPUT_LINKED_Class(), 0);
    EXPECT_EQ(titleOf(front()->window()), "Linked Output [2]");

    NSWindow* host = nullptr;
    const WindowRef timeline = Create_new_TIMELINE_Window(0, host);
    std::ignore = SetWindowTitleWithCFString(timeline, CFSTR("Match"));
    ASSERT_EQ(Create_New_OUTPUT_LINKED_Class(), 0);
    EXPECT_EQ(titleOf(front()->window()), "Linked Output 'Match'");
    delete Class_TiLi(timeline);
}

TEST_F(LinkedOutput, SixTabsEachWithItsCountAndBand)
{
    ASSERT_EQ(Create_New_OUTPUT_LINKED_Class(), 0);
    OUTPUT_LINKED_Class* window = front();
    ASSERT_NE(window, nullptr);
    const char* names[] = {"Frequency", "Code Matrix", "Matrix Organiser", "Tab 4", "Tab 5", "GPS"};
    ASSERT_EQ(window->tabs()->tabViewItems().size(), 6u);
    for (SInt32 tab = 1; tab <= kLinkedOutputTabs; ++tab) {
        EXPECT_EQ(CFStringToUTF8(window->tabs()->tabViewItems()[tab - 1]->label()), names[tab - 1]);
        EXPECT_EQ(window->Content(tab).c_count, 3 * tab);
        const Rect band = Get_Ribbon_Rect(tab, 600, window->c_ribbon_height);
        EXPECT_EQ(band.bottom > band.top, tab != 4 && tab != 5) << tab;
    }
    EXPECT_EQ(window->Front_Tab(), 1);
    window->Select_Tab(5);
    EXPECT_EQ(window->Front_Tab(), 5);
    const Rect last = Linked_Output_Box_Rect(Get_Ribbon_Rect(6, 600, 30), 18);
    EXPECT_EQ(last.left, 360);
    EXPECT_EQ(last.right, 376);
}

TEST_F(LinkedOutput, TheFrontTabShowsItsBoxesInTheBand)
{
    ASSERT_EQ(Create_New_OUTPUT_LINKED_Class(), 0);
    OUTPUT_LINKED_Class* window = front();
    window->Select_Tab(6);
    QApplication::processEvents();
    QWidget* content = window->tabs()->selectedTabViewItem()->view()->widget_();
    ASSERT_NE(content, nullptr);
    const QImage six = content->grab().toImage();
    const auto red = [&six](int x) { return six.pixelColor(x, 15).red() > 200 && six.pixelColor(x, 15).green() < 120; };
    EXPECT_TRUE(red(359) || red(360) || red(361)) << "the left edge of box 18";
    EXPECT_NEAR(six.pixelColor(390, 15).red(), 195, 10) << "the band's grey past the last box";

    window->Select_Tab(4);
    QApplication::processEvents();
    const QImage four = window->tabs()->selectedTabViewItem()->view()->widget_()->grab().toImage();
    EXPECT_GT(four.pixelColor(360, 15).lightness(), 240) << "no band on tab 4";
}

}  // namespace
