#include "fast_export_view.h"

#include "export_presets.h"
#include "movie_export_view.h"

#include "core/files/capture_package.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"

#include <charconv>
#include <filesystem>

const CFStringRef KQExportFastSettingKey = CFSTR("KQExportFastSettingKey");
const CFStringRef KQExportFastPlaceInPackageKey = CFSTR("KQExportFastPlaceInPackageKey");
const CFStringRef KQExportFastOverlayTextKey = CFSTR("KQExportFastOverlayTextKey");
const CFStringRef KQExportFastDrawingsKey = CFSTR("KQExportFastDrawingsKey");
const CFStringRef KQFastExportUseCustomDataRate = CFSTR("KQFastExportUseCustomDataRate");
const CFStringRef KQFastExportCustomBitRate = CFSTR("KQFastExportCustomBitRate");

namespace {

constexpr std::size_t kPresetControl = 0, kPackageControl = 1, kOverlayControl = 2, kDrawingsControl = 3,
                      kCustomRateControl = 4, kDataRateControl = 5;

NSUserDefaults* defaults()
{
    return NSUserDefaults::standardUserDefaults();
}

CFRef<CFStringRef> cfString(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string text(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, CFSTR("Fast export")));
}

CFRef<CFDictionaryRef> entryDictionary(const KQExportFastPresetEntry& entry)
{
    const void* keys[] = {CFSTR("exportDescription"), CFSTR("selector")};
    const auto description = cfString(entry.exportDescription);
    const auto selector = cfString(entry.selector);
    const void* values[] = {description.get(), selector.get()};
    return CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

std::string stringIn(CFDictionaryRef dictionary, CFStringRef key)
{
    CFTypeRef value = CFDictionaryGetValue(dictionary, key);
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(value)) : std::string();
}

// The stored entry; none when the default is not a dictionary.
std::optional<KQExportFastPresetEntry> storedEntry()
{
    CFTypeRef stored = defaults()->objectForKey(KQExportFastSettingKey);
    if (!stored || CFGetTypeID(stored) != CFDictionaryGetTypeID())
        return std::nullopt;
    const auto* dictionary = static_cast<CFDictionaryRef>(stored);
    return KQExportFastPresetEntry{stringIn(dictionary, CFSTR("exportDescription")), stringIn(dictionary, CFSTR("selector"))};
}

double doubleDefault(CFStringRef key)
{
    CFTypeRef value = defaults()->objectForKey(key);
    double number = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberFloat64Type, &number);
    return number;
}

SInt32 kbits(std::optional<SInt32> bitsPerSecond)
{
    return bitsPerSecond.value_or(0) / 1000;
}

}  // namespace

KQExportFastViewController::KQExportFastViewController()
{
    const char* selectors[] = {"hd720p25:",  "hd720p2997:",  "hd720p50:",  "hd720p5994:",
                               "hd1080p25:", "hd1080p2997:", "hd1080p50:", "hd1080p5994:"};
    const std::vector<std::string> names = KQExportPresets::availablePresetNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        settings_.push_back({names[i], selectors[i]});
    const std::optional<KQExportFastPresetEntry> stored = storedEntry();
    if (!stored || std::find(settings_.begin(), settings_.end(), *stored) == settings_.end())
        defaults()->setObject_forKey(entryDictionary(settings_.front()).get(), KQExportFastSettingKey);
    const std::string preset = exportDescription();
    useCustomBitRate = defaults()->boolForKey(KQFastExportUseCustomDataRate);
    selectedPresetBitRate = useCustomBitRate ? static_cast<SInt32>(doubleDefault(KQFastExportCustomBitRate) / 1000)
                                             : kbits(KQExportPresets::bitrateForPreset(preset));
    selectedPresetBitRateMax = kbits(KQExportPresets::maxBitRateForPreset(preset));
    selectedPresetBitRateMin = kbits(KQExportPresets::minBitRateForPreset(preset));
    dataRateText = std::to_string(selectedPresetBitRate);
}

KQExportFastPresetEntry KQExportFastViewController::selectedSetting() const
{
    return storedEntry().value_or(KQExportFastPresetEntry{});
}

