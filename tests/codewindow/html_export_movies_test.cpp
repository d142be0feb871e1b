// Button movies of the live HTML export: digest names, the movies that buttons with instance sets
// get, the export queue's jobs under one export id, and the wait for that id's end or cancel.
#include "../timeline/movie_timeline_fixture.h"

#include "codewindow/html_export_movies.h"
#include "scripting/script_run.h"
#include "codewindow/html_export.h"
#include "shown_code_window.h"
#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_options.h"
#include "moviemaking/export/export_queue.h"
#include "movie/movie_handles.h"
#include "movie/quiet_export_environment.h"
#include "platform/cf/digest.h"
#include "platform/cf/number.h"
#include "ui/notification_capturer.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace html_export_movies_test {

namespace fs = std::filesystem;

TEST(ButtonMovieNames, TheDigestFollowsTheInstancesAndTheirOrder)
{
    const KQScriptInstanceResult a{7, 1.5, 2.0}, b{7, 3.0, 4.25}, c{8, 1.5, 2.0};
    EXPECT_EQ(MD5HexDigest("<inst window=\"7\" start=\"1.500000\" end=\"2.000000\" />\n"),
              XBUniqueMD5ForScriptDataInstanceResults({a}));
    struct Case {
        std::vector<KQScriptInstanceResult> left, right;
        bool same;
    };
    const Case cases[] = {
        {{a, b}, {a, b}, true},
        {{a, b}, {b, a}, false},
        {{a}, {c}, false},
        {{a}, {a, a}, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.same, XBUniqueMD5ForScriptDataInstanceResults(test.left) ==
                                 XBUniqueMD5ForScriptDataInstanceResults(test.right));
}

// An export queue whose helpers start and never end, so that an export id stays open until the
// test ends it.
struct StalledExportQueue {
    StalledExportQueue()
    {
        auto stalled = [](const std::string& program, const std::vector<std::string>&, SInt32) {
            auto task = KQTask::task();
            task->setLaunchPath(program);
            task->setLaunched(true);
            return task;
        };
        queue = std::make_unique<clipwright_controller_WX>(quietExportEnvironment(100, stalled), &list);
    }

    NSWindowController_mutliple_progress_WX list;
    std::unique_ptr<clipwright_controller_WX> queue;
};

// The movie step over an open timeline whose source movie is a test card.
class ButtonMovies : public MovieTimelineTest {
protected:
    ButtonMovies() : MovieTimelineTest("button_movies")
    {
        const std::string card = std::string(QUILL_FIXTURES_DIR) + "/movies/testcard.mp4";
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(card));
        card_ = CFRef<QTMovie*>::adopt(QTMOVIE__Open_Movie_from_Disk(path.get(), false, false, false));
        timeline.Get_Source_Movie_Class()->qt_movie = card_;
        exporting_.moviesDir = (folder_ / "movies").string();
        exporting_.queue = stalled_.queue.get();
        exporting_.list = &list_;
        exporting_.exportId = XBMakeExportId(exporting_.moviesDir, exporting_.settings, &list_);
    }

    ~ButtonMovies() override { stalled_.queue.reset(); }

    // Runs the movie step on a background thread; end() is called on the main thread once every
    // export of the step has been queued, and the step's result is answered.
    std::optional<std::vector<KQCodeWindowHTMLExportedMovie>> run(std::size_t exports, const std::function<void()>& end)
    {
        std::optional<std::vector<KQCodeWindowHTMLExportedMovie>> result;
        std::atomic<bool> done = false;
        std::thread step([&] {
            result = XBExportMovies(exporting_, buttons_);
            done = true;
        });
        EXPECT_TRUE(testsupport::runUntil([&] { return done.load() || queuedExports().size() == exports; }, 30 * testsupport::kSlowdown));
        if (!done)
            end();
        if (!testsupport::runUntil([&] { return done.load(); }, 60 * testsupport::kSlowdown)) {
            ADD_FAILURE() << "the movie step did not end";
            list_.cancel_export(exporting_.exportId);   // releases its wait
            testsupport::runUntil([&] { return done.load(); });
        }
        step.join();
        return result;
    }

    std::vector<std::string> queuedExports() const
    {
        std::vector<std::string> targets;
        for (const ExportJob& job : queue_->export_list())
            if (job.kind() == ExportJob::Kind::movieExport && job.export_id == exporting_.exportId)
                targets.push_back(fs::path(*job.export_path).filename().string());
        return targets;
    }

    CFRef<QTMovie*> card_;
    StalledExportQueue stalled_;
    NSWindowController_mutliple_progress_WX& list_ = stalled_.list;
    std::unique_ptr<clipwright_controller_WX>& queue_ = stalled_.queue;
    KQCWHTMLMovieExport exporting_;
    std::vector<KQCWHTMLButtonMovie> buttons_;
};

