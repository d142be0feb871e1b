// GPSports recordings: the sample times and serial dates, the file's tagged lines, the check of the
// band settings, the band items and their rows in the front timeline, and the settings window.
#include "importers/import_timelines_fixture.h"

#include "importers/gpsports/gpsports_import.h"
#include "importers/gpsports/gpsports_window.h"
#include "importers/shared/import_window_parts.h"
#include "importers/shared/imported_items.h"

#include "platform/appkit/controls/carbon_toolbar.h"
#include "platform/appkit/controls/controls.h"
#include "platform/cf/string.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using Times = std::vector<std::pair<double, double>>;

Gpsport fixtureImporter()
{
    std::ifstream file(std::string(QUILL_FIXTURES_DIR) + "/imports/gpsports.txt", std::ios::binary);
    Gpsport importer;
    importer.gpsport_read_text(std::string(std::istreambuf_iterator<char>(file), {}));
    importer.gpsport_read_facts();
    return importer;
}

// Heart-rate bands 50-60, 61-70, 71-80, 81-90, 91-100 %; speed bands 0-6, 7-12, 13-18, 19-24, 25-40.
GpsColumns bandColumns()
{
    GpsColumns columns;
    columns[kGpsHeartLowPercent][5] = "50";
    columns[kGpsSpeedLow][5] = "0";
    for (int k = 5; k < 10; ++k) {
        columns[kGpsHeartHighPercent][k] = std::to_string(60 + 10 * (k - 5));
        columns[kGpsSpeedHigh][k] = std::to_string(6 + 6 * (k - 5));
        columns[kGpsBandName][k] = "Zone " + std::to_string(k - 4);
    }
    columns[kGpsSpeedHigh][9] = "40";
    return columns;
}

}  // namespace

TEST(GpsportTimes, SampleTimesAndSerialDates)
{
    const std::pair<const char*, double> times[] = {
        {"10:00:01", 36001}, {"10:00:01.500", 36001}, {"0a:00:0b", 0}, {"40299.50", 43200}, {"1234567", -999}, {"", -999}};
    for (const auto& [text, seconds] : times) {
        double read = 0;
        EXPECT_EQ(Gpsport::gps_import_get_instance_time(text, read), 1);
        EXPECT_DOUBLE_EQ(read, seconds) << text;
    }
    const struct {
        long serial;
        SInt32 day, month, year;
    } dates[] = {{40299, 1, 5, 2010}, {60, 29, 2, 1900}, {1, 1, 1, 1900}, {59, 28, 2, 1900}, {61, 1, 3, 1900}};
    for (const auto& d : dates) {
        SInt32 day = 0, month = 0, year = 0;
        ExcelSerialDateToDMY(d.serial, day, month, year);
        EXPECT_EQ((std::array{day, month, year}), (std::array{d.day, d.month, d.year})) << d.serial;
    }
}

TEST(GpsportFile, TaggedLinesGiveTheFactsAndSamples)
{
    const Gpsport importer = fixtureImporter();
    EXPECT_EQ(importer.athlete_name, "Jane Runner");
    EXPECT_EQ(importer.speed_units, "km/h");
    EXPECT_EQ(importer.times, (std::vector<std::string>{"10:00:00", "10:00:02", "10:00:04", "10:00:06", "10:00:08"}))
        << "a line of two pieces is skipped; reading ends at the closing marker";
    EXPECT_DOUBLE_EQ(importer.highest_heart_rate, 195);
    EXPECT_DOUBLE_EQ(importer.highest_speed, 30);

    // The first sample's time gives the date and start time: a spreadsheet number, a clock time alone
    // (no date, not the number 100000), or a date and a time.
    const struct {
        const char* sample;
        const char* date;
        const char* start;
    } firsts[] = {{"40299.5", "1/5/2010", "12:00:00"},
                  {"10:00:00", "", "10:00:00"},
                  {"10:00:00.500", "", "10:00:00.500"},
                  {"3/5/2010 10:00:00", "3/5/2010", "10:00:00"}};
    for (const auto& first : firsts) {
        Gpsport recording;
        recording.gpsport_read_text(std::string("<session-data>\n\"") + first.sample + "\",\"1\",\"2\"\n");
        recording.gpsport_read_facts();
        EXPECT_EQ(recording.date_text, first.date) << first.sample;
        EXPECT_EQ(recording.start_time_text, first.start) << first.sample;
    }
}

TEST(GpsportCheck, BandsFollowEachOtherAndRiseWithDistinctNames)
{
    GpsColumns columns = bandColumns();
    const GpsCheck good = Gpsport::gps_import_recalculate_all_values(columns, 200);
    EXPECT_EQ(good.problems, 0);
    std::vector<std::string> low, high, percent;
    for (int k = 5; k < 10; ++k) {
        low.push_back(columns[kGpsHeartLowBeats][k]);
        high.push_back(columns[kGpsHeartHighBeats][k]);
        percent.push_back(columns[kGpsHeartLowPercent][k]);
    }
    EXPECT_EQ(low, (std::vector<std::string>{"100", "121", "141", "161", "181"}));
    EXPECT_EQ(high, (std::vector<std::string>{"120", "140", "160", "180", "200"}));
    EXPECT_EQ(percent, (std::vector<std::string>{"50", "61", "71", "81", "91"}));
    EXPECT_EQ(columns[kGpsSpeedLow][6], "7");

    struct Case {
        const char* name;
        void (*change)(GpsColumns&);
        SInt32 problems;
        GpsColumn column;
        int row;
    };
    const Case cases[] = {
        {"falling percentages", [](GpsColumns& c) { c[kGpsHeartLowPercent][5] = "60"; }, 1, kGpsHeartHighPercent, 5},
        {"falling speeds", [](GpsColumns& c) { c[kGpsSpeedHigh][7] = "10"; }, 1, kGpsSpeedLow, 7},
        {"names alike", [](GpsColumns& c) { c[kGpsBandName][6] = "Zone 1"; }, 2, kGpsBandName, 5},
        {"a name of a row outside the bands", [](GpsColumns& c) { c[kGpsBandName][0] = "Zone 3"; }, 1, kGpsBandName, 0},
        {"empty names", [](GpsColumns& c) { c[kGpsBandName][5] = c[kGpsBandName][6] = ""; }, 0, kGpsBandName, 5},
    };
    for (const Case& c : cases) {
        GpsColumns changed = bandColumns();
        c.change(changed);
        const GpsCheck check = Gpsport::gps_import_recalculate_all_values(changed, 200);
        EXPECT_EQ(check.problems, c.problems) << c.name;
        EXPECT_EQ(check.red[c.column][c.row], c.problems > 0) << c.name;
    }
}

