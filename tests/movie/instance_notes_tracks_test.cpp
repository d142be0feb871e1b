// Instance notes tracks and the notes band of the movie view: which text tracks are notes, how
// high they are together, how high their band is in the view, and when the view measures it again.
#include "movie/instance_notes_tracks.h"

#include "movie/layer_based_movie_view.h"
#include "movie/prep_items.h"
#include "platform/appkit/services/notification_center.h"

#include "support/environment.h"
#include "track_movies.h"

namespace {

class InstanceNotesTest : public TrackMoviesTest {
protected:
    // A video track, then text tracks: layer 1 (instance text), layer 0 without height, and two
    // notes tracks 40 high at y 400 and 440 on layers 0 and -1.
    QTMovie* movieWithNotes()
    {
        QTMovie* movie = movieOf({{VideoMediaType, 0, 600},
                                  {TextMediaType, 0, 600, 600, ""},
                                  {TextMediaType, 0, 600, 600, ""},
                                  {TextMediaType, 0, 600, 600, ""},
                                  {TextMediaType, 0, 600, 600, ""}});
        const struct {
            SInt16 layer;
            double top;
            double height;
        } texts[] = {{1, 0, 40}, {0, 0, 0}, {0, 400, 40}, {-1, 440, 40}};
        for (int i = 0; i < 4; ++i) {
            Track track = GetMovieIndTrack(movie->quickTimeMovie(), i + 2);
            SetTrackLayer(track, texts[i].layer);
            SetTrackDimensions(track, X2Fix(640), X2Fix(texts[i].height));
            MatrixRecord matrix;
            matrix.matrix[2][1] = X2Fix(texts[i].top);
            SetTrackMatrix(track, &matrix);
        }
        return movie;
    }
};

TEST_F(InstanceNotesTest, OnlyTextTracksOnLayerZeroOrBelowWithAHeightAreNotes)
{
    QTMovie* movie = movieWithNotes();
    Movie m = movie->quickTimeMovie();
    const std::vector<Track> expected = {GetMovieIndTrack(m, 4), GetMovieIndTrack(m, 5)};
    EXPECT_EQ(instanceNotesTracks(m), expected);
    EXPECT_TRUE(containsInstanceNotes(m));
    EXPECT_EQ(textHeight(m), 80) << "the union of (0, 400, 640, 40) and (0, 440, 640, 40)";

    setInstanceNotesTracksEnabled(m, false);
    for (long i = 1; i <= GetMovieTrackCount(m); ++i)
        EXPECT_EQ(GetTrackEnabled(GetMovieIndTrack(m, i)), i < 4) << "track " << i;

    QTMovie* plain = movieOf({{VideoMediaType, 0, 600}});
    EXPECT_FALSE(containsInstanceNotes(plain->quickTimeMovie()));
    EXPECT_EQ(textHeight(plain->quickTimeMovie()), 0);
}

TEST_F(InstanceNotesTest, TheBandIsTheNotesHeightScaledToTheViewAndRoundedToHalves)
{
    const struct {
        double natural, notes, view, band;
    } cases[] = {{480, 30, 240, 15.0}, {480, 31, 240, 15.5}, {480, 30, 480, 30},
                 {0, 30, 240, 0},      {480, 0, 240, 0},     {480, 30, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KQNotesBandHeight(c.natural, c.notes, c.view), c.band) << c.natural << " " << c.notes << " " << c.view;
}

// The view measures the band when given a movie with notes and when resized; an edit made while a
// movie is being made waits for the making to end; no movie leaves no band.
TEST_F(InstanceNotesTest, TheViewMeasuresTheBandAgainAfterResizesAndEdits)
{
    QTMovie* movie = movieWithNotes();
    const double natural = movie->naturalSize().height;
    CFRef<KQMovieView*> view = CFRef<KQMovieView*>::adopt(new KQMovieView(NSMakeRect(0, 0, 640, 240)));
    view->setMovie(movieOf({{VideoMediaType, 0, 600}}));
    EXPECT_FALSE(view->hasTextMovieLayer());
    EXPECT_EQ(view->currentTextTrackHeight(), 0);

    view->setMovie(movie);
    ASSERT_TRUE(view->hasTextMovieLayer());
    EXPECT_EQ(view->currentTextTrackHeight(), KQNotesBandHeight(natural, 80, 240));
    view->setFrameSize({640, 120});
    EXPECT_EQ(view->currentTextTrackHeight(), KQNotesBandHeight(natural, 80, 120));

    SetTrackDimensions(GetMovieIndTrack(movie->quickTimeMovie(), 5), X2Fix(640), X2Fix(60));   // notes now 100 high
    sg_dont_recurse__MAKE_MOVIE_v3___Handle_Click_in_Play_Button_MO = true;
    NSNotificationCenter::defaultCenter()->postNotificationName(QTMovieEditedNotification, movie);
    testsupport::runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(view->hasPendingMovieEdit());
    EXPECT_EQ(view->currentTextTrackHeight(), KQNotesBandHeight(natural, 80, 120)) << "not while making";
    NSNotificationCenter::defaultCenter()->postNotificationName(QTMovieEditedNotification, movie);
    sg_dont_recurse__MAKE_MOVIE_v3___Handle_Click_in_Play_Button_MO = false;
    EXPECT_TRUE(testsupport::runUntil([&] { return !view->hasPendingMovieEdit(); }, 10));
    EXPECT_EQ(view->currentTextTrackHeight(), KQNotesBandHeight(movie->naturalSize().height, 100, 120));

    view->setMovie(nullptr);
    EXPECT_FALSE(view->hasTextMovieLayer());
    EXPECT_EQ(view->currentTextTrackHeight(), 0);
}

}  // namespace
