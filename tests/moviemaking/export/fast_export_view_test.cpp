// The fast export's choices: first use, stored choices, the data-rate check that keeps the panel
// open, the package extension, the session built for a preset, and the exported movie's user data
// reset and proportions taken over for the package's reference movie.
#include "moviemaking/export/fast_export_view.h"

#include "moviemaking/export/front_movie_export.h"
#include "movie/user_data_text.h"
#include "platform/media/movie_editing.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

class FastExportViewTest : public testing::Test {
protected:
    FastExportViewTest() { clear(); prompts().reset(); }
    ~FastExportViewTest() override { clear(); }

    static void clear()
    {
        for (CFStringRef key : {KQExportFastSettingKey, KQExportFastPlaceInPackageKey, KQExportFastOverlayTextKey,
                                KQExportFastDrawingsKey, KQFastExportUseCustomDataRate, KQFastExportCustomBitRate})
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(key);
    }
    static platform::ScriptedPrompts& prompts() { return testsupport::scriptedPrompts(); }

    static void storeCustomRate(double bitsPerSecond)
    {
        NSUserDefaults::standardUserDefaults()->setBool_forKey(true, KQFastExportUseCustomDataRate);
        NSUserDefaults::standardUserDefaults()->setObject_forKey(
            CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &bitsPerSecond)).get(),
            KQFastExportCustomBitRate);
    }

    // The panel answered with the preset at the index, the custom switch and the field's text.
    static platform::AccessoryView answer(const KQExportFastViewController& view, int preset, bool custom,
                                          const std::string& rate)
    {
        platform::AccessoryView controls = view.accessory();
        controls[0].choice = preset;
        controls[4].choice = custom ? 1 : 0;
        controls[5].text = rate;
        return controls;
    }
};

}  // namespace

TEST_F(FastExportViewTest, FirstUseTakesTheFirstPresetAndItsLimits)
{
    KQExportFastViewController view;
    EXPECT_EQ(view.exportDescription(), "HD 720p25");
    EXPECT_EQ(view.selectedSetting().selector, "hd720p25:");
    EXPECT_EQ(std::tie(view.selectedPresetBitRate, view.selectedPresetBitRateMin, view.selectedPresetBitRateMax),
              std::make_tuple(6000, 1000, 20000));
    EXPECT_FALSE(view.useCustomBitRate);
    EXPECT_EQ(view.settings().size(), 8u);
}

TEST_F(FastExportViewTest, StoredCustomRateIsShownInKilobits)
{
    storeCustomRate(7500000);
    KQExportFastViewController view;
    EXPECT_TRUE(view.useCustomBitRate);
    EXPECT_EQ(view.selectedPresetBitRate, 7500);
    EXPECT_EQ(view.dataRateText, "7500");
}

TEST_F(FastExportViewTest, DataRatesOutsideThePresetLimitsKeepThePanelOpen)
{
    struct Case {
        int preset;
        bool custom;
        const char* text;
        bool closes;
    };
    const Case cases[] = {
        {2, true, "25000", false},   // HD 720p50: 1000 to 20000
        {2, true, "20000", true},
        {2, true, "1000", true},
        {2, true, "999", false},
        {2, true, "fast", false},
        {2, false, "25000", true},   // the field is disabled: no check
        {6, true, "25000", true},    // HD 1080p50: up to 50000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.custom ? " custom" : ""));
        clear();
        prompts().reset();
        KQExportFastViewController view;
        view.take_answer(answer(view, c.preset, c.custom, c.text));
        if (!c.closes)
            prompts().queueAnswer(1);
        EXPECT_EQ(view.panel_validateURL(), c.closes);
        if (c.closes) {
            EXPECT_TRUE(prompts().shown().empty());
            continue;
        }
        ASSERT_EQ(prompts().shown().size(), 1u);
        EXPECT_EQ(prompts().shown()[0].alert.messageText, "Invalid data rate number.");
        EXPECT_EQ(view.dataRateText, std::to_string(view.selectedPresetBitRate)) << "the field is reset";
    }
}