TEST_F(ButtonMovies, ButtonsWithInstancesGetNamedMoviesAndACancelRemovesEveryNamedFile)
{
    ASSERT_NE(0u, exporting_.exportId);
    const std::vector<KQScriptInstanceResult> closed{{991, 1, 2}, {991, 5, 6}};
    buttons_ = {{{}, {}}, {closed, {}}, {closed, {}}, {{closed[1], closed[0]}, {}}};
    const std::string name = XBUniqueMD5ForScriptDataInstanceResults(closed);
    fs::create_directories(exporting_.moviesDir);
    std::ofstream(exporting_.moviesDir + "/" + name + ".mov") << "an earlier update's movie";

    const auto movies = run(1, [&] {
        EXPECT_EQ(std::vector<std::string>{XBUniqueMD5ForScriptDataInstanceResults(buttons_[3].instanceResults) + ".mov"},
                  queuedExports())
            << "timelines that are closed still give an export of the empty movie, when its file is missing";
        list_.cancel_export(exporting_.exportId);
    });

    EXPECT_FALSE(movies) << "a cancelled export id gives no movies";
    EXPECT_EQ("", buttons_[0].movieMD5) << "a button whose script selects nothing gets no movie";
    EXPECT_EQ(name, buttons_[1].movieMD5);
    EXPECT_EQ(buttons_[1].movieMD5, buttons_[2].movieMD5) << "the same instances share one name";
    EXPECT_NE(buttons_[1].movieMD5, buttons_[3].movieMD5) << "another order is another movie";
    EXPECT_TRUE(fs::is_empty(exporting_.moviesDir)) << "every file the update named goes, also one made earlier";
}

TEST_F(ButtonMovies, MoviesWhoseFilesExistAreNotExportedAgainAndTheStepWaitsForTheEndOfItsId)
{
    const std::vector<KQScriptInstanceResult> closed{{991, 1, 2}};
    buttons_ = {{closed, {}}, {{}, {}}};
    const std::string file = XBUniqueMD5ForScriptDataInstanceResults(closed) + ".mov";
    fs::create_directories(exporting_.moviesDir);
    std::ofstream(exporting_.moviesDir + "/" + file) << "an earlier update's movie";

    const auto movies = run(0, [] {});

    ASSERT_TRUE(movies);
    ASSERT_EQ(1u, movies->size());
    EXPECT_EQ(std::vector<std::string>{file}, movies->front().angleFilenames);
    EXPECT_TRUE(movies->front().chapterStartTimes.empty()) << "no open timeline holds the instance";
    EXPECT_TRUE(list_.row(exporting_.exportId)->complete) << "the step returns once its export id is over";
    EXPECT_TRUE(fs::exists(exporting_.moviesDir + "/" + file));
}

TEST_F(ButtonMovies, InstancesOfAnOpenTimelineGiveChaptersAndTheSourceGivesTheExtension)
{
    const long long open = timeline.window_unique_number();
    exporting_.settings.exporterType = 0;
    buttons_ = {{{{open, 1, 2}, {991, 0, 1}, {open, 3, 4.5}, {open, -1, 2}, {open, 6, 6}}, {}}};
    const std::string file = XBUniqueMD5ForScriptDataInstanceResults(buttons_[0].instanceResults) + ".mp4";
    fs::create_directories(exporting_.moviesDir);
    std::ofstream(exporting_.moviesDir + "/" + file) << "an earlier update's movie";

    testing::internal::CaptureStderr();
    const auto movies = run(0, [] {});
    const std::string refused = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(movies);
    ASSERT_EQ(1u, movies->size());
    EXPECT_EQ(std::vector<std::string>{file}, movies->front().angleFilenames);
    EXPECT_EQ((std::vector<double>{0, 1, 2.5, 2.5}), movies->front().chapterStartTimes)
        << "a closed timeline adds nothing; a negative start or an empty span adds a chapter but no segment";
    EXPECT_NE(refused.find("start >= 0.0"), std::string::npos);
    EXPECT_NE(refused.find("duration > 0.0"), std::string::npos);
}

