// The movies behind movie-reference cells: finding a moved movie beside the sheet, repointing the
// cells, and the movie given for a cell.
#include "spreadsheet/movie_reference.h"
#include "spreadsheet/spread_sheet.h"
#include "timeline/movie_timeline_fixture.h"

#include "movie/movie_link_search.h"
#include "movie/prep_items.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class CellMovies : public MovieTimelineTest {
protected:
    CellMovies() : MovieTimelineTest("cellmovies")
    {
        testsupport::scriptedPrompts().reset();
        WindowRef window = Create_New_MULTICELL_Window(2, 4, Rect{0, 0, 0, 0}, 1, 0, KQSpreadsheetType_Statistical, 0);
        sheet_ = SPREAD_SHEET_class__::of(window);
    }
    ~CellMovies() override
    {
        delete sheet_;
        g_STOP_Scanning__for_movie_links = 0;
    }

    SPREADSHEET_CELL_class__& reference(SInt32 column, SInt32 row, const std::string& path, const std::string& id = "")
    {
        SPREADSHEET_CELL_class__& cell = *sheet_->Get_CELL_Ptr(column, row);
        cell.c_Movie_Reference = 1;
        cell.editDetails().c_Movie_Path = path;
        cell.editDetails().c_Linked_Timeline_ID = id;
        return cell;
    }

    // The file URL string of the path (only blanks need escaping here).
    static std::string fileUrl(const fs::path& path)
    {
        std::string url = "file://";
        for (char c : path.string())
            url += c == ' ' ? std::string("%20") : std::string(1, c);
        return url;
    }

    static bool empty(const FSRef& ref)
    {
        return std::all_of(std::begin(ref.hidden), std::end(ref.hidden), [](UInt8 byte) { return byte == 0; });
    }

    SPREAD_SHEET_class__* sheet_ = nullptr;
};

TEST_F(CellMovies, AddressesOutsideTheSheetGiveAnEmptyReference)
{
    reference(1, 1, "/nowhere/Match.mov");
    const struct {
        SInt32 column, row;
    } cases[] = {{0, 1}, {1, 0}, {1, sheet_->c_nu_Rows + 1}, {sheet_->c_nu_Columns + 1, 1}};
    for (const auto& c : cases) {
        FSRef found{};
        found.hidden[0] = 1;
        EXPECT_EQ(sheet_->FILE__Get_Movie_FSRef_for_playback_object_710(c.column, c.row, &found), 0);
        EXPECT_TRUE(empty(found)) << c.column << "," << c.row;
    }
    FSRef found{};
    EXPECT_EQ(sheet_->FILE__Get_Movie_FSRef_for_playback_object_710(2, 1, &found), -1) << "no movie path";
}

TEST_F(CellMovies, APackageMovedBesideTheSheetIsFoundAndEveryCellRepointed)
{
    const fs::path moved = folder_ / "sheets" / "Match.GZpkg" / "Match.mov";
    fs::create_directories(moved.parent_path());
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(moved.string(), {32, 32, 10, 5}));
    sheet_->c_File_Path = (folder_ / "sheets" / "Game.sheet").string();
    const std::string old = fileUrl(folder_ / "old disk" / "Match.GZpkg" / "Match.mov");
    reference(1, 1, old);
    reference(1, 3, old);
    reference(2, 2, "/elsewhere/Other.mov");
    sheet_->c_Dirty = 0;

    FSRef found{};
    EXPECT_EQ(sheet_->FILE__Get_Movie_FSRef_for_playback_object_710(1, 3, &found), 0);
    EXPECT_FALSE(empty(found));
    const std::string expected = fileUrl(fs::canonical(moved));
    EXPECT_EQ(sheet_->Get_CELL_Ptr(1, 1)->details().c_Movie_Path, expected);
    EXPECT_EQ(sheet_->Get_CELL_Ptr(1, 3)->details().c_Movie_Path, expected);
    EXPECT_EQ(sheet_->Get_CELL_Ptr(2, 2)->details().c_Movie_Path, "/elsewhere/Other.mov");
    EXPECT_EQ(sheet_->c_Dirty, 1) << "the sheet asks to be saved";
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(CellMovies, AMovieMovedWithItsFolderBesideTheSheetIsFound)
{
    const fs::path moved = folder_ / "sheets" / "films" / "Match.mov";
    fs::create_directories(moved.parent_path());
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(moved.string(), {32, 32, 10, 5}));
    sheet_->c_File_Path = (folder_ / "sheets" / "Game.sheet").string();
    reference(1, 1, fileUrl(folder_ / "old disk" / "films" / "Match.mov"));
    FSRef found{};
    EXPECT_EQ(sheet_->FILE__Get_Movie_FSRef_for_playback_object_710(1, 1, &found), 0);
    EXPECT_EQ(sheet_->Get_CELL_Ptr(1, 1)->details().c_Movie_Path, fileUrl(fs::canonical(moved)))
        << "the movie's folder and file name are looked for beside the sheet";
}

