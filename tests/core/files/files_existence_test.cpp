#include "core/files/file_existence.h"

#include "core/files/file_paths.h"
#include "tests/core/files_test_folder.h"

#include <sys/stat.h>
#include <utime.h>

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

void setName(FSSpec& fss, const char* name)
{
    fss.name[0] = static_cast<unsigned char>(std::strlen(name));
    std::memcpy(fss.name + 1, name, fss.name[0]);
}

class FileExistence : public testing::Test {
protected:
    TemporaryFolder temp;
    FSRef folder = refOf(temp.path());
};

TEST_F(FileExistence, EveryFormOfAnExistingItem)
{
    fs::path file = temp.file("Game one.mov");
    FSRef ref = refOf(file);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist_FSRef(&ref), 1);
    EXPECT_EQ(Does_File_or_Folder_Exist(&ref), 1);
    CFRef<CFStringRef> text = cf(file.string());
    NSString* path = const_cast<NSString*>(text.get());
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist(path), 1);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist__NSString(cf(file.string())), 1);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist(CFURLGetString(fileURL(file))), 1);

    fs::remove(file);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist_FSRef(&ref), 0);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist(path), 0);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist__NSString(cf(file.string())), 0);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist(CFURLGetString(fileURL(file))), 0);

    FSRef zero{};
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist_FSRef(&zero), 0);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist(static_cast<NSString*>(nullptr)), 0);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist(CFSTR("")), 0);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist__NSString(nullptr), 0);
}

TEST_F(FileExistence, NameInsideAFolderFileOrFolderAlike)
{
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist(&folder, CFSTR("Game.mov")), 0);
    temp.file("Game.mov");
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist(&folder, CFSTR("Game.mov")), 1);
    fs::remove(temp.path() / "Game.mov");
    temp.folder("Game.mov");
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist(&folder, CFSTR("Game.mov")), 1);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist(&folder, nullptr), 0);
}

TEST_F(FileExistence, SwitchFilesOnTheDesktop)
{
    fs::path desktop = fs::path(std::getenv("HOME")) / "Desktop";
    fs::create_directories(desktop / "switches");
    std::ofstream(desktop / "switches" / "no sound");
    EXPECT_EQ(FILE__Does_Desktop_File_Exist(CFSTR("switches/no sound")), 1);
    EXPECT_EQ(FILE__Does_Desktop_File_Exist(CFSTR("switches/other")), 0);
    EXPECT_EQ(FILE__Does_Desktop_File_Exist(CFSTR("")), 0);
    fs::remove_all(desktop / "switches");
}

TEST_F(FileExistence, FSSpecTests)
{
    FSSpec empty{};
    FSSpec existing = specOf(temp.folder("Movies"));
    FSSpec missing = existing;
    setName(missing, "Gone");
    for (auto test : {Does_File_Exist, Does_File_or_Folder_Exist, Does_File_or_Folder_Exist_v2}) {
        EXPECT_EQ(test(&empty), 0);
        EXPECT_EQ(test(&existing), 1);
        EXPECT_EQ(test(&missing), 0);
    }
    EXPECT_EQ(Is_FSSpec_A_Folder(&existing), 1);
    EXPECT_EQ(Is_FSSpec_A_Folder(&missing), 0);
    EXPECT_EQ(Is_File_Locked(&existing), 0);

    FSSpec upper = existing;
    setName(upper, "MOVIES");
    EXPECT_EQ(Are_FSSpec_Same(&existing, &existing), 1);
    EXPECT_EQ(Are_FSSpec_Same(&existing, &upper), 0);
}

TEST_F(FileExistence, FolderOfANameIgnoringCaseAndMarks)
{
    FSSpec inside = specOf(temp.path());
    FSSpec found;
    temp.file("MOVIES");
    EXPECT_EQ(Does_A_Folder_with_Name_Exist_Inside_Folder(&inside, PSTR("MOVIES"), &found), 0);
    EXPECT_EQ(found.vRefNum, 0);
    EXPECT_EQ(found.name[0], 0);

    FSSpec movies = specOf(temp.folder("mov\xC3\xAD" "es"));   // i acute
    EXPECT_EQ(Does_A_Folder_with_Name_Exist_Inside_Folder(&inside, PSTR("MOVIES"), &found), 1);
    EXPECT_EQ(Are_FSSpec_Same(&found, &movies), 1);
}

TEST_F(FileExistence, CreatingFoldersByPath)
{
    ScopedUmask mask(027);
    fs::path deep = temp.path() / "a" / "b" / "c";
    EXPECT_EQ(FILE__Create_Folder__NSString(cf(deep.string())), 0);
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_EQ(permissionsOf(deep), 0750u);
    EXPECT_EQ(FILE__Create_Folder__NSString(cf(deep.string())), 0);

    temp.file("plain");
    EXPECT_EQ(FILE__Create_Folder__NSString(cf((temp.path() / "plain").string())), 516);
    EXPECT_EQ(FILE__Create_Folder__NSString(nullptr), -1);
    EXPECT_EQ(FILE__Create_Folder(fileURL(temp.path() / "by url", true).get()), 0);
    EXPECT_TRUE(fs::is_directory(temp.path() / "by url"));
}

