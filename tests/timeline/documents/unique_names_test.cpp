// Free file names by an index in brackets, for a file URL string and for a name in a folder.
#include "timeline/documents/unique_names.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

CFRef<CFMutableStringRef> mutableText(const std::string& utf8)
{
    return CFRef<CFMutableStringRef>::adopt(
        CFStringCreateMutableCopy(nullptr, 0, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8)).get()));
}

std::string escapedName(const std::string& name)
{
    std::string escaped;
    for (char c : name)
        escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    return escaped;
}

TEST(UniqueNames, TakenNamesCountTheirIndexInBrackets)
{
    const fs::path folder = fs::temp_directory_path() / ("qm_unique names.d_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* taken : {"Game.mov", "Game (2).mov", "Game", "Game (7).mov", "Game (final).mov", "Half Time.mov"})
        std::ofstream(folder / taken) << "";
    fs::create_symlink(folder / "gone", folder / "Link.mov");

    struct Case {
        const char* name;
        const char* free;
        SInt32 index;
    };
    const std::string url = "file://" + escapedName(folder.string()) + "/";
    for (const Case& c : {Case{"Game.mov", "Game (3).mov", 3}, Case{"Game", "Game (2)", 2},
                          Case{"Game (7).mov", "Game (3).mov", 3}, Case{"Match.mov", "Match.mov", 0},
                          Case{"Game (final).mov", "Game (final).mov", kLastUniqueNameIndex + 1},
                          Case{"Link.mov", "Link (2).mov", 2}}) {
        const auto name = mutableText(c.name);
        EXPECT_EQ(FILE__Get_UNIQUE_file_name_by_changing_INDEX_if_file_already_exists__1009(
                      CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder.string())).get(), name.get()),
                  0);
        EXPECT_EQ(CFStringToUTF8(name.get()), c.free) << c.name;

        // The URL form: the folder's "." and blanks stay as they are, the name comes back escaped;
        // the index tells the count.
        const auto text = mutableText(url + escapedName(c.name));
        SInt32 index = -1;
        EXPECT_EQ(FILE__Get_UNIQUE_file_name_by_changing_INDEX_if_file_already_exists__905(text.get(), &index), 0);
        EXPECT_EQ(CFStringToUTF8(text.get()), url + escapedName(c.free)) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }

    // An escaped name is counted decoded and handed back escaped.
    const auto escaped = mutableText(url + "Half%20Time.mov");
    FILE__Get_UNIQUE_file_name_by_changing_INDEX_if_file_already_exists__905(escaped.get(), nullptr);
    EXPECT_TRUE(CFStringToUTF8(escaped.get()).ends_with("/Half%20Time%20(2).mov")) << CFStringToUTF8(escaped.get());

    const auto name = mutableText("Game.mov");
    EXPECT_EQ(FILE__Get_UNIQUE_file_name_by_changing_INDEX_if_file_already_exists__1009(
                  CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder / "missing").string())).get(), name.get()),
              -1);
    EXPECT_EQ(FILE__Get_UNIQUE_file_name_by_changing_INDEX_if_file_already_exists__1009(CFSTR(""), name.get()), 0);
    EXPECT_EQ(FILE__Get_UNIQUE_file_name_by_changing_INDEX_if_file_already_exists__905(nullptr, nullptr), -1);
    fs::remove_all(folder);
}

}  // namespace
