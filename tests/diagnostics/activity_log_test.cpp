// The activity log's scrambler and the lines it writes: unreadable as written, readable again
// through the decoder.
#include "diagnostics/activity_log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

TEST(ActivityLog, WrittenLinesAreScrambledAndDecodeBack)
{
    const fs::path data = fs::temp_directory_path() / ("qm_activity_log_" + std::to_string(getpid()));
    fs::remove_all(data);
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string kept = before ? before : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    KQLogActivity::KQLogToFile(CFSTR("not while off"));
    KQLogActivity::setAllowLogging(true);
    KQLogActivity::KQLogToFile(CFSTR("Open file: /films/Match.TLcodes"));
    KQLogActivity::KQLogToFile(CFSTR("open file - finish up"));
    KQLogActivity::setAllowLogging(false);
    if (before)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    std::ifstream in(data / "Quillmatch" / "Logs" / "activity.ActivityLogger2", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.find("Open file"), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("<E>\n"));
    EXPECT_EQ(KQLogActivity::decodedText(bytes), "Open file: /films/Match.TLcodes\nopen file - finish up\n");
    fs::remove_all(data);
}

}  // namespace
