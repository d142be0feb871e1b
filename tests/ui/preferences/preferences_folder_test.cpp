// Small files of the preferences folder: number lists, memory blocks with a value, whole texts,
// value lists, their limits, and writes that replace a file whole.
#include "ui/preferences/preferences_folder.h"
#include "core/files_test_folder.h"
#include "platform/appkit/services/user_defaults.h"
#include "support/save_failure_log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string readBytes(CFStringRef name)
{
    return files_test::contentsOf(APPLICATION_PREFERENCES___Path_for_Name(name));
}

void writeBytes(CFStringRef name, const std::string& bytes)
{
    std::ofstream(APPLICATION_PREFERENCES___Path_for_Name(name), std::ios::binary | std::ios::trunc) << bytes;
}

TEST(PreferencesFolder, FolderIsPrivate)
{
    struct stat info {};
    ASSERT_EQ(stat(platform::preferencesFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(APPLICATION_PREFERENCES___Path_for_Name(CFSTR("../escape")), "");
    EXPECT_EQ(APPLICATION_PREFERENCES___Path_for_Name(CFSTR("..")), "");
}

TEST(PreferencesFolder, NumberLists)
{
    const long values[] = {3, -7, 120000};
    EXPECT_EQ(APPLICATION_PREFERENCES__Simple_Save__DEP(CFSTR("Numbers"), values, 3), 0);
    EXPECT_EQ(readBytes(CFSTR("Numbers")), "3\r-7\r120000\r");
    long four[4] = {0, 0, 0, 99};
    EXPECT_EQ(APPLICATION_PREFERENCES__Simple_LOAD__DEP(CFSTR("Numbers"), four, 4), -39);   // end of file
    EXPECT_EQ(four[0], 3);
    EXPECT_EQ(four[2], 120000);
    EXPECT_EQ(four[3], 99);   // the value that could not be read is not stored
    long one = 0;
    EXPECT_EQ(APPLICATION_PREFERENCES__Simple_LOAD__DEP(CFSTR("No such list"), &one, 1), -1);
    APPLICATION_PREFERENCES___Delete_File(CFSTR("Numbers"));
}

TEST(PreferencesFolder, MemoryBlockWithValue)
{
    Handle block = NewHandleClear(10);
    std::memcpy(*block, "0123456789", 10);
    EXPECT_EQ(Save_Handle_data_and_Handle_Size_in_Preferences_as(CFSTR("Block"), block, 3), 1);
    DisposeHandle(block);
    EXPECT_EQ(readBytes(CFSTR("Block")), "3\r10\r0123456789");
    Handle read = nullptr;
    long size = -1;
    EXPECT_EQ(Read_Handle_data_and_Handle_Size_in_Preferences(CFSTR("Block"), read, size), 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(GetHandleSize(read), 15);
    EXPECT_EQ(std::string(*read, 10), "0123456789");
    EXPECT_EQ(std::string(*read + 10, 5), std::string(5, '\0'));
    DisposeHandle(read);

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case damaged[] = {
        {"negative size", "3\r-5\rabc"},
        {"size beyond the file", "3\r999999999\rabc"},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.what);
        writeBytes(CFSTR("Block"), c.bytes);
        Handle none = nullptr;
        EXPECT_EQ(Read_Handle_data_and_Handle_Size_in_Preferences(CFSTR("Block"), none, size), 1);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(size, 0);
    }
    APPLICATION_PREFERENCES___Delete_File(CFSTR("Block"));
    Handle none = nullptr;
    EXPECT_EQ(Read_Handle_data_and_Handle_Size_in_Preferences(CFSTR("Block"), none, size), 0);
}

TEST(PreferencesFolder, WholeTexts)
{
    EXPECT_EQ(APPLICATION_PREFERENCES___Write_cfMut__707(CFSTR("Text"), CFSTR("Zürich \u2192 Köln")), 0);
    CFMutableStringRef text = nullptr;
    EXPECT_EQ(APPLICATION_PREFERENCES___Read_cfMut__707(CFSTR("Text"), text), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(CFStringToUTF8(text), "Zürich \u2192 Köln");
    CFMutableStringRef kept = text;
    EXPECT_EQ(APPLICATION_PREFERENCES___Read_cfMut__707(CFSTR("Text"), text), 0);   // already set: untouched
    EXPECT_EQ(text, kept);
    CFRelease(text);
    APPLICATION_PREFERENCES___Delete_File(CFSTR("Text"));
}

// A preferences file that cannot be replaced (here a folder holds its name) stays as it is, and the
// failed save is a line of the log.
TEST(PreferencesFolder, AFailedWriteIsALogLine)
{
    const std::string path = APPLICATION_PREFERENCES___Path_for_Name(CFSTR("Blocked"));
    std::filesystem::create_directories(path + "/inside");
    const testsupport::SaveFailureLog log;
    const long values[] = {1, 2};
    APPLICATION_PREFERENCES__Simple_Save__DEP(CFSTR("Blocked"), values, 2);
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
    EXPECT_EQ(log.errors(), std::vector<std::string>{path + " could not be saved: " + std::strerror(EISDIR)});
    std::filesystem::remove_all(path);
}

// A write that fails while the file is filled (here past the largest file held in memory) leaves
// the old file as it was, and the failed save is a line of the log.
TEST(PreferencesFolder, AWriteThatFailsKeepsTheOldFile)
{
    writeBytes(CFSTR("Filled"), "old");
    const testsupport::SaveFailureLog log;
    const bool written = APPLICATION_PREFERENCES___Write_File_Whole(CFSTR("Filled"), [](FSIORefNum file) {
        std::ignore = FS_Write_Str("new", file, 13);
        std::ignore = FS_Set_Position(file, kMaxHandleSize);
        std::ignore = FS_Write_Char(file, 'x');
    });
    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(CFSTR("Filled")), "old");
    const std::string path = APPLICATION_PREFERENCES___Path_for_Name(CFSTR("Filled"));
    EXPECT_EQ(log.errors(), std::vector<std::string>{path + " could not be saved: " + std::strerror(ENOSPC)});
    APPLICATION_PREFERENCES___Delete_File(CFSTR("Filled"));
}

TEST(PreferencesFolder, ValueListKeepsOtherKeys)
{
    APPLICATION_PREFERENCES___PLIST__Set_value_for_Name_and_Key(CFSTR("Values.plist"), CFSTR("a"), 1);
    APPLICATION_PREFERENCES___PLIST__Set_value_for_Name_and_Key(CFSTR("Values.plist"), CFSTR("b"), 2);
    long a = 0;
    EXPECT_EQ(APPLICATION_PREFERENCES___PLIST__Get_Value_for_Name_and_Key(CFSTR("Values.plist"), CFSTR("a"), a), 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(APPLICATION_PREFERENCES___PLIST__Get_Value_for_Name_and_Key(CFSTR("Values.plist"), CFSTR("c"), a), -1);
    APPLICATION_PREFERENCES___Delete_File(CFSTR("Values.plist"));
}

TEST(PreferencesFolder, OversizedFileIsNotRead)
{
    const std::string path = APPLICATION_PREFERENCES___Path_for_Name(CFSTR("Huge"));
    std::ofstream(path).close();
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(kPreferencesFileMaxBytes) + 1);
    long value = 0;
    EXPECT_EQ(APPLICATION_PREFERENCES__Simple_LOAD__DEP(CFSTR("Huge"), &value, 1), -1);
    std::filesystem::remove(path);
}

}  // namespace
