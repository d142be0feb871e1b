// The movie of a capture package's whole recording, built from parts recorded from the test camera:
// each part shortened by the cut time recorded for its file, parts taken in name order whatever the
// folder lists first, a part that does not read or is missing told and left out with every file
// kept; and the completion of a capture that left its timeline alone, which takes in that movie and
// the capture frame's proportions.
#include "capture/captured_movie.h"

#include "capture/asset_writers_manager.h"
#include "capture/capture_package.h"
#include "capture/capture_timeline.h"
#include "capture/full_screen_part.h"
#include "core/files/file_support.h"
#include "core/flags.h"
#include "core/files_test_folder.h"
#include "movie/movie_display_state.h"
#include "movie/track_geometry.h"
#include "moviewindow/fullscreen/full_screen_handover.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "movie/movie_box.h"
#include "movie/movie_resize.h"
#include "platform/media/capture/capture_session.h"
#include "platform/media/media_file.h"
#include "platform/media/reference_movie.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "timeline/documents/package_placing.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/documents/window_closing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <numeric>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;
using namespace std::chrono_literals;


// Writes the parts of one recording into a folder and waits for its end.
class PartsFolder : public ZBRecorderAssetWritersManagerDelegate {
public:
    explicit PartsFolder(fs::path folder) : folder_(std::move(folder)) {}
    std::string recorderAssetWritersManager_moviePartsFolder_index(ZBRecorderAssetWritersManager*, const std::string&, UInt32) override
    {
        return folder_.string();
    }
    void recorderAssetWritersManagerRecordingDidFinish(ZBRecorderAssetWritersManager*) override
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        changed_.notify_all();
    }
    bool waitForFinish()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 30s * testsupport::kSlowdown, [this] { return finished_; });
    }

private:
    fs::path folder_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool finished_ = false;
};

// The length of the part's pictures in seconds as the media layer reads the file; -1 unreadable.
double pictureSeconds(const fs::path& part)
{
    const auto file = MediaFile::open(part.string());
    if (!file)
        return -1;
    for (const MediaStream& stream : file->streams())
        if (stream.mediaType == 'vide')
            return static_cast<double>(stream.duration) * stream.timeBase.num / stream.timeBase.den;
    return -1;
}

std::string partName(int number)
{
    return captureMoviePartFilename(static_cast<UInt32>(number));
}