// The export list's notices that end the update's export id, and those meant for other waiters.
TEST_F(ButtonMovies, OnlyTheEndOrCancelOfTheUpdatesIdReleasesTheWait)
{
    const UInt32 id = exporting_.exportId;
    const std::string folder = exporting_.moviesDir;
    struct Case {
        const char* what;
        const char* name;
        std::vector<std::pair<const char*, std::string>> keys;
        bool asObject;
        bool releases;
    };
    const Case cases[] = {
        {"the id's end", kExportTerminatedNotice, {{"path", folder}, {"export_id", ""}}, false, true},
        {"an end naming no id", kExportTerminatedNotice, {{"path", folder}}, false, true},
        {"the id's cancel", kExportCancelInfoNotice, {{"path", folder}, {"export_id", ""}}, true, true},
        {"an earlier id's end into the folder", kExportTerminatedNotice, {{"path", folder}, {"export_id", "earlier"}}, false, false},
        {"another folder's end", kExportTerminatedNotice, {{"path", folder + "2"}}, false, false},
        {"the queue's end of one job", kExportTerminatedNotice, {{"export_path", folder + "/a.mov"}}, false, false},
        {"another notice naming the folder", "com.ostrell.export_pause_info", {{"path", folder}}, true, false},
    };
    for (const Case& test : cases) {
        const std::unique_ptr<XBNotificationCapturer> capturer = XBExportEndCapturer(exporting_);
        auto info = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        for (const auto& [key, value] : test.keys) {
            auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
            if (std::string(key) == "export_id") {
                SInt64 number = value.empty() ? id : id - 1;
                CFDictionarySetValue(info.get(), name.get(), CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &number)).get());
            } else {
                CFDictionarySetValue(info.get(), name.get(), CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(value)).get());
            }
        }
        auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(test.name));
        NSNotificationCenter::defaultCenter()->postNotificationName(name.get(), test.asObject ? info.get() : nullptr,
                                                                    test.asObject ? nullptr : info.get());
        EXPECT_EQ(test.releases, capturer->hasCaptured()) << test.what;
    }
}

// The movie step over the built export program: the update waits for its export to end, or for
// its cancel, which removes the files it named.
class ButtonMoviesExported : public ButtonMovies {
protected:
    ButtonMoviesExported()
    {
        ExportQueueEnvironment environment = ExportQueueEnvironment::standard();
        environment.idleOfOneCore = [] { return 100.0; };
        environment.helperPath = [](const std::string& name) { return name == "Clipwright" ? CLIPWRIGHT_PROGRAM : ""; };
        queue_ = std::make_unique<clipwright_controller_WX>(std::move(environment), &list_);
        exporting_.queue = queue_.get();
    }
};

TEST_F(ButtonMoviesExported, TheWaitEndsWithTheExportOrItsCancel)
{
    const long long open = timeline.window_unique_number();
    struct Case {
        const char* what;
        KQScriptInstanceResult instance;
        bool cancel;
    };
    const Case cases[] = {{"exported", {open, 1, 2}, false}, {"cancelled", {open, 3, 4}, true}};
    std::vector<std::string> kept;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        exporting_.exportId = XBMakeExportId(exporting_.moviesDir, exporting_.settings, &list_);
        const std::string options = list_.get_compression_options_path_with_export_id(exporting_.exportId).value_or("");
        buttons_ = {{{test.instance}, {}}};
        const fs::path file = fs::path(exporting_.moviesDir) / (XBUniqueMD5ForScriptDataInstanceResults({test.instance}) + ".mov");

        const auto movies = run(1, [&] {
            if (test.cancel)
                list_.cancel_export(exporting_.exportId);
        });

        EXPECT_EQ(!test.cancel, movies.has_value());
        EXPECT_EQ(!test.cancel, fs::exists(file)) << "a cancel removes the files it named";
        if (!test.cancel) {
            EXPECT_TRUE(list_.row(exporting_.exportId)->complete);
            EXPECT_GT(fs::file_size(file), 0u);
            EXPECT_FALSE(fs::exists(options)) << "the ended id's options file goes";
            kept.push_back(file.filename().string());
        }
        for (const std::string& name : kept)
            EXPECT_TRUE(fs::exists(fs::path(exporting_.moviesDir) / name)) << "files of other updates stay";
    }
}

