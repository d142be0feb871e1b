// Names inside a capture package, the cut-times file and the movie parts.
#include "tests/core/capture_package_fixture.h"

#include "core/files/capture_package.h"
#include "core/text/words_lines.h"
#include "platform/cf/dictionary.h"
#include "platform/media/movie.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using capture_test::CapturePackage;
using files_test::cf;
using files_test::fileURL;
using files_test::TemporaryFolder;
using files_test::utf8;

using Records = std::vector<std::pair<std::string, std::string>>;

Records recordsOf(CFArrayRef array)
{
    Records records;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(array, i));
        records.emplace_back(utf8(static_cast<CFStringRef>(CFDictionaryGetValue(entry, CFSTR("file")))),
                             utf8(static_cast<CFStringRef>(CFDictionaryGetValue(entry, CFSTR("cut_time")))));
    }
    return records;
}

std::vector<std::string> stringsOf(CFArrayRef array)
{
    std::vector<std::string> strings;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
        strings.push_back(utf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i))));
    return strings;
}

int occurrences(const std::string& text, const std::string& sought)
{
    int count = 0;
    for (std::size_t at = text.find(sought); at != std::string::npos; at = text.find(sought, at + 1))
        ++count;
    return count;
}

bool same(QTTime a, QTTime b) { return a.timeValue == b.timeValue && a.timeScale == b.timeScale && a.flags == b.flags; }

