// Every kind of movie an analyst is handed, instances on it exported as File > Export > Selected
// timeline instances... exports them (stand-alone movies written by the export program through the
// export queue), read back with ffmpeg: every picture decodes and is the source's picture of its
// frame number, the first is the frame shown at the instance's start and the last the one shown at
// its end, upright and at the source's shape, with every sound track, and a tone that tells the
// time heard with the pictures of that time.
#include "movie_kinds.h"

#include "core/files_test_folder.h"
#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_queue.h"
#include "moviewindow/instance_edit/instance_movie_export.h"
#include "platform/media/export/export_settings.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/movie.h"
#include "platform/media/movie_model.h"
#include "support/environment.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using moviekinds::MovieKind;

std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// The upright pictures of a movie file as ffmpeg decodes them (its display matrix applied), 320
// pixels wide, in presentation order; with a range, only the frames counted from the first one.
std::vector<QImage> decodedPictures(const fs::path& movie, const fs::path& folder, int first = -1, int last = -1)
{
    fs::create_directories(folder);
    const std::string select = first >= 0 ? "select='between(n\\," + std::to_string(first) + "\\," + std::to_string(last) + ")'," : "";
    testsupport::commandOutput("ffmpeg -v error -nostdin -i " + quoted(movie) + " -an -vf \"" + select +
                               "scale=320:-2\" -vsync passthrough " + quoted(folder / "%05d.png") + " 2>&1");
    std::vector<QImage> pictures;
    for (const QString& name : QDir(QString::fromStdString(folder.string())).entryList({"*.png"}, QDir::Files, QDir::Name))
        pictures.emplace_back(QString::fromStdString(folder.string()) + "/" + name);
    return pictures;
}

// The mean difference of the grey levels of two pictures (0 to 255); 255 for different sizes.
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

// What ffprobe says of the file's streams: the first video stream's upright shape at its pixel
// aspect (0 x 0 without pictures) and the number of sound streams and their longest duration.
struct ProbedStreams {
    int uprightWidth = 0;
    int uprightHeight = 0;
    int soundStreams = 0;
    double soundSeconds = 0;
};

ProbedStreams probe(const fs::path& movie)
{
    const std::string json = testsupport::commandOutput(
        "ffprobe -v error -show_entries stream=codec_type,width,height,sample_aspect_ratio,duration:stream_side_data=rotation "
        "-of json " + quoted(movie));
    ProbedStreams probed;
    bool pictures = false;
    for (const QJsonValue& value : QJsonDocument::fromJson(QByteArray::fromStdString(json))["streams"].toArray()) {
        const QJsonObject stream = value.toObject();
        if (stream["codec_type"] == "audio") {
            ++probed.soundStreams;
            probed.soundSeconds = std::max(probed.soundSeconds, stream["duration"].toString().toDouble());
        }
        if (stream["codec_type"] != "video" || pictures)
            continue;
        pictures = true;
        int aspectH = 1, aspectV = 1;
        if (const QStringList aspect = stream["sample_aspect_ratio"].toString().split(':'); aspect.size() == 2 && aspect[0].toInt() > 0)
            aspectH = aspect[0].toInt(), aspectV = aspect[1].toInt();
        int rotation = 0;
        for (const QJsonValue& data : stream["side_data_list"].toArray())
            rotation = data.toObject()["rotation"].toInt(rotation);
        const int width = static_cast<int>(std::lround(stream["width"].toDouble() * aspectH / aspectV));
        const int height = stream["height"].toInt();
        const bool across = std::abs(rotation) % 180 == 90;
        probed.uprightWidth = across ? height : width;
        probed.uprightHeight = across ? width : height;
    }
    return probed;
}

// The times of a movie file's pictures as ffmpeg decodes them, in the order it gives them.
std::vector<double> decodedTimes(const fs::path& movie)
{
    std::istringstream lines(testsupport::commandOutput("ffprobe -v error -select_streams v:0 -show_entries frame=pts_time "
                                                        "-of csv=p=0 " + quoted(movie)));
    std::vector<double> times;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            times.push_back(std::atof(line.c_str()));
    return times;
}

