// The disk-space view of the save and folder panels: the space kept free, the DV recording time,
// the two bars, the panel's folder, and the panels that show it.
#include "moviemaking/export/disk_space_view.h"

#include "moviemaking/export/save_views.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/toolbox/volumes.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(DiskSpaceView, SpaceKeptFreeDependsOnTheStartupVolumeAndItsSize)
{
    struct Case {
        UInt64 size;
        bool startup;
        UInt64 kept;
    } cases[] = {
        {20000000000ULL, true, 2000000000ULL},          // below 5 x 2^32: a tenth
        {500000000000ULL, true, 2147483648ULL},
        {(5ULL << 32) - 10, true, ((5ULL << 32) - 10) / 10},
        {5ULL << 32, true, 2147483648ULL},
        {20000000000ULL, false, 209715200ULL},
        {100, false, 209715200ULL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SAVE_disk_space_WX::spaceKeptFree(c.size, c.startup), c.kept) << c.size << " " << c.startup;
}

TEST(DiskSpaceView, TheLineTellsTheDVTimeLeftAboveTheSpaceKeptFree)
{
    struct Case {
        UInt64 freeBytes;
        UInt64 kept;
        SInt64 seconds;
        std::string time;
    } cases[] = {
        {20000000000ULL, 209715200ULL, 5100, "(1hrs, 25mins of DV)"},   // 5,100.9 s truncated
        {100000000ULL, 209715200ULL, 0, "(0hrs, 0mins of DV)"},        // less free than kept
        {209715200ULL, 209715200ULL, 0, "(0hrs, 0mins of DV)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeBytes);
        SAVE_disk_space_WX view;
        view.setVolume_name("Matches");
        view.setFs_Size(30000000000ULL);
        view.setFs_free_Size(c.freeBytes);
        view.setFree_space(c.kept);
        view.update_view();
        EXPECT_EQ(view.recordingSeconds(), c.seconds);
        EXPECT_EQ(view.drive_text().rfind("Disk: Matches, Used ", 0), 0u) << view.drive_text();
        EXPECT_NE(view.drive_text().find(c.time), std::string::npos) << view.drive_text();
    }
    SAVE_disk_space_WX unnamed;
    unnamed.setFs_Size(1000);
    unnamed.update_view();
    EXPECT_EQ(unnamed.drive_text(), "") << "no volume name: no text";
}

// The bars lie side by side, scaled against the largest volume: here a volume of half the largest
// with half its usable space free.
TEST(DiskSpaceView, TheBarsShowTheUsedAndFreeShareScaledAgainstTheLargestVolume)
{
    SAVE_disk_space_WX view;
    view.setFs_Size(1000000000ULL);
    view.setFs_free_Size(500000000ULL + 209715200ULL);
    view.setFree_space(209715200ULL);
    view.setLargest_fs_Size(2000000000ULL);
    view.drawRect();
    const double width = SAVE_disk_space_WX::kWidth - 10;
    EXPECT_NEAR(view.used_level().frame.size.width, 0.25 * width, 0.01);
    EXPECT_NEAR(view.free_level().frame.origin.x, 5 + 0.25 * width, 0.01);
    EXPECT_NEAR(view.free_level().frame.size.width, 0.75 * width, 0.01);
    EXPECT_NEAR(view.free_level().value, 100 * 0.25 / 0.75, 0.01);

    // Drawn: the used bar red, the free bar green for its share, then the empty trough.
    CGContextRef context = CGBitmapContextCreate(static_cast<std::size_t>(SAVE_disk_space_WX::kWidth),
                                                 static_cast<std::size_t>(SAVE_disk_space_WX::kHeight));
    ASSERT_NE(context, nullptr);
    view.draw(context);
    CGImageRef image = CGBitmapContextCreateImage(context);
    ASSERT_NE(image, nullptr);
    const auto pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image));
    const int row = static_cast<int>(SAVE_disk_space_WX::kHeight) - 9;   // the bars' middle, from the top
    struct Pixel {
        int red, green, blue, alpha;
    };
    const auto colour = [&](double x) {
        const UInt8* p = CFDataGetBytePtr(pixels.get()) + (row * static_cast<int>(SAVE_disk_space_WX::kWidth) + static_cast<int>(x)) * 4;
        return Pixel{p[0], p[1], p[2], p[3]};
    };
    const Pixel used = colour(5 + 0.125 * width), free = colour(5 + 0.375 * width), trough = colour(5 + 0.9 * width);
    EXPECT_GT(used.red, 180);
    EXPECT_LT(used.green, 100);
    EXPECT_GT(free.green, 150);
    EXPECT_LT(free.red, 120);
    EXPECT_NEAR(trough.red, trough.green, 5);
    EXPECT_GT(trough.red, 180);
    EXPECT_EQ(trough.alpha, 255);
    CGImageRelease(image);
    CGContextRelease(context);

    // Until the largest volume is known the bars have no width; with no free space left the free
    // bar stays empty.
    view.setLargest_fs_Size(0);
    view.drawRect();
    EXPECT_DOUBLE_EQ(view.used_level().frame.size.width, 0);
    EXPECT_DOUBLE_EQ(view.free_level().value, 0);
    view.setLargest_fs_Size(1000000000ULL);
    view.setFs_free_Size(1000);
    view.drawRect();
    EXPECT_NEAR(view.used_level().frame.size.width, width, 0.01);
    EXPECT_DOUBLE_EQ(view.free_level().frame.size.width, 0);
}

