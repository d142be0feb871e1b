// An organiser whose movie moved to an unrelated folder is found by the movie's name: first on
// the organiser's own volume, then on the other volumes. The volumes are small file systems
// mounted for the test; it runs apart, in a mount namespace of its own (QUILL_PRIVATE_MOUNTS).
#include "core/files/file_existence.h"
#include "core/files/file_paths.h"
#include "core/files/file_reference.h"
#include "core/services.h"
#include "core/window_types.h"
#include "movie/link_search_progress_window.h"
#include "movie/movie_link_search.h"
#include "movie/prep_items.h"
#include "moviemaking/organiser/organiser_model.h"
#include "ui/windows/front_windows.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testsupport::cfText;

namespace fs = std::filesystem;

namespace {

std::string urlOf(const fs::path& path)
{
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cfText(path.string()).get(), kCFURLPOSIXPathStyle, false));
    return CFStringToUTF8(CFURLGetString(url.get()));
}

void touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "movie";
}

constexpr OSType kSkipCommand = 0x736B6970;   // 'skip'

// The progress messages seen while a search ran; Skip is pressed on every volume whose name
// differs from kept, as a user skips the disks the movie cannot be on.
std::vector<std::string> messages;
std::string kept;

SInt32 watchProgress(double)
{
    const std::string message = DIALOG__progress_bar__Message_in_front_window();
    if (message.empty())
        return 0;
    if (messages.empty() || messages.back() != message)
        messages.push_back(message);
    if (!kept.empty() && message.find("  " + kept + "  ") == std::string::npos)
        std::ignore = MyEventHandler__searching_movie_link_feedback(kSkipCommand, Front_Window_Of_Type(LINK_SEARCH_PROGRESS_WINDOW));
    return 0;
}

class MovieLinkVolumes : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("QUILL_PRIVATE_MOUNTS"))
            GTEST_SKIP() << "mounts volumes only in a mount namespace of its own";
        ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
        for (const fs::path& volume : {disk_, other_}) {
            fs::create_directories(volume);
            ASSERT_EQ(mount("tmpfs", volume.c_str(), "tmpfs", 0, "size=1m"), 0) << volume;
        }
        organiser_.Add_Row_Item();
        for (int clip = 0; clip < 3; ++clip)
            organiser_.Get_Row(1)->Add_Instance();
        linkClips();
        organiser_.c_File_Reference = std::make_unique<File_Reference__>();
        organiser_.c_File_Reference->url_path_cf = CFStringCreateMutableCopy(nullptr, 0, cfText(urlOf(disk_ / "Org" / "Clips.GZmOrg")).get());
        touch(disk_ / "Org" / "Clips.GZmOrg");
        previousHook_ = coreServices().Handle_Event__Get_and_Send_EVENT;
        coreServices().Handle_Event__Get_and_Send_EVENT = watchProgress;
    }
    void TearDown() override
    {
        if (previousHook_)
            coreServices().Handle_Event__Get_and_Send_EVENT = previousHook_;
        messages.clear();
        kept.clear();
        g_STOP_Scanning__for_movie_links = 0;
        g_SKIP_Scanning__current_volume = 0;
        for (const fs::path& volume : {disk_, other_})
            umount(volume.c_str());
        fs::remove_all(folder_);
    }

    // Clips 1 and 3 play the movie that moved, clip 2 another one.
    void linkClips()
    {
        for (SInt32 clip = 1; clip <= 3; ++clip) {
            const fs::path movie = clip == 2 ? folder_ / "elsewhere" / "Other.mov" : oldMovie_;
            organiser_.Get_Instance(1, clip)->c_instance_movie__URL_path_cf =
                CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cfText(urlOf(movie)).get()));
        }
        organiser_.c_needs_saving = 0;
    }

    std::string clipURL(SInt32 clip) { return CFStringToUTF8(organiser_.Get_Instance(1, clip)->c_instance_movie__URL_path_cf.get()); }

    std::string lookUp()
    {
        FSRef found{};
        EXPECT_EQ(organiser_.FILE__Get_Movie_FSRef_for_playback_object_710(1, 1, &found, 1), 0);
        EXPECT_FALSE(Front_NSWindow_Of_Type(LINK_SEARCH_PROGRESS_WINDOW)) << "the lookup closes its progress window";
        return FILE__Does_File_or_Folder_Exist_FSRef(&found) ? CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&found)) : "";
    }

    const fs::path folder_ = fs::temp_directory_path() / ("qm_link_volumes_" + std::to_string(getpid()));
    const fs::path disk_ = folder_ / ("qm-disk-" + std::to_string(getpid()));
    const fs::path other_ = folder_ / ("qm-other-" + std::to_string(getpid()));
    const fs::path oldMovie_ = disk_ / "Games" / "Match.mov";
    Movie_Organiser_Class__ organiser_;
    SInt32 (*previousHook_)(double) = nullptr;
};

TEST_F(MovieLinkVolumes, AMovieMovedToAnUnrelatedFolderIsFoundByNameOnTheOrganisersVolume)
{
    const fs::path moved = disk_ / "Archive" / "2026" / "Match.mov";
    touch(moved);
    EXPECT_EQ(lookUp(), moved.string());
    EXPECT_EQ(clipURL(1), urlOf(moved));
    EXPECT_EQ(clipURL(3), urlOf(moved));
    EXPECT_EQ(clipURL(2), urlOf(folder_ / "elsewhere" / "Other.mov"));
    EXPECT_EQ(organiser_.c_needs_saving, 1);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Searching:  " + disk_.filename().string() + "  for 'Match.mov'");
}

// The start-up disk and any other volume are skipped by hand, as the user would: the search goes
// on with the next volume and finds the movie there.
TEST_F(MovieLinkVolumes, AMovieMovedToAnotherVolumeIsFoundThereAfterTheOrganisersVolume)
{
    const fs::path moved = other_ / "Backup" / "Match.mov";
    touch(moved);
    kept = other_.filename().string();
    EXPECT_EQ(lookUp(), moved.string());
    EXPECT_EQ(clipURL(1), urlOf(moved));
    EXPECT_EQ(clipURL(3), urlOf(moved));
    EXPECT_EQ(organiser_.c_needs_saving, 1);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages.front(), "Searching:  " + disk_.filename().string() + "  for 'Match.mov'") << "its own volume first";
    EXPECT_EQ(messages.back(), "Searching:  " + kept + "  for 'Match.mov'");

    // Once Cancel was pressed, the next lookup of the batch returns at once with nothing.
    linkClips();
    g_STOP_Scanning__for_movie_links = 1;
    messages.clear();
    EXPECT_EQ(lookUp(), "");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(organiser_.c_needs_saving, 0);
}

}  // namespace
