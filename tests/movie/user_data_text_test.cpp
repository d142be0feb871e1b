// User-data entries of movies and tracks: stored forms, readers, removal and the instance file.
#include "movie/user_data_text.h"

#include "core/cocoa_extensions.h"


#include "movie/movie_fixture.h"
#include "platform/media/user_data_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using moviefixture::code;
using moviefixture::MovieHolder;

using Text = CFRef<CFStringRef>;
Text text(const char* utf8) { return Text::adopt(CFStringCreateWithUTF8(utf8)); }


std::string utf16(const char* ascii)
{
    std::u16string units = u"\uFEFF";
    for (const char* c = ascii; *c; ++c)
        units += static_cast<char16_t>(*c);
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

std::string pascal(ConstStr255Param value) { return std::string(reinterpret_cast<const char*>(value + 1), value[0]); }

class UserDataTest : public moviefixture::ClipTest {
protected:
    void SetUp() override
    {
        movie_ = clip();
        track_ = GetMovieIndTrack(movie_.get(), 1);
        ASSERT_NE(track_, nullptr);
    }

    MovieHolder movie_;
    Track track_ = nullptr;
};

TEST_F(UserDataTest, TrackNumbersReadFromEveryStoredForm)
{
    struct Case {
        const char* name;
        std::string bytes;
        double value;
    };
    const std::vector<Case> cases = {
        {"UTF-16", utf16("3"), 3},     {"UTF-8", "3", 3},
        {"8-bit with terminator", std::string("3\0", 2), 3},
        {"negative decimal", "-2.5", -2.5}, {"not a number", "abc", 0},
        {"UTF-16 not a number", utf16("abc"), 0},
    };
    for (const Case& c : cases) {
        mediatest::setBytes(GetTrackUserData(track_), code("SP_P"), c.bytes);
        double value = -1;
        EXPECT_EQ(USER_DATA_TEXT__Get_Movie_Track_Text(track_, code("SP_P"), &value), 0) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    double absent = -1;
    EXPECT_EQ(USER_DATA_TEXT__Get_Movie_Track_Text(track_, code("ZOOM"), &absent), 0);
    EXPECT_EQ(absent, 0);
}

TEST_F(UserDataTest, NumbersAreStoredWithTheirDecimalsInTheirForm)
{
    struct Case {
        double value;
        SInt32 decimals;
        CFStringEncoding encoding;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {2, 0, kCFStringEncodingUTF16, utf16("2")},
        {2, 1, kCFStringEncodingUTF16, utf16("2.0")},
        {2, 2, kCFStringEncodingUTF8, "2.00"},
        {4.0 / 3.0, 10, kCFStringEncodingUTF8, "1.3333333333"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(USER_DATA_TEXT__Set_Movie_Double_1005(movie_.get(), code("PR_H"), c.value, c.decimals, c.encoding), 0);
        EXPECT_EQ(mediatest::bytesOf(GetMovieUserData(movie_.get()), code("PR_H")), c.bytes) << c.bytes;
        double back = 0;
        EXPECT_EQ(USER_DATA_TEXT__Get_Movie_Double__1005(movie_.get(), code("PR_H"), &back, c.encoding), 0);
        EXPECT_NEAR(back, c.value, 1e-9);
        EXPECT_EQ(CountUserDataType(GetMovieUserData(movie_.get()), code("PR_H")), 1);
    }
    EXPECT_EQ(USER_DATA_TEXT__Set_Movie_Track_Text(track_, code("ZOOM"), 7), 0);
    EXPECT_EQ(mediatest::bytesOf(GetTrackUserData(track_), code("ZOOM")), utf16("7"));
}

TEST_F(UserDataTest, GridChooserWritesTheMovieAndEveryVideoTrackInUTF8)
{
    ASSERT_EQ(USER_DATA_TEXT__SPLICED_TRACKS__Set_Maximum_Horizontal_spliced_tracks(movie_.get(), 3, 2), 0);
    for (UserData userData : {GetMovieUserData(movie_.get()), GetTrackUserData(track_)}) {
        EXPECT_EQ(mediatest::bytesOf(userData, code("SP_H")), "3.0");
        EXPECT_EQ(mediatest::bytesOf(userData, code("SP_V")), "2.00");
    }
}

TEST_F(UserDataTest, AbsentEntriesAndNullTargetsGiveTheirCodes)
{
    double value = 5;
    EXPECT_EQ(USER_DATA_TEXT__Get_Movie_Double(movie_.get(), code("SP_H"), &value), -4);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(USER_DATA_TEXT__Get_Movie_Double(nullptr, code("SP_H"), &value), -1);
    Str255 bytes = {3, 'x', 'y', 'z'};
    EXPECT_EQ(USER_DATA_TEXT__Get_Movie_Text(movie_.get(), code("SC_H"), bytes), -4);
    EXPECT_EQ(bytes[0], 0);
    CFStringRef out = nullptr;
    EXPECT_EQ(USER_DATA_TEXT__Get_Movie_Track_Text(track_, code("PROF"), &out), -4);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(USER_DATA_TEXT__Set_Movie_Text(nullptr, code("PROF"), text("x").get()), -1);
    EXPECT_EQ(USER_DATA_TEXT__Set_Movie_Track_Text(nullptr, code("SP_P"), 1.0, 0), -1);
    EXPECT_EQ(USER_DATA_TEXT__Set_Movie_Text(movie_.get(), code("PROF"), static_cast<CFStringRef>(nullptr)), 0);
    EXPECT_EQ(CountUserDataType(GetMovieUserData(movie_.get()), code("PROF")), 0);
}

TEST_F(UserDataTest, OutputStringThatIsNotNullIsRefused)
{
    ASSERT_EQ(USER_DATA_TEXT__Set_Movie_Text(movie_.get(), code("PROF"), text("profile").get()), 0);
    Text held = text("held");
    CFStringRef out = held.get();
    EXPECT_EQ(USER_DATA_TEXT__Get_Movie_Text_cf(movie_.get(), code("PROF"), &out), -1);
    EXPECT_EQ(out, held.get());
}

TEST_F(UserDataTest, TextsReadBackInTheirEncodingWithLossMarks)
{
    ASSERT_EQ(USER_DATA_TEXT__Set_Movie_Text(movie_.get(), code("CAP2"), text("Zürich ж").get()), 0);
    CFStringRef out = nullptr;
    ASSERT_EQ(USER_DATA_TEXT__Get_Movie_Text_cf(movie_.get(), code("CAP2"), &out), 0);
    EXPECT_EQ(CFStringToUTF8(out), "Zürich ж");
    CFRelease(out);

    ASSERT_EQ(USER_DATA_TEXT__Set_Movie_Text_cf__1005(movie_.get(), code("O_ID"), text("aж").get(),
                                                      kCFStringEncodingMacRoman), 0);
    EXPECT_EQ(mediatest::bytesOf(GetMovieUserData(movie_.get()), code("O_ID")), "a?");
    ASSERT_EQ(USER_DATA_TEXT__Set_Movie_Track_Text_cf__1005(track_, code("U_ID"), text("aж").get(),
                                                            kCFStringEncodingMacRoman), 0);
    EXPECT_EQ(mediatest::bytesOf(GetTrackUserData(track_), code("U_ID")), "a ");
}

TEST_F(UserDataTest, LengthPrefixedReadersDropATerminatorAndStopAt255)
{
    mediatest::setBytes(GetMovieUserData(movie_.get()), code("CAPS"), std::string("320\0", 4));
    Str255 out;
    ASSERT_EQ(USER_DATA_TEXT__Get_Movie_Text(movie_.get(), code("CAPS"), out), 0);
    EXPECT_EQ(pascal(out), "320");
    mediatest::setBytes(GetTrackUserData(track_), code("U_ID"), std::string(300, 'a'));
    ASSERT_EQ(USER_DATA_TEXT__Get_Movie_Track_Text(track_, code("U_ID"), out), 0);
    EXPECT_EQ(pascal(out), std::string(255, 'a'));
}

TEST_F(UserDataTest, RemovalFromTheMovieAndFromEveryTrack)
{
    USER_DATA_TEXT__Set_Movie_Track_Text(track_, code("TEMP"), 36546567);
    EXPECT_EQ(USER_DATA_TEXT__Remove_Movie_Track_Text_from_ALL_Tracks(movie_.get(), code("TEMP")), 0);
    EXPECT_EQ(CountUserDataType(GetTrackUserData(track_), code("TEMP")), 0);
    EXPECT_EQ(USER_DATA_TEXT__Remove_Movie_Track_Text_from_ALL_Tracks(nullptr, code("TEMP")), -1);
    USER_DATA_TEXT__Set_Movie_Text(movie_.get(), code("QTNS"), PSTR("1"));
    EXPECT_EQ(USER_DATA_TEXT__Remove_Movie_Text(movie_.get(), code("QTNS")), 0);
    EXPECT_EQ(CountUserDataType(GetMovieUserData(movie_.get()), code("QTNS")), 0);
}

TEST_F(UserDataTest, LayoutInformationOfATrack)
{
    EXPECT_EQ(USER_DATA__Track_Contains_User_Data_info(track_), 0);
    USER_DATA_TEXT__Set_Movie_Track_Text(track_, code("SP_P"), 0);
    EXPECT_EQ(USER_DATA__Track_Contains_User_Data_info(track_), 1);   // stored, though 0
    USER_DATA_TEXT__Remove_Movie_Track_Text(track_, code("SP_P"));
    USER_DATA_TEXT__Set_Movie_Track_Text(track_, code("U_ID"), PSTR("17"));
    EXPECT_EQ(USER_DATA__Track_Contains_User_Data_info(track_), 1);
}

TEST_F(UserDataTest, LayoutInformationOfAMovie)
{
    Movie movie = movie_.get();
    EXPECT_EQ(USER_DATA__Movie_Contains_User_Data_info(movie), 0);
    EXPECT_EQ(USER_DATA__Movie_Contains_User_Data_info(nullptr), 0);
    USER_DATA_TEXT__Set_Movie_Track_Text(track_, code("SP_P"), 2);
    EXPECT_EQ(USER_DATA__Movie_Contains_User_Data_info(movie), 1);   // from a track
    USER_DATA_TEXT__Set_Movie_Text(movie, code("SC_H"), PSTR("320"));
    EXPECT_EQ(USER_DATA__Movie_Contains_User_Data_info(movie), -1);   // the movie's own entries first
    USER_DATA_TEXT__Set_Movie_Text(movie, code("SC_H"), PSTR(""));
    EXPECT_EQ(USER_DATA__Movie_Contains_User_Data_info(movie), 1);   // empty text does not count
}

TEST_F(UserDataTest, ProportionsFallBackToTheBox)
{
    Rect box;
    GetMovieBox(movie_.get(), &box);
    double width = 0, height = 0;
    EXPECT_EQ(MOVIE__Get_Proportions_best_method(movie_.get(), &width, &height), -1);
    EXPECT_EQ(width, box.right - box.left);
    USER_DATA_TEXT__Set_Movie_Double(movie_.get(), code("PR_H"), 16, 10);
    USER_DATA_TEXT__Set_Movie_Double(movie_.get(), code("PR_V"), 0, 10);
    EXPECT_EQ(MOVIE__Get_Proportions_best_method(movie_.get(), &width, &height), 0);
    EXPECT_EQ(height, box.bottom - box.top);
    USER_DATA_TEXT__Set_Movie_Double(movie_.get(), code("PR_V"), 9, 10);
    EXPECT_EQ(MOVIE__Get_Proportions_best_method(movie_.get(), &width, &height), 0);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 9);
}

class InstanceFileTest : public UserDataTest {
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        const char* previous = std::getenv("TMPDIR");
        previous_ = previous ? previous : "";
        temporary_ = folder_ / "tmp";
        fs::create_directories(temporary_);
        setenv("TMPDIR", temporary_.c_str(), 1);
    }
    void TearDown() override
    {
        if (previous_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", previous_.c_str(), 1);
        fs::remove_all(temporary_);
    }

    std::string previous_;
    fs::path temporary_;
};

TEST_F(InstanceFileTest, InstanceTextLivesInAFileWhosePathIsStored)
{
    const char* info = "<SOURCE_INSTANCE_ID_and_insert_times> x </SOURCE_INSTANCE_ID_and_insert_times>";
    ASSERT_EQ(USER_DATA_TEXT__Set_Movie_Text(movie_.get(), code("U_IN"), text(info).get()), 0);
    ASSERT_EQ(USER_DATA_TEXT__Set_Movie_Text(movie_.get(), code("U_IN"), text(info).get()), 0);
    std::vector<fs::path> files(fs::directory_iterator(KQPrivateTemporaryFolder()), fs::directory_iterator{});
    EXPECT_EQ(fs::path(KQPrivateTemporaryFolder()).parent_path(), fs::canonical(temporary_));
    ASSERT_EQ(files.size(), 2u);
    for (const fs::path& file : files)
        EXPECT_EQ(file.extension(), ".txt");

    CFStringRef out = nullptr;
    ASSERT_EQ(USER_DATA_TEXT__Get_Movie_Text_cf(movie_.get(), code("U_IN"), &out), 0);
    EXPECT_EQ(CFStringToUTF8(out), info);
    CFRelease(out);

    CFStringRef path = nullptr;
    ASSERT_EQ(USER_DATA_TEXT__Get_Movie_Text_cf(movie_.get(), code("U_IN"), &path, kCFStringEncodingUTF16), 0);
    fs::remove(CFStringToUTF8(path));
    out = nullptr;
    EXPECT_EQ(USER_DATA_TEXT__Get_Movie_Text_cf(movie_.get(), code("U_IN"), &out), -4);
    EXPECT_EQ(CFStringToUTF8(out), CFStringToUTF8(path));
    CFRelease(out);
    CFRelease(path);
}

TEST_F(InstanceFileTest, InstancePathOutsideTheTemporaryFolderIsNotOpened)
{
    fs::path outside = folder_ / "secret.txt";
    std::ofstream(outside) << "secret";
    ASSERT_EQ(USER_DATA_TEXT__Set_Movie_Text_cf__1005(movie_.get(), code("U_IN"), text(outside.c_str()).get(),
                                                      kCFStringEncodingUTF16), 0);
    CFStringRef out = nullptr;
    EXPECT_EQ(USER_DATA_TEXT__Get_Movie_Text_cf(movie_.get(), code("U_IN"), &out), -4);
    EXPECT_EQ(CFStringToUTF8(out), outside.string());
    CFRelease(out);
}

TEST_F(InstanceFileTest, UnwritableInstanceFileLeavesTheMovieAlone)
{
    setenv("TMPDIR", (folder_ / "missing").c_str(), 1);
    EXPECT_EQ(USER_DATA_TEXT__Set_Movie_Text(movie_.get(), code("U_IN"), text("x").get()), -1);
    EXPECT_EQ(CountUserDataType(GetMovieUserData(movie_.get()), code("U_IN")), 0);
}

}  // namespace

bool operator==(const UserDataTextRun& a, const UserDataTextRun& b)
{
    return a.text == b.text && a.colour.red == b.colour.red && a.colour.green == b.colour.green
           && a.colour.blue == b.colour.blue;
}

namespace {

TEST_F(UserDataTest, PrintingListsKeysInBlueAndValuesInBlack)
{
    USER_DATA_TEXT__Set_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(movie_.get(), 320, 240);
    std::vector<UserDataTextRun> text;
    ASSERT_EQ(USER_DATA_TEXT__Print_Movie_User_Data(&text, movie_.get()), 0);
    const RGBColor blue = {20000, 20000, 60000}, black = {0, 0, 0};
    const std::vector<UserDataTextRun> expected = {
        {"\r", black}, {"SC_H", blue}, {" 320", black}, {",  ", black}, {"SC_V", blue}, {" 240", black}};
    EXPECT_EQ(text, expected);

    text.clear();
    EXPECT_EQ(USER_DATA_TEXT__Print_Movie_Track_User_Data(&text, track_), -4);
    EXPECT_TRUE(text.empty());
    MovieHolder empty(NewMovie(0));
    EXPECT_EQ(USER_DATA_TEXT__Print_Movie_User_Data(&text, empty.get()), 0);
    EXPECT_EQ(text.size(), 1u);
    EXPECT_EQ(USER_DATA_TEXT__Print_Movie_User_Data(&text, nullptr), -1);
}

}  // namespace
