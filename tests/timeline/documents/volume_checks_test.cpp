// Volumes: the mount list read from mountinfo, drive numbers over the mounted volumes, and the
// space checks with their messages on the temporary folder's own volume.
#include "core/files_test_folder.h"
#include "core/files/volume_space.h"
#include "platform/toolbox/volumes.h"
#include "support/environment.h"
#include "timeline/documents/volume_checks.h"

#include <gtest/gtest.h>

namespace {

TEST(MountInfo, KeepsVolumesThatHoldFiles)
{
    const char* text =
        "22 1 0:21 / /proc rw,relatime shared:5 - proc proc rw\n"
        "23 1 0:22 / /sys rw,relatime - sysfs sysfs rw\n"
        "24 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "25 24 8:17 / /media/Match\\040Day ro,nosuid shared:9 - vfat /dev/sdb1 ro,fmask=0022\n"
        "26 23 0:27 / /sys/fs/cgroup rw - tmpfs tmpfs rw\n"
        "27 24 0:40 / /mnt/clips rw - nfs4 server:/clips rw\n"
        "broken line\n";
    const std::vector<MountEntry> mounts = ParseMountInfo(text);
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[0].mountPoint, "/");
    EXPECT_EQ(mounts[1].mountPoint, "/media/Match Day");
    EXPECT_EQ(mounts[1].fileSystem, "vfat");
    EXPECT_EQ(mounts[2].fileSystem, "nfs4");

    EXPECT_EQ(LargestFileBytesOfFileSystem("vfat"), (UInt64(4) << 30) - 1);
    EXPECT_EQ(LargestFileBytesOfFileSystem("ext4"), 0u);
    EXPECT_EQ(LargestFileBytesOfFileSystem("exfat"), 0u);
}

TEST(DriveNumbers, WalkTheMountedVolumes)
{
    Str255 name{};
    FSVolumeRefNum vRefNum = 0;
    SInt32 locked = 0;
    double freeMB = 0, totalMB = 0;
    UInt32 blocks = 0;
    ASSERT_EQ(Get_Info_About_Volume(1, name, vRefNum, locked, freeMB, totalMB, blocks), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "/");
    EXPECT_GT(totalMB, 0);
    EXPECT_GT(blocks, 0u);
    long drive = 1;
    for (; Get_Info_About_Volume(drive, name, vRefNum, locked, freeMB, totalMB, blocks) == noErr; ++drive) {
        EXPECT_EQ(VOLUME_INFO__Get_Drive_Number(vRefNum), drive);
        EXPECT_EQ(VOLUME_INFO__Get_vRefNum_from_DRIVE_Number(drive), vRefNum);
        long found = 0;
        EXPECT_EQ(Get_Volume_Info_from_Volume_Name(name, found), vRefNum);
        EXPECT_EQ(found, drive);
    }
    Str255 kept = {4, 'k', 'e', 'p', 't'};
    EXPECT_EQ(Get_Info_About_Volume(drive, kept, vRefNum, locked, freeMB, totalMB, blocks), nsvErr);
    EXPECT_EQ(kept[0], 4);
    EXPECT_EQ(vRefNum, 0);
    EXPECT_EQ(VOLUME_INFO__Get_Drive_Number(-30000), 0);
    EXPECT_EQ(VOLUME_INFO__Get_vRefNum_from_DRIVE_Number(drive), 0);

    long found = 0;
    EXPECT_EQ(Get_Volume_Info_from_Volume_Name(PSTR("No Such Volume"), found), 0);
    EXPECT_EQ(found, -1);
}

class VolumeCheckTest : public testing::Test {
protected:
    VolumeCheckTest()
    {
        testsupport::scriptedPrompts().reset();
        EXPECT_EQ(GetVolumeParametersForPath(folder.path().string(), &volume), noErr);
    }
    std::string lastMessage() { return testsupport::scriptedPrompts().shown().back().alert.messageText; }

    files_test::TemporaryFolder folder;
    VolumeParameters volume;
};

TEST_F(VolumeCheckTest, FiguresComeFromTheTargetsOwnVolume)
{
    const std::string missing = (folder.path() / "not yet" / "movie.mov").string();
    VolumeParameters forMissing;
    ASSERT_EQ(GetVolumeParametersForPath(missing, &forMissing), noErr);
    EXPECT_EQ(forMissing.vRefNum, volume.vRefNum);
    EXPECT_GE(VOLUME_INFO__Get_Drive_Number(volume.vRefNum), 1);
    double freeKB = 0, totalKB = 0;
    EXPECT_EQ(Get_Volume_Info_from_VRefNum(volume.vRefNum, freeKB, totalKB), noErr);
    EXPECT_GT(totalKB, 0);
    EXPECT_FALSE(volume.locked);
    EXPECT_EQ(Can_2GB_Plus_Files_Be_save_on_this_vRefNum(volume.vRefNum), 1);
    EXPECT_TRUE(Volume_Holds_File_of_MB(volume.vRefNum, 10'000));
}

TEST_F(VolumeCheckTest, SpaceChecksPassOrTellTheFigures)
{
    auto& prompts = testsupport::scriptedPrompts();
    const std::string target = (folder.path() / "movie.mov").string();
    EXPECT_EQ(Check_Volume_Has_Enough_Space_For_Export(target, 0), 0);
    EXPECT_EQ(Check_free_MB_on_Volume_for_Save(0, volume.vRefNum), 0);
    EXPECT_EQ(prompts.shown().size(), 0u);

    prompts.queueAnswer(0);
    EXPECT_EQ(Check_Volume_Has_Enough_Space_For_Export(target, 1e12), 1);
    EXPECT_NE(lastMessage().find("1000000000000 MBs required"), std::string::npos) << lastMessage();
    prompts.queueAnswer(0);
    EXPECT_EQ(Check_free_MB_on_Volume_for_Save(1e12, volume.vRefNum), -1);
    EXPECT_NE(lastMessage().find("but 1000000000000 MB are required"), std::string::npos) << lastMessage();
    prompts.queueAnswer(0);
    EXPECT_EQ(Check_free_MB_on_Volume_for_Save(1, -30000), -1);
    EXPECT_EQ(lastMessage(), "Error getting volume information.");
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST_F(VolumeCheckTest, CaptureSpaceRefusesAsksOrPasses)
{
    auto& prompts = testsupport::scriptedPrompts();
    const struct {
        double freeMB;
        int answer;          // queued button; -1: no message expected
        SInt32 result;
        const char* message;
    } cases[] = {
        {69.9, 0, 1, "The disk drive 'Clips' has only 69 MB free, which is not enough for capturing."},
        {70, 1, 1, "You have chosen to save the movie on the drive Clips which has 70 MB of free space."},
        {2000.5, 0, 0, "You have chosen to save the movie on the drive Clips which has 2000 MB of free space."},
        {2001, -1, 0, nullptr},
    };
    for (const auto& c : cases) {
        prompts.reset();
        if (c.answer >= 0)
            prompts.queueAnswer(c.answer);
        EXPECT_EQ(Check_Capture_Space("Clips", c.freeMB), c.result) << c.freeMB;
        ASSERT_EQ(prompts.shown().size(), c.message ? 1u : 0u) << c.freeMB;
        if (c.message)
            EXPECT_EQ(lastMessage().rfind(c.message, 0), 0u) << lastMessage();
        EXPECT_EQ(prompts.unexpectedCount(), 0);
    }
}

}  // namespace
