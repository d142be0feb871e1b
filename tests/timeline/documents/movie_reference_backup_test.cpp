// Reference movie files at a file location, their numbered backups beside them, and the linked
// movie read from a legacy timeline text.
#include "tests/timeline/blank_movie.h"
#include "core/files/file_paths.h"
#include "core/files_test_folder.h"
#include "core/flags.h"
#include "movie/movie_reference_file.h"
#include "platform/media/reference_movie.h"
#include "support/environment.h"
#include "timeline/documents/legacy_movie_information.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace files_test;

FSSpec specIn(const fs::path& folder, const std::string& name)
{
    FSRef ref = refOf(folder);
    FSSpec folderSpec{}, inside{}, item{};
    EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &folderSpec, nullptr), noErr);
    Get_FSSpec_inside_Parent_FSSpec(&folderSpec, &inside);
    Str255 pascal;
    pascal[0] = static_cast<unsigned char>(name.size());
    name.copy(reinterpret_cast<char*>(pascal + 1), name.size());
    std::ignore = FSMakeFSSpec(inside.vRefNum, inside.parID, pascal, &item);   // fnfErr for a file not made yet
    return item;
}

long long durationOf(const fs::path& path)
{
    Movie movie = nullptr;
    if (platform::media::ReadReferenceMovie(path.string(), &movie) != noErr)
        return -1;
    const long long duration = GetMovieDuration(movie);
    DisposeMovie(movie);
    return duration;
}

struct ScopedLongNames {
    explicit ScopedLongNames(SInt32 allow) : kept(g_LONG_FILE_NAMES___allow) { g_LONG_FILE_NAMES___allow = allow; }
    ~ScopedLongNames() { g_LONG_FILE_NAMES___allow = kept; }
    SInt32 kept;
};

class ReferenceMovieFiles : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::scriptedPrompts().reset();
        clip = Make_Blank_Movie(folder.path() / "clip.mov", 1200);
    }
    void TearDown() override
    {
        CFRelease(clip);
        testsupport::scriptedPrompts().reset();
    }
    Movie movie() { return clip->quickTimeMovie(); }

    TemporaryFolder folder;
    QTMovie* clip = nullptr;
};

TEST(BackupMovieReferenceNames, FollowTheLongNamesSetting)
{
    const struct {
        const char* name;
        SInt32 count;
        bool longNames;
        const char* expected;
    } cases[] = {
        {"Match.mov", 1, false, "Match.BU0001"},
        {"Match.mov", 2, false, "Match.BU0002"},
        {"Kick", 1, false, "Kick  BU0001"},
        {"Whatever it is called", 1, true, "backup movie reference 0001"},
        {"Match.mov", 2, true, "backup movie reference 0002"},
        {"Match.mov", 10000, true, "backup movie reference 10000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Backup_Movie_Reference_Name(c.name, c.count, c.longNames), c.expected) << c.name << " " << c.count;
}

TEST_F(ReferenceMovieFiles, ReplaceTheFileWholeWithTheUsersPermissions)
{
    const fs::path target = folder.file("Match.mov", "older content");
    chmod(target.c_str(), 0600);
    const ScopedUmask mask(027);
    const FSSpec spec = specIn(folder.path(), "Match.mov");
    EXPECT_EQ(Save_Movie_as_References(movie(), &spec, 0, 0), 0);
    EXPECT_EQ(durationOf(target), 1200);
    EXPECT_EQ(permissionsOf(target), 0640u);   // what the umask allows, and never less than before
    const FSSpec fresh = specIn(folder.path(), "New.mov");
    EXPECT_EQ(Save_Movie_as_References(movie(), &fresh, 0, 0), 0);
    EXPECT_EQ(permissionsOf(folder.path() / "New.mov"), 0640u);
    FSRef ref = refOf(target);
    FSCatalogInfo info{};
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr), noErr);
    if (info.finderInfo.fileType != 0) {   // file systems without extended attributes keep no codes
        EXPECT_EQ(info.finderInfo.fileType, 0x4D6F6F56u);
        EXPECT_EQ(info.finderInfo.fileCreator, 0x54564F44u);
    }
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), 0u);
}

