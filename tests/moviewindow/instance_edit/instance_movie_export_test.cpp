// Exporting selected instances as movie files: names, cuts, the jobs the export queue receives and
// the overwrite question. The queue launches nothing; the export list is a private one.
#include "moviewindow/instance_edit/instance_movie_export.h"

#include "drawing/kq_drawing.h"
#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_queue.h"
#include "tests/movie/quiet_export_environment.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/cf/url.h"
#include "platform/media/qtmovie.h"
#include "platform/media/reference_movie.h"
#include "platform/media/still_frame.h"
#include "platform/media/export/test_pattern_writer.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "support/environment.h"
#include "support/timed_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Controller = KQInstanceMovieExportController;

TEST(InstanceMovieExportNames, SanitisedNamesArePlainAndShort)
{
    const std::string x300(300, 'x');
    std::string accented300;
    for (int i = 0; i < 300; ++i)
        accented300 += "\xC3\xA9";   // é, two bytes
    struct Case {
        std::string base, extension, expected;
    } cases[] = {
        {"A/B: test", "mov", "AB test.mov"},
        {"../../etc/passwd", "mov", "....etcpasswd.mov"},
        {"a\x01\x1f\x7f\r\n\tb", "mov", "ab.mov"},
        {"&;!~\"'\\name", "m/ov", "name.mov"},
        {x300, "mov", std::string(250, 'x') + ".mov"},
        {std::string(250, 'x'), "mov", std::string(250, 'x') + ".mov"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Controller::sanitiseBaseName(c.base, c.extension), c.expected) << c.base;

    const std::string accented = Controller::sanitiseBaseName(accented300, "mov");
    EXPECT_LE(accented.size(), 254u);
    EXPECT_EQ(accented.substr(accented.size() - 4), ".mov");
    EXPECT_EQ(accented.substr(0, 2), "\xC3\xA9");
    EXPECT_EQ(accented[accented.size() - 5], '\xA9') << "no character is cut in half";
}

TEST(InstanceMovieExportNames, BaseNameOfInstance)
{
    const std::vector<KQExportLabel> labels{{"Result", "Goal"}, {"", "Fast"}};
    struct Case {
        UInt32 position;
        bool withLabels;
        std::string expected;
    } cases[] = {
        {3, true, "Attack_0003_Result>Goal_Fast"},
        {3, false, "Attack_0003"},
        {7, false, "Attack_0007"},
        {12345, false, "Attack_12345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Controller::fileBaseNameForInstance("Attack", c.position, labels, c.withLabels), c.expected);
}

TEST(InstanceMovieExportNames, SubfoldersOfRowNamesStayInside)
{
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Attack", "Attack"}, {"../../x", "....x"}, {"a/b\n", "ab"}, {"..", std::nullopt},
        {".", std::nullopt}, {"/", std::nullopt}, {"", std::nullopt}, {std::string(300, 'r'), std::string(254, 'r')},
    };
    for (const auto& [row, expected] : cases)
        EXPECT_EQ(Controller::subfolderForRowName(row), expected) << row;
}

std::vector<KQExportRow> threeRows()
{
    return {
        {"Attack", {{1, 2, true, {{"Result", "Goal"}}}, {5, 1, false, {}}, {8, 3, true, {}}}},
        {"Defence", {{2, 1, false, {}}}},
        {"A/B", {{10, 0.5, true, {{"", "Fast"}}}}},
    };
}

TEST(InstanceMovieExportList, MoviesPerInstanceFollowRowsThenInstances)
{
    Controller controller(nullptr, nullptr);
    controller.granularity = 1;
    controller.setShouldAddLabelsToFileNames(true);
    const auto movies = controller.makeExportMoviesFromRows(threeRows());
    ASSERT_EQ(movies.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Attack", "Attack_0001_Result>Goal.mov"}, {"Attack", "Attack_0003.mov"}, {"A/B", "AB_0001_Fast.mov"}};
    const std::vector<KQMovieCut> cuts{{1, 2}, {8, 3}, {10, 0.5}};
    for (size_t i = 0; i < movies.size(); ++i) {
        EXPECT_EQ(movies[i].instanceName, expected[i].first);
        EXPECT_EQ(movies[i].fileName, expected[i].second);
        EXPECT_EQ(movies[i].movieCuts, std::vector<KQMovieCut>{cuts[i]});
    }
}

TEST(InstanceMovieExportList, MoviesPerRowJoinSelectedInstancesAndIgnoreLabels)
{
    Controller controller(nullptr, nullptr);
    controller.granularity = 0;
    controller.setShouldAddLabelsToFileNames(true);
    EXPECT_FALSE(controller.shouldAddLabelsToFileNames());
    const auto movies = controller.makeExportMoviesFromRows(threeRows());
    ASSERT_EQ(movies.size(), 2u) << "a row without selected instances makes no movie";
    EXPECT_EQ(movies[0].fileName, "Attack.mov");
    EXPECT_EQ(movies[0].movieCuts, (std::vector<KQMovieCut>{{1, 2}, {8, 3}}));
    EXPECT_TRUE(movies[0].instanceName.empty());
    EXPECT_EQ(movies[1].fileName, "AB.mov");

    controller.granularity = 2;
    EXPECT_TRUE(controller.makeExportMoviesFromRows(threeRows()).empty());
}

class InstanceMovieExportTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-instances-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        suiteFolder_ = pattern;
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(suiteFolder_ + "/source.mov", {32, 32, 10, 30}));
    }
    static void TearDownTestSuite() { fs::remove_all(suiteFolder_); }

    InstanceMovieExportTest()
    {
        ExportQueueEnvironment environment = quietExportEnvironment(100, [this](const std::string&, const std::vector<std::string>& arguments, SInt32) {
            launched.push_back(arguments);
            auto task = KQTask::task();
            task->setLaunched(true);
            tasks.push_back(task);
            return task;
        });
        queue_ = std::make_unique<clipwright_controller_WX>(std::move(environment), &list);
        folder_ = suiteFolder_ + "/out-" + std::to_string(++count_);
        fs::create_directories(folder_);
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("InstanceMovieExport.overwriteExistingFiles"));
    }
    // An export's end message is posted to the run loop: it is shown here, never in the next test.
    ~InstanceMovieExportTest() override { platform::eventPump().processPendingEvents(); }

    CFRef<QTMovie*> source()
    {
        auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(suiteFolder_ + "/source.mov"));
        auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
        return CFRef<QTMovie*>::retain(QTMovie::movieWithURL(url.get()));
    }

    Controller controller() { return Controller(queue_.get(), &list); }

    std::vector<std::string> jobExportPaths() const
    {
        std::vector<std::string> paths;
        for (const ExportJob& job : queue_->export_list())
            if (job.kind() == ExportJob::Kind::movieExport)
                paths.push_back(*job.export_path);
        return paths;
    }

    // By the file name of each named movie of the folder that the export queue has, the movie it
    // writes there from: of a job waiting, or of the one launched.
    std::map<std::string, std::string> queuedSources(const std::vector<std::string>& names) const
    {
        std::map<std::string, std::string> sources;
        for (const ExportJob& job : queue_->export_list())
            if (job.kind() == ExportJob::Kind::movieExport)
                sources[fs::path(*job.export_path).filename().string()] = *job.movie_path;
        for (const auto& arguments : launched)
            for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
                for (const std::string& name : names)
                    if (arguments[i + 1] == folder_ + "/" + name && !sources.count(name))
                        sources[name] = arguments[i];
        return sources;
    }

    static std::string contents(const std::string& path)
    {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    NSWindowController_mutliple_progress_WX list;
    std::unique_ptr<clipwright_controller_WX> queue_;
    std::vector<std::vector<std::string>> launched;
    std::vector<std::shared_ptr<KQTask>> tasks;
    std::string folder_;
    static inline std::string suiteFolder_;
    static inline int count_ = 0;
};

