// Export settings as atoms, and the encoders' settings they ask for.
#include "platform/media/export/export_settings.h"

#include "platform/media/atom_container.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

namespace platform::media {

namespace {

constexpr OSType code(const char (&text)[5])
{
    return (OSType(UInt8(text[0])) << 24) | (OSType(UInt8(text[1])) << 16) | (OSType(UInt8(text[2])) << 8) | UInt8(text[3]);
}

constexpr double kFixedOne = 65536;
constexpr UInt32 kMaxPictureSide = 8192;
constexpr double kMaxFrameRate = 240;

// One value of a group: how it is read from and written to the settings. get gives none for a
// value at its default (left out); set refuses a value out of range.
struct Field {
    OSType type;
    std::optional<UInt32> (*get)(const MovieExportSettings&);
    bool (*set)(MovieExportSettings&, UInt32);
};

std::optional<UInt32> unlessZero(UInt32 value)
{
    return value ? std::optional<UInt32>(value) : std::nullopt;
}

bool within(UInt32 value, UInt32 low, UInt32 high)
{
    return value == 0 || (value >= low && value <= high);
}

bool oneOf(OSType value, std::initializer_list<OSType> codes)
{
    return std::find(codes.begin(), codes.end(), value) != codes.end();
}

const std::array<Field, 7> kVideoFields{{
    {code("cdec"), [](const MovieExportSettings& s) { return unlessZero(s.videoCodec); },
     [](MovieExportSettings& s, UInt32 v) {
         s.videoCodec = v;
         return oneOf(v, {code("avc1"), code("jpeg"), code("mp4v"), code("raw ")});
     }},
    {code("qual"), [](const MovieExportSettings& s) { return s.spatialQuality; },
     [](MovieExportSettings& s, UInt32 v) {
         s.spatialQuality = v;
         return v <= codecLosslessQuality;
     }},
    {code("fps "),
     [](const MovieExportSettings& s) { return unlessZero(static_cast<UInt32>(std::lround(s.frameRate * kFixedOne))); },
     [](MovieExportSettings& s, UInt32 v) {
         s.frameRate = v / kFixedOne;
         return s.frameRate <= kMaxFrameRate;
     }},
    {code("drat"), [](const MovieExportSettings& s) { return unlessZero(s.dataRate); },
     [](MovieExportSettings& s, UInt32 v) {
         s.dataRate = v;
         return within(v, 1000, 1000000000);
     }},
    {code("wdth"), [](const MovieExportSettings& s) { return unlessZero(s.width); },
     [](MovieExportSettings& s, UInt32 v) {
         s.width = v;
         return within(v, 2, kMaxPictureSide);
     }},
    {code("hght"), [](const MovieExportSettings& s) { return unlessZero(s.height); },
     [](MovieExportSettings& s, UInt32 v) {
         s.height = v;
         return within(v, 2, kMaxPictureSide);
     }},
    {code("keyf"), [](const MovieExportSettings& s) { return unlessZero(s.keyFrameRate); },
     [](MovieExportSettings& s, UInt32 v) {
         s.keyFrameRate = v;
         return v <= 100000;
     }},
}};

const std::array<Field, 4> kSoundFields{{
    {code("cdec"), [](const MovieExportSettings& s) { return unlessZero(s.soundCodec); },
     [](MovieExportSettings& s, UInt32 v) {
         s.soundCodec = v;
         return oneOf(v, {code("aac "), code("lpcm")});
     }},
    {code("srat"), [](const MovieExportSettings& s) { return unlessZero(s.sampleRate); },
     [](MovieExportSettings& s, UInt32 v) {
         s.sampleRate = v;
         return within(v, 8000, 192000);
     }},
    {code("chan"), [](const MovieExportSettings& s) { return unlessZero(s.channels); },
     [](MovieExportSettings& s, UInt32 v) {
         s.channels = v;
         return v <= 2;
     }},
    {code("brat"), [](const MovieExportSettings& s) { return unlessZero(s.soundBitRate); },
     [](MovieExportSettings& s, UInt32 v) {
         s.soundBitRate = v;
         return within(v, 8000, 1000000);
     }},
}};

struct Group {
    OSType type;
    std::span<const Field> fields;
};

const std::array<Group, 2> kGroups{{{code("vide"), kVideoFields}, {code("soun"), kSoundFields}}};

std::vector<UInt8> bigEndian(UInt32 value)
{
    return {UInt8(value >> 24), UInt8(value >> 16), UInt8(value >> 8), UInt8(value)};
}

// Reads the children of a group into the settings; false when one is refused.
bool readGroup(const QTAtomContainer& container, QTAtom group, std::span<const Field> fields, MovieExportSettings* settings)
{
    if (std::optional<std::vector<UInt8>> data = container.data(group); data && !data->empty())
        return false;   // a leaf with data, not a group
    for (QTAtom atom = container.nextChild(group, 0); atom != 0; atom = container.nextChild(group, atom)) {
        auto field = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.type == container.type(atom); });
        std::optional<std::vector<UInt8>> data = container.data(atom);
        if (field == fields.end() || !data || data->size() != 4)
            return false;
        const std::vector<UInt8>& b = *data;
        if (!field->set(*settings, (UInt32(b[0]) << 24) | (UInt32(b[1]) << 16) | (UInt32(b[2]) << 8) | b[3]))
            return false;
    }
    return true;
}

