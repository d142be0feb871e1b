// Exporting movies: packets copied where the cuts allow, stretches encoded again where not, scaled
// segments retimed, read back with libavformat and by the frame numbers the pictures show.
#include "platform/media/export/export_settings.h"
#include "platform/media/frame_number_probe.h"
#include "platform/media/media_file.h"
#include "platform/media/media_test_folder.h"
#include "platform/media/movie.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/movie_model.h"
#include "platform/media/picture_turn.h"
#include "platform/media/text_media.h"
#include "platform/media/video_frame_qt.h"
#include "platform/media/capture/video_frame_source.h"

#include <QtGui/QTransform>
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;
using media_test::MovieHolder;
using media_test::open;

// What libavformat reads back of a written file.
struct FileContents {
    struct Stream {
        AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
        AVCodecID codec = AV_CODEC_ID_NONE;
        double seconds = 0;                 // the stream's duration
        std::vector<std::string> payloads;  // in file order
        std::vector<double> times;          // presentation times, seconds
        std::vector<SInt64> durations;      // as the file gives them (0: none)
        bool chapters = false;              // the chapter track, read as the chapters
    };
    std::vector<Stream> streams;
    std::vector<std::pair<double, std::string>> chapters;   // start, title

    const Stream* ofType(AVMediaType type) const
    {
        for (const Stream& stream : streams) {
            if (stream.type == type && !stream.chapters)
                return &stream;
        }
        return nullptr;
    }
};

FileContents readBack(const fs::path& path)
{
    FileContents contents;
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0)
        return contents;
    avformat_find_stream_info(context, nullptr);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        FileContents::Stream stream;
        stream.chapters = context->streams[i]->discard == AVDISCARD_ALL;
        stream.type = context->streams[i]->codecpar->codec_type;
        stream.codec = context->streams[i]->codecpar->codec_id;
        stream.seconds = context->streams[i]->duration * av_q2d(context->streams[i]->time_base);
        contents.streams.push_back(stream);
    }
    for (unsigned i = 0; i < context->nb_chapters; ++i) {
        const AVChapter* chapter = context->chapters[i];
        const AVDictionaryEntry* title = av_dict_get(chapter->metadata, "title", nullptr, 0);
        contents.chapters.emplace_back(chapter->start * av_q2d(chapter->time_base), title ? title->value : "");
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(context, packet) >= 0) {
        FileContents::Stream& stream = contents.streams.at(packet->stream_index);
        double base = av_q2d(context->streams[packet->stream_index]->time_base);
        stream.payloads.emplace_back(reinterpret_cast<const char*>(packet->data), packet->size);
        stream.times.push_back(packet->pts * base);
        stream.durations.push_back(packet->duration);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&context);
    return contents;
}

// How many of the payloads are copies of those of the source: the same bytes, or the same bytes
// after parameter sets given again.
long copiedCount(const std::vector<std::string>& payloads, const std::vector<std::string>& source)
{
    std::set<std::string> known(source.begin(), source.end());
    return std::count_if(payloads.begin(), payloads.end(), [&](const std::string& payload) {
        return std::any_of(known.begin(), known.end(), [&](const std::string& original) {
            return payload.size() >= original.size() && payload.compare(payload.size() - original.size(), original.size(), original) == 0;
        });
    });
}

// The pictures of the file's video stream, in presentation order (null for one that does not decode).
std::vector<QImage> pictures(const fs::path& path)
{
    std::vector<QImage> images;
    std::shared_ptr<MediaFile> file = MediaFile::open(path.string());
    if (!file)
        return images;
    for (const MediaStream& stream : file->streams()) {
        if (stream.mediaType != VideoMediaType)
            continue;
        std::unique_ptr<VideoFrameSource> source = VideoFrameSource::open(file, stream.index);
        if (!source)
            return images;
        for (const FrameEntry& entry : source->index().frames()) {
            std::shared_ptr<const VideoFrame> frame = source->frameAt(entry.time);
            images.push_back(frame ? toImage(*frame) : QImage());
        }
    }
    return images;
}

