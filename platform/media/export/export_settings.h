// The settings of a movie export as the exporter keeps them: an atom container (atom_container.h)
// that the export options file carries, written and read here only, and turned into the encoders'
// settings (movie_flatten.h).
//
// Layout: two optional top-level groups; any other top-level atom (the save and hint settings of
// other steps) is passed over. Every value is a leaf of 4 bytes, big-endian:
//   'vide'  'cdec' codec ('avc1' H.264, 'jpeg' Motion JPEG, 'mp4v' MPEG-4, 'raw ' uncompressed RGB)
//           'qual' spatial quality, codecMinQuality to codecLosslessQuality
//           'fps ' frame rate, 16.16 fixed point          'drat' average data rate, bits per second
//           'wdth', 'hght' picture size in pixels          'keyf' frames between key frames
//   'soun'  'cdec' codec ('aac ' AAC, 'lpcm' 16-bit PCM)   'srat' sample rate, Hz
//           'chan' channels                                'brat' bit rate, bits per second
// An absent atom, or a value of 0 (but a quality), keeps the default: the source's codec where it
// can be copied (else H.264 and AAC), its size, frame rate, sample rate and channels, the encoders'
// own rates.
// Settings from outside are refused whole when a value is unknown or out of range, an atom of a
// group is unknown or not 4 bytes long, or a group is not a parent.
#pragma once

#include "platform/media/export/movie_flatten.h"
#include "platform/cf/types.h"

#include <optional>
#include <vector>

namespace platform::media {

enum : UInt32 {
    codecMinQuality = 0x000,
    codecLowQuality = 0x100,
    codecNormalQuality = 0x200,
    codecHighQuality = 0x300,
    codecMaxQuality = 0x3FF,
    codecLosslessQuality = 0x400,
};

// The export settings were refused.
constexpr OSErr invalidExportSettingsErr = -2062;

struct MovieExportSettings {
    OSType videoCodec = 0;                      // 0: the source's where it can be copied, else 'avc1'
    std::optional<UInt32> spatialQuality{};     // none: the codec's default
    double frameRate = 0;                       // frames per second; 0: the source's
    UInt32 dataRate = 0;                        // bits per second; 0: by quality
    UInt32 width = 0;                           // 0: the source's, or in proportion to height
    UInt32 height = 0;                          // 0: the source's, or in proportion to width
    UInt32 keyFrameRate = 0;                    // 0: the encoder's
    OSType soundCodec = 0;                      // 0: the source's where it can be copied, else 'aac '
    UInt32 sampleRate = 0;                      // 0: the source's
    UInt32 channels = 0;                        // 0: the source's, at most 2
    UInt32 soundBitRate = 0;                    // 0: 128 kbit/s

    bool operator==(const MovieExportSettings&) const = default;
};

// The settings as a serialised atom container; the frame rate is kept to 1/65536.
std::vector<UInt8> MovieExportSettingsToAtoms(const MovieExportSettings& settings);
// The settings of serialised atoms; empty bytes give the defaults. None when they are refused.
std::optional<MovieExportSettings> MovieExportSettingsFromAtoms(const UInt8* bytes, std::size_t length);

// What the encoders do for those settings (container left empty).
ExportSettings EncoderSettingsOf(const MovieExportSettings& settings);

}  // namespace platform::media
