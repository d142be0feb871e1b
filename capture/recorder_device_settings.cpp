// The picture proportion, format and frame rate of the recorder inspector: kept per video device in
// its settings record of the user defaults ("KQRecorderDeviceSettings"), so that each camera comes
// back with them.
#include "capture/recorder_panel.h"

#include "capture/capture_format_names.h"
#include "capture/recorder_manager.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>

const CFStringRef kRecorderVideoProportionDidChangeNotification = CFSTR("KQRecorderVideoProportionDidChange");

namespace {

const CFStringRef kDeviceSettingsKey = CFSTR("KQRecorderDeviceSettings");
const CFStringRef kUniqueIDKey = CFSTR("KQRecorderDeviceSettingUniqueID");
const CFStringRef kProportionsKey = CFSTR("proportions");
const CFStringRef kProportionWidthKey = CFSTR("KQRecorderDeviceSettingVideoProportionWidth");
const CFStringRef kProportionHeightKey = CFSTR("KQRecorderDeviceSettingVideoProportionHeight");
const CFStringRef kVideoDeviceUniqueIDKey = CFSTR("KQRecorderVideoDeviceUniqueID");
const CFStringRef kAudioDeviceUniqueIDKey = CFSTR("KQRecorderAudioDeviceUniqueID");
const CFStringRef kVideoFormatNameKey = CFSTR("KQRecorderDeviceSettingVideoFormatName");
const CFStringRef kFrameRateDescriptionKey = CFSTR("KQRecorderDeviceSettingVideoFrameRateDescription");
const CFStringRef kInterlaceKey = CFSTR("KQRecorderDeviceSettingVideoInterlace");
const CFStringRef kAudioFormatNameKey = CFSTR("KQRecorderDeviceSettingAudioFormatName");

CFRef<CFStringRef> settingText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::optional<std::string> textIn(CFDictionaryRef dictionary, CFStringRef key)
{
    const CFTypeRef value = dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return std::nullopt;
    return CFStringToUTF8(static_cast<CFStringRef>(value));
}

CFRef<CFStringRef> uniqueIDOf(const ZBRecorderManager::Device& device)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(device.source.format + ":" + device.source.device));
}

SInt64 integerIn(CFDictionaryRef dictionary, CFStringRef key)
{
    const CFTypeRef value = dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
    SInt64 number = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &number);
    return number;
}

// The index of the device's record in the stored records; -1 when it has none.
CFIndex recordIndex(CFArrayRef records, CFStringRef uniqueID)
{
    for (CFIndex index = 0; records && index < CFArrayGetCount(records); ++index) {
        const CFTypeRef record = CFArrayGetValueAtIndex(records, index);
        if (record && CFGetTypeID(record) == CFDictionaryGetTypeID()) {
            const CFTypeRef id = CFDictionaryGetValue(static_cast<CFDictionaryRef>(record), kUniqueIDKey);
            if (id && CFGetTypeID(id) == CFStringGetTypeID() && CFEqual(id, uniqueID))
                return index;
        }
    }
    return -1;
}

// Changes the device's record, the first with its unique ID, and stores the records; a device
// without a record gets a new one at the end when appending, else nothing is written.
void editDeviceRecord(CFStringRef uniqueID, bool append, const std::function<void(CFMutableDictionaryRef)>& edit)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const CFArrayRef stored = defaults->arrayForKey(kDeviceSettingsKey);
    const auto records = CFRef<CFMutableArrayRef>::adopt(stored ? CFArrayCreateMutableCopy(nullptr, 0, stored)
                                                                : CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    const CFIndex index = recordIndex(records.get(), uniqueID);
    if (index < 0 && !append)
        return;
    const auto record = CFRef<CFMutableDictionaryRef>::adopt(
        index >= 0 ? CFDictionaryCreateMutableCopy(nullptr, 0, static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(records.get(), index)))
                   : CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    edit(record.get());
    CFDictionarySetValue(record.get(), kUniqueIDKey, uniqueID);
    if (index >= 0)
        CFArraySetValueAtIndex(records.get(), index, record.get());
    else
        CFArrayAppendValue(records.get(), record.get());
    defaults->setObject_forKey(records.get(), kDeviceSettingsKey);
}

