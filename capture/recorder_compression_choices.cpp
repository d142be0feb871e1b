// The compression choices of the recorder inspector: the lists its picture and sound pop-ups
// offer for the selected export record, and the dimension entry that matches the record.
#include "capture/recorder_panel.h"

#include "capture/export_audio.h"
#include "capture/export_settings.h"
#include "capture/recorder_manager.h"
#include "core/text/translation.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

#include <cstdio>

namespace {

std::string constantText(CFStringRef string)
{
    return CFStringToUTF8(string);
}

std::string translatedChoice(CFStringRef english, CFStringRef comment = CFSTR(""))
{
    return CFStringToUTF8(KQTranslate(english, comment));
}

ZBExportAudioRate sampleRateEntry(double rate)
{
    char description[32];
    std::snprintf(description, sizeof description, "%.03f kHz", rate / 1000);
    return {rate, rate, rate, description};
}

}  // namespace

std::vector<KQRecorderChoice> KQRecorderInspector::availableVideoCodecs()
{
    return {{"H264", constantText(AVVideoCodecH264)}, {"Apple Pro Res 422", "apcn"}, {"Apple Pro Res 4444", "ap4h"}};
}

const std::vector<KQRecorderChoice>& KQRecorderInspector::videoDimensions()
{
    static const std::vector<KQRecorderChoice> dimensions = [] {
        std::vector<KQRecorderChoice> list{{translatedChoice(CFSTR("Camera dimensions")), {}}};
        const struct {
            UInt32 width, height;
            const char* description;
        } sizes[] = {{160, 120, "160 x 120"},         {176, 144, "176 x 144 QCIF"},   {192, 192, "192 x 192"},
                     {320, 240, "320 x 240 QVGA"},    {352, 288, "352 x 288 CIF"},    {480, 480, "480 x 480"},
                     {640, 480, "640 x 480 VGA"},     {768, 576, "768 x 576 SD"},     {960, 540, "960 x 540"},
                     {1280, 720, "1280 x 720 HD"},    {1920, 1080, "1920 x 1080 HD"}, {720, 480, "NTSC 720 x 480"},
                     {720, 486, "NTSC 720 x 486"},    {720, 576, "PAL 720 x 576"},    {1440, 1080, "HD 1440 x 1080"}};
        for (const auto& size : sizes)
            list.push_back({size.description, {}, size.width, size.height});
        list.push_back({translatedChoice(CFSTR("Custom dimensions")), {}});
        return list;
    }();
    return dimensions;
}

const std::vector<KQRecorderChoice>& KQRecorderInspector::scalingModes()
{
    static const std::vector<KQRecorderChoice> modes = [] {
        const CFStringRef comment = CFSTR("capture inspector scaling mode");
        return std::vector<KQRecorderChoice>{
            {translatedChoice(CFSTR("Scale to size. Lose aspect ratio"), comment), "AVVideoScalingModeResize"},
            {translatedChoice(CFSTR("Keep aspect ratio. Add black bars"), comment), "AVVideoScalingModeResizeAspect"},
            {translatedChoice(CFSTR("Keep aspect ratio. Crop picture"), comment), constantText(AVVideoScalingModeResizeAspectFill)}};
    }();
    return modes;
}

const std::vector<KQRecorderChoice>& KQRecorderInspector::profileLevels()
{
    static const std::vector<KQRecorderChoice> levels{
        {"Baseline Profile Level 3.0", constantText(AVVideoProfileLevelH264Baseline30)},
        {"Baseline Profile Level 3.1", constantText(AVVideoProfileLevelH264Baseline31)},
        {"Baseline Profile Level 4.1", constantText(AVVideoProfileLevelH264Baseline41)},
        {"Main Profile Level 3.0", constantText(AVVideoProfileLevelH264Main30)},
        {"Main Profile Level 3.1", constantText(AVVideoProfileLevelH264Main31)},
        {"Main Profile Level 3.2", constantText(AVVideoProfileLevelH264Main32)},
        {"Main Profile Level 4.1", constantText(AVVideoProfileLevelH264Main41)}};
    return levels;
}

