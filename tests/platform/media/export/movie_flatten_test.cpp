// Flattening movies into self-contained files by copying packets.
#include "platform/media/media_demuxer.h"
#include "platform/media/media_file.h"
#include "platform/media/media_test_folder.h"
#include "platform/media/movie.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/movie_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::media::FlattenMovieToPath;
using platform::media::MediaDemuxer;
using platform::media::MediaFile;
using platform::media::MediaPacket;

using media_test::MovieHolder;
using media_test::open;

// The packets of the file, in file order.
std::vector<MediaPacket> filePackets(const fs::path& path)
{
    std::vector<MediaPacket> packets;
    std::shared_ptr<MediaFile> file = MediaFile::open(path.string());
    std::unique_ptr<MediaDemuxer> demuxer = MediaDemuxer::open(file);
    if (!demuxer)
        return packets;
    while (auto packet = demuxer->read())
        packets.push_back(*packet);
    return packets;
}

std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class FlattenTest : public media_test::MediaFolderTest {
protected:
    // Two seconds of one movie (key frames each second) followed by one second of another.
    MovieHolder twoPartMovie()
    {
        first_ = open(pattern("first.mov", 20));
        second_ = open(pattern("second.mov", 20));
        MovieHolder movie(NewMovie(0));
        EXPECT_EQ(InsertMovieSegment(first_.get(), movie.get(), 0, 1200, 0), noErr);
        EXPECT_EQ(InsertMovieSegment(second_.get(), movie.get(), 600, 600, 1200), noErr);
        return movie;
    }

    MovieHolder first_;
    MovieHolder second_;
};

