// Remembered window positions and movie heights, and scaling a rectangle to a remembered height.
#include "movie/remembered_windows.h"

#include "platform/cf/string.h"
#include "ui/preferences/preferences_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
    const CFStringRef position = CFSTR("window pos T_5_0");
    const CFStringRef height = CFSTR("movie height Type 5");
    APPLICATION_PREFERENCES___Delete_File(position);
    APPLICATION_PREFERENCES___Delete_File(height);
    EXPECT_EQ(PREFERENCE__load_Position_of_last_Window_TYPE(5, 0), 0);
    EXPECT_EQ(PREFERENCE__load_HEIGHT_of_last_Movie(5), 0);
    const long bounds[] = {100, 60, 400, 500};
    const long heights[] = {288, 0};
    APPLICATION_PREFERENCES__Simple_Save__DEP(position, bounds, 4);
    APPLICATION_PREFERENCES__Simple_Save__DEP(height, heights, 2);
    const SInt32 packed = PREFERENCE__load_Position_of_last_Window_TYPE(5, 0);
    EXPECT_EQ(Remembered_Left(packed), 100);
    EXPECT_EQ(Remembered_Top(packed), 60);
    EXPECT_EQ(PREFERENCE__load_HEIGHT_of_last_Movie(5), 288);
    APPLICATION_PREFERENCES___Delete_File(position);
    APPLICATION_PREFERENCES___Delete_File(height);
}

}  // namespace
