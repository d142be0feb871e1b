// The code report of a timeline: colours and movie names of the page data, the package files, and
// a report written from a timeline over the test card movie.
#include "../timeline/movie_timeline_fixture.h"

#include "codewindow/code_report_export.h"
#include "movie/movie_handles.h"
#include "support/environment.h"
#include "support/kill_at_steps.h"
#include "timeline/window/timeline_view.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using testsupport::cfText;

namespace code_report_test {

namespace fs = std::filesystem;

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CodeReportPage, ColoursAreHexTextWithTheTextColourThatContrasts)
{
    const struct { RGBColor colour; const char* hex; const char* text; } cases[] = {
        {{65535, 65535, 65535}, "#FFFFFF", "#000000"},
        {{0, 0, 0}, "#000000", "#FFFFFF"},
        {{65535, 0, 0}, "#FF0000", "#FFFFFF"},
        {{65535, 65535, 0}, "#FFFF00", "#000000"},
        {{32767, 32767, 32768}, "#7F7F7F", "#FFFFFF"},   // a mean of about one half: white text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hex, KQCodeReportHexColor(c.colour));
        EXPECT_EQ(c.text, KQCodeReportHexColor(KQCodeReportContrastingColor(c.colour))) << c.hex;
    }
}

TEST(CodeReportPage, MovieNamesKeepLettersOfAnyScriptAndTakeANumberWhenTaken)
{
    std::map<std::string, KQCodeReportPackageMovie> taken;
    const struct { const char* row; const char* name; } cases[] = {
        {"Corner/left", "Corner_left"},
        {"Corner:left", "Corner_left_1"},
        {"Corner?left", "Corner_left_2"},
        {"Επίθεση 2", "Επίθεση_2"},
        {"free-kick_A", "free-kick_A"},
    };
    for (const auto& c : cases) {
        const std::string name = KQCodeReportUniqueMovieName(cfText(c.row).get(), taken);
        EXPECT_EQ(c.name, name) << c.row;
        taken[name];
    }
}

class CodeReportPackageTest : public testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder_); }
    const fs::path folder_ = fs::temp_directory_path() / ("qm_code_report_package_" + std::to_string(getpid()));
};

TEST_F(CodeReportPackageTest, InfoListsEveryAngleFileAndSegment)
{
    std::map<std::string, KQCodeReportPackageMovie> movies;
    movies["Goals"] = {{0, 2.5}, {}};
    movies["Goals"].angleMovies.resize(2);
    const KQCodeReportPackage package((folder_ / "R.codereport").string(), std::move(movies), "");
    EXPECT_EQ(R"({"movies":{"Goals":{"angles":[{"filename":"Goals_0.mov"},{"filename":"Goals_1.mov"}],)"
              R"("segments":[{"start":0},{"start":2.5}]}},"product":""})",
              package.infoJSON());
    EXPECT_EQ((folder_ / "R.codereport" / "movies" / "Goals_1.mov").string(), package.movieURLForAngle_ofMovieNamed(1, "Goals"));
}

