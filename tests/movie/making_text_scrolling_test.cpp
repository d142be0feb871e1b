// The visible band: line breaks in the shipped font, scrolling windows of lines, and levels for
// clips that overlap in time.
#include "making_text_fixture.h"

#include "moviemaking/making/scrolling_text.h"
#include "movie/user_data_text.h"
#include "platform/media/still_frame.h"
#include "platform/cf/array.h"

#include <cctype>

using namespace textfixture;

namespace {

constexpr RGBColor kYellow{50000, 50000, 0};
constexpr RGBColor kNearBlack{1000, 1000, 1000};

std::vector<int> breaks(const std::string& text, SInt32 width, SInt32 size = 20)
{
    CFRef<CFMutableArrayRef> out = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    std::ignore = PREP_ITEM__Calculate_Line_Breaks(cf(text).get(), width, size, 0, out.get());
    std::vector<int> result;
    for (CFIndex i = 0; i < CFArrayGetCount(out.get()); ++i)
        result.push_back(CFStringGetIntValue(static_cast<CFStringRef>(CFArrayGetValueAtIndex(out.get(), i))));
    return result;
}

const std::string kWord(30, 'm');   // one word fits a 640-pixel line at size 20, two do not

class MakingTextScrollingTest : public TextMovieTest {};

TEST_F(MakingTextScrollingTest, LineBreaksInTheShippedFont)
{
    ASSERT_TRUE(platform::media::ShippedFontLoaded());
    struct Case {
        const char* name;
        std::string text;
        SInt32 width;
        std::vector<int> expected;
    };
    const std::string sentence = "The ball is played wide to the left wing and crossed into the box where the striker heads it";
    const Case cases[] = {
        {"empty", "", 640, {}},
        {"fits", "Attack", 640, {0, 5}},
        {"two words of a line each", kWord + " " + kWord, 640, {0, 30, 31, 60}},
        {"line feeds count as spaces", kWord + "\n" + kWord, 640, {0, 30, 31, 60}},
        {"a word wider than the limit keeps the overflowing character", std::string(10, 'm'), 100, {0, 5, 6, 9}},
        {"limit 0 breaks after every character", "abc", 0, {0, 0, 1, 1, 2, 2, 3, 2}},
        {"sentence at 640", sentence, 640, {0, 65, 66, 91}},
        {"sentence at 320", sentence, 320, {0, 30, 31, 61, 62, 91}},
        {"sentence at 160", sentence, 160, {0, 11, 12, 26, 27, 40, 41, 52, 53, 65, 66, 75, 76, 91}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> found = breaks(c.text, c.width);
        EXPECT_EQ(found, c.expected);
        for (std::size_t i = 0; c.width >= 160 && i + 2 < found.size(); i += 2)   // lines end at a space
            EXPECT_TRUE(std::isspace(static_cast<unsigned char>(c.text[std::size_t(found[i + 1])])));
    }
}

TEST_F(MakingTextScrollingTest, FiveLinesScrollThroughATwoLineWindow)
{
    MovieHolder movie = movieOf();
    const std::string text = kWord + " " + kWord + " " + kWord + " " + kWord + " " + kWord;
    ASSERT_EQ(breaks(text, 640).size(), 10u);
    ASSERT_EQ(PREP_ITEM__APPEND_SCROLLING_cfStr_to_Text_Track_in_LAYER(movie.get(), kTextLayerNotesBand, 1000,
                                                                       cf(text).get(), kYellow, kNearBlack, 2, 0, 4),
              noErr);
    Track track = Find_TEXT_Track_with_LAYER(movie.get(), kTextLayerNotesBand);
    ASSERT_EQ(GetTextMediaSampleCount(track), 4);
    const std::string line = kWord + "\r";
    const TimeValue starts[] = {0, 250, 500, 750};
    UInt16 red = kNearBlack.red;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TextSample sample = sampleAt(track, starts[i]);
        EXPECT_EQ(sample.start, starts[i]);
        EXPECT_EQ(textAt(track, starts[i]), line + line);
        red = static_cast<UInt16>(red * 0.9);
        EXPECT_EQ(sample.description.backColor.red, red);
        EXPECT_EQ(sample.description.hiliteEnd, i == 0 ? 4 : 0);
        EXPECT_EQ(sample.description.textBox.bottom, 60);
        EXPECT_EQ(sample.description.displayFlags, dfClipToTextBox);
    }
    EXPECT_EQ(GetTrackDuration(track), 1000);
    double lineHeight = 0;
    USER_DATA_TEXT__Get_Movie_Double__1005(movie.get(), kLineHeightUserData, &lineHeight, 0x08000100);
    EXPECT_EQ(lineHeight, 30);
}

TEST_F(MakingTextScrollingTest, TheLastSampleTakesTheRemainderAndShortTextsTakeOneSample)
{
    MovieHolder movie = movieOf();
    const std::string text = kWord + " " + kWord + " " + kWord;
    EXPECT_EQ(PREP_ITEM__APPEND_SCROLLING_cfStr_to_Text_Track_in_LAYER(movie.get(), kTextLayerNotesBand, 1001, cf(text).get(),
                                                             kYellow, kNearBlack, 2, 0, 0), noErr);
    Track track = Find_TEXT_Track_with_LAYER(movie.get(), kTextLayerNotesBand);
    ASSERT_EQ(GetTextMediaSampleCount(track), 2);
    EXPECT_EQ(sampleAt(track, 0).duration, 500);
    EXPECT_EQ(sampleAt(track, 600).duration, 501);

    EXPECT_EQ(PREP_ITEM__APPEND_SCROLLING_cfStr_to_Text_Track_in_LAYER(movie.get(), kTextLayerCodeBand, 600, cf("Attack").get(),
                                                             kYellow, kNearBlack, 3, 0, 0), noErr);
    Track code = Find_TEXT_Track_with_LAYER(movie.get(), kTextLayerCodeBand);
    EXPECT_EQ(GetTextMediaSampleCount(code), 1);
    EXPECT_EQ(textAt(code, 0), "Attack\r");
    EXPECT_EQ(PREP_ITEM__APPEND_SCROLLING_cfStr_to_Text_Track_in_LAYER(movie.get(), kTextLayerCodeBand, 900, nullptr,
                                                                       kYellow, kNearBlack, 3, 0, 0), -2);
    EXPECT_EQ(PREP_ITEM__APPEND_SCROLLING_cfStr_to_Text_Track_in_LAYER(movie.get(), 0, 900, cf("x").get(), kYellow,
                                                                       kNearBlack, 3, 0, 0), noErr);
}

TEST_F(MakingTextScrollingTest, OverlappingClipsStackUpToThirtyLevels)
{
    MovieHolder movie = movieOf();
    for (int clip = 0; clip <= 30; ++clip)
        ASSERT_EQ(PREP_ITEM__INSERT__SCROLLING_cfStr_to_Text_Track_in_NEXT_FREE_LAYER(
                      movie.get(), kTextLayerCodeBand, 0, 600, cf("Clip " + std::to_string(clip)).get(), kYellow,
                      kNearBlack, 1, 0, 0),
                  noErr);
    for (int level = 0; level <= 30; ++level)
        EXPECT_EQ(textAt(Find_TEXT_Track_with_LAYER(movie.get(), SInt16(kTextLayerCodeBand + level)), 10),
                  "Clip " + std::to_string(level) + "\r");
    EXPECT_EQ(PREP_ITEM__INSERT__SCROLLING_cfStr_to_Text_Track_in_NEXT_FREE_LAYER(movie.get(), kTextLayerCodeBand, 599,
                                                                                  900, cf("One too many").get(),
                                                                                  kYellow, kNearBlack, 1, 0, 0),
              -1);
    // A clip that starts where the first level ends goes there again.
    EXPECT_EQ(PREP_ITEM__INSERT__SCROLLING_cfStr_to_Text_Track_in_NEXT_FREE_LAYER(movie.get(), kTextLayerCodeBand, 600,
                                                                                  900, cf("Next").get(), kYellow,
                                                                                  kNearBlack, 1, 0, 0),
              noErr);
    EXPECT_EQ(textAt(Find_TEXT_Track_with_LAYER(movie.get(), kTextLayerCodeBand), 700), "Next\r");
}

TEST_F(MakingTextScrollingTest, AGapBeforeAClipIsFilledWithASpace)
{
    MovieHolder movie = movieOf();
    EXPECT_EQ(PREP_ITEM__INSERT__SCROLLING_cfStr_to_Text_Track_in_NEXT_FREE_LAYER(movie.get(), kTextLayerCodeBand, 0, 300,
                                                                        cf("First").get(), kYellow, kNearBlack, 1, 0, 0), noErr);
    EXPECT_EQ(PREP_ITEM__INSERT__SCROLLING_cfStr_to_Text_Track_in_NEXT_FREE_LAYER(movie.get(), kTextLayerCodeBand, 500, 800,
                                                                        cf("Second").get(), kYellow, kNearBlack, 1, 0, 0), noErr);
    EXPECT_EQ(PREP_ITEM__INSERT__cfStr_to_Text_Track_in_NEXT_FREE_LAYER(movie.get(), cf("Plain").get(), kTextLayerNotesBand, 400,
                                                              800, kYellow, kNearBlack, 1, 0, 0), noErr);
    Track code = Find_TEXT_Track_with_LAYER(movie.get(), kTextLayerCodeBand);
    EXPECT_EQ(textAt(code, 100), "First\r");
    EXPECT_EQ(textAt(code, 400), "\r");
    EXPECT_EQ(textAt(code, 600), "Second\r");
    Track notes = Find_TEXT_Track_with_LAYER(movie.get(), kTextLayerNotesBand);
    EXPECT_EQ(textAt(notes, 100), " ");
    EXPECT_EQ(textAt(notes, 500), "Plain");
}

}  // namespace