TEST_F(FastExportViewTest, PackageChoiceChangesTheExtensionOnlyWhereItIsAllowed)
{
    KQExportFastViewController view;
    NSUserDefaults::standardUserDefaults()->setBool_forKey(true, KQExportFastPlaceInPackageKey);
    EXPECT_EQ(view.updateExtension("match.mov"), "match.mov") << "not a timeline movie";
    view.enableMoviePackage = true;
    EXPECT_EQ(view.updateExtension("match.mov"), "match.WQpkg");
    EXPECT_EQ(view.accessory()[1].extensions, (std::vector<std::string>{"mov", "WQpkg"}));
    NSUserDefaults::standardUserDefaults()->setBool_forKey(false, KQExportFastPlaceInPackageKey);
    EXPECT_EQ(view.updateExtension("match.WQpkg"), "match.mov");
    EXPECT_EQ(view.updateExtension(""), "") << "no name to change";
}

TEST_F(FastExportViewTest, SessionOfAPresetCarriesItsSettings)
{
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromPath(std::string(QUILL_FIXTURES_DIR) + "/movies/testcard.mp4", &movie), noErr);
    const auto qtMovie = CFRef<QTMovie*>::adopt(new QTMovie(movie, "testcard.mp4"));
    KQExportFastViewController view;
    view.take_answer(answer(view, 5, false, ""));   // HD 1080p29.97
    const std::shared_ptr<KQExportSession> session = view.selectedExportSession(qtMovie.get());
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->videoCompression);
    EXPECT_EQ(std::tie(session->videoCompression->width, session->videoCompression->height, session->videoCompression->bitRate),
              std::make_tuple(1920, 1080, 9600000));
    ASSERT_TRUE(session->audioCompression);
    EXPECT_EQ(session->audioCompression->bitRate, 128000);
    EXPECT_EQ(std::tie(session->frameDuration.timeValue, session->frameDuration.timeScale), std::make_tuple(1001LL, 30000L));

    view.take_answer(answer(view, 5, true, "12000"));
    ASSERT_TRUE(view.panel_validateURL());
    EXPECT_EQ(view.selectedExportSession(qtMovie.get())->videoCompression->bitRate, 12000000);
}

// From the first track holding user data on, every track loses it and the video tracks are numbered
// again from 1; a movie without user data is left alone. The proportions go over to the copy.
TEST_F(FastExportViewTest, TheExportedMovieLosesItsTrackUserDataAndTakesTheProportions)
{
    constexpr OSType kPosition = 0x53505F50;   // 'SP_P'
    constexpr OSType kZoom = 0x5A4F4F4D;       // 'ZOOM'
    const auto movie = CFRef<QTMovie*>::adopt(new QTMovie(NewMovie(0), ""));
    Movie m = movie->quickTimeMovie();
    const Track before = NewMovieTrackOfType(m, VideoMediaType, 160, 120, 0);
    const Track sound = NewMovieTrackOfType(m, SoundMediaType, 0, 0, 0x0100);
    const Track marked = NewMovieTrackOfType(m, VideoMediaType, 160, 120, 0);
    const Track after = NewMovieTrackOfType(m, VideoMediaType, 160, 120, 0);
    USER_DATA_TEXT__Set_Movie_Track_Text(sound, kZoom, 1);
    USER_DATA_TEXT__Set_Movie_Track_Text(marked, kPosition, 5);
    USER_DATA_TEXT__Set_Movie_Track_Text(marked, kZoom, 1);

    EXPECT_TRUE(KQExportMovie::resetUserData(movie.get()));
    EXPECT_EQ(GetNextUserDataType(GetTrackUserData(sound), 0), 0);
    EXPECT_EQ(CountUserDataType(GetTrackUserData(marked), kZoom), 0);
    EXPECT_EQ(USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(before), 0) << "before anything was removed";
    EXPECT_EQ(USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(marked), 1);
    EXPECT_EQ(USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(after), 2);

    const auto plain = CFRef<QTMovie*>::adopt(new QTMovie(NewMovie(0), ""));
    const Track only = NewMovieTrackOfType(plain->quickTimeMovie(), VideoMediaType, 160, 120, 0);
    EXPECT_FALSE(KQExportMovie::resetUserData(plain.get()));
    EXPECT_EQ(GetNextUserDataType(GetTrackUserData(only), 0), 0);

    USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(movie.get(), m, 16, 9);
    KQExportMovie::transferMovieProportionsFromSourceMovie_destinationMovie(movie.get(), plain.get());
    double width = 0, height = 0;
    EXPECT_EQ(USER_DATA_TEXT__Get_Movie_Proportions_Info(plain->quickTimeMovie(), &width, &height), 0);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(16.0, 9.0));
}
