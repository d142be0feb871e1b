// Text movies before the clips of a made movie, and the title frames of the mini static text movie:
// their files, timing and pixels.
#include "making_text_fixture.h"

#include "moviemaking/making/text_movie.h"
#include "moviemaking/making/title_frames.h"
#include "platform/media/reference_movie.h"

#include <sys/stat.h>

using namespace textfixture;
using platform::media::FrameColour;
using platform::media::StillFrame;

namespace {

UInt32 rgb(int r, int g, int b) { return 0xFF000000u | UInt32(r) << 16 | UInt32(g) << 8 | UInt32(b); }
int red(UInt32 pixel) { return (pixel >> 16) & 0xFF; }
int green(UInt32 pixel) { return (pixel >> 8) & 0xFF; }
int blue(UInt32 pixel) { return pixel & 0xFF; }
bool isYellowish(UInt32 pixel) { return red(pixel) > 150 && green(pixel) > 150 && blue(pixel) < 100; }
bool isWhitish(UInt32 pixel) { return red(pixel) > 200 && green(pixel) > 200 && blue(pixel) > 200; }

// Pixels passing the test in the rectangle (left, top, width, height).
int countPixels(const StillFrame& image, int left, int top, int width, int height, bool (*test)(UInt32))
{
    int count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            count += test(image.pixel(x, y));
    return count;
}

class MakingTextMovieTest : public TextMovieTest {};

TEST(MakingTextMovieTimingTest, SampleDurationsAndStripMarkers)
{
    for (auto [scale, duration] : {std::pair{600, 24}, std::pair{30000, 100}, std::pair{2500, 100}, std::pair{2499, 99},
                                   std::pair{10, 1}})
        EXPECT_EQ(TextMovie_Sample_Duration(scale), duration) << scale;
    const std::vector<double> markers = TextMovie_Strip_Markers({1.0, 3.0}, 0.0);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_DOUBLE_EQ(markers[0], 0.25);
    EXPECT_DOUBLE_EQ(markers[1], 1.0);
    EXPECT_EQ(TextMovie_Strip_Markers({1.0, 1.0}, 1.0), (std::vector<double>{0.5, 1.0}));
}

TEST_F(MakingTextMovieTest, StillsDoubleTallPicturesAndWriteLabelsInYellow)
{
    auto stripes = [](int height) {
        StillFrame frame(640, height);
        frame.fill(FrameColour{0, 255, 0});
        for (SInt16 y = 1; y < height; y += 2) {
            const Rect line{y, 0, SInt16(y + 1), 640};
            frame.fill(FrameColour{255, 0, 0}, &line);
        }
        return frame;
    };
    const StillFrame tall = TextMovie_Draw_Still(stripes(576), {}, 1.0);
    EXPECT_EQ(tall.pixel(5, 301), rgb(0, 255, 0));   // odd lines take the even line above
    const StillFrame low = TextMovie_Draw_Still(stripes(288), {}, 1.0);
    EXPECT_EQ(low.pixel(5, 101), rgb(255, 0, 0));

    const StillFrame labelled = TextMovie_Draw_Still(StillFrame(640, 480), {{"Attack", true}, {"Left", false}}, 1.0);
    EXPECT_EQ(countPixels(labelled, 0, 32, 300, 32, isYellowish), 0);   // the heading is not yellow
    EXPECT_GT(countPixels(labelled, 0, 64, 300, 32, isYellowish), 20);
}

TEST_F(MakingTextMovieTest, TextMovieHasFourStillsPerInstanceInsertedBeforeEachClip)
{
    MovieHolder made = movieOf(160, 120);
    const TimeValue before = GetMovieDuration(made.get());
    TextMovieRequest request;
    request.madeMovie = made.get();
    request.sourceBox = Rect{0, 0, 120, 160};
    request.sourceFolder = folder_.string();
    request.stillSeconds = 0.5;
    request.instances = {{0.0, 1.0, {{"Attack", false}}}, {1.0, 2.0, {{"Shot", false}}}};
    TextMovieResult result;
    ASSERT_EQ(Make_Text_Movie_From_Instances(request, &result), noErr);
    EXPECT_EQ(result.path, (folder_ / "TMov 1").string());
    EXPECT_EQ(result.stripMarkers, (std::vector<double>{0.5, 1.0}));

    Movie text = nullptr;
    ASSERT_EQ(NewMovieFromPath(result.path, &text), noErr);
    MovieHolder textHolder(text);
    TrackMediaDescription description;
    ASSERT_EQ(GetTrackMediaDescription(GetMovieIndTrack(text, 1), &description), noErr);
    EXPECT_EQ(description.sampleCount, 8);
    EXPECT_EQ(description.width, 160);
    // The pattern's media time scale is 12800: samples of 100 units, 0.0625 s in all.
    EXPECT_EQ(description.duration * 12800, 800 * description.durationScale);
    EXPECT_EQ(GetMovieDuration(text), 38);
    // Each instance inserts copies of the second half of its stills: S = 19, C = 9,
    // U = trunc(600 / 9) x 0.5 = 33 copies.
    EXPECT_EQ(GetMovieDuration(made.get()), before + 2 * 33 * 9);
    struct stat info{};
    ASSERT_EQ(stat(result.path.c_str(), &info), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777 & mask, 0u);

    TextMovieResult second;
    ASSERT_EQ(Make_Text_Movie_From_Instances(request, &second), noErr);
    EXPECT_EQ(second.path, (folder_ / "TMov 2").string());
    TextMovieResult none;
    request.instances.clear();
    EXPECT_EQ(Make_Text_Movie_From_Instances(request, &none), -1);
}

TEST_F(MakingTextMovieTest, TitleFramePixels)
{
    TitleFrameList list;
    list.maxPictures = 0;
    list.items.push_back({});
    list.items[0].rowName = "Corner kicks";
    list.items[0].addTitle = true;
    StillFrame frame(640, 360);
    frame.fill(FrameColour{0, 0, 255});
    EXPECT_EQ(PREP_ITEM__Draw_Movie_TITLE_on_image__y706(frame, frame.bounds(), list, 1, 1), 0);
    EXPECT_EQ(frame.pixel(2, 2), rgb(0, 0, 0));          // opaque veil with no pictures
    EXPECT_EQ(frame.pixel(637, 357), rgb(0, 0, 0));
    EXPECT_GT(countPixels(frame, 96, 100, 448, 160, isWhitish), 500);   // the title, centred
    EXPECT_EQ(countPixels(frame, 0, 0, 640, 60, isWhitish), 0);

    list.maxPictures = 4;
    frame.fill(FrameColour{0, 0, 255});
    PREP_ITEM__Draw_Movie_TITLE_on_image__y706(frame, frame.bounds(), list, 1, 1);
    EXPECT_NEAR(blue(frame.pixel(2, 2)), 77, 1);         // 70 % black over blue
}

TEST_F(MakingTextMovieTest, CodeAndLabelsOfClipsWithTheSameTimes)
{
    TitleFrameList list;
    for (int i = 1; i <= 3; ++i) {
        TitleFrameItem item;
        item.rowName = "Attack";
        item.instanceNumber = i;
        item.labels = {"Left", "Fast"};
        item.startSecs = 1.0;
        item.endSecs = 2.0;
        list.items.push_back(item);
    }
    auto draw = [&](SInt32 option) {
        list.makeMovieOption = option;
        StillFrame frame(640, 480);
        frame.fill(FrameColour{0, 0, 255});
        EXPECT_EQ(PREP_ITEM__Draw_Code_and_Labels_on_image__y706(frame, frame.bounds(), list, 1), 0);
        return frame;
    };
    const StillFrame stacked = draw(10), single = draw(11);
    EXPECT_GT(countPixels(stacked, 16, 200, 608, 260, isYellowish), 50);   // the third clip's labels
    EXPECT_EQ(countPixels(single, 16, 200, 608, 260, isYellowish), 0);
    EXPECT_GT(countPixels(single, 16, 13, 608, 180, isYellowish), 50);
    StillFrame frame(64, 64);
    EXPECT_EQ(PREP_ITEM__Draw_Code_and_Labels_on_image__y706(frame, frame.bounds(), list, 0), -1);
    EXPECT_EQ(PREP_ITEM__Draw_Code_and_Labels_on_image__y706(frame, frame.bounds(), list, 4), -2);
}

TEST_F(MakingTextMovieTest, FramesOfTheMiniMovieAreCopiedUntilTheyLastTheirTime)
{
    MovieHolder working = movieOf(160, 120);
    std::string mini = (folder_ / "made.mov").string();
    ASSERT_EQ(PREP_ITEM__Create_EMPTY_mini_STATIC_TEXT_movie_(working.get(), &mini), 0);
    EXPECT_EQ(mini, (folder_ / "TL static TEXT ").string());
    std::string another = (folder_ / "made.mov").string();
    PREP_ITEM__Create_EMPTY_mini_STATIC_TEXT_movie_(working.get(), &another);
    EXPECT_EQ(another, (folder_ / "TL static TEXT 2").string());

    TitleFrameList list;
    list.items.resize(2);
    list.items[0].rowName = "Attack";
    list.items[0].labels = {"Left"};
    list.items[1].rowName = "Shot";
    ASSERT_EQ(PREP_ITEM__Add_static_movie_FRAME_to_text_movie_on_disk_2006(list, 2, 1, working.get(), mini, 0), noErr);
    ASSERT_EQ(PREP_ITEM__Add_static_movie_FRAME_to_text_movie_on_disk_2006(list, 2, 2, working.get(), mini, 1), noErr);
    // Eight samples of one unit at 25 units a second: 192 movie units each.
    EXPECT_EQ(list.items[0].frameStart, 0);
    EXPECT_EQ(list.items[0].frameEnd, 192);
    EXPECT_EQ(list.items[1].frameStart, 192);
    EXPECT_EQ(list.items[1].frameEnd, 384);
    EXPECT_EQ(PREP_ITEM__Add_static_movie_FRAME_to_text_movie_on_disk_2006(list, 2, 3, working.get(), mini, 0), -1);

    Movie made = NewMovie(0);
    MovieHolder madeHolder(made);
    EXPECT_EQ(PREP_ITEM__Add_Frames_from_mini_static_text_movie_to_Movie_being_created(mini, made, &list.items[1], 1.0), 0);
    EXPECT_EQ(GetMovieDuration(made), 13 * 48);   // pieces of 48 units until a second has passed
    EXPECT_EQ(PREP_ITEM__Add_Frames_from_mini_static_text_movie_to_Movie_being_created(
                  (folder_ / "no such movie").string(), made, &list.items[1], 1.0), -3);
    list.items[0].customPictureSeconds = 3;
    EXPECT_DOUBLE_EQ(PREP_ITEM__Frame_Seconds_for_Organizer_Export(list, &list.items[0]), 3);
    EXPECT_DOUBLE_EQ(PREP_ITEM__Frame_Seconds_for_Organizer_Export(list, &list.items[1]), 2);
}

}  // namespace
