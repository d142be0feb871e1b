#include "importers/gpsports/gpsports_import.h"

#include "importers/shared/import_failures.h"
#include "importers/gpsports/gpsports_window.h"

#include "importers/shared/import_timelines.h"
#include "importers/shared/imported_items.h"
#include "importers/shared/provider_files.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "movie/timecode.h"
#include "platform/appkit/color.h"
#include "platform/appkit/cursor.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_layouts.h"
#include "ui/windows/window_order.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr double kGpsNoTime = -999;
constexpr double kGpsSecondsPerDay = 86400;
constexpr double kGpsHalfDay = 43200;
constexpr double kGpsTimecodeFrames = 30;
constexpr double kGpsBandEndStep = 0.0000001;
constexpr long kGpsStaggerStep = 225;
constexpr std::string_view kGpsSampleSeparator = "\",\"";

struct GpsMarker {
    const char* line;
    int state;
};
constexpr GpsMarker kGpsMarkers[] = {
    {"<speed-units>", 1},      {"<distance-units>", 2}, {"<altitude-units>", 3},
    {"<cadence-rating-units>", 4}, {"<temperature-units>", 5}, {"<distance-split>", 6},
    {"<time-split>", 7},       {"<session-summary>", 8}, {"<session-data>", 9},
    {"</session-data>", 0},
};
constexpr int kGpsSamplesState = 9;

constexpr std::array<std::array<CGFloat, 3>, 5> kGpsHeartColours = {{
    {0.996, 0.584, 0.58}, {0.996, 0.514, 0.506}, {0.996, 0.439, 0.431}, {0.996, 0.369, 0.357}, {0.996, 0.298, 0.282},
}};
constexpr std::array<std::array<CGFloat, 3>, 5> kGpsSpeedColours = {{
    {0.663, 0.992, 0.671}, {0.592, 0.988, 0.596}, {0.522, 0.988, 0.525}, {0.451, 0.988, 0.451}, {0.384, 0.984, 0.376},
}};

// The band colours, made once and kept for the program's life (items do not own them).
NSColor* gpsBandColour(bool heart, int band)
{
    static const auto made = [] {
        std::array<std::array<NSColor*, 5>, 2> colours{};
        for (int kind = 0; kind < 2; ++kind)
            for (int k = 0; k < 5; ++k) {
                const auto& c = kind == 0 ? kGpsHeartColours[k] : kGpsSpeedColours[k];
                colours[kind][k] = NSColor::colorWithDeviceRed_green_blue_alpha(c[0], c[1], c[2], 1);
                colours[kind][k]->retain();
            }
        return colours;
    }();
    return made[heart ? 0 : 1][band - kGpsFirstBand];
}

std::vector<std::string> gpsSplitAt(const std::string& text, std::string_view separator)
{
    std::vector<std::string> pieces;
    for (std::size_t from = 0;;) {
        const std::size_t found = text.find(separator, from);
        pieces.push_back(text.substr(from, found == std::string::npos ? std::string::npos : found - from));
        if (found == std::string::npos)
            return pieces;
        from = found + separator.size();
    }
}

std::string gpsWithoutQuotes(std::string text)
{
    std::erase(text, '"');
    return text;
}