TEST_F(InstanceMovieExportTest, StandaloneMoviesAreQueuedFromMoviesOfTheirCuts)
{
    Controller exporter = controller();
    exporter.flatten = true;
    const std::vector<KQExportMovieFile> movies{{"", "Attack.mov", {{0.5, 1}, {2, 0}}}, {"", "Defence.mov", {{1, 1}}}};
    auto movie = source();
    ASSERT_TRUE(movie);
    exporter.writeMovies(movies, movie.get(), folder_);

    std::vector<std::string> expected{folder_ + "/Attack.mov", folder_ + "/Defence.mov"};
    std::vector<std::string> queued = jobExportPaths();
    for (const auto& arguments : launched)
        for (const auto& path : expected)
            if (std::find(arguments.begin(), arguments.end(), path) != arguments.end() &&
                std::find(queued.begin(), queued.end(), path) == queued.end())
                queued.push_back(path);
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ(queued, expected);
    for (const ExportJob& job : queue_->export_list()) {
        if (job.kind() != ExportJob::Kind::movieExport)
            continue;
        EXPECT_TRUE(fs::exists(*job.movie_path)) << "the queued source is a written movie of the cuts";
        EXPECT_NE(fs::path(*job.movie_path).parent_path(), fs::path(folder_));
    }
    EXPECT_FALSE(fs::exists(folder_ + "/Attack.mov")) << "the helper writes the stand-alone movie";

    std::string madeFolder;
    for (const auto& arguments : launched)
        for (const auto& argument : arguments)
            if (argument.find("quillmatch-instances-") != std::string::npos && argument.find(folder_) == std::string::npos)
                madeFolder = fs::path(argument).parent_path().string();
    ASSERT_FALSE(madeFolder.empty());
    for (size_t done = 0; done < 2; ++done) {
        ASSERT_EQ(tasks.size(), done + 1);
        auto task = tasks.back();
        task->setLaunched(false);
        task->exportCompleted(0);
        testsupport::runUntil([&] { return queue_->export_task() != task; }, 2.0);
        EXPECT_EQ(fs::exists(madeFolder), done == 0) << "the private folder goes after the last movie";
    }
}

