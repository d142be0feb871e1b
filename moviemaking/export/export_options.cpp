#include "export_options.h"

#include "platform/appkit/services/file_data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"

#include <utility>
#include <vector>

namespace {

constexpr CFIndex kOptionsFileMaxBytes = 16L * 1024 * 1024;

CFRef<CFStringRef> key(const char* name)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
}

CFRef<CFTypeRef> makeInteger(UInt32 value)
{
    SInt64 wide = value;
    return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &wide));
}

CFRef<CFTypeRef> makeReal(double value)
{
    return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &value));
}

CFRef<CFTypeRef> makeBoolean(bool value)
{
    return CFRef<CFTypeRef>::retain(value ? kCFBooleanTrue : kCFBooleanFalse);
}

CFRef<CFTypeRef> makeData(const std::vector<UInt8>& bytes)
{
    return CFRef<CFTypeRef>::adopt(CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size())));
}

CFRef<CFTypeRef> makeString(const std::string& text)
{
    return CFRef<CFTypeRef>::adopt(CFStringCreateWithUTF8(text));
}

CFTypeRef lookUp(CFDictionaryRef dictionary, const char* name, CFTypeID type)
{
    CFTypeRef value = CFDictionaryGetValue(dictionary, key(name).get());
    return value && CFGetTypeID(value) == type ? value : nullptr;
}

std::optional<UInt32> integerValue(CFDictionaryRef dictionary, const char* name)
{
    auto number = static_cast<CFNumberRef>(lookUp(dictionary, name, CFNumberGetTypeID()));
    SInt64 value = 0;
    if (!number || CFNumberIsFloatType(number) || !CFNumberGetValue(number, kCFNumberSInt64Type, &value)
        || value < 0 || value > 0xFFFFFFFFLL)
        return std::nullopt;
    return static_cast<UInt32>(value);
}

std::optional<double> realValue(CFDictionaryRef dictionary, const char* name)
{
    auto number = static_cast<CFNumberRef>(lookUp(dictionary, name, CFNumberGetTypeID()));
    double value = 0;
    if (!number)
        return std::nullopt;
    CFNumberGetValue(number, kCFNumberFloat64Type, &value);
    return value;
}

std::optional<bool> booleanValue(CFDictionaryRef dictionary, const char* name)
{
    auto boolean = static_cast<CFBooleanRef>(lookUp(dictionary, name, CFBooleanGetTypeID()));
    if (!boolean)
        return std::nullopt;
    return CFBooleanGetValue(boolean) != 0;
}

std::optional<std::vector<UInt8>> dataValue(CFDictionaryRef dictionary, const char* name)
{
    auto data = static_cast<CFDataRef>(lookUp(dictionary, name, CFDataGetTypeID()));
    if (!data)
        return std::nullopt;
    const UInt8* bytes = CFDataGetBytePtr(data);
    return std::vector<UInt8>(bytes, bytes + CFDataGetLength(data));
}

std::optional<std::string> stringValue(CFDictionaryRef dictionary, const char* name)
{
    auto text = static_cast<CFStringRef>(lookUp(dictionary, name, CFStringGetTypeID()));
    if (!text)
        return std::nullopt;
    return CFStringToUTF8(text);
}

}  // namespace

CFDictionaryRef createExportOptionsDictionary(const ExportOptions& options)
{
    CFMutableDictionaryRef dictionary =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    if (options.manufacturer_type)
        CFDictionarySetValue(dictionary, key(kOptionsManufacturerTypeKey).get(), makeInteger(*options.manufacturer_type).get());
    // The package export's order; a writer that makes none of its own keys (the movie layer's)
    // writes the type, the extension and the settings.
    const bool packageKeys =
        options.clipwright_path || options.flatten_export || options.audio_offset || options.transfer_sound_tracks;
    std::vector<std::pair<const char*, CFRef<CFTypeRef>>> ordered;
    ordered.emplace_back(kOptionsMovieTypeKey, options.movie_type ? makeInteger(*options.movie_type) : CFRef<CFTypeRef>());
    ordered.emplace_back(kOptionsMovieExtensionKey,
                         options.movie_extension ? makeString(*options.movie_extension) : CFRef<CFTypeRef>());
    if (packageKeys) {
        ordered.emplace_back(kOptionsClipwrightPathKey,
                             options.clipwright_path ? makeString(*options.clipwright_path) : CFRef<CFTypeRef>());
        ordered.emplace_back(kOptionsFlattenExportKey,
                             options.flatten_export ? makeBoolean(*options.flatten_export) : CFRef<CFTypeRef>());
        ordered.emplace_back(kOptionsAudioOffsetKey, options.audio_offset ? makeReal(*options.audio_offset) : CFRef<CFTypeRef>());
        ordered.emplace_back(kOptionsTransferSoundTracksKey,
                             options.transfer_sound_tracks ? makeBoolean(*options.transfer_sound_tracks) : CFRef<CFTypeRef>());
    }
    ordered.emplace_back(kOptionsMovieSettingsKey, options.movie_settings ? makeData(*options.movie_settings) : CFRef<CFTypeRef>());
    ordered.emplace_back(kOptionsHintSettingsKey, options.hint_settings ? makeData(*options.hint_settings) : CFRef<CFTypeRef>());
    for (const auto& [name, value] : ordered) {
        if (!value)
            break;
        CFDictionarySetValue(dictionary, key(name).get(), value.get());
    }
    return dictionary;
}

ExportOptions exportOptionsFromDictionary(CFDictionaryRef dictionary)
{
    ExportOptions options;
    if (!dictionary)
        return options;
    options.movie_type = integerValue(dictionary, kOptionsMovieTypeKey);
    options.manufacturer_type = integerValue(dictionary, kOptionsManufacturerTypeKey);
    options.movie_settings = dataValue(dictionary, kOptionsMovieSettingsKey);
    options.movie_extension = stringValue(dictionary, kOptionsMovieExtensionKey);
    options.clipwright_path = stringValue(dictionary, kOptionsClipwrightPathKey);
    options.hint_settings = dataValue(dictionary, kOptionsHintSettingsKey);
    options.flatten_export = booleanValue(dictionary, kOptionsFlattenExportKey);
    options.audio_offset = realValue(dictionary, kOptionsAudioOffsetKey);
    options.transfer_sound_tracks = booleanValue(dictionary, kOptionsTransferSoundTracksKey);
    return options;
}

bool writeExportOptionsFile(const ExportOptions& options, const std::string& path)
{
    auto dictionary = CFRef<CFDictionaryRef>::adopt(createExportOptionsDictionary(options));
    auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, dictionary.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    return data && platform::writeDataToFileAtomically(data.get(), path);
}

std::optional<ExportOptions> readExportOptionsFile(const std::string& path)
{
    auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(path, kOptionsFileMaxBytes));
    if (!data)
        return std::nullopt;
    auto plist = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr));
    if (!plist || CFGetTypeID(plist.get()) != CFDictionaryGetTypeID())
        return std::nullopt;
    return exportOptionsFromDictionary(static_cast<CFDictionaryRef>(plist.get()));
}
