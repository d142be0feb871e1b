// Names, parents, equality and order of file references.
#include "core/files/file_reference_names.h"

#include "core/files/file_paths.h"
#include "tests/core/files_test_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace files_test;

TEST(FileReferenceNames, LongNamesAndParents)
{
    TemporaryFolder folder;
    const fs::path game = folder.file("Game 1 of the long season.xml", "x");
    const FSRef ref = refOf(game);
    const auto name = CFRef<CFStringRef>::adopt(FILE__Create_CFStringRef_from_fsRef(&ref));
    EXPECT_EQ(utf8(name.get()), "Game 1 of the long season.xml");
    const auto shown = CFRef<CFStringRef>::adopt(FILE__Create_File_Name_form_FSRef(&ref, 1));
    EXPECT_EQ(utf8(shown.get()), "Game 1 of the long season.xml");
    Str255 pName{};
    EXPECT_EQ(FILE__Get_pStr_File_Name_form_FSRef(&ref, pName), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pName + 1), pName[0]), "Game 1 of the long season.xml");

    const FSRef folderRef = refOf(folder.path());
    FSRef parent{};
    EXPECT_EQ(FILE__Get_Parent(&ref, &parent), noErr);
    EXPECT_TRUE(Equal_FSRefs(&parent, &folderRef));
    const FSRef root = refOf("/");
    EXPECT_EQ(FILE__Get_Parent(&root, &parent), noErr);
    EXPECT_TRUE(isZero(parent));
    const FSRef none{};
    EXPECT_EQ(FILE__Create_CFStringRef_from_fsRef(&none), nullptr);
}

TEST(FileReferenceNames, ParentAndNameOfAFileURLString)
{
    TemporaryFolder folder;
    const fs::path game = folder.path() / "Game1.xml";
    const auto url = fileURL(game);
    FSRef parent{};
    CFMutableStringRef name = nullptr;
    const FSRef folderRef = refOf(folder.path());
    EXPECT_EQ(FILE__Get_FSRef_Parent_and_file_name_from_full_cf_PATH__906(CFURLGetString(url.get()), &parent, &name), 0);
    EXPECT_TRUE(Equal_FSRefs(&parent, &folderRef));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(utf8(name), "Game1.xml");
    CFRelease(name);

    name = nullptr;
    const auto missing = fileURL(folder.path() / "gone" / "Game1.xml");
    EXPECT_EQ(FILE__Get_FSRef_Parent_and_file_name_from_full_cf_PATH__906(CFURLGetString(missing.get()), &parent, &name), -1);
    EXPECT_TRUE(isZero(parent));
    if (name)
        CFRelease(name);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist_NSURL(url.get()), 0);
    folder.file("Game1.xml");
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist_NSURL(url.get()), 1);
    EXPECT_EQ(FILE__Does_File_or_Folder_Exist_NSURL(nullptr), 0);
    const auto copy = CFRef<CFStringRef>::adopt(FILE__CFURLCreateString_from_NSURL(url.get()));
    EXPECT_TRUE(CFEqual(copy.get(), CFURLGetString(url.get())));
}

TEST(FileReferenceNames, EqualityAndOrder)
{
    TemporaryFolder folder;
    const FSRef a = refOf(folder.file("a.mov"));
    const FSRef again = refOf(folder.path() / "a.mov");
    const FSRef b = refOf(folder.file("b.mov"));
    const FSRef none{};
    EXPECT_EQ(FILE__Compare_order_of_FSRefs(&a, &again), 0);
    EXPECT_EQ(FILE__Compare_order_of_FSRefs(&a, &b), -1);
    EXPECT_EQ(FILE__Compare_order_of_FSRefs(&b, &a), 1);
    EXPECT_EQ(FILE__Compare_order_of_FSRefs(&none, &a), -1);
    EXPECT_EQ(FILE__Compare_order_of_FSRefs(&none, &none), 0);
    EXPECT_EQ(Equal_FSRefs(&a, &b), 0);

    FSSpec game{1, 20, {4, 'G', 'a', 'm', 'e'}};
    FSSpec lower{1, 20, {4, 'g', 'a', 'm', 'e'}};
    FSSpec same = game;
    EXPECT_EQ(Equal_FSSpec(&game, &lower), 0);
    EXPECT_EQ(Equal_FSSpec(&game, &same), 1);
    same.parID = 21;
    EXPECT_EQ(Equal_FSSpec(&game, &same), 0);
}

}  // namespace
