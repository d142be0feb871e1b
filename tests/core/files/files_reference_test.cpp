#include "core/files/file_reference.h"

#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"

#include "tests/core/files_test_folder.h"

#include <sys/xattr.h>

#include <cstring>

namespace {

using namespace files_test;

CFMutableStringRef mutableCopy(const std::string& text) { return CFStringCreateMutableCopy(nullptr, 0, cf(text)); }

std::string folderURL(const fs::path& path) { return utf8(CFURLGetString(fileURL(path, true))); }

TEST(FileReference, NewReferenceNamesNothing)
{
    File_Reference__ reference;
    EXPECT_EQ(reference.file_or_folder_name_HFSUni.length, 0);
    EXPECT_EQ(reference.url_parent_PATH_cf, nullptr);
    EXPECT_EQ(reference.url_path_cf, nullptr);
    EXPECT_EQ(reference.replacing, 0);
    EXPECT_EQ(reference.extension_hidden, 1);
    EXPECT_EQ(reference.nav_user_action, 0u);
    EXPECT_EQ(reference.Get_Modification_Date__Low_seconds(), 0u);
    EXPECT_EQ(reference.Make_URL_File_path_from_Parent_FSRef_and_HFSUniStr255_file_name(), -1);
    EXPECT_EQ(reference.Copy_file_path_into_Parent(), -1);
    EXPECT_EQ(reference.FILE__Is_Parent_path_a_Movie_Package(), 0);
    EXPECT_EQ(reference.Show_File_Reference(PSTR("stage 10 ==")), 0);
}

TEST(FileReference, SetExtensionReplacesTheLastOne)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"Match 12.mov", u"Match 12.GZpkg"},
        {u"Match 12", u"Match 12.GZpkg"},
        {u"a.b.c", u"a.b.GZpkg"},
        {u"Game #1?.mov", u"Game #1?.GZpkg"},
        {u"Game 12:30.mov", u"Game 12:30.GZpkg"},
        {u"\u00c9t\u00e9 100%", u"\u00c9t\u00e9 100%.GZpkg"},
    };
    for (const auto& [before, after] : cases) {
        File_Reference__ reference;
        reference.file_or_folder_name_HFSUni = hfsName(before);
        EXPECT_EQ(reference.Set_extension(CFSTR("GZpkg")), 0);
        EXPECT_EQ(textOf(reference.file_or_folder_name_HFSUni), after);
        EXPECT_EQ(reference.url_path_cf, nullptr);
    }
    File_Reference__ empty;
    EXPECT_EQ(empty.Set_extension(CFSTR("GZpkg")), -1);
}

TEST(FileReference, ItemURLIsParentPlusEscapedName)
{
    for (const char* parent : {"file:///Users/coach/Movies/", "file:///Users/coach/Movies"}) {
        File_Reference__ reference;
        reference.url_parent_PATH_cf = mutableCopy(parent);
        reference.file_or_folder_name_HFSUni = hfsName(u"Game 1.TLcodes");
        EXPECT_EQ(reference.Make_URL_File_path_from_Parent_FSRef_and_HFSUniStr255_file_name(), 0);
        EXPECT_EQ(utf8(reference.url_path_cf), "file:///Users/coach/Movies/Game%201.TLcodes");
    }
    File_Reference__ unnamed;
    unnamed.url_parent_PATH_cf = mutableCopy("file:///x/");
    EXPECT_EQ(unnamed.Make_URL_File_path_from_Parent_FSRef_and_HFSUniStr255_file_name(), -2);
}

class FileReferenceOnDisk : public testing::Test {
protected:
    TemporaryFolder temp;
    File_Reference__ reference;

    void aim(const fs::path& parent, const std::u16string& name)
    {
        reference.url_parent_PATH_cf = mutableCopy(folderURL(parent));
        reference.file_or_folder_name_HFSUni = hfsName(name);
        reference.Make_URL_File_path_from_Parent_FSRef_and_HFSUniStr255_file_name();
    }
};

TEST_F(FileReferenceOnDisk, LocatingCreatesAMissingFileOnce)
{
    aim(temp.path(), u"Game \u00e9 #2.TLcodes");
    FSRef ref;
    FSSpec fss;
    SInt32 created = -1;
    ASSERT_EQ(reference.Make_file_FSRef_and_FSSpec_from_Parent_Path_and_HFSUniStr255(&ref, &fss, &created), 0);
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(fs::is_regular_file(temp.path() / "Game \xC3\xA9 #2.TLcodes"));
    ASSERT_EQ(reference.Make_file_FSRef_and_FSSpec_from_Parent_Path_and_HFSUniStr255(&ref, &fss, &created), 0);
    EXPECT_EQ(created, 0);
    EXPECT_NE(reference.Get_Modification_Date__Low_seconds(), 0u);

    File_Reference__ orphan;
    orphan.file_or_folder_name_HFSUni = hfsName(u"x");
    EXPECT_EQ(orphan.Make_file_FSRef_and_FSSpec_from_Parent_Path_and_HFSUniStr255(&ref, &fss, &created), -1);
    EXPECT_TRUE(isZero(ref));
}

