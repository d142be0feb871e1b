// Rules for the names of files that the program creates.
#include "core/files/file_name_rules.h"

#include "core/flags.h"
#include "tests/core/files_test_folder.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using files_test::cf;
using files_test::TemporaryFolder;
using files_test::utf8;

CFMutableStringRef mutableName(const char* text)
{
    return CFStringCreateMutableCopy(nullptr, 0, cf(text));
}

FSSpec specOf(const std::filesystem::path& path)
{
    const FSRef ref = files_test::refOf(path);
    FSSpec spec{};
    EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr), noErr);
    return spec;
}

// A name longer than a file location holds is given and read back; a name already taken is
// refused with both files kept.
TEST(LongFileNames, RenameToALongNameAndReadItBackNeverReplacing)
{
    TemporaryFolder folder;
    folder.file("Match.mov", "movie");
    folder.file("Taken.mov", "other");
    const FSSpec match = specOf(folder.path() / "Match.mov");
    HFSUniStr255 name{};
    ASSERT_EQ(FILE__LONG_FILE_NAMES___Get_long_file_Name_from_FFSpec(&match, &name), noErr);
    EXPECT_EQ(files_test::textOf(name), u"Match.mov");

    EXPECT_EQ(FILE__LONG_FILE_NAMES___Rename_FSSpec_with_long_file_name(&match, files_test::hfsName(u"Taken.mov")),
              dupFNErr);
    EXPECT_EQ(files_test::contentsOf(folder.path() / "Taken.mov"), "other");
    const std::u16string longName = u"Home team against the visitors, second half, camera two (wide).mov";
    ASSERT_GT(longName.size(), 63u);
    ASSERT_EQ(FILE__LONG_FILE_NAMES___Rename_FSSpec_with_long_file_name(&match, files_test::hfsName(longName)), noErr);
    EXPECT_EQ(files_test::namesIn(folder.path()),
              (std::vector<std::string>{"Home team against the visitors, second half, camera two (wide).mov",
                                        "Taken.mov"}));
}

TEST(LongFileNames, AWindowIsTitledWithTheLongNameOfItsFile)
{
    TemporaryFolder folder;
    const std::string longName = "Home team against the visitors (wide).tl";
    folder.file(longName, "timeline");
    const Rect bounds{100, 100, 200, 300};
    WindowRef window = nullptr;
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
    const auto title = [window] {
        CFStringRef text = nullptr;
        EXPECT_EQ(CopyWindowTitleAsCFString(window, &text), noErr);
        const std::string copy = utf8(text);
        if (text)
            CFRelease(text);
        return copy;
    };
    const FSSpec spec = specOf(folder.path() / longName);
    EXPECT_EQ(FILE__LONG_FILE_NAMES___Set_Window_Title_to_LONG_file_name_from_FSSpec(window, &spec), noErr);
    EXPECT_EQ(title(), longName);
    EXPECT_EQ(FILE__LONG_FILE_NAMES___Set_Window_Title_to_LONG_file_name(window, files_test::hfsName(u"")), -1);
    EXPECT_EQ(title(), longName);
    EXPECT_EQ(FILE__LONG_FILE_NAMES___Set_Window_Title_to_LONG_file_name(window, files_test::hfsName(u"Game.tl")), 0);
    EXPECT_EQ(title(), "Game.tl");
    const FSSpec missing{};
    EXPECT_NE(FILE__LONG_FILE_NAMES___Set_Window_Title_to_LONG_file_name_from_FSSpec(window, &missing), noErr);
    DisposeWindow(window);
}

TEST(FreeFileNames, CountCopiesInSquareBrackets)
{
    TemporaryFolder folder;
    folder.file("Match.mov");
    folder.file("Match[2].mov");
    folder.file("Notes");
    FSRef ref = files_test::refOf(folder.path());

    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Match.mov", "mov", "Match[3].mov"},
        {"Match[7].mov", "mov", "Match[7].mov"},
        {"Match.old", "mov", "Match[3].mov"},
        {"Other.old", "mov", "Other.mov"},
    };
    for (const auto& [start, extension, expected] : cases) {
        CFMutableStringRef name = mutableName(start);
        EXPECT_EQ(FILE__Unique_file_name_for_directory(&ref, &name, cf(extension)), 0);
        EXPECT_EQ(utf8(name), expected) << start;
        CFRelease(name);
    }
    folder.file("Match[7].mov");
    CFMutableStringRef name = mutableName("Match[7].mov");
    EXPECT_EQ(FILE__Unique_file_name_for_directory(&ref, &name, cf("mov")), 0);
    EXPECT_EQ(utf8(name), "Match[3].mov");
    CFRelease(name);

    name = mutableName("Notes");
    EXPECT_EQ(FILE__Unique_file_name_for_directory(&ref, &name), 0);
    EXPECT_EQ(utf8(name), "Notes[1]");
    EXPECT_EQ(FILE__Unique_file_name_for_directory(&ref, &name, nullptr), -1);
    CFRelease(name);
}

