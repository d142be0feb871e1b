// Text samples in the movie model: their layout, appending by layer, measuring, placing, and the
// round trip through a reference movie file.
#include "making_text_fixture.h"

#include "moviemaking/making/scrolling_text.h"
#include "platform/media/reference_movie.h"

#include <cstring>
#include <tuple>
#include <fstream>
#include <iterator>

using namespace textfixture;
using platform::media::decodeTextSample;
using platform::media::textSampleBytes;

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kGrey{50000, 50000, 50000};

auto fieldsOf(const TextDescription& d)
{
    auto rgb = [](RGBColor c) { return std::tuple(c.red, c.green, c.blue); };
    return std::tuple(d.fontNumber, d.fontSize, d.face, d.justification, rgb(d.textColor), rgb(d.backColor),
                      std::tuple(d.textBox.top, d.textBox.left, d.textBox.bottom, d.textBox.right), d.displayFlags,
                      d.scrollDelay, d.hiliteStart, d.hiliteEnd, d.hasHiliteColor, rgb(d.hiliteColor), d.encoding,
                      d.language);
}

std::vector<UInt8> bytes(std::initializer_list<int> values)
{
    std::vector<UInt8> result;
    for (int value : values)
        result.push_back(static_cast<UInt8>(value));
    return result;
}

TEST(MakingTextSampleTest, UnicodeSamplesAreLengthThenMarkThenLittleEndianText)
{
    EXPECT_EQ(*platform::media::unicodeTextSample(u"Ab"), bytes({0, 6, 0xFF, 0xFE, 'A', 0, 'b', 0}));
    EXPECT_EQ(*platform::media::byteTextSample("<n>"), bytes({0, 3, '<', 'n', '>'}));
    EXPECT_FALSE(platform::media::byteTextSample(std::string(65536, 'x')));
    EXPECT_TRUE(platform::media::byteTextSample(std::string(65535, 'x')));
    EXPECT_FALSE(platform::media::unicodeTextSample(std::u16string(32767, u'x')));   // 2 + 65534 bytes
}

TEST(MakingTextSampleTest, DecodingStaysWithinTheSampleAndItsStoredLength)
{
    struct Case {
        const char* name;
        std::vector<UInt8> sample;
        std::optional<std::u16string> text;
    };
    const Case cases[] = {
        {"little-endian mark", bytes({0, 4, 0xFF, 0xFE, 'A', 0}), u"A"},
        {"big-endian mark", bytes({0, 4, 0xFE, 0xFF, 0, 'A'}), u"A"},
        {"no mark reads little-endian", bytes({0, 2, 'A', 0}), u"A"},
        {"stored length beyond the sample", bytes({0xFF, 0xFF, 0xFF, 0xFE, 'A', 0}), u"A"},
        {"stored length shorter than the sample", bytes({0, 4, 0xFF, 0xFE, 'A', 0, 'B', 0}), u"A"},
        {"odd byte count", bytes({0, 3, 0xFF, 0xFE, 'A'}), std::nullopt},
        {"empty text", bytes({0, 0}), u""},
        {"shorter than the length field", bytes({7}), u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeTextSample(c.sample.data(), c.sample.size()), c.text);
        EXPECT_LE(textSampleBytes(c.sample.data(), c.sample.size()).size(), c.sample.size() < 2 ? 0 : c.sample.size() - 2);
    }
}

class MakingTextTracksTest : public TextMovieTest {};

