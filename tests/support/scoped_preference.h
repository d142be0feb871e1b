// One value of the preference store set for the life of the object; the value it held comes back
// afterwards.
#pragma once

#include "ui/preferences/preference_store.h"

class ScopedPreference {
public:
    ScopedPreference(CFStringRef pane, CFStringRef key)
        : pane_(pane), key_(key),
          saved_(CFRef<CFTypeRef>::retain(Quillmatch_Preferences::sharedQuillmatch_Preferences()->objectForPane_withKey(pane, key)))
    {
    }
    ScopedPreference(CFStringRef pane, CFStringRef key, bool value) : ScopedPreference(pane, key) { setBool(value); }
    ~ScopedPreference() { Quillmatch_Preferences::setPreferenceObject_forPane_withKey(saved_.get(), pane_, key_); }
    ScopedPreference(const ScopedPreference&) = delete;
    ScopedPreference& operator=(const ScopedPreference&) = delete;

    void setBool(bool value) const { Quillmatch_Preferences::setBool_forPane_withKey_withBool(pane_, key_, value); }
    void setInteger(long value) const { Quillmatch_Preferences::setInteger_forPane_withKey_withInteger(pane_, key_, value); }
    void setDouble(double value) const { Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(pane_, key_, value); }
    void setString(CFStringRef value) const { Quillmatch_Preferences::setString_forPane_withKey_withString(pane_, key_, value); }

private:
    CFStringRef pane_;
    CFStringRef key_;
    CFRef<CFTypeRef> saved_;
};