TEST_F(FileReferenceOnDisk, FillingFromAnItem)
{
    fs::path file = temp.file("Week 3.GZpkg/Timeline.TLcodes");
    FSRef ref = refOf(file);
    ASSERT_EQ(reference.Fill_in_File_Reference_class_using__fsRef(&ref), 0);
    EXPECT_EQ(textOf(reference.file_or_folder_name_HFSUni), u"Timeline.TLcodes");
    EXPECT_EQ(utf8(reference.url_parent_PATH_cf), folderURL(temp.path() / "Week 3.GZpkg"));
    EXPECT_TRUE(utf8(reference.url_parent_PATH_cf).ends_with("/Week%203.GZpkg/"));
    EXPECT_EQ(utf8(reference.url_path_cf), utf8(reference.url_parent_PATH_cf) + "Timeline.TLcodes");
    EXPECT_EQ(reference.FILE__Is_Parent_path_a_Movie_Package(), 1);

    std::string parentBefore = utf8(reference.url_parent_PATH_cf);
    FSRef root = refOf("/");
    EXPECT_EQ(reference.Fill_in_File_Reference_class_using__fsRef(&root), -1);
    EXPECT_EQ(utf8(reference.url_parent_PATH_cf), parentBefore);
    EXPECT_EQ(textOf(reference.file_or_folder_name_HFSUni), u"Timeline.TLcodes");

    FSSpec fss;
    FSRef_to_FFSpec(&ref, &fss);
    File_Reference__ other;
    File_Reference__* pointer = &other;
    EXPECT_EQ(FILE__Fill_in_File_Reference_class_using__fsspec(&fss, &pointer), 0);
    EXPECT_EQ(utf8(other.url_path_cf), utf8(reference.url_path_cf));
}

TEST_F(FileReferenceOnDisk, BuildingACapturePackage)
{
    ScopedUmask mask(027);
    aim(temp.path(), u"Match 12.mov");
    ASSERT_EQ(reference.Set_extension(g_DOT_X__GZ_PACKAGE_cfStr), 0);
    reference.Make_URL_File_path_from_Parent_FSRef_and_HFSUniStr255_file_name();
    File_Reference__ package;
    ASSERT_EQ(FILE__Create_Folder(&reference, &package), 0);
    fs::path folder = temp.path() / "Match 12.GZpkg";
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(permissionsOf(folder), 0750u);
    EXPECT_EQ(utf8(package.url_path_cf), folderURL(folder));
    EXPECT_EQ(FILE__Extension__Hide(&reference, 1), 0);

    ASSERT_EQ(package.Copy_file_path_into_Parent(), 0);
    package.file_or_folder_name_HFSUni = hfsName(u"movies");
    package.Make_URL_File_path_from_Parent_FSRef_and_HFSUniStr255_file_name();
    EXPECT_EQ(utf8(package.url_path_cf), folderURL(folder) + "movies");
    EXPECT_EQ(FILE__Create_Folder(&package), 0);
    EXPECT_TRUE(fs::is_directory(folder / "movies"));

    File_Reference__ untouched;
    EXPECT_EQ(FILE__Create_Folder(&reference, &untouched), dupFNErr);
    EXPECT_EQ(untouched.url_path_cf, nullptr);
}

TEST_F(FileReferenceOnDisk, HidingTheExtensionCreatesTheItem)
{
    aim(temp.path(), u"Notes.txt");
    EXPECT_EQ(FILE__Extension__Hide(&reference, 1), 0);
    fs::path file = temp.path() / "Notes.txt";
    EXPECT_TRUE(fs::is_regular_file(file));
    char flag;
    if (getxattr(file.c_str(), "user.quillmatch.extension_hidden", &flag, 1) < 0 && errno == ENOTSUP)
        GTEST_SKIP() << "no user extended attributes here";
    EXPECT_EQ(getxattr(file.c_str(), "user.quillmatch.extension_hidden", &flag, 1), 1);

    EXPECT_EQ(FILE__Extension__Hide(static_cast<File_Reference__*>(nullptr), 1), 0);
    File_Reference__ unnamed;
    unnamed.url_parent_PATH_cf = mutableCopy(folderURL(temp.path()));
    EXPECT_EQ(FILE__Extension__Hide(&unnamed, 1), -1);
    File_Reference__ orphan;
    orphan.file_or_folder_name_HFSUni = hfsName(u"x");
    EXPECT_EQ(FILE__Extension__Hide(&orphan, 1), -1);
}

}  // namespace
