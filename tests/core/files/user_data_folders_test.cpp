// The movie data folder, permissions within the umask, classic codes, items by name and files of
// the application bundle, under the tests' own home folder.
#include "core/files/user_data_folders.h"

#include "core/files/file_paths.h"
#include "core/files/well_known_folders.h"
#include "platform/appkit/bundle.h"

#include "tests/core/files_test_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace files_test;

std::string pathOf(const FSRef& ref)
{
    NSString* path = FILE__Copy_FSRef_to_NSString(&ref);
    return path ? CFStringToUTF8(path) : std::string();
}

TEST(UserDataFolders, TheMovieDataFolderIsMadeOnceAndFoundAgain)
{
    FSRef first{};
    ASSERT_EQ(Create_or_Get_QUILLMATCH_User_Data_folder_in_location__y701(&first, kDocumentsFolderType), noErr);
    EXPECT_EQ(fs::path(pathOf(first)).filename(), "QuillMatch Movie Data");
    EXPECT_TRUE(fs::is_directory(pathOf(first)));
    FSRef again{};
    ASSERT_EQ(Create_or_Get_QUILLMATCH_User_Data_folder_in_location__y701(&again, kDocumentsFolderType), noErr);
    EXPECT_EQ(pathOf(again), pathOf(first));

    FSSpec shared{};
    ASSERT_EQ(Create_or_Get_QUILLMATCH_User_Data_folder_in_SHARED_USER_FOLDER__DEP(&shared), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shared.name + 1), shared.name[0]), "QuillMatch Movie Data");

    FSRef named{};
    EXPECT_EQ(Create_or_Get_QUILLMATCH_User_Data_folder_in_location__807(&named, kDocumentsFolderType, nullptr), -1);
    EXPECT_EQ(Create_or_Get_QUILLMATCH_User_Data_folder_in_location__807(&named, kDocumentsFolderType, CFSTR("x")), -2);
    EXPECT_EQ(Create_or_Get_QUILLMATCH_User_Data_folder_in_location__807(&named, kDocumentsFolderType, CFSTR("Exports")), noErr);
    EXPECT_EQ(fs::path(pathOf(named)).filename(), "Exports");

    NSString* logs = FILE__Get_path_to_QuillMatch_USER_Documents_SubFolder__1103(CFSTR("Logs"));
    ASSERT_NE(logs, nullptr);
    EXPECT_EQ(fs::path(CFStringToUTF8(logs)).parent_path().filename(), "RavelStone User Data");
}

TEST(UserDataFolders, PermissionsAreAddedWithinTheUmask)
{
    TemporaryFolder folder;
    const fs::path file = folder.file("Game.tl", "x");
    struct Case {
        const char* name;
        SInt32 owner, group, others;
        mode_t before, after;
    };
    const mode_t mask = ::umask(022);
    const Case cases[] = {
        {"owner only", 0, -1, -1, 0644, 0744},
        {"all three, group and others kept from writing by the umask", 0, 0, 0, 0600, 0755},
        {"none", -1, -1, -1, 0640, 0640},
    };
    for (const Case& c : cases) {
        ::chmod(file.c_str(), c.before);
        const FSRef ref = refOf(file);
        EXPECT_EQ(Set_File_Permissions(&ref, c.owner, c.group, c.others), noErr) << c.name;
        EXPECT_EQ(permissionsOf(file), c.after) << c.name;
    }
    ::umask(mask);
}

TEST(UserDataFolders, CodesNamesAndItemsByName)
{
    TemporaryFolder folder;
    const fs::path file = folder.file("Game.mov", "x");
    const FSRef ref = refOf(file);
    OSType type = 1, creator = 1;
    EXPECT_EQ(FILE__Get_FileType_and_Creator(&ref, &type, &creator), noErr);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(creator, 0u);
    EXPECT_EQ(FILE__File_Type(fileURL(file).get()), 0u);

    CFStringRef name = nullptr;
    EXPECT_EQ(FILE__Create_CFString_File_Name_form_FSRef(&ref, &name), noErr);
    EXPECT_EQ(utf8(name), "Game.mov");
    CFRelease(name);

    const FSRef parent = refOf(folder.path());
    FSRef item{};
    EXPECT_TRUE(FILE__Does_File_or_Folder_Exist(&parent, CFSTR("Game.mov"), &item));
    EXPECT_EQ(pathOf(item), file.string());
    EXPECT_FALSE(FILE__Does_File_or_Folder_Exist(&parent, nullptr, &item));
    EXPECT_TRUE(isZero(item));
    EXPECT_FALSE(FILE__Does_File_or_Folder_Exist(&parent, CFSTR("Other.mov"), &item));
}

TEST(UserDataFolders, FilesOfTheBundleAreFoundByFolderAndNameInAnyCase)
{
    TemporaryFolder folder;
    folder.file("contents/Resources/Logo.PNG", "png");
    folder.file("contents/Loose.png", "png");
    const auto bundle = CFRef<NSBundle*>::adopt(new NSBundle(cf((folder.path() / "contents" / "Resources").string()).get()));
    NSBundle::setMainBundle(bundle.get());
    EXPECT_EQ(Does_File_Exist_in_Applications_RESOURCE_Folder(PSTR("logo.png")), 1);
    EXPECT_EQ(Does_File_Exist_in_Applications_RESOURCE_Folder(PSTR("Loose.png")), 0);
    FSSpec spec{};
    EXPECT_EQ(Get_FSSpec_for_file_inside_Folder_inside_Application(PSTR("Movies"), PSTR("a.mov"), &spec), -999);
    EXPECT_EQ(Get_FSSpec_for_file_inside_Folder_inside_Application(PSTR("resources"), PSTR("a.mov"), &spec), -998);
    FSRef contents{};
    EXPECT_EQ(Get_Application_Bundle_FSRef(&contents), 0);
    EXPECT_EQ(pathOf(contents), (folder.path() / "contents").string());
    NSBundle::setMainBundle(nullptr);
}

}  // namespace

// The user data folder lies in the user's own data folder, open to its owner alone; a location
// inside it names files there, and the folder is found again.
TEST(UserDataFolders, TheUserDataFolderIsTheUsersOwnAndNamesFilesInside)
{
    const mode_t saved = umask(022);
    FSSpec inside{};
    ASSERT_EQ(Create_or_Get_QUILLMATCH_User_Data_folder_on_Main_Volume(&inside), noErr);
    umask(saved);
    const fs::path folder = QUILLMATCH__User_Data_Folder_Path();
    EXPECT_EQ(folder.filename(), "QuillMatch User Data");
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(folder.parent_path().string().rfind(data, 0), 0u) << folder;
    EXPECT_EQ(fs::status(folder).permissions() & (fs::perms::group_write | fs::perms::others_write), fs::perms::none);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(inside.name + 1), inside.name[0]), "QuillMatch User Data");

    FSSpec file{};
    EXPECT_EQ(FSMakeFSSpec(inside.vRefNum, inside.parID, PSTR("clip.mov"), &file), fnfErr);
    std::ofstream(folder / "clip.mov") << "x";
    FSRef ref{};
    ASSERT_EQ(FSpMakeFSRef(&file, &ref), noErr);
    EXPECT_EQ(fs::path(pathOf(ref)), folder / "clip.mov");
    FSSpec again{};
    ASSERT_EQ(Create_or_Get_QUILLMATCH_User_Data_folder_on_Main_Volume(&again), noErr);
    EXPECT_EQ(again.parID, inside.parID);
    fs::remove(folder / "clip.mov");
}