TEST(FreeFileNames, CountInParentheses)
{
    const std::tuple<const char*, SInt32, const char*, SInt32> cases[] = {
        {"Match.mov", 2, "Match (2).mov", 0},
        {"Match (1).mov", 2, "Match (2).mov", 0},
        {"Match%20(1).mov", 2, "Match%20(2).mov", 0},
        {"Clip", 5, "Clip (5)", 0},
        {"Match (a).mov", 2, "Match (a).mov", -1},
        {"Match ) x (.mov", 2, "Match ) x (.mov", 0},
    };
    for (const auto& [start, count, expected, result] : cases) {
        CFMutableStringRef name = mutableName(start);
        EXPECT_EQ(FILE__file_name__replace_index_inside_brackets_with_count(name, count), result) << start;
        EXPECT_EQ(utf8(name), expected);
        CFRelease(name);
    }
    EXPECT_EQ(FILE__file_name__replace_index_inside_brackets_with_count(nullptr, 1), -1);
}

TEST(FreeFileNames, PercentEscapesAsInFileURLs)
{
    CFMutableStringRef text = mutableName("My Game/100%:1.mov");
    EXPECT_EQ(FILE__Percents_Add(text), 0);
    EXPECT_EQ(utf8(text), "My%20Game/100%25:1.mov");
    EXPECT_EQ(FILE__Percents_Remove(text), 0);
    EXPECT_EQ(utf8(text), "My Game/100%:1.mov");
    EXPECT_EQ(FILE__Percents_Remove(text), -1);
    CFRelease(text);
}

TEST(IllegalCharacters, AreFoundInTheirFixedOrderAndTold)
{
    CFMutableStringRef name = mutableName("a/b&c\td");
    EXPECT_EQ(FILE__file_name__Replace_Illegal_characters_with(name, u'_'), 0);
    EXPECT_EQ(utf8(name), "a_b_c_d");
    EXPECT_EQ(FILE__file_name__Replace_Illegal_characters_with(name, 0), -1);
    CFRelease(name);

    auto& prompts = testsupport::scriptedPrompts();
    EXPECT_EQ(FILE__file_name_contains_illegal_character(cf("Match.mov"), 0), 0);
    EXPECT_EQ(FILE__file_name_contains_illegal_character(cf("a/b&c"), 1), 1);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(FILE__file_name_contains_illegal_character(cf("a/b&c"), 0), 1);
    EXPECT_EQ(FILE__file_name_contains_illegal_character(cf("a\tb"), 0), 1);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "The file name contains the illegal character    &");
    EXPECT_EQ(prompts.shown()[1].alert.messageText, "The file name contains an illegal character.");
}

// Names never come back while the clock stands: a temporary movie's place is looked for until a
// name is free, so names that alternated between two taken ones never ended.
TEST(MovieNames, EachInARowDiffersEvenWhenTheClockStands)
{
    // After any name an earlier test, or an earlier repeat of this one, made.
    static int repeat = 0;
    testsupport::ScopedFakeClock clock(1000.0, 4.1e9 + 1000.0 * ++repeat + 0.25);
    CFRef<CFStringRef> first = CFRef<CFStringRef>::adopt(Unique_Movie_file_Name_Date(cf("Game: 1/2")));
    CFRef<CFStringRef> second = CFRef<CFStringRef>::adopt(Unique_Movie_file_Name_Date(cf("Game: 1/2")));
    EXPECT_NE(utf8(first), utf8(second));
    EXPECT_EQ(utf8(first).substr(0, 10), "Game- 1|2 ");
    EXPECT_EQ(utf8(first).substr(utf8(first).size() - 7), ".25.mov");
    EXPECT_EQ(utf8(second).substr(utf8(second).size() - 7), ".26.mov");
    CFRef<CFStringRef> third = CFRef<CFStringRef>::adopt(Unique_Movie_file_Name_Date(cf("Game: 1/2")));
    EXPECT_EQ(utf8(third).substr(utf8(third).size() - 7), ".27.mov");   // not the first name again
    CFRef<CFStringRef> plain = CFRef<CFStringRef>::adopt(Unique_Movie_file_Name_Date(nullptr));
    EXPECT_EQ(utf8(plain).rfind("Movie ", 0), 0u);
}

TEST(LongNames, PassWhileAllowedAndAreToldOtherwise)
{
    SInt32 saved = g_LONG_FILE_NAMES___allow;
    CFRef<CFStringRef> name = cf("abcdefghijklmnopqrstuvwxy");   // 25 characters
    g_LONG_FILE_NAMES___allow = 1;
    EXPECT_EQ(FILE__LONG_FILE_NAMES___Test_for_too_long_file_name(name), 0);
    g_LONG_FILE_NAMES___allow = 0;
    EXPECT_EQ(FILE__LONG_FILE_NAMES___Test_for_too_long_file_name(cf("short")), 0);
    EXPECT_EQ(FILE__LONG_FILE_NAMES___Test_for_too_long_file_name(name), 1);
    g_LONG_FILE_NAMES___allow = saved;
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Please use a name less than 25 characters.");
}

TEST(MoviePackageExtension, IsWQpkg)
{
    EXPECT_EQ(utf8(FILE__Get_NSString_Extension__MOVIE_PACKAGE__1009()), "WQpkg");
    CFRef<CFStringRef> copy = CFRef<CFStringRef>::adopt(FILE__Create_Extension__MOVIE_PACKAGE__801());
    EXPECT_EQ(utf8(copy), "WQpkg");
}

}  // namespace
