// The disk area of the file dialogs: the DV time that fits, the bar against the largest disk, and
// the remembered disk that keeps an unchanged area from being drawn again.
#include "documents/file_dialog_area.h"
#include "platform/appkit/image_qt.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(FileDialogArea, DVTimeThatFits)
{
    const struct {
        double freeGB;
        SInt32 hours;
        SInt32 minutes;
    } cases[] = {{19, 1, 25}, {45, 3, 22}, {13.3, 0, 59}, {0, 0, 0}};
    for (const auto& c : cases) {
        const DV_Time time = Disk_Space_DV_Time(c.freeGB);
        EXPECT_EQ(time.hours, c.hours) << c.freeGB;
        EXPECT_EQ(time.minutes, c.minutes) << c.freeGB;
    }
}

// The bar's pixels along its middle row: 'u' used, 'f' free, 'g' beyond, '?' anything else.
std::string barOf(double freeMB, double totalMB, double largestMB)
{
    constexpr int kWidth = 42, kHeight = 12;
    CGContextRef context = CGBitmapContextCreate(kWidth, kHeight);
    NavCBRec callback;
    callback.context = context;
    callback.contextHeight = kHeight;
    Draw_Disk_Space_used_Bar(callback, freeMB, totalMB, largestMB, Rect{0, 0, kHeight, kWidth});
    CGImageRef image = CGBitmapContextCreateImage(context);
    std::string row;
    for (int x = 1; x < kWidth - 1; x += 4) {
        const QColor pixel = image->image.pixelColor(x, kHeight / 2);
        const auto near = [&](int red, int green, int blue) {
            return std::abs(pixel.red() - red) <= 2 && std::abs(pixel.green() - green) <= 2 && std::abs(pixel.blue() - blue) <= 2;
        };
        row += near(194, 140, 140) ? 'u' : near(116, 194, 116) ? 'f' : near(194, 194, 194) ? 'g' : '?';
    }
    CGImageRelease(image);
    CGContextRelease(context);
    return row;
}

TEST(FileDialogArea, TheBarMeasuresTheDiskAgainstTheLargest)
{
    EXPECT_EQ(barOf(500, 1000, 1000), "uuuuufffff");   // the largest disk: free space up to the right edge
    EXPECT_EQ(barOf(250, 500, 1000), "uuuffggggg");     // half the largest: the right half grey
    EXPECT_EQ(barOf(0, 1000, 1000), "uuuuuuuuuu");
}

TEST(FileDialogArea, AnUnchangedDiskIsNotDrawnAgain)
{
    constexpr int kWidth = 600, kHeight = 40;
    g_last_vRefNum_and_size = 0;
    const auto draw = [&](const std::string& folder) {
        CGContextRef context = CGBitmapContextCreate(kWidth, kHeight);
        NavCBRec callback;
        callback.context = context;
        callback.contextHeight = kHeight;
        callback.location = folder;
        callback.customRect = Rect{5, 0, kHeight, kWidth};
        const double before = g_last_vRefNum_and_size;
        EXPECT_EQ(Draw_default_Location_disk_space_in_Nav_Services_Custom_Rect(&callback, 1), 0);
        CGContextRelease(context);
        return g_last_vRefNum_and_size != before;
    };
    // A disk whose free space nothing changes meanwhile: the shared memory one, where there is one.
    const std::string folder = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : testing::TempDir();
    EXPECT_TRUE(draw(folder));
    EXPECT_FALSE(draw(folder));
    EXPECT_TRUE(draw(""));    // a dialog that cannot tell its folder shows an empty area
    EXPECT_EQ(g_last_vRefNum_and_size, -999);
    EXPECT_FALSE(draw(""));
    EXPECT_TRUE(draw(folder));   // and the next folder it can tell is drawn in full

    NavCBRec gone;
    EXPECT_EQ(Draw_default_Location_disk_space_in_Nav_Services_Custom_Rect(&gone, 1), -1);
}

}  // namespace
