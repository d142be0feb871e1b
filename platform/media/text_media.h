// Text media of the movie model. A text track's media is held in the model itself: samples one after
// another from media time 0, each a 2-byte big-endian text length followed by the text bytes, with a
// descriptor (font, colours, box, display flags, highlight, encoding) beside it. The track plays its
// media through its edit list like any other track, so inserting, copying and saving a movie carry
// text tracks along; reference movies keep the samples and descriptors whole.
// Texts of Unicode samples are UTF-16 in little-endian (host) order with a byte-order mark; byte
// samples hold raw bytes. Reading is bounded: a stored length is cut to the sample, a sample holds
// at most kMaxTextSampleTextBytes bytes of text. One thread at a time per movie.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t kMaxTextSampleTextBytes = 65535;
// The value of the 'encd' sample data for UTF-16 texts with a byte-order mark.
constexpr UInt32 kTextEncodingUnicode = 256;
constexpr OSType kChapterTrackReference = 0x63686170;   // 'chap'

// Display flags of a text sample.
enum : SInt32 {
    dfDontDisplay = 1 << 0,
    dfClipToTextBox = 1 << 2,
    dfShrinkTextBoxToFit = 1 << 4,
    dfScrollIn = 1 << 5,
    dfContinuousScroll = 1 << 9,
};

struct TextDescription {
    SInt16 fontNumber = 0;
    SInt16 fontSize = 12;
    SInt16 face = 0;
    SInt16 justification = 0;
    RGBColor textColor{0, 0, 0};
    RGBColor backColor{65535, 65535, 65535};
    Rect textBox{};
    SInt32 displayFlags = 0;
    SInt32 scrollDelay = 0;
    SInt16 hiliteStart = 0;
    SInt16 hiliteEnd = 0;
    bool hasHiliteColor = false;
    RGBColor hiliteColor{0, 0, 0};
    UInt32 encoding = 0;        // 'encd': kTextEncodingUnicode, or 0 for raw bytes
    SInt16 language = 0;
};

// One sample of a text media: its bytes (length field included), descriptor and media span.
struct TextSample {
    std::vector<UInt8> data;
    TextDescription description;
    TimeValue start = 0;
    TimeValue duration = 0;
};

// A new empty track of the movie (no media yet) with those dimensions and volume, enabled, at the
// identity matrix, layer 0; null for a null movie.
Track NewMovieTrack(Movie movie, Fixed width, Fixed height, SInt16 volume);
// Gives the track a new empty text media of the time scale and makes it a 'text' track; paramErr
// for a scale that is not positive, invalidTrack for null.
[[nodiscard]] OSErr NewTrackTextMedia(Track track, TimeScale scale);
// The track's text media: its time scale, its duration (the end of its last sample) and its number
// of samples; 0 when the track has none.
TimeScale GetTextMediaTimeScale(Track track);
TimeValue GetTextMediaDuration(Track track);
long GetTextMediaSampleCount(Track track);
// Appends one sample at the media's end; *sampleTime (may be null) = its media time. paramErr for
// a duration that is not positive or data longer than 2 + kMaxTextSampleTextBytes bytes;
// invalidMedia when the track has no text media.
[[nodiscard]] OSErr AddTextMediaSample(Track track, const std::vector<UInt8>& data, const TextDescription& description,
                         TimeValue duration, TimeValue* sampleTime);
// Inserts the media stretch [mediaTime, mediaTime + mediaDuration) into the track at trackStart
// (padding a track that ends earlier with empty time), played at rate; paramErr for a stretch
// outside the media or a rate that is not positive.
[[nodiscard]] OSErr InsertTextMediaIntoTrack(Track track, TimeValue trackStart, TimeValue mediaTime, TimeValue mediaDuration,
                               Fixed rate);
// The media time that the track plays at trackTime; -1 outside the track or in empty time.
TimeValue TrackTimeToMediaTime(TimeValue trackTime, Track track);
// The sample whose span holds mediaTime (O(log n)); invalidMedia without text media, -2015 (a time
// outside the media) otherwise.
constexpr OSErr invalidTime = -2015;
[[nodiscard]] OSErr GetTextMediaSample(Track track, TimeValue mediaTime, TextSample* sample);
// The next start of a text sample, in track time, after time (at time too with nextTimeEdgeOK), for
// a rate above 0; *interestingTime -1 when there is none. Only nextTimeMediaSample is honoured.
// For a video track ('vide', 'MPEG'): with nextTimeMediaSample or nextTimeStep, the next frame edge
// in the direction of rate's sign and the length of that frame.
// For a sound track, with nextTimeMediaSample and a rate of 0 or more: time itself inside an edit
// that plays media, else the start of the next such edit, with the rest of that edit's length. For
// any track, with nextTimeTrackEdit: the next edit boundary after time (at time too with
// nextTimeEdgeOK) and the length of the edit that starts there.
void GetTrackNextInterestingTime(Track track, short flags, TimeValue time, Fixed rate, TimeValue* interestingTime,
                                 TimeValue* interestingDuration);

// Track references: per type, an ordered list of referenced tracks (index from 1).
[[nodiscard]] OSErr AddTrackReference(Track track, Track referenced, OSType refType, long* addedIndex);
Track GetTrackReference(Track track, OSType refType, long index);
long GetTrackReferenceCount(Track track, OSType refType);
// Removes the reference at index (from 1) of the type: noErr; invalidTrack without a track, paramErr
// for an index the list does not hold.
[[nodiscard]] OSErr DeleteTrackReference(Track track, OSType refType, long index);
// The next reference type of the track after refType (0 starts), in ascending order; 0 after the last.
OSType GetNextTrackReferenceType(Track track, OSType refType);

namespace platform::media {

// Sample bytes of a Unicode text: length, byte-order mark, UTF-16LE. nullopt when the text needs
// more than kMaxTextSampleTextBytes bytes.
std::optional<std::vector<UInt8>> unicodeTextSample(std::u16string_view text);
// Sample bytes of raw text bytes; nullopt above kMaxTextSampleTextBytes.
std::optional<std::vector<UInt8>> byteTextSample(std::string_view bytes);
// The text bytes of a sample: min(stored length, size - 2) bytes after the length field (empty for
// samples shorter than 2 bytes).
std::string_view textSampleBytes(const UInt8* data, std::size_t size);
// The text of a Unicode sample: its text bytes as UTF-16 after a byte-order mark (either order),
// little-endian without one. nullopt for an odd number of bytes.
std::optional<std::u16string> decodeTextSample(const UInt8* data, std::size_t size);

}  // namespace platform::media
