#include "movie/remembered_windows.h"

#include "core/error_log.h"
#include "core/flags.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "movie/movie_box.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/windows/window_registry.h"

#include <string>

namespace {

constexpr SInt32 kMostHeight = 5000;

CFRef<CFStringRef> positionKey(SInt32 windowType, SInt32 variation)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("window pos T_" + std::to_string(windowType) + "_" +
                                                            std::to_string(variation)));
}

CFRef<CFStringRef> heightKey(SInt32 windowType)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("movie height Type " + std::to_string(windowType)));
}

SInt32 variationOf(WindowRef window)
{
    if (windowType_BASE(window) != FLOATING_DIALOG_WINDOW)
        return 0;
    const auto* dialog = static_cast<Floating_Dialog_Class*>(Object_Ptr_BASE(window, FLOATING_DIALOG_WINDOW));
    return dialog ? dialog->variation : 0;
}

}  // namespace

SInt32 PREFERENCE__save_Position_of_last_Window_TYPE(NSWindow*, WindowRef windowRef)
{
    if (g_SKIP_WHEN_COMBINING_TIMELINES || !windowRef || !IsValidWindowPtr(windowRef) || windowType_BASE(windowRef) == 0)
        return 0;
    const Rect bounds = Port_Rect_Global(windowRef);
    const long values[] = {bounds.left, bounds.top, bounds.bottom, bounds.right};
    APPLICATION_PREFERENCES__Simple_Save__DEP(positionKey(windowType_F(windowRef), variationOf(windowRef)).get(), values, 4);
    return 0;
}

SInt32 PREFERENCE__load_Position_of_last_Window_TYPE(SInt32 windowType, SInt32 variation)
{
    long values[2] = {};
    if (APPLICATION_PREFERENCES__Simple_LOAD__DEP(positionKey(windowType, variation).get(), values, 2) != 0)
        return 0;
    return static_cast<SInt32>((static_cast<UInt32>(values[0] & 0xFFFF) << 16) | static_cast<UInt32>(values[1] & 0xFFFF));
}

SInt32 PREFERENCE__save_HEIGHT_of_last_Movie(Movie movie, WindowRef windowRef)
{
    if (!movie)
        return 0;
    if (!windowRef || !IsValidWindowPtr(windowRef)) {
        Bug(CFSTR("PREFERENCE__save_HEIGHT_of_last_Movie: the window no longer exists"));
        return -1;
    }
    const SInt32 type = windowType_F(windowRef);
    if (!type)
        return -1;
    Rect box{};
    GetMovieBox_(movie, &box);
    const long values[] = {box.bottom - box.top, 0};
    APPLICATION_PREFERENCES__Simple_Save__DEP(heightKey(type).get(), values, 2);
    return 0;
}

SInt32 PREFERENCE__load_HEIGHT_of_last_Movie(SInt32 windowType)
{
    long values[2] = {};
    return APPLICATION_PREFERENCES__Simple_LOAD__DEP(heightKey(windowType).get(), values, 2) == 0 ? static_cast<SInt32>(values[0]) : 0;
}

SInt32 Adjust_Rect_so_it_is_closest_Height(Rect& rect, SInt32 height)
{
    if (height <= 0 || rect.bottom <= rect.top)
        return -1;
    if (height > kMostHeight)
        return -2;
    double h = rect.bottom - rect.top;
    double w = rect.right - rect.left;
    if (h == height)
        return 0;
    while (h > height) {
        h /= 2;
        w /= 2;
    }
    while (h < height) {
        h *= 2;
        w *= 2;
    }
    double lowerH = h, lowerW = w;
    while (lowerH > height) {
        lowerH /= 2;
        lowerW /= 2;
    }
    if (h - height > height - lowerH) {
        h = lowerH;
        w = lowerW;
    }
    rect.right = static_cast<SInt16>(rect.left + w);
    rect.bottom = static_cast<SInt16>(rect.top + h);
    return 0;
}

void Adjust_Movie_Box_to_remembered_Height(Movie movie)
{
    const SInt32 height = PREFERENCE__load_HEIGHT_of_last_Movie(MOVIE_DISPLAY_WINDOW);
    Rect box{};
    GetMovieBox(movie, &box);
    if (height > 0 && Adjust_Rect_so_it_is_closest_Height(box, height) == 0)
        SetMovieBox(movie, &box);
}

bool Move_Window_to_remembered_Position(WindowRef window)
{
    const SInt32 remembered = PREFERENCE__load_Position_of_last_Window_TYPE(MOVIE_DISPLAY_WINDOW, 0);
    if (Remembered_Left(remembered) == 0 || Remembered_Top(remembered) == 0)
        return false;
    MoveWindow(window, Remembered_Left(remembered), Remembered_Top(remembered), false);
    return true;
}
