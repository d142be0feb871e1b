// Feature toggles: off unless their user default reads true, asked afresh at every question.
#include "diagnostics/feature_toggles.h"

#include "platform/appkit/services/user_defaults.h"

#include <gtest/gtest.h>

namespace {

TEST(FeatureToggles, AToggleIsOnOnlyWhileItsUserDefaultIsTrue)
{
    GZTFeatureToggleManager& toggles = GZTFeatureToggleManager::sharedManager();
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    for (int toggle = -1; toggle <= 10; ++toggle)
        EXPECT_FALSE(toggles.checkFeatureAvailabilityByToggle(toggle)) << toggle;
    EXPECT_EQ(toggles.stringOfToggle(3), nullptr);
    EXPECT_EQ(toggles.stringOfToggle(10), nullptr);

    const struct {
        CFStringRef key;
        bool (GZTFeatureToggleManager::*query)() const;
    } cases[] = {
        {CFSTR("AllowSynergyImport"), &GZTFeatureToggleManager::synergyImportEnabled},
        {CFSTR("AudioSyncFix"), &GZTFeatureToggleManager::audioSyncFixEnabled},
        {CFSTR("AllowDFLImport"), &GZTFeatureToggleManager::dflImportEnabled},
        {CFSTR("UsePlaylistOutOfAppBundle"), &GZTFeatureToggleManager::usePlaylistOutOfAppBundle},
        {CFSTR("UseGZ64Timeline"), &GZTFeatureToggleManager::useGZ64Timeline},
    };
    for (const auto& c : cases) {
        defaults->setBool_forKey(true, c.key);
        EXPECT_TRUE((toggles.*c.query)()) << CFStringToUTF8(c.key);
        defaults->setBool_forKey(false, c.key);
        EXPECT_FALSE((toggles.*c.query)()) << CFStringToUTF8(c.key);
        defaults->removeObjectForKey(c.key);
    }
}

}  // namespace
