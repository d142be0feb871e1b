#include "export_presets.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

struct Preset {
    const char* name;
    bool hd1080;
    SInt32 defaultBitRate;
    SInt32 maxBitRate;
    SInt32 minBitRate;
    const char* frameDuration;
};

constexpr std::array<Preset, 8> kPresets = {{
    {"HD 720p25", false, 6000000, 20000000, 1000000, "1,25"},
    {"HD 720p29.97", false, 6000000, 20000000, 1000000, "1001,30000"},
    {"HD 720p50", false, 6000000, 20000000, 1000000, "1,50"},
    {"HD 720p59.94", false, 6000000, 20000000, 1000000, "1001,60000"},
    {"HD 1080p25", true, 9600000, 50000000, 2000000, "1,25"},
    {"HD 1080p29.97", true, 9600000, 50000000, 2000000, "1001,30000"},
    {"HD 1080p50", true, 9600000, 50000000, 2000000, "1,50"},
    {"HD 1080p59.94", true, 9600000, 50000000, 2000000, "1001,60000"},
}};

const Preset* find(const std::string& name)
{
    const auto* found = std::find_if(kPresets.begin(), kPresets.end(), [&name](const Preset& p) { return name == p.name; });
    return found == kPresets.end() ? nullptr : found;
}

template <typename Value>
std::map<std::string, Value> table(Value Preset::*field)
{
    std::map<std::string, Value> values;
    for (const Preset& preset : kPresets)
        values.emplace(preset.name, preset.*field);
    return values;
}

KQVideoCompression videoFor(const Preset& preset, SInt32 bitRate)
{
    return preset.hd1080 ? KQExportPresets::compression1080HDVideoSettingsWithBitRate(bitRate)
                         : KQExportPresets::compression720HDVideoSettingsWithBitRate(bitRate);
}

}  // namespace

std::vector<std::string> KQExportPresets::availablePresetNames()
{
    std::vector<std::string> names;
    for (const Preset& preset : kPresets)
        names.emplace_back(preset.name);
    return names;
}

std::map<std::string, SInt32> KQExportPresets::defaultBitRates()
{
    return table(&Preset::defaultBitRate);
}

std::map<std::string, SInt32> KQExportPresets::maxBitRates()
{
    return table(&Preset::maxBitRate);
}

std::map<std::string, SInt32> KQExportPresets::minBitRates()
{
    return table(&Preset::minBitRate);
}

std::map<std::string, std::string> KQExportPresets::frameDurations()
{
    std::map<std::string, std::string> values;
    for (const Preset& preset : kPresets)
        values.emplace(preset.name, preset.frameDuration);
    return values;
}

std::optional<SInt32> KQExportPresets::maxBitRateForPreset(const std::string& name)
{
    const Preset* preset = find(name);
    return preset ? std::optional(preset->maxBitRate) : std::nullopt;
}

std::optional<SInt32> KQExportPresets::minBitRateForPreset(const std::string& name)
{
    const Preset* preset = find(name);
    return preset ? std::optional(preset->minBitRate) : std::nullopt;
}

std::optional<SInt32> KQExportPresets::bitrateForPreset(const std::string& name)
{
    const Preset* preset = find(name);
    return preset ? std::optional(preset->defaultBitRate) : std::nullopt;
}

std::map<std::string, KQVideoCompression> KQExportPresets::videoCompressesWithBitRate(SInt32 bitRate)
{
    std::map<std::string, KQVideoCompression> values;
    for (const Preset& preset : kPresets)
        values.emplace(preset.name, videoFor(preset, bitRate));
    return values;
}

std::optional<KQVideoCompression> KQExportPresets::videoCompressionsForPreset(const std::string& name)
{
    const Preset* preset = find(name);
    return preset ? std::optional(videoFor(*preset, preset->defaultBitRate)) : std::nullopt;
}

std::optional<KQVideoCompression> KQExportPresets::videoCompressionsForPreset_bitRate(const std::string& name,
                                                                                     SInt32 bitRate)
{
    const Preset* preset = find(name);
    return preset ? std::optional(videoFor(*preset, bitRate)) : std::nullopt;
}

QTTime KQExportPresets::frameDruationForPreset(const std::string& name)
{
    const Preset* preset = find(name);
    if (!preset)
        return {0, 0, 0};
    const std::string_view text = preset->frameDuration;
    const std::size_t comma = text.find(',');
    long long value = 0;
    long scale = 0;
    std::from_chars(text.data(), text.data() + comma, value);
    std::from_chars(text.data() + comma + 1, text.data() + text.size(), scale);
    return QTMakeTime(value, scale);
}

std::optional<KQAudioCompression> KQExportPresets::audioCompressionForPreset(const std::string& name)
{
    return find(name) ? std::optional(AVAsset_KQExport::compressionAAC128kbStereoAudioSettings()) : std::nullopt;
}

KQVideoCompression KQExportPresets::compression720HDVideoSettingsWithBitRate(SInt32 bitRate)
{
    KQVideoCompression video = AVAsset_KQExport::compression720HDVideoSettings();
    video.bitRate = bitRate;
    return video;
}

KQVideoCompression KQExportPresets::compression1080HDVideoSettingsWithBitRate(SInt32 bitRate)
{
    KQVideoCompression video = AVAsset_KQExport::compression1080HDVideoSettings();
    video.bitRate = bitRate;
    return video;
}

namespace {

// The track's size without a stream to describe it.
std::pair<float, float> naturalSize(Track track)
{
    Fixed width = 0;
    Fixed height = 0;
    GetTrackDimensions(track, &width, &height);
    return {static_cast<float>(width) / 65536.0f, static_cast<float>(height) / 65536.0f};
}

}  // namespace

KQVideoCompression AVAssetTrack_KQExport::fixVideoSettings(Track track, const std::optional<KQVideoCompression>& settings)
{
    KQVideoCompression fixed = settings.value_or(KQVideoCompression{});
    if (fixed.width != 0 && fixed.height != 0)
        return fixed;
    std::pair<float, float> size;
    TrackMediaDescription description;
    if (GetTrackMediaDescription(track, &description) == noErr) {
        size = {static_cast<float>(description.width), static_cast<float>(description.height)};
        if (description.pixelAspectH > 0 && description.pixelAspectV > 0) {
            fixed.pixelAspectHorizontalSpacing = description.pixelAspectH;
            fixed.pixelAspectVerticalSpacing = description.pixelAspectV;
        }
    } else {
        size = naturalSize(track);
    }
    if (size.first == 0 || size.second == 0)
        return fixed;
    fixed.width = static_cast<int>(size.first);
    fixed.height = static_cast<int>(size.second);
    return fixed;
}

std::pair<float, float> AVAssetTrack_KQExport::trackPresentationDimensions(Track track)
{
    if (GetTrackMediaType(track) != VideoMediaType)
        return {0, 0};
    TrackMediaDescription description;
    if (GetTrackMediaDescription(track, &description) != noErr)
        return naturalSize(track);
    float width = description.width;
    const float height = description.height;
    if (description.pixelAspectH > 0 && description.pixelAspectV > 0)
        width = static_cast<float>(description.pixelAspectH) * (width / static_cast<float>(description.pixelAspectV));
    return {width, height};
}
