// Movies made of drawings on their own thread: frames counted, codec failures, cancelling.
#include "drawing/drawing_movie_maker.h"

#include "core/main_thread.h"
#include "platform/media/media_file.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/media/movie_files.h"
#include "support/environment.h"
#include "support/timed_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using timeddrawing::addTimed;
using timeddrawing::filledShape;

struct RecordingDelegate : KQDrawingMovieMakerThreadDelegate {
    int progressReports = 0;
    bool progressOffMainThread = false;
    bool finished = false;
    void movieMakerThread_changedPercentComplete(KQDrawingMovieMakerThread*, double) override
    {
        ++progressReports;
        progressOffMainThread |= !core::isMainThread();
    }
    void movieMakerThreadDidFinish(KQDrawingMovieMakerThread*) override { finished = true; }
};

class DrawingMovies : public testing::Test {
protected:
    DrawingMovies()
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-drawing-movies-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    // The movies the maker left in the program's temporary folder go too: a later test, or a
    // repeat of this one, would find their names taken.
    ~DrawingMovies() override
    {
        fs::remove_all(folder_);
        std::error_code ignored;
        for (const fs::path& movie : temporaryMovies_)
            fs::remove(movie, ignored);
    }

    static CFRef<KQDrawing*> drawing(CGSize size, double duration)
    {
        auto made = CFRef<KQDrawing*>::adopt(new KQDrawing());
        made->setSize(size);
        made->setDuration(duration);
        const auto box = filledShape(CGRectMake(10, 10, 40, 30), 1, 0, 0);
        addTimed(made.get(), box.get(), 0.5, 0.5);
        const auto ellipse = filledShape(CGRectMake(60, 10, 40, 30), 0, 0, 1, ZBShapeEllipse);
        addTimed(made.get(), ellipse.get(), 0, 1);
        return made;
    }

    // Starts the maker and runs the main queue until the delegate heard of its end.
    static void runToEnd(KQDrawingMovieMakerThread* thread, RecordingDelegate& delegate, bool cancel = false)
    {
        thread->setDelegate(&delegate);
        thread->start();
        if (cancel)
            thread->cancel();
        testsupport::runUntil([&] { return delegate.finished; }, 120);
    }

    NSAutoreleasePool pool_;
    fs::path folder_;
    std::vector<fs::path> temporaryMovies_;
};

TEST_F(DrawingMovies, ADrawingBecomesOneFrameEverySixtiethOfASecondOfItsLength)
{
    const auto source = drawing(CGSizeMake(161, 101), 1.5);
    const auto thread = CFRef<KQDrawingMovieMakerThread*>::adopt(
        KQDrawingMovieMakerThread::initWithDrawing_fileName_takeMovieSettingsFrom(source.get(), CFSTR("Sketch"), nullptr));
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->codec(), "jpeg") << "without a settings movie";
    EXPECT_EQ(thread->movieURL(), nullptr) << "not before the end";
    RecordingDelegate delegate;
    runToEnd(thread.get(), delegate);
    ASSERT_TRUE(delegate.finished);
    EXPECT_FALSE(delegate.progressOffMainThread);
    EXPECT_EQ(thread->error(), nullptr);
    CFURLRef url = thread->movieURL();
    ASSERT_NE(url, nullptr);
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    const std::string file = CFStringToUTF8(path.get());
    temporaryMovies_.push_back(file);
    EXPECT_EQ(fs::path(file).filename(), "Sketch") << "a temporary file named without extension";
    const auto movie = platform::media::MediaFile::open(file);
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(movie->streams().size(), 1u);
    EXPECT_EQ(movie->streams()[0].sampleCount, 90);
    EXPECT_EQ(movie->streams()[0].codecType, OSType('jpeg'));
    EXPECT_EQ(movie->streams()[0].width, 161);
}

TEST_F(DrawingMovies, ACodecThatCannotCompressNamesItselfAndLeavesNoMovie)
{
    if (!platform::media::TestPatternH264Available())
        GTEST_SKIP() << "no H.264 encoder here";
    platform::media::TestPattern pattern;
    pattern.codec = platform::media::TestVideoCodec::H264;
    const std::string settingsFile = (folder_ / "settings.mov").string();
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(settingsFile, pattern));
    Movie settingsMovie = nullptr;
    ASSERT_EQ(NewMovieFromPath(settingsFile, &settingsMovie), noErr);
    const auto settings = CFRef<QTMovie*>::adopt(new QTMovie(settingsMovie, ""));
    const auto odd = drawing(CGSizeMake(161, 101), 1);   // H.264 at 4:2:0 needs even sides
    const auto thread = CFRef<KQDrawingMovieMakerThread*>::adopt(
        KQDrawingMovieMakerThread::initWithDrawing_fileName_takeMovieSettingsFrom(odd.get(), CFSTR("Odd"), settings.get()));
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->codec(), "avc1");
    RecordingDelegate delegate;
    runToEnd(thread.get(), delegate);
    ASSERT_TRUE(delegate.finished);
    EXPECT_EQ(thread->movieURL(), nullptr);
    ASSERT_NE(thread->error(), nullptr);
    const auto description = CFRef<CFStringRef>::adopt(CFErrorCopyDescription(thread->error()));
    EXPECT_EQ(CFStringToUTF8(description.get()), "Cannot compress with codec 'avc1'.");
}

TEST_F(DrawingMovies, ACancelledMakerEndsWithTheUserCancelledErrorAndNoMovie)
{
    const auto longDrawing = drawing(CGSizeMake(320, 240), 600);
    const auto thread = CFRef<KQDrawingMovieMakerThread*>::adopt(
        KQDrawingMovieMakerThread::initWithDrawing_fileName_takeMovieSettingsFrom(longDrawing.get(), CFSTR("Long"), nullptr));
    ASSERT_TRUE(thread);
    RecordingDelegate delegate;
    runToEnd(thread.get(), delegate, true);
    ASSERT_TRUE(delegate.finished);
    EXPECT_EQ(thread->movieURL(), nullptr);
    ASSERT_NE(thread->error(), nullptr);
    EXPECT_EQ(CFErrorGetCode(thread->error()), kNSUserCancelledError);
    EXPECT_TRUE(CFEqual(CFErrorGetDomain(thread->error()), kCFErrorDomainCocoa));
}

}  // namespace