bool KQExportFastViewController::moviePackage() const
{
    return defaults()->boolForKey(KQExportFastPlaceInPackageKey) && enableMoviePackage;
}

bool KQExportFastViewController::overlayText() const
{
    return defaults()->boolForKey(KQExportFastOverlayTextKey) && enableOverlayText;
}

bool KQExportFastViewController::drawings() const
{
    return KQDrawingsIncludedUnderKey(KQExportFastDrawingsKey) && enableDrawings;
}

std::string KQExportFastViewController::updateExtension(const std::string& name) const
{
    const std::string stem = std::filesystem::path(name).stem().string();
    if (stem.empty())
        return name;
    return stem + "." + (moviePackage() ? CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_package_extension()) : "mov");
}

std::shared_ptr<KQExportSession> KQExportFastViewController::sessionForPreset(QTMovie* movie, const std::string& name)
{
    std::shared_ptr<KQExportSession> session = exportSessionFromVideoCompressionWithMovie(movie);
    if (!session)
        return nullptr;
    session->audioCompression = AVAsset_KQExport::compressionAAC128kbStereoAudioSettings();
    session->frameDuration = KQExportPresets::frameDruationForPreset(name);
    return session;
}

std::shared_ptr<KQExportSession> KQExportFastViewController::selectedExportSession(QTMovie* movie)
{
    const std::optional<KQExportFastPresetEntry> entry = storedEntry();
    if (!entry)
        return nullptr;
    if (entry->selector.empty()) {
        KQAssertionFailed("exportSelector != nil", __FILE__, __LINE__, __func__);
        return nullptr;
    }
    const auto known = std::find_if(settings_.begin(), settings_.end(),
                                    [&entry](const KQExportFastPresetEntry& e) { return e.selector == entry->selector; });
    return known == settings_.end() ? nullptr : sessionForPreset(movie, known->exportDescription);
}

std::shared_ptr<KQExportSession> KQExportFastViewController::exportSessionFromVideoCompressionWithMovie(QTMovie* movie)
{
    std::shared_ptr<KQExportSession> session = KQExportSession::initWithMovie(movie);
    if (!session)
        return nullptr;
    const std::string preset = exportDescription();
    session->videoCompression = useCustomBitRate
                                    ? KQExportPresets::videoCompressionsForPreset_bitRate(preset, selectedPresetBitRate * 1000)
                                    : KQExportPresets::videoCompressionsForPreset(preset);
    return session;
}

void KQExportFastViewController::storeCustomDataRateIntoUserDefault()
{
    defaults()->setBool_forKey(useCustomBitRate, KQFastExportUseCustomDataRate);
    const double bitsPerSecond = selectedPresetBitRate * 1000.0;
    defaults()->setObject_forKey(CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &bitsPerSecond)).get(),
                                 KQFastExportCustomBitRate);
}

void KQExportFastViewController::presetChanged(std::size_t index)
{
    if (index >= settings_.size())
        return;
    defaults()->setObject_forKey(entryDictionary(settings_[index]).get(), KQExportFastSettingKey);
    const std::string& preset = settings_[index].exportDescription;
    selectedPresetBitRate = kbits(KQExportPresets::bitrateForPreset(preset));
    selectedPresetBitRateMax = kbits(KQExportPresets::maxBitRateForPreset(preset));
    selectedPresetBitRateMin = kbits(KQExportPresets::minBitRateForPreset(preset));
    dataRateText = std::to_string(selectedPresetBitRate);
}

void KQExportFastViewController::useCustomDataRateButtonClicked(bool on)
{
    useCustomBitRate = on;
    if (!on) {
        selectedPresetBitRate = kbits(KQExportPresets::bitrateForPreset(exportDescription()));
        dataRateText = std::to_string(selectedPresetBitRate);
    }
}