// The archive of a drawing of the source's pictures (32 x 32, so the drawing is 100 x 32, the least
// width) with a red box over their left half, shown from the start for a second, as an instance
// keeps its drawing.
CFRef<CFDataRef> leftHalfForASecond()
{
    const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    drawing->setSize(CGSizeMake(32, 32));
    drawing->setDuration(3);
    timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(0, 0, 50, 32), 1, 0, 0).get(), 0, 1);
    return CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(drawing.get(), nullptr));
}

// Whether the movie at path shows the red box at the time (seconds).
bool showsTheBox(const std::string& path, double seconds)
{
    Movie movie = nullptr;
    if (NewMovieFromPath(path, &movie) != noErr || !movie)
        return false;
    const platform::media::StillFrame picture = platform::media::MoviePictureAtTime(
        movie, static_cast<TimeValue>(seconds * GetMovieTimeScale(movie)), 32, 32);
    DisposeMovie(movie);
    const UInt32 pixel = picture.pixel(8, 16);
    return ((pixel >> 16) & 0xFF) > 180 && ((pixel >> 8) & 0xFF) < 90 && (pixel & 0xFF) < 90;
}

// A stand-alone movie whose cuts carry drawings is queued from a movie of its cuts with the drawings
// burnt in, each over its own cut; a movie without drawings still from a reference movie.
TEST_F(InstanceMovieExportTest, DrawnCutsAreQueuedWithTheirDrawingsBurntIn)
{
    Controller exporter = controller();
    exporter.flatten = true;
    const auto drawing = leftHalfForASecond();
    const std::vector<KQExportMovieFile> movies{{"", "Drawn.mov", {{0.2, 1.5}, {1.0, 1.5, drawing}}},
                                                {"", "Plain.mov", {{1, 1}}}};
    auto movie = source();
    ASSERT_TRUE(movie);
    exporter.writeMovies(movies, movie.get(), folder_);
    std::map<std::string, std::string> sources = queuedSources({"Drawn.mov", "Plain.mov"});
    ASSERT_EQ(sources.size(), 2u);
    const std::string drawn = sources["Drawn.mov"];
    EXPECT_FALSE(platform::media::IsReferenceMovieFile(drawn)) << "the burnt-in cuts are a movie of their own";
    EXPECT_FALSE(showsTheBox(drawn, 0.5)) << "the first cut has no drawing";
    EXPECT_TRUE(showsTheBox(drawn, 1.8)) << "the second cut's drawing from where that cut begins";
    EXPECT_FALSE(showsTheBox(drawn, 2.8)) << "for a second only";
    EXPECT_TRUE(platform::media::IsReferenceMovieFile(sources["Plain.mov"]));
    EXPECT_FALSE(list.rows().back().failed);

    // Once the movies are written, the burnt-in movie goes with its temporary folder.
    while (!tasks.empty() && queue_->export_task() == tasks.back()) {
        auto task = tasks.back();
        task->setLaunched(false);
        task->exportCompleted(0);
        testsupport::runUntil([&] { return queue_->export_task() != task; }, 2.0);
    }
    EXPECT_FALSE(fs::exists(drawn));
    EXPECT_FALSE(fs::exists(fs::path(drawn).parent_path()));
}

