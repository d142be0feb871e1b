// The sound tracks of a movie mixed on its time axis: gains, empty time, disabled tracks.
#include "platform/media/movie_sound_mixer.h"

#include "platform/media/media_test_folder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace platform::media;

class SoundMixerTest : public media_test::MediaFolderTest {
protected:
    // The loudest sample of `seconds` of the movie's mix from movie time `from`.
    static float peak(const MovieRecord& movie, SInt64 from, double seconds)
    {
        SoundMixer mixer;
        mixer.setTracks(SoundMixer::tracksOf(movie));
        mixer.seek(from);
        std::vector<float> samples(static_cast<size_t>(seconds * SoundMixer::kSampleRate) * SoundMixer::kChannels);
        mixer.read(samples.data(), static_cast<long>(samples.size() / SoundMixer::kChannels));
        float loudest = 0;
        for (float sample : samples)
            loudest = std::max(loudest, std::abs(sample));
        return loudest;
    }
};

TEST_F(SoundMixerTest, MixesAtMovieAndTrackVolumeWithSilenceWhereNothingPlays)
{
    ASSERT_TRUE(movie("tone.mov", {96, 64, 25, 50, TestVideoCodec::Mpeg4, TestContainer::QuickTime, 0, TestSound::SinePcm}));
    Movie opened = nullptr;
    ASSERT_EQ(NewMovieFromPath((folder_ / "tone.mov").string(), &opened), noErr);
    media_test::MovieHolder movie(opened);
    Track sound = nullptr;
    for (long index = 1; index <= GetMovieTrackCount(opened); ++index)
        if (GetTrackMediaType(GetMovieIndTrack(opened, index)) == SoundMediaType)
            sound = GetMovieIndTrack(opened, index);
    ASSERT_TRUE(sound);
    Edit empty;
    empty.duration = 300;
    sound->edits.insert(sound->edits.begin(), empty);

    const float full = peak(*movie, 300, 0.5);
    EXPECT_GT(full, 0.1f);
    EXPECT_EQ(peak(*movie, 0, 0.45), 0.0f) << "empty time";
    EXPECT_GT(peak(*movie, 0, 0.6), 0.1f) << "the sound starts after the empty edit";
    EXPECT_EQ(peak(*movie, GetMovieDuration(opened), 0.2), 0.0f) << "past the end";

    SetMovieVolume(opened, 0x0080);
    EXPECT_NEAR(peak(*movie, 300, 0.5), full / 2, full * 0.02);
    SetTrackVolume(sound, 0x0080);
    EXPECT_NEAR(peak(*movie, 300, 0.5), full / 4, full * 0.02);
    SetTrackEnabled(sound, false);
    EXPECT_EQ(peak(*movie, 300, 0.5), 0.0f);
}

TEST_F(SoundMixerTest, PlayingAtARateChangesThePitchAsOnTape)
{
    ASSERT_TRUE(movie("tone.mov", {96, 64, 25, 50, TestVideoCodec::Mpeg4, TestContainer::QuickTime, 0, TestSound::SinePcm, 440}));
    Movie opened = nullptr;
    ASSERT_EQ(NewMovieFromPath((folder_ / "tone.mov").string(), &opened), noErr);
    media_test::MovieHolder movie(opened);
    for (double rate : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(rate);
        SoundMixer mixer;
        mixer.setTracks(SoundMixer::tracksOf(*movie));
        mixer.seek(60);
        std::vector<float> samples(SoundMixer::kSampleRate / 2 * SoundMixer::kChannels);   // half a second
        mixer.readAtRate(samples.data(), SoundMixer::kSampleRate / 2, rate);
        int rises = 0;
        for (size_t i = SoundMixer::kChannels; i < samples.size(); i += SoundMixer::kChannels)
            rises += samples[i - SoundMixer::kChannels] < 0 && samples[i] >= 0;
        EXPECT_NEAR(rises, 220 * rate, 3);
    }
}

}  // namespace
