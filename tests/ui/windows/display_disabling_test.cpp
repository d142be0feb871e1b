// Turning off every display but the first: one by one until one display is left, the message only
// when something was turned off, and no endless walk when a display refuses.
#include "platform/display/display_modes.h"
#include "support/environment.h"
#include "ui/windows/best_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CountedDisplays final : public platform::DisplayService {
public:
    explicit CountedDisplays(std::vector<std::string> names, bool refuse = false) : names_(std::move(names)), refuse_(refuse)
    {
        platform::setDisplayService(this);
    }
    ~CountedDisplays() override { platform::setDisplayService(nullptr); }

    bool activeDisplays(std::vector<std::string>& names, std::string&) override
    {
        names = names_;
        return true;
    }
    bool modes(std::size_t, std::vector<platform::DisplayMode>&, std::string&) override { return false; }
    bool currentMode(std::size_t, platform::DisplayMode&, std::string&) override { return false; }
    bool switchToMode(std::size_t, const platform::DisplayMode&, std::string&) override { return false; }
    bool gamma(std::size_t, platform::GammaRamp&, std::string&) override { return false; }
    bool setGamma(std::size_t, const platform::GammaRamp&, std::string&) override { return false; }
    bool disableDisplay(std::size_t display, std::string& error) override
    {
        if (refuse_ || display >= names_.size()) {
            error = "refused";
            return false;
        }
        disabled.push_back(names_[display]);
        names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(display));
        return true;
    }

    std::vector<std::string> disabled;

private:
    std::vector<std::string> names_;
    bool refuse_;
};

TEST(DisplayDisabling, EveryDisplayButTheFirstGoesOffAndTheUserIsToldOnce)
{
    struct Case {
        std::vector<std::string> displays;
        bool refuse;
        std::vector<std::string> disabled;
    };
    const Case cases[] = {
        {{"main", "left", "right"}, false, {"left", "right"}},
        {{"main"}, false, {}},
        {{"main", "left"}, true, {}},
    };
    for (const Case& c : cases) {
        testsupport::scriptedPrompts().reset();
        CountedDisplays displays(c.displays, c.refuse);
        EXPECT_EQ(Disable_All_Displays_expcept_First_Display(), 0);
        EXPECT_EQ(displays.disabled, c.disabled) << c.displays.size();
        const auto& shown = testsupport::scriptedPrompts().shown();
        ASSERT_EQ(shown.size(), c.disabled.empty() ? 0u : 1u) << c.displays.size();
        if (!shown.empty()) {
            EXPECT_EQ(shown[0].alert.messageText, "Disabled monitors can be restored with a restart.");
        }
    }
    testsupport::scriptedPrompts().reset();
}

}  // namespace
