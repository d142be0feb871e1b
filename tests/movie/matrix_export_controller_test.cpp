// A publication's movies against the export information file of an earlier publication into the
// same folder: which are taken over, copied or removed, and the file written whole.
#include "moviemaking/export/matrix_export_controller.h"

#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"
#include "support/kill_at_steps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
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

}  // namespace
