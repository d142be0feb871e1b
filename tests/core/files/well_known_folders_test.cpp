// The user data folder's temporary folders and the desktop, under the tests' own home folder.
#include "core/files/well_known_folders.h"

#include "core/files/file_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string folderPathOf(const FSRef& ref)
{
    NSString* path = FILE__Copy_FSRef_to_NSString(&ref);
    return path ? CFStringToUTF8(path) : std::string();
}

TEST(WellKnownFolders, TemporaryFoldersAreMadeInTheUserDataFolder)
{
    FSRef temporary{};
    FSRef media{};
    EXPECT_EQ(FILE__Get_or_Create_Application_TEMPORARY_file_directory__809(&temporary), 0);
    EXPECT_EQ(FILE__Get_or_Create_Application_Temporary_ITUNES_directory__809(&media), 0);
    const std::filesystem::path data = std::filesystem::path(folderPathOf(temporary)).parent_path();
    EXPECT_EQ(data.filename(), "RavelStone User Data");
    EXPECT_EQ(folderPathOf(media), (data / "iTunes temporary files").string());
    EXPECT_TRUE(std::filesystem::is_directory(folderPathOf(media)));
}

TEST(WellKnownFolders, DesktopURLOnceTheFolderExists)
{
    const std::filesystem::path desktop = std::filesystem::path(std::getenv("HOME")) / "Desktop";
    std::filesystem::create_directories(desktop);
    NSURL* url = FILE__Desktop_NSURL();
    ASSERT_NE(url, nullptr);
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    EXPECT_EQ(std::filesystem::path(CFStringToUTF8(path.get())), std::filesystem::canonical(desktop));
}

}  // namespace
