#include "core/scripts_urls.h"

#include "core/files/file_paths.h"
#include "files_test_folder.h"

#include <sys/xattr.h>

#include <cstring>

namespace {

using namespace files_test;

FSSpec specOf(const fs::path& path)
{
    FSRef ref = refOf(path);
    FSSpec fss{};
    FSRef_to_FFSpec(&ref, &fss);
    return fss;
}

UInt16 finderFlags(const fs::path& path)
{
    FSRef ref = refOf(path);
    FSCatalogInfo info{};
    EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr), noErr);
    return info.finderInfo.finderFlags;
}

TEST(FileScripts, NoScriptComponentOnThisSystem)
{
    EXPECT_EQ(AppleScript_EXECUTE(CFSTR("return 1")), nullptr);
    AEDesc result = {0x54455854, nullptr};   // 'TEXT'
    EXPECT_EQ(LowRunAppleScript("return 1", 8, &result), paramErr);
    EXPECT_EQ(result.descriptorType, 0x54455854u);
    EXPECT_EQ(SimpleRunAppleScript("return 1"), paramErr);
    EXPECT_EQ(Do_Single_Line_APPLESCRIPT(PSTR("display dialog \xA5hi\xA5")), 0);
    EXPECT_EQ(Quit_Finder(), paramErr);
}

TEST(FileLaunchURL, OnlyAbsoluteURLsAreHandedOn)
{
    ConstStr255Param refused[] = {PSTR("not a url"), PSTR("-h"), PSTR("www.example.org"), PSTR("")};
    for (ConstStr255Param url : refused)
        EXPECT_EQ(LaunchURL(url), 1);
    EXPECT_EQ(LaunchURL(PSTR("http://example.org"), 0), 0);
}

struct PermissionCase {
    const char* what;
    bool folder;
    mode_t before;
    mode_t mask;
    mode_t after;
};

TEST(FilePermissions, WidenedOnlyAsFarAsTheUmaskAllows)
{
    TemporaryFolder temp;
    const PermissionCase cases[] = {
        {"private file", false, 0600, 022, 0644},
        {"private folder", true, 0700, 022, 0755},
        {"group mask", true, 0700, 027, 0750},
        {"closed mask", false, 0600, 077, 0600},
        {"program stays executable by its owner only", false, 0700, 022, 0744},
        {"wider stays", false, 0664, 022, 0664},
    };
    for (const PermissionCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path item = c.folder ? temp.folder(c.what) : temp.file(c.what);
        ASSERT_EQ(chmod(item.c_str(), c.before), 0);
        ScopedUmask mask(c.mask);
        EXPECT_EQ(MakeWritableByAll_(cf(item.string())), 0);
        EXPECT_EQ(permissionsOf(item), c.after);
        EXPECT_EQ(permissionsOf(item) & S_IWOTH, 0u);
    }
    ScopedUmask mask(022);
    fs::path file = temp.file("by url");
    chmod(file.c_str(), 0600);
    EXPECT_EQ(MakeWritableByAll_NSURL(fileURL(file)), 0);
    EXPECT_EQ(permissionsOf(file), 0644u);
    FSRef ref = refOf(temp.folder("by ref"));
    chmod((temp.path() / "by ref").c_str(), 0700);
    EXPECT_EQ(MakeWritableByAll_(&ref), 0);
    EXPECT_EQ(permissionsOf(temp.path() / "by ref"), 0755u);

    FSRef zero{};
    EXPECT_EQ(MakeWritableByAll_(&zero), -1);
    EXPECT_EQ(MakeWritableByAll_(cf((temp.path() / "missing").string())), -1);
    EXPECT_EQ(MakeWritableByAll_NSURL(nullptr), -1);
}

TEST(FileFinderFlags, InvisibleAndCustomIcon)
{
    TemporaryFolder temp;
    fs::path file = temp.file("clip.mov");
    if (setxattr(file.c_str(), "user.quillmatch.probe", "1", 1, 0) != 0)
        GTEST_SKIP() << "no user extended attributes here";
    FSSpec fss = specOf(file);
    EXPECT_EQ(Set_Invisible_Bit(&fss, 0), noErr);
    EXPECT_EQ(finderFlags(file), kIsInvisible);
    EXPECT_EQ(Set_Invisible_Bit(&fss, 0), noErr);
    EXPECT_EQ(finderFlags(file), 0);
    EXPECT_EQ(Set_Invisible_Bit(&fss), noErr);
    EXPECT_EQ(Set_Invisible_Bit(&fss, 1), noErr);
    EXPECT_EQ(finderFlags(file), kIsInvisible);

    FSSpec folder = specOf(temp.folder("Icons"));
    FSRef folderRef = refOf(temp.path() / "Icons");
    FSCatalogInfo info{};
    info.finderInfo.finderFlags = kHasBeenInited;
    EXPECT_EQ(FSSetCatalogInfo(&folderRef, kFSCatInfoFinderInfo, &info), noErr);
    EXPECT_EQ(Set_Custom_Icon_Bit(&folder), noErr);
    EXPECT_EQ(finderFlags(temp.path() / "Icons"), kHasCustomIcon);

    FSSpec missing = fss;
    std::memcpy(missing.name + 1, "gone.mov", 8);
    EXPECT_EQ(Set_Invisible_Bit(&missing), fnfErr);
}

TEST(FileSizes, MegabytesOfAFile)
{
    TemporaryFolder temp;
    FSSpec fss = specOf(temp.file("two.bin", std::string(2 * 1048576, 'x')));
    double size = -1;
    EXPECT_EQ(Get_File_Size_MB_FSSpec(&fss, &size), 0);
    EXPECT_DOUBLE_EQ(size, 2.0);
    fs::remove(temp.path() / "two.bin");
    EXPECT_EQ(Get_File_Size_MB_FSSpec(&fss, &size), -1);
    EXPECT_EQ(size, 0.0);
}

TEST(FileHomeFolder, ItemsThatDoNotExistYetStillHaveAnFSSpec)
{
    FSSpec fss;
    ASSERT_EQ(Get_CURRENT_USER_fss(PSTR("quillmatch settings.txt"), &fss), 0);
    fs::path home = fs::canonical(std::getenv("HOME"));
    std::ofstream(home / "quillmatch settings.txt") << "x";
    FSRef ref;
    ASSERT_EQ(FSpMakeFSRef(&fss, &ref), noErr);
    FSRef expected = refOf(home / "quillmatch settings.txt");
    EXPECT_EQ(std::memcmp(&ref, &expected, sizeof ref), 0);
    fs::remove(home / "quillmatch settings.txt");
}

}  // namespace
