// A timeline's drawing layer: linking its source movie makes it the drawing of the movie's chapter
// 0, kept with the timeline, and the timeline file carries it.
#include "tests/timeline/shown_timeline_fixture.h"

#include "drawing/kq_drawing.h"
#include "drawing/movie_drawings.h"
#include "moviewindow/source/source_movie_window.h"
#include "model/timeline/timeline_dictionary.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/timed_drawing.h"
#include "timeline/documents/opening.h"

#include <cstdlib>
#include <filesystem>

namespace {

class TimelineDrawing : public ShownTimelineTest {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmatch-tldrawing-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "five.mov").string(), {32, 32, 1, 5}));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }
    ~TimelineDrawing() override
    {
        if (source_)
            source_->ns_window->close();
    }

    // The source movie window with the five-second movie, linked to the timeline.
    QTMovie* linkMovie()
    {
        WindowRef sourceRef = nullptr;
        NSWindow* host = nullptr;
        Create_new_Source_Movie_Class_Window(sourceRef, host);
        source_ = static_cast<Source_Movie_Class__*>(Object_Ptr(sourceRef, SOURCE_MOVIE_WINDOW));
        const std::string path = (folder_ / "five.mov").string();
        Movie movie = nullptr;
        EXPECT_EQ(NewMovieFromPath(path, &movie), noErr);
        const auto qtMovie = CFRef<QTMovie*>::adopt(new QTMovie(movie, path));
        source_->QTMOVIE__Attach_Movie_to_Window(qtMovie.get(), CFSTR("five.mov"), {0, 0, 120, 160});
        Link_Timeline_and_Source_Movie_Windows(window_, sourceRef, 0);
        return source_->qt_movie.get();
    }

    static inline std::filesystem::path folder_;
    Source_Movie_Class__* source_ = nullptr;
};

TEST_F(TimelineDrawing, LinkingAMovieMakesTheTimelinesDrawingChapterZerosAndTheFileKeepsIt)
{
    ASSERT_EQ(timeline_->drawing(), nullptr);
    QTMovie* movie = linkMovie();
    auto* drawing = dynamic_cast<KQDrawing*>(timeline_->drawing());
    ASSERT_NE(drawing, nullptr) << "a timeline without a drawing gets one";
    EXPECT_NEAR(drawing->duration(), 5, 0.01);
    const KQMovieChapterInfo* info = QTMovie_KQMovieDrawings::kq_infoForChapter(movie, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->drawing(), drawing) << "edits on the movie go into the timeline's drawing";
    EXPECT_TRUE(info->drawingCanBeSaved());
    timeline_->set_changed_since_save(0);
    info->keepDrawing();
    EXPECT_NE(timeline_->changed_since_save(), 0) << "a change drawn on the movie marks the timeline to be saved";

    const auto boxed = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    timeddrawing::addTimed(boxed.get(), timeddrawing::filledShape(CGRectMake(10, 10, 40, 30), 1, 0, 0).get());
    timeline_->setDrawing(boxed.get());
    const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(timeline_));
    Time_Line__ reopened;
    ASSERT_EQ(timeline::Apply_Timeline_Dictionary(reopened, dictionary.get()), 1);
    const auto* read = dynamic_cast<const KQDrawing*>(reopened.drawing());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(CFArrayGetCount(read->drawingObjects()), 1);

    CFDictionarySetValue(dictionary.get(), CFSTR("drawing"), CFSTR("not an archive"));
    Time_Line__ damaged;
    ASSERT_EQ(timeline::Apply_Timeline_Dictionary(damaged, dictionary.get()), 1);
    EXPECT_EQ(damaged.drawing(), nullptr);
}

}  // namespace