// The record of the device; null when it has none.
CFDictionaryRef deviceRecord(CFStringRef uniqueID)
{
    const CFArrayRef records = NSUserDefaults::standardUserDefaults()->arrayForKey(kDeviceSettingsKey);
    const CFIndex index = recordIndex(records, uniqueID);
    return index < 0 ? nullptr : static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(records, index));
}

void setInteger(CFMutableDictionaryRef record, CFStringRef key, SInt64 value)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value));
    CFDictionarySetValue(record, key, number.get());
}

CFRef<CFDictionaryRef> proportionDictionary(SInt64 width, SInt64 height)
{
    const auto w = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &width));
    const auto h = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &height));
    const void* keys[] = {kProportionWidthKey, kProportionHeightKey};
    const void* values[] = {w.get(), h.get()};
    return CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

}  // namespace

const std::vector<KQRecorderProportion>& KQRecorderInspector::videoProportions()
{
    static const std::vector<KQRecorderProportion> proportions{{"From device", 0, 0}, {"16 x 9", 16, 9}, {"4 x 3", 4, 3}};
    return proportions;
}

KQRecorderProportion KQRecorderInspector::selectedVideoProportion() const
{
    const ZBRecorderManager::Device* device = recorder_.selectedVideoDevice();
    const CFArrayRef records = NSUserDefaults::standardUserDefaults()->arrayForKey(kDeviceSettingsKey);
    const CFIndex index = device ? recordIndex(records, uniqueIDOf(*device).get()) : -1;
    if (index < 0)
        return videoProportions().front();
    const auto* record = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(records, index));
    const CFTypeRef proportions = CFDictionaryGetValue(record, kProportionsKey);
    if (!proportions || CFGetTypeID(proportions) != CFDictionaryGetTypeID())
        return videoProportions().front();
    const auto* dictionary = static_cast<CFDictionaryRef>(proportions);
    const auto width = static_cast<UInt32>(std::max<SInt64>(0, integerIn(dictionary, kProportionWidthKey)));
    const auto height = static_cast<UInt32>(std::max<SInt64>(0, integerIn(dictionary, kProportionHeightKey)));
    for (const KQRecorderProportion& choice : videoProportions())
        if (choice.width == width && choice.height == height)
            return choice;
    return {"", width, height};
}

void KQRecorderInspector::updateCurrentVideoDeviceSettingsWithProportion(std::optional<std::pair<UInt32, UInt32>> proportion)
{
    const ZBRecorderManager::Device* device = recorder_.selectedVideoDevice();
    if (!device)
        return;
    editDeviceRecord(uniqueIDOf(*device).get(), true, [&](CFMutableDictionaryRef record) {
        if (const auto& format = recorder_.videoDeviceFormat())
            CFDictionarySetValue(record, kVideoFormatNameKey, settingText(localizedName(*format)).get());
        if (const auto rate = recorder_.frameRateRange())
            CFDictionarySetValue(record, kFrameRateDescriptionKey, settingText(localizedName(*rate)).get());
        if (proportion)
            CFDictionarySetValue(record, kProportionsKey, proportionDictionary(proportion->first, proportion->second).get());
        setInteger(record, kInterlaceKey, recorder_.interlace());
    });
}

void KQRecorderInspector::updateCurrentAudioDeviceSettings()
{
    const ZBRecorderManager::Device* device = recorder_.selectedAudioDevice();
    const auto& format = recorder_.audioDeviceFormat();
    if (!device)
        return;
    editDeviceRecord(uniqueIDOf(*device).get(), true, [&](CFMutableDictionaryRef record) {
        if (format)
            CFDictionarySetValue(record, kAudioFormatNameKey, settingText(localizedName(*format)).get());
    });
}

void KQRecorderInspector::updateInterlaceDeviceSettings(SInt32 fieldMode)
{
    if (const ZBRecorderManager::Device* device = recorder_.selectedVideoDevice())
        editDeviceRecord(uniqueIDOf(*device).get(), false, [fieldMode](CFMutableDictionaryRef record) {
            setInteger(record, kInterlaceKey, fieldMode);
        });
}

SInt32 KQRecorderInspector::interlace() const
{
    return recorder_.interlace();
}

