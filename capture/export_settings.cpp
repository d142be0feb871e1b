#include "capture/export_settings.h"

#include "core/text/translation.h"
#include "platform/appkit/application.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/plist.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

const CFStringRef KQExportNameKey = CFSTR("Name");
const CFStringRef KQExportIDKey = CFSTR("ID");
const CFStringRef KQExportVideoSettingsKey = CFSTR("Video");
const CFStringRef KQExportAudioSettingsKey = CFSTR("Audio");
const CFStringRef KQExportSettingsPasteboardType = CFSTR("KQExportSettingsPasteboardType");
const CFStringRef KQRecorderSettingsKey = CFSTR("KQExportSettings");
const CFStringRef KQExportIPhoneID = CFSTR("iPhone");
const CFStringRef KQExportIPodID = CFSTR("iPod");
const CFStringRef KQExportAppleTVID = CFSTR("AppleTV");
const CFStringRef KQExportIPadID = CFSTR("iPad");
const CFStringRef KQExportHighQualityID = CFSTR("High");
const CFStringRef KQExportUncompressedID = CFSTR("Passthrough");

const CFStringRef AVVideoCodecKey = CFSTR("AVVideoCodecKey");
const CFStringRef AVVideoCodecH264 = CFSTR("avc1");
const CFStringRef AVVideoWidthKey = CFSTR("AVVideoWidthKey");
const CFStringRef AVVideoHeightKey = CFSTR("AVVideoHeightKey");
const CFStringRef AVVideoScalingModeKey = CFSTR("AVVideoScalingModeKey");
const CFStringRef AVVideoScalingModeResizeAspectFill = CFSTR("AVVideoScalingModeResizeAspectFill");
const CFStringRef AVVideoCompressionPropertiesKey = CFSTR("AVVideoCompressionPropertiesKey");
const CFStringRef AVVideoAverageBitRateKey = CFSTR("AverageBitRate");
const CFStringRef AVVideoMaxKeyFrameIntervalKey = CFSTR("MaxKeyFrameInterval");
const CFStringRef AVVideoProfileLevelKey = CFSTR("ProfileLevel");
const CFStringRef AVVideoProfileLevelH264Baseline30 = CFSTR("H264_Baseline_3_0");
const CFStringRef AVVideoProfileLevelH264Main30 = CFSTR("H264_Main_3_0");
const CFStringRef AVVideoProfileLevelH264Baseline31 = CFSTR("H264_Baseline_3_1");
const CFStringRef AVVideoProfileLevelH264Main31 = CFSTR("H264_Main_3_1");
const CFStringRef AVVideoProfileLevelH264Main32 = CFSTR("H264_Main_3_2");
const CFStringRef AVVideoProfileLevelH264Baseline41 = CFSTR("H264_Baseline_4_1");
const CFStringRef AVVideoProfileLevelH264Main41 = CFSTR("H264_Main_4_1");
const CFStringRef AVFormatIDKey = CFSTR("AVFormatIDKey");
const CFStringRef AVSampleRateKey = CFSTR("AVSampleRateKey");
const CFStringRef AVNumberOfChannelsKey = CFSTR("AVNumberOfChannelsKey");
const CFStringRef AVEncoderBitRatePerChannelKey = CFSTR("AVEncoderBitRatePerChannelKey");
const CFStringRef AVEncoderBitRateKey = CFSTR("AVEncoderBitRateKey");
const CFStringRef AVLinearPCMBitDepthKey = CFSTR("AVLinearPCMBitDepthKey");
const CFStringRef AVLinearPCMIsBigEndianKey = CFSTR("AVLinearPCMIsBigEndianKey");
const CFStringRef AVLinearPCMIsFloatKey = CFSTR("AVLinearPCMIsFloatKey");
const CFStringRef AVChannelLayoutKey = CFSTR("AVChannelLayoutKey");