bool KQExportFastViewController::isTextValidDataRate() const
{
    double value = 0;
    const char* begin = dataRateText.data();
    while (begin < dataRateText.data() + dataRateText.size() && *begin == ' ')
        ++begin;
    if (std::from_chars(begin, dataRateText.data() + dataRateText.size(), value).ec != std::errc())
        value = 0;
    const auto whole = static_cast<SInt64>(value);
    return selectedPresetBitRateMin <= whole && whole <= selectedPresetBitRateMax;
}

bool KQExportFastViewController::panel_validateURL()
{
    if (!dataRateFieldEnabled() || isTextValidDataRate()) {
        if (dataRateFieldEnabled())
            selectedPresetBitRate = static_cast<SInt32>(std::strtod(dataRateText.c_str(), nullptr));
        return true;
    }
    platform::Alert alert;
    alert.messageText = text(CFSTR("Invalid data rate number."));
    alert.buttons = {text(CFSTR("OK"))};
    platform::prompts().runAlert(alert);
    dataRateText = std::to_string(selectedPresetBitRate);
    return false;
}

platform::AccessoryView KQExportFastViewController::accessory() const
{
    using Kind = platform::AccessoryControl::Kind;
    platform::AccessoryView view(6);
    view[kPresetControl].kind = Kind::popUp;
    view[kPresetControl].label = text(CFSTR("Preset:"));
    for (std::size_t i = 0; i < settings_.size(); ++i) {
        view[kPresetControl].items.push_back(settings_[i].exportDescription);
        if (settings_[i] == selectedSetting())
            view[kPresetControl].choice = static_cast<int>(i);
    }
    const auto checkBox = [&view](std::size_t at, CFStringRef title, bool ticked, bool enabled) {
        view[at].kind = Kind::checkBox;
        view[at].label = text(title);
        view[at].choice = ticked ? 1 : 0;
        view[at].enabled = enabled;
    };
    checkBox(kPackageControl, CFSTR("Place in movie package"), defaults()->boolForKey(KQExportFastPlaceInPackageKey),
             enableMoviePackage);
    if (enableMoviePackage)
        view[kPackageControl].extensions = {"mov", CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_package_extension())};
    checkBox(kOverlayControl, CFSTR("Overlay text"), defaults()->boolForKey(KQExportFastOverlayTextKey), enableOverlayText);
    checkBox(kDrawingsControl, CFSTR("Include drawings"), KQDrawingsIncludedUnderKey(KQExportFastDrawingsKey), enableDrawings);
    view[kCustomRateControl].kind = Kind::checkBox;
    view[kCustomRateControl].label = text(CFSTR("Custom data rate"));
    view[kCustomRateControl].choice = useCustomBitRate ? 1 : 0;
    view[kDataRateControl].kind = Kind::textField;
    view[kDataRateControl].label = text(CFSTR("Data rate (kbit/s)")) + " " + std::to_string(selectedPresetBitRateMin) +
                                   "-" + std::to_string(selectedPresetBitRateMax) + ":";
    view[kDataRateControl].text = dataRateText;
    view[kDataRateControl].maxBytes = 12;
    view[kDataRateControl].enabledBy = static_cast<int>(kCustomRateControl);
    view[kDataRateControl].enabledByChoice = 1;
    return view;
}

void KQExportFastViewController::take_answer(const platform::AccessoryView& answered)
{
    if (answered.size() != 6)
        return;
    const int preset = answered[kPresetControl].choice;
    if (preset >= 0 && static_cast<std::size_t>(preset) < settings_.size() && !(settings_[preset] == selectedSetting()))
        presetChanged(static_cast<std::size_t>(preset));
    const auto store = [&answered](std::size_t at, CFStringRef key, bool enabled) {
        if (enabled)
            defaults()->setBool_forKey(answered[at].choice == 1, key);
    };
    store(kPackageControl, KQExportFastPlaceInPackageKey, enableMoviePackage);
    store(kOverlayControl, KQExportFastOverlayTextKey, enableOverlayText);
    store(kDrawingsControl, KQExportFastDrawingsKey, enableDrawings);
    useCustomDataRateButtonClicked(answered[kCustomRateControl].choice == 1);
    if (useCustomBitRate)
        dataRateText = answered[kDataRateControl].text;
}