void KQRecorderInspector::setInterlace(SInt32 fieldMode)
{
    if (fieldMode == recorder_.interlace())
        return;
    recorder_.setInterlace(fieldMode);
    updateInterlaceDeviceSettings(fieldMode);
    updateFormatForCurrentDevice();
    showFieldsAndSoundFormat();
}

void KQRecorderInspector::setAudioDeviceFormat(const platform::media::CaptureDeviceFormat& format)
{
    recorder_.setAudioDeviceFormat(format);
    updateCurrentAudioDeviceSettings();
}

void KQRecorderInspector::updateAudioFormatForCurrentDevice()
{
    const ZBRecorderManager::Device* device = recorder_.selectedAudioDevice();
    const auto name = textIn(device ? deviceRecord(uniqueIDOf(*device).get()) : nullptr, kAudioFormatNameKey);
    if (!name)
        return;
    const auto formats = recorder_.audioDeviceFormats();
    const auto format = std::find_if(formats.begin(), formats.end(), [&](const auto& each) { return localizedName(each) == *name; });
    if (format != formats.end())
        recorder_.setAudioDeviceFormat(*format);
}

void KQRecorderInspector::updatePreferredSettingsForAllDevices()
{
    updateFormatForCurrentDevice();
    updateAudioFormatForCurrentDevice();
    showFieldsAndSoundFormat();
}

void KQRecorderInspector::showFieldsAndSoundFormat()
{
    if (!interlacePopUp_)
        return;
    interlacePopUp_->selectItemAtIndex(recorder_.interlace());
    interlacePopUp_->setEnabled(inputsEditable_ && recorder_.isInterlacedVideoFeed() && recorder_.compressionSupportsInterlace());
    audioFormatPopUp_->removeAllItems();
    const auto formats = recorder_.audioDeviceFormats();
    const auto& chosen = recorder_.audioDeviceFormat();
    for (size_t index = 0; index < formats.size(); ++index) {
        audioFormatPopUp_->addItemWithTitle(settingText(localizedName(formats[index])).get());
        if (chosen && localizedName(*chosen) == localizedName(formats[index]))
            audioFormatPopUp_->selectItemAtIndex(static_cast<NSInteger>(index));
    }
    audioFormatPopUp_->setEnabled(inputsEditable_ && !formats.empty());
}

void KQRecorderInspector::chooseInterlace(NSObject*)
{
    const NSInteger index = interlacePopUp_ ? interlacePopUp_->indexOfSelectedItem() : -1;
    if (inputsEditable_ && index >= 0)
        setInterlace(static_cast<SInt32>(index));
}

void KQRecorderInspector::chooseAudioFormat(NSObject*)
{
    const NSInteger index = audioFormatPopUp_ ? audioFormatPopUp_->indexOfSelectedItem() : -1;
    const auto formats = recorder_.audioDeviceFormats();
    if (inputsEditable_ && index >= 0 && static_cast<size_t>(index) < formats.size())
        setAudioDeviceFormat(formats[static_cast<size_t>(index)]);
}

void KQRecorderInspector::setSelectedVideoProportion(UInt32 width, UInt32 height)
{
    if (!recorder_.selectedVideoDevice())
        return;
    updateCurrentVideoDeviceSettingsWithProportion(std::pair{width, height});
    showProportion();
    NSNotificationCenter::defaultCenter()->postNotificationName(kRecorderVideoProportionDidChangeNotification, nullptr);
}

void KQRecorderInspector::setVideoDeviceFormat(const platform::media::CaptureDeviceFormat& format)
{
    recorder_.setVideoDeviceFormat(format);
    updateCurrentVideoDeviceSettingsWithProportion(std::nullopt);
}

void KQRecorderInspector::setFrameRateRange(platform::media::CaptureFrameRate rate)
{
    recorder_.setFrameRateRange(rate);
    updateCurrentVideoDeviceSettingsWithProportion(std::nullopt);
}

