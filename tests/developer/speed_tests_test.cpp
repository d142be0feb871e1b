// The speed tests on small inputs: the disk test writes a file of its own and removes it, the
// full-screen drawing pass counts what it drew, and the results read as the dialogs show them.
#include "developer/speed_tests.h"

#include "core/window_calls.h"
#include "platform/appkit/event_pump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

TEST(SpeedTests, TheDiskTestMeasuresAndLeavesNothingBehind)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("disk_speed_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const Disk_Speed_Result result = DISK_SPEED__Measure(folder.string(), 6);
    EXPECT_EQ(result.error, noErr);
    EXPECT_GT(result.megabytesPerSecond, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
    EXPECT_NE(DISK_SPEED__Measure(folder.string(), 6).error, noErr);   // no such folder
}

TEST(SpeedTests, TheRateKeepsTwoDecimalsBelowOne)
{
    struct Case {
        double rate;
        const char* text;
    };
    for (const Case c : {Case{0.456, "Disk' writes at 0.46 MB per second."}, Case{1, "Disk' writes at 1.0 MB per second."},
                         Case{123.45, "Disk' writes at 123.5 MB per second."}})
        EXPECT_EQ(DISK_SPEED__Result_Text("Disk", c.rate), c.text);
}

// Holds the mouse button down while it is installed.
class ButtonDown : public platform::EventPump {
public:
    ButtonDown() { platform::setEventPump(this); }
    ~ButtonDown() override { platform::setEventPump(nullptr); }
    void processPendingEvents() override {}
    void dispatchNextEvent(double) override {}
    bool takeInputEvent(double) override { return false; }
    void runUntilEvent(double) override {}
    UInt32 mouseButtons() override { return platform::kPrimaryMouseButton; }
    void sleep(double) override {}
};

TEST(SpeedTests, TheFullScreenPassCountsItsRectanglesUntilAClick)
{
    WindowRef window = nullptr;
    ASSERT_EQ(WINDOW__Create_New_CARBON_Window(kDocumentWindowClass, 31, Rect{100, 100, 300, 400}, window), noErr);
    SetPortWindowPort(window);
    const Rect area{20, 20, 180, 280};
    EXPECT_GT(GRAPHICS_SPEED__Full_Screen_Run(window, area, 0.05), 0);
    {
        ButtonDown down;
        EXPECT_EQ(GRAPHICS_SPEED__Full_Screen_Run(window, area, 0.05), 0);
    }
    DisposeWindow(window);
}

// The text timing draws "first" in black on line 50 and "first second" in red on line 70 from
// x 100, each "first" of a row after the last; the lines stay clear of each other.
TEST(SpeedTests, TheTextTimingDrawsBothRowsOfWords)
{
    ASSERT_EQ(Cocoa_test____Core_Text__vs___NSString(), 0);
    WindowRef window = FrontWindow();
    ASSERT_NE(window, nullptr);
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPortWindowPort(window);
    const auto inkIn = [](SInt16 top, SInt16 bottom, SInt16 left, SInt16 right, bool (*wanted)(const RGBColor&)) {
        SInt32 count = 0;
        for (SInt16 v = top; v < bottom; ++v)
            for (SInt16 h = left; h < right; ++h) {
                RGBColor c{};
                GetCPixel(h, v, &c);
                count += wanted(c) ? 1 : 0;
            }
        return count;
    };
    const auto dark = [](const RGBColor& c) { return c.red < 0x4000 && c.green < 0x4000 && c.blue < 0x4000; };
    const auto red = [](const RGBColor& c) { return c.red > 0xC000 && c.green < 0x6000 && c.blue < 0x6000; };
    RGBColor background{};
    GetCPixel(1400, 40, &background);
    if (!dark(background))
        EXPECT_GT(inkIn(36, 52, 100, 700, dark), 100);
    EXPECT_GT(inkIn(56, 72, 100, 1200, red), 200);
    EXPECT_EQ(inkIn(36, 52, 100, 1500, red), 0);
    EXPECT_EQ(inkIn(56, 72, 1300, 1500, red), 0) << "ten pairs of words end well before 1,300";
    SetPort(saved);
    DisposeWindow(window);
}

}  // namespace
