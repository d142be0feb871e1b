// Finding a movie that moved: the walk of a folder tree for the search text, and the places an
// organiser tries before it searches volumes or asks the user.
#include "core/files/file_paths.h"
#include "core/files/file_reference.h"
#include "core/window_types.h"
#include "movie/link_search_progress_window.h"
#include "movie/movie_link_search.h"
#include "movie/movie_link_volumes.h"
#include "movie/prep_items.h"
#include "moviemaking/organiser/organiser_model.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/view.h"
#include "support/environment.h"
#include "ui/windows/front_windows.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using testsupport::cfText;

namespace fs = std::filesystem;

namespace {

std::string urlOf(const fs::path& path)
{
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cfText(path.string()).get(), kCFURLPOSIXPathStyle, false));
    return CFStringToUTF8(CFURLGetString(url.get()));
}

CFRef<CFMutableStringRef> mutableText(const std::string& utf8)
{
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cfText(utf8).get()));
}

void touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "movie";
}

std::string pathOf(const FSRef& ref)
{
    return CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&ref));
}

class MovieLinkLookup : public testing::Test {
protected:
    MovieLinkLookup() { fs::create_directories(folder_); }
    ~MovieLinkLookup() override
    {
        g_STOP_Scanning__for_movie_links = 0;
        fs::remove_all(folder_);
    }

    // The match of a walk of the folder, as a path; empty for none.
    std::string walkFor(const fs::path& folder, const std::string& searchText)
    {
        sg_count_files_scanned = 0;
        sg_matching_URL_found_cfMut = {};
        FSRef ref{};
        EXPECT_EQ(FILE__Copy_NSString_to_FSRef(cfText(folder.string()).get(), &ref), 0);
        FILE__Recursively_Search_All_files_in_directory(&ref, kMovieLinkSearchDepth, cfText(searchText).get());
        EXPECT_EQ(s_recursion_level, 0);
        if (!sg_matching_URL_found_cfMut)
            return {};
        FSRef found{};
        FILE__Get_FSRef_from_CFURLString(sg_matching_URL_found_cfMut.get(), &found);
        sg_matching_URL_found_cfMut = {};
        return pathOf(found);
    }

    fs::path folder_ = fs::temp_directory_path() / ("qm_movie_link_" + std::to_string(getpid()));
};

TEST_F(MovieLinkLookup, TheWalkMatchesTheTextAfterASlashAndKeepsOutOfHiddenSystemAndDeepFolders)
{
    struct Case {
        const char* file;         // made below its own tree
        const char* searchText;
        bool found;
    };
    std::string deep;
    for (int level = 1; level < 12; ++level)
        deep += "d" + std::to_string(level) + "/";
    for (const Case& c : {Case{"a/b/Match.GZpkg/Match.mov", "Match.GZpkg/Match.mov", true},
                          Case{"a/OldMatch.mov", "Match.mov", false}, Case{"a/Match.mov.bak", "Match.mov", true},
                          Case{"a/match.mov", "Match.mov", false}, Case{"a/.hidden/Match.mov", "Match.mov", false},
                          Case{"a/Library/Match.mov", "Match.mov", false}, Case{"x/Applications/Match.mov", "Match.mov", false}}) {
        const fs::path tree = folder_ / "tree";
        fs::remove_all(tree);
        touch(tree / c.file);
        const std::string found = walkFor(tree, c.searchText);
        EXPECT_EQ(!found.empty(), c.found) << c.file;
        if (c.found)
            EXPECT_EQ(found, (tree / c.file).string());
    }

    // Items at depth 12 below the starting folder are examined; the folders there are not entered.
    const fs::path tree = folder_ / "deep";
    touch(tree / deep / "Match.mov");
    EXPECT_EQ(walkFor(tree, "Match.mov"), (tree / deep / "Match.mov").string());
    fs::remove_all(tree);
    touch(tree / deep / "e12" / "Match.mov");
    EXPECT_EQ(walkFor(tree, "Match.mov"), "");
}

// The older search by name offers each movie of exactly that name below the timeline's folder;
// "No" ends it with nothing linked, "Yes" links the movie offered.
TEST_F(MovieLinkLookup, TheProgressWindowsIndicatorRunsWhileItIsOpen)
{
    WindowRef progress = DIALOG__progress_bar__searching_other_drives_for_movie_link();
    ASSERT_NE(progress, nullptr);
    const NSProgressIndicator* indicator = nullptr;
    for (const NSView* view : NSWindow_contentView(NSWindow::fromWindowRef(progress))->subviews())
        if (const auto* found = dynamic_cast<const NSProgressIndicator*>(view))
            indicator = found;
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->isIndeterminate());
    EXPECT_TRUE(indicator->isAnimating()) << "a stopped indeterminate bar shows an empty track";
    DIALOG__progress_bar__Close(progress);
}

