// Files whose times do not run evenly: transport streams that join recordings whose times jump,
// and sound whose time units are whole compressed frames, cut between two of them.
#include "platform/media/frame_index.h"
#include "platform/media/media_demuxer.h"
#include "platform/media/media_file.h"
#include "platform/media/media_test_folder.h"
#include "platform/media/movie_model.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::media::Edit;
using platform::media::FrameIndex;
using platform::media::MediaDemuxer;
using platform::media::MediaFile;
using platform::media::MediaPacket;
using platform::media::MediaStream;

class JoinedRecordingsTest : public media_test::MediaFolderTest {
protected:
    // A transport stream of two recordings of a second each, 25 pictures a second with sound, the
    // times of the second `gap` seconds after the end of the first, both hours in.
    fs::path joined(double gap)
    {
        const fs::path path = folder_ / ("joined " + std::to_string(gap) + ".ts");
        const std::string parts[] = {(folder_ / "first.ts").string(), (folder_ / "second.ts").string()};
        const double offsets[] = {36000, 36001 + gap};
        for (int i = 0; i < 2; ++i)
            testsupport::commandOutput("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=160x96:r=25:d=1 -f lavfi -i "
                                       "sine=r=48000:d=1 -c:v mpeg2video -g 5 -c:a mp2 -output_ts_offset "
                                       + std::to_string(offsets[i]) + " -f mpegts '" + parts[i] + "'");
        testsupport::commandOutput("cat '" + parts[0] + "' '" + parts[1] + "' > '" + path.string() + "'");
        return path;
    }
};

double secondsOf(const MediaStream& stream, SInt64 units)
{
    return static_cast<double>(units) * stream.timeBase.num / stream.timeBase.den;
}

const MediaStream* streamOfType(const MediaFile& file, OSType type)
{
    for (const MediaStream& stream : file.streams())
        if (stream.mediaType == type)
            return &stream;
    return nullptr;
}

// A jump of minutes is closed, as players run such files; a short gap is time that passed.
TEST_F(JoinedRecordingsTest, PicturesRunOnAcrossAJumpAndKeepAShortGap)
{
    struct Case {
        double gap;
        double seconds;   // how long the pictures last
    };
    for (const Case& c : {Case{580, 2}, Case{3, 5}}) {
        SCOPED_TRACE("a gap of " + std::to_string(c.gap) + " s");
        std::shared_ptr<MediaFile> file = MediaFile::open(joined(c.gap).string());
        ASSERT_TRUE(file);
        const MediaStream* pictures = streamOfType(*file, VideoMediaType);
        const MediaStream* sound = streamOfType(*file, SoundMediaType);
        ASSERT_TRUE(pictures && sound);
        EXPECT_NEAR(secondsOf(*pictures, pictures->duration), c.seconds, 0.05);
        EXPECT_NEAR(secondsOf(*sound, sound->duration), c.seconds, 0.1);
        std::shared_ptr<const FrameIndex> index = file->frameIndex(pictures->index);
        ASSERT_TRUE(index);
        ASSERT_EQ(index->count(), 50);
        // The first picture of the second recording follows the last of the first.
        EXPECT_NEAR(secondsOf(*pictures, (*index)[25].time - (*index)[24].time), c.seconds - 1.96, 0.001);
        EXPECT_NEAR(secondsOf(*pictures, index->end() - index->start()), c.seconds, 0.001);
    }
}

// A seek to a time after the join lands in the second recording, near the time (a transport
// stream seeks by its packets' times, not exactly), and the packets read from there carry times
// on the running axis, each stream's in step with the other's.
TEST_F(JoinedRecordingsTest, SeeksAndReadsOnTheRunningAxis)
{
    std::shared_ptr<MediaFile> file = MediaFile::open(joined(580).string());
    ASSERT_TRUE(file);
    const MediaStream* pictures = streamOfType(*file, VideoMediaType);
    const MediaStream* sound = streamOfType(*file, SoundMediaType);
    ASSERT_TRUE(pictures && sound);
    std::unique_ptr<MediaDemuxer> demuxer = MediaDemuxer::open(file);
    ASSERT_TRUE(demuxer);
    const double target = 1.5;
    const SInt64 start = pictures->startTime;
    ASSERT_TRUE(demuxer->seek(pictures->index, start + static_cast<SInt64>(target * pictures->timeBase.den / pictures->timeBase.num)));
    std::optional<double> firstPicture;
    std::optional<double> firstSound;
    for (int read = 0; read < 40 && !(firstPicture && firstSound); ++read) {
        const std::optional<MediaPacket> packet = demuxer->read();
        ASSERT_TRUE(packet);
        const MediaStream& stream = packet->stream == pictures->index ? *pictures : *sound;
        std::optional<double>& first = packet->stream == pictures->index ? firstPicture : firstSound;
        if (!first)
            first = secondsOf(stream, packet->pts - start);
    }
    ASSERT_TRUE(firstPicture && firstSound);
    EXPECT_NEAR(*firstPicture, target, 0.25);
    EXPECT_NEAR(*firstSound, *firstPicture, 0.3);
}

// Sound whose time unit is one compressed frame (1152 samples at 44100 a second) cut between two
// units starts on the next unit after as much empty time; cut on a unit, or with short units, it
// starts there.
TEST_F(JoinedRecordingsTest, SoundCutBetweenLongUnitsStartsOnTheNextAfterEmptyTime)
{
    const fs::path path = folder_ / "old.avi";
    testsupport::commandOutput("ffmpeg -nostdin -v error -y -f lavfi -i sine=r=44100:d=4 -f lavfi -i sine=r=48000:d=4 -map 0 -map 1 "
                               "-c:a:0 libmp3lame -c:a:1 pcm_s16le '" + path.string() + "'");
    std::shared_ptr<MediaFile> file = MediaFile::open(path.string());
    ASSERT_TRUE(file);
    ASSERT_EQ(file->streams().size(), 2u);
    struct Case {
        int stream;
        SInt64 offset;      // 1/600 s into the edit
        SInt64 lead;        // 1/600 s of empty time before the sound; 0: none
        SInt64 mediaStart;  // of the sound
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {0, 768, 0, 49},      // on a unit: 768/600 s is 49 units of 1152/44100 s
        {0, 1224, 14, 79},    // 78.09 units: 0.91 of a unit (14.2/600 s) to the next
        {0, 1872, 9, 120},    // 119.45 units
        {1, 1224, 0, 97920},  // a unit per sample
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stream " + std::to_string(c.stream) + " at " + std::to_string(c.offset) + "/600 s");
        const MediaStream& stream = file->streams()[static_cast<std::size_t>(c.stream)];
        Edit edit;
        edit.source = path.string();
        edit.media = file;
        edit.stream = stream.index;
        edit.timeBase = stream.timeBase;
        edit.duration = 2400;
        const std::vector<Edit> pieces = platform::media::piecesOf(edit, c.offset, 600, 600, 600);
        ASSERT_EQ(pieces.size(), c.lead ? 2u : 1u);
        if (c.lead) {
            EXPECT_FALSE(pieces[0].media);
            EXPECT_EQ(pieces[0].duration, c.lead);
        }
        EXPECT_EQ(pieces.back().media, file);
        EXPECT_EQ(pieces.back().mediaStart, c.mediaStart);
        EXPECT_EQ(pieces.back().duration, 600 - c.lead);
    }
}

}  // namespace
