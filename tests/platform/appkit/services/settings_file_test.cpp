// Whole-file settings: a write of what the file already holds leaves the file as it is (no new file
// renamed over it), and a write of anything else replaces it.
#include "platform/appkit/services/user_defaults.h"

#include "core/files_test_folder.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

ino_t inodeOf(const std::filesystem::path& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

CFRef<CFMutableDictionaryRef> settingsWith(int value)
{
    auto settings = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &value));
    CFDictionarySetValue(settings.get(), CFSTR("speed"), number.get());
    return settings;
}

TEST(SettingsFile, AnUnchangedWriteKeepsTheFileAndAChangedOneReplacesIt)
{
    files_test::TemporaryFolder temp;
    const std::string path = (temp.path() / "General_preferences.plist").string();
    ASSERT_TRUE(platform::writeSettingsFile(path, settingsWith(1).get()));
    const ino_t written = inodeOf(path);
    ASSERT_NE(written, 0u);

    ASSERT_TRUE(platform::writeSettingsFile(path, settingsWith(1).get()));
    EXPECT_EQ(inodeOf(path), written);

    ASSERT_TRUE(platform::writeSettingsFile(path, settingsWith(2).get()));
    EXPECT_NE(inodeOf(path), written);
    bool damaged = false;
    const auto read = CFRef<CFMutableDictionaryRef>::adopt(platform::readSettingsFile(path, &damaged));
    int value = 0;
    ASSERT_TRUE(read);
    CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(read.get(), CFSTR("speed"))), kCFNumberIntType, &value);
    EXPECT_EQ(value, 2);
}

}  // namespace