class CapturedMovieTest : public testing::Test {
protected:
    // One recording of the test camera in parts of one second, shared by the tests.
    static void SetUpTestSuite()
    {
        recording_ = new files_test::TemporaryFolder;
        const fs::path folder = recording_->path() / "MOVIE DATA folder";
        CaptureSession session;
        std::string error;
        ASSERT_TRUE(session.addInput(TestCameraSource(160, 120, 25), &error)) << error;
        session.movieFileOutput().setCompression({"ultrafast", 0, 64000});
        PartsFolder parts(folder);
        ZBRecorderAssetWritersManager manager(session, recording_->path().string());
        manager.setDelegate(&parts);
        manager.setMoviePartDuration(1.0);
        session.startRunning();
        manager.startRecordingWithOrientation(0);
        const bool reached = waitForHalfOfFourthPart(manager);
        const UInt32 completed = manager.moviePartNumber();
        manager.stopRecording();
        ASSERT_TRUE(parts.waitForFinish());
        ASSERT_TRUE(reached) << "parts completed: " << completed;
        session.stopRunning();
        while (fs::exists(folder / partName(recordedParts_ + 1)))
            ++recordedParts_;
        ASSERT_GE(recordedParts_, 4) << "three whole seconds and the rest of the recording";
        for (int n = 1; n <= recordedParts_; ++n)
            ASSERT_GT(pictureSeconds(folder / partName(n)), 0) << partName(n);
    }
    // Three whole parts and half a second of the fourth; a loaded machine rolls over parts late, so
    // the parts are waited for rather than the recorded time.
    static bool waitForHalfOfFourthPart(ZBRecorderAssetWritersManager& manager)
    {
        const auto deadline = std::chrono::steady_clock::now() + 60s * testsupport::kSlowdown;
        const auto reached = [&] {
            return manager.moviePartNumber() >= 3 && manager.recordingStatus() == kZBRecordingRecording
                   && manager.recordedMoviePartDuration() >= kCaptureTimeScale / 2;
        };
        while (!reached() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
        return reached();
    }
    static void TearDownTestSuite()
    {
        delete recording_;
        recording_ = nullptr;
        recordedParts_ = 0;
    }
    void SetUp() override
    {
        ASSERT_GE(recordedParts_, 4) << "the recording of the test camera failed";
        testsupport::scriptedPrompts().reset();
        package_ = folder_.path() / "Match.WQpkg";
        ASSERT_NO_FATAL_FAILURE(makePackage(package_));
        for (int n = 1; n <= recordedParts_; ++n)
            lengths_.push_back(pictureSeconds(parts() / partName(n)));
    }
    // A test that prepares a capture's timeline and closes it without completing the capture leaves
    // the capture under way: the next test starts with none.
    void TearDown() override { g_CAPTURING_HD = 0; }
    // The timeline of a capture that is not completed closes as once no capture runs; while one
    // runs, its close would wait for the capture to end.
    static void closeLeavingTheCapture(WindowRef window)
    {
        g_CAPTURING_HD = 0;
        TIMELINE__Close_Window_with_Save_Check(window);
    }

    // A capture package holding the recording's parts.
    static void makePackage(const fs::path& package)
    {
        CapturePackageContents contents;
        CapturePackageError error;
        ASSERT_TRUE(captureCreatePackage(package.string(), true, {160, 120}, {160, 120}, {160, 120}, {1280, 720}, 1400000000,
                                         contents, error))
            << error.description;
        fs::copy(recording_->path() / "MOVIE DATA folder", package / "MOVIE DATA folder", fs::copy_options::recursive);
    }

    fs::path parts() const { return package_ / "MOVIE DATA folder"; }
    CFRef<CFURLRef> packageURL() const { return captureFileURL(package_.string(), true); }
    double recorded() const { return std::accumulate(lengths_.begin(), lengths_.end(), 0.0); }
    void writeCutTimes(const std::string& text) const { std::ofstream(package_ / "cut_times.txt", std::ios::binary) << text; }
    static std::string record(int part, const std::string& cut) { return partName(part) + "\n" + cut + "\n:\n"; }
    static double seconds(QTTime time) { return static_cast<double>(time.timeValue) / time.timeScale; }
    // Adds the recorded part to the capture's timeline, with the stretch it repeats of the part before.
    long addPart(WindowRef window, const FSRef& reference, int part, QTTime cutOfPrevious = QTZeroTime) const
    {
        double duration = 0;
        return CAPTURE_HD__Update_Timeline_to_include_movie_part(
            window, &reference, part, captureFileURL((parts() / partName(part)).string(), false).get(), &duration, cutOfPrevious);
    }

    // Adds part 2 and waits until the copy the presentation plays has grown and, a delay later,
    // every hand-over queued until then is over.
    void addSecondPartAndWaitForItsHandOver(WindowRef window, const FSRef& reference, const QTMovie& shown) const
    {
        ASSERT_EQ(addPart(window, reference, 2), 1);
        EXPECT_TRUE(testsupport::runUntil([&] { return seconds(shown.duration()) > lengths_[0] + 0.1; }, 6.0));
        testsupport::runUntil([] { return false; }, kFullScreenPartDelaySeconds + 0.5);
    }

    static files_test::TemporaryFolder* recording_;
    static int recordedParts_;
    files_test::TemporaryFolder folder_;
    fs::path package_;
    std::vector<double> lengths_;   // of the parts' pictures, part 1 first
};

files_test::TemporaryFolder* CapturedMovieTest::recording_ = nullptr;
int CapturedMovieTest::recordedParts_ = 0;

// Cut times are given in the recorder's time-string form; 300/600 is half a second.
TEST_F(CapturedMovieTest, EachPartIsShortenedByTheCutTimeRecordedForItsFile)
{
    struct Case {
        const char* what;
        std::string cutTimes;   // "" for no cut-times file
        double removed;         // seconds; a negative value -k stands for all of part k
    };
    const Case cases[] = {
        {"no cut-times file", "", 0},
        {"half a second off the first two parts, none off the third", record(1, "300/600") + record(2, "300/600") + record(3, "0/600"), 1.0},
        {"records in another order than the parts", record(3, "150/600") + record(1, "300/600"), 0.75},
        {"zero and negative cut times", record(1, "0/600") + record(2, "-300/600"), 0},
        {"a record naming no part", record(9, "300/600"), 0},
        {"damaged lines", "captured movie part\n300/600\nno colon\n", 0},
        {"a cut longer than its part", record(2, "6000/600"), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(package_ / "cut_times.txt");
        if (!c.cutTimes.empty())
            writeCutTimes(c.cutTimes);
        const auto movie = CFRef<QTMovie*>::adopt(PACKAGE__Create_movie_from_all_movie_parts_and_capture_CUT_times_in_package(packageURL().get()));
        ASSERT_TRUE(movie);
        EXPECT_TRUE(movie->isEditable());
        const double removed = c.removed >= 0 ? c.removed : lengths_[static_cast<size_t>(-c.removed) - 1];
        EXPECT_NEAR(seconds(movie->duration()), recorded() - removed, 0.002);
        EXPECT_EQ(seconds(movie->currentTime()), 0);
    }
}

// The movie's edit boundaries in seconds, after time 0 and before its end.
std::vector<double> boundaries(QTMovie& movie)
{
    std::vector<double> found;
    const QTTime length = movie.duration();
    for (TimeValue time = 0;;) {
        TimeValue next = -1;
        GetMovieNextInterestingTime(movie.quickTimeMovie(), nextTimeTrackEdit | nextTimeIgnoreActiveSegment, 0, nullptr, time,
                                    fixed1, &next, nullptr);
        if (next <= time || next >= length.timeValue)
            return found;
        found.push_back(static_cast<double>(next) / length.timeScale);
        time = next;
    }
}

// A cut is taken from the end of its own part: each part follows where the cut of the one before
// begins.
TEST_F(CapturedMovieTest, EachPartFollowsWhereTheCutOfThePartBeforeBegins)
{
    writeCutTimes(record(1, "300/600") + record(3, "150/600"));
    const CapturedPartsMovie built = captureMovieFromParts(packageURL().get());
    ASSERT_TRUE(built.movie);
    EXPECT_EQ(built.partsAdded, recordedParts_);
    const std::vector<double> cuts{0.5, 0, 0.25};
    std::vector<double> expected;
    double end = 0;
    for (int n = 0; n + 1 < recordedParts_; ++n) {
        end += lengths_[n] - (n < 3 ? cuts[n] : 0);
        expected.push_back(end);
    }
    const std::vector<double> found = boundaries(*built.movie);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(found[i], expected[i], 0.002) << "boundary " << i;
}

// Linux lists a folder in no particular order: the parts are taken by name whatever comes first,
// and items that are no movie part are passed over without shifting anyone's cut time.
TEST_F(CapturedMovieTest, PartsAreTakenInNameOrderAndStrayItemsChangeNothing)
{
    const fs::path shuffled = parts().parent_path() / "shuffled";
    fs::create_directory(shuffled);
    std::vector<int> order{3, 1, 4, 2};   // new directory entries in this order
    for (int n = 5; n <= recordedParts_; ++n)
        order.insert(order.begin(), n);
    for (int n : order)
        fs::rename(parts() / partName(n), shuffled / partName(n));
    fs::remove(parts());
    fs::rename(shuffled, parts());
    std::ofstream(parts() / "notes.txt") << "not a movie";
    std::ofstream(parts() / "._captured movie part 000001.mov") << "a copied file's metadata";
    writeCutTimes(record(1, "300/600") + record(2, "150/600"));

    const CapturedPartsMovie built = captureMovieFromParts(packageURL().get());
    ASSERT_TRUE(built.movie);
    EXPECT_EQ(built.partsAdded, recordedParts_);
    EXPECT_TRUE(built.unreadable.empty());
    EXPECT_TRUE(built.missing.empty());
    EXPECT_NEAR(seconds(built.movie->duration()), recorded() - 0.75, 0.002);
}

// A damaged part and a missing one are left out and named; the other parts keep their cut times
// and every file stays as it was.
TEST_F(CapturedMovieTest, AnUnreadableOrMissingPartIsNamedAndNothingElseIsLost)
{
    fs::remove(parts() / partName(2));
    std::ofstream(parts() / partName(3), std::ios::trunc) << "garbage where a movie was";
    writeCutTimes(record(1, "300/600") + record(2, "300/600") + record(3, "300/600") + record(4, "150/600"));

    const CapturedPartsMovie built = captureMovieFromParts(packageURL().get());
    ASSERT_TRUE(built.movie);
    EXPECT_EQ(built.partsAdded, recordedParts_ - 2);
    EXPECT_EQ(built.unreadable, std::vector<std::string>{partName(3)});
    EXPECT_EQ(built.missing, std::vector<UInt32>{2});
    EXPECT_NEAR(seconds(built.movie->duration()), recorded() - lengths_[1] - lengths_[2] - 0.5 - 0.25, 0.002);
    EXPECT_TRUE(fs::exists(parts() / partName(3)));
    EXPECT_GT(pictureSeconds(parts() / partName(4)), 0);
}

double movieFileSeconds(const fs::path& path)
{
    Movie movie = nullptr;
    if (ReadReferenceMovie(path.string(), &movie) != noErr || !movie)
        return -1;
    const double result = static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
    DisposeMovie(movie);
    return result;
}

std::string shownTexts()
{
    std::string texts;
    for (const auto& shown : testsupport::scriptedPrompts().shown())
        texts += shown.alert.messageText + "|" + shown.alert.informativeText + "\n";
    return texts;
}

// With "show_TIMELINE_during_capture" off the timeline takes nothing while recording; completion
// brings in the whole recording at its cut times, saves it in the package and gives the movie the
// capture frame's proportions, also for a frame too wide for a movie rectangle's 16-bit sides.
TEST_F(CapturedMovieTest, ACaptureWithoutTimelineUpdatesGetsTheWholeRecordingAtCompletion)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), false};
    ASSERT_TRUE(captureSaveInfo(package_.string(), {160, 120}, {160, 120}, {3840, 2160}, {}, 1400000000));
    writeCutTimes(record(1, "300/600") + record(2, "300/600") + record(3, "0/600"));
    const std::optional<FSRef> reference = capturePackageReference(package_.string());
    ASSERT_TRUE(reference);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&*reference);
    ASSERT_NE(window, nullptr);
    Time_Line__* timeline = Class_TiLi(window);
    ASSERT_NE(timeline, nullptr);
    for (int n = 1; n <= recordedParts_; ++n) {
        double duration = 0;
        EXPECT_EQ(CAPTURE_HD__Update_Timeline_to_include_movie_part(window, &*reference, n,
                                                                    captureFileURL((parts() / partName(n)).string(), false).get(),
                                                                    &duration),
                  1);
    }
    EXPECT_EQ(timeline->movie_duration(), 0);

    CAPTURE_HD__Capture_Completed__MAIN(&*reference, window);
    EXPECT_NEAR(timeline->movie_duration(), recorded() - 1.0, 0.002);
    EXPECT_EQ(timeline->movie_parts_in_timeline_count(), recordedParts_);
    EXPECT_NEAR(movieFileSeconds(package_ / "Match.mov"), recorded() - 1.0, 0.002);
    const Movie movie = timeline->Get_Source_QuickTime_Movie();
    double width = 0, height = 0;
    ASSERT_EQ(USER_DATA_TEXT__Get_Movie_Proportions_OR_First_Track__Info(movie, &width, &height), 0);
    EXPECT_EQ(width, 213);   // 16:9 at the pictures' height of 120
    EXPECT_EQ(height, 120);
    Rect box{};
    GetMovieBox_(movie, &box);
    EXPECT_NEAR(static_cast<double>(box.right - box.left) / (box.bottom - box.top), 213.0 / 120, 0.02);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty()) << shownTexts();
    TIMELINE__Close_Window_with_Save_Check(window);
}

