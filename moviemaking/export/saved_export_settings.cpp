// Finding the saved exporter settings in the user defaults.
#include "saved_export_settings.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "platform/media/export/export_settings.h"

namespace {

constexpr SInt64 kQuickTimeMovieType = 0x4D6F6F56;   // 'MooV'

template <typename Ref>
Ref valueOf(CFDictionaryRef entry, CFStringRef key, CFTypeID type)
{
    CFTypeRef value = CFDictionaryGetValue(entry, key);
    return value && CFGetTypeID(value) == type ? static_cast<Ref>(value) : nullptr;
}

// The stored entry named name; null when there is none.
CFDictionaryRef entryNamed(CFArrayRef entries, CFStringRef name)
{
    for (CFIndex index = 0; index < CFArrayGetCount(entries); ++index) {
        auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(entries, index));
        if (!entry || CFGetTypeID(entry) != CFDictionaryGetTypeID())
            continue;
        auto entryName = valueOf<CFStringRef>(entry, CFSTR("name"), CFStringGetTypeID());
        if (entryName && CFStringCompare(entryName, name, 0) == kCFCompareEqualTo)
            return entry;
    }
    return nullptr;
}

}  // namespace

std::optional<std::vector<UInt8>> savedMovieExportSettings()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    auto name = static_cast<CFStringRef>(defaults->objectForKey(CFSTR("SAVE__WX_movie_export_name")));
    CFArrayRef entries = defaults->arrayForKey(CFSTR("SAVE__WX_available_components"));
    CFDictionaryRef entry = name && CFGetTypeID(name) == CFStringGetTypeID() ? entryNamed(entries, name) : nullptr;
    auto subtype = entry ? valueOf<CFNumberRef>(entry, CFSTR("subtype"), CFNumberGetTypeID()) : nullptr;
    SInt64 type = 0;
    if (!subtype || !CFNumberGetValue(subtype, kCFNumberSInt64Type, &type) || type != kQuickTimeMovieType)
        return std::nullopt;
    auto data = valueOf<CFDataRef>(entry, CFSTR("settings_noHint"), CFDataGetTypeID());
    if (!data)
        data = valueOf<CFDataRef>(entry, CFSTR("settings"), CFDataGetTypeID());
    if (!data)
        return std::nullopt;
    auto settings = platform::media::MovieExportSettingsFromAtoms(CFDataGetBytePtr(data), static_cast<std::size_t>(CFDataGetLength(data)));
    if (!settings)
        return std::nullopt;
    return platform::media::MovieExportSettingsToAtoms(*settings);
}
