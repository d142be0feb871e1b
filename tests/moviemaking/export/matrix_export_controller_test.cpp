// A publication's movies against the export information file of an earlier publication into the
// same folder: which are taken over, copied or removed, and the file written whole.
#include "moviemaking/export/matrix_export_controller.h"

#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_options.h"
#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"
#include "support/kill_at_steps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CFRef<CFArrayRef> times(double start, double end)
{
    const auto s = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &start));
    const auto e = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &end));
    const void* pair[] = {s.get(), e.get()};
    const auto range = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, pair, 2, &kCFTypeArrayCallBacks));
    const void* list[] = {range.get()};
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, list, 1, &kCFTypeArrayCallBacks));
}

CFRef<CFDataRef> settings(const char* bytes)
{
    return CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes), CFIndex(std::strlen(bytes))));
}

// What a movie holds; a field left empty is missing.
struct Content {
    SInt32 type = 0x4D345620;   // 'M4V '
    double start = 0, end = 10;
    std::string source = "/movies/game.mov";
    const char* settings = nullptr;
};

class MatrixExportController : public testing::Test {
protected:
    MatrixExportController()
    {
        folder_ = fs::temp_directory_path() / ("matrix-export-" + std::to_string(getpid()) + "-" + std::to_string(++count_));
        fs::create_directories(folder_);
        info_ = (folder_ / "info.plist").string();
    }
    ~MatrixExportController() override
    {
        std::error_code error;
        fs::remove_all(folder_, error);
    }

    void add(Matrix_export_controller_WX& controller, const std::string& name, const Content& c)
    {
        controller.add_movie_exporting_to_url_with_type_start_end_times_source_movie_url_settings(
            nullptr, (folder_ / name).string(), c.type, times(c.start, c.end).get(), c.source,
            c.settings ? settings(c.settings).get() : nullptr);
    }
    // An earlier publication of the movies, with their files in the folder.
    void publishEarlier(const std::vector<std::pair<std::string, Content>>& movies)
    {
        Matrix_export_controller_WX earlier;
        for (const auto& [name, content] : movies) {
            add(earlier, name, content);
            std::ofstream(folder_ / name) << "movie " << name;
        }
        ASSERT_TRUE(earlier.save_export_info_at(info_));
    }
    bool merge(Matrix_export_controller_WX& controller)
    {
        return controller.merge_with_export_info_at_with_movies_adjusting_projected_number_of_movies(
            info_, folder_.string(), true);
    }

    fs::path folder_;
    std::string info_;
    static inline int count_ = 0;
};

TEST_F(MatrixExportController, AMovieIsTakenOverOnlyWithTheSameContentAndItsFile)
{
    struct Case {
        const char* what;
        Content earlier, now;
        bool fileKept;
        bool exported;
    };
    const Case cases[] = {
        {"unchanged", {}, {}, true, true},
        {"another type", {}, {.type = 0x4D345650}, true, false},
        {"other times", {}, {.end = 12}, true, false},
        {"another source", {}, {.source = "/movies/other.mov"}, true, false},
        {"same settings", {.settings = "abc"}, {.settings = "abc"}, true, true},
        {"other settings", {.settings = "abc"}, {.settings = "abd"}, true, false},
        {"settings only before", {.settings = "abc"}, {}, true, false},
        {"settings only now", {}, {.settings = "abc"}, true, false},
        {"its file is gone", {}, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(publishEarlier({{"Mov0,0.mov", c.earlier}}));
        if (!c.fileKept)
            fs::remove(folder_ / "Mov0,0.mov");
        Matrix_export_controller_WX controller;
        add(controller, "Mov0,0.mov", c.now);
        EXPECT_TRUE(merge(controller));
        EXPECT_EQ(controller.store_movie()[0].exported, c.exported);
    }
}

// Publishing twice: the second run makes nothing and records its movies as taken over.
TEST_F(MatrixExportController, ASecondPublicationRecordsWhatItTookOver)
{
    ASSERT_NO_FATAL_FAILURE(publishEarlier({{"Mov0,0.mov", {}}, {"Mov_C0.mov", {.end = 20}}}));
    EXPECT_NE(read(info_).find("<false/>"), std::string::npos);

    Matrix_export_controller_WX controller;
    add(controller, "Mov0,0.mov", {});
    add(controller, "Mov_C0.mov", {.end = 20});
    add(controller, "Mov_R0.mov", {.end = 30});
    merge(controller);
    ASSERT_TRUE(controller.save_export_info_at(info_));

    Matrix_export_controller_WX again;
    add(again, "Mov0,0.mov", {});
    merge(again);
    EXPECT_TRUE(again.store_movie()[0].exported);
    const std::string record = read(info_);
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(record.data()), CFIndex(record.size())));
    const auto list = CFRef<CFTypeRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr));
    ASSERT_TRUE(list && CFGetTypeID(list.get()) == CFArrayGetTypeID()) << record;
    const auto files = static_cast<CFArrayRef>(list.get());
    ASSERT_EQ(CFArrayGetCount(files), 3);
    const bool expected[] = {true, true, false};
    for (CFIndex i = 0; i < 3; ++i) {
        const auto file = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(files, i));
        EXPECT_EQ(CFBooleanGetValue(static_cast<CFBooleanRef>(CFDictionaryGetValue(file, CFSTR("exported")))), expected[i]);
        EXPECT_TRUE(CFEqual(CFDictionaryGetValue(file, CFSTR("source_path")), CFSTR("/movies/game.mov")));
        EXPECT_EQ(CFDictionaryGetValue(file, CFSTR("settings_data")), nullptr);
    }
}

