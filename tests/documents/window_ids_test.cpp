#include "documents/window_ids.h"

#include "core/text/bytestrings.h"
#include "model/timeline/time_line.h"
#include "ui/fake_windows.h"

#include <string>

namespace {

using WindowIds = FakeWindows;

std::string text(ConstStr255Param s)
{
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

TEST_F(WindowIds, TimelinesAreFoundByTheirIdAndGetOneWhenTheirsIsShort)
{
    Time_Line__ back;
    Time_Line__ front;
    NSWindow* backWindow = shown(TIMELINE_WINDOW, 0, &back);
    NSWindow* frontWindow = shown(TIMELINE_WINDOW, 0, &front);
    back.set_ns_window(backWindow);
    front.set_ns_window(frontWindow);
    back.set_unique_ID(PSTR("A1B2C3D4E5F6"));

    NSWindow* found = nullptr;
    EXPECT_EQ(UNIQUE_ID__Get_Window_from_ID(PSTR("A1B2C3D4E5F6"), found), backWindow->windowRef_());
    EXPECT_EQ(found, backWindow);
    found = nullptr;
    EXPECT_EQ(UNIQUE_ID__Get_Window_from_ID(PSTR("A1B2"), found), nullptr) << "shorter than 5: not searched";
    EXPECT_EQ(UNIQUE_ID__Get_Window_from_ID(PSTR("a1b2c3d4e5f6"), found), nullptr) << "compared exactly";
    EXPECT_EQ(found, nullptr);

    Str255 id{};
    EXPECT_EQ(Get_UNIQUE_ID_for_Window(backWindow->windowRef_(), id), 0);
    EXPECT_EQ(text(id), "A1B2C3D4E5F6");

    // An empty id is replaced once; later calls answer the same id.
    EXPECT_EQ(Get_UNIQUE_ID_for_Window(frontWindow->windowRef_(), id), 0);
    const std::string made = text(id);
    EXPECT_GE(made.size(), 10u);
    EXPECT_EQ(text(front.unique_ID()), made);
    EXPECT_EQ(Get_UNIQUE_ID_for_Window(frontWindow->windowRef_(), id), 0);
    EXPECT_EQ(text(id), made);
    EXPECT_EQ(UNIQUE_ID__Get_Window_from_ID(front.unique_ID(), found), frontWindow->windowRef_());

    Copy_(id, PSTR("left"));
    EXPECT_EQ(Get_UNIQUE_ID_for_Window(shown(OUTPUT_WINDOW)->windowRef_(), id), 0);
    EXPECT_EQ(id[0], 0) << "other windows have no id";
    EXPECT_EQ(Get_UNIQUE_ID_for_Window(nullptr, id), -1);
}

}  // namespace