// The frame numbers that the written pictures show, in presentation order; -2 for a picture that
// does not decode.
std::vector<int> frameNumbers(const fs::path& path)
{
    std::vector<int> numbers;
    for (const QImage& image : pictures(path))
        numbers.push_back(image.isNull() ? -2 : media_test::readFrameNumber(image));
    return numbers;
}

// The mean difference of the grey levels of two pictures of one size (0 to 255); 255 for pictures
// of different sizes.
double pictureDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 255;
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            total += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return total / (a.width() * a.height());
}

// The largest difference of a written picture from the source's picture of the number it shows.
double largestDifferenceFromSource(const fs::path& written, const fs::path& source)
{
    const std::vector<QImage> originals = pictures(source);
    double largest = 0;
    for (const QImage& picture : pictures(written)) {
        const int number = picture.isNull() ? -1 : media_test::readFrameNumber(picture);
        largest = std::max(largest, number >= 0 && number < static_cast<int>(originals.size())
                                        ? pictureDifference(picture, originals[static_cast<std::size_t>(number)])
                                        : 255.0);
    }
    return largest;
}

// The steps between the presentation times of the pictures shown (from time 0 on), in order.
std::vector<double> stepsOf(std::vector<double> times)
{
    std::erase_if(times, [](double time) { return time < 0; });
    std::sort(times.begin(), times.end());
    std::vector<double> steps;
    for (std::size_t i = 1; i < times.size(); ++i)
        steps.push_back(std::round((times[i] - times[i - 1]) * 10000) / 10000);
    return steps;
}

