#include "core/files/file_extensions.h"

#include "tests/core/files_test_folder.h"

#include <sys/xattr.h>

namespace {

using namespace files_test;

std::string owned(CFStringRef s)
{
    CFRef<CFStringRef> held = CFRef<CFStringRef>::adopt(s);
    return s ? utf8(s) : "<null>";
}

struct PackageCase {
    const char* name;
    SInt32 moviePackage;
    SInt32 package;
};

const PackageCase kPackages[] = {
    {"Week 3.GZpkg", 1, 1}, {"Week 3.WQrf", 1, 1}, {"Archive.Refpg", 1, 1}, {"week.gzpkg", 0, 0},
    {"Week 3.GZPKG", 0, 0}, {"Notes.MCtxt", 0, 1}, {"Plain", 0, 0},       {"Dot.", 0, 0},
};

TEST(FileExtensionsPackages, RecognisedByExactExtensionOfURLsAndItems)
{
    TemporaryFolder temp;
    for (const PackageCase& c : kPackages) {
        SCOPED_TRACE(c.name);
        fs::path folder = temp.folder(c.name);
        EXPECT_EQ(FILE__Is_a_MOVIE_Package__1003(fileURL(folder, true).get()), c.moviePackage);
        EXPECT_EQ(FILE__Is_a_Package__712(fileURL(folder, true).get()), c.package);
        FSRef ref = refOf(folder);
        EXPECT_EQ(FILE__Is_a_MOVIE_Package__1003(&ref), c.moviePackage);
        EXPECT_EQ(FILE__Is_a_Package__712(&ref), c.package);
    }
    EXPECT_EQ(MOVIE_PACKAGE__Is_Path_extension_from_a_Movie_Package__710(nullptr), 0);
    EXPECT_EQ(MOVIE_PACKAGE__Is_Path_extension_from_a_Movie_Package__710(CFSTR("")), 0);
    EXPECT_EQ(FILE__Is_a_MOVIE_Package__1003(static_cast<CFURLRef>(nullptr)), 0);
}

struct StringCase {
    const char* name;
    const char* withoutExtension;
    const char* extension;
};

TEST(FileExtensionsOfStrings, LastDotOfTheWholeString)
{
    const StringCase cases[] = {
        {"a.b.c", "a.b", "c"},
        {".hidden", "", "hidden"},
        {"/Users/coach/my.folder/file", "/Users/coach/my", "folder/file"},
        {"clip.mov", "clip", "mov"},
        {"clip.", "clip", ""},
        {"clip", "clip", "<null>"},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFMutableStringRef name = CFStringCreateMutableCopy(nullptr, 0, cf(c.name));
        EXPECT_EQ(FILE__Extension_Remove__cfMut(name), 0);
        EXPECT_EQ(utf8(name), c.withoutExtension);
        CFRelease(name);
        EXPECT_EQ(owned(FILE__Extension_Copy(cf(c.name).get())), c.extension);
    }
    EXPECT_EQ(FILE__Extension_Copy(static_cast<CFStringRef>(nullptr)), nullptr);
}

TEST(FileExtensionsOfStrings, ReplacingTheExtension)
{
    for (const char* before : {"Game.txt", "Game"}) {
        CFStringRef name = CFStringCreateCopy(nullptr, cf(before));
        EXPECT_EQ(FILE__Extension_replace_existing_extension_with__809(&name, CFSTR("TLcodes")), 0);
        EXPECT_EQ(utf8(name), "Game.TLcodes");
        CFRelease(name);
    }
    CFStringRef none = nullptr;
    EXPECT_EQ(FILE__Extension_replace_existing_extension_with__809(&none, CFSTR("TLcodes")), -1);
}

TEST(FileExtensionsOfNames, RemovedThroughTheURLRules)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"Match 12.mov", u"Match 12"},
        {u"Game #1.mov", u"Game #1"},   // "#" and ":" stay part of the name
        {u"Kick-off 12:30.mov", u"Kick-off 12:30"},
        {u"a.b.c", u"a.b"},
        {u"README", u"README"},
        {u"r\u00e9sum\u00e9.txt", u"r\u00e9sum\u00e9"},
    };
    for (const auto& [before, after] : cases) {
        HFSUniStr255 name = hfsName(before);
        EXPECT_EQ(FILE__Extension_Remove(name), 0);
        EXPECT_EQ(textOf(name), after);
    }
    HFSUniStr255 empty{};
    EXPECT_EQ(FILE__Extension_Remove(empty), -1);
}