TEST_F(CapturedMovieTest, CompletionTellsOfPartsLeftOutOfTheMovie)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), false};
    std::ofstream(parts() / partName(2), std::ios::trunc) << "garbage where a movie was";
    const std::optional<FSRef> reference = capturePackageReference(package_.string());
    ASSERT_TRUE(reference);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&*reference);
    ASSERT_NE(window, nullptr);

    CAPTURE_HD__Capture_Completed__MAIN(&*reference, window);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_NE(shownTexts().find(partName(2)), std::string::npos) << shownTexts();
    EXPECT_NEAR(Class_TiLi(window)->movie_duration(), recorded() - lengths_[1], 0.002);
    EXPECT_TRUE(fs::exists(parts() / partName(2)));
    TIMELINE__Close_Window_with_Save_Check(window);
}

// The size of the movie's first video track.
NSSize firstVideoTrackSize(Movie movie)
{
    Fixed width = 0, height = 0;
    GetTrackDimensions(Get_Nth_Track_of_Type(movie, VideoMediaType, 1), &width, &height);
    return NSMakeSize(Fix2X(width), Fix2X(height));
}

// While the timeline follows the recording, the first part fixes the capture's picture size: the
// pictures' height and the capture frame's proportions; every part shows at it. The parallel copy
// of the movie takes every part with the same cut, so it stays as long as the movie.
TEST_F(CapturedMovieTest, LivePartsShowAtTheCaptureSizeAndReachTheParallelCopy)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), true};
    ASSERT_TRUE(captureSaveInfo(package_.string(), {160, 120}, {160, 120}, {3840, 2160}, {}, 1400000000));
    const std::optional<FSRef> reference = capturePackageReference(package_.string());
    ASSERT_TRUE(reference);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&*reference);
    ASSERT_NE(window, nullptr);
    Source_Movie_Class__* source = Class_TiLi(window)->Get_Source_Movie_Class();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->parallel_qt_movie) << "made with the first part";
    for (int n = 1; n <= recordedParts_; ++n)
        ASSERT_EQ(addPart(window, *reference, n, n == 3 ? QTMakeTime(150, 600) : QTZeroTime), 1) << "part " << n;

    QTMovie& movie = *source->qt_movie;
    const NSSize size = firstVideoTrackSize(movie.quickTimeMovie());
    EXPECT_EQ(size.width, 213) << "16:9 at the pictures' height";
    EXPECT_EQ(size.height, 120);
    EXPECT_NEAR(seconds(movie.duration()), recorded() - 0.25, 0.002);
    ASSERT_TRUE(source->parallel_qt_movie);
    EXPECT_NEAR(seconds(source->parallel_qt_movie->duration()), seconds(movie.duration()), 0.002);
    EXPECT_EQ(Class_TiLi(window)->window_state().c_place_beside_movie, 0) << "the first part's resize is over";
    EXPECT_EQ(source->c_movie_width, 213) << "the movie window fits the first part";
    EXPECT_EQ(source->c_movie_height, 120);
    closeLeavingTheCapture(window);
}