std::vector<int> range(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ExportEngineTest : public media_test::MediaFolderTest {
protected:
    void SetUp() override
    {
        MediaFolderTest::SetUp();
        if (!TestPatternH264Available())
            GTEST_SKIP() << "no H.264 encoder";
    }

    // Four seconds at 25 frames per second with a key frame each second, and a tone.
    fs::path source(const std::string& name, TestVideoCodec codec = TestVideoCodec::H264)
    {
        return source(name, {160, 120, 25, 100, codec, TestContainer::QuickTime, 25, TestSound::SineAac});
    }
    fs::path source(const std::string& name, const TestPattern& pattern)
    {
        fs::path path = folder_ / name;
        EXPECT_TRUE(WriteTestPatternMovie(path.string(), pattern)) << name;
        return path;
    }

    // A movie of the source's stretches [in, in + duration) (movie units, 600 a second), one after another.
    MovieHolder cutsOf(Movie source, std::initializer_list<std::pair<TimeValue, TimeValue>> cuts)
    {
        MovieHolder movie(NewMovie(0));
        TimeValue at = 0;
        for (const auto& [in, duration] : cuts) {
            EXPECT_EQ(InsertMovieSegment(source, movie.get(), in, duration, at), noErr);
            at += duration;
        }
        return movie;
    }

    fs::path exported(Movie movie, ExportSettings settings = {})
    {
        fs::path path = folder_ / "export.mov";
        EXPECT_EQ(ExportMovieToPath(movie, path.string(), settings), noErr);
        return path;
    }
};

TEST_F(ExportEngineTest, CutsOnKeyFramesAreCopiedWithoutEncoding)
{
    fs::path path = source("clip.mov");
    MovieHolder clip = open(path);
    MovieHolder movie = cutsOf(clip.get(), {{600, 600}, {1800, 600}});
    FileContents written = readBack(exported(movie.get()));
    FileContents original = readBack(path);

    const FileContents::Stream* video = written.ofType(AVMEDIA_TYPE_VIDEO);
    const FileContents::Stream* sound = written.ofType(AVMEDIA_TYPE_AUDIO);
    ASSERT_TRUE(video && sound);
    EXPECT_EQ(video->payloads.size(), 50u);
    EXPECT_EQ(copiedCount(video->payloads, original.ofType(AVMEDIA_TYPE_VIDEO)->payloads), 50);
    EXPECT_EQ(copiedCount(sound->payloads, original.ofType(AVMEDIA_TYPE_AUDIO)->payloads), static_cast<long>(sound->payloads.size()));
    EXPECT_NEAR(video->seconds, 2.0, 0.001);
    EXPECT_NEAR(sound->seconds, 2.0, 0.05);
    EXPECT_EQ(frameNumbers(folder_ / "export.mov"), range(25, 49) + range(75, 99));
}

// Asked for, a streaming hint track follows each streamed track; the pictures and sound stay copied.
TEST_F(ExportEngineTest, HintTracksAreWrittenOnlyWhenAskedFor)
{
    fs::path path = source("clip.mov");
    MovieHolder clip = open(path);
    MovieHolder movie = cutsOf(clip.get(), {{0, 1200}});
    const auto hints = [](const FileContents& contents) {
        return std::count_if(contents.streams.begin(), contents.streams.end(),
                             [](const FileContents::Stream& stream) { return stream.type == AVMEDIA_TYPE_DATA; });
    };
    EXPECT_EQ(hints(readBack(exported(movie.get()))), 0);
    ExportSettings settings;
    settings.hintTracks = true;
    const FileContents hinted = readBack(exported(movie.get(), settings));
    EXPECT_EQ(hints(hinted), 2);
    const FileContents original = readBack(path);
    ASSERT_TRUE(hinted.ofType(AVMEDIA_TYPE_VIDEO) && hinted.ofType(AVMEDIA_TYPE_AUDIO));
    EXPECT_EQ(hinted.ofType(AVMEDIA_TYPE_VIDEO)->payloads.size(), 50u);
    EXPECT_EQ(copiedCount(hinted.ofType(AVMEDIA_TYPE_VIDEO)->payloads, original.ofType(AVMEDIA_TYPE_VIDEO)->payloads), 50);
}

TEST_F(ExportEngineTest, ACutBetweenKeyFramesEncodesOnlyUpToTheNextKeyFrame)
{
    struct Case {
        const char* name;
        TestVideoCodec codec;
        long copiedFrames;   // H.264 is copied outside the stretch; other codecs are encoded whole
    };
    for (const Case& c : {Case{"h264.mov", TestVideoCodec::H264, 50}, Case{"mpeg4.mov", TestVideoCodec::Mpeg4, 0}}) {
        fs::path path = source(c.name, c.codec);
        MovieHolder clip = open(path);
        // 0-1 s, then 1.4-3 s: 15 frames up to the key frame at 2 s are encoded, the rest copied.
        MovieHolder movie = cutsOf(clip.get(), {{0, 600}, {840, 960}});
        FileContents written = readBack(exported(movie.get()));
        const FileContents::Stream* video = written.ofType(AVMEDIA_TYPE_VIDEO);
        ASSERT_TRUE(video) << c.name;
        EXPECT_EQ(video->codec, AV_CODEC_ID_H264) << c.name;
        EXPECT_EQ(video->payloads.size(), 65u) << c.name;
        EXPECT_EQ(copiedCount(video->payloads, readBack(path).ofType(AVMEDIA_TYPE_VIDEO)->payloads), c.copiedFrames) << c.name;
        EXPECT_NEAR(video->seconds, 2.6, 0.001) << c.name;
        EXPECT_EQ(frameNumbers(folder_ / "export.mov"), range(0, 24) + range(35, 74)) << c.name;
    }
}

TEST_F(ExportEngineTest, AScaledSegmentIsRetimedBetweenCopiedOnes)
{
    MovieHolder clip = open(source("clip.mov"));
    MovieHolder movie = cutsOf(clip.get(), {{0, 600}, {600, 600}, {1200, 600}});
    for (long track = 1; track <= GetMovieTrackCount(movie.get()); ++track)
        ASSERT_EQ(ScaleTrackSegment(GetMovieIndTrack(movie.get(), track), 600, 600, 1200), noErr);
    FileContents written = readBack(exported(movie.get()));
    const FileContents::Stream* video = written.ofType(AVMEDIA_TYPE_VIDEO);
    const FileContents::Stream* sound = written.ofType(AVMEDIA_TYPE_AUDIO);
    ASSERT_TRUE(video && sound);
    EXPECT_EQ(video->payloads.size(), 75u);
    EXPECT_NEAR(video->seconds, 4.0, 0.001);
    EXPECT_NEAR(sound->seconds, 4.0, 0.05);
    // The slowed second's frames last twice as long.
    ASSERT_EQ(video->times.size(), 75u);
    std::vector<double> times = video->times;
    std::sort(times.begin(), times.end());
    EXPECT_NEAR(times[26] - times[25], 0.08, 0.001);
    EXPECT_NEAR(times[51] - times[50], 0.04, 0.001);
    EXPECT_EQ(frameNumbers(folder_ / "export.mov"), range(0, 74));
}

TEST_F(ExportEngineTest, TextAndChapterTracksAreWrittenAsTimedTextAndChapters)
{
    MovieHolder clip = open(source("clip.mov"));
    MovieHolder movie = cutsOf(clip.get(), {{0, 2400}});
    // Texts over movie time (600 a second): a text track and a chapter track.
    auto textTrack = [&](std::initializer_list<std::pair<std::u16string, TimeValue>> samples) {
        Track track = NewMovieTrack(movie.get(), 160 << 16, 20 << 16, 0);
        EXPECT_EQ(NewTrackTextMedia(track, 600), noErr);
        TextDescription description;
        description.encoding = kTextEncodingUnicode;
        TimeValue total = 0;
        for (const auto& [text, duration] : samples) {
            EXPECT_EQ(AddTextMediaSample(track, *unicodeTextSample(text), description, duration, nullptr), noErr);
            total += duration;
        }
        EXPECT_EQ(InsertTextMediaIntoTrack(track, 0, 0, total, fixed1), noErr);
        return track;
    };
    textTrack({{u"Attack", 900}, {u"Goal \u00e9", 1500}});
    Track chapters = textTrack({{u"First half", 1200}, {u"Second half", 1200}});
    long index = 0;
    ASSERT_EQ(AddTrackReference(GetMovieIndTrack(movie.get(), 1), chapters, kChapterTrackReference, &index), noErr);

    FileContents written = readBack(exported(movie.get()));
    const FileContents::Stream* text = written.ofType(AVMEDIA_TYPE_SUBTITLE);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->codec, AV_CODEC_ID_MOV_TEXT);
    // Each text with its start and seconds shown (the muxer may add empty samples that last 0 s).
    using Shown = std::tuple<std::string, double, double>;
    std::vector<Shown> shown;
    for (std::size_t i = 0; i < text->payloads.size(); ++i) {
        if (text->durations[i] > 0)
            shown.emplace_back(text->payloads[i], std::round(text->times[i] * 1000) / 1000, text->durations[i] / 600.0);
    }
    EXPECT_EQ(shown, (std::vector<Shown>{{std::string("\0\6Attack", 8), 0.0, 1.5},
                                         {std::string("\0\7Goal \xc3\xa9", 9), 1.5, 2.5}}));
    using Chapter = std::pair<double, std::string>;
    EXPECT_EQ(written.chapters, (std::vector<Chapter>{{0.0, "First half"}, {2.0, "Second half"}}));
}

