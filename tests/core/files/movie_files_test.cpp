// Extensions of file names and movie files recognised by name or type code.
#include "core/files/movie_files.h"

#include "core/files/file_extensions.h"
#include "core/flags.h"
#include "tests/core/files_test_folder.h"
#include "tests/core/pstring_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using files_test::cf;
using test_pstring::PStr;
using test_pstring::text;

TEST(MovieFileNames, AreMoviesOnlyInTheListedForms)
{
    const std::pair<const char*, SInt32> cases[] = {
        {"game.mov", 1}, {"GAME.MOV", 1}, {"a.m4v", 1}, {"b.divx", 1}, {"c.GZmov", 1}, {".mov", 1},
        {"d.Mov", 0},    {"e.MPEG", 0},   {"f.mkv", 0}, {"mov", 0},    {"", 0},
    };
    for (const auto& [name, movie] : cases) {
        EXPECT_EQ(FILE__Extension__Does_String_Contain_Movie_DOT_EXTENSION(cf(name).get()), movie) << name;
        EXPECT_EQ(FILE__Extension__Does_String_Contain_Movie_DOT_EXTENSION(PStr(name)), movie) << name;
    }
    EXPECT_EQ(FILE__Extension__Does_String_Contain_Movie_DOT_EXTENSION(static_cast<CFStringRef>(nullptr)), 0);
}

TEST(MovieFileNames, TypeCodeMakesAFileAMovie)
{
    files_test::TemporaryFolder folder;
    FSRef notes = files_test::refOf(folder.file("notes"));
    folder.file("clip.mov");
    FSSpec spec{};
    ASSERT_EQ(FSGetCatalogInfo(&notes, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr), noErr);
    EXPECT_EQ(Is_File_Probably_a_Movie(&spec), 0);
    ASSERT_EQ(FILE__Set_Type(&notes, 0x4D6F6F56), 0);   // 'MooV'
    EXPECT_EQ(Is_File_Probably_a_Movie(&spec), 1);

    std::memcpy(spec.name, "\x08" "clip.mov", 9);
    EXPECT_EQ(Is_File_Probably_a_Movie(&spec), 1);
}

TEST(MovieFileNames, EndingsAndExtensions)
{
    EXPECT_EQ(NSString__ends_with(cf("clip.mov"), cf(".mov")), 1);
    EXPECT_EQ(NSString__ends_with(cf("mov"), cf(".mov")), 0);
    EXPECT_EQ(NSString__ends_with(cf("clip"), cf("")), 0);

    const std::tuple<const char*, const char*, SInt32> extensionCases[] = {
        {"clip.mov", ".mov", 1}, {"clip.MOV", ".mov", 0}, {"clip.mov", "mov", -1}, {"clip.mov", "m", -1}, {".mov", ".mov", 0},
    };
    for (const auto& [name, extension, expected] : extensionCases)
        EXPECT_EQ(FILE__Extension_Is_pStr(PStr(name), PStr(extension)), expected) << name << " " << extension;

    HFSUniStr255 name = files_test::hfsName(u"Clip.MOV");
    EXPECT_EQ(Equal_End_String(name, PStr(".mov"), 0), 0);
    EXPECT_EQ(Equal_End_String(name, PStr(".mov"), 1), 1);
}

TEST(MovieFileNames, RemovingAndSplittingExtensions)
{
    const std::pair<const char*, const char*> removeCases[] = {{"a.b.mov", "a.b"}, {".hidden", ".hidden"}, {"README", "README"}};
    for (const auto& [name, expected] : removeCases) {
        PStr s(name);
        EXPECT_EQ(FILE__Extension__Remove_Dot_Extension(s), 0);
        EXPECT_EQ(text(s), expected);
    }
    PStr base("x"), extension("y");
    FILE__Extension__Get_File_DOT_Extension(PStr("clip.mov"), base, extension);
    EXPECT_EQ(text(base), "clip");
    EXPECT_EQ(text(extension), "mov");
    FILE__Extension__Get_File_DOT_Extension(PStr("clip"), base, extension);
    EXPECT_EQ(text(base), "");
    EXPECT_EQ(text(extension), "");
}

TEST(MovieFileNames, AddingAnExtensionAndShorteningTo31)
{
    SInt32 saved = g_LONG_FILE_NAMES___allow;
    const std::string forty(40, 'n');
    const std::tuple<SInt32, std::string, std::string> cases[] = {
        {0, "game", "game.mov"},
        {0, "game.mov", "game.mov"},
        {0, forty, std::string(26, 'n') + ".mov"},
        {1, forty, forty + ".mov"},
        {0, std::string(31, 'n') + ".mov", std::string(26, 'n') + ".mov"},
    };
    for (const auto& [allowLong, name, expected] : cases) {
        g_LONG_FILE_NAMES___allow = allowLong;
        PStr s(name);
        EXPECT_EQ(Add_DOT_extension_if_required_and_trim_to_31(s, PStr(".mov")), 0);
        EXPECT_EQ(text(s), expected) << name;
        EXPECT_TRUE(s.guardIntact());
    }
    g_LONG_FILE_NAMES___allow = 1;
    PStr s("game");
    Add_DOT_extension_if_required_and_trim_to_31(s, PStr("mov"));
    EXPECT_EQ(text(s), "game");
    g_LONG_FILE_NAMES___allow = saved;
}

}  // namespace