// A first part wider than 500 pixels shows halved until it is not, and its window fits it.
TEST_F(CapturedMovieTest, AWideFirstPartShowsHalvedUntilItIsAtMost500PixelsWide)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), true};
    ASSERT_TRUE(captureSaveInfo(package_.string(), {1280, 720}, {1280, 720}, {1280, 720}, {}, 1400000000));
    const fs::path wide = parts() / partName(recordedParts_ + 1);
    testsupport::commandOutput("ffmpeg -v error -f lavfi -i testsrc2=size=1280x720:rate=10:duration=1 -y '" + wide.string() + "'");
    const std::optional<FSRef> reference = capturePackageReference(package_.string());
    ASSERT_TRUE(reference);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&*reference);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(addPart(window, *reference, recordedParts_ + 1), 1);

    const Source_Movie_Class__* source = Class_TiLi(window)->Get_Source_Movie_Class();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->c_movie_width, 320) << "1280 halved twice";
    EXPECT_EQ(source->c_movie_height, 180);
    Rect box{};
    GetMovieBox_(source->qt_movie->quickTimeMovie(), &box);
    EXPECT_EQ(box.right - box.left, 320);
    EXPECT_EQ(box.bottom - box.top, 180);
    EXPECT_EQ(firstVideoTrackSize(source->qt_movie->quickTimeMovie()).width, 1280) << "the pictures keep the capture size";
    closeLeavingTheCapture(window);
}