// A box drawn on the timeline's own movie from 1.2 s to 1.8 s is burnt into the exported pictures
// of the selected instances it shows in, at its times within them, and into no other picture: per
// instance and per row.
TEST_F(InstanceMovieExportTest, TheTimelinesDrawingIsBurntIntoTheInstancesItShowsIn)
{
    Time_Line__ timeline;
    timeline.Add_Row();
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Attack"));
    timeline.Set_Row_Name_cf(1, name.get(), 1);
    for (const auto& [start, end] : {std::pair{0.2, 1.0}, {1.0, 2.4}, {1.5, 2.4}, {1.8, 2.4}})
        timeline.Get_instance_struct_Handle(1, timeline.Add_Instance(1, start, end, 0, 0))->selected = 1;
    const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    drawing->setSize(CGSizeMake(32, 32));
    drawing->setDuration(3);
    timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(0, 0, 50, 32), 1, 0, 0).get(), 1.2, 0.6);
    timeline.setDrawing(drawing.get());

    struct Case {
        SInt32 granularity;
        std::string movie;
        std::vector<double> boxAt, plainAt;   // seconds of the exported movie
    };
    const Case cases[] = {
        {1, "Attack_0001.mov", {}, {0.1, 0.5}},
        {1, "Attack_0002.mov", {0.3, 0.5, 0.7}, {0.1, 1.1, 1.3}},
        {1, "Attack_0003.mov", {0.1}, {0.5, 0.8}},
        {1, "Attack_0004.mov", {}, {0.1, 0.3}},
        {0, "Attack.mov", {1.1, 1.3, 2.3}, {0.5, 0.9, 1.9, 2.7, 3.3}},
    };
    Controller exporter = controller();
    exporter.flatten = true;
    exporter.setShouldAddLabelsToFileNames(false);
    auto movie = source();
    ASSERT_TRUE(movie);
    std::vector<KQExportMovieFile> movies;
    for (const SInt32 granularity : {1, 0}) {
        exporter.granularity = granularity;
        for (KQExportMovieFile& made : exporter.makeExportMoviesFromRows(Controller::rowsOfTimeline(timeline)))
            movies.push_back(std::move(made));
    }
    exporter.writeMovies(movies, movie.get(), folder_);
    std::vector<std::string> names;
    for (const Case& c : cases)
        names.push_back(c.movie);
    std::map<std::string, std::string> sources = queuedSources(names);
    for (const Case& c : cases) {
        ASSERT_TRUE(sources.count(c.movie)) << c.movie;
        const std::string& written = sources[c.movie];
        EXPECT_EQ(platform::media::IsReferenceMovieFile(written), c.boxAt.empty()) << c.movie << ": burnt only where drawn";
        for (const double at : c.boxAt)
            EXPECT_TRUE(showsTheBox(written, at)) << c.movie << " at " << at;
        for (const double at : c.plainAt)
            EXPECT_FALSE(showsTheBox(written, at)) << c.movie << " at " << at;
    }
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 1) << "the timeline's drawing is left as it was";
    EXPECT_FALSE(timeline.Get_instance_struct_Handle(1, 2)->hasDrawing()) << "nor are the instances";

    while (!tasks.empty() && queue_->export_task() == tasks.back()) {
        auto task = tasks.back();
        task->setLaunched(false);
        task->exportCompleted(0);
        testsupport::runUntil([&] { return queue_->export_task() != task; }, 2.0);
    }
}

