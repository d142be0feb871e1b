// The movie exporter's settings kept in the preferences folder, its settings dialog, the database
// panel's Settings button, and the two diagnostic commands on a movie.
#include "moviemaking/making/exporter_settings.h"
#include "moviemaking/making/movie_diagnostics.h"

#include "movie/timecode.h"

#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/media/export/export_settings.h"
#include "platform/media/qtmovie.h"
#include "support/environment.h"
#include "timeline/documents/database_export.h"
#include "ui/preferences/preferences_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::media::MovieExportSettings;

namespace {

class ExporterSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::remove(path_);
        testsupport::scriptedPrompts().reset();
    }
    void TearDown() override
    {
        fs::remove(path_);
        testsupport::scriptedPrompts().reset();
    }

    void writeFile(const std::vector<UInt8>& bytes) const
    {
        std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    }
    static MovieExportSettings stored()
    {
        const std::vector<UInt8> atoms = Convert_Movie__Stored_Exporter_Settings();
        return platform::media::MovieExportSettingsFromAtoms(atoms.data(), atoms.size()).value_or(MovieExportSettings{});
    }
    // The dialog answered with OK or Cancel and the pop-up entries chosen (by position).
    static void answerDialog(int button, std::vector<int> choices)
    {
        platform::AccessoryView values(choices.size());
        for (std::size_t i = 0; i < choices.size(); ++i)
            values[i].choice = choices[i];
        testsupport::scriptedPrompts().queueAnswer(button);
        testsupport::scriptedPrompts().queueAccessoryValues(values);
    }

    // Read once the test's own folders are in place.
    const std::string path_ = APPLICATION_PREFERENCES___Path_for_Name(__CFStringMakeConstantString(kExporterSettingsFileName));
};

}  // namespace

// Loading and saving by their result codes; what is saved loads into a new exporter unchanged, and
// refused settings leave the exporter as it was.
TEST_F(ExporterSettingsTest, SettingsGoThroughTheFileWhole)
{
    EXPECT_EQ(Convert_Movie__Load_Exporter_Settings(nullptr), -1);
    EXPECT_EQ(Convert_Movie__Save_Exporter_Settings(nullptr), -3);
    MovieExportComponent exporter = OpenMovieExportComponent(kMovieExportComponentType, kQuickTimeMovieExportSubtype);
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(OpenMovieExportComponent(kMovieExportComponentType, 0x4D345648), nullptr) << "only the QuickTime movie exporter";
    EXPECT_EQ(Convert_Movie__Load_Exporter_Settings(exporter), -2);

    MovieExportSettings chosen;
    chosen.videoCodec = 0x6A706567;   // 'jpeg'
    chosen.frameRate = 25;
    chosen.width = 640;
    chosen.height = 360;
    chosen.soundCodec = 0x6C70636D;   // 'lpcm'
    ASSERT_EQ(MovieExportSetSettingsFromAtomContainer(exporter, platform::media::MovieExportSettingsToAtoms(chosen)), noErr);
    EXPECT_EQ(Convert_Movie__Save_Exporter_Settings(exporter), noErr);
    EXPECT_EQ(stored(), chosen);

    writeFile({});
    EXPECT_EQ(Convert_Movie__Load_Exporter_Settings(exporter), noErr) << "an empty file";
    writeFile({1, 2, 3, 4, 5});
    EXPECT_EQ(Convert_Movie__Load_Exporter_Settings(exporter), platform::media::invalidExportSettingsErr);
    std::vector<UInt8> kept;
    ASSERT_EQ(MovieExportGetSettingsAsAtomContainer(exporter, kept), noErr);
    EXPECT_EQ(kept, platform::media::MovieExportSettingsToAtoms(chosen));
    EXPECT_EQ(stored(), MovieExportSettings{}) << "damaged settings give the defaults";
    CloseMovieExportComponent(exporter);
}

