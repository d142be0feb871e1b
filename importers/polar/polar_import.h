// The import of a heart-rate recording exported as tab-separated text: every sample (a line of a
// time HH:MM:SS and a heart rate above 0) becomes a point-like instance on one row of the front
// timeline (a new "Polar data" timeline without one), labelled with the rate in the group
// "Heartrate", placed from the first sample or from the timecode of the timeline's movie; a movie
// without timecode gets one starting at the recording's time of day plus the first sample's time.
// The heart-rate bands window then opens for the row. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/window_ref.h"

#include <optional>
#include <string>
#include <vector>

class Time_Line__;

class polar_Import {
public:
    // The menu command "Polar Heartrate data...".
    static void start_Import();

    // 1 with a file chosen, else 0.
    int copyFileLocationFromUserInput();
    // Lines at line feeds, fields at tabs; nothing for a text of fewer than five lines.
    void separate_File_Contents_String_Into_Array_Of_Arrays(const std::string& text);
    const std::vector<std::vector<std::string>>& lines() const { return c_array_Of_Arrays; }
    Time_Line__* get_Front_Or_Create_Timeline();
    void add_Instances_To_Timeline();
    void set_Timecode();
    // The whole import of the text into the timeline: the heart-rate row's number.
    SInt32 importText(const std::string& text, Time_Line__& timeline);
    // The import of the lines separated before; 0, adding nothing, when they hold no sample.
    SInt32 importLines(Time_Line__& timeline);
    // Whether a line of a time and a heart rate is among the lines separated.
    bool holdsSamples() const;

    // "HH:MM:SS" in seconds (each digit alone, a non-digit counts 0); -1 for other texts.
    static double time_Double_From_String(const std::string& text);
    // The recording's time of day in seconds from a text such as "10:35" or "12:30 PM".
    static std::optional<double> timeFromString(const std::string& text);
    static bool isTimeString12HourPM(const std::string& text);

private:
    std::string c_importFileLocation;
    std::vector<std::vector<std::string>> c_array_Of_Arrays;
    std::string c_window_Name = "Polar data";
    Time_Line__* c_timeline_Pointer = nullptr;
    SInt32 c_row_To_Transform = 0;
    double c_Timecode = 0;
    double c_first_event_start_time = -1.0;
    double c_recording_time_of_day = 0.0;
    double c_offset = 0;
    std::string c_row_name = "<Heart Rate>";
};