TEST_F(ExportEngineTest, SettingsChooseCodecSizeAndRatesAndCopyWhatAlreadyMatches)
{
    fs::path path = source("clip.mov");
    MovieHolder clip = open(path);
    MovieHolder movie = cutsOf(clip.get(), {{0, 1200}});
    FileContents original = readBack(path);
    auto code = [](const char* text) { return fourCharCodeOf(text); };
    struct Case {
        const char* name;
        MovieExportSettings settings;
        OSType codec;   // as the movie reader names it
        SInt32 width;
        SInt32 height;
        std::size_t frames;
        AVCodecID sound;
        bool picturesCopied;
        bool soundCopied;
    };
    const Case cases[] = {
        {"jpeg.mov",
         {.videoCodec = code("jpeg"), .width = 320, .height = 180, .soundCodec = code("lpcm"), .sampleRate = 22050, .channels = 1},
         code("jpeg"), 320, 180, 50, AV_CODEC_ID_PCM_S16LE, false, false},
        {"mpeg4.mov", {.videoCodec = code("mp4v"), .frameRate = 12.5, .width = 80}, code("mp4v"), 80, 60, 25, AV_CODEC_ID_AAC, false, true},
        {"raw.mov", {.videoCodec = code("raw "), .height = 24}, code("raw "), 32, 24, 50, AV_CODEC_ID_AAC, false, true},
        {"rate.mov", {.dataRate = 200000, .width = 80, .keyFrameRate = 5, .sampleRate = 22050}, code("avc1"), 80, 60, 50,
         AV_CODEC_ID_AAC, false, false},
        {"same.mov",
         {.videoCodec = code("avc1"), .spatialQuality = codecHighQuality, .dataRate = 100000, .width = 160, .height = 120,
          .soundCodec = code("aac ")},
         code("avc1"), 160, 120, 50, AV_CODEC_ID_AAC, true, true},
    };
    for (const Case& c : cases) {
        fs::path written = folder_ / c.name;
        ASSERT_EQ(ExportMovieToPath(movie.get(), written.string(), EncoderSettingsOf(c.settings)), noErr) << c.name;
        std::shared_ptr<MediaFile> file = MediaFile::open(written.string());
        ASSERT_TRUE(file) << c.name;
        const MediaStream& video = file->streams().at(0);
        EXPECT_EQ(video.codecType, c.codec) << c.name;
        EXPECT_EQ(std::pair(video.width, video.height), std::pair(c.width, c.height)) << c.name;

        FileContents contents = readBack(written);
        const FileContents::Stream* pictures = contents.ofType(AVMEDIA_TYPE_VIDEO);
        const FileContents::Stream* sound = contents.ofType(AVMEDIA_TYPE_AUDIO);
        ASSERT_TRUE(pictures && sound) << c.name;
        EXPECT_EQ(pictures->payloads.size(), c.frames) << c.name;
        EXPECT_EQ(sound->codec, c.sound) << c.name;
        EXPECT_NEAR(sound->seconds, 2.0, 0.05) << c.name;
        bool picturesCopied = copiedCount(pictures->payloads, original.ofType(AVMEDIA_TYPE_VIDEO)->payloads)
                              == static_cast<long>(pictures->payloads.size());
        bool soundCopied = copiedCount(sound->payloads, original.ofType(AVMEDIA_TYPE_AUDIO)->payloads)
                           == static_cast<long>(sound->payloads.size());
        EXPECT_EQ(picturesCopied, c.picturesCopied) << c.name;
        EXPECT_EQ(soundCopied, c.soundCopied) << c.name;
    }
    EXPECT_EQ(frameNumbers(folder_ / "jpeg.mov"), range(0, 49));
}

