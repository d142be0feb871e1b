#include "ui/interface_helpers.h"
#include "ui/controls/scroll_bar_factor.h"
#include "ui/windows/window_class_base.h"

#include "platform/appkit/views/window.h"
#include "tests/ui/translation_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace translation_test;

namespace {

}  // namespace

TEST(ScrollBarThumb, TheThumbSitsAlongTheTrackByValueAndIsSizedByTheViewSize)
{
    const Rect vertical{0, 0, 215, 16};   // a track of 185 pixels between the arrow ends
    const struct {
        BASE_Scroll_Bar bar;
        Rect thumb;
    } cases[] = {
        {{1, 1, 1, 0}, {}},                              // nothing to scroll: no thumb
        {{1, 1001, 1, 1000}, {15, 0, 107, 16}},           // half in view, at the top: half the track
        {{1, 1001, 1001, 1000}, {108, 0, 200, 16}},       // at the bottom: ends at the lower arrow
        {{1, 1001, 501, 1000}, {61, 0, 153, 16}},         // half way
        {{1, 100001, 1, 1}, {15, 0, 30, 16}},             // a tiny view keeps a thumb one arrow long
        {{1, 11, 1, 1000000}, {15, 0, 199, 16}},          // a huge view size all but fills the track
        {{1, 1001, 2000, 1000}, {108, 0, 200, 16}},       // a value beyond the range stays on the track
    };
    for (const auto& c : cases) {
        const Rect thumb = Get_Control_Scrolling_Indicator_Rect(vertical, c.bar);
        EXPECT_EQ((std::vector<SInt16>{thumb.top, thumb.left, thumb.bottom, thumb.right}),
                  (std::vector<SInt16>{c.thumb.top, c.thumb.left, c.thumb.bottom, c.thumb.right}))
            << c.bar.maximum << " " << c.bar.value << " " << c.bar.view_size;
    }
    const Rect thumb = Get_Control_Scrolling_Indicator_Rect({184, 0, 200, 215}, {1, 1001, 1001, 1000});
    EXPECT_EQ((std::vector<SInt16>{thumb.top, thumb.left, thumb.bottom, thumb.right}),
              (std::vector<SInt16>{184, 108, 200, 200}));   // a horizontal bar runs left to right
    EXPECT_EQ(Get_Control_Scrolling_Indicator_Rect({0, 0, 20, 16}, {1, 1001, 1, 1000}).bottom, 0);   // no track
}

TEST(InterfaceHelpers, NumbersForExportsKeepSevenDecimalsAndNoTrailingZeros)
{
    const struct {
        double number;
        const char* text;
    } cases[] = {{2.5, "2.5"}, {3, "3"}, {1.23456789, "1.2345679"}, {-0.0, "0"}, {3117.682, "3117.682"}};
    for (const auto& c : cases) {
        const auto text = CFRef<CFStringRef>::adopt(double_to_CFStr_removing_trailing_zeros(c.number));
        EXPECT_EQ(utf8(text.get()), c.text) << c.number;
    }
}
