// The capture window position file: the rectangle to remember, the file's four numbers and its
// round trip, and a missing or damaged file read as no position.
#include "capture/capture_window_position.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/toolbox/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

fs::path capturePositionFile()
{
    return fs::path(platform::preferencesFolder()) / "GZ record window 4";
}

void writeCapturePositionFile(const std::string& bytes)
{
    std::ofstream(capturePositionFile(), std::ios::binary | std::ios::trunc) << bytes;
}

bool sameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST(CaptureWindowPosition, RemembersTheWindowMendedForItsPreviewAndParking)
{
    const struct {
        Rect content;
        Rect preview;
        Rect remembered;
    } cases[] = {
        {{100, 50, 400, 435}, {0, 0, 289, 385}, {100, 50, 399, 434}},
        {{100, 50, 400, 435}, {0, 0, 241, 321}, {100, 50, 399, 434}},
        {{100, 50, 400, 435}, {0, 0, 240, 320}, {100, 50, 400, 435}},
        {{-4900, -4950, -4600, -4600}, {0, 0, 240, 320}, {100, 50, 400, 400}},   // parked off screen
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sameRect(capturingWindowPositionToRemember(c.content, c.preview), c.remembered)) << c.content.left;
}

TEST(CaptureWindowPosition, TheFileHoldsFourNumbersEachEndedByACarriageReturn)
{
    fs::remove(capturePositionFile());
    Rect read{1, 2, 3, 4};
    EXPECT_EQ(Get_capturing_Window_Position_from_File(&read), -1);
    EXPECT_TRUE(sameRect(read, Rect{}));

    ASSERT_EQ(Save_capturing_Window_Rect_Position_To_File(Rect{100, 50, 399, 434}), 1);
    std::ifstream in(capturePositionFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "100\r50\r399\r434\r");
    EXPECT_EQ(FileTypeCodeAtPath(capturePositionFile().string()), 0x70726566u);   // 'pref'
    EXPECT_EQ(Get_capturing_Window_Position_from_File(&read), 0);
    EXPECT_TRUE(sameRect(read, Rect{100, 50, 399, 434}));

    ASSERT_EQ(Save_capturing_Window_Rect_Position_To_File(Rect{-20, 30, 500, 700}), 1);   // replaces the old one
    EXPECT_EQ(Get_capturing_Window_Position_from_File(&read), 0);
    EXPECT_TRUE(sameRect(read, Rect{-20, 30, 500, 700}));
}

TEST(CaptureWindowPosition, ADamagedFileGivesNoPosition)
{
    const struct {
        const char* bytes;
        SInt32 result;
        Rect read;
    } cases[] = {
        {"10.7\n20\t30\r40\r", 0, {10, 20, 30, 40}},   // fractions cut, any field end
        {"100\r50\r", -1, {}},                          // short
        {"a\rb\rc\rd\r", -1, {}},                       // not numbers
        {"100\r50\r99999\r434\r", -1, {}},               // beyond the coordinates
        {"", -1, {}},
    };
    for (const auto& c : cases) {
        writeCapturePositionFile(c.bytes);
        Rect read{1, 2, 3, 4};
        EXPECT_EQ(Get_capturing_Window_Position_from_File(&read), c.result) << c.bytes;
        EXPECT_TRUE(sameRect(read, c.read)) << c.bytes;
    }
    fs::remove(capturePositionFile());
}

} // namespace