TEST_F(ReferenceMovieFiles, RefuseALocationWithoutFolderAndLeaveAFileTheyCannotReplace)
{
    FSSpec missing = specIn(folder.path(), "Match.mov");
    missing.parID = 0x7ffffff0;
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_EQ(Save_Movie_as_References(movie(), &missing, 0, 0), 1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Could not save movie.");

    // A folder in the way cannot be replaced: the write fails and the folder stays.
    folder.file("Taken.mov/inside", "kept");
    const FSSpec taken = specIn(folder.path(), "Taken.mov");
    EXPECT_NE(Save_Movie_as_References(movie(), &taken, 0, 0), 0);
    EXPECT_EQ(contentsOf(folder.path() / "Taken.mov" / "inside"), "kept");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"Taken.mov", "clip.mov"}));
}

TEST_F(ReferenceMovieFiles, BackupsTakeTheFirstFreeNumber)
{
    const FSSpec spec = specIn(folder.path(), "Match.mov");
    {
        const ScopedLongNames longNames(1);
        EXPECT_EQ(Save_Movie_as_References_BACKUP(movie(), &spec, 0, 0), 0);
        EXPECT_EQ(Save_Movie_as_References_BACKUP(movie(), &spec, 0, 0), 0);
        EXPECT_EQ(durationOf(folder.path() / "backup movie reference 0002"), 1200);
    }
    {
        const ScopedLongNames shortNames(0);
        EXPECT_EQ(Save_Movie_as_References_BACKUP(movie(), &spec, 0, 0), 0);
        const FSSpec kick = specIn(folder.path(), "Kick");
        EXPECT_EQ(Save_Movie_as_References_BACKUP(movie(), &kick, 0, 0), 0);
    }
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"Kick  BU0001", "Match.BU0001",
                                                                 "backup movie reference 0001",
                                                                 "backup movie reference 0002", "clip.mov"}));
}

TEST_F(ReferenceMovieFiles, TheBackupAfterTheLastFourDigitNumberIsNumberTenThousand)
{
    const ScopedLongNames longNames(1);
    char name[64];
    for (int i = 1; i <= 9999; ++i) {
        std::snprintf(name, sizeof name, "backup movie reference %04d", i);
        std::FILE* made = std::fopen((folder.path() / name).c_str(), "w");
        ASSERT_TRUE(made);
        std::fclose(made);
    }
    const FSSpec spec = specIn(folder.path(), "Match.mov");
    EXPECT_EQ(Save_Movie_as_References_BACKUP(movie(), &spec, 0, 0), 0);
    EXPECT_EQ(durationOf(folder.path() / "backup movie reference 10000"), 1200);
}

// ---- The movie of a legacy timeline text ----

std::string legacyFixture(const char* name)
{
    return contentsOf(fs::path(QUILL_FIXTURES_DIR) / "legacy_timelines" / name);
}

// The fixture with its source movie line naming the movie, stored on another volume and folder.
std::string linkedTo(std::string text, const std::string& movie)
{
    const std::string unlinked = "0\tno movie attached\t\r";
    const std::size_t at = text.find(unlinked);
    EXPECT_NE(at, std::string::npos);
    return text.replace(at, unlinked.size(),
                        "1\tfinal.TLcodes\t10\t20\r170\t140\r" + movie + "\t-30000\t999999\t0\t0\t0\t0\t\r");
}

class LegacyMovieInformation : public ReferenceMovieFiles {
protected:
    struct Answer {
        SInt32 result = -1;
        SInt32 hasMovie = -1;
        FSSpec movieFile{};
        Rect box{1, 1, 1, 1};
        double seconds = 0;
        std::string message;
    };

    Answer infoOf(const std::string& contents, const std::string& name = "final.TLcodes")
    {
        const fs::path file = folder.file(name, contents);
        return infoAt(specIn(file.parent_path(), file.filename().string()));
    }

