// The eight HD presets of the fast export: frame size and rate, with their data rates (bit/s) and
// frame durations, and the H.264 (Main 4.1, a key frame at least every 12 pictures) and AAC
// 128 kbit/s stereo settings that an export session is given for them. Every answer is made afresh;
// a name not in the table answers none (the invalid time, scale 0, for a frame duration). Any thread.
#pragma once

#include "export_session.h"
#include "platform/media/qttime.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a video track tells the export of itself.
struct AVAssetTrack_KQExport {
    // The settings (none: empty ones) as they are when they give a width and a height; otherwise
    // given the track's encoded size and its pixel aspect ratio, and no size when the track has none.
    static KQVideoCompression fixVideoSettings(Track track, const std::optional<KQVideoCompression>& settings);
    // The size a video track is shown at: its encoded width stretched by its pixel aspect ratio, and
    // its height; 0 x 0 for any other track.
    static std::pair<float, float> trackPresentationDimensions(Track track);
};

class KQExportPresets {
public:
    // 720p before 1080p, each from 25 to 59.94 frames a second.
    static std::vector<std::string> availablePresetNames();
    static std::map<std::string, SInt32> defaultBitRates();
    static std::map<std::string, SInt32> maxBitRates();
    static std::map<std::string, SInt32> minBitRates();
    // "value,timescale": "1,25", "1001,30000".
    static std::map<std::string, std::string> frameDurations();

    static std::optional<SInt32> maxBitRateForPreset(const std::string& name);
    static std::optional<SInt32> minBitRateForPreset(const std::string& name);
    static std::optional<SInt32> bitrateForPreset(const std::string& name);

    // Every preset's video settings at the bit rate.
    static std::map<std::string, KQVideoCompression> videoCompressesWithBitRate(SInt32 bitRate);
    static std::optional<KQVideoCompression> videoCompressionsForPreset(const std::string& name);
    static std::optional<KQVideoCompression> videoCompressionsForPreset_bitRate(const std::string& name,
                                                                               SInt32 bitRate);
    static QTTime frameDruationForPreset(const std::string& name);
    static std::optional<KQAudioCompression> audioCompressionForPreset(const std::string& name);

    static KQVideoCompression compression720HDVideoSettingsWithBitRate(SInt32 bitRate);
    static KQVideoCompression compression1080HDVideoSettingsWithBitRate(SInt32 bitRate);
};