TEST_F(MovieLinkLookup, TheNameSearchOffersMoviesOfExactlyThatNameBelowTheTimeline)
{
    touch(folder_ / "T" / "Match.TLcodes");
    touch(folder_ / "T" / "a" / "b" / "Game.mov");
    touch(folder_ / "T" / "x" / "game.mov");
    FSRef timelineRef{};
    FSSpec timeline{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(cfText((folder_ / "T" / "Match.TLcodes").string()).get(), &timelineRef), 0);
    ASSERT_EQ(FSGetCatalogInfo(&timelineRef, kFSCatInfoNone, nullptr, nullptr, &timeline, nullptr), noErr);
    const unsigned char name[] = "\x08Game.mov";
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();

    FSSpec found{};
    prompts.queueAnswer(1);
    EXPECT_EQ(Scan_for_Movie_with_NAME(&timeline, 0, name, &found), 0);
    EXPECT_EQ(found.name[0], 0) << "No links nothing";
    prompts.queueAnswer(0);
    Scan_for_Movie_with_NAME(&timeline, 0, name, &found);
    FSRef linked{};
    ASSERT_EQ(FSpMakeFSRef(&found, &linked), noErr);
    EXPECT_EQ(pathOf(linked), (folder_ / "T" / "a" / "b" / "Game.mov").string());
    ASSERT_EQ(prompts.shown().size(), 2u) << "game.mov is not offered for Game.mov";
    EXPECT_NE(prompts.shown()[0].alert.messageText.find("found in folder '" + (folder_ / "T" / "a" / "b").string() + "'"),
              std::string::npos)
        << prompts.shown()[0].alert.messageText;

    // With one volume there is no other volume to find the same place on.
    FSSpec same = timeline;
    EXPECT_EQ(Scan_Other_vREFNUMS_for_FSSpec_file(&same), 0);
    EXPECT_EQ(same.parID, timeline.parID);
}

class OrganiserMovieLookup : public MovieLinkLookup {
protected:
    OrganiserMovieLookup()
    {
        organiser_.Add_Row_Item();
        for (const fs::path& movie : {oldMovie_, folder_ / "elsewhere" / "Other.mov", oldMovie_}) {
            const SInt32 clip = organiser_.Get_Row(1)->Add_Instance();
            organiser_.Get_Instance(1, clip)->c_instance_movie__URL_path_cf = mutableText(urlOf(movie));
        }
        organiser_.c_File_Reference = std::make_unique<File_Reference__>();
        organiser_.c_File_Reference->url_path_cf = CFStringCreateMutableCopy(nullptr, 0, cfText(urlOf(folder_ / "New" / "Clips.GZmOrg")).get());
        organiser_.c_last_file_directory_cf = mutableText(urlOf(folder_ / "Old" / "Clips.GZmOrg"));
        organiser_.c_needs_saving = 0;
    }

    std::string clipURL(SInt32 clip) { return CFStringToUTF8(organiser_.Get_Instance(1, clip)->c_instance_movie__URL_path_cf.get()); }

    const fs::path oldMovie_ = folder_ / "Old" / "films" / "Match.mov";
    const fs::path newMovie_ = folder_ / "New" / "films" / "Match.mov";
    Movie_Organiser_Class__ organiser_;
};

TEST_F(OrganiserMovieLookup, AnOrganiserMovedWithItsMovieFindsItAndRelinksEveryClipOfTheOldAddress)
{
    touch(newMovie_);
    touch(folder_ / "New" / "Clips.GZmOrg");
    FSRef found{};
    EXPECT_EQ(organiser_.FILE__Get_Movie_FSRef_for_playback_object_710(1, 1, &found, 1), 0);
    EXPECT_EQ(pathOf(found), newMovie_.string());
    EXPECT_FALSE(Front_NSWindow_Of_Type(LINK_SEARCH_PROGRESS_WINDOW)) << "no volume was searched";
    EXPECT_EQ(clipURL(1), urlOf(newMovie_));
    EXPECT_EQ(clipURL(3), urlOf(newMovie_));
    EXPECT_EQ(clipURL(2), urlOf(folder_ / "elsewhere" / "Other.mov"));
    EXPECT_EQ(organiser_.c_needs_saving, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(organiser_.Get_Instance(1, 1)->c_movie_FSSpec.name + 1),
                          organiser_.Get_Instance(1, 1)->c_movie_FSSpec.name[0]),
              "Match.mov");
}

TEST_F(OrganiserMovieLookup, AMovieStillInPlaceIsFoundWithoutRelinking)
{
    touch(oldMovie_);
    organiser_.c_last_file_directory_cf = {};
    FSRef found{};
    EXPECT_EQ(organiser_.FILE__Get_Movie_FSRef_for_playback_object_710(1, 1, &found, 1), 0);
    EXPECT_EQ(pathOf(found), oldMovie_.string());
    EXPECT_EQ(clipURL(1), urlOf(oldMovie_));
    EXPECT_EQ(organiser_.c_needs_saving, 0);
}

TEST_F(OrganiserMovieLookup, WithoutSearchingOrAfterACancelNothingIsAskedAndNoWindowOpens)
{
    FSRef found{};
    EXPECT_NE(organiser_.FILE__Get_Movie_FSRef_for_playback_object_710(1, 1, &found, 0, 1), 0);
    EXPECT_FALSE(Front_NSWindow_Of_Type(LINK_SEARCH_PROGRESS_WINDOW));
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());

    g_STOP_Scanning__for_movie_links = 1;
    touch(oldMovie_);
    EXPECT_EQ(organiser_.FILE__Get_Movie_FSRef_for_playback_object_710(1, 1, &found, 0), 0);
    EXPECT_EQ(pathOf(found), "") << "a cancelled search leaves the later calls of the batch empty";
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

}  // namespace