// The frame numbers as runs: "51-82 84 85-90"; "?" for a picture whose number cannot be read.
std::string runsOf(const std::vector<int>& numbers)
{
    std::string runs;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[i] >= 0 && numbers[j + 1] == numbers[j] + 1)
            ++j;
        const std::string first = numbers[i] >= 0 ? std::to_string(numbers[i]) : "?";
        runs += (runs.empty() ? "" : " ") + first + (j > i ? "-" + std::to_string(numbers[j]) : "");
        i = j + 1;
    }
    return runs;
}

// What ffprobe says of the first video stream of a movie file: its codec and the order of its
// fields ("progressive", "tt", "bb", ...; empty where it says none).
struct PictureForm {
    std::string codec;
    std::string fields;
    bool hasBFrames = false;   // pictures are decoded out of order
    bool interlaced() const { return fields == "tt" || fields == "bb" || fields == "tb" || fields == "bt"; }
};

PictureForm pictureForm(const fs::path& movie)
{
    const std::string json = testsupport::commandOutput(
        "ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,field_order,has_b_frames -of json " + quoted(movie));
    const QJsonArray streams = QJsonDocument::fromJson(QByteArray::fromStdString(json))["streams"].toArray();
    if (streams.isEmpty())
        return {};
    const QJsonObject stream = streams[0].toObject();
    return {stream["codec_name"].toString().toStdString(), stream["field_order"].toString().toStdString(),
            stream["has_b_frames"].toInt() > 0};
}

// The presentation times of the packets of a movie file's first video stream (seconds, in file
// order) and whether each is a key frame.
struct VideoPacket {
    double time = 0;
    bool key = false;
};

std::vector<VideoPacket> videoPackets(const fs::path& movie)
{
    std::istringstream lines(testsupport::commandOutput("ffprobe -v error -select_streams v:0 -show_entries packet=pts_time,flags "
                                                        "-of csv=p=0 " + quoted(movie)));
    std::vector<VideoPacket> packets;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t comma = line.find(',');
        if (comma != std::string::npos)
            packets.push_back({std::atof(line.substr(0, comma).c_str()), line.find('K', comma) != std::string::npos});
    }
    return packets;
}

// An instance and the frames it holds.
struct Instance {
    int firstFrame = 0;
    int lastFrame = 0;
    double start = 0;
    double duration = 0;
};

// Two instances about a second long where cuts fall between key frames: from the middle of one
// frame to the middle of another a sixth into the movie, and from just after the start of one
// frame to just before the end of another a quarter into it.
std::vector<Instance> instancesOn(const MovieKind& kind)
{
    if (!kind.hasPicture())
        return {{0, 0, 1.25, 2}};
    const int second = std::max(12, kind.rateNum / kind.rateDen);
    Instance middles;
    middles.firstFrame = kind.frames / 6 + 1;
    middles.lastFrame = std::min(kind.frames - 2, middles.firstFrame + second);
    middles.start = kind.middleOf(middles.firstFrame);
    middles.duration = kind.middleOf(middles.lastFrame) - middles.start;
    Instance edges;
    edges.firstFrame = kind.frames / 4 + 3;
    edges.lastFrame = std::min(kind.frames - 2, edges.firstFrame + second);
    edges.start = kind.startOf(edges.firstFrame) + 0.002;
    edges.duration = kind.startOf(edges.lastFrame + 1) - 0.002 - edges.start;
    return {middles, edges};
}