    Answer infoAt(const FSSpec& spec)
    {
        auto& prompts = testsupport::scriptedPrompts();
        prompts.reset();
        prompts.queueAnswer(0);
        Answer answer;
        answer.result = Get_Info_about_Movie_in_Time_Line_Window_data(&spec, &answer.hasMovie, &answer.movieFile,
                                                                       &answer.box, &answer.seconds);
        if (!prompts.shown().empty())
            answer.message = prompts.shown().back().alert.messageText;
        return answer;
    }
};

TEST_F(LegacyMovieInformation, FindsTheMovieBesideTheTimelineWhateverTheStoredFolder)
{
    for (const char* version : {"version_10_full.txt", "version_8_full.txt"}) {
        const Answer answer = infoOf(linkedTo(legacyFixture(version), "clip.mov"));
        EXPECT_EQ(answer.result, 0) << version << answer.message;
        EXPECT_EQ(answer.hasMovie, 1) << version;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer.movieFile.name + 1), answer.movieFile.name[0]),
                  "clip.mov");
        EXPECT_EQ(answer.box.right - answer.box.left, 160) << version;
        EXPECT_EQ(answer.box.bottom - answer.box.top, 120) << version;
        EXPECT_DOUBLE_EQ(answer.seconds, 2.0) << version;
        EXPECT_EQ(answer.message, "") << version;
    }
}

TEST_F(LegacyMovieInformation, RefusesWhatIsNoTimelineOrTooNew)
{
    std::string newer = legacyFixture("version_10_full.txt");
    newer.replace(newer.find("QuillMatch\t10"), 13, "QuillMatch\t11");
    const struct {
        std::string contents;
        SInt32 result;
        const char* message;
    } cases[] = {
        {legacyFixture("not_a_timeline.txt"), 1, "This is not a valid file."},
        {newer, 1,
         "This file cannot be opened because it was saved with a more recent software version.  Please update to a "
         "new version to open this file."},
        {legacyFixture("version_10_full.txt"), 0, ""},
    };
    for (const auto& c : cases) {
        const Answer answer = infoOf(c.contents);
        EXPECT_EQ(answer.result, c.result) << c.message;
        EXPECT_EQ(answer.hasMovie, 0) << c.message;
        EXPECT_EQ(answer.box.right, 0) << c.message;
        EXPECT_EQ(answer.message, c.message);
    }
    FSSpec gone = specIn(folder.path(), "gone.TLcodes");
    EXPECT_EQ(infoAt(gone).result, 1);
    EXPECT_EQ(infoAt(gone).message, "Cannot open file 'gone.TLcodes'.  Error: -43.");
    gone.vRefNum = 0;
    EXPECT_EQ(infoAt(gone).result, 1);
}

// Only a regular file beside the timeline is opened: names that lead elsewhere and symbolic links
// count as a movie that is not found.
TEST_F(LegacyMovieInformation, OpensOnlyARegularFileBesideTheTimeline)
{
    folder.folder("sub/deeper");
    CFRelease(Make_Blank_Movie(folder.path() / "sub" / "deeper" / "inner.mov", 600));
    fs::create_symlink(folder.path() / "clip.mov", folder.path() / "sub" / "link.mov");
    fs::create_directory(folder.path() / "sub" / "folder.mov");
    for (const char* name : {"../clip.mov", "deeper/inner.mov", "link.mov", "folder.mov", "missing.mov", ".."}) {
        const Answer answer = infoOf(linkedTo(legacyFixture("version_10_full.txt"), name), "sub/final.TLcodes");
        EXPECT_EQ(answer.result, 2) << name;
        EXPECT_EQ(answer.hasMovie, 0) << name;
        EXPECT_EQ(answer.message,
                  "Cannot find the movie for the database.  Try opening the database using the Open... dialog box "
                  "which will allow you to relink a movie.")
            << name;
    }
    folder.file("broken.mov", "not a movie");
    const Answer broken = infoOf(linkedTo(legacyFixture("version_10_full.txt"), "broken.mov"));
    EXPECT_EQ(broken.result, 2);
    EXPECT_EQ(broken.message, "Could not make movie from file.");
}

}  // namespace
