// A folder's size measured on a thread and reported on the main queue, unique file URLs beside a
// taken name, and a panel key's first folder that never replaces a chosen one.
#include "core/files/file_name_rules.h"
#include "core/files/folder_size.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/services/user_defaults.h"

#include "tests/core/files_test_folder.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace files_test;

std::string storedFolder(CFStringRef key)
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? utf8(static_cast<CFStringRef>(value)) : std::string();
}

std::optional<UInt64> measured(const fs::path& folder)
{
    std::optional<UInt64> total;
    calculateFolderSize(fileURL(folder, true).get(), [&total](UInt64 bytes) { total = bytes; });
    EXPECT_TRUE(testsupport::runUntil([&] { return total.has_value(); }));
    return total;
}

TEST(FolderSize, FilesAndFolderEntriesAddUpOnTheMainQueue)
{
    TemporaryFolder folder;
    const fs::path empty = folder.folder("empty");
    EXPECT_EQ(measured(empty), UInt64{0});
    const fs::path match = folder.folder("match");
    folder.file("match/a.mov", std::string(10, 'a'));
    folder.file("match/parts/b.mov", std::string(20, 'b'));
    const UInt64 entry = platform::itemSizeFollowingLinks((match / "parts").string());
    EXPECT_EQ(measured(match), UInt64{30} + entry);
    EXPECT_EQ(Folder_Size_in_Bytes((folder.path() / "gone").string()), 0u);
}

TEST(FolderSize, AUniqueURLSitsBesideTheTakenName)
{
    TemporaryFolder folder;
    folder.file("Exports/Clip.mov", "x");
    NSURL* unique = uniqueURLForFile(fileURL(folder.path() / "Exports" / "Clip.mov").get());
    ASSERT_NE(unique, nullptr);
    EXPECT_EQ(utf8(CFURLGetString(unique)).substr(utf8(CFURLGetString(unique)).rfind('/')), "/Clip%20(2).mov");
    NSURL* free = uniqueURLForFile(fileURL(folder.path() / "Exports" / "New.mov").get());
    EXPECT_EQ(fs::path(utf8(CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(free, kCFURLPOSIXPathStyle)).get())).filename(), "New.mov");
}

TEST(FolderSize, APanelKeysFirstFolderKeepsOneStillThere)
{
    TemporaryFolder folder;
    const fs::path chosen = folder.folder("chosen");
    const fs::path first = folder.folder("first");
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(KQLocalNavigationLocationReportKey);
    platform::kq_setDefaultURL_forKey(first.string(), KQLocalNavigationLocationReportKey);
    EXPECT_EQ(storedFolder(KQLocalNavigationLocationReportKey), first.string());
    defaults->setObject_forKey(cf(chosen.string()).get(), KQLocalNavigationLocationReportKey);
    platform::kq_setDefaultURL_forKey(first.string(), KQLocalNavigationLocationReportKey);
    EXPECT_EQ(storedFolder(KQLocalNavigationLocationReportKey), chosen.string()) << "the user's folder stays";
    fs::remove(chosen);
    platform::kq_setDefaultURL_forKey(first.string(), KQLocalNavigationLocationReportKey);
    EXPECT_EQ(storedFolder(KQLocalNavigationLocationReportKey), first.string()) << "a deleted folder is replaced";
    defaults->removeObjectForKey(KQLocalNavigationLocationReportKey);
}

}  // namespace