// A cell that moved gets the earlier file under its new name; a recorded name that leaves the
// folder is never copied from.
TEST_F(MatrixExportController, AMovedMovieIsCopiedFromAPlainNameOnly)
{
    ASSERT_NO_FATAL_FAILURE(publishEarlier({{"Mov7,7.mov", {}}}));
    Matrix_export_controller_WX controller;
    add(controller, "Mov0,0.mov", {});
    merge(controller);
    EXPECT_TRUE(controller.store_movie()[0].exported);
    EXPECT_EQ(read(folder_ / "Mov0,0.mov"), "movie Mov7,7.mov");

    std::string record = read(info_);
    record.replace(record.find("Mov7,7.mov"), 10, "../out.mov");
    std::ofstream(info_) << record;
    std::ofstream(folder_.parent_path() / "out.mov") << "not ours";
    Matrix_export_controller_WX hostile;
    add(hostile, "Mov1,1.mov", {});
    merge(hostile);
    EXPECT_FALSE(hostile.store_movie()[0].exported);
    EXPECT_FALSE(fs::exists(folder_ / "Mov1,1.mov"));
    fs::remove(folder_.parent_path() / "out.mov");
}

TEST_F(MatrixExportController, AnUnreadableRecordTakesNothingOver)
{
    for (const char* text : {"", "<plist><dict/></plist>", "not a list at all"}) {
        std::ofstream(info_) << text;
        std::ofstream(folder_ / "Mov0,0.mov") << "movie";
        Matrix_export_controller_WX controller;
        add(controller, "Mov0,0.mov", {});
        EXPECT_TRUE(merge(controller));
        EXPECT_FALSE(controller.store_movie()[0].exported) << text;
    }
}

// Only movies an earlier record named and nothing uses go; the analyst's files, pages and the
// movies the keep test keeps stay.
TEST_F(MatrixExportController, OnlyRecordedMoviesNoLongerUsedAreRemoved)
{
    ASSERT_NO_FATAL_FAILURE(
        publishEarlier({{"old.mov", {}}, {"old.mp4", {}}, {"used.mov", {.end = 5}}, {"other.mov", {.end = 7}}}));
    std::string record = read(info_);
    record.replace(record.find("<string>other.mov</string>"), 26, "<string>../out.mov</string>");
    std::ofstream(info_) << record;
    std::ofstream(folder_.parent_path() / "out.mov") << "not ours";
    std::ofstream(folder_ / "mine.mov") << "the analyst's";
    std::ofstream(folder_ / "index.htm") << "page";

    Matrix_export_controller_WX controller;
    add(controller, "used.mov", {.end = 6});
    merge(controller);
    controller.remove_all_unused_movies_from_keeping_these_files_as_well_using_target(
        folder_.string(), &Matrix_export_controller_WX::keep_export_files, &controller);
    EXPECT_FALSE(fs::exists(folder_ / "old.mov"));
    for (const char* kept : {"used.mov", "mine.mov", "old.mp4", "other.mov", "index.htm", "info.plist"})
        EXPECT_TRUE(fs::exists(folder_ / kept)) << kept;
    EXPECT_TRUE(fs::exists(folder_.parent_path() / "out.mov"));
    fs::remove(folder_.parent_path() / "out.mov");
}