TEST_F(CodeReportPackageTest, AMissingParentFailsAndAnOldPackageIsReplaced)
{
    const KQCodeReportPackage orphan((folder_ / "missing" / "R.codereport").string(), {}, "");
    bool called = false;
    orphan.writeWithCallback([&](bool success, const std::string& error) {
        called = true;
        EXPECT_FALSE(success);
        EXPECT_FALSE(error.empty());
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(fs::exists(folder_ / "missing"));

    fs::create_directories(folder_ / "R.codereport" / "old");
    const KQCodeReportPackage package((folder_ / "R.codereport").string(), {}, "");
    package.writeWithCallback([](bool success, const std::string& error) { EXPECT_TRUE(success) << error; });
    EXPECT_FALSE(fs::exists(folder_ / "R.codereport" / "old"));
    for (const char* entry : {"info.json", "version.json", "QuickLook", "webview", "movies"})
        EXPECT_TRUE(fs::exists(folder_ / "R.codereport" / entry)) << entry;
    EXPECT_EQ(R"({"version":"0.0"})", contents(folder_ / "R.codereport" / "version.json"));
}

TEST_F(CodeReportPackageTest, TheSizeCountsFilesBelowTheFolderButNotHiddenOnes)
{
    fs::create_directories(folder_ / "a" / ".hidden");
    std::ofstream(folder_ / "one", std::ios::binary) << "12345";
    std::ofstream(folder_ / "a" / "two", std::ios::binary) << "123";
    std::ofstream(folder_ / ".three", std::ios::binary) << "1234567";
    std::ofstream(folder_ / "a" / ".hidden" / "four", std::ios::binary) << "12";
    std::string error;
    EXPECT_EQ(8u, KQDirectoryFileSize(folder_.string(), &error).value_or(0));
    EXPECT_FALSE(KQDirectoryFileSize((folder_ / "none").string(), &error));
    EXPECT_FALSE(error.empty());
}

class TimelineCodeReport : public MovieTimelineTest {
protected:
    TimelineCodeReport() : MovieTimelineTest("code_report")
    {
        const std::string card = std::string(QUILL_FIXTURES_DIR) + "/movies/testcard.mp4";
        card_ = CFRef<QTMovie*>::adopt(QTMOVIE__Open_Movie_from_Disk(cfText(card.c_str()).get(), false, false, false));
        timeline.Get_Source_Movie_Class()->qt_movie = card_;
        Initialise_Code_Instance_Attached_Movie_Times(timeline);
        rows(3);
        timeline.Add_Instance(1, 0.5, 1.5, 0, 0);
        timeline.Add_Instance(1, 2.0, 3.0, 0, 0);
        timeline.Add_Instance(2, 1.0, 2.0, 0, 0);
        timeline.Set_Row_Colour_v2(1, 1.0, 0.0, 0.0);
    }

    bool write(const fs::path& destination, std::string* error = nullptr)
    {
        KQCodeReportTimelineExportOptions options;
        options.destination = destination.string();
        options.timeline = &timeline;
        bool result = false;
        KQCodeReportTimelineExport(options, [&](bool success, const std::string& why) {
            result = success;
            if (error)
                *error = why;
        });
        return result;
    }

    CFRef<QTMovie*> card_;
};

TEST_F(TimelineCodeReport, EveryRowWithInstancesGetsAMovieAndTheSelectionNarrowsTheReport)
{
    const fs::path report = folder_ / "Match.codereport";
    std::string error;
    ASSERT_TRUE(write(report, &error)) << error;
    EXPECT_TRUE(fs::is_regular_file(report / "movies" / "code_001_0.mov"));
    EXPECT_TRUE(fs::is_regular_file(report / "movies" / "code_002_0.mov"));
    EXPECT_FALSE(fs::exists(report / "movies" / "code_003_0.mov"));   // a row without instances
    const auto moviePath = cfText((report / "movies" / "code_001_0.mov").c_str());
    const auto movieURL = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, moviePath.get(), kCFURLPOSIXPathStyle, false));
    QTMovie* written = QTMovie::movieWithURL(movieURL.get());
    ASSERT_NE(nullptr, written);
    EXPECT_NEAR(2.0, double(written->duration().timeValue) / written->duration().timeScale, 0.05);   // both instances
    const std::string info = contents(report / "info.json");
    EXPECT_NE(info.find(R"("code_001":{"angles":[{"filename":"code_001_0.mov"}],"segments":[{"start":0},{"start":1}]})"),
              std::string::npos)
        << info;
    const std::string page = contents(report / "webview" / "index.html");
    EXPECT_EQ(page.find("GZ_TEMPLATE_DATA"), std::string::npos);
    EXPECT_NE(page.find(R"("code":"code 001","movieName":"code_001","numSegments":2,"color":"#FF0000","textColor":"#FFFFFF")"), std::string::npos) << page;
    EXPECT_NE(page.find(R"("backgroundColor":"#FFFFFF","textColor":"#000000")"), std::string::npos);
    std::string sizeError;
    const std::string size = contents(report / "info.package");
    fs::remove(report / "info.package");
    EXPECT_EQ(std::to_string(KQDirectoryFileSize(report.string(), &sizeError).value_or(0)), size);

    timeline.Set_Instance_Selection(2, 1, 1);
    ASSERT_TRUE(write(report, &error)) << error;
    EXPECT_FALSE(fs::exists(report / "movies" / "code_001_0.mov"));
    const std::string selected = contents(report / "webview" / "index.html");
    EXPECT_NE(selected.find(R"({"rows":[{"code":"code 002","movieName":"code_002","numSegments":1)"), std::string::npos) << selected;
}

// Killed at every step of its export over an older report, the report is the old or the new one,
// whole, and a failed export keeps the old one.
TEST_F(TimelineCodeReport, AReportIsTheOldOrTheNewOneWholeAfterAKillAtEveryStep)
{
    const fs::path report = folder_ / "reports" / "Match.codereport";
    fs::create_directories(report.parent_path());
    const auto write = [&](int version) {
        KQCodeReportTimelineExportOptions options;
        options.destination = report.string();
        options.timeline = &timeline;
        options.backgroundColor = version == 1 ? RGBColor{65535, 65535, 65535} : RGBColor{0, 0, 0};
        bool result = false;
        KQCodeReportTimelineExport(options, [&](bool success, const std::string&) { result = success; });
        return result;
    };
    EXPECT_GE(testsupport::expectWholeAfterEveryKill({"timeline code report", report, write}), 3u);

    // Without instances the export fails after its package was built: the old report stays.
    const auto before = testsupport::treeOf(report);
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
        timeline.Instance__Delete_All_Instances_from_memory_in_Row(row);
    EXPECT_FALSE(write(1));
    EXPECT_EQ(testsupport::treeOf(report), before);
    EXPECT_EQ(testsupport::treeOf(report.parent_path()).size(), before.size() + 1) << "nothing left beside it";
}

TEST_F(TimelineCodeReport, ATimelineWithoutAMovieGivesNoReport)
{
    timeline.Get_Source_Movie_Class()->qt_movie = {};
    std::string error;
    EXPECT_FALSE(write(folder_ / "None.codereport", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(folder_ / "None.codereport"));
}

}  // namespace code_report_test