namespace {

constexpr UInt32 kPerChannelRate = 12000;
constexpr UInt32 kTotalRate = 24000;

// A profile level's limits: width, height, bit rate.
struct ProfileLimits {
    CFStringRef level;
    UInt32 width, height, bitRate;
};
const ProfileLimits kProfileLimits[] = {
    {AVVideoProfileLevelH264Baseline30, 720, 480, 10000000}, {AVVideoProfileLevelH264Main30, 720, 480, 10000000},
    {AVVideoProfileLevelH264Baseline31, 1280, 720, 14000000}, {AVVideoProfileLevelH264Main31, 1280, 720, 14000000},
    {AVVideoProfileLevelH264Main32, 1280, 720, 20000000},     {AVVideoProfileLevelH264Baseline41, 2048, 1080, 50000000},
    {AVVideoProfileLevelH264Main41, 2048, 1080, 50000000},
};

const ProfileLimits* limitsOf(const std::string& level)
{
    for (const ProfileLimits& limits : kProfileLimits)
        if (CFStringToUTF8(limits.level) == level)
            return &limits;
    return nullptr;
}

CFRef<CFStringRef> text(const std::string& value)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(value));
}

CFRef<CFNumberRef> number(SInt64 value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value));
}

CFRef<CFNumberRef> real(double value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &value));
}

CFMutableDictionaryRef newDictionary()
{
    return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

void put(CFMutableDictionaryRef dictionary, CFStringRef key, CFTypeRef value)
{
    CFDictionarySetValue(dictionary, key, value);
}

// Values read from stored settings: wrong types count as absent.
template <typename Ref>
Ref valueOf(CFDictionaryRef dictionary, CFStringRef key, CFTypeID type)
{
    const void* value = dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
    return value && CFGetTypeID(value) == type ? static_cast<Ref>(value) : nullptr;
}

SInt64 integerOf(CFDictionaryRef dictionary, CFStringRef key)
{
    const void* value = dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
    SInt64 result = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID()) {
        double real = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberFloat64Type, &real);
        result = static_cast<SInt64>(real);
    } else if (value && CFGetTypeID(value) == CFBooleanGetTypeID())
        result = CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? 1 : 0;
    return result;
}

UInt32 unsignedOf(CFDictionaryRef dictionary, CFStringRef key)
{
    return static_cast<UInt32>(std::clamp<SInt64>(integerOf(dictionary, key), 0, KQExportNoLimit));
}

std::string stringOf(CFDictionaryRef dictionary, CFStringRef key)
{
    CFStringRef value = valueOf<CFStringRef>(dictionary, key, CFStringGetTypeID());
    return value ? CFStringToUTF8(value) : std::string();
}

}  // namespace

// KQExportSettings

KQExportSettings::KQExportSettings(std::string name_, std::string identifier_, KQVideoSize videoSize)
    : name(std::move(name_)), identifier(std::move(identifier_))
{
    updateWithIdentifier_withVideoSourceSize(identifier, videoSize);
}

KQExportSettings::KQExportSettings(std::string name_, std::string identifier_, CFDictionaryRef video, CFDictionaryRef audio)
    : name(std::move(name_)), identifier(std::move(identifier_))
{
    updateWithVideoCompressionSettings(video);
    updateWithAudioCompressionSettings(audio);
}

std::unique_ptr<KQExportSettings> KQExportSettings::withUserSettings(CFDictionaryRef settings)
{
    const std::string name = stringOf(settings, KQExportNameKey);
    CFDictionaryRef video = valueOf<CFDictionaryRef>(settings, KQExportVideoSettingsKey, CFDictionaryGetTypeID());
    CFDictionaryRef audio = valueOf<CFDictionaryRef>(settings, KQExportAudioSettingsKey, CFDictionaryGetTypeID());
    if (name.empty() || !video || !audio)
        return nullptr;
    return std::make_unique<KQExportSettings>(name, stringOf(settings, KQExportIDKey), video, audio);
}

std::unique_ptr<KQExportSettings> KQExportSettings::copy() const
{
    CFRef<CFDictionaryRef> video = CFRef<CFDictionaryRef>::adopt(videoCompressionProperties());
    CFRef<CFDictionaryRef> audio = CFRef<CFDictionaryRef>::adopt(audioCompressionProperties());
    auto copied = std::make_unique<KQExportSettings>(name, std::string(), video.get(), audio.get());
    copied->delegate = delegate;
    return copied;
}

void KQExportSettings::updateWithVideoCompressionSettings(CFDictionaryRef video)
{
    videoCodec = stringOf(video, AVVideoCodecKey);
    videoWidth = unsignedOf(video, AVVideoWidthKey);
    videoHeight = unsignedOf(video, AVVideoHeightKey);
    videoScalingMode = stringOf(video, AVVideoScalingModeKey);
    CFDictionaryRef nested = valueOf<CFDictionaryRef>(video, AVVideoCompressionPropertiesKey, CFDictionaryGetTypeID());
    videoAverageBitRate = unsignedOf(nested, AVVideoAverageBitRateKey);
    videoMaxKeyFrameInterval = unsignedOf(nested, AVVideoMaxKeyFrameIntervalKey);
    videoProfileLevel = stringOf(nested, AVVideoProfileLevelKey);
}

