// Volume questions, the flushing switch with the modification dates that stand in for file browser
// notices, hiding an item, and copying a file over an existing one.
#include "core/files/file_copying.h"
#include "core/files/file_notification.h"
#include "core/files/volume_space.h"
#include "platform/cf/clock.h"
#include "platform/toolbox/volumes.h"

#include "tests/core/files_test_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace files_test;

// The modification time of the item in whole seconds since 1970.
time_t modifiedSeconds(const fs::path& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mtim.tv_sec;
}

TEST(VolumeNotification, FlushingIsTurnedOffForTheRunAndNoticesTouchTheDate)
{
    EXPECT_EQ(KQTurnOffFileFlushing(), 1);
    EXPECT_EQ(KQTurnOffFileFlushing(), 1) << "decided once";
    EXPECT_EQ(FILE__Flush_Disk_Cache(), 1);
    EXPECT_EQ(Flush_All_Volumes__806(), 1);
    EXPECT_EQ(FNNotifyAll_(kFNDirectoryModifiedMessage, 0), noErr);

    TemporaryFolder folder;
    const fs::path item = folder.file("clips/Game.mov", "movie");
    platform::FakeClock clock(1000, 1.8e9);
    platform::setClock(&clock);
    const FSRef ref = refOf(item);
    EXPECT_EQ(FNNotify_Update_Directory_and_Parent(&ref), 0);
    EXPECT_EQ(modifiedSeconds(item), 1800000000);
    EXPECT_EQ(modifiedSeconds(item.parent_path()), 1800000000) << "the parent is told too";
    platform::setClock(nullptr);
}

TEST(VolumeNotification, BumpingADateAlwaysChangesIt)
{
    TemporaryFolder folder;
    const fs::path item = folder.file("a/Game.tl", "x");
    platform::FakeClock clock(1000, 1.8e9);
    platform::setClock(&clock);
    const FSRef ref = refOf(item);
    EXPECT_EQ(FSBumpDate(&ref), noErr);
    EXPECT_EQ(modifiedSeconds(item), 1800000000);
    EXPECT_EQ(FSBumpDate(&ref), noErr);
    EXPECT_EQ(modifiedSeconds(item), 1800000001) << "the same second again: one second later";
    const FSRef gone{};
    EXPECT_NE(FSBumpDate(&gone), noErr);
    platform::setClock(nullptr);
}

TEST(VolumeNotification, AnItemMadeInvisibleKeepsTheFlag)
{
    TemporaryFolder folder;
    const fs::path item = folder.file("Game.tl", "x");
    const FSRef ref = refOf(item);
    const OSErr written = FSSetInvisible(&ref);
    if (written == errFSAttributeNotSupported)
        GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes";
    ASSERT_EQ(written, noErr);
    FSCatalogInfo info{};
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr), noErr);
    EXPECT_NE(info.finderInfo.finderFlags & kIsInvisible, 0);
}

TEST(VolumeNotification, ACopyReplacesTheTargetWholeOrLeavesItAlone)
{
    TemporaryFolder folder;
    const FSRef source = refOf(folder.file("new.plist", "new"));
    const fs::path into = folder.folder("into");
    folder.file("into/kept.plist", "old");
    const FSRef target = refOf(into);
    FSRef copied{};
    EXPECT_EQ(FILE__copy_file(&source, &target, CFSTR("kept.plist"), &copied), 0);
    EXPECT_EQ(contentsOf(into / "kept.plist"), "new");
    EXPECT_FALSE(isZero(copied));
    EXPECT_EQ(namesIn(into), std::vector<std::string>{"kept.plist"}) << "no partial copy left";

    struct Case {
        const char* name;
        const FSRef* source;
        CFStringRef leaf;
    };
    const FSRef none{};
    const Case refused[] = {
        {"no source path", &none, CFSTR("x.plist")},
        {"a name that leaves the folder", &source, CFSTR("../x.plist")},
        {"no name", &source, nullptr},
    };
    for (const Case& c : refused) {
        copied = refOf(into / "kept.plist");
        EXPECT_EQ(FILE__copy_file(c.source, &target, c.leaf, &copied), -1) << c.name;
        EXPECT_TRUE(isZero(copied)) << c.name;
    }
    EXPECT_EQ(contentsOf(into / "kept.plist"), "new");
}

TEST(VolumeNotification, VolumeQuestionsAnswerForTheVolumeOfAFolderAndZeroForNone)
{
    TemporaryFolder folder;
    VolumeParameters volume;
    ASSERT_EQ(GetVolumeParametersForPath(folder.path().string(), &volume), noErr);
    double freeMB = 0, totalMB = 0;
    EXPECT_EQ(Get_Volume_Free_and_Total_MB_from_VRefNum(volume.vRefNum, freeMB, totalMB), 0);
    EXPECT_GT(totalMB, 0);
    EXPECT_NEAR(totalMB, static_cast<double>(volume.totalBytes) / 1024 / 1024, 1e-6);
    UInt32 blocks = 0;
    EXPECT_EQ(Get_Number_of_Blocks_from_VRefNum(volume.vRefNum, blocks), noErr);
    EXPECT_GT(blocks, 0u);
    Str255 name{};
    Get_Volume_Name_from_vRefNum(volume.vRefNum, name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), volume.name);

    const FSVolumeRefNum missing = 12345;
    EXPECT_EQ(Get_Volume_Free_and_Total_MB_from_VRefNum(missing, freeMB, totalMB), 0);
    EXPECT_EQ(freeMB + totalMB, 0);
    EXPECT_NE(Get_Number_of_Blocks_from_VRefNum(missing, blocks), noErr);
    EXPECT_EQ(blocks, 0u);
    EXPECT_EQ(Is_Volume_Locked(missing), 0);
    EXPECT_EQ(Get_Volume_MOUNTED_type(missing), 0);
    EXPECT_EQ(Can_2GB_Plus_Files_Be_save_on_this_Drive(300), 1) << "no such drive";
}

TEST(VolumeNotification, TheMountTypeFollowsTheIdentifiersStart)
{
    struct Case {
        const char* identifier;
        SInt32 type;
    };
    const Case cases[] = {{"/private/var/vm", 27}, {"/Volumes/Match", 30}, {"disk0s2", 25}, {"/", 25}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Volume_Mount_Type_of_Identifier(c.identifier), c.type) << c.identifier;
}

}  // namespace