// Brackwater's stand-alone movies are written at once with their drawings burnt in.
TEST_F(InstanceMovieExportTest, BrackwaterMoviesBurnTheirDrawingsIn)
{
    Controller exporter = controller();
    auto movie = source();
    ASSERT_TRUE(movie);
    EXPECT_EQ(exporter.writeBrackwaterMovies({{"Attack", "Attack_0001.mov", {{0.5, 1.5, leftHalfForASecond()}}}},
                                             movie.get(), folder_),
              1);
    EXPECT_TRUE(showsTheBox(folder_ + "/Attack/Attack_0001.mov", 0.5));
    EXPECT_FALSE(showsTheBox(folder_ + "/Attack/Attack_0001.mov", 1.3));
}

TEST_F(InstanceMovieExportTest, ReferenceMoviesAreWrittenDirectly)
{
    Controller exporter = controller();
    exporter.flatten = false;
    auto movie = source();
    ASSERT_TRUE(movie);
    exporter.writeMovies({{"", "Row.mov", {{0.5, 1}, {1.5, 1}}}}, movie.get(), folder_);
    EXPECT_TRUE(jobExportPaths().empty());
    EXPECT_TRUE(launched.empty());
    ASSERT_TRUE(fs::exists(folder_ + "/Row.mov"));
    auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder_ + "/Row.mov")).get(), kCFURLPOSIXPathStyle, false));
    auto written = CFRef<QTMovie*>::retain(QTMovie::movieWithURL(url.get()));
    ASSERT_TRUE(written);
    const QTTime duration = written->duration();
    EXPECT_NEAR(double(duration.timeValue) / duration.timeScale, 2.0, 0.11);
}

// A cut takes whole pictures (ten a second): from the start of the one shown at its start to the
// end of the one shown at its end.
TEST_F(InstanceMovieExportTest, CutsTakeTheWholePicturesShownAtTheirEnds)
{
    Controller exporter = controller();
    exporter.flatten = false;
    auto movie = source();
    ASSERT_TRUE(movie);
    struct Case {
        KQMovieCut cut;
        double seconds;
    } cases[] = {{{0.55, 1.0}, 1.1}, {{0.5, 1.0}, 1.0}, {{0.52, 0.02}, 0.1}, {{0.95, 0.1}, 0.2}};
    int count = 0;
    for (const Case& c : cases) {
        const std::string name = "Cut" + std::to_string(++count) + ".mov";
        exporter.writeMovies({{"", name, {c.cut}}}, movie.get(), folder_);
        auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
            nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder_ + "/" + name)).get(), kCFURLPOSIXPathStyle, false));
        auto written = CFRef<QTMovie*>::retain(QTMovie::movieWithURL(url.get()));
        ASSERT_TRUE(written) << name;
        const QTTime duration = written->duration();
        EXPECT_NEAR(double(duration.timeValue) / duration.timeScale, c.seconds, 0.001) << c.cut.start << " + " << c.cut.duration;
    }
}

TEST_F(InstanceMovieExportTest, BrackwaterMoviesGoIntoRowSubfoldersNowhereElse)
{
    Controller exporter = controller();
    auto movie = source();
    ASSERT_TRUE(movie);
    const std::vector<KQExportMovieFile> movies{
        {"Attack", "Attack_0001.mov", {{0.5, 1}}}, {"..", "up.mov", {{0.5, 1}}}, {"../out", "out.mov", {{1, 1}}}};
    EXPECT_EQ(exporter.writeBrackwaterMovies(movies, movie.get(), folder_), 2);
    EXPECT_TRUE(fs::exists(folder_ + "/Attack/Attack_0001.mov"));
    EXPECT_TRUE(fs::exists(folder_ + "/..out/out.mov"));
    EXPECT_FALSE(fs::exists(folder_ + "/up.mov"));
    EXPECT_FALSE(fs::exists(fs::path(folder_).parent_path() / "up.mov"));
    EXPECT_TRUE(jobExportPaths().empty()) << "written at once, not queued";
}