TEST_F(ExportEngineTest, FailuresLeaveTheOldFile)
{
    MovieHolder clip = open(source("clip.mov"));
    MovieHolder missing = cutsOf(clip.get(), {{0, 600}});
    for (const auto& track : missing->tracks)
        track->edits[0].media.reset();
    std::ofstream(folder_ / "export.mov") << "old";
    EXPECT_EQ(ExportMovieToPath(missing.get(), (folder_ / "export.mov").string(), {}), fnfErr);
    MovieHolder empty(NewMovie(0));
    EXPECT_EQ(ExportMovieToPath(empty.get(), (folder_ / "export.mov").string(), {}), paramErr);
    EXPECT_EQ(fs::file_size(folder_ / "export.mov"), 3u);
}

TEST_F(ExportEngineTest, CopiesEndOnPicturesThatNeedNoLaterOnesAndKeepTheirTimes)
{
    // Pictures out of order (three between references), in a file with decode times and in one
    // that keeps presentation times only.
    TestPattern reordered{160, 120, 25, 100, TestVideoCodec::H264, TestContainer::QuickTime, 25, TestSound::SineAac};
    reordered.bFrames = 3;
    TestPattern matroska = reordered;
    matroska.container = TestContainer::Matroska;
    TestPattern transport = reordered;
    transport.container = TestContainer::TransportStream;
    struct Case {
        const char* name;
        TestPattern pattern;
        bool sameBytes;   // copied pictures keep their bytes (a transport stream's change form)
    };
    for (const auto& [name, pattern, sameBytes] : {Case{"reordered.mov", reordered, true}, Case{"reordered.mkv", matroska, true},
                                                   Case{"reordered.ts", transport, false}}) {
        fs::path path = source(name, pattern);
        MovieHolder clip = open(path);
        // Frames 13 to 38 (from the start of the movie), then 50 to 67 (from a key frame): each
        // ends on a picture that refers to later ones.
        MovieHolder movie = cutsOf(clip.get(), {{312, 624}, {1200, 432}});
        fs::path written = exported(movie.get());
        EXPECT_EQ(frameNumbers(written), range(13, 38) + range(50, 67)) << name;
        EXPECT_LT(largestDifferenceFromSource(written, path), 6) << name;
        FileContents contents = readBack(written);
        const FileContents::Stream* video = contents.ofType(AVMEDIA_TYPE_VIDEO);
        ASSERT_TRUE(video) << name;
        EXPECT_EQ(stepsOf(video->times), std::vector<double>(43, 0.04)) << name;
        if (sameBytes)
            EXPECT_GE(copiedCount(video->payloads, readBack(path).ofType(AVMEDIA_TYPE_VIDEO)->payloads), 30) << name;
    }
}

