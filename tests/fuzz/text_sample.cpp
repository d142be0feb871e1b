// Text samples from outside movies: any bytes decode within the sample's bounds or are refused, and
// a sample added to a text track reads back the same through the track.
#include "platform/media/text_media.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::media;
    const std::string_view bytes = textSampleBytes(data, size);
    if (size >= 2 && (bytes.size() > size - 2 || bytes.size() > (std::size_t(data[0]) << 8 | data[1])))
        std::abort();
    const std::optional<std::u16string> text = decodeTextSample(data, size);
    if (text && text->size() * 2 > bytes.size())
        std::abort();

    Movie movie = NewMovie(0);
    Track track = NewMovieTrack(movie, 0, 0, 0);
    std::ignore = NewTrackTextMedia(track, 600);
    const std::vector<UInt8> sample(data, data + size);
    TimeValue at = -1;
    if (AddTextMediaSample(track, sample, TextDescription{}, 10, &at) == noErr) {
        std::ignore = InsertTextMediaIntoTrack(track, 0, at, 10, fixed1);
        TextSample read;
        if (GetTextMediaSample(track, TrackTimeToMediaTime(5, track), &read) != noErr || read.data != sample)
            std::abort();
    } else if (size <= kMaxTextSampleTextBytes + 2) {
        std::abort();
    }
    DisposeMovie(movie);
    return 0;
}
