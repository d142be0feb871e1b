#include "app/preferences/standard_preferences_file.h"

#include "app/preferences/preference_keys.h"
#include "ui/preferences/preference_store.h"
#include "ui/preferences/preferences_folder.h"
#include "core/flags.h"
#include "ui/translation.h"
#include "moviemaking/making/database_parts.h"

#include <algorithm>
#include <string>

namespace {

const CFStringRef kFileName = CFSTR("Standard preferences 9");
constexpr SInt32 kDefaultFontType = 1024;
constexpr double kDefaultTextMovieSeconds = 3.0;
constexpr double kDefaultLeadLagSeconds = 10.0;
constexpr double kAudioMultiplyMin = 5.0;
constexpr double kAudioMultiplyMax = 1200.0;
constexpr SInt32 kTab = kFieldTab;
constexpr SInt32 kCR = kFieldCR;
const unsigned char kAdjustmentsStart[] = "\x17<Instances Adjustments>";

const StoreKey kAutoSave{CFSTR("Timeline"), CFSTR("auto_save_timeline_data")};
const StoreKey kAutoPlay{CFSTR("Movies"), CFSTR("auto_play_movies_created")};
const StoreKey kFullScreen{CFSTR("Movies"), CFSTR("full_screen_movies")};
const StoreKey kTextMovieDuration{CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances")};
const StoreKey kEqualise{CFSTR("Capture"), CFSTR("equalize_video_and_sound_tracks_when_capturing")};
const StoreKey kGroupAccess{CFSTR("General"), CFSTR("group_access_permissions")};
const StoreKey kEveryoneAccess{CFSTR("General"), CFSTR("everyone_access_permissions")};
const StoreKey kAutoLoad{CFSTR("General"), CFSTR("auto_load_files")};
const StoreKey kInstanceMovies{CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies")};
const StoreKey kGroupWindowsWritten{CFSTR("Timeline"), CFSTR("Group_timeline_and_movie_windows_v2")};
const StoreKey kGroupWindowsRead{CFSTR("Windows"), CFSTR("Group_timeline_and_movie_windows")};

// The fields of one file in order; every read tells whether the field was read in full. Once a
// line's rule stops reading, every later read fails.
class Reader {
public:
    explicit Reader(FSIORefNum file) : file_(file) {}

    bool stopped() const { return stopped_; }
    void stop() { stopped_ = true; }

    bool number(double& value)
    {
        value = 0.0;
        if (stopped_)
            return false;
        return FS_Read_Num(value, file_) == noErr;
    }
    bool integer(long& value)
    {
        value = 0;
        return !stopped_ && FS_Read_Num(value, file_) == noErr;
    }
    bool text(std::string& field) { return !stopped_ && FS_Read_Field(field, file_) == noErr; }
    bool comment()
    {
        std::string field;
        return text(field);
    }
    bool skipTo(ConstStr255Param marker) { return !stopped_ && FS_Read_Until_pStr_found(marker, file_) == noErr; }

    // How a line's comment is read: a failure stops reading (lines 2 to 7), is ignored, or the
    // line has none.
    enum class Comment { stops, ignored, none };

    // Integer, then its comment; the setting keeps its value when the field is not read in full.
    void keepInteger(SInt32& setting, Comment how = Comment::ignored)
    {
        long value = 0;
        if (!integer(value))
            return stop();
        setting = static_cast<SInt32>(value);
        if (how != Comment::none && !comment() && how == Comment::stops)
            stop();
    }
    // Integer read straight into the setting, then its comment; reading stops after storing a
    // field that was not read in full.
    void storedInteger(SInt32& setting, bool commented = true)
    {
        long value = 0;
        const bool full = integer(value);
        if (!stopped_)
            setting = static_cast<SInt32>(value);
        if (!full)
            return stop();
        if (commented)
            comment();
    }
    void keepNumber(double& setting, bool commented)
    {
        double value = 0;
        if (!number(value))
            return stop();
        setting = value;
        if (commented)
            comment();
    }
    // On/off store value, then its comment.
    void keepOnOff(const StoreKey& k, Comment how = Comment::ignored)
    {
        long value = 0;
        if (!integer(value))
            return stop();
        storeBool(k, static_cast<signed char>(value & 0xFF) != 0);
        if (!comment() && how == Comment::stops)
            stop();
    }
    // The value read, or the fallback and the end of reading; nothing once reading has stopped.
    template <typename Setting, typename Value>
    void fallback(Setting& setting, Value fallbackValue)
    {
        if (stopped_)
            return;
        Value value{};
        if (read(value)) {
            setting = static_cast<Setting>(value);
        } else {
            setting = static_cast<Setting>(fallbackValue);
            stop();
        }
    }
    void fallbackOnOff(const StoreKey& k, bool fallbackValue)
    {
        if (stopped_)
            return;
        long value = 0;
        if (read(value)) {
            storeBool(k, static_cast<signed char>(value & 0xFF) != 0);
        } else {
            storeBool(k, fallbackValue);
            stop();
        }
    }

private:
    bool read(long& value) { return integer(value); }
    bool read(double& value) { return number(value); }

    FSIORefNum file_;
    bool stopped_ = false;
};

void readLines(Reader& in)
{
    std::string header;
    if (!in.text(header))
        return;
    double version = 0;
    in.number(version);
    in.storedInteger(g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS, false);
    if (!in.stopped() && !in.comment())
        return;
    in.keepInteger(g_PREFERENCE_options_SHOW_TIMELINE_WINDOW_BUTTON_INFO, Reader::Comment::stops);
    in.keepInteger(g_PREFERENCE_options_SHOW_INSTANCE_TEXT_INFO, Reader::Comment::stops);
    if (in.stopped())
        return;
    g_PREFERENCE_options_SHOW_INSTANCE_TEXT_INFO = 1;
    in.keepInteger(g_PREFERENCE_options_SHOW_TIMEBAR_INFO, Reader::Comment::stops);
    in.keepOnOff(kAutoSave, Reader::Comment::stops);
    in.keepInteger(g_PREFERENCE_options_DC30_better_video, Reader::Comment::stops);
    in.keepInteger(g_PREFERENCE_options_default_VIDEO_FORMAT);
    in.keepInteger(g_DLG_PREF_Frequency_Output_All_rows);
    in.keepInteger(g_DLG_PREF_Frequency_Output_to_Excel);
    in.keepInteger(g_PREFERENCE_options_DV_EXPORT_ECHO);
    in.keepOnOff(kAutoPlay);
    in.keepInteger(g_PREFERENCE_options_HIGH_QUALITY_FULL_SCREEN_DV_MOVIES);
    in.keepOnOff(kFullScreen);
    in.keepInteger(g_PREFERENCE_options_PLAY_ALL_FRAMES_FULL_SCREEN_MOVIES);
    double textMovieSeconds = 0;
    in.keepNumber(textMovieSeconds, true);
    if (!in.stopped())
        Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(kTextMovieDuration.pane, kTextMovieDuration.key,
                                                                     textMovieSeconds);
    in.keepInteger(FONT__g_PREFERENCE_Font_Type);
    SInt32 language = 0;
    in.keepInteger(language);
    in.keepOnOff(kEqualise);
    in.storedInteger(g_PREFERENCE_option_LOOP_ON);
    in.storedInteger(g_PREFERENCE_options_INSERT_CAPTURED_DATE_TIME);
    in.storedInteger(g_PREFERENCE_options_HIGH_QUALITY_SMALL_MOVIES);
    in.storedInteger(g_PREFERENCE_options_PLAY_ALL_FRAMES_SPLICED_MOVIES);
    in.storedInteger(g_PREFERENCE_options_VISIBLE_CAPTURED_MOVIE_FILES);

    in.keepNumber(g_PREFERENCE_champion_data_import_lead_time, false);
    in.keepNumber(g_PREFERENCE_champion_data_import_lag_time, false);
    in.keepInteger(g_PREFERENCE_champion_data_quarter_selected, Reader::Comment::none);
    if (in.stopped())
        return;
    double audio = 0;
    const bool audioRead = in.number(audio);
    g_PREFERENCE_audio_multiply = std::clamp(audio, kAudioMultiplyMin, kAudioMultiplyMax);
    if (!audioRead)
        return;

    long h = 0;
    long v = 0;
    in.integer(h);
    in.integer(v);
    g_PREFERENCE_Point_Edit_Object_Window_Origin = {static_cast<SInt16>(v & 0xFFFF), static_cast<SInt16>(h & 0xFFFF)};

    in.fallback(g_PREFERENCE_Vertical_Scale_Biomechanical_Objects, 1.0);
    in.fallback(g_PREFERENCE_Horizontal_Scale_Biomechanical_Objects, 1.0);
    in.fallback(g_PREFERENCE_Video_Output_Menu_choice, 1L);
    in.fallback(g_PREFERENCE__Instance_Monitor_NU_Frames, 8L);
    in.fallback(g_PREFERENCE__Instance_Monitor__proportion_Size_for_Frame, 0.125);
    in.fallback(g_PREFERENCE__Present_Movie_which_SCREEN_Option__PlaceHolderOnly, 1L);
    in.fallbackOnOff(kGroupAccess, true);
    in.fallbackOnOff(kEveryoneAccess, true);
    in.fallbackOnOff(kAutoLoad, false);
    in.fallback(g_PREFERENCE_remember__Clipwright_Type, 2L);
    if (in.stopped())
        return;
    long instanceMovies = 0;
    const bool instanceMoviesRead = in.integer(instanceMovies);
    Quillmatch_Preferences::setLong_forPane_withKey_withLong(kInstanceMovies.pane, kInstanceMovies.key,
                                                              instanceMoviesRead ? instanceMovies : 10);
    if (!instanceMoviesRead)
        return in.stop();
    in.fallback(g_PREFERENCE_options_DISPLAY_MOVIE_TIME_AS_TIMECODE_variation, 0L);
    in.fallbackOnOff(kGroupWindowsRead, false);
    in.fallback(g_PREFERENCE_Champion_merge_overlapping_instances, 1L);
    in.fallback(g_PREFERENCE_Champion_Dont_include_duplicate_labels_when_merging_instances, 1L);

    if (in.stopped() || !in.skipTo(kAdjustmentsStart))
        return;
    in.fallback(g_PREFERENCE_Adjust_Instances__MARK_IN_secs, 0.0);
    in.fallback(g_PREFERENCE_Adjust_Instances__MARK_OUT_secs, 0.0);
    in.fallback(g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_secs, 0.0);
    in.fallback(g_PREFERENCE_Adjust_Instances__MARK_IN_menu_Item, 0L);
    in.fallback(g_PREFERENCE_Adjust_Instances__MARK_OUT_menu_Item, 0L);
    in.fallback(g_PREFERENCE_Adjust_Instances__MARK_IN_checkbox, 0L);
    in.fallback(g_PREFERENCE_Adjust_Instances__MARK_OUT_checkbox, 0L);
    in.fallback(g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_checkbox, 0L);
}

void writeValue(FSIORefNum file, double value, SInt32 decimals, const char* comment)
{
    std::ignore = FS_Write_Num(value, decimals, file, kTab);
    std::ignore = FS_Write_Str(comment, file, kCR);
}

void writeOnOff(FSIORefNum file, const StoreKey& k, const char* comment)
{
    writeValue(file, storedBool(k) ? 1 : 0, 0, comment);
}

void writeLines(FSIORefNum file)
{
    std::ignore = FS_Write_Str("Preferences", file, kTab);
    std::ignore = FS_Write_Str("2.00", file, kCR);
    writeValue(file, g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS, 0, "  timing - 0=100 fps  1 = 25");
    writeValue(file, g_PREFERENCE_options_SHOW_TIMELINE_WINDOW_BUTTON_INFO, 0, "  show timeLineWindow info 1=on, 0=off");
    writeValue(file, g_PREFERENCE_options_SHOW_INSTANCE_TEXT_INFO, 0, "  show instance text info 1=on, 0=off");
    writeValue(file, g_PREFERENCE_options_SHOW_TIMEBAR_INFO, 0, "  show time bar time info 1=on, 0=off");
    writeOnOff(file, kAutoSave, "  auto save 1=on, 0=off");
    writeValue(file, g_PREFERENCE_options_DC30_better_video, 0, "  better video");
    writeValue(file, g_PREFERENCE_options_default_VIDEO_FORMAT, 0, "  devault video format");
    writeValue(file, g_DLG_PREF_Frequency_Output_All_rows, 0, "  all rows for frequency output dialog");
    writeValue(file, g_DLG_PREF_Frequency_Output_to_Excel, 0, "  frequency output to Excel");
    writeValue(file, g_PREFERENCE_options_DV_EXPORT_ECHO, 0, "  DV export echo");
    writeOnOff(file, kAutoPlay, "  auto play movies");
    writeValue(file, g_PREFERENCE_options_HIGH_QUALITY_FULL_SCREEN_DV_MOVIES, 0, "  high quality");
    writeOnOff(file, kFullScreen, "  interlaced");
    writeValue(file, g_PREFERENCE_options_PLAY_ALL_FRAMES_FULL_SCREEN_MOVIES, 0, "  play all frames");
    writeValue(file, Quillmatch_Preferences::double_forPane_withKey(kTextMovieDuration.pane, kTextMovieDuration.key), 7,
               "  movie text duration");
    writeValue(file, FONT__g_PREFERENCE_Font_Type, 0, "  Font Type");
    writeValue(file, gLANGUAGE, 0, "  Language");
    writeOnOff(file, kEqualise, "  equalise tracks");
    writeValue(file, g_PREFERENCE_option_LOOP_ON, 0, "  loop");
    writeValue(file, g_PREFERENCE_options_INSERT_CAPTURED_DATE_TIME, 0, "  date and time stamp");
    writeValue(file, g_PREFERENCE_options_HIGH_QUALITY_SMALL_MOVIES, 0, "  DV quality");
    writeValue(file, g_PREFERENCE_options_PLAY_ALL_FRAMES_SPLICED_MOVIES, 0, "  play all frames");
    writeValue(file, g_PREFERENCE_options_VISIBLE_CAPTURED_MOVIE_FILES, 0, "  visible captured movie parts");
    std::ignore = FS_Write_Num(g_PREFERENCE_champion_data_import_lead_time, 7, file, kTab);
    std::ignore = FS_Write_Num(g_PREFERENCE_champion_data_import_lag_time, 7, file, kTab);
    std::ignore = FS_Write_Num(g_PREFERENCE_champion_data_quarter_selected, 0, file, kTab);
    std::ignore = FS_Write_Num(g_PREFERENCE_audio_multiply, 5, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Point_Edit_Object_Window_Origin.h, 0, file, kTab);
    std::ignore = FS_Write_Num(g_PREFERENCE_Point_Edit_Object_Window_Origin.v, 0, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Vertical_Scale_Biomechanical_Objects, 7, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Horizontal_Scale_Biomechanical_Objects, 7, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Video_Output_Menu_choice, 0, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE__Instance_Monitor_NU_Frames, 0, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE__Instance_Monitor__proportion_Size_for_Frame, 10, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE__Present_Movie_which_SCREEN_Option__PlaceHolderOnly, 0, file, kCR);
    std::ignore = FS_Write_Num(storedBool(kGroupAccess) ? 1 : 0, 0, file, kCR);
    std::ignore = FS_Write_Num(storedBool(kEveryoneAccess) ? 1 : 0, 0, file, kCR);
    std::ignore = FS_Write_Num(storedBool(kAutoLoad) ? 1 : 0, 0, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_remember__Clipwright_Type, 0, file, kCR);
    std::ignore = FS_Write_Num(static_cast<double>(Quillmatch_Preferences::long_forPane_withKey(kInstanceMovies.pane, kInstanceMovies.key)),
                 0, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_options_DISPLAY_MOVIE_TIME_AS_TIMECODE_variation, 0, file, kCR);
    std::ignore = FS_Write_Num(storedBool(kGroupWindowsWritten) ? 1 : 0, 0, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Champion_merge_overlapping_instances, 0, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Champion_Dont_include_duplicate_labels_when_merging_instances, 0, file, kCR);
    std::ignore = FS_Write_Str("<Instances Adjustments>", file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Adjust_Instances__MARK_IN_secs, 10, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Adjust_Instances__MARK_OUT_secs, 10, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_secs, 10, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Adjust_Instances__MARK_IN_menu_Item, 0, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Adjust_Instances__MARK_OUT_menu_Item, 0, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Adjust_Instances__MARK_IN_checkbox, 0, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Adjust_Instances__MARK_OUT_checkbox, 0, file, kCR);
    std::ignore = FS_Write_Num(g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_checkbox, 0, file, kCR);
    std::ignore = FS_Write_Str("</Instances Adjustments>", file, kCR);
}

}  // namespace

void Reset_PREFERENCES_in_DIALOG_to_Defaults()
{
    g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS = 0;
    g_PREFERENCE_options_SHOW_TIMELINE_WINDOW_BUTTON_INFO = 1;
    g_PREFERENCE_options_SHOW_INSTANCE_TEXT_INFO = 1;
    g_PREFERENCE_options_SHOW_TIMEBAR_INFO = 1;
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Timeline"), CFSTR("auto_save_timeline_data"), true);
    g_PREFERENCE_options_DC30_better_video = 1;
    g_PREFERENCE_options_DV_EXPORT_ECHO = 0;
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("auto_play_movies_created"), true);
    g_PREFERENCE_options_HIGH_QUALITY_FULL_SCREEN_DV_MOVIES = 1;
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("full_screen_movies"), true);
    g_PREFERENCE_options_PLAY_ALL_FRAMES_FULL_SCREEN_MOVIES = 0;
    g_PREFERENCE_options_PLAY_ALL_FRAMES_SPLICED_MOVIES = 0;
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Capture"),
                                                             CFSTR("equalize_video_and_sound_tracks_when_capturing"), true);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("General"), CFSTR("auto_load_files"), false);
    Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances"),
                                                                 kDefaultTextMovieSeconds);
    g_PREFERENCE_options_DISPLAY_MOVIE_TIME_AS_TIMECODE_variation = 0;
    g_PREFERENCE_options_INSERT_CAPTURED_DATE_TIME = 0;
    g_PREFERENCE_options_HIGH_QUALITY_SMALL_MOVIES = 1;
    g_PREFERENCE_options_DV_CAPTURE_PLAYTHROUGH = 1;
    g_PREFERENCE_options_VISIBLE_CAPTURED_MOVIE_FILES = 0;
}