TEST_F(MakingTextTracksTest, MeasuredQuantitiesFollowTheNaturalHeightWithoutTextTracks)
{
    struct Case {
        int width, height;
        SInt32 fontSize;
        double line, scrolling;
    };
    for (const Case& c : {Case{640, 480, 20, 28.0, 30.0}, Case{720, 240, 10, 14.0, 15.0}, Case{160, 120, 5, 7.0, 7.5}}) {
        SCOPED_TRACE(c.height);
        MovieHolder movie = movieOf(c.width, c.height);
        // A tall text track must not count: measuring disables text tracks.
        Track band = Create_Empty_TEXT_TRACK_v2(movie.get(), kTextLayerNotesBand, 40);
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(TEXT_TRACKS__Get_Movie_Adjusted_FONT_SIZE(movie.get()), c.fontSize);
        EXPECT_DOUBLE_EQ(TEXT_TRACKS__Line_Height(movie.get()), c.line);
        EXPECT_DOUBLE_EQ(TEXT_TRACKS__Scrolling_Line_Height(movie.get()), c.scrolling);
        EXPECT_TRUE(GetTrackEnabled(band));
    }
    Movie empty = NewMovie(0);
    EXPECT_EQ(TEXT_TRACKS__Get_Movie_Adjusted_FONT_SIZE(empty), 20);
    EXPECT_DOUBLE_EQ(TEXT_TRACKS__Line_Height(empty), 28.0);
    EXPECT_DOUBLE_EQ(TEXT_TRACKS__Scrolling_Line_Height(empty), 30.0);
    DisposeMovie(empty);
}

TEST_F(MakingTextTracksTest, AppendsFillALayerTrackOneSampleAPieceWithoutGaps)
{
    MovieHolder movie = movieOf();
    EXPECT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(movie.get(), cf("Attack").get(), kTextLayerChapter, 300,
                                                             kBlack, kGrey, 0, 0, 0), noErr);
    EXPECT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(movie.get(), cf("Shot").get(), kTextLayerChapter, 700,
                                                             kBlack, kGrey, 0, 0, 0), noErr);
    Track track = Find_TEXT_Track_with_LAYER(movie.get(), kTextLayerChapter);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(GetTrackDuration(track), 700);
    EXPECT_EQ(GetTextMediaSampleCount(track), 2);
    EXPECT_EQ(textAt(track, 0), "Attack");
    EXPECT_EQ(textAt(track, 299), "Attack");
    EXPECT_EQ(textAt(track, 300), "Shot");
    const TextDescription description = sampleAt(track, 0).description;
    EXPECT_EQ(description.encoding, kTextEncodingUnicode);
    EXPECT_EQ(description.displayFlags, dfDontDisplay);
    EXPECT_EQ(description.fontSize, 20);
    EXPECT_EQ(description.textBox.right, 640);
    EXPECT_EQ(description.backColor.red, 50000);

    // Never extended by less than 2 units.
    EXPECT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(movie.get(), cf("Late").get(), kTextLayerChapter, 701,
                                                             kBlack, kGrey, 0, 0, 0), -1);
    EXPECT_EQ(GetTextMediaSampleCount(track), 2);
    EXPECT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(nullptr, cf("x").get(), kTextLayerChapter, 900, kBlack,
                                                             kGrey, 0, 0, 0), -1);
    EXPECT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(movie.get(), nullptr, kTextLayerChapter, 900, kBlack,
                                                             kGrey, 0, 0, 0), noErr);
}

TEST_F(MakingTextTracksTest, FindingByLayerTakesTheLowestIndexAndNeedsADuration)
{
    MovieHolder movie = movieOf();
    Track first = Create_Empty_TEXT_TRACK_v2(movie.get(), kTextLayerSourceLink, 0);
    Track second = Create_Empty_TEXT_TRACK_v2(movie.get(), kTextLayerSourceLink, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Find_TEXT_Track_with_LAYER(movie.get(), kTextLayerSourceLink), first);
    EXPECT_EQ(Find_TEXT_Track_with_LAYER(movie.get(), kTextLayerChapter), nullptr);

    Movie empty = NewMovie(0);
    Track text = NewMovieTrack(empty, 0, 0, 0);
    EXPECT_EQ(NewTrackTextMedia(text, 600), noErr);
    SetTrackLayer(text, kTextLayerChapter);
    EXPECT_EQ(Find_TEXT_Track_with_LAYER(empty, kTextLayerChapter), nullptr);
    DisposeMovie(empty);
}

