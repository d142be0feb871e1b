// The fast export presets: the table, the settings made from it, unknown names, and the one-line
// description of an exporter choice.
#include "moviemaking/export/export_presets.h"
#include "moviemaking/export/movie_export_settings_view.h"

#include <gtest/gtest.h>

TEST(ExportPresetsTest, TableOrderLimitsAndFrameDurations)
{
    EXPECT_EQ(KQExportPresets::availablePresetNames(),
              (std::vector<std::string>{"HD 720p25", "HD 720p29.97", "HD 720p50", "HD 720p59.94", "HD 1080p25",
                                        "HD 1080p29.97", "HD 1080p50", "HD 1080p59.94"}));
    struct Case {
        const char* name;
        SInt32 rate, max, min;
        long long durationValue;
        long durationScale;
    };
    const Case cases[] = {
        {"HD 720p25", 6000000, 20000000, 1000000, 1, 25},
        {"HD 720p59.94", 6000000, 20000000, 1000000, 1001, 60000},
        {"HD 1080p25", 9600000, 50000000, 2000000, 1, 25},
        {"HD 1080p29.97", 9600000, 50000000, 2000000, 1001, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KQExportPresets::bitrateForPreset(c.name), c.rate);
        EXPECT_EQ(KQExportPresets::maxBitRateForPreset(c.name), c.max);
        EXPECT_EQ(KQExportPresets::minBitRateForPreset(c.name), c.min);
        const QTTime duration = KQExportPresets::frameDruationForPreset(c.name);
        EXPECT_EQ(duration.timeValue, c.durationValue);
        EXPECT_EQ(duration.timeScale, c.durationScale);
    }
    EXPECT_EQ(KQExportPresets::defaultBitRates().size(), 8u);
    EXPECT_EQ(KQExportPresets::frameDurations().at("HD 1080p50"), "1,50");
}

TEST(ExportPresetsTest, SettingsAtAGivenBitRateKeepTheSizeOfThePreset)
{
    const auto video = KQExportPresets::videoCompressionsForPreset_bitRate("HD 1080p50", 12000000);
    ASSERT_TRUE(video);
    EXPECT_EQ(std::tie(video->width, video->height, video->profile, video->level, video->keyFrameInterval, video->bitRate),
              std::make_tuple(1920, 1080, std::string("main"), std::string("4.1"), 12, 12000000));
    const auto all = KQExportPresets::videoCompressesWithBitRate(3000000);
    EXPECT_EQ(all.at("HD 720p59.94").width, 1280);
    EXPECT_EQ(all.at("HD 1080p25").height, 1080);
    EXPECT_EQ(all.at("HD 1080p25").bitRate, 3000000);
    EXPECT_EQ(KQExportPresets::videoCompressionsForPreset("HD 720p50")->bitRate, 6000000);
    const auto audio = KQExportPresets::audioCompressionForPreset("HD 720p25");
    ASSERT_TRUE(audio);
    EXPECT_EQ(std::tie(audio->bitRate, audio->sampleRate, audio->channels), std::make_tuple(128000, 44100, 2));
}

TEST(ExportPresetsTest, NamesOutsideTheTableAnswerNone)
{
    for (const char* name : {"", "HD 720p24", "hd 720p25"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(KQExportPresets::bitrateForPreset(name));
        EXPECT_FALSE(KQExportPresets::videoCompressionsForPreset(name));
        EXPECT_FALSE(KQExportPresets::videoCompressionsForPreset_bitRate(name, 1000000));
        EXPECT_FALSE(KQExportPresets::audioCompressionForPreset(name));
        EXPECT_EQ(KQExportPresets::frameDruationForPreset(name).timeScale, 0) << "the invalid time";
    }
}

TEST(ExportPresetsTest, ExporterChoiceDescription)
{
    KQMovieExportSettings movie{0x4D6F6F56, "mov", {}};   // 'MooV'
    EXPECT_NE(movie.description().find("MooV (1299148630)"), std::string::npos) << movie.description();
    EXPECT_NE(movie.description().find("settings: nil"), std::string::npos);
    KQMovieExportSettings none{0, "m4v", {1, 2}};
    EXPECT_NE(none.description().find("type: 0,"), std::string::npos) << none.description();
    EXPECT_EQ(none.description().find("nil"), std::string::npos);
}
