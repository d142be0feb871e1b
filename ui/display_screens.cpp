#include "ui/display_screens.h"

#include "platform/appkit/screen_service.h"

#include <algorithm>
#include <cmath>

namespace {

SInt16 coordinate(CGFloat value)
{
    return static_cast<SInt16>(std::clamp<CGFloat>(std::trunc(value), -32768, 32767));
}

}  // namespace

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
    const NSRect f = screens[1].frame;
    const CGFloat flip = platform::mainScreenHeight();
    r = {coordinate(flip - f.origin.y - f.size.height), coordinate(f.origin.x), coordinate(flip - f.origin.y),
         coordinate(f.origin.x + f.size.width)};
    return 0;
}