// The first sound stream of a movie file decoded as mono at 48000 samples a second, from `origin`
// seconds of the file's times (silence before the stream starts).
std::vector<float> decodedSound(const fs::path& movie, const fs::path& folder, double origin)
{
    fs::create_directories(folder);
    const fs::path raw = folder / "sound.f32";
    const std::string first = std::to_string(std::llround(origin * 48000));
    testsupport::commandOutput("ffmpeg -v error -nostdin -copyts -i " + quoted(movie) + " -map 0:a:0 -af aresample=async=1:first_pts=" +
                               first + " -ac 1 -ar 48000 -f f32le " + quoted(raw) + " 2>&1");
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// The time of the first picture of a movie file.
double pictureStart(const fs::path& movie)
{
    return std::atof(testsupport::commandOutput("ffprobe -v error -select_streams v:0 -show_entries stream=start_time -of csv=p=0 "
                                                + quoted(movie)).c_str());
}

// How late the tone of a movie file is heard after the pictures of its time are shown (seconds;
// early when negative), over the stretch of pictures that starts `from` seconds after the file's
// first picture and shows the source's pictures of time `shown` on: a quarter, a half and three
// quarters into it.
double soundLateness(const fs::path& movie, const fs::path& folder, double from, double shown, double length)
{
    const double first = pictureStart(movie);
    // From a second before the first picture: a broadcast's times start hours in.
    const double origin = std::max(0.0, std::floor(first) - 1);
    const std::vector<float> sound = decodedSound(movie, folder, origin);
    double total = 0;
    for (const double part : {0.25, 0.5, 0.75}) {
        const double heard = moviekinds::toneSeconds(sound, first - origin + from + part * length);
        EXPECT_FALSE(std::isnan(heard)) << "no tone at " << first + from + part * length << " s of " << movie;
        total += shown + part * length - heard;
    }
    return total / 3;
}

// How many pictures of the source precede the instance's first frame from the key frame at or before
// it: those a copy from that key frame decodes before the first one it shows.
int picturesSinceKeyFrame(const MovieKind& kind, const Instance& instance)
{
    const std::vector<VideoPacket> packets = videoPackets(kind.file);
    const double first = pictureStart(kind.file);
    const double start = first + kind.startOf(instance.firstFrame) + 1e-4;
    double key = first;
    for (const VideoPacket& packet : packets)
        if (packet.key && packet.time <= start)
            key = std::max(key, packet.time);
    return static_cast<int>(std::count_if(packets.begin(), packets.end(), [&](const VideoPacket& packet) {
        return packet.time >= key - 1e-4 && packet.time < start - 2e-4;
    }));
}

// The video packets of an instance's export: the pictures shown, and of those the file's edit list
// hides, only what the pictures shown need to decode. A copy from the key frame before the start
// leaves out the pictures decoded there that no picture refers to (H.264 and MPEG-2 pictures decoded
// out of order): fewer than every picture since the key frame.
int checkPackets(const MovieKind& kind, const Instance& instance, const fs::path& exported)
{
    const int packets = static_cast<int>(videoPackets(exported).size());
    const int shown = instance.lastFrame - instance.firstFrame + 1;
    const int sinceKey = picturesSinceKeyFrame(kind, instance);
    const PictureForm source = pictureForm(kind.file);
    const bool leavesOut = (source.codec == "h264" || source.codec == "mpeg2video") && source.hasBFrames && sinceKey >= 4;
    if (leavesOut && pictureForm(exported).codec == source.codec) {
        EXPECT_LT(packets - shown, sinceKey) << packets << " packets for " << shown << " pictures, " << sinceKey
                                             << " pictures after the key frame before the first";
    }
    return packets;
}

// The instance's export, read back: its pictures and sound tracks, its frame numbers as runs and
// how late its tone is heard after the pictures (seconds; 0 without a tone).
void checkExport(const MovieKind& kind, const Instance& instance, const fs::path& exported, const fs::path& folder,
                 std::string* runs, double* soundOffset)
{
    EXPECT_EQ(testsupport::commandOutput("ffmpeg -v error -nostdin -i " + quoted(exported) + " -f null - 2>&1"), "")
        << "every packet decodes, in order";
    const ProbedStreams probed = probe(exported);
    EXPECT_EQ(probed.soundStreams, kind.audioTracks);
    if (!kind.hasPicture()) {
        EXPECT_EQ(probed.uprightWidth, 0);
        EXPECT_NEAR(probed.soundSeconds, instance.duration, 0.05);
        return;
    }
    EXPECT_EQ(probed.uprightWidth, kind.displayWidth) << "upright at the source's shape";
    EXPECT_EQ(probed.uprightHeight, kind.displayHeight) << "upright at the source's shape";

    const std::vector<QImage> pictures = decodedPictures(exported, folder / "exported");
    const std::vector<QImage> originals =
        decodedPictures(kind.file, folder / "source", instance.firstFrame, instance.lastFrame);
    ASSERT_EQ(originals.size(), static_cast<std::size_t>(instance.lastFrame - instance.firstFrame + 1));
    std::vector<int> numbers;
    std::vector<int> expected;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        numbers.push_back(moviekinds::readFrameNumber(pictures[i]));
        const int frame = instance.firstFrame + static_cast<int>(i);
        if (frame <= instance.lastFrame)
            EXPECT_LT(pictureDifference(pictures[i], originals[i]), 8) << "the picture of frame " << frame;
    }
    for (int frame = instance.firstFrame; frame <= instance.lastFrame; ++frame)
        expected.push_back(frame);
    *runs = runsOf(numbers);
    EXPECT_EQ(*runs, runsOf(expected)) << "from the instance's start frame to its end frame, each once";
    const std::vector<double> times = decodedTimes(exported);
    EXPECT_EQ(times.size(), pictures.size());
    const auto falling = std::adjacent_find(times.begin(), times.end(), std::greater_equal<>());
    EXPECT_EQ(falling, times.end()) << "the pictures' times rise: picture " << falling - times.begin() + 1 << " of "
                                    << times.size() << " is shown at " << (falling != times.end() ? falling[1] : 0)
                                    << " s, after the one before at " << (falling != times.end() ? falling[0] : 0) << " s";

    if (!kind.tone)
        return;
    // As in step as in the source: the export's first picture is the source's first of the instance.
    const double length = kind.startOf(instance.lastFrame + 1) - kind.startOf(instance.firstFrame);
    const double shown = kind.startOf(instance.firstFrame);
    *soundOffset = soundLateness(exported, folder / "exported", 0, shown, length);
    // The file's times of joined recordings jump where the movie's run on: its sound is measured
    // before the first join, as ffmpeg reads it with the file's times.
    const double measured = kind.joined ? 0.1 : shown;
    const double source = soundLateness(kind.file, folder / "source", measured, measured, length);
    EXPECT_NEAR(*soundOffset, source, 0.003) << "the sound in step with the pictures, as in the source";
}

}  // namespace