TEST_F(MakingTextTracksTest, ByteStringAppendsKeepRawBytesAndTheLinkLayerScrolls)
{
    MovieHolder movie = movieOf();
    Track link = Create_Empty_TEXT_TRACK_v2(movie.get(), kTextLayerSourceLink, 1);
    Track cell = Create_Empty_TEXT_TRACK_v2(movie.get(), kTextLayerCellIdentifier, 1);
    EXPECT_EQ(Append_Str_to_Text_Track(movie.get(), link, 600, PSTR("<SOURCE_INST><SI>7</SI></SOURCE_INST>"), kBlack,
                                       kGrey, 1), noErr);
    EXPECT_EQ(Append_Str_to_Text_Track(movie.get(), cell, 600, cf("R\u00e9f").get(), kBlack, kGrey, 1), noErr);
    EXPECT_EQ(textAt(link, 10), "<SOURCE_INST><SI>7</SI></SOURCE_INST>");
    EXPECT_EQ(sampleAt(link, 10).description.displayFlags, dfScrollIn | dfContinuousScroll);
    EXPECT_EQ(sampleAt(link, 10).description.scrollDelay, 1200);
    EXPECT_EQ(sampleAt(link, 10).description.textBox.right, 900);
    EXPECT_EQ(sampleAt(cell, 10).data, bytes({0, 3, 'R', 0xE9, 'f'}));
    EXPECT_EQ(sampleAt(cell, 10).description.displayFlags, 0);
    EXPECT_EQ(sampleAt(cell, 10).description.textBox.right, 640);
}

TEST_F(MakingTextTracksTest, RepositioningMovesATextTrackBelowThePicture)
{
    MovieHolder movie = movieOf();
    EXPECT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(movie.get(), cf("Attack").get(), kTextLayerCodeBand, 600, kBlack,
                                                   kGrey, 1, 0, 0), noErr);
    Track band = Find_TEXT_Track_with_LAYER(movie.get(), kTextLayerCodeBand);
    Track video = GetMovieIndTrack(movie.get(), 1);
    EXPECT_EQ(TEXT_TRACK___Resposition_NATURAL_offset_at_bottom_of_Movie_v2(movie.get(), video, 0), -1);
    EXPECT_EQ(TEXT_TRACK___Resposition_NATURAL_offset_at_bottom_of_Movie_v2(movie.get(), band, 5), noErr);
    MatrixRecord matrix;
    GetTrackMatrix(band, &matrix);
    EXPECT_EQ(matrix.matrix[2][1], 485 * fixed1);
    Rect bounds{};
    GetMovieNaturalBoundsRect(movie.get(), &bounds);
    EXPECT_EQ(bounds.bottom, 485 + 28);

    double ratio = 0;
    const Rect box = PREP_ITEM__Get___MOVIE_BOX___for_new_Movie_with_TEXT_tracks_given_original_source_movie(
        nullptr, nullptr, movie.get(), movie.get(), &ratio);
    EXPECT_EQ(box.bottom, 513);
    EXPECT_DOUBLE_EQ(ratio, 513.0 / 480.0);
}

TEST_F(MakingTextTracksTest, AddTextToMovieMakesAChapterTrackThatRefersToItself)
{
    MovieHolder movie = movieOf();
    EXPECT_EQ(Add_Text_To_Movie_V2(movie.get(), PSTR("Kick-off"), 1, 0.0, 2.0, kBlack, 0, kGrey, true, false,
                                   kTextLayerChapter), noErr);
    Track track = Find_TEXT_Track_with_LAYER(movie.get(), kTextLayerChapter);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(GetTrackReference(track, kChapterTrackReference, 1), track);
    EXPECT_EQ(GetTrackDuration(track), GetMovieDuration(movie.get()));
    EXPECT_EQ(textAt(track, 1000), "Kick-off");
}