TEST_F(InstanceMovieExportTest, OverwriteQuestionDecidesTheFolder)
{
    std::ofstream(folder_ + "/Attack_0001.mov") << "old";
    const std::string other = folder_ + "-other";
    fs::create_directories(other);
    struct Case {
        int answer;            // Overwrite, Choose different export folder, Cancel
        bool goesOn;
        std::string folder;
    } cases[] = {{2, false, ""}, {0, true, folder_}, {1, true, other}};
    const std::vector<KQExportRow> rows{{"Attack", {{1, 2, true, {}}}}};
    for (const Case& c : cases) {
        auto& prompts = testsupport::scriptedPrompts();
        prompts.queueOpenPanelAnswer({true, folder_});
        prompts.queueAnswer(c.answer);
        if (c.answer == 1)
            prompts.queueOpenPanelAnswer({true, other});
        Controller exporter = controller();
        exporter.setShouldAddLabelsToFileNames(false);
        std::string folder;
        std::vector<KQExportMovieFile> movies;
        EXPECT_EQ(exporter.getExportDirectory(folder, movies, rows), c.goesOn) << c.answer;
        EXPECT_EQ(folder, c.folder) << c.answer;
        EXPECT_EQ(contents(folder_ + "/Attack_0001.mov"), "old");
    }
    EXPECT_TRUE(jobExportPaths().empty());
    fs::remove_all(other);
}

// The folder panel starts in the folder remembered under the shared key while it exists, and
// the folder it closed in is remembered whatever the button.
TEST_F(InstanceMovieExportTest, FolderPanelStartsInTheRememberedFolderAndRemembersItsOwn)
{
    const std::string gone = folder_ + "-gone";
    const std::string browsed = folder_ + "-browsed";
    fs::create_directories(browsed);
    struct Case {
        std::string remembered;
        bool confirmed;
        std::string shownFirst;
    } cases[] = {{folder_, false, folder_}, {gone, false, ""}, {folder_, true, folder_}};
    const std::vector<KQExportRow> rows{{"Attack", {{1, 2, true, {}}}}};
    auto* defaults = NSUserDefaults::standardUserDefaults();
    auto& prompts = testsupport::scriptedPrompts();
    for (const Case& c : cases) {
        defaults->setObject_forKey(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.remembered)).get(),
                                   KQLocalNavigationLocation1Key);
        prompts.reset();
        prompts.queueOpenPanelAnswer({c.confirmed, c.confirmed ? browsed : "", {}, browsed});
        Controller exporter = controller();
        std::string folder;
        std::vector<KQExportMovieFile> movies;
        EXPECT_EQ(exporter.getExportDirectory(folder, movies, rows), c.confirmed);
        ASSERT_EQ(prompts.shownOpenPanels().size(), 1u);
        EXPECT_EQ(prompts.shownOpenPanels()[0].request.directory, c.shownFirst) << c.remembered;
        const auto stored = static_cast<CFStringRef>(defaults->objectForKey(KQLocalNavigationLocation1Key));
        EXPECT_EQ(CFStringToUTF8(stored), browsed) << c.remembered;
    }
    prompts.reset();
    defaults->removeObjectForKey(KQLocalNavigationLocation1Key);
    fs::remove_all(browsed);
}

TEST_F(InstanceMovieExportTest, StoredOverwriteOptionAsksNoMore)
{
    const SInt32 chooseOther = 2;
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &chooseOther));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), CFSTR("InstanceMovieExport.overwriteExistingFiles"));
    EXPECT_EQ(controller().askUserForOverwriteOption(), kChooseOtherFolder);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("InstanceMovieExport.overwriteExistingFiles"));
}

