// Movie packages: their names, folders as packages in the open panel, and every kind of package
// opened from File > Open with its timeline and movie and saved again in place.
#include "timeline/documents/movie_packages.h"

#include "app/delegate_actions.h"
#include "tests/timeline/blank_movie.h"
#include "core/files/file_paths.h"
#include "core/text/text_file_primitives.h"
#include "core/window_types.h"
#include "movie/movie_reference_file.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/package_folders.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/media/qtmovie.h"
#include "support/scoped_preference.h"
#include "support/timeline_documents.h"
#include "timeline/documents/legacy_timeline_writer.h"
#include "timeline/documents/timeline_file.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_registry.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testsupport::cfText;

namespace fs = std::filesystem;

namespace {

CFRef<CFURLRef> fileURL(const fs::path& path, bool folder = false)
{
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cfText(path.string()).get(), kCFURLPOSIXPathStyle, folder));
}

FSRef refOf(const fs::path& path)
{
    FSRef ref{};
    EXPECT_EQ(FILE__Copy_NSString_to_FSRef(cfText(path.string()).get(), &ref), 0) << path;
    return ref;
}

FSSpec specOf(const fs::path& path)
{
    const FSRef ref = refOf(path);
    FSSpec spec{};
    EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr), noErr) << path;
    return spec;
}

std::vector<unsigned char> pascal(const std::string& name)
{
    std::vector<unsigned char> bytes{static_cast<unsigned char>(name.size())};
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
}

constexpr SInt32 kSaveCommand = 11;

class MoviePackages : public testing::Test {
protected:
    MoviePackages()
    {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        platform::setScreenService(&screens_);
    }

    ~MoviePackages() override
    {
        for (Time_Line__* timeline : testsupport::openTimelines())
            delete timeline;
        NSDocumentController::sharedDocumentController()->clearRecentDocuments();
        platform::setScreenService(nullptr);
        fs::remove_all(folder_);
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 778)}}};
    const ScopedPreference autoSave_{CFSTR("Timeline"), CFSTR("auto_save_timeline_data"), false};
    const ScopedPreference grouping_{CFSTR("Timeline"), CFSTR("Group_timeline_and_movie_windows_v2"), false};
    fs::path folder_ = fs::temp_directory_path() / ("qm_movie_packages_" + std::to_string(getpid()));
};

TEST(MoviePackageNames, EndingsTellMovieTimelinePackagesAndAnyPackage)
{
    struct Case {
        const char* name;
        bool movieTimeline;
        bool any;
    };
    for (const Case& c : {Case{"Match.GZpkg", true, true}, Case{"Match 3.gzPKG", true, true}, Case{"Match.WQPKG", true, true},
                          Case{"Match.ZBpkg", true, true}, Case{"Match.GZpkgs", false, false},
                          Case{"Matchgzrf", true, true}, Case{"Match.wqrf", true, true}, Case{"ZBRF", true, true},
                          Case{"Archive.Refpg", true, true}, Case{"rf", false, false}, Case{"", false, false},
                          Case{"Sheet.MCtxt", false, true}, Case{"Sheet.mstxt", false, true}, Case{"Sheetmctxt", false, false},
                          Case{"Match.mov", false, false}}) {
        const std::vector<unsigned char> name = pascal(c.name);
        EXPECT_EQ(Does_Name_End_with_GZ__MOVIE_TIMELINE_PACKAGE__ID(name.data()), c.movieTimeline) << c.name;
        EXPECT_EQ(Does_Name_End_with_ANY_type_of_GZ_PACKAGE__ID(name.data()), c.any) << c.name;
    }
}

TEST_F(MoviePackages, FoldersArePackagesByTheirExactExtensionAndItemsByTheirParentsName)
{
    struct Case {
        const char* folder;
        bool package;          // Is_FSRef_a_GZ_PACKAGE, and chosen whole in the open panel
        bool parentIsPackage;  // Parent_is_GZ_PACKAGE of a file inside it
    };
    platform::setPackageFolderExtensions(PACKAGE__Folder_Extensions());
    for (const Case& c : {Case{"Match.GZpkg", true, true}, Case{"Match.WQpkg", true, true}, Case{"Match.ZBrf", true, true},
                          Case{"Match.gzpkg", false, true}, Case{"Matchgzrf", false, true}, Case{"Sheet.MCtxt", true, false},
                          Case{"Clips", false, false}}) {
        const fs::path folder = folder_ / c.folder;
        fs::create_directories(folder);
        std::ofstream(folder / "Match.mov") << "";
        const FSRef ref = refOf(folder);
        EXPECT_EQ(Is_FSRef_a_GZ_PACKAGE(&ref), c.package) << c.folder;
        EXPECT_EQ(platform::isPackageFolderPath(folder.string()), c.package) << c.folder;
        const FSSpec inside = specOf(folder / "Match.mov");
        EXPECT_EQ(Parent_is_GZ_PACKAGE(&inside), c.parentIsPackage) << c.folder;
    }
    const FSSpec empty{};
    EXPECT_FALSE(Parent_is_GZ_PACKAGE(&empty));
    EXPECT_FALSE(platform::isPackageFolderPath((folder_ / "Match.GZpkg" / "Match.mov").string()));
    EXPECT_FALSE(platform::isPackageFolderPath((folder_ / ".GZpkg").string()));
}

