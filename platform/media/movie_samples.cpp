// Samples moved from a movie's tracks into a new movie file, one packet at a time.
#include "platform/media/movie_samples.h"

#include "platform/media/ffmpeg_handles.h"
#include "platform/media/ffmpeg_library.h"
#include "platform/media/format_input.h"
#include "platform/media/movie_model.h"
#include "platform/media/track_packets.h"
#include "platform/saving/replacement_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <vector>

namespace platform::media {

namespace {

// How far, in seconds, an input may run ahead of another that is still writing.
constexpr double interleaveWindow = 1.0;

}  // namespace

struct MovieSampleWriter::State {
    class Input;
    explicit State(std::string target) : path(std::move(target)) {}
    void wake();
    bool behindAll(const Input& input) const;

    std::string path;
    OutputHandle output;
    std::unique_ptr<saving::ReplacementFile> file;
    std::vector<std::unique_ptr<Input>> inputs;
    std::atomic<SampleStatus> status{SampleStatus::unknown};
    std::atomic<OSErr> error{noErr};
};

class MovieSampleWriter::State::Input : public MovieSampleWriterInput {
public:
    Input(State& writer, AVStream* stream) : writer_(writer), stream_(stream) {}

    bool isReadyForMoreMediaData() const override
    {
        return !finished_ && writer_.status == SampleStatus::running && writer_.behindAll(*this);
    }

    bool appendSampleBuffer(MovieSample& sample) override
    {
        auto* packet = static_cast<AVPacket*>(sample.packet);
        if (!packet || writer_.status != SampleStatus::running)
            return false;
        last_ = sample.presentationSeconds;
        packet->stream_index = stream_->index;
        if (const int written = ffmpeg().av_interleaved_write_frame(writer_.output.get(), packet); written < 0) {
            writer_.error = MuxerWriteFailure(written);
            writer_.status = SampleStatus::failed;
            return false;
        }
        sample.packet = nullptr;
        writer_.wake();
        return true;
    }

    void markAsFinished() override
    {
        finished_ = true;
        writer_.wake();
    }

    void requestMediaDataWhenReadyOnQueue(std::shared_ptr<SerialQueue> queue, std::function<void()> ready) override
    {
        queue_ = std::move(queue);
        ready_ = std::move(ready);
        writer_.wake();
    }

    AVStream* stream() const { return stream_; }
    double last() const { return last_; }
    bool finished() const { return finished_; }

    // Posts the request once while the input is ready.
    void wake()
    {
        if (!ready_ || scheduled_ || !isReadyForMoreMediaData())
            return;
        scheduled_ = true;
        queue_->async([this, alive = std::weak_ptr<int>(alive_)] {
            if (alive.expired())
                return;
            scheduled_ = false;
            if (!finished_)
                ready_();
        });
    }

private:
    State& writer_;
    AVStream* stream_;
    double last_ = 0;
    bool finished_ = false;
    bool scheduled_ = false;
    std::shared_ptr<SerialQueue> queue_;
    std::function<void()> ready_;
    std::shared_ptr<int> alive_ = std::make_shared<int>();   // requests posted after the input went do nothing
};

bool MovieSampleWriter::State::behindAll(const Input& input) const
{
    for (const auto& other : inputs)
        if (other.get() != &input && !other->finished() && input.last() > other->last() + interleaveWindow)
            return false;
    return true;
}

void MovieSampleWriter::State::wake()
{
    for (const auto& input : inputs)
        input->wake();
}

MovieSampleWriter::MovieSampleWriter(std::string path) : state_(std::make_unique<State>(std::move(path)))
{
    AVFormatContext* allocated = nullptr;
    if (ffmpeg().avformat_alloc_output_context2(&allocated, ffmpeg().av_guess_format("mov", nullptr, nullptr), nullptr,
                                                nullptr) >= 0)
        state_->output.reset(allocated);
}

MovieSampleWriter::~MovieSampleWriter() = default;

bool MovieSampleWriter::startWriting()
{
    State& s = *state_;
    if (!s.output || s.status != SampleStatus::unknown) {
        s.error = s.output ? paramErr : memFullErr;
        s.status = SampleStatus::failed;
        return false;
    }
    s.file = std::make_unique<saving::ReplacementFile>(s.path);
    int opened = 0;
    if (!s.file->valid() || !openFormatOutput(s.output.get(), s.file->path(), &opened)) {
        s.error = MuxerWriteFailure(s.file->valid() ? opened : AVERROR(errno));
        s.status = SampleStatus::failed;
        return false;
    }
    s.status = SampleStatus::running;
    return true;
}

bool MovieSampleWriter::finishWriting()
{
    State& s = *state_;
    if (s.status != SampleStatus::running)
        return false;
    int ended = ffmpeg().av_write_trailer(s.output.get());
    if (ended >= 0)
        ended = ffmpeg().avio_closep(&s.output->pb);
    if (ended < 0 || !s.file->commit()) {
        s.error = MuxerWriteFailure(ended < 0 ? ended : AVERROR(errno));
        s.status = SampleStatus::failed;
        return false;
    }
    s.status = SampleStatus::completed;
    return true;
}

void MovieSampleWriter::cancelWriting()
{
    State& s = *state_;
    if (s.status == SampleStatus::completed || s.status == SampleStatus::cancelled)
        return;
    s.status = SampleStatus::cancelled;
    if (s.output)
        ffmpeg().avio_closep(&s.output->pb);
    s.file.reset();
}

SampleStatus MovieSampleWriter::status() const { return state_->status; }
OSErr MovieSampleWriter::error() const { return state_->error; }

struct MovieSampleReader::State {
    class Output;
    // Completed once every output has given its last sample.
    void noteEnded();