TEST_F(InstanceMovieExportTest, OverwriteAnswerIsKeptWhenNotToBeAskedAgain)
{
    std::ofstream(folder_ + "/Attack_0001.mov") << "old";
    platform::AccessoryView ticked(1);
    ticked[0].choice = 1;
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueOpenPanelAnswer({true, folder_});
    prompts.queueAnswer(0);   // Overwrite
    prompts.queueAccessoryValues(ticked);
    std::string folder;
    std::vector<KQExportMovieFile> movies;
    EXPECT_TRUE(controller().getExportDirectory(folder, movies, {{"Attack", {{1, 2, true, {}}}}}));
    EXPECT_EQ(controller().askUserForOverwriteOption(), kOverwrite);
    EXPECT_EQ(controller().overwriteOption(), kOverwrite);
    EXPECT_EQ(prompts.shown().size(), 1u);
}

// The options chosen in the folder panel's view make the movies, and are what the panel shows
// next time.
TEST_F(InstanceMovieExportTest, PanelOptionsDecideTheMoviesAndAreKept)
{
    struct Case {
        int kind, per, labels;   // entries: stand-alone / reference; instance / row; check box
        bool flatten;
        std::vector<std::string> files;
    } cases[] = {
        {1, 1, 1, false, {"Attack.mov", "AB.mov"}},
        {0, 0, 1, true, {"Attack_0001_Result>Goal.mov", "Attack_0003.mov", "AB_0001_Fast.mov"}},
        {0, 0, 0, true, {"Attack_0001.mov", "Attack_0003.mov", "AB_0001.mov"}},
    };
    auto& prompts = testsupport::scriptedPrompts();
    for (const Case& c : cases) {
        Controller shown = controller();
        shown.loadOptionsFromUserDefaults();
        platform::AccessoryView values = shown.optionsView();
        values[0].choice = c.kind;
        values[1].choice = c.per;
        values[2].choice = c.labels;
        prompts.queueOpenPanelAnswer({true, folder_, values});
        Controller exporter = controller();
        exporter.loadOptionsFromUserDefaults();
        std::string folder;
        std::vector<KQExportMovieFile> movies;
        ASSERT_TRUE(exporter.getExportDirectory(folder, movies, threeRows()));
        EXPECT_EQ(exporter.flatten, c.flatten);
        std::vector<std::string> names;
        for (const auto& movie : movies)
            names.push_back(movie.fileName);
        EXPECT_EQ(names, c.files);

        Controller next = controller();
        next.loadOptionsFromUserDefaults();
        const platform::AccessoryView kept = next.optionsView();
        EXPECT_EQ((std::vector<int>{kept[0].choice, kept[1].choice, kept[2].choice}), (std::vector<int>{c.kind, c.per, c.labels}));
        EXPECT_EQ(kept[2].enabledIn(kept), c.per == 0) << "labels only for movies per instance";
    }
    EXPECT_EQ(prompts.unexpectedCount(), 0);

    Controller exporter = controller();
    auto movie = source();
    ASSERT_TRUE(movie);
    const std::vector<KQExportMovieFile> movies{{"Attack", "Attack_0001.mov", {{1, 1}}}, {"A/B", "AB_0001.mov", {{2, 0.5}}}};
    exporter.writeMovies(movies, movie.get(), folder_);
    EXPECT_EQ(jobExportPaths(), (std::vector<std::string>{folder_ + "/Attack_0001.mov", folder_ + "/AB_0001.mov"}));
}

