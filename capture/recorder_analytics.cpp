// The analytics lines of the recorder manager's recordings.
#include "capture/recorder_manager.h"

#include "capture/capture_format_names.h"
#include "capture/export_settings.h"
#include "core/files/capture_package.h"
#include "core/files/folder_size.h"
#include "platform/cf/array.h"
#include "platform/cf/url.h"
#include "capture/recorder_panel.h"
#include "diagnostics/analytics_reporter.h"
#include "diagnostics/file_logger.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "ui/preferences/preference_store.h"

#include <vector>

namespace {

void setLogText(CFMutableDictionaryRef dictionary, CFStringRef key, const std::string& text)
{
    const auto value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    CFDictionarySetValue(dictionary, key, value.get());
}

template <typename T>
CFRef<CFNumberRef> logNumber(CFNumberType type, T value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, type, &value));
}

// The attributes of a line: every setting, then whether the camera delivers fields.
KQAnalyticsAttributes captureLogAttributes(const ZBRecorderManager& manager)
{
    KQAnalyticsAttributes attributes;
    attributes.addKeysAndDescriptionsFromDictionary(manager.settingsForLog().get());
    attributes.addKey_description("interlacedSource", manager.isInterlacedVideoFeed() ? kCFBooleanTrue : kCFBooleanFalse);
    return attributes;
}

// The entries of the package's "MOVIE DATA folder"; 0 when there is none.
UInt64 moviePartEntries(const std::string& package)
{
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(package)).get(), kCFURLPOSIXPathStyle, true));
    return static_cast<UInt64>(CFArrayGetCount(PACKAGE__Get_Array_of_movie_parts_from_package(url.get())));
}

} // namespace

void ZBRecorderManager::insertAllObjectFrom_to(CFDictionaryRef source, CFMutableDictionaryRef target)
{
    const CFIndex count = CFDictionaryGetCount(source);
    std::vector<const void*> keys(static_cast<size_t>(count));
    std::vector<const void*> values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(source, keys.data(), values.data());
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto value = static_cast<CFTypeRef>(values[i]);
        if (value && CFGetTypeID(value) == CFDictionaryGetTypeID())
            insertAllObjectFrom_to(static_cast<CFDictionaryRef>(value), target);
        else
            CFDictionarySetValue(target, keys[i], value);
    }
}

CFRef<CFMutableDictionaryRef> ZBRecorderManager::settingsForLog() const
{
    auto settings = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFMutableDictionaryRef out = settings.get();
    const Device* video = selectedVideoDevice();
    const Device* audio = selectedAudioDevice();
    setLogText(out, CFSTR("type"), "AVF");
    setLogText(out, CFSTR("videoDevice"), video ? video->name : "none");
    setLogText(out, CFSTR("audioDevice"), audio ? audio->name : selectedVideoDeviceProvidesAudio() ? "From video device" : "none");
    const double interval = Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), CFSTR("max_update_time"));
    setLogText(out, CFSTR("isSingleCapture"), interval == 0 ? "1" : "0");
    setLogText(out, CFSTR("videoDeviceFormat"), videoFormat_ ? localizedName(*videoFormat_) : "none");
    setLogText(out, CFSTR("audioDeviceFormat"), audioFormat_ ? localizedName(*audioFormat_) : "none");
    setLogText(out, CFSTR("frameRateRange"), frameRate_ ? localizedName(*frameRate_) : "none");
    CFDictionarySetValue(out, CFSTR("interlace"), logNumber(kCFNumberSInt32Type, interlace()).get());
    setLogText(out, CFSTR("preset"), KQRecorderInspector::defaultManager()->exportPresetName().value_or("none"));
    CFDictionarySetValue(out, CFSTR("movieSegmentInterval"), logNumber(kCFNumberDoubleType, interval).get());
    if (CFDictionaryRef videoSettings = videoExportSettings(0))
        insertAllObjectFrom_to(videoSettings, out);
    if (CFDictionaryRef audioSettings = audioExportSettings(0)) {
        const auto withoutLayout = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutableCopy(nullptr, 0, audioSettings));
        CFDictionaryRemoveValue(withoutLayout.get(), AVChannelLayoutKey);
        insertAllObjectFrom_to(withoutLayout.get(), out);
    }
    return settings;
}

void ZBRecorderManager::logStartCapture() const
{
    KQAnalyticsAttributes attributes = captureLogAttributes(*this);
    KQAnalyticsReporter::logInfoWithOp_func("capture", "startCapture", &attributes);
}

void ZBRecorderManager::logCaptureEnded() const
{
    KQAnalyticsAttributes attributes = captureLogAttributes(*this);
    const double duration = static_cast<double>(recordedDuration()) / platform::media::kCaptureTimeScale;
    const auto durationNumber = logNumber(kCFNumberDoubleType, duration);
    const auto dropped = logNumber(kCFNumberSInt64Type, static_cast<SInt64>(droppedSamples()));
    attributes.addKey_description("captureDuration", durationNumber.get());
    attributes.addKey_description("numberOfFrameDropped", dropped.get());
    if (NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("KQUserDefaultAllowAutomateTestingKey")))
        KQFileLogger::writeDropFrameToFile_captureDuration(dropped.get(), durationNumber.get());
    attributes.addKey_description("numberOfmovieParts", logNumber(kCFNumberSInt64Type, static_cast<SInt64>(moviePartEntries(outputURL_))).get());
    const auto package = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(outputURL_));
    const auto folder = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, package.get(), kCFURLPOSIXPathStyle, true));
    calculateFolderSize(folder.get(), [attributes = std::move(attributes)](UInt64 size) mutable {
        attributes.addKey_description("packageSize", std::to_string(size));
        KQAnalyticsReporter::logInfoWithOp_func("capture", "endCapture", &attributes);
    });
}