TEST_F(MakingTextTracksTest, TextTracksSurviveTheReferenceMovieFile)
{
    MovieHolder movie = movieOf();
    Movie m = movie.get();
    EXPECT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(m, cf("1. Attack").get(), kTextLayerChapter, 500, kBlack, kGrey, 0, 0, 0), noErr);
    EXPECT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(m, cf("2. Sh\u00f6t \u2192 goal").get(), kTextLayerChapter, 1200,
                                                   kBlack, kGrey, 0, 3, 7), noErr);
    EXPECT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(m, cf("<instance_start>1.0000000000</instance_start>").get(),
                                                   kTextLayerInstanceStart, 1200, kBlack, kGrey, 0, 0, 0), noErr);
    Track cell = Create_Empty_TEXT_TRACK_v2(m, kTextLayerCellIdentifier, 1);
    EXPECT_EQ(Append_Str_to_Text_Track(m, cell, 1200, PSTR("B7"), kBlack, kGrey, 1), noErr);
    EXPECT_EQ(PREP_ITEM__INSERT__SCROLLING_cfStr_to_Text_Track_in_NEXT_FREE_LAYER(m, kTextLayerCodeBand, 0, 1200,
                                                                        cf("Attack, Left").get(), {50000, 50000, 0},
                                                                        {1000, 1000, 1000}, 1, 0, 6), noErr);
    Track chapter = Find_TEXT_Track_with_LAYER(m, kTextLayerChapter);
    EXPECT_EQ(AddTrackReference(chapter, chapter, kChapterTrackReference, nullptr), noErr);

    const std::string file = (folder_ / "with text.mov").string();
    ASSERT_EQ(platform::media::WriteReferenceMovie(m, file), noErr);
    Movie read = nullptr;
    ASSERT_EQ(platform::media::ReadReferenceMovie(file, &read), noErr);
    MovieHolder back(read);

    ASSERT_EQ(GetMovieTrackCount(read), GetMovieTrackCount(m));
    for (long index = 1; index <= GetMovieTrackCount(m); ++index) {
        Track before = GetMovieIndTrack(m, index), after = GetMovieIndTrack(read, index);
        SCOPED_TRACE(GetTrackLayer(before));
        EXPECT_EQ(GetTrackLayer(after), GetTrackLayer(before));
        EXPECT_EQ(GetTrackDuration(after), GetTrackDuration(before));
        EXPECT_EQ(GetTextMediaSampleCount(after), GetTextMediaSampleCount(before));
        for (TimeValue time : {0, 499, 500, 1199}) {
            const TextSample a = sampleAt(before, time), b = sampleAt(after, time);
            EXPECT_EQ(b.data, a.data);
            EXPECT_EQ(fieldsOf(b.description), fieldsOf(a.description));
            EXPECT_EQ(b.start, a.start);
        }
    }
    Track chapterBack = Find_TEXT_Track_with_LAYER(read, kTextLayerChapter);
    EXPECT_EQ(GetTrackReference(chapterBack, kChapterTrackReference, 1), chapterBack);
    EXPECT_EQ(textAt(chapterBack, 600), "2. Sh\u00f6t \u2192 goal");
    EXPECT_EQ(sampleAt(chapterBack, 600).description.hiliteEnd, 7);

    // Copies and insertions carry text tracks along.
    Movie copy = NewMovie(0);
    ASSERT_EQ(InsertMovieSegment(read, copy, 400, 400, 0), noErr);
    EXPECT_EQ(textAt(Find_TEXT_Track_with_LAYER(copy, kTextLayerChapter), 50), "1. Attack");
    EXPECT_EQ(textAt(Find_TEXT_Track_with_LAYER(copy, kTextLayerChapter), 150), "2. Sh\u00f6t \u2192 goal");
    DisposeMovie(copy);
}

TEST_F(MakingTextTracksTest, DamagedTextMediaInAReferenceFileIsNotAMovie)
{
    MovieHolder movie = movieOf();
    EXPECT_EQ(PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(movie.get(), cf("x").get(), kTextLayerChapter, 500, kBlack, kGrey,
                                                   0, 0, 0), noErr);
    const std::string file = (folder_ / "damaged.mov").string();
    ASSERT_EQ(platform::media::WriteReferenceMovie(movie.get(), file), noErr);
    std::string good;
    {
        std::ifstream in(file);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Damage {
        const char* from;
        const char* to;
    };
    // The movie's text media come first (keys in order), so the first match is the sample's or the
    // text track's.
    for (Damage damage : {Damage{"\"textMedia\": 0", "\"textMedia\": 5"}, Damage{"\"duration\": 500", "\"duration\": 0"},
                          Damage{"\"bytes\": \"", "\"bytes\": \"!"}}) {
        SCOPED_TRACE(damage.to);
        std::string text = good;
        const auto at = text.find(damage.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(damage.from), damage.to);
        std::ofstream(file) << text;
        Movie read = nullptr;
        EXPECT_EQ(platform::media::ReadReferenceMovie(file, &read), noMovieFound);
        EXPECT_EQ(read, nullptr);
    }
}

}  // namespace