TEST_F(MatrixExportController, WithoutAKeepTestEveryRecordedUnusedFileGoes)
{
    ASSERT_NO_FATAL_FAILURE(publishEarlier({{"old.mp4", {}}, {"Mov0,0.mov", {}}}));
    std::ofstream(folder_ / "mine.mp4") << "the analyst's";
    Matrix_export_controller_WX controller;
    add(controller, "Mov0,0.mov", {});
    merge(controller);
    controller.remove_all_unused_movies_from_keeping_these_files_as_well_using_target(folder_.string(), nullptr, nullptr);
    EXPECT_FALSE(fs::exists(folder_ / "old.mp4"));
    EXPECT_TRUE(fs::exists(folder_ / "Mov0,0.mov"));
    EXPECT_TRUE(fs::exists(folder_ / "mine.mp4"));
}

// The information file and a copied movie are whole, old or new, wherever their writing stops.
TEST_F(MatrixExportController, RecordAndCopiesAreWholeAfterAKillAtAnyStep)
{
    ASSERT_NO_FATAL_FAILURE(publishEarlier({{"Mov7,7.mov", {}}}));
    std::ofstream(folder_ / "Mov0,0.mov") << "a stale movie";
    const std::string before = read(info_);
    std::string after;
    const unsigned steps = testsupport::killAtEveryStep(
        [&] {
            Matrix_export_controller_WX controller;
            add(controller, "Mov0,0.mov", {});
            add(controller, "Mov1,1.mov", {.end = 3});
            merge(controller);
            return controller.save_export_info_at(info_);
        },
        [&](unsigned killedAt) {
            const std::string movie = read(folder_ / "Mov0,0.mov");
            EXPECT_TRUE(movie == "a stale movie" || movie == "movie Mov7,7.mov") << movie;
            const std::string record = read(info_);
            if (killedAt == 0)
                after = record;
            else
                EXPECT_TRUE(record == before || record.find("Mov1,1.mov") != std::string::npos) << record;
        });
    EXPECT_GT(steps, 1u);
    EXPECT_NE(after.find("Mov1,1.mov"), std::string::npos);
    EXPECT_EQ(read(folder_ / "Mov0,0.mov"), "movie Mov7,7.mov");
}

TEST(MatrixExportKeepTests, ReferenceMoviesStayOnlyWithTheReferenceTest)
{
    const struct {
        const char* name;
        bool kept;
        bool keptWithReferences;
    } cases[] = {
        {"Mov0,1.mov", false, false}, {"MovR3.mov", false, true},  {"Mov_R2.mov", false, false},
        {"Mov0,1d.m4v", true, true},  {"index.html", true, true}, {"MovR.html", true, true},
    };
    Matrix_export_controller_WX controller;
    for (const auto& c : cases) {
        EXPECT_EQ(controller.keep_export_files(c.name), c.kept) << c.name;
        EXPECT_EQ(controller.keep_export_files_and_references(c.name), c.keptWithReferences) << c.name;
    }
}

// How the export of one movie ends, as the writer and the export queue report it.
enum class Outcome { done, terminated, leavesQueueWithFile, leavesQueueWithoutFile, notHandedOver };

class MatrixExportMaking : public MatrixExportController {
protected:
    // A controller whose writer records each movie and plays its outcome: the notices are posted
    // from the event loop, after the wait has begun; a job that leaves the queue is no longer held.
    std::unique_ptr<Matrix_export_controller_WX> controller()
    {
        Matrix_export_controller_WX::Queue queue;
        queue.write = [this](const Matrix_export_controller_WX::Movie& movie) {
            written_.push_back(fs::path(movie.url).filename().string());
            const Outcome outcome = outcomes_.at(written_.back());
            if (outcome == Outcome::done || outcome == Outcome::terminated)
                dispatch_async_main([url = movie.url, outcome] { post(url, outcome); });
            if (outcome == Outcome::leavesQueueWithFile)
                std::ofstream(movie.url) << "made";
            return outcome != Outcome::notHandedOver;
        };
        queue.holds = [this](const std::string& url) {
            const Outcome outcome = outcomes_.at(fs::path(url).filename().string());
            // A notice that never comes fails the test instead of hanging it.
            return (outcome == Outcome::done || outcome == Outcome::terminated) && ++looks_ < 600;
        };
        return std::make_unique<Matrix_export_controller_WX>(std::move(queue));
    }

    static void post(const std::string& url, Outcome outcome)
    {
        const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        const auto other = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(url + ".other"));
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(url));
        const auto name = [](const char* text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); };
        // A notice about another file changes nothing.
        CFDictionarySetValue(dictionary.get(), CFSTR("export_path"), other.get());
        NSNotificationCenter::defaultCenter()->postNotificationName(name(kExportTerminatedNotice).get(), nullptr,
                                                                    dictionary.get());
        CFDictionarySetValue(dictionary.get(), CFSTR("export_path"), path.get());
        if (outcome == Outcome::done)
            NSDistributedNotificationCenter::defaultCenter()->postNotificationName(name(kExportDoneNotice).get(),
                                                                                   dictionary.get(), true);
        else
            NSNotificationCenter::defaultCenter()->postNotificationName(name(kExportTerminatedNotice).get(), nullptr,
                                                                        dictionary.get());
    }

    std::map<std::string, Outcome> outcomes_;
    std::vector<std::string> written_;
    int looks_ = 0;
};