// The dialog shows the stored settings; OK stores the choices and keeps what it does not show,
// Cancel stores nothing.
TEST_F(ExporterSettingsTest, TheDialogStoresTheChoicesUnlessCancelled)
{
    MovieExportSettings before;
    before.frameRate = 25;
    before.width = 1000;   // no entry of the size pop-up
    before.height = 500;
    writeFile(platform::media::MovieExportSettingsToAtoms(before));

    answerDialog(0, {1, 3, 0, 1});   // H.264, High, the current size, AAC
    EXPECT_EQ(Set_Movie_Export_Settings(), 0);
    const auto& shown = testsupport::scriptedPrompts().shown();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].alert.accessory.size(), 4u);
    EXPECT_EQ(shown[0].alert.accessory[2].items[0], "Current: 1000 x 500");
    MovieExportSettings after = stored();
    EXPECT_EQ(after.videoCodec, 0x61766331u);   // 'avc1'
    EXPECT_EQ(after.spatialQuality, platform::media::codecHighQuality);
    EXPECT_EQ(after.width, 1000u);
    EXPECT_EQ(after.height, 500u);
    EXPECT_EQ(after.soundCodec, 0x61616320u);   // 'aac '
    EXPECT_EQ(after.frameRate, 25);

    answerDialog(1, {4, 5, 6, 2});
    EXPECT_EQ(Set_Movie_Export_Settings(), 0);
    EXPECT_EQ(stored(), after);
}

// The database panel's Settings button opens the dialog while the panel stays up.
TEST_F(ExporterSettingsTest, TheDatabasePanelSettingsButtonOpensTheDialog)
{
    auto& prompts = testsupport::scriptedPrompts();
    answerDialog(0, {3, 0, 5, 0});   // MPEG-4, the codec's quality, 320 x 240, the source's sound
    platform::OpenPanelAnswer cancel;
    cancel.accessory.resize(3);
    cancel.accessory[2].choice = 1;   // pressed once
    prompts.queueOpenPanelAnswer(cancel);
    const CFURLRef chosen = FILE__OPEN_PANEL__Database(CFSTR("Database"), CFSTR("Select"), CFSTR("Export to"), false);
    EXPECT_EQ(chosen, nullptr);
    ASSERT_EQ(prompts.shownOpenPanels().size(), 1u);
    EXPECT_EQ(prompts.shownOpenPanels()[0].request.accessory.at(2).label, "Settings");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "Movie Settings");
    EXPECT_EQ(stored().videoCodec, 0x6D703476u);   // 'mp4v'
    EXPECT_EQ(stored().width, 320u);
}

// The diagnostic reports: the timecode read over the movie, and what the movie object tells.
TEST(MovieDiagnosticsTest, ReportsTellTheTimecodeAndTheMovie)
{
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string(QUILL_FIXTURES_DIR) + "/movies/testcard.mp4"));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
    auto movie = CFRef<QTMovie*>::retain(QTMovie::movieWithURL(url.get()));
    ASSERT_TRUE(movie);
    EXPECT_EQ(TIMECODE_Profile_Report(movie->quickTimeMovie()), "TIMECODE Profile: the movie has no timecode");
    EXPECT_EQ(TIMECODE_Profile_Report(nullptr), "TIMECODE Profile: no movie");
    ASSERT_EQ(TIMECODE__Add_TimeCode_Track_To_Movie_50324(movie.get(), 3725.5), 0);
    const std::string profile = TIMECODE_Profile_Report(movie->quickTimeMovie());
    EXPECT_EQ(profile.rfind("TIMECODE Profile: first timecode 01:02:05", 0), 0u) << profile;
    EXPECT_NE(profile.find("; 1000 of 1000 reads in "), std::string::npos) << profile;
    const std::string report = QTKit_test_Report(movie.get());
    EXPECT_EQ(report.rfind("Test QTKit: duration 4.00 s", 0), 0u) << report;
    EXPECT_NE(report.find("tracks"), std::string::npos);
    EXPECT_EQ(QTKit_test_Report(nullptr), "Test QTKit: no movie");
}