// Piecewise linear between the points (spatial quality, encoder value), rounded.
int interpolate(UInt32 quality, std::initializer_list<std::pair<UInt32, int>> points)
{
    auto previous = *points.begin();
    for (const auto& point : points) {
        if (quality <= point.first) {
            if (point.first == previous.first)
                return point.second;
            double along = double(quality - previous.first) / (point.first - previous.first);
            return static_cast<int>(std::lround(previous.second + along * (point.second - previous.second)));
        }
        previous = point;
    }
    return previous.second;
}

// libx264's constant rate factor, and the quantiser of Motion JPEG and MPEG-4, for a quality.
int rateFactorOf(UInt32 quality)
{
    return interpolate(quality, {{codecMinQuality, 40}, {codecLowQuality, 30}, {codecNormalQuality, 23},
                                 {codecHighQuality, 18}, {codecMaxQuality, 12}, {codecLosslessQuality, 0}});
}

int quantiserOf(UInt32 quality)
{
    return interpolate(quality, {{codecMinQuality, 31}, {codecLowQuality, 16}, {codecNormalQuality, 8},
                                 {codecHighQuality, 4}, {codecMaxQuality, 2}, {codecLosslessQuality, 1}});
}

VideoCodec videoCodecOf(OSType type)
{
    if (type == code("avc1"))
        return VideoCodec::h264;
    if (type == code("jpeg"))
        return VideoCodec::motionJpeg;
    if (type == code("mp4v"))
        return VideoCodec::mpeg4;
    if (type == code("raw "))
        return VideoCodec::raw;
    return VideoCodec::source;
}

}  // namespace

std::vector<UInt8> MovieExportSettingsToAtoms(const MovieExportSettings& settings)
{
    QTAtomContainer container;
    for (const Group& group : kGroups) {
        QTAtom parent = 0;
        for (const Field& field : group.fields) {
            std::optional<UInt32> value = field.get(settings);
            if (!value)
                continue;
            if (!parent)
                parent = container.insertChild(kParentAtomIsContainer, group.type, 1, std::nullopt);
            container.insertChild(parent, field.type, 1, bigEndian(*value));
        }
    }
    return container.bytes();
}

std::optional<MovieExportSettings> MovieExportSettingsFromAtoms(const UInt8* bytes, std::size_t length)
{
    MovieExportSettings settings;
    if (length == 0)
        return settings;
    std::optional<QTAtomContainer> container = QTAtomContainer::fromBytes(bytes, length);
    if (!container)
        return std::nullopt;
    for (QTAtom atom = container->nextChild(kParentAtomIsContainer, 0); atom != 0;
         atom = container->nextChild(kParentAtomIsContainer, atom)) {
        for (const Group& group : kGroups) {
            if (container->type(atom) == group.type && !readGroup(*container, atom, group.fields, &settings))
                return std::nullopt;
        }
    }
    return settings;
}

ExportSettings EncoderSettingsOf(const MovieExportSettings& settings)
{
    ExportSettings encoder;
    encoder.videoCodec = videoCodecOf(settings.videoCodec);
    const bool quantised = encoder.videoCodec == VideoCodec::motionJpeg || encoder.videoCodec == VideoCodec::mpeg4;
    if (quantised)
        encoder.quality = quantiserOf(settings.spatialQuality.value_or(codecNormalQuality));
    else if (settings.spatialQuality)
        encoder.quality = rateFactorOf(*settings.spatialQuality);
    encoder.videoBitRate = static_cast<int>(settings.dataRate);
    encoder.width = static_cast<int>(settings.width & ~1u);
    encoder.height = static_cast<int>(settings.height & ~1u);
    encoder.frameRate = settings.frameRate;
    encoder.keyFrameInterval = static_cast<int>(settings.keyFrameRate);
    if (settings.soundCodec)
        encoder.soundCodec = settings.soundCodec == code("lpcm") ? SoundCodec::pcm : SoundCodec::aac;
    encoder.sampleRate = static_cast<int>(settings.sampleRate);
    encoder.channels = static_cast<int>(settings.channels);
    if (settings.soundBitRate)
        encoder.soundBitRate = static_cast<int>(settings.soundBitRate);
    return encoder;
}

}  // namespace platform::media
