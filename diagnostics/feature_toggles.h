// Feature toggles: features not yet meant for every user, each switched on by a boolean user
// default. A toggle is off unless its user default reads true; the user defaults are asked at every
// question, so a change counts at once. Main thread, as the user defaults.
#pragma once

#include "platform/cf/string.h"

#include <map>
#include <utility>

class GZTFeatureToggleManager {
public:
    // The one manager, made by the first call.
    static GZTFeatureToggleManager& sharedManager();
    static void resetAllToggles() {}

    // The user-default key of the toggle; null for a number without a toggle.
    CFStringRef stringOfToggle(int toggle) const;
    // Whether the toggle's user default reads true; false for a number without a toggle.
    bool checkFeatureAvailabilityByToggle(int toggle) const;

    bool synergyImportEnabled() const { return checkFeatureAvailabilityByToggle(0); }
    bool synergyImportDebugModeEnabled() const { return checkFeatureAvailabilityByToggle(1); }
    bool audioSyncFixEnabled() const { return checkFeatureAvailabilityByToggle(2); }
    bool dflImportEnabled() const { return checkFeatureAvailabilityByToggle(4); }
    bool dflImportSplitInstancesEnabled() const { return checkFeatureAvailabilityByToggle(5); }
    bool usePlaylistOutOfAppBundle() const { return checkFeatureAvailabilityByToggle(6); }
    bool useGZ64CodeWindow() const { return checkFeatureAvailabilityByToggle(7); }
    bool iPConversionXPCEnabled() const { return checkFeatureAvailabilityByToggle(8); }
    bool useGZ64Timeline() const { return checkFeatureAvailabilityByToggle(9); }

    const std::map<int, CFStringRef>& toggleDic() const { return toggleDic_; }
    void setToggleDic(std::map<int, CFStringRef> toggles) { toggleDic_ = std::move(toggles); }

private:
    GZTFeatureToggleManager();

    std::map<int, CFStringRef> toggleDic_;
};