void KQExportSettings::updateWithAudioCompressionSettings(CFDictionaryRef audio)
{
    audioFormatID = static_cast<SInt32>(integerOf(audio, AVFormatIDKey));
    const void* rate = audio ? CFDictionaryGetValue(audio, AVSampleRateKey) : nullptr;
    double sampleRate = 0;
    if (rate && CFGetTypeID(rate) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(rate), kCFNumberFloat64Type, &sampleRate);
    audioSampleRate = static_cast<float>(sampleRate);
    audioNumberOfChannels = unsignedOf(audio, AVNumberOfChannelsKey);
    audioEncoderBitRatePerChannel = unsignedOf(audio, AVEncoderBitRatePerChannelKey);
    audioEncoderBitRate = unsignedOf(audio, AVEncoderBitRateKey);
    audioLinearPCMBitDepth = unsignedOf(audio, AVLinearPCMBitDepthKey);
    audioLinearPCMIsBigEndian = integerOf(audio, AVLinearPCMIsBigEndianKey) != 0;
    audioLinearPCMIsFloat = integerOf(audio, AVLinearPCMIsFloatKey) != 0;
    audioChannelLayout.clear();
    if (CFDataRef layout = valueOf<CFDataRef>(audio, AVChannelLayoutKey, CFDataGetTypeID()))
        audioChannelLayout.assign(CFDataGetBytePtr(layout), CFDataGetBytePtr(layout) + CFDataGetLength(layout));
}

void KQExportSettings::updateVideoMaxWidth_maxHeight_maxBitRate_videoSize(UInt32 width, UInt32 height, UInt32 bitRate,
                                                                          KQVideoSize size)
{
    videoCodec = CFStringToUTF8(AVVideoCodecH264);
    videoWidth = width;
    videoHeight = height;
    videoAverageBitRate = bitRate;
    if (size.width < width && size.height < height) {
        videoWidth = static_cast<UInt32>(size.width);
        videoHeight = static_cast<UInt32>(size.height);
        const UInt32 pixels = videoWidth * videoHeight;
        const UInt32 maximumPixels = width * height;
        videoAverageBitRate = static_cast<UInt32>(bitRate * static_cast<double>(pixels) / maximumPixels);
    }
    videoScalingMode = CFStringToUTF8(AVVideoScalingModeResizeAspectFill);
}

void KQExportSettings::updateAudioEncoderBitRate_sampleRate_maxChannels(UInt32 bitRate, float sampleRate, UInt32 channels)
{
    audioFormatID = kAudioFormatMPEG4AAC;
    audioEncoderBitRate = bitRate;
    audioSampleRate = sampleRate;
    audioNumberOfChannels = channels;
}

void KQExportSettings::updateWithIdentifier_withVideoSourceSize(const std::string& preset, KQVideoSize size)
{
    const auto is = [&preset](CFStringRef id) { return preset == CFStringToUTF8(id); };
    if (is(KQExportIPhoneID) || is(KQExportIPodID)) {
        updateVideoMaxWidth_maxHeight_maxBitRate_videoSize(640, 480, 1500000, size);
        updateAudioEncoderBitRate_sampleRate_maxChannels(160000, 48000, 2);
    } else if (is(KQExportAppleTVID)) {
        updateVideoMaxWidth_maxHeight_maxBitRate_videoSize(960, 540, 5000000, size);
        updateAudioEncoderBitRate_sampleRate_maxChannels(320000, 48000, 0);
    } else if (is(KQExportIPadID)) {
        updateVideoMaxWidth_maxHeight_maxBitRate_videoSize(1280, 720, 14000000, size);
        videoProfileLevel = CFStringToUTF8(AVVideoProfileLevelH264Main31);
        updateAudioEncoderBitRate_sampleRate_maxChannels(160000, 48000, 2);
    } else if (is(KQExportHighQualityID)) {
        videoCodec = CFStringToUTF8(AVVideoCodecH264);
        videoWidth = 0;
        videoHeight = 0;
        videoAverageBitRate = static_cast<UInt32>(std::min(size.width * 11.0 * size.height, 10500000.0));
        updateAudioEncoderBitRate_sampleRate_maxChannels(320000, 0, 2);
    }
}

