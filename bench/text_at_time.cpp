// Reading the text at the play head of a data track of 2,000 samples, compared with a bare
// std::lower_bound over the sample start times.
#include "movie/text_track_reading.h"
#include "platform/media/text_media.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kSamples = 2000;
constexpr TimeValue kSampleDuration = 600;

Movie movieOfSamples()
{
    Movie movie = NewMovie(0);
    Track track = NewMovieTrack(movie, 0, 0, 0);
    std::ignore = NewTrackTextMedia(track, 600);
    for (int i = 0; i < kSamples; ++i) {
        const std::string ascii = "<SOURCE_INST><SI>" + std::to_string(i) + "</SI></SOURCE_INST>";
        const std::u16string text(ascii.begin(), ascii.end());
        TimeValue at = 0;
        std::ignore = AddTextMediaSample(track, *platform::media::unicodeTextSample(text), {}, kSampleDuration, &at);
        std::ignore = InsertTextMediaIntoTrack(track, GetTrackDuration(track), at, kSampleDuration, fixed1);
    }
    return movie;
}

// The play head walks the movie in steps that land in every sample in turn.
TimeValue playHead(long step)
{
    return static_cast<TimeValue>((step * 7919) % (kSamples * kSampleDuration));
}

void BM_TextAtPlayHead(benchmark::State& state)
{
    Movie movie = movieOfSamples();
    Track track = GetMovieIndTrack(movie, 1);
    long step = 0;
    for (auto _ : state) {
        CFStringRef text = nullptr;
        std::ignore = TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(track, playHead(step++), &text, nullptr);
        benchmark::DoNotOptimize(text);
        CFRelease(text);
    }
    DisposeMovie(movie);
}
BENCHMARK(BM_TextAtPlayHead);

// The bare loop: lower_bound over the start times, then the sample's bytes decoded to a string.
void BM_BareLowerBound(benchmark::State& state)
{
    std::vector<TimeValue> starts;
    std::vector<std::vector<UInt8>> samples;
    for (int i = 0; i < kSamples; ++i) {
        starts.push_back(i * kSampleDuration);
        const std::string text = "<SOURCE_INST><SI>" + std::to_string(i) + "</SI></SOURCE_INST>";
        samples.push_back(*platform::media::unicodeTextSample(std::u16string(text.begin(), text.end())));
    }
    long step = 0;
    for (auto _ : state) {
        const TimeValue time = playHead(step++);
        const auto found = std::upper_bound(starts.begin(), starts.end(), time) - starts.begin() - 1;
        const std::vector<UInt8>& sample = samples[static_cast<std::size_t>(found)];
        auto decoded = platform::media::decodeTextSample(sample.data(), sample.size());
        CFStringRef text = CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(decoded->data()),
                                                        static_cast<CFIndex>(decoded->size()));
        benchmark::DoNotOptimize(text);
        CFRelease(text);
    }
}
BENCHMARK(BM_BareLowerBound);

}  // namespace