// A failed or cancelled job ends the export: the private folder with the movies of the cuts goes,
// the user's folder stays, and the user is told how it ended.
TEST_F(InstanceMovieExportTest, FailedOrCancelledExportLeavesNoPrivateFiles)
{
    for (const bool cancel : {false, true}) {
        Controller exporter = controller();
        exporter.flatten = true;
        auto movie = source();
        ASSERT_TRUE(movie);
        launched.clear();
        tasks.clear();
        const UInt32 id = exporter.writeMovies({{"", "One.mov", {{0.5, 1}}}, {"", "Two.mov", {{1, 1}}}}, movie.get(), folder_);
        ASSERT_EQ(tasks.size(), 1u);
        const std::string madeFolder = fs::path(launched[0][0]).parent_path().string();
        ASSERT_TRUE(fs::exists(madeFolder));
        if (cancel) {
            list.cancel_progress(id);
            tasks[0]->setLaunched(false);
            tasks[0]->exportCompleted(-1);
        } else {
            tasks[0]->setLaunched(false);
            tasks[0]->exportCompleted(1);
            testsupport::runUntil([&] { return tasks.size() == 2; }, 2.0);
            ASSERT_EQ(tasks.size(), 2u);
            EXPECT_TRUE(fs::exists(launched[1][0])) << "the next job still has its movie";
            tasks[1]->setLaunched(false);
            tasks[1]->exportCompleted(0);
        }
        testsupport::runUntil([&] { return list.row(id)->complete && !fs::exists(madeFolder); }, 2.0);
        EXPECT_FALSE(fs::exists(madeFolder)) << cancel;
        EXPECT_TRUE(fs::exists(folder_)) << "the chosen folder is the user's";
        testsupport::runUntil([&] { return !testsupport::scriptedPrompts().shown().empty(); }, 2.0);
        ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
        const std::string told = testsupport::scriptedPrompts().shown().back().alert.messageText;
        EXPECT_NE(told.find(cancel ? "Cancelled" : "Export failed"), std::string::npos) << told;
        testsupport::scriptedPrompts().reset();
    }
}

TEST_F(InstanceMovieExportTest, ExportOfMoviesEndsWithTheCompletedMessage)
{
    Controller exporter = controller();
    exporter.flatten = false;
    auto movie = source();
    ASSERT_TRUE(movie);
    exporter.writeMovies({{"", "Row.mov", {{0.5, 1}}}}, movie.get(), folder_);
    testsupport::runUntil([&] { return !testsupport::scriptedPrompts().shown().empty(); }, 2.0);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_NE(testsupport::scriptedPrompts().shown()[0].alert.messageText.find("Export completed"), std::string::npos);
}

// The bundle's SyncDevices script runs once, after the last movie was written; without the script
// the export goes on.
TEST_F(InstanceMovieExportTest, SyncDevicesRunsOnceAfterTheLastMovie)
{
    const std::string resources = folder_ + "/resources";
    fs::create_directories(resources + "/scripts");
    auto movie = source();
    ASSERT_TRUE(movie);
    struct Case {
        bool script;
        std::string lastRow;   // no subfolder for "": that movie is not written
        size_t runs;
    } cases[] = {{false, "Defence", 0}, {true, "Defence", 1}, {true, "", 0}};
    for (const Case& c : cases) {
        if (c.script) {
            std::ofstream(resources + "/scripts/SyncDevices") << "#!/bin/sh\n";
            fs::permissions(resources + "/scripts/SyncDevices", fs::perms::owner_all);
        }
        auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(resources));
        auto* bundle = new NSBundle(path.get());
        NSBundle::setMainBundle(bundle);
        CFRelease(bundle);
        std::vector<std::pair<std::string, std::vector<std::string>>> started;
        Controller exporter = controller();
        exporter.setScriptLauncher([&](const std::string& program, const std::vector<std::string>& arguments) {
            started.emplace_back(program, arguments);
            return true;
        });
        const std::string out = folder_ + "/brackwater-" + std::to_string(c.script) + c.lastRow;
        const UInt32 id = list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(out, out, {}, false, true);
        const SInt32 written = exporter.writeBrackwaterMovies(
            {{"Attack", "Attack_0001.mov", {{0.5, 1}}}, {c.lastRow, "Last_0001.mov", {{1, 1}}}}, movie.get(), out, id);
        NSBundle::setMainBundle(nullptr);
        EXPECT_EQ(written, c.lastRow.empty() ? 1 : 2);
        EXPECT_EQ(list.row(id)->failed, c.lastRow.empty());
        ASSERT_EQ(started.size(), c.runs);
        if (c.runs) {
            EXPECT_EQ(started[0].first, resources + "/scripts/SyncDevices");
            EXPECT_EQ(started[0].second, std::vector<std::string>{out});
        }
    }
}

}  // namespace
