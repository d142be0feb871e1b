// The capture package: unique names, the capture information file and its date, counting the parts
// already in a package, making and reopening a package, and the share information file.
#include "capture/capture_package.h"

#include "capture/capture_timeline.h"
#include "capture/recorder_entry.h"
#include "core/files/dictionary_files.h"
#include "platform/cf/number.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class CapturePackageTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("capture-package-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    void touch(const fs::path& path) { std::ofstream(path) << "x"; }

    fs::path folder_;
};

TEST_F(CapturePackageTest, UniqueNamesCountOnPastTakenPackages)
{
    EXPECT_EQ(captureUniqueFilename("game", folder_.string()), (folder_ / "game0001.WQpkg").string());
    fs::create_directory(folder_ / "game0001.WQpkg");
    EXPECT_EQ(captureUniqueFilename("game", folder_.string()), (folder_ / "game0002.WQpkg").string());

    std::tm day{};
    day.tm_year = 2014 - 1900;
    day.tm_mon = 2;
    day.tm_mday = 24;
    day.tm_hour = 12;
    const std::time_t date = std::mktime(&day);
    EXPECT_EQ(captureUniqueFilename("", folder_.string(), date), (folder_ / "movie 24 03 2014.WQpkg").string());
    fs::create_directory(folder_ / "movie 24 03 2014.WQpkg");
    EXPECT_EQ(captureUniqueFilename("", folder_.string(), date), (folder_ / "movie 24 03 2014 (2).WQpkg").string());
}

// A missing quick-recording folder (a new home folder has no Desktop) is made; one that cannot be
// used is named in the message.
TEST_F(CapturePackageTest, AQuickRecordingMakesItsMissingFolderAndNamesOneItCannotUse)
{
    CapturePackageError error;
    const fs::path absent = folder_ / "home" / "Desktop";
    EXPECT_EQ(captureValidURL("game", absent.string(), error), (absent / "game0001.WQpkg").string());
    EXPECT_TRUE(fs::is_directory(absent));
    touch(folder_ / "file");
    const struct {
        fs::path folder;
        std::string suggestion;
    } refused[] = {
        {folder_ / "file", "Save folder to place capture, is a file when expecting a folder\n" + (folder_ / "file").string()},
        {folder_ / "file" / "below", "Save folder to place capture is not valid\n" + (folder_ / "file" / "below").string() + ": "},
        {"", "Save folder to place capture is not valid\n"},
    };
    for (const auto& each : refused) {
        error = {};
        EXPECT_EQ(captureValidURL("game", each.folder.string(), error), "") << each.folder;
        EXPECT_EQ(error.recoverySuggestion.substr(0, each.suggestion.size()), each.suggestion) << each.folder;
    }
    EXPECT_EQ(captureValidURL("ga:me/1", folder_.string(), error), (folder_ / "game10001.WQpkg").string());
}

TEST_F(CapturePackageTest, PartsAreCountedOnThroughTheNextNumbers)
{
    const fs::path parts = folder_ / "p.WQpkg" / "MOVIE DATA folder";
    fs::create_directories(parts);
    for (UInt32 n : {1u, 2u, 4u})
        touch(parts / captureMoviePartFilename(n));
    touch(parts / ".hidden.mov");
    touch(parts / "notes.txt");
    CapturePackageError error;
    std::vector<std::string> following;
    EXPECT_EQ(captureCountOfMovieParts((folder_ / "p.WQpkg").string(), error, &following), 4u);   // 3 movies, then part 4
    EXPECT_EQ(following, std::vector<std::string>{(parts / captureMoviePartFilename(4)).string()}) << "found by its name";
    EXPECT_EQ(captureMoviePartFilename(5), "captured movie part 000005.mov");
    EXPECT_EQ(captureCountOfMovieParts((folder_ / "absent.WQpkg").string(), error), 0u);
    EXPECT_FALSE(error.description.empty());
}

TEST_F(CapturePackageTest, ANewPackageHoldsItsCaptureInformationWithItsDate)
{
    const std::string package = (folder_ / "Match.WQpkg").string();
    CapturePackageContents contents;
    CapturePackageError error;
    ASSERT_TRUE(captureCreatePackage(package, true, {640, 360}, {640, 360}, {320, 240}, {1280, 720}, 1400000000.25, contents, error));
    const std::string information = package + "/movie_information.plist";
    const CaptureSize frame = MOVIE_INFO__load_capture_size(information);
    EXPECT_FLOAT_EQ(frame.width, 240.0f * 1280 / 720);   // the preview takes the recording's aspect
    EXPECT_FLOAT_EQ(frame.height, 240.0f);
    ASSERT_TRUE(RECORDER__date(information).has_value());
    EXPECT_NEAR(*RECORDER__date(information), 1400000000.25, 0.01);
    ASSERT_TRUE(RECORDER__set_date(information, 1500000000.0));
    EXPECT_NEAR(*RECORDER__date(information), 1500000000.0, 0.01);
    EXPECT_FLOAT_EQ(MOVIE_INFO__load_capture_size(information).height, 240.0f);   // other keys kept
    EXPECT_FALSE(RECORDER__set_date(package + "/absent.plist", 1500000000.0));
    EXPECT_FALSE(fs::exists(package + "/absent.plist"));

    // Without a camera picture no information is written.
    CapturePackageError noCamera;
    EXPECT_FALSE(captureCreatePackage((folder_ / "Blank.WQpkg").string(), true, {}, {}, {}, {}, 0, contents, noCamera));
    EXPECT_FALSE(fs::exists(folder_ / "Blank.WQpkg" / "movie_information.plist"));
}

TEST_F(CapturePackageTest, AppendingToAPackageWhoseMovieCannotBeReadIsRefused)
{
    const fs::path package = folder_ / "Old.WQpkg";
    fs::create_directories(package / "MOVIE DATA folder");
    touch(package / "MOVIE DATA folder" / captureMoviePartFilename(1));
    CapturePackageContents contents;
    CapturePackageError error;
    EXPECT_FALSE(captureCreatePackage(package.string(), false, {640, 360}, {640, 360}, {}, {}, 0, contents, error));
    EXPECT_EQ(error.description, "Timeline movie error");
    EXPECT_EQ(contents.existingMovieCount, 0u);
    EXPECT_TRUE(fs::exists(package / "MOVIE DATA folder" / captureMoviePartFilename(1)));   // nothing removed
}

TEST_F(CapturePackageTest, TheShareInformationKeepsItsOtherKeys)
{
    ASSERT_TRUE(CAPTURE_HD__Write_share_information(folder_.string(), CFSTR("capture_completed"), 0));
    ASSERT_TRUE(CAPTURE_HD__Write_share_information(folder_.string(), CFSTR("last_movie_part_added_to_timeline"), 7));
    const CFRef<CFDictionaryRef> share = FILE__DICTIONARY__read_path((folder_ / "timeline_share_information.plist").string());
    ASSERT_TRUE(share);
    EXPECT_EQ(CFDictionaryGetCount(share.get()), 2);
}

}  // namespace