TEST_F(ExportEngineTest, StreamsTheContainerCannotHoldAreEncodedAgain)
{
    if (!TestPatternVp9Available())
        GTEST_SKIP() << "no VP9 or Opus encoder";
    fs::path path = source("web.webm", {160, 120, 25, 50, TestVideoCodec::Vp9, TestContainer::WebM, 25, TestSound::SineOpus});
    MovieHolder clip = open(path);
    MovieHolder movie = cutsOf(clip.get(), {{240, 600}});
    FileContents contents = readBack(exported(movie.get()));
    const FileContents::Stream* video = contents.ofType(AVMEDIA_TYPE_VIDEO);
    const FileContents::Stream* sound = contents.ofType(AVMEDIA_TYPE_AUDIO);
    ASSERT_TRUE(video && sound);
    EXPECT_EQ(video->codec, AV_CODEC_ID_H264);
    EXPECT_EQ(sound->codec, AV_CODEC_ID_AAC);
    EXPECT_NEAR(sound->seconds, 1.0, 0.05);
    EXPECT_EQ(frameNumbers(folder_ / "export.mov"), range(10, 34));
}

TEST_F(ExportEngineTest, APictureShownAtACutsStartStartsItsCopyOrItsEncoding)
{
    fs::path path = source("clip.mov");
    MovieHolder clip = open(path);
    // A quarter into frame 13, then a quarter into frame 62 (between key frames): each cut starts
    // with the picture shown there, copied or encoded again (the second on the frame of the first's
    // pictures that follows the join, a quarter of a frame into it, where the movie still shows 62).
    MovieHolder movie = cutsOf(clip.get(), {{318, 300}, {1494, 252}});
    const MovieExportSettings mpeg4{.videoCodec = fourCharCodeOf("mp4v")};
    for (const auto& [name, settings] : {std::pair{"copied.mov", ExportSettings{}}, std::pair{"encoded.mov", EncoderSettingsOf(mpeg4)}}) {
        fs::path written = folder_ / name;
        ASSERT_EQ(ExportMovieToPath(movie.get(), written.string(), settings), noErr) << name;
        EXPECT_EQ(frameNumbers(written), range(13, 25) + range(62, 72)) << name;
    }
}

// How the file's display matrix turns its first video stream's pictures (none without a matrix),
// and their coded size.
std::optional<PictureTurn> displayTurnOf(const fs::path& path, std::pair<int, int>* size)
{
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0)
        return std::nullopt;
    avformat_find_stream_info(context, nullptr);
    bool matrix = false;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;
        std::size_t bytes = 0;
        matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &bytes) != nullptr;
        break;
    }
    avformat_close_input(&context);
    std::shared_ptr<MediaFile> file = MediaFile::open(path.string());
    if (!file || file->streams().empty())
        return std::nullopt;
    const MediaStream& video = file->streams().front();
    *size = {video.width, video.height};
    return matrix ? std::optional(PictureTurn{video.quarterTurns, video.mirrored}) : std::nullopt;
}