void KQExportSettings::updateExportSettingsWithVideoSize(KQVideoSize size)
{
    updateWithIdentifier_withVideoSourceSize(identifier, size);
}

bool KQExportSettings::isVideoH264() const
{
    return videoCodec == CFStringToUTF8(AVVideoCodecH264);
}

bool KQExportSettings::videoCompressionPropertiesKeyRequired() const
{
    return isVideoH264() && (videoAverageBitRate || videoMaxKeyFrameInterval || !videoProfileLevel.empty());
}

static CFDictionaryRef videoDictionary(const KQExportSettings& settings, bool captureForm)
{
    CFMutableDictionaryRef video = newDictionary();
    if (settings.videoCodec.empty())
        return video;
    put(video, AVVideoCodecKey, text(settings.videoCodec).get());
    if (captureForm) {
        put(video, AVVideoWidthKey, number(settings.videoWidth).get());
        put(video, AVVideoHeightKey, number(settings.videoHeight).get());
    } else if (settings.videoWidth && settings.videoHeight) {
        put(video, AVVideoWidthKey, number(std::min(settings.videoWidth, settings.videoWidthMax())).get());
        put(video, AVVideoHeightKey, number(std::min(settings.videoHeight, settings.videoHeightMax())).get());
    }
    if (!settings.videoScalingMode.empty())
        put(video, AVVideoScalingModeKey, text(settings.videoScalingMode).get());
    if (settings.videoCompressionPropertiesKeyRequired()) {
        CFRef<CFMutableDictionaryRef> nested = CFRef<CFMutableDictionaryRef>::adopt(newDictionary());
        if (settings.videoAverageBitRate)
            put(nested.get(), AVVideoAverageBitRateKey, number(settings.videoAverageBitRate).get());
        if (settings.videoMaxKeyFrameInterval)
            put(nested.get(), AVVideoMaxKeyFrameIntervalKey, number(settings.videoMaxKeyFrameInterval).get());
        if (!settings.videoProfileLevel.empty())
            put(nested.get(), AVVideoProfileLevelKey, text(settings.videoProfileLevel).get());
        put(video, AVVideoCompressionPropertiesKey, nested.get());
    }
    return video;
}

CFDictionaryRef KQExportSettings::videoCompressionProperties() const
{
    return videoDictionary(*this, false);
}

CFDictionaryRef KQExportSettings::videoCompressionPropertiesCapture() const
{
    return videoDictionary(*this, true);
}

CFDictionaryRef KQExportSettings::audioCompressionProperties() const
{
    CFMutableDictionaryRef audio = newDictionary();
    if (audioFormatID == 0)
        return audio;
    put(audio, AVFormatIDKey, number(audioFormatID).get());
    if (audioSampleRate != 0)
        put(audio, AVSampleRateKey, real(audioSampleRate).get());
    if (audioNumberOfChannels)
        put(audio, AVNumberOfChannelsKey, number(audioNumberOfChannels).get());
    if (audioEncoderBitRatePerChannel)
        put(audio, AVEncoderBitRatePerChannelKey, number(audioEncoderBitRatePerChannel).get());
    else if (audioEncoderBitRate)
        put(audio, AVEncoderBitRateKey, number(audioEncoderBitRate).get());
    if (isAudioLinearPCM()) {
        if (audioLinearPCMBitDepth)
            put(audio, AVLinearPCMBitDepthKey, number(audioLinearPCMBitDepth).get());
        if (audioLinearPCMIsBigEndian)
            put(audio, AVLinearPCMIsBigEndianKey, kCFBooleanTrue);
        if (audioLinearPCMIsFloat && audioLinearPCMBitDepth == 32)
            put(audio, AVLinearPCMIsFloatKey, kCFBooleanTrue);
    }
    if (!audioChannelLayout.empty())
        put(audio, AVChannelLayoutKey,
            CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, audioChannelLayout.data(), static_cast<CFIndex>(audioChannelLayout.size())))
                .get());
    return audio;
}