TEST_F(MoviePackages, FileOpenOpensEveryKindOfPackageWithItsMovieAndSaveWritesInsideIt)
{
    // The reference packages' movie refers to a movie outside the package.
    const fs::path outside = folder_ / "outside.mov";
    const CFRef<QTMovie*> source = CFRef<QTMovie*>::adopt(Make_Blank_Movie(outside, 6000));
    for (const char* extension : {"GZpkg", "WQpkg", "ZBpkg", "GZrf", "WQrf", "ZBrf"}) {
        const fs::path package = folder_ / (std::string("Match.") + extension);
        fs::create_directories(package / "MOVIE DATA folder");
        const std::string kind(extension);
        if (kind.ends_with("pkg")) {
            CFRelease(Make_Blank_Movie(package / "Match.mov", 6000));
        } else {
            const FSRef folder = refOf(package);
            FSRef written{};
            Save_Movie_as_References__v5_y709(source->quickTimeMovie(), &folder, CFSTR("Match.mov"), 0, &written);
            ASSERT_TRUE(fs::exists(package / "Match.mov")) << extension;
        }
        testsupport::writeOneInstanceTimeline(package / "Match.TLcodes");

        KQApplicationDelegateActions::shared()->openDocumentAtURL(fileURL(package, true).get());
        ASSERT_EQ(testsupport::openTimelines().size(), 1u) << extension;
        Time_Line__* timeline = testsupport::openTimelines().front();
        ASSERT_NE(timeline->Get_Source_Movie_Class(), nullptr) << extension;
        EXPECT_DOUBLE_EQ(timeline->movie_duration(), 10) << extension;

        timeline->Add_Instance(1, 4, 5, 0, 0);
        timeline->Get_Source_Movie_Class()->ns_window->makeKeyAndOrderFront();
        testsupport::runMenuCommand(kSaveCommand);
        const FSRef saved = refOf(package / "Match.TLcodes");
        EXPECT_EQ(timeline::Open_Timeline_File(&saved)->count_number_of_instances_in_timeline(), 2) << extension;
        EXPECT_TRUE(fs::exists(package / "Match.TLcodes.plist")) << extension;
        delete timeline;
    }
}

// A package whose timeline is legacy text naming a movie outside the package opens with that
// movie, and its movie line names that movie when the timeline is written as legacy text again.
TEST_F(MoviePackages, ALegacyTimelineInAPackageOpensWithTheMovieItNames)
{
    const fs::path elsewhere = folder_ / "films";
    fs::create_directories(elsewhere);
    CFRelease(Make_Blank_Movie(elsewhere / "final.mov", 6000));
    const fs::path package = folder_ / "Final.GZpkg";
    fs::create_directories(package / "MOVIE DATA folder");
    {
        Time_Line__ timeline;
        timeline.AddNRows(1);
        timeline.Add_Instance(1, 1, 2, 0, 0);
        const CFRef<CFURLRef> movie = fileURL(elsewhere / "final.mov");
        timeline.set_linked_movie_path(CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, CFURLGetString(movie.get()))));
        Legacy_Timeline_Text legacy = Legacy_Timeline_Text_of_Time_Line(timeline);
        legacy.movie.linked = true;
        legacy.movie.window = Rect{60, 40, 300, 360};
        legacy.movie.name = "final.mov";
        FSIORefNum file = 0;
        const std::string path = (package / "Final.TLcodes").string();
        std::ofstream(path).close();
        ASSERT_EQ(FS_Open_File(path.c_str(), true, file), noErr);
        ASSERT_EQ(Write_Legacy_Timeline_Text(file, legacy, false), noErr);
        std::ignore = FS_Close_File(file);
    }

    KQApplicationDelegateActions::shared()->openDocumentAtURL(fileURL(package, true).get());
    ASSERT_EQ(testsupport::openTimelines().size(), 1u);
    Time_Line__* timeline = testsupport::openTimelines().front();
    ASSERT_NE(timeline->Get_Source_Movie_Class(), nullptr);
    EXPECT_DOUBLE_EQ(timeline->movie_duration(), 10);

    // Written again as legacy text, the movie line names the movie.
    const Legacy_Timeline_Text written = Legacy_Timeline_Text_of_Time_Line(*timeline);
    EXPECT_TRUE(written.movie.linked);
    EXPECT_EQ(written.movie.name, "final.mov");
    EXPECT_GT(written.movie.modification_time, 0);
    delete timeline;
}

}  // namespace