// A capture's timeline kept elsewhere is saved there at completion and then inside the package,
// under the package's name, which becomes its file.
TEST_F(CapturedMovieTest, CompletionSavesTheTimelineInsideThePackageUnderItsName)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), true};
    const std::optional<FSRef> reference = capturePackageReference(package_.string());
    ASSERT_TRUE(reference);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&*reference);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(addPart(window, *reference, 1), 1);
    Time_Line__& timeline = *Class_TiLi(window);
    const fs::path movie = package_ / "Match.mov";
    ASSERT_TRUE(fs::exists(movie));
    ASSERT_EQ(Package_Relink_Timeline(timeline, folder_.path().string(), "Elsewhere.TLcodes", movie.string()), 0);
    fs::remove(package_ / "Match.TLcodes");

    CAPTURE_HD__Capture_Completed__MAIN(&*reference, window);
    EXPECT_TRUE(fs::exists(folder_.path() / "Elsewhere.TLcodes"));
    EXPECT_TRUE(fs::exists(package_ / "Match.TLcodes"));
    const auto file = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, timeline.timeline_file().url_path_cf, nullptr));
    ASSERT_TRUE(file);
    EXPECT_EQ(core::files::utf8Path(file.get()), (package_ / "Match.TLcodes").string());
    TIMELINE__Close_Window_with_Save_Check(window);
}

