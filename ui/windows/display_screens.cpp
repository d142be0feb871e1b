#include "ui/windows/display_screens.h"

#include "platform/appkit/services/screen_service.h"
#include "ui/windows/screen_rects.h"

#include <algorithm>

SInt32 Get_Number_of_Non_Mirrored_Screens()
{
    return static_cast<SInt32>(platform::screens().screens().size());
}

SInt32 Get_Rect_Of_Non_Main_Screen(Rect& r)
{
    r = {0, 0, 0, 0};
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    if (screens.size() < 2)
        return 0;
    return q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(screens[1].frame, r);
}

Rect Get_Total_Rect_for_All_Screens()
{
    Rect total{0, 0, 0, 0};
    for (const platform::ScreenFrames& screen : platform::screens().screens()) {
        Rect r{};
        q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(screen.frame, r);
        total = {std::min(total.top, r.top), std::min(total.left, r.left), std::max(total.bottom, r.bottom), std::max(total.right, r.right)};
    }
    return total;
}

SInt32 Get_SUM_of_Pixel_Depth_for_multiple_screens()
{
    SInt32 sum = 0;
    for (const platform::ScreenFrames& screen : platform::screens().screens())
        sum += screen.depth;
    return sum;
}
