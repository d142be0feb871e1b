// Sound from the audio source: the generated sine's own samples, from the time sought.
#include "platform/media/capture/audio_source.h"

#include "platform/media/media_test_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

namespace {

using namespace platform::media;
namespace fs = std::filesystem;

constexpr double kFrequency = 440;

class AudioSourceTest : public media_test::MediaFolderTest {
protected:
    // All that the source gives from its position on.
    static std::vector<float> readAll(AudioSource& source)
    {
        std::vector<float> all;
        std::vector<float> block(1000 * source.channels());
        while (long frames = source.read(block.data(), 1000))
            all.insert(all.end(), block.begin(), block.begin() + frames * source.channels());
        return all;
    }
};

struct SoundCase {
    const char* name;
    TestSound sound;
    TestContainer container;
    double tolerance;   // of one sample against the sine
};

TEST_F(AudioSourceTest, ReadsTheSineFromTheTimeSought)
{
    for (SoundCase test : {SoundCase{"pcm.mov", TestSound::SinePcm, TestContainer::QuickTime, 1e-3},
                           SoundCase{"aac.mp4", TestSound::SineAac, TestContainer::Mpeg4, 0.03}}) {
        SCOPED_TRACE(test.name);
        std::shared_ptr<MediaFile> file = movie(test.name, {96, 64, 25, 50, TestVideoCodec::Mpeg4, test.container, 0, test.sound,
                                                            static_cast<SInt32>(kFrequency), 48000});
        ASSERT_TRUE(file);
        ASSERT_EQ(file->streams().size(), 2u);
        std::unique_ptr<AudioSource> source = AudioSource::open(file, 1);
        ASSERT_TRUE(source);
        const MediaStream& stream = source->stream();
        for (double seconds : {1.25, 0.5, 0.0}) {
            SCOPED_TRACE(seconds);
            ASSERT_TRUE(source->seek(std::llround(seconds * stream.timeBase.den / stream.timeBase.num)));
            std::vector<float> samples(480 * 2);
            ASSERT_EQ(source->read(samples.data(), 480), 480);
            long first = std::lround(seconds * 48000);
            for (long i = 0; i < 480; ++i) {
                double expected = 0.5 * std::sin(2 * std::numbers::pi * kFrequency * static_cast<double>(first + i) / 48000);
                ASSERT_NEAR(samples[2 * i], expected, test.tolerance) << i;
                ASSERT_NEAR(samples[2 * i], samples[2 * i + 1], test.tolerance);
            }
        }
        EXPECT_NEAR(static_cast<double>(readAll(*source).size()) / 2, 2 * 48000 - 480, 48000 * 0.03);
        EXPECT_EQ(source->read(std::vector<float>(20).data(), 10), 0);
    }
}

TEST_F(AudioSourceTest, ResamplesToTheRateAndChannelsAskedFor)
{
    std::shared_ptr<MediaFile> file =
        movie("pcm.mov", {96, 64, 25, 25, TestVideoCodec::Mpeg4, TestContainer::QuickTime, 0, TestSound::SinePcm, 1000, 48000});
    ASSERT_TRUE(file);
    std::unique_ptr<AudioSource> source = AudioSource::open(file, 1, 44100, 1);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->sampleRate(), 44100);
    EXPECT_EQ(source->channels(), 1);
    std::vector<float> all = readAll(*source);
    EXPECT_NEAR(static_cast<double>(all.size()), 44100, 44100 * 0.03);
    // Mixed down from two equal channels, the tone is still there.
    float peak = 0;
    for (float sample : all)
        peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.4);
}

TEST_F(AudioSourceTest, FollowsTheSoundFormatWhenItChangesInTheStream)
{
    if (!TestPatternH264Available())
        GTEST_SKIP() << "no H.264 encoder";
    // Two transport streams one after the other, as a recording that changes programmes.
    std::vector<char> joined;
    for (SInt32 rate : {48000, 22050}) {
        fs::path part = folder_ / ("part" + std::to_string(rate) + ".ts");
        ASSERT_TRUE(WriteTestPatternMovie(part.string(), {96, 64, 25, 25, TestVideoCodec::H264, TestContainer::TransportStream, 0,
                                                          TestSound::SineAac, 440, rate}));
        std::ifstream in(part, std::ios::binary);
        joined.insert(joined.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::path path = folder_ / "joined.ts";
    std::ofstream(path, std::ios::binary).write(joined.data(), static_cast<std::streamsize>(joined.size()));
    std::shared_ptr<MediaFile> file = MediaFile::open(path.string());
    ASSERT_TRUE(file);
    std::unique_ptr<AudioSource> source = AudioSource::open(file, 1);
    ASSERT_TRUE(source);
    // Two seconds at 48 kHz, and the encoders' padding at both ends of both parts (a second part
    // taken at the first part's rate would give 26,000 samples less).
    EXPECT_NEAR(static_cast<double>(readAll(*source).size()) / 2, 2 * 48000 + 4000, 2500);
}

TEST_F(AudioSourceTest, OpensOnlySoundStreamsInSensibleFormats)
{
    std::shared_ptr<MediaFile> file =
        movie("pcm.mov", {96, 64, 25, 5, TestVideoCodec::Mpeg4, TestContainer::QuickTime, 0, TestSound::SinePcm});
    ASSERT_TRUE(file);
    EXPECT_FALSE(AudioSource::open(file, 0));
    EXPECT_FALSE(AudioSource::open(file, 2));
    EXPECT_FALSE(AudioSource::open(file, 1, 0, 2));
    EXPECT_FALSE(AudioSource::open(file, 1, 48000, 0));
    EXPECT_FALSE(AudioSource::open(file, 1, 48000, 1000));
    EXPECT_FALSE(AudioSource::open(nullptr, 1));
}

}  // namespace
