// The movie list of the older recorder: capture time across parts, lookups by path, and the
// cut-times file that the package readers take back.
#include "capture/older/movie_list.h"

#include "core/files/capture_package.h"
#include "platform/cf/string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

double g_now = 0;
double fakeNow()
{
    return g_now;
}

TEST(RecorderMovieList, CaptureTimeAddsFinishedPartsToTheOneRecording)
{
    RecorderMovieList list;
    list.setWallClock(fakeNow);
    g_now = 1000;
    list.addStart_time_and_movie_time_and_SMPTE_time_and_real_time_for_path(QTZeroTime, 0, std::nullopt, 900, "/p/1");
    list.addStart_time_and_movie_time_and_SMPTE_time_and_real_time_for_path(QTZeroTime, 0, std::nullopt, 975, "/p/2");
    list.addStart_time_and_movie_time_and_SMPTE_time_and_real_time_for_path(QTZeroTime, 0, std::nullopt, 995, "/p/3");
    list.update_capture_length_for_path(100, "/p/1");
    list.update_movie_length_for_path(995, "/p/2");   // 20 s
    EXPECT_DOUBLE_EQ(list.capture_time(), 125.0);     // 100 + 20 + the 5 s of the part recording

    // A small drop answers the last value; a drop of 2 s or more is taken.
    RecorderMovieList single;
    single.setWallClock(fakeNow);
    single.addStart_time_and_movie_time_and_SMPTE_time_and_real_time_for_path(QTZeroTime, 0, std::nullopt, 990, "/q/1");
    EXPECT_DOUBLE_EQ(single.capture_time(), 10.0);
    g_now = 998.5;
    EXPECT_DOUBLE_EQ(single.capture_time(), 10.0);
    g_now = 997.9;
    EXPECT_NEAR(single.capture_time(), 7.9, 1e-9);
}

TEST(RecorderMovieList, LookupsFindTheFirstRecordOfAPath)
{
    RecorderMovieList list;
    list.add_existing_movie_part("/p/1");
    list.add_existing_movie_part("/p/1");
    EXPECT_EQ(list.number_of_start_times(), 1u);
    EXPECT_TRUE(list.parts()[0].exported);
    EXPECT_TRUE(list.last_movie_is_processed(false)) << "a part already in the package is finished";
    list.addStart_time_and_movie_time_and_SMPTE_time_and_real_time_for_path(QTMakeTime(900, 90000), 3, std::nullopt, 50, "/p/2");
    EXPECT_EQ(list.position_of_path("/p/1"), 1u);
    EXPECT_EQ(list.position_of_path("/p/2"), 2u);
    EXPECT_EQ(list.position_of_path("/nowhere"), 0u);
    EXPECT_EQ(list.start_time_with_path("/p/2").timeValue, 900);
    EXPECT_DOUBLE_EQ(list.real_time_with_path("/p/2"), 50);
    EXPECT_DOUBLE_EQ(list.combined_movie_time_to_path("/p/2"), 3);
    EXPECT_TRUE(list.path_is_last_entered("/p/2"));
    EXPECT_FALSE(list.last_movie_is_processed(false));
    EXPECT_FALSE(list.mark_recording_as_processed("/p/1"));   // only the last record
    EXPECT_TRUE(list.mark_recording_as_processed("/p/2"));
    EXPECT_TRUE(list.last_movie_is_processed(false));
    list.clear_start_times();
    EXPECT_TRUE(list.last_movie_is_processed(false));
}

TEST(RecorderMovieList, CutTimesAreAppendedAsRecordsThePackageReadersTakeBack)
{
    char pattern[] = "/tmp/cut_times_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path package = pattern;
    const mode_t previous = ::umask(022);
    {
        RecorderMovieList list;
        list.setSaveFolder(package.string());
        ASSERT_TRUE(list.setCut_time_for_path(QTMakeTime(3600, 90000), package.string() + "/MOVIE DATA folder/captured movie part 000001.mov"));
        ASSERT_TRUE(list.setCut_time_for_path(QTZeroTime, "captured movie part 000002.mov"));
    }
    ::umask(previous);
    std::ifstream in(package / "cut_times.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "captured movie part 000001.mov\n" + CFStringToUTF8(QTStringFromTime(QTMakeTime(3600, 90000)))
                              + "\n:\ncaptured movie part 000002.mov\n" + CFStringToUTF8(QTStringFromTime(QTZeroTime)) + "\n:\n");
    struct stat status {};
    ASSERT_EQ(::stat((package / "cut_times.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);

    CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(package.string())).get(), kCFURLPOSIXPathStyle, true));
    bool pastEnd = false;
    const QTTime first = KQPackageGetCutTimeForMoviePart(url.get(), 0, pastEnd);
    EXPECT_EQ(first.timeValue, 3600);
    EXPECT_EQ(first.timeScale, 90000);
    fs::remove_all(package);
}

}  // namespace
