// The activity log's scrambler and the lines it writes: unreadable as written, readable again
// through the decoder; the settings that switch it and keep its file, and the file an earlier run
// left.
#include "diagnostics/activity_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(ActivityLog, TheScramblerSwapsInsideTheTextAndUndoesItself)
{
    EXPECT_EQ(KQLogActivity::get_Array_of_swaps("0003001101"), (std::vector<int>{3, 11}));
    struct Case {
        const char* key;
        const char* text;
        const char* scrambled;
    };
    // Blocks as long as the key has fields; a pair reaching past the text's end is skipped.
    for (const Case& c : {Case{"00000001", "abcd", "badc"}, Case{"00000003", "abcdef", "dbfaec"},
                          Case{"00000009", "abc", "abc"}, Case{"0000000100020003", "", ""}}) {
        std::string text = c.text;
        KQLogActivity::Encode_decode_v2(text, true, c.key);
        EXPECT_EQ(text, c.scrambled) << c.key << " " << c.text;
        KQLogActivity::Encode_decode_v2(text, false, c.key);
        EXPECT_EQ(text, c.text) << c.key;
    }
    // Overlapping pairs only undo in reverse order.
    std::string text = "abcdefgh";
    const std::string key = "000000010001000200020003";
    KQLogActivity::Encode_decode_v2(text, true, key);
    EXPECT_NE(text, "abcdefgh");
    KQLogActivity::Encode_decode_v2(text, false, key);
    EXPECT_EQ(text, "abcdefgh");
}

std::string logBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path home()
{
    return std::getenv("HOME");
}

void writeSettings(const fs::path& file, bool activate, bool keep)
{
    fs::create_directories(file.parent_path());
    const auto flag = [](bool on) { return on ? "<true/>" : "<false/>"; };
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        << "<key>activity log</key><dict><key>Activate</key>" << flag(activate)
                        << "<key>Keep all logs</key>" << flag(keep) << "</dict></dict></plist>\n";
}

TEST(ActivityLog, WrittenLinesAreScrambledTimedAndDecodeBack)
{
    KQLogActivity::setAllowLogging(false);
    KQLogActivity::create_logger();
    // The run has one file: what earlier tests wrote to it stays before the lines of this one.
    const std::size_t earlier = logBytes(KQLogActivity::get_log_file_path()).size();
    KQLogActivity::KQLogToFile(CFSTR("not while off"));
    KQLogActivity::setAllowLogging(true);
    KQLogActivity::KQLogToFile(CFSTR("Open file: /films/Match.TLcodes"));
    KQLogActivity::KQLogToFile_prv("MO00001", nullptr);
    KQLogActivity::KQLogToFile(CFSTR("without time"), true);
    KQLogActivity::setAllowLogging(false);

    const fs::path file = KQLogActivity::get_log_file_path();
    EXPECT_EQ(file.parent_path().filename(), "Activity Logs");
    EXPECT_TRUE(std::regex_match(file.filename().string(),
                                 std::regex(R"(Activity log \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d( \(.+\))?\.ActivityLogger2)")))
        << file;
    const std::string bytes = logBytes(file).substr(earlier);
    EXPECT_EQ(bytes.find("Open file"), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("<E>\n"));
    EXPECT_TRUE(std::regex_match(KQLogActivity::decodedText(bytes),
                                 std::regex("\\d\\d:\\d\\d:\\d\\d Open file: /films/Match.TLcodes\n"
                                            "\\d\\d:\\d\\d:\\d\\d MO00001\n"
                                            "without time\n")))
        << KQLogActivity::decodedText(bytes);
}

// Removes the files it was given as it ends, whether the test got through or not.
class RemovedFiles {
public:
    explicit RemovedFiles(std::vector<fs::path> paths) : paths_(std::move(paths)) {}
    ~RemovedFiles()
    {
        std::error_code ignored;
        for (const fs::path& path : paths_)
            fs::remove(path, ignored);
    }
    RemovedFiles(const RemovedFiles&) = delete;
    RemovedFiles& operator=(const RemovedFiles&) = delete;

private:
    std::vector<fs::path> paths_;
};

TEST(ActivityLog, SettingsOnTheDesktopWinAndSayWhetherTheRunsFileIsKept)
{
    const fs::path desktop = home() / "Desktop" / "debug.plist";
    const fs::path documents = home() / "Documents" / "debug.plist";
    const fs::path folder = KQLogActivity::get_or_create_Path_to_Folder_for_activity_Logs();
    const fs::path older = folder / "Activity log 2026-01-01 10.00.00.ActivityLogger2";
    const fs::path newer = folder / "Activity log 2026-01-02 10.00.00.ActivityLogger2";
    const RemovedFiles removed({desktop, documents, older, newer, folder / "notes.txt"});
    KQLogActivity::create_logger();
    EXPECT_FALSE(KQLogActivity::get_path_to_ActivityLogger_plist());
    EXPECT_FALSE(KQLogActivity::get_activity_log_dictionary());
    writeSettings(documents, true, true);
    EXPECT_EQ(KQLogActivity::get_path_to_ActivityLogger_plist(), documents.string());
    EXPECT_TRUE(KQLogActivity::allow_KEEP_log_file());
    writeSettings(desktop, true, false);
    EXPECT_EQ(KQLogActivity::get_path_to_ActivityLogger_plist(), desktop.string());
    EXPECT_FALSE(KQLogActivity::allow_KEEP_log_file());

    // An earlier run that ended abnormally left its file; this run's file goes at the end.
    std::ofstream(older) << "x<E>\n";
    std::ofstream(newer) << "x<E>\n";
    std::ofstream(folder / "notes.txt") << "not a log";
    fs::last_write_time(older, fs::file_time_type::clock::now() - std::chrono::hours(48));
    fs::last_write_time(newer, fs::file_time_type::clock::now() - std::chrono::hours(24));
    KQLogActivity::setAllowLogging(true);
    KQLogActivity::KQLogToFile(CFSTR("this run"));
    KQLogActivity::setAllowLogging(false);
    const fs::path current = KQLogActivity::get_log_file_path();
    ASSERT_TRUE(fs::exists(current));
    EXPECT_EQ(KQLogActivity::get_last_Activity_log_URL_except_current_one(), newer.string());

    writeSettings(desktop, true, true);
    KQLogActivity::delete_log_file();
    EXPECT_TRUE(fs::exists(current));
    writeSettings(desktop, true, false);
    KQLogActivity::delete_log_file();
    EXPECT_FALSE(fs::exists(current));
    EXPECT_TRUE(fs::exists(newer));
}

}  // namespace