TEST_F(CellMovies, AMovieNotBesideTheSheetIsNotFound)
{
    sheet_->c_File_Path = (folder_ / "Game.sheet").string();
    const std::string old = fileUrl(folder_ / "gone" / "Match.mov");
    reference(1, 1, old);
    FSRef found{};
    EXPECT_EQ(sheet_->FILE__Get_Movie_FSRef_for_playback_object_710(1, 1, &found, 1), -1);
    EXPECT_TRUE(empty(found));
    EXPECT_EQ(sheet_->Get_CELL_Ptr(1, 1)->details().c_Movie_Path, old);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty()) << "no progress window";

    reference(1, 2, fileUrl(folder_ / "../../etc/Match.mov"));
    EXPECT_EQ(sheet_->FILE__Get_Movie_FSRef_for_playback_object_710(1, 2, &found), -1);

    g_STOP_Scanning__for_movie_links = 1;
    EXPECT_EQ(sheet_->FILE__Get_Movie_FSRef_for_playback_object_710(1, 1, &found), 0) << "the search was stopped";
}

TEST_F(CellMovies, RelinkingRefusesMissingPathsAndFiles)
{
    FSRef missing{};
    EXPECT_EQ(sheet_->FILE__RELINK__all_instances_with_URL_to_FSRef_found__711(nullptr, &missing), -1);
    EXPECT_EQ(sheet_->FILE__RELINK__all_instances_with_URL_to_FSRef_found__711("", &missing), -2);
    EXPECT_EQ(sheet_->FILE__RELINK__all_instances_with_URL_to_FSRef_found__711("/a.mov", &missing), -3);
}

TEST_F(CellMovies, TheMovieOfACell)
{
    const fs::path file = folder_ / "clip.mov";
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(file.string(), {32, 32, 10, 5}));
    const std::string timelineId = SPREADSHEET__Unique_ID_for_Timeline_Window(timeline.window_ref());
    reference(1, 1, file.string(), timelineId);
    reference(1, 2, file.string());
    reference(1, 3, "/gone/clip.mov");
    reference(2, 1, "/gone/clip.mov", "no such window");

    SInt32 opened = -1;
    EXPECT_EQ(sheet_->Get_Movie_for_Cell(1, 1, opened), movie_->quickTimeMovie()) << "the open timeline's movie";
    EXPECT_EQ(opened, 0);

    Movie fromDisk = sheet_->Get_Movie_for_Cell(1, 2, opened);
    ASSERT_TRUE(fromDisk);
    EXPECT_NE(fromDisk, movie_->quickTimeMovie());
    EXPECT_EQ(opened, 1) << "the caller disposes of it";
    DisposeMovie(fromDisk);

    EXPECT_EQ(sheet_->Get_Movie_for_Cell(1, 3, opened), movie_->quickTimeMovie()) << "the front timeline's movie";
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(sheet_->Get_Movie_for_Cell(2, 1, opened), nullptr);
    EXPECT_EQ(sheet_->Get_Movie_for_Cell(0, 1, opened), nullptr);
}

}  // namespace

namespace {

TEST(MovieLinkSearchText, APackagedMovieIsLookedForWithItsPackage)
{
    const struct {
        const char* address;
        SInt32 component;
        const char* text;
    } cases[] = {
        {"file:///Volumes/Disk/Games/Match.GZpkg/Match.mov", 2, "Match.GZpkg/Match.mov"},
        {"file:///Volumes/Disk/A.ZBrf/B.GZpkg/Part/Match.mov", 3, "B.GZpkg/Part/Match.mov"},
        {"file:///Volumes/Disk/Games/Match.mov", 0, "Match.mov"},
        {"/home/a/Match%20One.mov", 0, "Match%20One.mov"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        const auto address = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.address));
        EXPECT_EQ(FILE__Get_PATH_component_containing_PACKAGE_EXTENSION(address.get()), c.component) << c.address;
        EXPECT_EQ(FILE__Movie_Link_Search_Text(address.get()), c.text) << c.address;
    }
}

}  // namespace