// The time scale of the reference movie file; -1 when it cannot be read.
TimeScale movieFileScale(const fs::path& path)
{
    Movie movie = nullptr;
    if (ReadReferenceMovie(path.string(), &movie) != noErr || !movie)
        return -1;
    const TimeScale scale = GetMovieTimeScale(movie);
    DisposeMovie(movie);
    return scale;
}

// Completion leaves the movie, also one that counted in other units, in 600ths of a second at its
// length, saves it so, and asks for the XML edit list inside the package and beside it.
TEST_F(CapturedMovieTest, CompletionLeavesTheMovieIn600thsAndWritesTheEditListsInAndBesideThePackage)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), true};
    const ScopedPreference xmlList{CFSTR("Edit_list"), CFSTR("Enable_timeline_share_xml_edit_list"), true};
    const ScopedPreference beside{CFSTR("Edit_list"), CFSTR("Save_beside_package_after_capture_xml"), true};
    const std::optional<FSRef> reference = capturePackageReference(package_.string());
    ASSERT_TRUE(reference);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&*reference);
    ASSERT_NE(window, nullptr);
    for (int n = 1; n <= recordedParts_; ++n)
        ASSERT_EQ(addPart(window, *reference, n), 1);
    Time_Line__* timeline = Class_TiLi(window);
    const Movie movie = timeline->Get_Source_QuickTime_Movie();
    SetMovieTimeScale(movie, 30000);
    ASSERT_EQ(GetMovieTimeScale(movie), 30000);
    const fs::path inside = package_ / "XML edit list.xml";
    const fs::path besidePackage = package_.parent_path() / "XML edit list.xml";

    CAPTURE_HD__Capture_Completed__MAIN(&*reference, window);
    EXPECT_EQ(GetMovieTimeScale(movie), 600);
    EXPECT_NEAR(static_cast<double>(GetMovieDuration(movie)) / 600, recorded(), 0.002);
    EXPECT_NEAR(timeline->movie_duration(), recorded(), 0.002);
    EXPECT_EQ(movieFileScale(package_ / "Match.mov"), 600);
    EXPECT_TRUE(testsupport::runUntil([&] { return fs::exists(inside) && fs::exists(besidePackage); }, 5.0))
        << "inside " << fs::exists(inside) << ", beside " << fs::exists(besidePackage);
    EXPECT_EQ(timeline->window_state().c_place_beside_movie, 0);
    EXPECT_EQ(timeline->window_state().c_place_at_screen_bottom, 0);
    TIMELINE__Close_Window_with_Save_Check(window);
}