// Waiting, each movie is made before the next is handed over; a movie whose export ended without
// it makes the answer false, and the movies after it are still made.
TEST_F(MatrixExportMaking, WaitingEndsWithEachMoviesExportAndTellsWhetherAllWereMade)
{
    const struct {
        const char* name;
        Outcome outcome;
        bool terminated;
    } cases[] = {
        {"done.m4v", Outcome::done, false},
        {"terminated.m4v", Outcome::terminated, true},
        {"left with file.m4v", Outcome::leavesQueueWithFile, false},
        {"left without file.m4v", Outcome::leavesQueueWithoutFile, true},
        {"not handed over.m4v", Outcome::notHandedOver, true},
    };
    auto making = controller();
    std::vector<std::string> names;
    for (const auto& c : cases) {
        outcomes_[c.name] = c.outcome;
        names.push_back(c.name);
        add(*making, c.name, {});
    }
    EXPECT_FALSE(making->make_movies(true));
    EXPECT_EQ(written_, names);
    EXPECT_LT(looks_, 600);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(making->store_movie()[i].terminated, cases[i].terminated) << cases[i].name;
        EXPECT_FALSE(making->store_movie()[i].wait) << cases[i].name;
    }

    auto again = controller();
    add(*again, "done.m4v", {});
    add(*again, "left with file.m4v", {});
    EXPECT_TRUE(again->make_movies(true));
}

// Movies taken over from an earlier publication are not made again; the others are handed over in
// order, from the index asked for, and their place counts only the movies still to make.
TEST_F(MatrixExportMaking, OnlyMoviesNotTakenOverAreMadeAndPlaced)
{
    ASSERT_NO_FATAL_FAILURE(publishEarlier({{"earlier.mov", {}}}));
    auto making = controller();
    for (const char* name : {"a.mov", "earlier.mov", "b.mov", "c.mov"}) {
        outcomes_[name] = Outcome::leavesQueueWithoutFile;
        add(*making, name, {.end = std::string(name) == "earlier.mov" ? 10.0 : 3.0});
    }
    merge(*making);
    ASSERT_TRUE(making->store_movie()[1].exported);

    EXPECT_TRUE(making->make_movies(false));
    EXPECT_EQ(written_, (std::vector<std::string>{"a.mov", "b.mov", "c.mov"}));
    EXPECT_FALSE(making->store_movie()[0].terminated);
    written_.clear();
    EXPECT_TRUE(making->make_rest_of_movies_starting_at(2));
    EXPECT_EQ(written_, (std::vector<std::string>{"b.mov", "c.mov"}));
    written_.clear();
    EXPECT_TRUE(making->make_movie(1));
    EXPECT_TRUE(making->make_movie(3));
    EXPECT_FALSE(making->make_movie(4));
    EXPECT_EQ(written_, (std::vector<std::string>{"c.mov"}));

    EXPECT_EQ(making->position_of_movie((folder_ / "a.mov").string()), 0u);
    EXPECT_EQ(making->position_of_movie((folder_ / "c.mov").string()), 2u);
    EXPECT_EQ(making->position_of_movie((folder_ / "earlier.mov").string()), 0u);
    EXPECT_EQ(making->position_of_movie((folder_ / "none.mov").string()), 0u);
}

// A live HTML export that ends while the matrix waits for its movie: the export list's end of
// that other export id, even when it names the movie's own path, is not the end of the movie.
TEST_F(MatrixExportMaking, AnotherExportIdsEndLeavesTheWaitToTheMoviesOwnNotice)
{
    NSWindowController_mutliple_progress_WX list;
    const std::string url = (folder_ / "Mov0,0.mov").string();
    const UInt32 html = list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        url, url, "", false, false);
    bool htmlEnded = false;
    // Queued before the movie's own notice, so that it comes first during the wait.
    dispatch_async_main([&] {
        list.add_export(html);
        list.finished_all_exports(html);
        htmlEnded = true;
    });
    auto making = controller();
    outcomes_["Mov0,0.mov"] = Outcome::done;
    add(*making, "Mov0,0.mov", {});

    EXPECT_TRUE(making->make_movies(true));
    EXPECT_TRUE(htmlEnded);
    EXPECT_FALSE(making->store_movie()[0].terminated);
}

}  // namespace
