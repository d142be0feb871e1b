// Reading text tracks back: the text at a time over many samples, short texts, sample counts, the
// drawing archive of a chapter and the chapter strings.
#include "making_text_fixture.h"

#include "movie/text_track_reading.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/encoding.h"
#include "platform/cf/keyed_archive.h"
#include "platform/media/qtmovie.h"

using namespace textfixture;

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kGrey{50000, 50000, 50000};

std::u16string utf16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

std::string text(CFStringRef string)
{
    CFRef<CFStringRef> owned = CFRef<CFStringRef>::adopt(string);
    return CFStringToUTF8(string);
}

class MakingTextReadingTest : public TextMovieTest {};

TEST_F(MakingTextReadingTest, TheTextAtEachTimeOfTwoThousandSamples)
{
    Movie movie = NewMovie(0);
    MovieHolder holder(movie);
    Track track = NewMovieTrack(movie, 0, 0, 0);
    EXPECT_EQ(NewTrackTextMedia(track, 600), noErr);
    SetTrackLayer(track, kTextLayerSourceLink);
    for (int i = 0; i < 2000; ++i) {
        TimeValue at = 0;
        ASSERT_EQ(AddTextMediaSample(track, *platform::media::unicodeTextSample(utf16(std::to_string(i))), {},
                                     3 + i % 5, &at), noErr);
        ASSERT_EQ(InsertTextMediaIntoTrack(track, GetTrackDuration(track), at, 3 + i % 5, fixed1), noErr);
    }
    EXPECT_EQ(Count_Interesting_Times_for_Track(track), 2000);
    TimeValue start = 0;
    for (int i = 0; i < 2000; ++i) {
        const TimeValue duration = 3 + i % 5;
        for (TimeValue time : {start, start + duration - 1}) {
            CFStringRef read = nullptr;
            TimeValue sampleTime = -1;
            ASSERT_EQ(TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(track, time, &read, &sampleTime), noErr);
            ASSERT_EQ(text(read), std::to_string(i)) << time;
            ASSERT_EQ(sampleTime, start);
        }
        start += duration;
    }
    // Past the end: the last sample.
    CFStringRef last = nullptr;
    EXPECT_EQ(TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(movie, track, 1e6, &last, nullptr), noErr);
    EXPECT_EQ(text(last), "1999");
    CFStringRef none = nullptr;
    EXPECT_EQ(TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(nullptr, track, 1.0, &none, nullptr), -1);
}

TEST_F(MakingTextReadingTest, TheTimeErrorStepsBackAtMostNineTimes)
{
    Movie movie = NewMovie(0);
    MovieHolder holder(movie);
    Track track = NewMovieTrack(movie, 0, 0, 0);
    EXPECT_EQ(NewTrackTextMedia(track, 600), noErr);
    TimeValue at = 0;
    EXPECT_EQ(AddTextMediaSample(track, *platform::media::unicodeTextSample(u"Only"), {}, 100, &at), noErr);
    EXPECT_EQ(InsertTextMediaIntoTrack(track, 0, at, 100, fixed1), noErr);
    struct Case {
        SInt64 time;
        OSErr result;
    };
    for (Case c : {Case{99, noErr}, Case{100, noErr}, Case{108, noErr}, Case{109, invalidTime}}) {
        SCOPED_TRACE(c.time);
        CFStringRef read = nullptr;
        EXPECT_EQ(TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(track, c.time, &read, nullptr), c.result);
        if (read)
            CFRelease(read);
    }
}

TEST_F(MakingTextReadingTest, ShortTextsAreRawBytesCutTo255)
{
    MovieHolder movie = movieOf();
    Track track = Create_Empty_TEXT_TRACK_v2(movie.get(), kTextLayerOldIdentifiers, 1);
    const std::string longText(300, 'x');
    EXPECT_EQ(Append_Str_to_Text_Track(movie.get(), track, 300, PSTR("<ID>abc</ID>"), kBlack, kGrey, 1), noErr);
    EXPECT_EQ(Append_Str_to_Text_Track(movie.get(), track, 600, cf(longText).get(), kBlack, kGrey, 1), noErr);
    Str255 read;
    EXPECT_EQ(Get_Text_for_Text_Track_at_Time(track, 10, read), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read + 1), read[0]), "<ID>abc</ID>");
    EXPECT_EQ(Get_Text_for_Text_Track_at_Time(track, 400, read), 0);
    EXPECT_EQ(read[0], 255);
    EXPECT_EQ(Get_Text_for_Text_Track_at_Time(GetMovieIndTrack(movie.get(), 1), 10, read), 0);
    EXPECT_EQ(read[0], 0);
    EXPECT_EQ(Get_Text_for_Text_Track_at_Time(nullptr, 10, read), -1);
}

TEST_F(MakingTextReadingTest, TheDrawingArchiveOfAChapter)
{
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromPath(path(640, 480), &movie), noErr);
    CFRef<CFMutableDictionaryRef> drawing = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(drawing.get(), CFSTR("shape"), CFSTR("arrow"));
    CFRef<CFDataRef> archive = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(drawing.get(), nullptr));
    ASSERT_TRUE(archive);
    CFRef<CFStringRef> oneBytePerCharacter = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
        nullptr, CFDataGetBytePtr(archive.get()), CFDataGetLength(archive.get()), kCFStringEncodingISOLatin1, false));
    EXPECT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(movie, cf("short").get(), kTextLayerDrawing, 300, kBlack, kGrey, 0, 0, 0), noErr);
    EXPECT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(movie, oneBytePerCharacter.get(), kTextLayerDrawing, 600, kBlack,
                                                   kGrey, 0, 0, 0), noErr);
    QTMovie* qtMovie = new QTMovie(movie, "");
    EXPECT_EQ(KQGetDrawingDictionaryForChapter(qtMovie, nullptr, 0), nullptr);
    auto* read = static_cast<CFDictionaryRef>(static_cast<const void*>(KQGetDrawingDictionaryForChapter(qtMovie, nullptr, 1)));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(read, CFSTR("shape")))), "arrow");
    EXPECT_EQ(KQGetDrawingDictionaryForChapter(qtMovie, nullptr, 2), nullptr);
    CFRelease(qtMovie);
}

TEST(MakingTextChapterStringTest, LabelsOrNumberCutToThirtyBytes)
{
    struct Case {
        std::vector<std::string> labels;
        std::string expected;
    };
    const Case cases[] = {
        {{"Left", "Fast"}, "Left, Fast"},
        {{}, "instance:#12"},
        {{std::string(30, 'a')}, std::string(30, 'a')},
        {{std::string(31, 'a')}, std::string(28, 'a') + " \u00BB\u00BB\u00BB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TEXT_TRACKS__Chapter_String(c.labels, 12), c.expected);
}

}  // namespace