    Movie movie;
    std::deque<ExportSettings> settings;   // the sources keep pointers to them
    std::vector<std::unique_ptr<Output>> outputs;
    std::atomic<SampleStatus> status{SampleStatus::unknown};
    std::atomic<OSErr> error{noErr};
};

class MovieSampleReader::State::Output : public MovieSampleReaderOutput {
public:
    Output(State& reader, OSType mediaType, std::unique_ptr<PacketSource> packets, AVStream* stream)
        : reader_(reader), mediaType_(mediaType), packets_(std::move(packets)), stream_(stream)
    {
    }

    OSType mediaType() const override { return mediaType_; }

    bool copyNextSampleBuffer(MovieSample& sample) override
    {
        if (reader_.status != SampleStatus::running || ended_)
            return false;
        OSErr error = noErr;
        AVPacket* packet = packets_->next(&error);
        if (error != noErr) {
            reader_.error = error;
            reader_.status = SampleStatus::failed;
            return false;
        }
        if (!packet) {
            ended_ = true;
            reader_.noteEnded();
            return false;
        }
        packets_->consumed();
        const double base = av_q2d(stream_->time_base);
        sample.packet = packet;
        sample.presentationSeconds = static_cast<double>(packet->pts == AV_NOPTS_VALUE ? packet->dts : packet->pts) * base;
        sample.durationKnown = packet->duration > 0;
        sample.durationSeconds = sample.durationKnown ? static_cast<double>(packet->duration) * base : 0;
        return true;
    }

    bool ended() const { return ended_; }

private:
    State& reader_;
    OSType mediaType_;
    std::unique_ptr<PacketSource> packets_;
    AVStream* stream_;
    bool ended_ = false;
};

void MovieSampleReader::State::noteEnded()
{
    SampleStatus running = SampleStatus::running;
    if (std::all_of(outputs.begin(), outputs.end(), [](const auto& output) { return output->ended(); }))
        status.compare_exchange_strong(running, SampleStatus::completed);
}

MovieSampleReader::MovieSampleReader(Movie movie) : state_(std::make_unique<State>())
{
    state_->movie = movie;
}

MovieSampleReader::~MovieSampleReader() = default;

MovieSampleReader::Pair MovieSampleReader::addTrackOfType(OSType mediaType, const ExportSettings& settings,
                                                          MovieSampleWriter& writer, OSErr* error)
{
    State& s = *state_;
    MovieSampleWriter::State& w = *writer.state_;
    *error = noErr;
    if (!s.movie || !w.output) {
        *error = !s.movie ? invalidMovie : memFullErr;
        return {};
    }
    for (const auto& track : s.movie->tracks) {
        if (track->mediaType != mediaType || !track->enabled)
            continue;
        AVStream* stream = ffmpeg().avformat_new_stream(w.output.get(), nullptr);
        if (!stream) {
            *error = memFullErr;
            return {};
        }
        s.settings.push_back(settings);
        std::unique_ptr<PacketSource> packets = NewTrackPackets(*track, s.movie->timeScale, stream, w.output->oformat, s.settings.back(), error);
        if (!packets)
            return {};
        s.outputs.push_back(std::make_unique<State::Output>(s, mediaType, std::move(packets), stream));
        w.inputs.push_back(std::make_unique<MovieSampleWriter::State::Input>(w, stream));
        return {s.outputs.back().get(), w.inputs.back().get()};
    }
    return {};
}

bool MovieSampleReader::startReading()
{
    if (state_->status != SampleStatus::unknown || state_->outputs.empty())
        return false;
    state_->status = SampleStatus::running;
    return true;
}

void MovieSampleReader::cancelReading()
{
    if (state_->status == SampleStatus::running || state_->status == SampleStatus::unknown)
        state_->status = SampleStatus::cancelled;
}

SampleStatus MovieSampleReader::status() const { return state_->status; }
OSErr MovieSampleReader::error() const { return state_->error; }

}  // namespace platform::media