CFDictionaryRef KQExportSettings::userSettings() const
{
    CFMutableDictionaryRef settings = newDictionary();
    if (!name.empty())
        put(settings, KQExportNameKey, text(name).get());
    if (!identifier.empty())
        put(settings, KQExportIDKey, text(identifier).get());
    put(settings, KQExportVideoSettingsKey, CFRef<CFDictionaryRef>::adopt(videoCompressionProperties()).get());
    put(settings, KQExportAudioSettingsKey, CFRef<CFDictionaryRef>::adopt(audioCompressionProperties()).get());
    return settings;
}

KQVideoSize KQExportSettings::videoSourceSize() const
{
    return delegate ? delegate->exportSettingsVideoSize(*this) : KQVideoSize{};
}

UInt32 KQExportSettings::videoWidthMax() const
{
    if (!videoProfileLevel.empty()) {
        const ProfileLimits* limits = limitsOf(videoProfileLevel);
        return limits ? limits->width : KQExportNoLimit;
    }
    return storedWidthMax_ ? storedWidthMax_ : KQExportNoLimit;
}

UInt32 KQExportSettings::videoHeightMax() const
{
    if (!videoProfileLevel.empty()) {
        const ProfileLimits* limits = limitsOf(videoProfileLevel);
        return limits ? limits->height : KQExportNoLimit;
    }
    return storedHeightMax_ ? storedHeightMax_ : KQExportNoLimit;
}

void KQExportSettings::setVideoWidthMax(UInt32 value)
{
    if (videoProfileLevel.empty())
        storedWidthMax_ = value;
}

void KQExportSettings::setVideoHeightMax(UInt32 value)
{
    if (videoProfileLevel.empty())
        storedHeightMax_ = value;
}

UInt32 KQExportSettings::videoWidthWithSource() const
{
    if (isUsingVideoSizeFromDevice()) {
        const UInt32 device = static_cast<UInt32>(videoSourceSize().width);
        return device > videoWidthMax() ? videoWidthMax() : device;
    }
    return std::min(videoWidth, videoWidthMax());
}

UInt32 KQExportSettings::videoHeightWithSource() const
{
    if (isUsingVideoSizeFromDevice()) {
        const UInt32 device = static_cast<UInt32>(videoSourceSize().height);
        return device > videoHeightMax() ? videoHeightMax() : device;
    }
    return std::min(videoHeight, videoHeightMax());
}

void KQExportSettings::setVideoWidthWithSource(UInt32 width)
{
    videoWidth = std::min(width, videoWidthMax());
    if (videoWidth != 0 && videoHeight == 0)
        videoHeight = static_cast<UInt32>(videoSourceSize().height);
}

void KQExportSettings::setVideoHeightWithSource(UInt32 height)
{
    videoHeight = height;
    if (videoHeight != 0 && videoWidth == 0)
        videoWidth = static_cast<UInt32>(videoSourceSize().width);
}

UInt32 KQExportSettings::videoAverageBitRateMax() const
{
    if (!videoProfileLevel.empty()) {
        const ProfileLimits* limits = limitsOf(videoProfileLevel);
        return limits ? limits->bitRate : KQExportNoLimit;
    }
    if (storedBitRateMax_)
        return storedBitRateMax_;
    return static_cast<UInt32>(std::min<double>(videoWidthWithSource() * 13.0 * videoHeightWithSource(), KQExportNoLimit));
}

UInt32 KQExportSettings::videoAverageBitRateMin() const
{
    if (videoProfileLevel.empty() && storedBitRateMin_)
        return storedBitRateMin_;
    return static_cast<UInt32>(std::min<double>(videoWidthWithSource() * 1.0 * videoHeightWithSource(), KQExportNoLimit));
}

CFStringRef KQExportSettings::audioEncoderBitRateKey() const
{
    if (audioEncoderBitRatePerChannel)
        return AVEncoderBitRatePerChannelKey;
    return audioEncoderBitRate ? AVEncoderBitRateKey : AVEncoderBitRatePerChannelKey;
}

void KQExportSettings::setAudioEncoderBitRateKey(CFStringRef key)
{
    if (!key || CFEqual(key, audioEncoderBitRateKey()))
        return;
    if (CFEqual(key, AVEncoderBitRatePerChannelKey)) {
        audioEncoderBitRatePerChannel = kPerChannelRate;
        audioEncoderBitRate = 0;
    } else if (CFEqual(key, AVEncoderBitRateKey)) {
        audioEncoderBitRate = kTotalRate;
        audioEncoderBitRatePerChannel = 0;
    }
}

