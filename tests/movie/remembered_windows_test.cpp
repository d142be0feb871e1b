// Remembered window positions and movie heights, and scaling a rectangle to a remembered height.
#include "movie/hooks.h"
#include "movie/remembered_windows.h"

#include "platform/cf/string.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, std::vector<long>>& store()
{
    static std::map<std::string, std::vector<long>> values;
    return values;
}

TEST(RememberedWindows, ClosestHeightTakesThePowerOfTwoScaleNearestTheHeight)
{
    struct Case {
        SInt32 height, result;
        Rect expected;
    };
    const Rect start{10, 20, 250, 340};   // 320 x 240
    const std::vector<Case> cases{
        {500, 0, {10, 20, 490, 660}},   // 480 is nearer 500 than 960
        {360, 0, {10, 20, 490, 660}},   // 480 and 240 tie: the larger
        {100, 0, {10, 20, 130, 180}},   // 120 is nearer 100 than 60
        {240, 0, start},
        {0, -1, start},
        {6000, -2, start},
    };
    for (const Case& c : cases) {
        Rect rect = start;
        EXPECT_EQ(Adjust_Rect_so_it_is_closest_Height(rect, c.height), c.result) << c.height;
        EXPECT_EQ(std::vector<SInt16>({rect.top, rect.left, rect.bottom, rect.right}),
                  std::vector<SInt16>({c.expected.top, c.expected.left, c.expected.bottom, c.expected.right}))
            << c.height;
    }
}

TEST(RememberedWindows, PositionAndHeightReadBackFromTheirKeys)
{
    MovieHooks& hooks = movieHooks();
    const MovieHooks saved = hooks;
    hooks.simpleLoad = [](CFStringRef name, long* values, SInt32 count) -> SInt32 {
        const auto found = store().find(CFStringToUTF8(name));
        if (found == store().end() || SInt32(found->second.size()) < count)
            return -1;
        std::copy_n(found->second.begin(), count, values);
        return 0;
    };
    EXPECT_EQ(PREFERENCE__load_Position_of_last_Window_TYPE(5, 0), 0);
    EXPECT_EQ(PREFERENCE__load_HEIGHT_of_last_Movie(5), 0);
    store()["window pos T_5_0"] = {100, 60, 400, 500};
    store()["movie height Type 5"] = {288, 0};
    const SInt32 packed = PREFERENCE__load_Position_of_last_Window_TYPE(5, 0);
    EXPECT_EQ(Remembered_Left(packed), 100);
    EXPECT_EQ(Remembered_Top(packed), 60);
    EXPECT_EQ(PREFERENCE__load_HEIGHT_of_last_Movie(5), 288);
    hooks = saved;
}

}  // namespace