TEST_F(FileExistence, CreatingFoldersInAFolder)
{
    FSRef made;
    ASSERT_EQ(FILE__Create_Folder(&folder, CFSTR("Captures"), &made), 0);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist_FSRef(&made), 1);
    EXPECT_EQ(FILE__Create_Folder(&folder, CFSTR("Captures"), &made), dupFNErr);
    EXPECT_TRUE(isZero(made));

    FSRef existing = refOf(temp.path() / "Captures");
    FSRef got;
    EXPECT_EQ(FILE__Get_or_Create_Folder_inside_Direcotry(&folder, CFSTR("Captures"), &got), 0);
    EXPECT_EQ(std::memcmp(&got, &existing, sizeof got), 0);
    EXPECT_EQ(FILE__Get_or_Create_Folder_inside_Direcotry(&folder, CFSTR("New"), &got), 0);
    FSRef fresh = refOf(temp.path() / "New");
    EXPECT_EQ(std::memcmp(&got, &fresh, sizeof got), 0);
    EXPECT_EQ(FILE__Get_or_Create_Folder_inside_Direcotry(&folder, nullptr, &got), bdNamErr);
}

TEST_F(FileExistence, DatesAndSizes)
{
    fs::path file = temp.file("clip.mov", std::string(5000, 'x'));
    struct utimbuf times = {1'000'000'000, 1'000'000'000};
    ASSERT_EQ(utime(file.c_str(), &times), 0);
    FSRef ref = refOf(file);
    EXPECT_EQ(FILE__Get_Modification_Date__Low_seconds(&ref), 1'000'000'000u + 2'082'844'800u);
    EXPECT_EQ(FILE__modification__get_file_modification_date_in_secs_since_1970(cf(file.string())), 1e9);
    EXPECT_EQ(FILE__modification__get_content_modification_date_in_secs_since_1970(fileURL(file)), 1e9);
    EXPECT_EQ(FILE__get_Size(fileURL(file)), 5000);
    EXPECT_EQ(FILE__get_Size(fileURL(temp.path(), true)), 0);
    EXPECT_EQ(FILE__Is_a_Folder(fileURL(temp.path(), true)), 1);
    EXPECT_EQ(FILE__Is_a_Folder(fileURL(file)), 0);
    EXPECT_EQ(FILE__Is_a_Folder(nullptr), 0);

    SInt32 data = -1;
    SInt32 resource = -1;
    FSSpec fss = specOf(file);
    EXPECT_EQ(GetFileSize(&fss, &data, &resource), noErr);
    EXPECT_EQ(data, 5000);
    EXPECT_EQ(resource, 0);
    FSSpec folderSpec = specOf(temp.path());
    data = -1;
    EXPECT_EQ(GetFileSize(&folderSpec, &data, &resource), notAFileErr);
    EXPECT_EQ(data, -1);

    FSRef zero{};
    EXPECT_EQ(FILE__Get_Modification_Date__Low_seconds(&zero), 0u);
    EXPECT_EQ(FILE__modification__get_file_modification_date_in_secs_since_1970(cf((temp.path() / "x").string())), 0);
}

TEST_F(FileExistence, ValueOfAPropertyList)
{
    temp.file("Info.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<plist version=\"1.0\"><dict><key>count</key><integer>12</integer>"
              "<key>name</key><string>x</string></dict></plist>\n");
    temp.file("list.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>");
    SInt32 value = -7;
    EXPECT_EQ(PLIST__Get_value_for_Name_and_Key(&folder, CFSTR("Info.plist"), CFSTR("count"), &value), 0);
    EXPECT_EQ(value, 12);
    value = -7;
    EXPECT_EQ(PLIST__Get_value_for_Name_and_Key(&folder, CFSTR("Info.plist"), CFSTR("missing"), &value), -1);
    EXPECT_EQ(PLIST__Get_value_for_Name_and_Key(&folder, CFSTR("Info.plist"), CFSTR("name"), &value), -1);
    EXPECT_EQ(PLIST__Get_value_for_Name_and_Key(&folder, CFSTR("list.plist"), CFSTR("count"), &value), -1);
    EXPECT_EQ(PLIST__Get_value_for_Name_and_Key(&folder, CFSTR("In fo.plist"), CFSTR("count"), &value), -1);
    EXPECT_EQ(PLIST__Get_value_for_Name_and_Key(&folder, CFSTR("none.plist"), CFSTR("count"), &value), -1);
    EXPECT_EQ(value, -7);
}

}  // namespace
