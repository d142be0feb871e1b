// The standard preferences file: its form as written, a round trip, and the reader's rules on
// short, damaged and altered files.
#include "ui/preferences/preference_store.h"
#include "ui/preferences/preferences_folder.h"
#include "app/preferences/standard_preferences_file.h"
#include "core/files_test_folder.h"
#include "ui/translation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


namespace {

const CFStringRef kName = CFSTR("Standard preferences 9");

std::string path()
{
    return APPLICATION_PREFERENCES___Path_for_Name(kName);
}

std::string readBytes()
{
    return files_test::contentsOf(path());
}

void writeBytes(const std::string& bytes)
{
    std::ofstream(path(), std::ios::binary | std::ios::trunc) << bytes;
}

// The file's lines (CR-separated), 1-based.
std::vector<std::string> lines(const std::string& bytes)
{
    std::vector<std::string> result{""};
    std::string line;
    for (char c : bytes) {
        if (c == '\r') {
            result.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return result;
}

std::string join(const std::vector<std::string>& lines, std::size_t upTo)
{
    std::string bytes;
    for (std::size_t i = 1; i <= upTo && i < lines.size(); ++i)
        bytes += lines[i] + "\r";
    return bytes;
}

bool storeBool(CFStringRef pane, CFStringRef key)
{
    return Quillmatch_Preferences::bool_forPane_withKey(pane, key);
}

class StandardPreferences : public ::testing::Test {
protected:
    // The settings as the test found them are kept in the file's own form and put back afterwards.
    void SetUp() override
    {
        Quillmatch_Preferences::sharedQuillmatch_Preferences();
        Save_Standard_Preferences_File();
        saved_ = readBytes();
        Reset_ALL_PREFERENCES_to_defaults();
        APPLICATION_PREFERENCES___Delete_File(kName);
    }
    void TearDown() override
    {
        writeBytes(saved_);
        Read_Standard_Preferences_File();
        APPLICATION_PREFERENCES___Delete_File(kName);
    }
    std::string saved_;
    // The default file with one line replaced, cut after a line, or otherwise changed.
    static std::string defaultsWithLine(std::size_t number, const std::string& text)
    {
        Save_Standard_Preferences_File();
        std::vector<std::string> all = lines(readBytes());
        all[number] = text;
        return join(all, all.size() - 1);
    }
    static std::string defaultsUpTo(std::size_t number)
    {
        Save_Standard_Preferences_File();
        return join(lines(readBytes()), number);
    }
};

TEST_F(StandardPreferences, DefaultsAreWrittenInTheirFixedForm)
{
    EXPECT_EQ(Read_Standard_Preferences_File(), 1);   // no file yet
    ASSERT_EQ(Save_Standard_Preferences_File(), 1);
    const std::string bytes = readBytes();
    EXPECT_EQ(bytes.find('\n'), std::string::npos);
    const std::vector<std::string> all = lines(bytes);
    ASSERT_EQ(all.size(), 52u);
    EXPECT_EQ(all[1], "Preferences\t2.00");
    EXPECT_EQ(all[2], "0\t  timing - 0=100 fps  1 = 25");
    EXPECT_EQ(all[8], "1346456608\t  devault video format");
    EXPECT_EQ(all[16], "3.0000000\t  movie text duration");
    EXPECT_EQ(all[25], "10.0000000\t10.0000000\t0\t100.00000");
    EXPECT_EQ(all[26], "0\t0");
    EXPECT_EQ(all[31], "0.1250000000");
    EXPECT_EQ(all[42], "<Instances Adjustments>");
    EXPECT_EQ(all[46], "2");
    EXPECT_EQ(all[51], "</Instances Adjustments>");
}

TEST_F(StandardPreferences, ChangedSettingsReadBack)
{
    g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS = 1;
    g_PREFERENCE_options_SHOW_TIMEBAR_INFO = 0;
    g_PREFERENCE_options_default_VIDEO_FORMAT = 1314149187;   // 'NTSC'
    g_PREFERENCE_champion_data_import_lead_time = 2.5;
    g_PREFERENCE_champion_data_quarter_selected = 3;
    g_PREFERENCE_audio_multiply = 250.5;
    g_PREFERENCE_Point_Edit_Object_Window_Origin = {-20, 300};
    g_PREFERENCE__Instance_Monitor__proportion_Size_for_Frame = 0.3333333333;
    g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_secs = -1.25;
    g_PREFERENCE_Adjust_Instances__MARK_OUT_checkbox = 0;
    FONT__g_PREFERENCE_Font_Type = 7;
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("General"), CFSTR("auto_load_files"), true);
    Quillmatch_Preferences::setLong_forPane_withKey_withLong(CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies"), 12);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Timeline"), CFSTR("Group_timeline_and_movie_windows_v2"), true);
    ASSERT_EQ(Save_Standard_Preferences_File(), 1);

    Reset_ALL_PREFERENCES_to_defaults();
    g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS = 0;
    g_PREFERENCE_audio_multiply = 100;
    g_PREFERENCE_Point_Edit_Object_Window_Origin = {0, 0};
    Quillmatch_Preferences::setLong_forPane_withKey_withLong(CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies"), 1);
    EXPECT_EQ(Read_Standard_Preferences_File(), 0);

    EXPECT_EQ(g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS, 1);
    EXPECT_EQ(g_PREFERENCE_options_SHOW_TIMEBAR_INFO, 0);
    EXPECT_EQ(g_PREFERENCE_options_default_VIDEO_FORMAT, 1314149187);
    EXPECT_DOUBLE_EQ(g_PREFERENCE_champion_data_import_lead_time, 2.5);
    EXPECT_EQ(g_PREFERENCE_champion_data_quarter_selected, 3);
    EXPECT_DOUBLE_EQ(g_PREFERENCE_audio_multiply, 250.5);
    EXPECT_EQ(g_PREFERENCE_Point_Edit_Object_Window_Origin.h, 300);
    EXPECT_EQ(g_PREFERENCE_Point_Edit_Object_Window_Origin.v, -20);
    EXPECT_DOUBLE_EQ(g_PREFERENCE__Instance_Monitor__proportion_Size_for_Frame, 0.3333333333);
    EXPECT_DOUBLE_EQ(g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_secs, -1.25);
    EXPECT_EQ(g_PREFERENCE_Adjust_Instances__MARK_OUT_checkbox, 0);
    EXPECT_EQ(FONT__g_PREFERENCE_Font_Type, 7);
    EXPECT_TRUE(storeBool(CFSTR("General"), CFSTR("auto_load_files")));
    EXPECT_EQ(Quillmatch_Preferences::long_forPane_withKey(CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies")), 12);
    EXPECT_TRUE(storeBool(CFSTR("Windows"), CFSTR("Group_timeline_and_movie_windows")));
}

TEST_F(StandardPreferences, HeaderOnlyLeavesDefaults)
{
    writeBytes("Preferences\t2.00\r");
    g_PREFERENCE_options_VISIBLE_CAPTURED_MOVIE_FILES = 1;
    EXPECT_EQ(Read_Standard_Preferences_File(), 0);
    EXPECT_EQ(g_PREFERENCE_options_SHOW_TIMELINE_WINDOW_BUTTON_INFO, 1);
    EXPECT_DOUBLE_EQ(g_PREFERENCE_champion_data_import_lead_time, 10.0);
    EXPECT_EQ(g_PREFERENCE_options_VISIBLE_CAPTURED_MOVIE_FILES, 0);
}

TEST_F(StandardPreferences, LinesThatAlwaysEndTheSame)
{
    writeBytes(defaultsWithLine(4, "0\t  show instance text info 1=on, 0=off"));
    Read_Standard_Preferences_File();
    EXPECT_EQ(g_PREFERENCE_options_SHOW_INSTANCE_TEXT_INFO, 1);

    writeBytes(defaultsWithLine(24, "1\t  visible captured movie parts"));
    Read_Standard_Preferences_File();
    EXPECT_EQ(g_PREFERENCE_options_VISIBLE_CAPTURED_MOVIE_FILES, 0);

    const SInt32 language = gLANGUAGE;
    writeBytes(defaultsWithLine(18, "3\t  Language"));
    Read_Standard_Preferences_File();
    EXPECT_EQ(gLANGUAGE, language);
}

TEST_F(StandardPreferences, AudioMultiplyIsLimited)
{
    struct Case {
        const char* line25;
        bool cut;   // the file ends inside the field
        double expected;
    };
    const Case cases[] = {
        {"10.0\t10.0\t0\t3", false, 5.0},
        {"10.0\t10.0\t0\t5000", false, 1200.0},
        {"10.0\t10.0\t0\t", true, 5.0},
        {"10.0\t10.0\t0\tnan", false, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line25);
        std::string bytes = c.cut ? defaultsUpTo(24) + c.line25 : defaultsWithLine(25, c.line25);
        writeBytes(bytes);
        g_PREFERENCE_audio_multiply = 100.0;
        Read_Standard_Preferences_File();
        EXPECT_DOUBLE_EQ(g_PREFERENCE_audio_multiply, c.expected);
    }
}

TEST_F(StandardPreferences, ShortFileSetsTheFirstMissingFallbackAndStops)
{
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("General"), CFSTR("group_access_permissions"), false);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("General"), CFSTR("everyone_access_permissions"), false);
    const std::string bytes = defaultsUpTo(32);
    writeBytes(bytes);
    Read_Standard_Preferences_File();
    EXPECT_TRUE(storeBool(CFSTR("General"), CFSTR("group_access_permissions")));
    EXPECT_FALSE(storeBool(CFSTR("General"), CFSTR("everyone_access_permissions")));
    EXPECT_FALSE(storeBool(CFSTR("General"), CFSTR("auto_load_files")));

    writeBytes(defaultsUpTo(26) + "2");   // line 27 cut without its terminator: its fallback
    g_PREFERENCE_Vertical_Scale_Biomechanical_Objects = 4.0;
    g_PREFERENCE_Horizontal_Scale_Biomechanical_Objects = 4.0;
    Read_Standard_Preferences_File();
    EXPECT_DOUBLE_EQ(g_PREFERENCE_Vertical_Scale_Biomechanical_Objects, 1.0);
    EXPECT_DOUBLE_EQ(g_PREFERENCE_Horizontal_Scale_Biomechanical_Objects, 4.0);   // reading stopped
}

TEST_F(StandardPreferences, TextThatIsNotANumberReadsAsZero)
{
    writeBytes(defaultsWithLine(3, "letters\t  show timeLineWindow info 1=on, 0=off"));
    Read_Standard_Preferences_File();
    EXPECT_EQ(g_PREFERENCE_options_SHOW_TIMELINE_WINDOW_BUTTON_INFO, 0);
    EXPECT_EQ(g_PREFERENCE_options_SHOW_TIMEBAR_INFO, 1);   // and reading goes on
    writeBytes(defaultsWithLine(25, "inf\t1e999\t0\t100"));
    Read_Standard_Preferences_File();
    EXPECT_DOUBLE_EQ(g_PREFERENCE_champion_data_import_lead_time, 0.0);
    EXPECT_DOUBLE_EQ(g_PREFERENCE_champion_data_import_lag_time, 1.0);   // the number before the exponent that overflows
}

TEST_F(StandardPreferences, AdjustmentsSection)
{
    g_PREFERENCE_Adjust_Instances__MARK_IN_secs = 1.5;
    Save_Standard_Preferences_File();
    std::vector<std::string> all = lines(readBytes());
    all[41] += "\rextra\tfields\r";
    writeBytes(join(all, all.size() - 1));
    g_PREFERENCE_Adjust_Instances__MARK_IN_secs = 0;
    Read_Standard_Preferences_File();
    EXPECT_DOUBLE_EQ(g_PREFERENCE_Adjust_Instances__MARK_IN_secs, 1.5);

    Save_Standard_Preferences_File();
    all = lines(readBytes());
    all[42] = "<instances adjustments>";
    writeBytes(join(all, all.size() - 1));
    g_PREFERENCE_Adjust_Instances__MARK_IN_secs = 0;
    Read_Standard_Preferences_File();
    EXPECT_DOUBLE_EQ(g_PREFERENCE_Adjust_Instances__MARK_IN_secs, 0);
}

TEST_F(StandardPreferences, CrLfShiftsTheFields)
{
    Save_Standard_Preferences_File();
    std::string bytes;
    for (char c : readBytes()) {
        bytes += c;
        if (c == '\r')
            bytes += '\n';
    }
    writeBytes(bytes);
    g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS = 5;
    Read_Standard_Preferences_File();
    EXPECT_EQ(g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS, 0);   // the empty field after "2.00"
}

// A folder in the file's place: the write fails, is reported, and leaves no temporary file.
TEST_F(StandardPreferences, FailedWriteIsReported)
{
    const std::filesystem::path folder = std::filesystem::path(path()).parent_path();
    std::filesystem::create_directories(path() + "/blocker");
    const auto count = [&] { return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()); };
    const auto before = count();
    EXPECT_EQ(Save_Standard_Preferences_File(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(path()));
    EXPECT_EQ(count(), before);
    std::filesystem::remove_all(path());
}

}  // namespace