// A full-screen presentation of the capture's movie file gets each new part into the copy it plays,
// two seconds after the timeline; the timeline's own movie gets it once.
TEST_F(CapturedMovieTest, AFullScreenCopyOfTheMovieGetsEachPartOnce)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), true};
    const std::optional<FSRef> reference = capturePackageReference(package_.string());
    ASSERT_TRUE(reference);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&*reference);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(addPart(window, *reference, 1), 1);
    QTMovie& own = *Class_TiLi(window)->Get_Source_Movie_Class()->qt_movie;
    const auto file = static_cast<CFStringRef>(own.attributeForKey(QTMovieFileNameAttribute));
    ASSERT_NE(file, nullptr);

    // The movie a presentation plays: its private copy of the presented one.
    const auto playing = [](WindowRef presentation) { return Movie_Display_State_of_Window(presentation)->qt_Movie_MD.get(); };
    WindowRef presentation = FULL_SCREEN__Present_Movie(&own, nullptr, 0);
    ASSERT_NE(presentation, nullptr);
    ASSERT_EQ(addPart(window, *reference, 2), 1);
    EXPECT_TRUE(testsupport::runUntil([&] { return seconds(playing(presentation)->duration()) > lengths_[0] + 0.1; }, 6.0));
    EXPECT_NEAR(seconds(own.duration()), lengths_[0] + lengths_[1], 0.002) << "the timeline's own movie, once";
    // The copy was made of the movie in memory: its length may differ by one picture (25 a second).
    EXPECT_NEAR(seconds(playing(presentation)->duration()), seconds(own.duration()), 0.041) << "its copy, once";
    KQExitFullScreenMode();

    const auto copy = CFRef<QTMovie*>::retain(QTMovie::movieWithURL(captureFileURL(CFStringToUTF8(file), false).get()));
    ASSERT_TRUE(copy);
    ASSERT_NEAR(seconds(copy->duration()), lengths_[0] + lengths_[1], 0.002);
    presentation = FULL_SCREEN__Present_Movie(copy.get(), nullptr, 0);
    ASSERT_NE(presentation, nullptr);
    ASSERT_EQ(addPart(window, *reference, 3), 1);
    QTMovie* shown = playing(presentation);
    EXPECT_TRUE(testsupport::runUntil([&] { return seconds(shown->duration()) > lengths_[0] + lengths_[1] + 0.1; }, 6.0));
    EXPECT_NEAR(seconds(shown->duration()), seconds(own.duration()), 0.002);
    EXPECT_EQ(firstVideoTrackSize(shown->quickTimeMovie()).width, firstVideoTrackSize(own.quickTimeMovie()).width);
    KQExitFullScreenMode();
    closeLeavingTheCapture(window);
}


