// A timeline whose source movie is presented full screen pages its view after the presentation's
// time, one view width per call.
#include "tests/timeline/shown_timeline_fixture.h"

#include "moviewindow/movie_display.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/media/export/test_pattern_writer.h"

#include <cstdlib>
#include <filesystem>

namespace {

class SourceMoviePaging : public ShownTimelineTest {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmatch-paging-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // 400 s at one frame a second.
        ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "long.mov").string(), {32, 32, 1, 400}));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    SourceMoviePaging()
    {
        NSWindow* host = nullptr;
        Create_new_Source_Movie_Class_Window(sourceRef_, host);
        source_ = static_cast<Source_Movie_Class__*>(Object_Ptr(sourceRef_, SOURCE_MOVIE_WINDOW));
        source_->QTMOVIE__Attach_Movie_to_Window(openMovie().get(), CFSTR("long.mov"), {0, 0, 120, 160});
        Link_Timeline_and_Source_Movie_Windows(window_, sourceRef_, 0);

        WindowRef ref = nullptr;
        MOVIE__Create_new_Movie_Display_Class_Window(presentation_, ref, 0);
        display_ = Movie_Display_Object(ref);
        const CFRef<QTMovie*> copy = openMovie();
        display_->QTMOVIE__Attach_Movie_to_Window(copy.get(), copy.get()->quickTimeMovie(), 1);
        display_->variation = MOVIE_DISPLAY_FULL_SCREEN;
    }
    ~SourceMoviePaging() override
    {
        presentation_->close();
        source_->ns_window->close();
    }

    static CFRef<QTMovie*> openMovie()
    {
        const std::string path = (folder_ / "long.mov").string();
        Movie movie = nullptr;
        EXPECT_EQ(NewMovieFromPath(path, &movie), noErr);
        return CFRef<QTMovie*>::adopt(new QTMovie(movie, path));
    }
    void present(double seconds) const
    {
        SetMovieTimeValue(display_->q_Movie_MD,
                          static_cast<TimeValue>(seconds * GetMovieTimeScale(display_->q_Movie_MD) + 0.5));
    }
    struct View {
        double start, play, end;
    };
    View view() const
    {
        View v{};
        timeline_->Get_Movie_Times(v.start, v.play, v.end);
        return v;
    }

    static inline std::filesystem::path folder_;
    WindowRef sourceRef_ = nullptr;
    Source_Movie_Class__* source_ = nullptr;
    NSWindow* presentation_ = nullptr;
    Movie_Display_Class__* display_ = nullptr;
};

TEST_F(SourceMoviePaging, TheViewPagesOneWidthTowardsThePresentedTime)
{
    double start = 100, play = 110, end = 130;
    timeline_->Set_Movie_Times(start, play, end, 0);
    const struct {
        double presented;
        View expected;
    } steps[] = {
        {120, {100, 120, 130}},   // inside: the play-head follows, the view stays
        {131, {130, 131, 160}},
        {300, {160, 300, 190}},   // far ahead: one width per call
        {300, {190, 300, 220}},
        {100, {160, 100, 190}},   // behind: one width back
    };
    for (const auto& step : steps) {
        present(step.presented);
        EXPECT_EQ(source_->ScrollLeftOrRightIfZoomedInOnTimelineWhenPlayingFullScreen(presentation_, 1, 1, 0), 0);
        const View now = view();
        EXPECT_NEAR(now.start, step.expected.start, 0.01) << step.presented;
        EXPECT_NEAR(now.end, step.expected.end, 0.01) << step.presented;
    }
}

TEST_F(SourceMoviePaging, NothingMovesWithoutAFullScreenPresentationOrAReason)
{
    double start = 100, play = 110, end = 130;
    timeline_->Set_Movie_Times(start, play, end, 0);
    present(120);
    // Inside the view, no redraw asked and one screen: the view is left as it is.
    source_->ScrollLeftOrRightIfZoomedInOnTimelineWhenPlayingFullScreen(presentation_, 0, 1, 1);
    EXPECT_NEAR(view().play, 110, 0.01);
    // With two screens and synchronising on, the play-head takes the presented time.
    source_->ScrollLeftOrRightIfZoomedInOnTimelineWhenPlayingFullScreen(presentation_, 0, 2, 1);
    EXPECT_NEAR(view().play, 120, 0.01);
    // A movie display that is no presentation pages nothing.
    display_->variation = MOVIE_DISPLAY_FROM_FILE;
    present(200);
    source_->ScrollLeftOrRightIfZoomedInOnTimelineWhenPlayingFullScreen(presentation_, 1, 1, 0);
    EXPECT_NEAR(view().start, 100, 0.01);
}

}  // namespace