TEST_P(MovieKinds, ExportsAnInstanceFromItsStartFrameToItsEndFrame)
{
    const MovieKind& kind = this->kind();
    Movie_Display_Class__* display = openInWindow();
    ASSERT_NE(display, nullptr);

    // The export as the menu row runs it, into a folder of the test's, with the real export program:
    // a movie for each instance.
    files_test::TemporaryFolder temporary;
    const fs::path folder = temporary.path();
    ExportQueueEnvironment environment = ExportQueueEnvironment::standard();
    environment.idleOfOneCore = [] { return 100.0; };
    environment.helperPath = [](const std::string& name) { return name == "Clipwright" ? CLIPWRIGHT_PROGRAM : ""; };
    NSWindowController_mutliple_progress_WX list;
    clipwright_controller_WX queue(std::move(environment), &list);
    KQInstanceMovieExportController exporter(&queue, &list);
    exporter.flatten = true;
    exporter.granularity = 1;
    const std::vector<Instance> instances = instancesOn(kind);
    std::vector<KQExportMovieFile> movies;
    const PictureForm source = pictureForm(kind.file);
    for (std::size_t i = 0; i < instances.size(); ++i)
        movies.push_back({"Attack", "Attack_000" + std::to_string(i + 1) + ".mov", {{instances[i].start, instances[i].duration}}});
    exporter.writeMovies(movies, display->qt_Movie_MD.get(), folder.string());
    ASSERT_TRUE(testsupport::runUntil([&] { return queue.export_list().empty() && !queue.export_task(); },
                                      300 * testsupport::kSlowdown));
    testsupport::scriptedPrompts().reset();

    for (std::size_t i = 0; i < instances.size(); ++i) {
        const Instance& instance = instances[i];
        SCOPED_TRACE("the instance at " + std::to_string(instance.start) + " s for " + std::to_string(instance.duration) + " s");
        const fs::path exported = folder / movies[i].fileName;
        ASSERT_TRUE(fs::exists(exported)) << "the export program wrote no movie";
        std::string runs;
        double soundOffset = 0;
        checkExport(kind, instance, exported, folder / std::to_string(i), &runs, &soundOffset);
        RecordProperty("frames_" + std::to_string(i + 1), runs);
        if (kind.hasPicture()) {
            // One movie's clips in one form; interlaced pictures keep their fields' order.
            const PictureForm form = pictureForm(exported);
            const PictureForm first = pictureForm(folder / movies[0].fileName);
            EXPECT_EQ(form.codec, first.codec) << "the clips of one movie in two codecs";
            if (source.interlaced())
                EXPECT_EQ(form.fields, source.fields) << "the order of the fields of " << form.codec << " pictures";
            RecordProperty("codec_" + std::to_string(i + 1), form.codec + " " + form.fields);
            RecordProperty("packets_" + std::to_string(i + 1), checkPackets(kind, instance, exported));
        }
        if (kind.tone)
            RecordProperty("sound_offset_ms_" + std::to_string(i + 1), std::to_string(std::lround(soundOffset * 1000)));
    }
}