// The number of a text after dropping every character but digits, point, comma and minus.
double gpsNumberOf(const std::string& text)
{
    std::string kept;
    std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
                 [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-'; });
    const double value = std::strtod(kept.c_str(), nullptr);
    return std::isfinite(value) ? value : 0;
}

long gpsWholeOf(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// Seconds of a fraction of a day, cut, one more when the cut-off part is above a half.
double gpsDaySeconds(double days)
{
    const double fraction = days - std::floor(days);
    const double seconds = fraction * kGpsSecondsPerDay;
    const double whole = std::floor(seconds);
    return seconds - whole > 0.5 ? whole + 1 : whole;
}

// "hh:mm:ss" or "hh:mm:ss.fff": a time of day rather than a spreadsheet date number.
bool gpsIsClockTime(const std::string& text)
{
    return (text.size() == 8 || text.size() == 12) && text[2] == ':' && text[5] == ':';
}

std::string gpsTwoDigits(long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

void ExcelSerialDateToDMY(long serial, SInt32& day, SInt32& month, SInt32& year)
{
    if (serial == 60) {
        day = 29;
        month = 2;
        year = 1900;
        return;
    }
    const long n = serial < 60 ? serial + 1 : serial;
    // Julian day number to the Gregorian calendar.
    long l = n + 2415019 + 68569;
    const long c = 4 * l / 146097;
    l -= (146097 * c + 3) / 4;
    const long i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const long j = 80 * l / 2447;
    day = static_cast<SInt32>(l - 2447 * j / 80);
    l = j / 11;
    month = static_cast<SInt32>(j + 2 - 12 * l);
    year = static_cast<SInt32>(100 * (c - 49) + i + l);
}

SInt32 Gpsport::gpsport_import_single_line(const std::string& line)
{
    if (ended_)
        return 0;
    for (const GpsMarker& marker : kGpsMarkers)
        if (line == marker.line) {
            state_ = marker.state;
            ended_ = marker.state == 0;
            return 0;
        }
    if (state_ == kGpsSamplesState) {
        std::vector<std::string> pieces;
        for (const std::string& piece : gpsSplitAt(line, kGpsSampleSeparator))
            if (const std::string text = gpsWithoutQuotes(piece); !text.empty())
                pieces.push_back(text);
        if (pieces.size() >= 3) {
            times.push_back(pieces[0]);
            speeds.push_back(pieces[1]);
            heart_rates.push_back(pieces[2]);
        }
        return 0;
    }
    std::string* stored[] = {nullptr, &speed_units, &distance_units, &altitude_units, &cadence_units,
                             &temperature_units, &distance_split, &time_split, nullptr};
    if (state_ == 8) {
        for (const std::string& piece : gpsSplitAt(line, "\""))
            if (!piece.empty()) {
                athlete_name = piece;
                break;
            }
    } else if (state_ > 0 && state_ < 8) {
        *stored[state_] = line;
    }
    state_ = 0;
    return 0;
}

void Gpsport::gpsport_read_text(const std::string& text)
{
    // A carriage return with a line feed ends one line, as each alone does.
    std::string lines;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (text[at] != '\r' || at + 1 >= text.size() || text[at + 1] != '\n')
            lines.push_back(text[at] == '\r' ? '\n' : text[at]);
    for (const std::string& line : gpsSplitAt(lines, "\n"))
        gpsport_import_single_line(line);
}

SInt32 Gpsport::gps_import_get_instance_time(const std::string& text, double& seconds)
{
    if (text.size() != 8 && text.size() != 12) {
        seconds = kGpsNoTime;
        return 1;
    }
    if (gpsIsClockTime(text)) {
        const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : 0; };
        seconds = std::max(0, 36000 * digit(0) + 3600 * digit(1) + 600 * digit(3) + 60 * digit(4) + 10 * digit(6) + digit(7));
        return 1;
    }
    seconds = gpsDaySeconds(gpsNumberOf(text));
    return 1;
}

void Gpsport::gpsport_read_facts()
{
    if (times.empty())
        return;
    const std::string first = gpsWithoutQuotes(times.front());
    std::vector<std::string> pieces;
    std::istringstream words(first);
    for (std::string word; words >> word;)
        pieces.push_back(word);
    if (pieces.size() >= 2) {
        date_text = pieces[0];
        start_time_text = pieces[1];
    } else if (gpsIsClockTime(first)) {
        // A recording of clock times only has no date.
        date_text.clear();
        start_time_text = first;
    } else {
        constexpr double kLatestSerialDay = 2958465;   // 31/12/9999: a damaged file's number stays a date
        const double number = gpsNumberOf(first);
        const double serial = std::isfinite(number) ? std::clamp(number, 0.0, kLatestSerialDay) : 0.0;
        SInt32 day = 0, month = 0, year = 0;
        ExcelSerialDateToDMY(static_cast<long>(std::floor(serial)), day, month, year);
        date_text = std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year);
        const auto seconds = static_cast<long>(gpsDaySeconds(serial));
        start_time_text = std::to_string(seconds / 3600) + ":" + gpsTwoDigits(seconds / 60 % 60) + ":" + gpsTwoDigits(seconds % 60);
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        highest_speed = std::max(highest_speed, gpsNumberOf(speeds[i]));
        highest_heart_rate = std::max(highest_heart_rate, gpsNumberOf(heart_rates[i]));
    }
}

GpsCheck Gpsport::gps_import_recalculate_all_values(GpsColumns& columns, double highest_heart_rate)
{
    GpsCheck check;
    auto& c = columns;
    for (int k = kGpsFirstBand + 1; k < kGpsBandRows; ++k) {
        c[kGpsHeartLowPercent][k] = std::to_string(gpsWholeOf(c[kGpsHeartHighPercent][k - 1]) + 1);
        c[kGpsSpeedLow][k] = std::to_string(gpsWholeOf(c[kGpsSpeedHigh][k - 1]) + 1);
    }
    const auto flag = [&](GpsColumn low, GpsColumn high, int k) {
        check.red[low][k] = check.red[high][k] = true;
        ++check.problems;
    };
    for (int k = kGpsFirstBand; k < kGpsBandRows; ++k) {
        if (gpsWholeOf(c[kGpsHeartLowPercent][k]) >= gpsWholeOf(c[kGpsHeartHighPercent][k]))
            flag(kGpsHeartLowPercent, kGpsHeartHighPercent, k);
        const auto beats = [&](GpsColumn percent) {
            constexpr double kMostBeats = 1e9;   // a damaged file's figures stay within a long
            const double beats = static_cast<double>(gpsWholeOf(c[percent][k])) * highest_heart_rate / 100;
            return static_cast<long>(std::clamp(std::isfinite(beats) ? beats : 0.0, -kMostBeats, kMostBeats));
        };
        c[kGpsHeartLowBeats][k] = std::to_string(k == kGpsFirstBand ? beats(kGpsHeartLowPercent)
                                                                   : gpsWholeOf(c[kGpsHeartHighBeats][k - 1]) + 1);
        c[kGpsHeartHighBeats][k] = std::to_string(beats(kGpsHeartHighPercent));
    }
    for (int k = kGpsFirstBand; k < kGpsBandRows; ++k)
        if (gpsWholeOf(c[kGpsSpeedLow][k]) >= gpsWholeOf(c[kGpsSpeedHigh][k]))
            flag(kGpsSpeedLow, kGpsSpeedHigh, k);
    for (int k = kGpsFirstBand; k < kGpsBandRows; ++k)
        for (int other = 0; other < kGpsBandRows; ++other) {
            const std::string& name = c[kGpsBandName][k];
            if (other != k && !name.empty() && name == c[kGpsBandName][other]) {
                check.red[kGpsBandName][k] = check.red[kGpsBandName][other] = true;
                ++check.problems;
            }
        }
    return check;
}

std::string Gpsport::heartRowName(const GpsColumns& columns, int band) const
{
    return athlete_name + " HR " + columns[kGpsHeartLowBeats][band] + " - " + columns[kGpsHeartHighBeats][band];
}

std::string Gpsport::speedRowName(const GpsColumns& columns, int band) const
{
    std::string name = athlete_name + " " + columns[kGpsSpeedLow][band] + " - " + columns[kGpsSpeedHigh][band];
    if (!columns[kGpsBandName][band].empty())
        name += " " + columns[kGpsBandName][band];
    return name;
}

std::unique_ptr<generic_IMPORT_class> Gpsport::gpsport_create_import_class(const GpsColumns& columns) const
{
    if (times.empty())
        return nullptr;
    const auto samples = static_cast<SInt32>(times.size());
    auto items = std::make_unique<generic_IMPORT_class>(2 * samples);
    SInt32 filled = 0;
    const auto addBands = [&](bool heart) {
        const GpsColumn thresholds = heart ? kGpsHeartLowBeats : kGpsSpeedLow;
        const std::vector<std::string>& values = heart ? heart_rates : speeds;
        int previous = 0;
        for (SInt32 s = 0; s < samples; ++s) {
            const double value = gpsNumberOf(values[static_cast<std::size_t>(s)]);
            int band = 0;
            for (int k = kGpsFirstBand; k < kGpsBandRows; ++k)
                if (value >= static_cast<double>(gpsWholeOf(columns[thresholds][k])))
                    band = k;
            if (band == 0)
                continue;
            double time = 0;
            gps_import_get_instance_time(times[static_cast<std::size_t>(s)], time);
            const double t = time - time_offset;
            generic_import_item_class* last = previous != 0 ? items->Item(filled - 1) : nullptr;
            if (band == previous) {
                if (last && last->end_time < t)
                    last->end_time = t + kGpsBandEndStep;
                continue;
            }
            if (last)
                last->end_time = t + kGpsBandEndStep;
            generic_import_item_class* item = items->Item(filled);
            if (!item)
                return;
            ++filled;
            const auto name = IMPORT__Text_of_Bytes(heart ? heartRowName(columns, band) : speedRowName(columns, band));
            item->Set_Row_Name(name.get());
            item->start_time = t;
            item->end_time = heart ? t + 1 : t;
            item->timeline_number = 0;
            item->row_colour = gpsBandColour(heart, band);
            previous = band;
        }
    };
    addBands(true);
    addBands(false);
    items->count = filled;
    return items;
}

SInt32 Gpsport::IMPORT___GPSport_Paste_Stats__copy_Instances_into_Timeline(generic_IMPORT_class* list,
                                                                        const GpsColumns& columns) const
{
    if (!list)
        return -1;
    IMPORT_METI__Create_Timeline(IMPORT__Text_of_Bytes(athlete_name).get());
    list->Add_Instances_to_Timelines_with_progress_bar(0, 0);
    WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    if (Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr) {
        generic_IMPORT_class::Tidy_up_Timeline_after_import_no_sort(window, 0);
        const auto toTop = [&](const std::string& name) {
            const auto text = IMPORT__Text_of_Bytes(name);
            if (const SInt32 row = timeline->Get_Row_with_category_Name_cf(text.get()); row > 0)
                timeline->Move_Row_To(row, 1);
        };
        for (int k = 0; k < kGpsBandRows; ++k)
            toTop(speedRowName(columns, k));
        for (int k = 0; k < kGpsBandRows; ++k)
            toTop(heartRowName(columns, k));
        generic_IMPORT_class::Tidy_up_Timeline_after_import_no_sort(window, 0);
    }
    KQAnalyticsReporter::logInfoWithOp_func("import", "GPSports_XML");
    Stagger_Windows_of_Type(TIMELINE_WINDOW, kGpsStaggerStep);
    return 0;
}

SInt32 Import__Gpsport()
{
    if (!IMPORT__Front_Timeline_Movie())
        return 0;
    const std::string path = IMPORT__Choose_File(CFSTR("Import GPSports data"));
    return path.empty() ? 0 : Import__Gpsport_File(path);
}

SInt32 Import__Gpsport_File(const std::string& path)
{
    const Movie movie = IMPORT__Front_Timeline_Movie();
    if (!movie)
        return 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        IMPORT__Tell_Failure(CFSTR("Could not read data from file."));
        return 0;
    }
    const std::string text(std::istreambuf_iterator<char>(file), {});
    auto importer = std::make_unique<Gpsport>();
    importer->gpsport_read_text(text);
    if (importer->times.empty()) {
        IMPORT__Tell_No_Data_In_File(path, CFSTR("GPSports"));
        return 0;
    }
    importer->gpsport_read_facts();
    double start = 0;
    Gpsport::gps_import_get_instance_time(importer->times.front(), start);
    const auto whole = static_cast<long>(std::max(0.0, start));
    const MovieTimecode timecode{static_cast<SInt32>(whole / 3600), static_cast<SInt32>(whole / 60 % 60),
                                 static_cast<SInt32>(whole % 60), 0, kGpsTimecodeFrames, false};
    double movieTime = TIMECODE__Get_Movie_Seconds_from_TimeCode__810(movie, timecode, kGpsTimecodeFrames);
    if (movieTime > kGpsHalfDay)
        movieTime -= kGpsSecondsPerDay;
    importer->time_offset = start - movieTime;
    GPSports_Show_Settings(std::move(importer));
    return 0;
}