void Reset_NON_DIALOG_PREFERENCES_to_defaults()
{
    FONT__g_PREFERENCE_Font_Type = kDefaultFontType;
    g_DLG_PREF_Frequency_Output_All_rows = 1;
    g_DLG_PREF_Frequency_Output_to_Excel = 0;
    g_PREFERENCE_champion_data_import_lead_time = kDefaultLeadLagSeconds;
    g_PREFERENCE_champion_data_import_lag_time = kDefaultLeadLagSeconds;
    g_PREFERENCE_champion_data_quarter_selected = 0;
    g_PREFERENCE_Champion_merge_overlapping_instances = 1;
    g_PREFERENCE_Champion_Dont_include_duplicate_labels_when_merging_instances = 1;
    g_PREFERENCE_Font_Size = 5;
    g_PREFERENCE_option_LOOP_ON = 0;
}

void Reset_ALL_PREFERENCES_to_defaults()
{
    Reset_PREFERENCES_in_DIALOG_to_Defaults();
    Reset_NON_DIALOG_PREFERENCES_to_defaults();
}

SInt32 Read_Standard_Preferences_File()
{
    Reset_PREFERENCES_in_DIALOG_to_Defaults();
    if (!APPLICATION_PREFERENCES___Does_File_Exist__DEP(kFileName))
        return 1;
    FSIORefNum file = 0;
    SInt32 result = 0;
    if (APPLICATION_PREFERENCES___Open_File(kFileName, file) == noErr) {
        Reader reader(file);
        readLines(reader);
        result = FS_Close_File(file);
    }
    g_PREFERENCE_options_VISIBLE_CAPTURED_MOVIE_FILES = 0;
    return result;
}

SInt32 Save_Standard_Preferences_File()
{
    return APPLICATION_PREFERENCES___Write_File_Whole(kFileName, writeLines) ? 1 : 0;
}
