// One value of the preference store named by its pane and key, and its switches read and written.
#pragma once

#include "ui/preferences/preference_store.h"

struct StoreKey {
    CFStringRef pane;
    CFStringRef key;
};

inline bool storedBool(const StoreKey& k)
{
    return Quillmatch_Preferences::bool_forPane_withKey(k.pane, k.key);
}

inline void storeBool(const StoreKey& k, bool value)
{
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(k.pane, k.key, value);
}
