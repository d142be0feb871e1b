// The older Fairplay rugby import: a comma-separated export of eight columns (line number, half,
// clock "m:ss" or "mm:ss", team, player, event type, description, zone) becomes one timeline, or
// one per half, with a row per player and/or per team. Its options live in the "Imports"
// preference pane and are edited in the open panel's accessory view. Main thread only.
#pragma once

#include "platform/appkit/controls/prompt.h"

#include <array>
#include <string>
#include <vector>

class ImportTimeline;

class Fairplay_Rugby {
public:
    using Line = std::array<std::string, 8>;

    // The menu command "Fairplay Rugby data..." with the Option key held.
    static void import__Fairplay_Rugby();

    // 2 when the text holds every heading of the tab-delimited export, else 1.
    static int get_file_version_number(const std::string& text);
    // The data lines of a comma-separated text: eight fields, quoted pieces kept whole, the first
    // field a number.
    static std::vector<Line> dataLinesOfText(const std::string& text);
    // "mm:ss" or "m:ss" in seconds, each digit read alone (a non-digit counts 0); -1 otherwise.
    static double timeStringToDouble(const std::string& clock);
    // The description without its leading clock ("12:34 ", "1:23 ") and number ("[7] ", "[12] ").
    static std::string removeDesctiptionTimeAndNumberFromString(const std::string& description);

    // The open panel's controls, from the preferences; storing writes their values back.
    static platform::AccessoryView accessoryView();
    static void storeAccessory(const platform::AccessoryView& answered);

    // 0 with a file chosen, 1 when cancelled.
    int Get_File_Location();
    // Reads the chosen file: 0 with at least one data line, 1 otherwise.
    int fetch_Import_Data();
    void create_timelines();

private:
    struct Options;
    void addInstance_toTimeline_forPeriod(ImportTimeline& timeline, int half, int timelines, const Options& options);
    void addInstanceForCode_forTimeline(const std::string& code, ImportTimeline& timeline, const Line& line, double shift,
                                        const Options& options);
    double secondHalfShift() const;

    std::string c_import_file_location_URL;
    std::vector<Line> c_data_Matrix;
    std::string c_team_1_name;
    bool hasTeam1 = false;
    int c_windowVPosition = 100;
    int fp_import_type = 1;
    std::string formTwoText;
};
