// The zoom button by window type: the zoom of the type's kind, else the window kept on the screen;
// windows that are not the program's own are left alone.
#include "ui/windows/window_zoom.h"

#include "core/window_types.h"
#include "support/scoped_window_kind.h"
#include "tests/ui/fake_windows.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<WindowRef> g_zoomed;

class RecordingZoomKind : public WindowKind {
public:
    bool zoom(WindowRef window) override
    {
        g_zoomed.push_back(window);
        return true;
    }
};

class WindowZoom : public FakeWindows {
protected:
    WindowZoom() { g_zoomed.clear(); }

    // A window of the type taller than the screen.
    WindowRef tall(long type)
    {
        WindowRef window = carbon(type);
        SizeWindow(window, 300, 1600, true);
        ShowWindow(window);
        return window;
    }
    static SInt32 height(WindowRef window)
    {
        const Rect content = Port_Rect_Global(window);
        return content.bottom - content.top;
    }
};

TEST_F(WindowZoom, EachTypeZoomsItsOwnWayAndOthersStayOnTheScreen)
{
    auto recording = std::make_unique<ScopedWindowKind>(SPREAD_SHEET_WINDOW, std::make_unique<RecordingZoomKind>());
    const WindowRef sheet = tall(SPREAD_SHEET_WINDOW);
    const WindowRef organiser = tall(LIST_ORGANISER_WINDOW);
    const WindowRef foreign = tall(0);

    for (WindowRef window : {sheet, organiser, foreign})
        EXPECT_EQ(Do_Zoom_Window(window), 0);
    ASSERT_EQ(g_zoomed.size(), 1u);
    EXPECT_EQ(g_zoomed[0], sheet);
    EXPECT_EQ(height(sheet), 1600) << "the type's operation alone decides";
    const Rect available = Get_Available_Window_Position_Rect_Main_Screen();
    EXPECT_LE(height(organiser), available.bottom - available.top);
    const Rect placed = Port_Rect_Global(organiser);
    EXPECT_GE(placed.top, available.top);
    EXPECT_EQ(height(foreign), 1600) << "not the program's own window";

    recording.reset();
    const ScopedWindowKind withoutZoom(SPREAD_SHEET_WINDOW, std::make_unique<WindowKind>());
    Do_Zoom_Window(sheet);
    EXPECT_EQ(g_zoomed.size(), 1u) << "a replaced kind is not asked";
    EXPECT_LE(height(sheet), available.bottom - available.top);
    EXPECT_EQ(Do_Zoom_Window(nullptr), 0);
}

}  // namespace
