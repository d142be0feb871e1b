#include "diagnostics/feature_toggles.h"

#include "platform/appkit/services/user_defaults.h"

GZTFeatureToggleManager& GZTFeatureToggleManager::sharedManager()
{
    static GZTFeatureToggleManager shared;
    return shared;
}

GZTFeatureToggleManager::GZTFeatureToggleManager()
    : toggleDic_{
          {0, CFSTR("AllowSynergyImport")},
          {1, CFSTR("AllowSynergyImportDebugMode")},
          {2, CFSTR("AudioSyncFix")},
          {4, CFSTR("AllowDFLImport")},
          {5, CFSTR("AllowDFLImportSplitInstances")},
          {6, CFSTR("UsePlaylistOutOfAppBundle")},
          {7, CFSTR("UseGZ64CodeWindow")},
          {8, CFSTR("AllowIPConversionXPC")},
          {9, CFSTR("UseGZ64Timeline")},
      }
{
}

CFStringRef GZTFeatureToggleManager::stringOfToggle(int toggle) const
{
    const auto found = toggleDic_.find(toggle);
    return found == toggleDic_.end() ? nullptr : found->second;
}

bool GZTFeatureToggleManager::checkFeatureAvailabilityByToggle(int toggle) const
{
    const CFStringRef key = stringOfToggle(toggle);
    return key && NSUserDefaults::standardUserDefaults()->boolForKey(key);
}