namespace {

// How ffmpeg decodes the first pictures of a movie file: "interlaced,top field first" for each, as
// 1 or 0 (the coded pictures' own say, not the file's).
std::string decodedFields(const fs::path& movie)
{
    std::istringstream lines(testsupport::commandOutput("ffprobe -v error -select_streams v:0 -read_intervals %+#6 "
                                                        "-show_entries frame=interlaced_frame,top_field_first -of csv=p=0 "
                                                        + quoted(movie)));
    std::string fields;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            fields += (fields.empty() ? "" : " ") + line.substr(0, 3);
    return fields;
}

}  // namespace

// Interlaced pictures encoded again (here as H.264, which the source is not) stay interlaced, coded
// as fields in their order, from the instance's start frame to its end frame.
TEST_P(MovieKinds, EncodesInterlacedPicturesWithTheOrderOfTheirFields)
{
    const MovieKind& kind = this->kind();
    const PictureForm source = pictureForm(kind.file);
    if (!source.interlaced())
        GTEST_SKIP() << "progressive pictures";
    Movie_Display_Class__* display = openInWindow();
    ASSERT_NE(display, nullptr);
    Movie movie = display->qt_Movie_MD->quickTimeMovie();
    const TimeScale scale = GetMovieTimeScale(movie);
    const Instance instance = instancesOn(kind)[0];
    Movie clip = NewMovie(0);
    ASSERT_EQ(InsertMovieSegment(movie, clip, std::lround(instance.start * scale),
                                                  std::lround(instance.duration * scale), 0), noErr);
    files_test::TemporaryFolder temporary;
    const fs::path exported = temporary.path() / "encoded.mov";
    const platform::media::MovieExportSettings h264{.videoCodec = platform::media::fourCharCodeOf("avc1")};
    EXPECT_EQ(ExportMovieToPath(clip, exported.string(), platform::media::EncoderSettingsOf(h264)), noErr);
    DisposeMovie(clip);

    const PictureForm form = pictureForm(exported);
    EXPECT_EQ(form.codec, "h264");
    EXPECT_EQ(form.fields, source.fields);
    EXPECT_EQ(decodedFields(exported), decodedFields(kind.file));
    std::vector<int> numbers;
    for (const QImage& picture : decodedPictures(exported, temporary.path() / "pictures"))
        numbers.push_back(moviekinds::readFrameNumber(picture));
    std::vector<int> expected;
    for (int frame = instance.firstFrame; frame <= instance.lastFrame; ++frame)
        expected.push_back(frame);
    EXPECT_EQ(runsOf(numbers), runsOf(expected));
}