TEST_F(ImportTimelinesTest, GpsportBandsBecomeInstancesOnBandRowsHeartRateFirst)
{
    Gpsport importer;
    importer.athlete_name = "Ann";
    importer.times = {"10:00:00", "10:00:02", "10:00:04", "10:00:06", "10:00:08"};
    importer.heart_rates = {"150", "90", "150", "170", "bad"};
    importer.speeds = {"5", "5", "8", "8", "3"};
    importer.time_offset = 36000;
    GpsColumns columns = bandColumns();
    Gpsport::gps_import_recalculate_all_values(columns, 200);
    const std::unique_ptr<generic_IMPORT_class> items = importer.gpsport_create_import_class(columns);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Room(), 10);
    EXPECT_EQ(importer.gpsport_create_import_class(columns)->count, 5);

    Time_Line__* timeline = makeTimeline();
    EXPECT_EQ(importer.IMPORT___GPSport_Paste_Stats__copy_Instances_into_Timeline(items.get(), columns), 0);
    // A sample below the lowest band (90) does not end the band-7 stretch around it.
    EXPECT_EQ(times(*timeline, "Ann HR 141 - 160"), (Times{{0, 6 + 1e-7}}));
    EXPECT_EQ(times(*timeline, "Ann HR 161 - 180"), (Times{{6, 7}}));
    EXPECT_EQ(times(*timeline, "Ann 0 - 6 Zone 1"), (Times{{0, 4 + 1e-7}}));
    EXPECT_EQ(times(*timeline, "Ann 7 - 12 Zone 2"), (Times{{4, 8 + 1e-7}}));
    EXPECT_EQ(row(*timeline, "Ann HR 161 - 180"), 1);
    EXPECT_EQ(row(*timeline, "Ann HR 141 - 160"), 2);
    EXPECT_EQ(row(*timeline, "Ann 7 - 12 Zone 2"), 3);
    EXPECT_EQ(row(*timeline, "Ann 0 - 6 Zone 1"), 4);

    EXPECT_EQ(Gpsport().gpsport_create_import_class(columns), nullptr);
    EXPECT_EQ(importer.IMPORT___GPSport_Paste_Stats__copy_Instances_into_Timeline(nullptr, columns), -1);
}

TEST_F(ImportTimelinesTest, GpsportSettingsWindowBlocksRedFieldsAndImportsOnOK)
{
    Time_Line__* timeline = makeTimeline();
    auto importer = std::make_unique<Gpsport>(fixtureImporter());
    importer->time_offset = 36000;
    GPSports_Show_Settings(std::move(importer));
    ASSERT_NE(GPSports_Settings_Window(), nullptr);
    EXPECT_EQ(CFStringToUTF8(GPSports_Settings_Field(2)->stringValue()), "Jane Runner");
    EXPECT_EQ(CFStringToUTF8(GPSports_Settings_Field(3)->stringValue()), "km/h");
    EXPECT_EQ(CFStringToUTF8(GPSports_Settings_Field(49)->stringValue()), "195");
    EXPECT_EQ(CFStringToUTF8(GPSports_Settings_Field(79)->stringValue()), "30");
    EXPECT_EQ(GPSports_Settings_Field(80), nullptr);

    testsupport::scriptedPrompts().reset();
    testsupport::scriptedPrompts().queueAnswer(0);
    GPSports_Settings_Field(15)->setStringValue(CFSTR("70"));   // band 5: 70 % to 60 %
    EXPECT_EQ(gpsWindowEventHandler(Import_Four_Char_Code("ok  ")), noErr);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Please fix all problems detailed in red");
    EXPECT_NE(GPSports_Settings_Window(), nullptr);
    EXPECT_EQ(timeline->Number_Code_Rows(), 0);

    GPSports_Settings_Field(15)->setStringValue(CFSTR("50"));
    EXPECT_EQ(gpsWindowEventHandler(Import_Four_Char_Code("ok  ")), noErr);
    EXPECT_EQ(GPSports_Settings_Window(), nullptr);
    EXPECT_GT(timeline->Number_Code_Rows(), 0);
    EXPECT_NE(row(*timeline, "Jane Runner HR 137 - 156"), 0) << "71 to 80 % of 195";

    GPSports_Show_Settings(std::make_unique<Gpsport>());
    EXPECT_EQ(gpsWindowEventHandler(Import_Four_Char_Code("xxxx")), eventNotHandledErr);
    EXPECT_EQ(gpsWindowEventHandler(Import_Four_Char_Code("not!")), noErr);
    EXPECT_EQ(GPSports_Settings_Window(), nullptr);
}