void KQExportSettings::setAudioCodec(SInt32 format)
{
    audioFormatID = format;
    if (format == kAudioFormatLinearPCM && audioLinearPCMBitDepth == 0) {
        audioLinearPCMBitDepth = 16;
        audioLinearPCMIsBigEndian = false;
        audioLinearPCMIsFloat = false;
    }
}

std::optional<UInt32> KQExportSettings::audioEncoder() const
{
    if (audioEncoderBitRatePerChannel == 0 && audioEncoderBitRate == 0)
        return std::nullopt;
    return CFEqual(audioEncoderBitRateKey(), AVEncoderBitRatePerChannelKey) ? audioEncoderBitRatePerChannel : audioEncoderBitRate;
}

void KQExportSettings::setAudioEncoder(UInt32 bitRate)
{
    (CFEqual(audioEncoderBitRateKey(), AVEncoderBitRatePerChannelKey) ? audioEncoderBitRatePerChannel : audioEncoderBitRate) = bitRate;
}

void KQExportSettings::setAudioChannelCount(UInt32 channels)
{
    audioNumberOfChannels = channels;
    audioChannelLayout.clear();
}

// KQExportManager

KQExportManager& KQExportManager::defaultManager()
{
    static KQExportManager* manager = new KQExportManager;   // lives to the end of the program
    return *manager;
}

KQExportManager::KQExportManager(CFArrayRef defaults)
{
    NSUserDefaults* userDefaults = NSUserDefaults::standardUserDefaults();
    CFArrayRef stored = userDefaults->arrayForKey(KQRecorderSettingsKey);
    CFRef<CFArrayRef> loaded = defaults ? CFRef<CFArrayRef>::retain(defaults)
                                        : CFRef<CFArrayRef>::adopt(loadUserSettingsFromResourceName(CFSTR("recorderExportSettings")));
    CFRef<CFArrayRef> merged = CFRef<CFArrayRef>::adopt(mergeUserSettings_withDefaultUserSettings(stored, loaded.get()));
    userDefaults->setObject_forKey(merged.get(), KQRecorderSettingsKey);
    for (CFIndex i = 0; i < CFArrayGetCount(merged.get()); ++i) {
        const void* item = CFArrayGetValueAtIndex(merged.get(), i);
        CFDictionaryRef entry = item && CFGetTypeID(item) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(item) : nullptr;
        const std::string name = stringOf(entry, KQExportNameKey);
        const std::string id = stringOf(entry, KQExportIDKey);
        CFDictionaryRef video = valueOf<CFDictionaryRef>(entry, KQExportVideoSettingsKey, CFDictionaryGetTypeID());
        CFDictionaryRef audio = valueOf<CFDictionaryRef>(entry, KQExportAudioSettingsKey, CFDictionaryGetTypeID());
        std::unique_ptr<KQExportSettings> record;
        if (!name.empty() && video && audio)
            record = std::make_unique<KQExportSettings>(name, id, video, audio);
        else if (!name.empty() && !id.empty())
            record = std::make_unique<KQExportSettings>(name, id, videoSize_);
        if (!record) {
            std::fprintf(stderr, "Invalid compression entry %ld\n", static_cast<long>(i));
            continue;
        }
        record->delegate = this;
        values_.push_back(std::move(record));
    }
    terminateToken_ = NSNotificationCenter::defaultCenter()->addObserver(NSApplicationWillTerminateNotification, nullptr,
                                                                         [this](const NSNotification&) {
                                                                             if (updateKeyTimer_) {
                                                                                 updateKeyTimer_->invalidate();
                                                                                 updateKeyTimer_->release();
                                                                                 updateKeyTimer_ = nullptr;
                                                                             }
                                                                             save();
                                                                         });
    updateKeyTimer_ = NSTimer::scheduledTimerWithTimeInterval(KQExportManagerSaveUserSettingsInterval, true,
                                                              [this](NSTimer*) { save(); });
    if (updateKeyTimer_)
        updateKeyTimer_->retain();
}

KQExportManager::~KQExportManager()
{
    NSNotificationCenter::defaultCenter()->removeObserver(terminateToken_);
    if (updateKeyTimer_) {
        updateKeyTimer_->invalidate();
        updateKeyTimer_->release();
    }
}

KQExportSettings* KQExportManager::exportForIndex(size_t index) const
{
    return index < values_.size() ? values_[index].get() : nullptr;
}