void KQRecorderInspector::updateFormatForCurrentDevice()
{
    const ZBRecorderManager::Device* device = recorder_.selectedVideoDevice();
    const CFArrayRef records = NSUserDefaults::standardUserDefaults()->arrayForKey(kDeviceSettingsKey);
    const CFIndex index = device ? recordIndex(records, uniqueIDOf(*device).get()) : -1;
    if (index < 0)
        return;
    const auto* record = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(records, index));
    if (const auto name = textIn(record, kVideoFormatNameKey)) {
        const auto formats = recorder_.videoDeviceFormats();
        const auto format = std::find_if(formats.begin(), formats.end(), [&](const auto& each) { return localizedName(each) == *name; });
        if (format != formats.end())
            recorder_.setVideoDeviceFormat(*format);
    }
    const auto& chosen = recorder_.videoDeviceFormat();
    if (const auto name = textIn(record, kFrameRateDescriptionKey); name && chosen) {
        const auto rate = std::find_if(chosen->frameRates.begin(), chosen->frameRates.end(),
                                       [&](platform::media::CaptureFrameRate each) { return localizedName(each) == *name; });
        if (rate != chosen->frameRates.end())
            recorder_.setFrameRateRange(*rate);
    }
    if (CFDictionaryContainsKey(record, kInterlaceKey))
        recorder_.setInterlace(static_cast<SInt32>(integerIn(record, kInterlaceKey)));
}

void KQRecorderInspector::chooseVideoProportion(NSObject*)
{
    const NSInteger index = proportionPopUp_ ? proportionPopUp_->indexOfSelectedItem() : -1;
    if (index >= 0 && static_cast<size_t>(index) < videoProportions().size())
        setSelectedVideoProportion(videoProportions()[static_cast<size_t>(index)].width, videoProportions()[static_cast<size_t>(index)].height);
}

void KQRecorderInspector::showProportion()
{
    if (!proportionPopUp_)
        return;
    const KQRecorderProportion selected = selectedVideoProportion();
    for (size_t index = 0; index < videoProportions().size(); ++index)
        if (videoProportions()[index].width == selected.width && videoProportions()[index].height == selected.height)
            proportionPopUp_->selectItemAtIndex(static_cast<NSInteger>(index));
    proportionPopUp_->setEnabled(recorder_.selectedVideoDevice() != nullptr);
}

void KQRecorderInspector::setSelectedVideoDevice(const ZBRecorderManager::Device* device)
{
    recorder_.setSelectedVideoDevice(device);
    if (const ZBRecorderManager::Device* camera = recorder_.selectedVideoDevice())
        NSUserDefaults::standardUserDefaults()->setObject_forKey(uniqueIDOf(*camera).get(), kVideoDeviceUniqueIDKey);
    // A camera without its own sound takes the sound input chosen last (none when it is gone).
    const CFTypeRef remembered = NSUserDefaults::standardUserDefaults()->objectForKey(kAudioDeviceUniqueIDKey);
    if (remembered && CFGetTypeID(remembered) == CFStringGetTypeID() && recorder_.selectedVideoDevice()
        && !recorder_.selectedVideoDeviceProvidesAudio()) {
        const ZBRecorderManager::Device* sound = recorder_.selectedAudioDevice();
        if (!CFEqual(sound ? uniqueIDOf(*sound).get() : CFSTR(""), remembered))
            setSelectedAudioDevice(rememberedAudioDevice());
    }
    updatePreferredSettingsForAllDevices();
}

void KQRecorderInspector::setSelectedAudioDevice(const ZBRecorderManager::Device* device)
{
    NSUserDefaults::standardUserDefaults()->setObject_forKey(device ? uniqueIDOf(*device).get() : CFSTR(""), kAudioDeviceUniqueIDKey);
    recorder_.setSelectedAudioDevice(device);
    updatePreferredSettingsForAllDevices();
}

namespace {

const ZBRecorderManager::Device* deviceWithRememberedID(const std::vector<ZBRecorderManager::Device>& devices, CFStringRef key)
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return nullptr;
    for (const ZBRecorderManager::Device& device : devices)
        if (CFEqual(uniqueIDOf(device).get(), value))
            return &device;
    return nullptr;
}

}  // namespace

const ZBRecorderManager::Device* KQRecorderInspector::rememberedVideoDevice() const
{
    return deviceWithRememberedID(recorder_.videoDevices(), kVideoDeviceUniqueIDKey);
}

const ZBRecorderManager::Device* KQRecorderInspector::rememberedAudioDevice() const
{
    return deviceWithRememberedID(recorder_.audioDevices(), kAudioDeviceUniqueIDKey);
}