// A panel shows the view for its folder: the folder's volume, measured against the largest local
// volume once the background walk has reported; a panel without a folder shows nothing.
TEST(DiskSpaceView, APanelShowsItsFoldersVolume)
{
    const std::string folder = std::filesystem::temp_directory_path().string();
    VolumeParameters volume;
    ASSERT_EQ(GetVolumeParametersForPath(folder, &volume), noErr);
    Save_View_Export_WX owner;
    platform::SavePanelRequest panel;
    panel.directory = folder;
    owner.addedToOpenSavePanel(panel);
    const SAVE_disk_space_WX& view = owner.disk_space;
    EXPECT_EQ(view.volume_name(), volume.name);
    EXPECT_EQ(view.fs_Size(), volume.totalBytes);
    EXPECT_EQ(view.drive_text().rfind("Disk: " + volume.name + ", Used ", 0), 0u) << view.drive_text();
    ASSERT_TRUE(panel.eventProc);
    platform::PanelCallback customise;
    customise.message = platform::PanelCallback::customise;
    panel.eventProc(customise);
    EXPECT_EQ(customise.areaRight, static_cast<int>(SAVE_disk_space_WX::kWidth));
    EXPECT_EQ(customise.areaBottom, static_cast<int>(SAVE_disk_space_WX::kHeight));
    EXPECT_TRUE(testsupport::runUntil([&] { return view.largest_fs_Size() >= volume.totalBytes; }, 5.0));

    CGContextRef context = CGBitmapContextCreate(static_cast<std::size_t>(customise.areaRight),
                                                 static_cast<std::size_t>(customise.areaBottom));
    SAVE_disk_space_WX& shown = owner.disk_space;
    EXPECT_TRUE(shown.drawInto(context, folder));
    EXPECT_FALSE(shown.drawInto(context, folder)) << "nothing changed: the image stays";
    EXPECT_GT(view.used_level().frame.size.width + view.free_level().frame.size.width, 0);
    EXPECT_TRUE(shown.drawInto(context, "/nonexistent/folder"));
    // A missing folder shows the volume it would be on, read again: its free space may have moved.
    EXPECT_EQ(view.fs_Size(), volume.totalBytes);
    EXPECT_EQ(view.drive_text().rfind("Disk: " + volume.name + ", Used ", 0), 0u) << view.drive_text();
    EXPECT_TRUE(shown.drawInto(context, "")) << "a change of folder redraws";
    EXPECT_EQ(view.fs_Size(), 0u);
    EXPECT_EQ(view.drive_text(), "");
    CGContextRelease(context);
}

TEST(DiskSpaceView, TheSavePanelsOfTheExportViewsCarryIt)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    Save_View_Export_WX view;
    KQSaveDialogue dialogue;
    dialogue.folder = std::filesystem::temp_directory_path().string();
    EXPECT_EQ(SAVE_VIEW__run(dialogue, view), nullptr);
    ASSERT_EQ(prompts.shownPanels().size(), 1u);
    EXPECT_TRUE(prompts.shownPanels()[0].request.eventProc);
    EXPECT_EQ(view.disk_space.fs_Size() > 0, true);
    prompts.reset();
}

}  // namespace