class ButtonMovieLinks : public ShownCodeWindow {
protected:
    ButtonMovieLinks() { fs::create_directories(folder_ / "movies"); }
    ~ButtonMovieLinks() override { fs::remove_all(folder_); }

    QJsonArray exportedButtons(bool reportLinks)
    {
        auto exporter = CFRef<XBCodeWindowHTMLExporter*>::adopt(new XBCodeWindowHTMLExporter);
        exporter->setExportQueue(stalled_.queue.get(), &stalled_.list);
        exporter->setUseCodeReportLinkFormat(reportLinks);
        exporter->beginExportingToDirectory(folder_.string());
        KQCWHTMLUpdate update;
        update.buttons = document_->p_codeButtons();
        bool finished = false;
        exporter->updateExport(update, [&] { finished = true; });
        EXPECT_TRUE(testsupport::runUntil([&] { return finished; }));
        exporter->stopExporting();
        std::ifstream in(folder_ / "codewindow.json", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        return QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())))
            .object()["buttons"].toArray();
    }

    // Runs "SHOW INSTANCES" as the button's script over a timeline (unique id 991) with one
    // instance from 10 to 12 s.
    static void showInstances(CWButton* button)
    {
        KQScriptTimeline timeline;
        timeline.unique_id = 991;
        timeline.end_time = 100;
        timeline.title = u"Match";
        timeline.rows = {{u"Goal", u"r1", {{u"i1", 10, 12, {}}}}};
        auto* script = static_cast<script_data_threads_WX*>(button->p_scriptData());
        script->setScript_code(CFSTR("SHOW INSTANCES"));
        script->set_values_and_copy();
        script->setTimelines({makeScriptTimeline(std::move(timeline))});
        script->executeScript();
    }

    StalledExportQueue stalled_;
    const fs::path folder_ = fs::temp_directory_path() / ("qm_button_movie_links_" + std::to_string(getpid()));
};

TEST_F(ButtonMovieLinks, AButtonShowingInstancesLinksTheMovieNamedByThem)
{
    CWButton* goals = addButton(CFSTR("Goals"), CWButtonType_Action, CGRectMake(10, 10, 100, 32));
    showInstances(goals);
    const std::vector<KQScriptInstanceResult> shown{{991, 10, 12}};
    ASSERT_EQ(shown, goals->p_scriptData()->result_instance_list()) << "the shown set, copied out of the run";
    addButton(CFSTR("Plain"), CWButtonType_Code, CGRectMake(10, 60, 100, 32));
    const std::string name = XBUniqueMD5ForScriptDataInstanceResults(shown);
    // The file exists, so the update exports nothing and ends at once.
    std::ofstream(folder_ / "movies" / (name + ".mov")) << "an earlier update's movie";

    struct Case {
        bool reportLinks;
        QJsonValue goals, plain;
    };
    const Case cases[] = {
        {false, QString::fromStdString("movies/" + name + ".mov"), QJsonValue::Null},
        {true, QString::fromStdString("codereport://playMovie/" + name), "codereport://noMovie"},
    };
    for (const Case& test : cases) {
        const QJsonArray buttons = exportedButtons(test.reportLinks);
        ASSERT_EQ(2, buttons.size());
        EXPECT_EQ(test.goals, buttons[0].toObject()["outputMovieURL"]) << test.reportLinks;
        EXPECT_EQ(test.plain, buttons[1].toObject()["outputMovieURL"]) << test.reportLinks;
    }
}

TEST_F(ButtonMovieLinks, OnlyAnActionButtonShowsAnInstanceSet)
{
    struct Case {
        CWButtonType type;
        bool shows;
    };
    for (const Case test : {Case{CWButtonType_Code, false}, Case{CWButtonType_Label, false}, Case{CWButtonType_Action, true}}) {
        CWButton* button = addButton(CFSTR("Goals"), CWButtonType_Code, CGRectMake(10, 10, 100, 32));
        button->setP_codeButtonType(test.type);
        showInstances(button);
        EXPECT_EQ(test.shows, !button->p_scriptData()->result_instance_list().empty()) << test.type;
        EXPECT_EQ(test.shows, button->p_scriptData()->script_errors().empty()) << test.type;
    }
}

}  // namespace html_export_movies_test