TEST_F(ExportEngineTest, CopiedPicturesKeepTheirRotationAndEncodedOnesAreTurned)
{
    TestPattern phone{160, 96, 25, 100, TestVideoCodec::H264, TestContainer::Mpeg4, 25, TestSound::SineAac};
    phone.displayMatrix[0] = 0;   // a quarter turn clockwise
    phone.displayMatrix[1] = 1;
    phone.displayMatrix[2] = -1;
    phone.displayMatrix[3] = 0;
    fs::path path = source("phone.mp4", phone);
    MovieHolder clip = open(path);
    MovieHolder movie = cutsOf(clip.get(), {{600, 600}});
    std::pair<int, int> size;

    // Copied on key frames: the file turns the pictures as the source did.
    fs::path copied = exported(movie.get());
    EXPECT_EQ(displayTurnOf(copied, &size), (PictureTurn{1, false}));
    EXPECT_EQ(size, std::pair(160, 96));
    EXPECT_EQ(copiedCount(readBack(copied).ofType(AVMEDIA_TYPE_VIDEO)->payloads, readBack(path).ofType(AVMEDIA_TYPE_VIDEO)->payloads), 25);

    // Encoded again: upright pictures at the turned shape, without a matrix; turned back a quarter
    // they show their numbers.
    MovieExportSettings mpeg4{.videoCodec = fourCharCodeOf("mp4v")};
    fs::path encoded = folder_ / "encoded.mov";
    ASSERT_EQ(ExportMovieToPath(movie.get(), encoded.string(), EncoderSettingsOf(mpeg4)), noErr);
    EXPECT_EQ(displayTurnOf(encoded, &size), std::nullopt);
    EXPECT_EQ(size, std::pair(96, 160));
    std::vector<int> numbers;
    for (const QImage& picture : pictures(encoded))
        numbers.push_back(media_test::readFrameNumber(picture.transformed(QTransform().rotate(-90))));
    EXPECT_EQ(numbers, range(25, 49));
}

// The coded size and pixel aspect of the file's first video stream (0 : 1 when none is written).
std::pair<std::pair<int, int>, AVRational> pictureShapeOf(const fs::path& path)
{
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0)
        return {};
    avformat_find_stream_info(context, nullptr);
    std::pair<std::pair<int, int>, AVRational> shape{};
    const int index = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index >= 0) {
        const AVCodecParameters& video = *context->streams[index]->codecpar;
        shape = {{video.width, video.height}, video.sample_aspect_ratio};
    }
    avformat_close_input(&context);
    return shape;
}