TEST(FileExtensionsOfItems, ExtensionsAndNamesOfItems)
{
    TemporaryFolder temp;
    fs::path timeline = temp.file("Week 3.GZpkg/Timeline.TLcodes");
    FSRef ref = refOf(timeline);
    EXPECT_EQ(owned(FILE__Extension_Copy(&ref)), "TLcodes");
    EXPECT_EQ(FILE__Extension_Get_Length(&ref), 7);
    EXPECT_EQ(FILE__Extension_is(&ref, CFSTR("tlcodes"), kCFCompareCaseInsensitive), 1);
    EXPECT_EQ(FILE__Extension_is(&ref, CFSTR("tlcodes"), 0), 0);
    EXPECT_EQ(FILE__Extension_is(&ref, nullptr, 0), 0);
    EXPECT_EQ(owned(FILE__Create_CFString_File_Name_form_FSRef_without_Extension(&ref)), "Timeline");
    EXPECT_EQ(owned(FILE__Get_Parent_directory_without_extension(&ref)), "Week 3");
    EXPECT_EQ(FILE__Is_Parent_path_a_Movie_Package(&ref), 1);

    FSRef dotted = refOf(temp.file("clip."));
    EXPECT_EQ(owned(FILE__Extension_Copy(&dotted)), "");
    FSRef plain = refOf(temp.file("clip"));
    EXPECT_EQ(owned(FILE__Extension_Copy(&plain)), "<null>");
    EXPECT_EQ(FILE__Extension_Get_Length(&plain), 0);
    EXPECT_EQ(FILE__Is_Parent_path_a_Movie_Package(&plain), 0);

    FSRef zero{};
    EXPECT_EQ(FILE__Extension_Copy(&zero), nullptr);
    EXPECT_EQ(FILE__Create_CFString_File_Name_form_FSRef_without_Extension(&zero), nullptr);
}

TEST(FileExtensionsOfItems, PackageSomeLevelsAbove)
{
    TemporaryFolder temp;
    FSRef file = refOf(temp.file("Week.GZpkg/movies/first half/clip.mov"));   // two folders below the package
    const std::pair<SInt32, SInt32> cases[] = {{1, 0}, {2, 0}, {3, 1}, {0, 0}, {-5, 0}, {500, 1}};
    for (const auto& [levels, expected] : cases) {
        SCOPED_TRACE(levels);
        EXPECT_EQ(FILE__Is_Parent_a_GZ_PACKAGE__903(&file, levels), expected);
    }
    FSRef inside = refOf(temp.file("Notes.MStxt/a.txt"));
    EXPECT_EQ(FILE__Is_Parent_a_GZ_PACKAGE__903(&inside, 1), 1);
    FSRef root = refOf("/");
    EXPECT_EQ(FILE__Is_Parent_a_GZ_PACKAGE__903(&root, 100), 0);
}

TEST(FileExtensionsFinderInfo, TypeCreatorAndHiddenExtension)
{
    TemporaryFolder temp;
    fs::path file = temp.file("Game.TLcodes");
    if (setxattr(file.c_str(), "user.quillmatch.probe", "1", 1, 0) != 0)
        GTEST_SKIP() << "no user extended attributes here";
    FSRef ref = refOf(file);
    EXPECT_EQ(FILE__Set_Type(&ref, 0x54495231), 0);   // 'TIR1'
    EXPECT_EQ(FILE__Set_Creator(&ref), 0);
    FSCatalogInfo info{};
    EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr), noErr);
    EXPECT_EQ(info.finderInfo.fileType, 0x54495231u);
    EXPECT_EQ(info.finderInfo.fileCreator, g_APP_CREATOR);

    char flag;
    EXPECT_EQ(FILE__Extension__Hide(fileURL(file).get(), 1), 0);
    EXPECT_EQ(getxattr(file.c_str(), "user.quillmatch.extension_hidden", &flag, 1), 1);
    EXPECT_EQ(FILE__Extension__Hide(&ref, 0), 0);
    EXPECT_LT(getxattr(file.c_str(), "user.quillmatch.extension_hidden", &flag, 1), 0);
    EXPECT_EQ(FILE__Extension__Hide(static_cast<CFURLRef>(nullptr), 1), -1);

    FSRef zero{};
    EXPECT_EQ(FILE__Set_Creator(&zero), -1);
}

}  // namespace
