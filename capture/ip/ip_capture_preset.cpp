#include "capture/ip/ip_capture_preset.h"

namespace {

constexpr const char* k720 = "HD 720p25";
constexpr const char* k1080 = "HD 1080p25";

}  // namespace

KQIPAudioCompression KQIPCapturePreset::audioSettings()
{
    return {};
}

KQIPVideoCompression KQIPCapturePreset::videoCompressionsForPreset(const std::string& name)
{
    KQIPVideoCompression video;
    const bool hd720 = name == k720;
    video.width = hd720 ? 1280 : 1920;
    video.height = hd720 ? 720 : 1080;
    video.averageBitRate = hd720 ? 6000000 : 9600000;
    return video;
}

platform::media::ExportSettings KQIPCapturePreset::exportSettingsForPreset(const std::string& name)
{
    const KQIPVideoCompression video = videoCompressionsForPreset(name);
    const KQIPAudioCompression audio = audioSettings();
    platform::media::ExportSettings settings;
    settings.container = "mov";
    settings.videoCodec = platform::media::VideoCodec::h264;
    settings.width = video.width;
    settings.height = video.height;
    settings.videoBitRate = video.averageBitRate;
    settings.keyFrameInterval = video.maxKeyFrameInterval;
    settings.profile = "main";
    settings.level = "4.1";
    settings.soundCodec = platform::media::SoundCodec::aac;
    settings.soundBitRate = audio.bitRate;
    settings.sampleRate = audio.sampleRate;
    settings.channels = audio.channels;
    return settings;
}

std::string KQIPCapturePreset::conversionPresetFor(const std::string& inspectorPreset)
{
    if (inspectorPreset.find("720") != std::string::npos)
        return k720;
    return inspectorPreset.find("1080") != std::string::npos ? k1080 : k720;
}