TEST(CapturePackageNames, AreTheFixedTexts)
{
    using N = NSString_capture_WX;
    const std::pair<CFStringRef, const char*> cases[] = {
        {N::q_CAPT_movie_filename_using_part_count(1), "captured movie part 000001.mov"},
        {N::q_CAPT_movie_filename_using_part_count(1234567), "captured movie part 1234567.mov"},
        {PACKAGE__Get_captured_movie_part_name(1234567), "captured movie part 1234567.mov"},
        {N::q_CAPT_movie_path_using_part_count(1), "MOVIE DATA folder/captured movie part 000001.mov"},
        {N::q_CAPT_movie_url_name_using_part_count(1), "MOVIE%20DATA%20folder/captured%20movie%20part%20000001.mov"},
        {N::q_CAPT_movie_folder_url_name(), "MOVIE%20DATA%20folder"},
        {N::q_CAPT_export_folder_url_name(), "EXPORT%20DATA%20folder"},
        {N::q_CAPT_movie_package_extension(), "WQpkg"},
        {N::q_CAPT_timeline_movie_file_name(cf("/Volumes/Disk/Game 3.WQpkg")), "Game 3.mov"},
        {N::q_CAPT_timeline_movie(cf("/Volumes/Disk/Game 3.WQpkg")), "/Volumes/Disk/Game 3.WQpkg/Game 3.mov"},
        {N::q_CAPT_timeline_movie(cf("/Volumes/Disk/Game 3.WQpkg/")), "/Volumes/Disk/Game 3.WQpkg/Game 3.mov"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(utf8(name), expected);
}

TEST(CapturePackageNames, TellPackagesAndTimelinesByExtension)
{
    using N = NSString_capture_WX;
    EXPECT_FALSE(N::q_valid_timeline(cf("x.tlcodes")));
    EXPECT_TRUE(N::q_valid_timeline(cf("x.TLshare")));
    EXPECT_TRUE(N::q_valid_movie_package(cf("/a/Match.WQpkg")));
    EXPECT_FALSE(N::q_valid_movie_package(cf("/a/Match.wqpkg")));
    EXPECT_TRUE(N::q_valid_movie_package_or_timeline(cf("/a/Base.Refpg")));
    EXPECT_EQ(CFArrayGetCount(NSArray_WX::q_valid_movie_packages()), 7);
    EXPECT_EQ(stringsOf(NSArray_WX::q_valid_movie_packages_or_timeline()).back(), "TLshare");
}

struct CutTimesCase {
    const char* text;
    Records records;
    int damagedMessages;
};

TEST(CutTimesFile, ReadsEveryCompleteRecordAndSkipsOnlyDamagedLines)
{
    const CutTimesCase cases[] = {
        {"a\nt1\n:\nb\nt2\n:\n", {{"a", "t1"}, {"b", "t2"}}, 0},
        {"a\nt1\n:\nb\nt2\n:", {{"a", "t1"}, {"b", "t2"}}, 0},
        {"", {}, 0},
        {"a", {}, 0},
        {"a\nb", {}, 0},
        {"a\nb\nX\nc\nd\n:\n", {{"c", "d"}}, 1},
        {"a\nb\n:\nstray\nc\nd\n:\n", {{"a", "b"}, {"c", "d"}}, 1},
        {"a\nt1\n\nb\nt2\n:\nc\nt3\n:\n", {{"b", "t2"}, {"c", "t3"}}, 1},
        {"a\r\nt1\r\n:\r\nb\r\nt2\r\n:\r\n", {{"a", "t1"}, {"b", "t2"}}, 0},
        {"a\rt1\r:\r", {{"a", "t1"}}, 0},
    };
    TemporaryFolder folder;
    for (const CutTimesCase& c : cases) {
        fs::path path = folder.file("cut_times.txt", c.text);
        testing::internal::CaptureStderr();
        CFArrayRef read = NSArray_cut_times_WX::read_cut_times_from_capture(cf(path.string()));
        std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(read, nullptr) << c.text;
        EXPECT_EQ(recordsOf(read), c.records) << c.text;
        EXPECT_EQ(occurrences(log, "read_cut_times_from_capture: Confirmation character missing"), c.damagedMessages) << c.text;
    }
}

TEST(CutTimesFile, UnreadableOrNotUTF8GivesNull)
{
    TemporaryFolder folder;
    EXPECT_EQ(NSArray_cut_times_WX::read_cut_times_from_capture(cf((folder.path() / "missing.txt").string())), nullptr);
    fs::path latin = folder.file("cut_times.txt", "caf\xE9\n1/600\n:\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(NSArray_cut_times_WX::read_cut_times_from_capture(cf(latin.string())), nullptr);
    EXPECT_EQ(occurrences(testing::internal::GetCapturedStderr(), "read_cut_times_from_capture: Unable to read string"), 1);
}

TEST(CutTimesFile, FindsTheFirstRecordOfAnExactName)
{
    TemporaryFolder folder;
    fs::path path = folder.file("cut_times.txt", "p1.mov\n100/600\n:\np2.mov\n200/600\n:\np1.mov\n300/600\n:\n");
    CFArrayRef records = NSArray_cut_times_WX::read_cut_times_from_capture(cf(path.string()));
    EXPECT_TRUE(same(cut_time_for_movie_file_name(records, cf("p1.mov")), QTMakeTime(100, 600)));
    EXPECT_TRUE(same(cut_time_for_movie_file_name(records, cf("P1.mov")), QTZeroTime));
}

TEST(CutTimesFile, PackageListPairsTimesWithPartIndexes)
{
    TemporaryFolder folder;
    fs::path package = folder.folder("Game.WQpkg");
    CFRef<CFURLRef> url = fileURL(package, true);
    bool pastEnd = true;
    EXPECT_EQ(PACKAGE__Get_Array_of_CUT_Times(url), nullptr);
    EXPECT_TRUE(same(KQPackageGetCutTimeForMoviePart(url, 0, pastEnd), QTZeroTime));
    EXPECT_FALSE(pastEnd);

    folder.file("Game.WQpkg/cut_times.txt", "no line breaks");
    EXPECT_EQ(CFArrayGetCount(PACKAGE__Get_Array_of_CUT_Times(url)), 0);

    folder.file("Game.WQpkg/cut_times.txt", "p1\n100/600\n:\nstray\np2\n200/600\n:\n");
    EXPECT_EQ(stringsOf(PACKAGE__Get_Array_of_CUT_Times(url)), (std::vector<std::string>{"100/600", "200/600"}));
    EXPECT_TRUE(same(KQPackageGetCutTimeForMoviePart(url, 1, pastEnd), QTMakeTime(200, 600)));
    EXPECT_FALSE(pastEnd);
    EXPECT_TRUE(same(KQPackageGetCutTimeForMoviePart(url, 2, pastEnd), QTZeroTime));
    EXPECT_TRUE(pastEnd);
    EXPECT_TRUE(same(KQPackageGetCutTimeForMoviePart(url, -1, pastEnd), QTZeroTime));
    EXPECT_FALSE(pastEnd);
}

TEST(MoviePartsList, ListsMovFilesInNameOrder)
{
    TemporaryFolder folder;
    fs::path package = folder.folder("Game.WQpkg");
    FSRef ref = files_test::refOf(package);
    CFArrayRef parts = nullptr;
    EXPECT_EQ(PACKAGE__Get_Array_of_movie_parts_from_package(&ref, &parts), 0);
    EXPECT_EQ(parts, nullptr);
    EXPECT_EQ(PACKAGE__Get_Array_of_movie_parts_from_package(fileURL(package, true).get()), nullptr);

    folder.file("Game.WQpkg/MOVIE DATA folder/captured movie part 000002.mov");
    folder.file("Game.WQpkg/MOVIE DATA folder/captured movie part 000001.MOV");
    folder.file("Game.WQpkg/MOVIE DATA folder/notes.txt");
    folder.file("Game.WQpkg/MOVIE DATA folder/.hidden");
    ASSERT_EQ(PACKAGE__Get_Array_of_movie_parts_from_package(&ref, &parts), 0);
    std::string folderURL = "file://" + package.string() + "/MOVIE%20DATA%20folder/";
    EXPECT_EQ(stringsOf(parts), (std::vector<std::string>{folderURL + "captured%20movie%20part%20000001.MOV",
                                                          folderURL + "captured%20movie%20part%20000002.mov"}));
    CFRelease_Array_and_contents(parts);

    std::vector<std::string> everything = stringsOf(PACKAGE__Get_Array_of_movie_parts_from_package(fileURL(package, true).get()));
    EXPECT_EQ(everything.size(), 4u);
    EXPECT_NE(std::find(everything.begin(), everything.end(), package.string() + "/MOVIE DATA folder/.hidden"), everything.end());
}

TEST(MoviePartsList, SharedTimelineNamesBecomeFileURLs)
{
    TemporaryFolder folder;
    fs::path package = folder.folder("Game.WQpkg/MOVIE DATA folder").parent_path();
    FSRef ref = files_test::refOf(package);
    CFMutableArrayRef names = CFArrayCreateMutable(nullptr, 0, nullptr);
    EXPECT_EQ(TIMELINE_SHARE__Insert_full_path_at_start_for_Array_of_movie_parts(&ref, names), 0);
    CFArrayAppendValue(names, CFStringCreateMutableCopy(nullptr, 0, cf("captured%20movie%20part%20000001.mov")));
    CFArrayAppendValue(names, CFStringCreateMutable(nullptr, 0));
    EXPECT_EQ(TIMELINE_SHARE__Insert_full_path_at_start_for_Array_of_movie_parts(&ref, names), 0);
    EXPECT_EQ(stringsOf(names), (std::vector<std::string>{
                                    "file://" + package.string() + "/MOVIE%20DATA%20folder/captured%20movie%20part%20000001.mov", ""}));
    CFRelease_Array_and_contents(names);

    FSRef missing{};
    EXPECT_EQ(TIMELINE_SHARE__Insert_full_path_at_start_for_Array_of_movie_parts(&missing, nullptr), -1);
}

TEST(CapturePackageFixture, ListsItsPartsInOrderWithTheirCutTimes)
{
    TemporaryFolder folder;
    CapturePackage capture(folder, 3);
    capture.writeCutTimes();
    ASSERT_TRUE(capture.makeReferenceMovie());

    FSRef package = files_test::refOf(capture.package());
    CFArrayRef parts = nullptr;
    ASSERT_EQ(PACKAGE__Get_Array_of_movie_parts_from_package(&package, &parts), 0);
    ASSERT_EQ(CFArrayGetCount(parts), 3);
    CFArrayRef cutTimes = NSArray_cut_times_WX::read_cut_times_from_capture(cf((capture.package() / "cut_times.txt").string()));
    CFRef<CFURLRef> packageURL = fileURL(capture.package(), true);
    for (CFIndex i = 0; i < 3; ++i) {
        CFRef<CFURLRef> part = CFRef<CFURLRef>::adopt(
            CFURLCreateWithString(nullptr, static_cast<CFStringRef>(CFArrayGetValueAtIndex(parts, i)), nullptr));
        CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFURLCopyLastPathComponent(part));
        EXPECT_EQ(utf8(name), capture_test::partName(static_cast<int>(i) + 1));
        EXPECT_TRUE(same(cut_time_for_movie_file_name(cutTimes, name), capture.cutTimes()[i]));
        bool pastEnd = true;
        EXPECT_TRUE(same(KQPackageGetCutTimeForMoviePart(packageURL, static_cast<SInt32>(i), pastEnd), capture.cutTimes()[i]));
        EXPECT_FALSE(pastEnd);
    }
    CFRelease_Array_and_contents(parts);

    CFStringRef moviePath = NSString_capture_WX::q_CAPT_movie_file_path(packageURL);
    EXPECT_EQ(utf8(moviePath), (capture.package() / "Game.mov").string());
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromPath(utf8(moviePath), &movie), noErr);
    EXPECT_EQ(GetMovieDuration(movie), 3 * 600);
    for (const fs::path& part : capture.parts())
        EXPECT_TRUE(MovieUsesMediaFile(movie, part.string())) << part;
    DisposeMovie(movie);
}

TEST(CapturePackageFixture, MoviePathOfAPackageWithoutMovieOrUnreachable)
{
    TemporaryFolder folder;
    fs::path package = folder.folder("Empty.WQpkg");
    EXPECT_EQ(NSString_capture_WX::q_CAPT_movie_file_path(fileURL(package, true)), nullptr);
    EXPECT_EQ(utf8(NSString_capture_WX::q_CAPT_movie_file_path(fileURL(folder.path() / "gone.WQpkg", true))),
              "movie reference.mov");
    EXPECT_EQ(utf8(NSString_capture_WX::q_CAPT_movie_url_path(fileURL(folder.path() / "gone.WQpkg", true))),
              "movie%20reference.mov");
}

}  // namespace