// A presentation begun after the timeline took a part plays a copy that holds the part already:
// the part's delayed hand-over leaves it so, and only the later parts reach it.
TEST_F(CapturedMovieTest, APresentationBegunAfterAPartGetsOnlyTheLaterParts)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), true};
    const std::optional<FSRef> reference = capturePackageReference(package_.string());
    ASSERT_TRUE(reference);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&*reference);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(addPart(window, *reference, 1), 1);
    QTMovie& own = *Class_TiLi(window)->Get_Source_Movie_Class()->qt_movie;
    WindowRef presentation = FULL_SCREEN__Present_Movie(&own, nullptr, 0);
    ASSERT_NE(presentation, nullptr);
    QTMovie* shown = Movie_Display_State_of_Window(presentation)->qt_Movie_MD.get();
    EXPECT_NEAR(seconds(shown->duration()), lengths_[0], 0.041) << "the copy holds the first part";
    ASSERT_NO_FATAL_FAILURE(addSecondPartAndWaitForItsHandOver(window, *reference, *shown));
    EXPECT_NEAR(seconds(shown->duration()), lengths_[0] + lengths_[1], 0.041) << "each part once";
    KQExitFullScreenMode();
    closeLeavingTheCapture(window);
}

// The parts a capture's timeline took just before the capture ended and the timeline closed are
// handed to no presentation of the capture opened next, whose timeline window may take the closed
// one's place in memory.
TEST_F(CapturedMovieTest, AClosedTimelinesPartsReachNoPresentationOfTheNextCapture)
{
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), true};
    {
        NSAutoreleasePool pool;   // drained, as after the event that closes the window
        const std::optional<FSRef> closedReference = capturePackageReference(package_.string());
        ASSERT_TRUE(closedReference);
        WindowRef closed = CAPTURE_HD__Prepare_Empty_Timeline(&*closedReference);
        ASSERT_NE(closed, nullptr);
        for (int n = 1; n <= recordedParts_; ++n)
            ASSERT_EQ(addPart(closed, *closedReference, n), 1) << "part " << n;
        CAPTURE_HD__Capture_Completed__MAIN(&*closedReference, closed);
        TIMELINE__Close_Window_with_Save_Check(closed);
    }

    package_ = folder_.path() / "Next.WQpkg";
    ASSERT_NO_FATAL_FAILURE(makePackage(package_));
    const std::optional<FSRef> reference = capturePackageReference(package_.string());
    ASSERT_TRUE(reference);
    WindowRef window = CAPTURE_HD__Prepare_Empty_Timeline(&*reference);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(addPart(window, *reference, 1), 1);
    QTMovie& own = *Class_TiLi(window)->Get_Source_Movie_Class()->qt_movie;
    WindowRef presentation = FULL_SCREEN__Present_Movie(&own, nullptr, 0);
    ASSERT_NE(presentation, nullptr);
    QTMovie* shown = Movie_Display_State_of_Window(presentation)->qt_Movie_MD.get();
    ASSERT_NO_FATAL_FAILURE(addSecondPartAndWaitForItsHandOver(window, *reference, *shown));
    EXPECT_NEAR(seconds(shown->duration()), lengths_[0] + lengths_[1], 0.041) << "the next capture's two parts only";
    EXPECT_NEAR(seconds(own.duration()), lengths_[0] + lengths_[1], 0.002);
    KQExitFullScreenMode();
    TIMELINE__Close_Window_with_Save_Check(window);
}

}  // namespace
