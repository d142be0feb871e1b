// The analytics lines of the older recorder's captures.
#include "capture/older/recorder_wx.h"

#include "core/files/capture_package.h"
#include "core/files/folder_size.h"
#include "platform/cf/array.h"
#include "platform/cf/url.h"
#include "diagnostics/analytics_reporter.h"
#include "ui/preferences/preference_store.h"


namespace {

std::string qtkitNumberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The entries of the package's "MOVIE DATA folder"; 0 when there is none.
UInt64 qtkitPartEntries(const std::string& package)
{
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(package)).get(), kCFURLPOSIXPathStyle, true));
    return static_cast<UInt64>(CFArrayGetCount(PACKAGE__Get_Array_of_movie_parts_from_package(url.get())));
}

} // namespace

KQAnalyticsAttributes Recorder_WX::commonAvalyticsAttributes(const std::map<std::string, std::string>& extra) const
{
    std::map<std::string, std::string> pairs = extra;
    const double interval = Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), CFSTR("max_update_time"));
    const Device* video = selectedVideoDevice();
    const Device* audio = selectedAudioDevice();
    pairs["type"] = "QTKit";
    pairs["videoDevice"] = video ? video->name : "none";
    pairs["audioDevice"] = audio ? audio->name : selectedVideoDeviceProvidesAudio() && muxedSoundEnabled_ ? "From video device" : "none";
    pairs["isSingleCapture"] = interval == 0 ? "1" : "0";
    pairs["movieSegmentInterval"] = qtkitNumberText(interval);
    pairs["videoCompression"] = videoCompression_ ? videoCompression_->name : "none";
    pairs["audioCompression"] = audioCompression_ ? audioCompression_->name : "deviceNative";
    KQAnalyticsAttributes attributes;
    for (const auto& [key, value] : pairs)
        attributes.addKey_description(key, value);
    return attributes;
}

void Recorder_WX::logCaptureWithExtra(const std::map<std::string, std::string>& extra) const
{
    KQAnalyticsAttributes attributes = commonAvalyticsAttributes(extra);
    KQAnalyticsReporter::logInfoWithOp_func("capture", "startCapture", &attributes);
}

void Recorder_WX::logCaptureEnded()
{
    const double duration = movieList_.capture_time();
    KQAnalyticsAttributes attributes = commonAvalyticsAttributes({{"captureDuration", qtkitNumberText(duration)},
                                                                  {"numberOfFrameDropped", "0"},
                                                                  {"numberOfmovieParts", std::to_string(qtkitPartEntries(saveURL_))}});
    const auto package = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(saveURL_));
    const auto folder = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, package.get(), kCFURLPOSIXPathStyle, true));
    calculateFolderSize(folder.get(), [attributes = std::move(attributes)](UInt64 size) mutable {
        attributes.addKey_description("packageSize", std::to_string(size));
        KQAnalyticsReporter::logInfoWithOp_func("capture", "endCapture", &attributes);
    });
}