TEST_F(ExportEngineTest, EncodedPicturesKeepThePixelShapeUnlessBothSidesAreNamed)
{
    TestPattern tape{160, 120, 25, 50, TestVideoCodec::H264, TestContainer::QuickTime, 25, TestSound::None};
    tape.pixelAspect[0] = 16;
    tape.pixelAspect[1] = 15;
    MovieHolder movie = open(source("tape.mov", tape));
    struct Case {
        int width;
        int height;
        std::pair<int, int> size;
        int aspectH;
        int aspectV;
    };
    for (const Case& c : {Case{0, 0, {160, 120}, 16, 15}, Case{320, 0, {320, 240}, 16, 15}, Case{0, 60, {80, 60}, 16, 15},
                          Case{320, 240, {320, 240}, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ExportSettings settings = EncoderSettingsOf({.videoCodec = fourCharCodeOf("mp4v")});
        settings.width = c.width;
        settings.height = c.height;
        const fs::path encoded = folder_ / ("encoded-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".mov");
        ASSERT_EQ(ExportMovieToPath(movie.get(), encoded.string(), settings), noErr);
        auto [size, aspect] = pictureShapeOf(encoded);
        if (aspect.num == 0)
            aspect = AVRational{1, 1};   // none written: square
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(aspect.num * c.aspectV, aspect.den * c.aspectH) << aspect.num << ":" << aspect.den;
    }
}

// A made movie of many instances cut anywhere in frames, exported to an MPEG-4 file, where stretches
// encoded again join copied pictures that are decoded ahead of their times: one picture to each
// frame of 25 a second counted from the first cut's pictures, the one the movie shows as that frame
// starts (a picture that a join leaves shown for less than a frame may have none), and decode times
// a frame apart or more (a copied key frame after a stretch is not squeezed in a tick after the
// stretch's last picture).
TEST_F(ExportEngineTest, JoinsOfAMadeMovieKeepOnePictureToEachFrameAndRisingTimes)
{
    TestPattern match{160, 120, 25, 500, TestVideoCodec::H264, TestContainer::QuickTime, 25, TestSound::SineAac};
    match.bFrames = 3;
    MovieHolder clip = open(source("match.mov", match));
    MovieHolder movie(NewMovie(0));
    constexpr TimeValue kFrame = 24;   // movie units (600 a second) of a frame
    constexpr int kCuts = 18;
    std::vector<std::pair<TimeValue, TimeValue>> cuts;   // source start and movie start
    TimeValue at = 0;
    for (int k = 0; k < kCuts; ++k) {
        const TimeValue in = 137 + 613 * k;
        const TimeValue duration = 170 + 61 * (k % 7);
        ASSERT_EQ(InsertMovieSegment(clip.get(), movie.get(), in, duration, at), noErr);
        cuts.emplace_back(in, at);
        at += duration;
    }
    // The first cut starts 17 units into frame 5: its frame 6 starts 7 units into the movie.
    const TimeValue phase = kFrame - 137 % kFrame;
    std::vector<int> expected{137 / kFrame};
    for (TimeValue slot = phase; slot < at; slot += kFrame) {
        std::size_t k = 0;
        while (k + 1 < cuts.size() && cuts[k + 1].second <= slot)
            ++k;
        expected.push_back((cuts[k].first + slot - cuts[k].second) / kFrame);
    }
    const fs::path path = folder_ / "made.mp4";
    ASSERT_EQ(ExportMovieToPath(movie.get(), path.string(), ExportSettings{.container = "mp4"}), noErr);
    EXPECT_EQ(frameNumbers(path), expected);

    std::vector<double> times;
    std::vector<double> decodeTimes;
    AVFormatContext* context = nullptr;
    ASSERT_GE(avformat_open_input(&context, path.c_str(), nullptr, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(context, packet) >= 0) {
        const AVStream* stream = context->streams[packet->stream_index];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            times.push_back(packet->pts * av_q2d(stream->time_base));
            decodeTimes.push_back(packet->dts * av_q2d(stream->time_base));
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&context);
    // The pictures before the first cut's start are hidden by the file's edit list.
    const std::vector<double> steps = stepsOf(times);
    ASSERT_EQ(steps.size() + 1, expected.size());
    EXPECT_NEAR(steps[0], 7.0 / 600, 0.0001);
    EXPECT_EQ(std::vector<double>(steps.begin() + 1, steps.end()), std::vector<double>(steps.size() - 1, 0.04));
    for (std::size_t i = 1; i < decodeTimes.size(); ++i)
        EXPECT_GE(decodeTimes[i] - decodeTimes[i - 1], 0.04 - 0.0001) << "packet " << i + 1 << " is decoded too soon after the one before";
}

// A copy that starts after a key frame decodes only the pictures that its pictures need before its
// start: of three pictures between references, the middle one is a reference and the outer two are
// not, and those before the start are left out.
TEST_F(ExportEngineTest, ACopyFromTheKeyFrameBeforeItsStartCarriesOnlyTheReferencesItNeeds)
{
    TestPattern reordered{160, 120, 25, 100, TestVideoCodec::H264, TestContainer::QuickTime, 25, TestSound::SineAac};
    reordered.bFrames = 3;
    const fs::path path = source("reordered.mov", reordered);
    MovieHolder clip = open(path);
    // Frames 13 to 38: before frame 13, the key frame 0 and the references 2, 4, 6, 8, 10 and 12
    // are decoded; frames 1, 3, 5, 7, 9 and 11 are not needed.
    MovieHolder movie = cutsOf(clip.get(), {{312, 624}});
    const fs::path written = exported(movie.get());
    EXPECT_EQ(frameNumbers(written), range(13, 38));
    EXPECT_LT(largestDifferenceFromSource(written, path), 6);
    const FileContents contents = readBack(written);
    const FileContents::Stream* video = contents.ofType(AVMEDIA_TYPE_VIDEO);
    ASSERT_TRUE(video);
    EXPECT_EQ(std::count_if(video->times.begin(), video->times.end(), [](double time) { return time < 0; }), 7);
    EXPECT_EQ(video->payloads.size(), 26u + 7u);
}

}  // namespace
