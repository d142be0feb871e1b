// A presentation at a lower resolution: the display switches to 800 x 600 behind a fade to black
// and gets its own mode back when the presentation ends; failures leave an ordinary presentation
// and never a black display.
#include "movie/full_screen_notices.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "moviewindow/fullscreen/full_screen_handover.h"
#include "platform/display/display_modes.h"

#include "movie/movie_windows_fixture.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

namespace {

using platform::DisplayMode;
using platform::GammaRamp;

const DisplayMode kLarge{1, 1920, 1080, 60};
const DisplayMode kSmall{2, 800, 600, 60};

// One display; every gamma ramp set is recorded by how dark it is (0 own, 1 black).
class RecordingDisplays final : public platform::DisplayService {
public:
    bool activeDisplays(std::vector<std::string>& names, std::string&) override
    {
        names = {"only"};
        return true;
    }
    bool modes(std::size_t display, std::vector<DisplayMode>& list, std::string& error) override
    {
        list = available;
        return display == 0 || (error = "There is no display 2.", false);
    }
    bool currentMode(std::size_t display, DisplayMode& mode, std::string& error) override
    {
        mode = current;
        return display == 0 || (error = "There is no display 2.", false);
    }
    bool switchToMode(std::size_t, const DisplayMode& mode, std::string& error) override
    {
        if (refuseSwitch) {
            error = "refused";
            return false;
        }
        switches.push_back(mode);
        current = mode;
        return true;
    }
    bool gamma(std::size_t, GammaRamp& ramp, std::string& error) override
    {
        if (!hasGamma) {
            error = "The display has no gamma ramp.";
            return false;
        }
        ramp = GammaRamp{{1000, 60000}, {1000, 60000}, {1000, 60000}};
        return true;
    }
    bool setGamma(std::size_t, const GammaRamp& ramp, std::string&) override
    {
        blends.push_back(1.0 - ramp.red.back() / 60000.0);
        return true;
    }

    // Whether the display went black, and came back, since the last look.
    bool wentBlackAndBack()
    {
        const bool black = std::find(blends.begin(), blends.end(), 1.0) != blends.end();
        const bool back = !blends.empty() && blends.back() == 0.0;
        blends.clear();
        return black && back;
    }

    std::vector<DisplayMode> available{kLarge, kSmall};
    DisplayMode current = kLarge;
    std::vector<DisplayMode> switches;
    std::vector<double> blends;
    bool refuseSwitch = false;
    bool hasGamma = true;
};

class FullScreenDisplay : public MovieWindowsTest {
protected:
    void SetUp() override { platform::setDisplayService(&displays_); }
    void TearDown() override
    {
        closePresentations();
        platform::setDisplayService(nullptr);
        MovieWindowsTest::TearDown();
    }

    RecordingDisplays displays_;
    ScopedPreference lowerResolution_{CFSTR("Movies"), CFSTR("Adjust_display_resolution_for_full_screen_movies"), true};
};

// Also in the quick start, which would otherwise leave the display black.
TEST_F(FullScreenDisplay, PresentsAt800x600AndGivesTheDisplayItsModeBack)
{
    for (const SInt32 option : {0, 435236}) {
        const CFRef<QTMovie*> movie = openMovie();
        ASSERT_NE(FULL_SCREEN__Present_Movie(movie.get(), nullptr, option), nullptr);
        EXPECT_EQ(displays_.current, kSmall);
        EXPECT_TRUE(displays_.wentBlackAndBack()) << option;
        EXPECT_EQ(platform::displayFadeBlend(), 0.0);

        ASSERT_EQ(KQExitFullScreenMode(), 1);
        EXPECT_EQ(displays_.current, kLarge);
        EXPECT_TRUE(displays_.wentBlackAndBack());
        const auto token = platform::acquireDisplayFadeReservation(1);
        EXPECT_NE(token, 0u) << "the fade reservation was given back";
        platform::releaseDisplayFadeReservation(token);
    }
}

TEST_F(FullScreenDisplay, APresentationThatIsReplacedRestoresTheModeWithoutFading)
{
    const CFRef<QTMovie*> movie = openMovie();
    ASSERT_NE(FULL_SCREEN__Present_Movie(movie.get(), nullptr, 0), nullptr);
    displays_.blends.clear();
    KQSetDontExitFullScreenMode(true);
    ASSERT_EQ(KQExitFullScreenMode(), 1);
    EXPECT_EQ(displays_.current, kLarge);
    EXPECT_TRUE(displays_.blends.empty());
}

TEST_F(FullScreenDisplay, FailuresLeaveAnOrdinaryPresentationAndNoBlackDisplay)
{
    struct Case {
        const char* name;
        bool refuseSwitch;
        bool hasGamma;
        std::vector<DisplayMode> modes;
        DisplayMode presentedIn;
    } cases[] = {
        {"switch refused", true, true, {kLarge, kSmall}, kLarge},
        {"no modes", false, true, {}, kLarge},
        {"no gamma ramp", false, false, {kLarge, kSmall}, kSmall},
    };
    for (const Case& c : cases) {
        displays_.refuseSwitch = c.refuseSwitch;
        displays_.hasGamma = c.hasGamma;
        displays_.available = c.modes;
        displays_.current = kLarge;
        displays_.blends.clear();
        const CFRef<QTMovie*> movie = openMovie();
        ASSERT_NE(FULL_SCREEN__Present_Movie(movie.get(), nullptr, 0), nullptr) << c.name;
        EXPECT_EQ(displays_.current, c.presentedIn) << c.name;
        EXPECT_EQ(platform::displayFadeBlend(), 0.0) << c.name;
        EXPECT_TRUE(displays_.blends.empty() || displays_.blends.back() == 0.0) << c.name;
        ASSERT_EQ(KQExitFullScreenMode(), 1) << c.name;
        EXPECT_EQ(displays_.current, kLarge) << c.name;
        EXPECT_EQ(platform::displayFadeBlend(), 0.0) << c.name;
    }
}

TEST_F(FullScreenDisplay, WithThePreferenceOffTheDisplayIsLeftAlone)
{
    lowerResolution_.setBool(false);
    const CFRef<QTMovie*> movie = openMovie();
    ASSERT_NE(FULL_SCREEN__Present_Movie(movie.get(), nullptr, 0), nullptr);
    ASSERT_EQ(KQExitFullScreenMode(), 1);
    EXPECT_TRUE(displays_.switches.empty());
    EXPECT_TRUE(displays_.blends.empty());
}

}  // namespace
