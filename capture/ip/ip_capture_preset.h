// The conversion presets of IP capture: the encoding of the movie parts made from a feed's
// segments. "HD 720p25" is H.264 at 1280 by 720 pixels and 6,000,000 bit/s; every other name is
// H.264 at 1920 by 1080 pixels and 9,600,000 bit/s; both Main profile, level 4.1, a key frame at
// least every 12 pictures, with AAC sound of 128,000 bit/s, 44,100 Hz, stereo, in a QuickTime movie.
#pragma once

#include "platform/media/export/movie_flatten.h"

#include <string>

struct KQIPVideoCompression {
    std::string codec = "avc1";
    int width = 0;
    int height = 0;
    std::string profileLevel = "H264_Main_4_1";
    int maxKeyFrameInterval = 12;
    int averageBitRate = 0;
};

struct KQIPAudioCompression {
    std::string format = "aac ";
    int bitRate = 128000;
    int sampleRate = 44100;
    int channels = 2;
};

class KQIPCapturePreset {
public:
    static KQIPAudioCompression audioSettings();
    static KQIPVideoCompression videoCompressionsForPreset(const std::string& name);
    // The encoder settings of the preset, for the segment converter.
    static platform::media::ExportSettings exportSettingsForPreset(const std::string& name);
    // The conversion preset of an inspector preset name: "HD 720p25" when it names 720, else
    // "HD 1080p25" when it names 1080, else "HD 720p25".
    static std::string conversionPresetFor(const std::string& inspectorPreset);
};