void KQExportManager::updateWithDeviceVideoSize(KQVideoSize size)
{
    videoSize_ = size;
    for (const auto& record : values_)
        record->updateExportSettingsWithVideoSize(size);
    save();
}

CFArrayRef KQExportManager::userSettings() const
{
    CFMutableArrayRef settings = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const auto& record : values_)
        CFArrayAppendValue(settings, CFRef<CFDictionaryRef>::adopt(record->userSettings()).get());
    return settings;
}

void KQExportManager::setUserSettings(CFArrayRef settings) const
{
    NSUserDefaults::standardUserDefaults()->setObject_forKey(settings, KQRecorderSettingsKey);
}

void KQExportManager::insertExport(std::unique_ptr<KQExportSettings> record, size_t index)
{
    record->delegate = this;
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(std::min(index, values_.size())), std::move(record));
}

std::unique_ptr<KQExportSettings> KQExportManager::removeExportAtIndex(size_t index)
{
    if (index >= values_.size())
        return nullptr;
    auto record = std::move(values_[index]);
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(index));
    return record;
}

std::string KQExportManager::uniqueName(const std::string& name) const
{
    const auto taken = [this](const std::string& candidate) {
        return std::any_of(values_.begin(), values_.end(), [&](const auto& record) { return record->name == candidate; });
    };
    if (!taken(name))
        return name;
    const std::string copyWord = CFStringToUTF8(KQTranslate(CFSTR("copy"), CFSTR("")));
    std::string candidate = name + " " + copyWord;
    for (int n = 2; taken(candidate); ++n)
        candidate = name + " " + copyWord + " (" + std::to_string(n) + ")";
    return candidate;
}

size_t KQExportManager::indexOfUserSettings_preferedIndex(CFDictionaryRef settings, size_t preferred) const
{
    const auto equals = [settings](const KQExportSettings& record) {
        return CFEqual(CFRef<CFDictionaryRef>::adopt(record.userSettings()).get(), settings);
    };
    if (preferred < values_.size() && equals(*values_[preferred]))
        return preferred;
    for (size_t i = 0; i < values_.size(); ++i)
        if (equals(*values_[i]))
            return i;
    const std::string id = stringOf(settings, KQExportIDKey);
    const std::string name = stringOf(settings, KQExportNameKey);
    for (size_t i = 0; i < values_.size(); ++i)
        if (id.empty() ? values_[i]->identifier.empty() && values_[i]->name == name : values_[i]->identifier == id)
            return i;
    return 0;
}

CFArrayRef KQExportManager::loadUserSettingsFromResourceName(CFStringRef name)
{
    CFStringRef path = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(name, CFSTR("plist"), CFSTR("capture"));
    if (!path) {
        std::fprintf(stderr, "%s is missing from resources\n", CFStringToUTF8(name).c_str());
        return nullptr;
    }
    std::ifstream in(CFStringToUTF8(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    CFPropertyListRef list = CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr);
    if (!list || CFGetTypeID(list) != CFArrayGetTypeID()) {
        std::fprintf(stderr, "failed to open %s\n", CFStringToUTF8(path).c_str());
        if (list)
            CFRelease(list);
        return nullptr;
    }
    return static_cast<CFArrayRef>(list);
}

CFArrayRef KQExportManager::mergeUserSettings_withDefaultUserSettings(CFArrayRef stored, CFArrayRef defaults)
{
    CFMutableArrayRef merged = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    const auto dictionaryAt = [](CFArrayRef array, CFIndex i) -> CFDictionaryRef {
        const void* item = CFArrayGetValueAtIndex(array, i);
        return item && CFGetTypeID(item) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(item) : nullptr;
    };
    for (CFIndex i = 0; i < CFArrayGetCount(defaults); ++i) {
        CFDictionaryRef entry = dictionaryAt(defaults, i);
        if (entry && !stringOf(entry, KQExportIDKey).empty())
            CFArrayAppendValue(merged, entry);
        else
            std::fprintf(stderr, "Default exports settings needs ID key (entry %ld)\n", static_cast<long>(i));
    }
    for (CFIndex i = 0; i < CFArrayGetCount(stored); ++i) {
        CFDictionaryRef entry = dictionaryAt(stored, i);
        if (entry && !CFDictionaryContainsKey(entry, KQExportIDKey))
            CFArrayAppendValue(merged, entry);
    }
    return merged;
}
