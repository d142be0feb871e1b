// Numbers kept in the user defaults by the recorder's panels, and the observation of preference
// key paths that they and the recorder window follow. Main thread.
#pragma once

#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "ui/preferences/preference_store.h"

#include <functional>
#include <optional>
#include <vector>

// Runs its action on every change of the preference store's key paths ("self.group.<pane>.<key>")
// while it lives, of the shared store as it was made.
class KQPreferenceObserver final : public NSKeyValueObserver {
public:
    KQPreferenceObserver(const std::vector<CFStringRef>& keyPaths, std::function<void()> action)
        : action_(std::move(action))
    {
        for (CFStringRef keyPath : keyPaths)
            Quillmatch_Preferences::sharedQuillmatch_Preferences()->addObserverOfPlainKeyPath(this, keyPath);
    }
    // Its observations end with it, of the store it observed: the shared store may have been replaced
    // since, or be gone at exit.
    ~KQPreferenceObserver() override = default;
    KQPreferenceObserver(const KQPreferenceObserver&) = delete;
    KQPreferenceObserver& operator=(const KQPreferenceObserver&) = delete;
    void observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef, void*) override { action_(); }

private:
    std::function<void()> action_;
};

// The number stored under the key, or none when the key holds no number.
inline std::optional<double> recorderDefaultsNumber(CFStringRef key)
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    double number = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number))
        return std::nullopt;
    return number;
}

inline void setRecorderDefaultsInteger(CFStringRef key, SInt64 value)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
}

inline void setRecorderDefaultsDouble(CFStringRef key, double value)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
}