const std::vector<KQRecorderChoice>& KQRecorderInspector::bitRateTypes()
{
    static const std::vector<KQRecorderChoice> types{{"per channel", constantText(AVEncoderBitRatePerChannelKey)},
                                                     {"all channels", constantText(AVEncoderBitRateKey)}};
    return types;
}

KQRecorderChoice KQRecorderInspector::selectedVideoDimension() const
{
    const KQExportSettings* record = exportPreset();
    const UInt32 width = record ? record->videoWidth : 0;
    const UInt32 height = record ? record->videoHeight : 0;
    const std::vector<KQRecorderChoice>& dimensions = videoDimensions();
    if (width == 0 || height == 0)
        return dimensions.front();
    for (const KQRecorderChoice& entry : dimensions)
        if (entry.width == width && entry.height == height)
            return entry;
    return dimensions.back();
}

void KQRecorderInspector::setSelectedVideoDimension(const KQRecorderChoice& entry)
{
    KQExportSettings* record = exportPreset();
    const std::vector<KQRecorderChoice>& dimensions = videoDimensions();
    if (!record || entry == dimensions.back())
        return;
    if (entry == dimensions.front()) {
        record->videoWidth = 0;
        record->videoHeight = 0;
    } else {
        record->setVideoWidthWithSource(entry.width);
        record->setVideoHeightWithSource(entry.height);
    }
    presetEdited();
}

const ZBExportAudioCodec* KQRecorderInspector::audioFormatInformation() const
{
    const KQExportSettings* record = exportPreset();
    if (!record || record->audioFormatID == 0)
        return nullptr;
    for (const ZBExportAudioCodec& codec : ZBExportAudio::defaultManager().availableAudioCodecs())
        if (codec.formatID == record->audioFormatID)
            return &codec;
    return nullptr;
}

double KQRecorderInspector::deviceAudioSampleRate() const
{
    if (recorder_.audioSampleRate() > 0)
        return recorder_.audioSampleRate();
    const CFDictionaryRef settings = recorder_.audioExportSettings(0);
    const CFTypeRef value = settings ? CFDictionaryGetValue(settings, AVSampleRateKey) : nullptr;
    double rate = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID() && CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &rate) &&
        rate > 0)
        return rate;
    return 2.0;
}

std::vector<ZBExportAudioRate> KQRecorderInspector::availableSampleRates() const
{
    const ZBExportAudioCodec* codec = audioFormatInformation();
    if (codec && codec->sampleRanges)
        return *codec->sampleRanges;
    const double device = deviceAudioSampleRate();
    std::vector<ZBExportAudioRate> rates;
    rates.reserve(20);
    if (device >= 8000) {
        for (double rate = 8000; rate <= device; rate += 2000) {
            rates.push_back(sampleRateEntry(rate));
            if (rate == device)
                return rates;
        }
    }
    rates.push_back(sampleRateEntry(device));
    return rates;
}

std::optional<std::vector<ZBExportAudioRate>> KQRecorderInspector::availableAudioEncodeBitRates() const
{
    const ZBExportAudioCodec* codec = audioFormatInformation();
    return codec ? codec->encodeBitRates : std::nullopt;
}

std::optional<std::vector<ZBExportAudioChannelEntry>> KQRecorderInspector::availableChannels() const
{
    const ZBExportAudioCodec* codec = audioFormatInformation();
    return codec ? codec->channels : std::nullopt;
}

std::optional<std::vector<ZBExportAudioChannelLayoutEntry>> KQRecorderInspector::availableAudioChannelLayouts() const
{
    const KQExportSettings* record = exportPreset();
    if (!record || record->audioFormatID == 0 || record->audioNumberOfChannels == 0)
        return std::nullopt;
    return ZBExportAudio::defaultManager().availableAudioEncodeChannelLayoutsWithFormat(
        static_cast<UInt32>(record->audioFormatID), record->audioNumberOfChannels);
}
