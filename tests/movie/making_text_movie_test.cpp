// Text movies before the clips of a made movie, and the title frames of the mini static text movie:
// their files, timing and pixels.
#include "making_text_fixture.h"

#include "movie/making/text_movie.h"
#include "movie/making/title_frames.h"
#include "platform/media/reference_movie.h"

#include <QPainter>

#include <sys/stat.h>

using namespace textfixture;

namespace {

bool isYellowish(QRgb pixel) { return qRed(pixel) > 150 && qGreen(pixel) > 150 && qBlue(pixel) < 100; }
bool isWhitish(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200; }

int countPixels(const QImage& image, QRect area, bool (*test)(QRgb))
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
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
    QImage stripes(640, 576, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, y % 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    const QImage tall = TextMovie_Draw_Still(stripes, {}, 1.0);
    EXPECT_EQ(tall.pixel(5, 301), qRgb(0, 255, 0));   // odd lines take the even line above
    const QImage low = TextMovie_Draw_Still(stripes.copy(0, 0, 640, 288), {}, 1.0);
    EXPECT_EQ(low.pixel(5, 101), qRgb(255, 0, 0));

    const QImage labelled = TextMovie_Draw_Still(QImage(640, 480, QImage::Format_RGB32), {{"Attack", true}, {"Left", false}}, 1.0);
    EXPECT_GT(countPixels(labelled, QRect(0, 32 * 2 - 20, 300, 30), isYellowish), 20);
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
    // The pattern's media time scale: 25 units a second, samples of 1 unit.
    EXPECT_EQ(GetMovieDuration(text), 8 * 600 / 25);
    // Each instance inserts copies of its half of the stills: S = 96, C = 48, U = trunc(600 / 48) x 0.5 = 6.
    EXPECT_EQ(GetMovieDuration(made.get()), before + 2 * 6 * 48);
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
    QImage frame(640, 360, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    QPainter painter(&frame);
    EXPECT_EQ(PREP_ITEM__Draw_Movie_TITLE_on_image__y706(painter, Rect{0, 0, 360, 640}, list, 1, 1), 0);
    painter.end();
    EXPECT_EQ(frame.pixel(2, 2), qRgb(0, 0, 0));          // opaque veil with no pictures
    EXPECT_EQ(frame.pixel(637, 357), qRgb(0, 0, 0));
    EXPECT_GT(countPixels(frame, QRect(96, 100, 448, 160), isWhitish), 500);   // the title, centred
    EXPECT_EQ(countPixels(frame, QRect(0, 0, 640, 60), isWhitish), 0);

    list.maxPictures = 4;
    frame.fill(Qt::blue);
    painter.begin(&frame);
    PREP_ITEM__Draw_Movie_TITLE_on_image__y706(painter, Rect{0, 0, 360, 640}, list, 1, 1);
    painter.end();
    EXPECT_EQ(frame.pixel(2, 2), qRgb(0, 0, 77));         // 70 % black over blue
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
        QImage frame(640, 480, QImage::Format_RGB32);
        frame.fill(Qt::blue);
        QPainter painter(&frame);
        EXPECT_EQ(PREP_ITEM__Draw_Code_and_Labels_on_image__y706(painter, Rect{0, 0, 480, 640}, list, 1), 0);
        return frame;
    };
    const QImage stacked = draw(10), single = draw(11);
    const QRect lower(16, 200, 608, 260);
    EXPECT_GT(countPixels(stacked, lower, isYellowish), 50);   // the third clip's labels
    EXPECT_EQ(countPixels(single, lower, isYellowish), 0);
    EXPECT_GT(countPixels(single, QRect(16, 13, 608, 180), isYellowish), 50);
    QImage frame(64, 64, QImage::Format_RGB32);
    QPainter painter(&frame);
    EXPECT_EQ(PREP_ITEM__Draw_Code_and_Labels_on_image__y706(painter, Rect{0, 0, 64, 64}, list, 0), -1);
    EXPECT_EQ(PREP_ITEM__Draw_Code_and_Labels_on_image__y706(painter, Rect{0, 0, 64, 64}, list, 4), -2);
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
