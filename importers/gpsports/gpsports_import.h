// GPSports recordings: one athlete's samples of time of day, speed and heart rate, read from the
// file's tagged lines, become instances on ten band rows of the front timeline (five heart-rate
// bands, as percentages of the recording's highest rate, and five speed bands), one per stretch of
// samples in one band, placed on the video through the source movie's timecode. Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class generic_IMPORT_class;
class Time_Line__;
typedef struct OpaqueWindowPtr* WindowRef;

inline constexpr int kGpsBandRows = 10;
inline constexpr int kGpsFirstBand = 5;

// The settings columns, each of ten texts (rows 5 to 9 are the bands, the lowest first).
enum GpsColumn : int {
    kGpsHeartLowPercent,
    kGpsHeartHighPercent,
    kGpsHeartLowBeats,
    kGpsHeartHighBeats,
    kGpsBandName,
    kGpsSpeedLow,
    kGpsSpeedHigh,
    kGpsColumns,
};
using GpsColumns = std::array<std::array<std::string, kGpsBandRows>, kGpsColumns>;

// What the check found: the number of problems and, per column and row, whether the field is red.
struct GpsCheck {
    SInt32 problems = 0;
    std::array<std::array<bool, kGpsBandRows>, kGpsColumns> red{};
};

// Day, month and year of a spreadsheet serial date (day 1 is 1 January 1900, day 60 its 29 February).
void ExcelSerialDateToDMY(long serial, SInt32& day, SInt32& month, SInt32& year);

class Gpsport {
public:
    // The reader of the file's lines, one at a time: markers set what the next line holds.
    SInt32 gpsport_import_single_line(const std::string& line);
    // All lines of the file's text, up to "</session-data>".
    void gpsport_read_text(const std::string& text);
    // Seconds of the day of a sample time text: hh:mm:ss (8, or 12 read as 8) or a spreadsheet date
    // number; -999 for any other length. 1.
    static SInt32 gps_import_get_instance_time(const std::string& text, double& seconds);
    // The date and start time texts and the highest speed and heart rate, from the samples.
    void gpsport_read_facts();
    // The check of the settings: band lower bounds follow the bands below, the beats follow the
    // percentages, each band's bounds rise and no two band names are alike.
    static GpsCheck gps_import_recalculate_all_values(GpsColumns& columns, double highest_heart_rate);
    // The items of the bands (room for two per sample), or null without samples.
    std::unique_ptr<generic_IMPORT_class> gpsport_create_import_class(const GpsColumns& columns) const;
    // Writes the items into the front timeline (made when none), band rows on top, highest first. 0.
    SInt32 IMPORT___GPSport_Paste_Stats__copy_Instances_into_Timeline(generic_IMPORT_class* list,
                                                                   const GpsColumns& columns) const;

    std::string athlete_name;
    std::string speed_units;
    std::string distance_units;
    std::string altitude_units;
    std::string cadence_units;
    std::string temperature_units;
    std::string distance_split;
    std::string time_split;
    std::string date_text;
    std::string start_time_text;
    double highest_speed = 0;
    double highest_heart_rate = 0;
    double time_offset = 0;   // recording clock seconds minus movie seconds
    std::vector<std::string> times;
    std::vector<std::string> speeds;
    std::vector<std::string> heart_rates;

private:
    std::string heartRowName(const GpsColumns& columns, int band) const;
    std::string speedRowName(const GpsColumns& columns, int band) const;
    int state_ = 0;
    bool ended_ = false;
};

// Import > Other > "GPSports XML...": the front timeline with its movie, the file, then the settings
// window, which owns its importer. 0.
SInt32 Import__Gpsport();
// The same from a chosen path (after the timeline check). 0.
SInt32 Import__Gpsport_File(const std::string& path);