TEST_F(FlattenTest, WritesTheEditsAsOneSelfContainedMovie)
{
    MovieHolder movie = twoPartMovie();
    mode_t previous = umask(027);
    std::vector<double> fractions;
    OSErr flattened = FlattenMovieToPath(movie.get(), (folder_ / "flat.mov").string(), [&](double fraction) {
        fractions.push_back(fraction);
        return true;
    });
    umask(previous);
    ASSERT_EQ(flattened, noErr);
    struct stat st{};
    ASSERT_EQ(stat((folder_ / "flat.mov").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_FALSE(fractions.empty());
    EXPECT_EQ(fractions.back(), 1.0);

    std::shared_ptr<MediaFile> file = MediaFile::open((folder_ / "flat.mov").string());
    ASSERT_TRUE(file);
    ASSERT_EQ(file->streams().size(), 1u);
    const platform::media::MediaStream& stream = file->streams()[0];
    EXPECT_EQ(stream.width, 96);
    EXPECT_EQ(stream.height, 64);
    EXPECT_NEAR(static_cast<double>(stream.duration) * stream.timeBase.num / stream.timeBase.den, 3.0, 0.001);
    std::vector<MediaPacket> packets = filePackets(folder_ / "flat.mov");
    ASSERT_EQ(packets.size(), 30u);
    EXPECT_TRUE(packets[0].keyFrame);
    EXPECT_TRUE(packets[20].keyFrame);

    // The flattened file plays by itself: the sources may go.
    first_.reset();
    second_.reset();
    fs::remove(folder_ / "first.mov");
    fs::remove(folder_ / "second.mov");
    MovieHolder read = open(folder_ / "flat.mov");
    ASSERT_TRUE(read);
    EXPECT_EQ(GetMovieDuration(read.get()), 1800);
}

TEST_F(FlattenTest, SoundAndVideoOfH264FilesAndTransportStreamsAreCopied)
{
    using platform::media::TestContainer;
    using platform::media::TestPattern;
    using platform::media::TestSound;
    using platform::media::TestVideoCodec;
    TestVideoCodec codec = platform::media::TestPatternH264Available() ? TestVideoCodec::H264 : TestVideoCodec::Mpeg4;
    TestPattern quickTime{96, 64, 10, 30, codec, TestContainer::QuickTime, 10, TestSound::SineAac};
    TestPattern transport{96, 64, 10, 30, codec, TestContainer::TransportStream, 10, TestSound::SineAac};
    transport.startSeconds = 1.4;
    for (const auto& [name, pattern] : {std::pair{"clip.mov", quickTime}, std::pair{"clip.ts", transport}}) {
        ASSERT_TRUE(movie(name, pattern)) << name;
        MovieHolder source = open(folder_ / name);
        ASSERT_EQ(GetMovieTrackCount(source.get()), 2) << name;
        MovieHolder edited(NewMovie(0));
        ASSERT_EQ(InsertMovieSegment(source.get(), edited.get(), 1200, 600, 0), noErr);
        ASSERT_EQ(InsertMovieSegment(source.get(), edited.get(), 0, 600, 600), noErr);
        fs::path flat = folder_ / (std::string(name) + ".flat.mov");
        ASSERT_EQ(FlattenMovieToPath(edited.get(), flat.string()), noErr) << name;

        MovieHolder read = open(flat);
        ASSERT_TRUE(read) << name;
        ASSERT_EQ(GetMovieTrackCount(read.get()), 2) << name;
        for (long index = 1; index <= 2; ++index)
            EXPECT_NEAR(GetTrackDuration(GetMovieIndTrack(read.get(), index)), 1200, 30) << name << " track " << index;
        std::vector<MediaPacket> packets = filePackets(flat);
        long frames = std::count_if(packets.begin(), packets.end(), [](const MediaPacket& packet) { return packet.stream == 0; });
        EXPECT_EQ(frames, 20) << name;
    }
}

// Parts joined one after another, as a capture's movie joins them, each ending between two sound
// packets: the sound of the flattened movie is laid end to end without a packet played twice, and
// stays within half a packet of the pictures however many parts it has.
TEST_F(FlattenTest, JoinedPartsKeepTheirSoundInStep)
{
    using platform::media::TestContainer;
    using platform::media::TestPattern;
    using platform::media::TestSound;
    using platform::media::TestVideoCodec;
    TestVideoCodec codec = platform::media::TestPatternH264Available() ? TestVideoCodec::H264 : TestVideoCodec::Mpeg4;
    ASSERT_TRUE(movie("part.mov", TestPattern{96, 64, 10, 10, codec, TestContainer::QuickTime, 10, TestSound::SineAac}));
    MovieHolder part = open(folder_ / "part.mov");
    ASSERT_EQ(GetMovieTrackCount(part.get()), 2);
    constexpr int kParts = 12;
    constexpr TimeValue kPartLength = 300;   // half a second: 23.4 packets of 1024 samples at 48 kHz
    MovieHolder joined(NewMovie(0));
    for (int n = 0; n < kParts; ++n)
        ASSERT_EQ(InsertMovieSegment(part.get(), joined.get(), 0, kPartLength, n * kPartLength), noErr);
    const fs::path flat = folder_ / "joined.mov";
    ASSERT_EQ(FlattenMovieToPath(joined.get(), flat.string()), noErr);

    std::shared_ptr<MediaFile> file = MediaFile::open(flat.string());
    ASSERT_TRUE(file);
    SInt32 soundStream = -1;
    for (std::size_t index = 0; index < file->streams().size(); ++index)
        if (file->streams()[index].mediaType == SoundMediaType)
            soundStream = static_cast<SInt32>(index);
    ASSERT_GE(soundStream, 0);
    const platform::media::MediaStream& sound = file->streams()[static_cast<std::size_t>(soundStream)];
    std::vector<MediaPacket> packets;
    for (const MediaPacket& packet : filePackets(flat))
        if (packet.stream == soundStream)
            packets.push_back(packet);
    ASSERT_GT(packets.size(), 200u);
    // Each packet plays whole: one that the file gives less time than it holds is played over.
    const SInt64 whole = packets[0].duration;
    for (std::size_t n = 0; n + 1 < packets.size(); ++n)
        EXPECT_EQ(packets[n].duration, whole) << "packet " << n << " is played over by the next";
    const double packet = static_cast<double>(whole) * sound.timeBase.num / sound.timeBase.den;
    const double seconds = static_cast<double>(packets.size()) * packet;
    EXPECT_NEAR(seconds, kParts * kPartLength / 600.0, packet / 2) << packets.size() << " packets";
}

TEST_F(FlattenTest, AFirstSegmentMayStartBetweenKeyFrames)
{
    MovieHolder source = open(pattern("clip.mov", 20));
    MovieHolder movie(NewMovie(0));
    ASSERT_EQ(InsertMovieSegment(source.get(), movie.get(), 300, 600, 0), noErr);
    ASSERT_EQ(FlattenMovieToPath(movie.get(), (folder_ / "flat.mov").string()), noErr);
    MovieHolder read = open(folder_ / "flat.mov");
    ASSERT_TRUE(read);
    EXPECT_NEAR(GetMovieDuration(read.get()), 600, 1);
}

TEST_F(FlattenTest, CutsThatNeedEncodingWriteNothing)
{
    MovieHolder source = open(pattern("clip.mov", 20));
    MovieHolder other = open(pattern("other.mov", 10));
    struct Case {
        const char* what;
        std::function<void(Movie)> make;
    };
    const Case cases[] = {
        {"a later segment starting between key frames",
         [&](Movie movie) {
             EXPECT_EQ(InsertMovieSegment(source.get(), movie, 0, 600, 0), noErr);
             EXPECT_EQ(InsertMovieSegment(source.get(), movie, 300, 300, 600), noErr);
         }},
        {"a scaled segment",
         [&](Movie movie) {
             EXPECT_EQ(InsertMovieSegment(source.get(), movie, 0, 600, 0), noErr);
             movie->tracks[0]->edits[0].rate = 2;
         }},
        {"a missing media file",
         [&](Movie movie) {
             EXPECT_EQ(InsertMovieSegment(source.get(), movie, 0, 600, 0), noErr);
             movie->tracks[0]->edits[0].media.reset();
         }},
    };
    std::ofstream(folder_ / "flat.mov") << "old";
    for (const Case& c : cases) {
        MovieHolder movie(NewMovie(0));
        c.make(movie.get());
        EXPECT_EQ(FlattenMovieToPath(movie.get(), (folder_ / "flat.mov").string()), platform::media::movieNeedsEncodingErr)
            << c.what;
        EXPECT_TRUE(contentsOf(folder_ / "flat.mov") == "old") << c.what;
    }
    EXPECT_EQ(FlattenMovieToPath(nullptr, (folder_ / "flat.mov").string()), invalidMovie);
    MovieHolder empty(NewMovie(0));
    EXPECT_EQ(FlattenMovieToPath(empty.get(), (folder_ / "flat.mov").string()), paramErr);
}

TEST_F(FlattenTest, CancellingKeepsTheOldFileAndLeavesNoOtherFile)
{
    MovieHolder movie = twoPartMovie();
    std::ofstream(folder_ / "flat.mov") << "old";
    EXPECT_EQ(FlattenMovieToPath(movie.get(), (folder_ / "flat.mov").string(), [](double) { return false; }),
              platform::media::flattenCancelledErr);
    EXPECT_TRUE(contentsOf(folder_ / "flat.mov") == "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3);
}

}  // namespace
