#include "platform/media/capture/capture_session.h"

#include "platform/media/capture/capture_frame.h"
#include "platform/media/capture/capture_library.h"
#include "platform/media/capture/capture_movie_output.h"
#include "platform/media/ffmpeg_handles.h"
#include "platform/cf/developer_log.h"

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

namespace platform::media {

UInt64 CaptureHostTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<UInt64>(now.tv_sec) * 1000000000u + static_cast<UInt64>(now.tv_nsec);
}

namespace {

// Samples waiting for the output thread. A source paced by the clock cannot wait for the encoder
// without losing what its device delivers meanwhile: its pictures may wait for as long as a slow
// encoder takes to catch up, up to kQueuedPictureTicks of them within kQueuedPictureBytes, and
// only a picture that finds no room then is dropped; its sound waits up to kQueuedSoundTicks.
// An unpaced source waits while kUnpacedQueueItems samples wait.
constexpr SInt64 kQueuedPictureTicks = 4 * kCaptureTimeScale;
constexpr size_t kQueuedPictureBytes = size_t{512} << 20;
constexpr SInt64 kQueuedSoundTicks = 10 * kCaptureTimeScale;
constexpr size_t kUnpacedQueueItems = 64;

// One opened device: its demuxer and a decoder per stream it captures.
struct CaptureInput {
    CaptureSourceHandle demuxer;
    std::vector<CodecHandle> decoders;   // by stream index; null for streams left out
    bool live = true;                    // a device paced by its clock (not lavfi)
    bool pacedByClock = true;            // a device, or a test source that a realtime filter paces
    SInt32 soundConnection = -1;         // the session's sound connection of its sound; -1 none
    SInt64 offset = 0;                   // ticks added to its times; set by the first packet
    bool offsetKnown = false;
};

// A sample waiting for the output thread; an empty frame with a text is an input's end.
struct CaptureQueued {
    CaptureSample sample;
    FrameHandle frame;
    std::string endError;
    size_t bytes = 0;             // of the frame's buffers
    bool pacedByClock = false;    // from an input that delivers as its clock runs
};

size_t frameBytes(const AVFrame& frame)
{
    size_t bytes = 0;
    for (const AVBufferRef* buffer : frame.buf)
        bytes += buffer ? buffer->size : 0;
    for (int i = 0; i < frame.nb_extended_buf; ++i)
        bytes += frame.extended_buf[i]->size;
    return bytes;
}

// The name of a V4L2 video capture device; empty when it is none.
std::string videoCaptureName(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    v4l2_capability capability{};
    std::string name;
    if (::ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0) {
        const __u32 caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
        if (caps & V4L2_CAP_VIDEO_CAPTURE)
            name.assign(reinterpret_cast<const char*>(capability.card), strnlen(reinterpret_cast<const char*>(capability.card), sizeof capability.card));
        if (name.empty() && (caps & V4L2_CAP_VIDEO_CAPTURE))
            name = path;
    }
    ::close(fd);
    return name;
}

void addSoundInputs(const char* formatName, std::vector<CaptureDeviceInfo>& devices)
{
    const CaptureLibrary* library = captureLibrary();
    const AVInputFormat* format = library->findInputFormat(formatName);
    AVDeviceInfoList* list = nullptr;
    if (!format || library->listInputSources(format, nullptr, nullptr, &list) < 0 || !list) {
        if (list)
            library->freeListDevices(&list);
        return;
    }
    for (int i = 0; i < list->nb_devices; ++i) {
        const AVDeviceInfo* device = list->devices[i];
        if (!device || !device->device_name)
            continue;
        CaptureDeviceInfo info;
        info.source = {formatName, device->device_name, {}};
        info.name = device->device_description ? device->device_description : device->device_name;
        info.hasAudio = true;
        devices.push_back(std::move(info));
    }
    library->freeListDevices(&list);
}

}  // namespace

CaptureSource TestCameraSource(SInt32 width, SInt32 height, SInt32 framesPerSecond, bool withSound, bool pacedByClock)
{
    // Paced, pictures are stamped with the clock as they come, so that pictures a starved machine
    // makes late leave a gap. The sound is stamped by its samples from the clock time of its first
    // and catches up however long it was held up, as a device's buffered samples do: it keeps its
    // place among the pictures, which the one thread that reads both takes in time order. Stamped
    // as it came, one sound frame would be taken per picture.
    const std::string clock = "(RTCTIME-RTCSTART)/(TB*1000000)";
    std::string graph = "testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height)
                        + ":rate=" + std::to_string(framesPerSecond) + (pacedByClock ? ",realtime,setpts=" + clock : "") + "[out0]";
    if (withSound)
        graph += ";sine=frequency=1000:sample_rate=48000"
                 + (pacedByClock ? ",arealtime=limit=86400,asetpts='if(eq(N,0),st(0," + clock + "));ld(0)+N/SR/TB'" : std::string())
                 + "[out1]";
    return {"lavfi", graph, {}};
}

std::vector<CaptureDeviceInfo> CaptureDevices()
{
    std::vector<CaptureDeviceInfo> devices;
    if (!captureLibrary())
        return devices;
    // A machine without a camera can be given the test camera (testsrc2 with a tone, paced by
    // the clock) for trying capture by hand: QUILL_CAPTURE_TEST_CAMERA=1.
    if (const char* test = std::getenv("QUILL_CAPTURE_TEST_CAMERA"); test && *test && std::string(test) != "0")
        devices.push_back({TestCameraSource(640, 360, 25, true, true), "Test camera", true, true});
    // And a sound input alone (a tone, paced by the clock): QUILL_CAPTURE_TEST_SOUND=1.
    if (const char* test = std::getenv("QUILL_CAPTURE_TEST_SOUND"); test && *test && std::string(test) != "0")
        devices.push_back({{"lavfi", "sine=frequency=440:sample_rate=48000,arealtime[out0]", {}}, "Test sound input", false, true});
    std::error_code error;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error))
        if (entry.path().filename().string().rfind("video", 0) == 0)
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        const std::string name = videoCaptureName(path);
        if (name.empty())
            continue;
        CaptureDeviceInfo info;
        info.source = {"video4linux2", path, {}};
        info.name = name;
        info.hasVideo = true;
        devices.push_back(std::move(info));
    }
    addSoundInputs("pulse", devices);
    addSoundInputs("alsa", devices);
    return devices;
}

struct CaptureSession::State {
    std::vector<std::unique_ptr<CaptureInput>> inputs;
    CaptureSourceFormat format;
    bool soundConnectionPerInput = false;
    std::mutex handlerMutex;   // held while a handler runs, so that replacing one waits for it
    SampleHandler sampleHandler;
    InputEndHandler inputEndHandler;

    std::mutex queueMutex;
    std::condition_variable queueWake;
    std::deque<CaptureQueued> queue;
    CaptureQueueDepth depth;             // of the pictures in the queue
    SInt64 queuedSoundTicks = 0;
    size_t queuedPictureBytes = 0;
    SInt64 reportedSeconds = 0;          // the backlog last logged, in whole seconds
    bool overflowing = false;            // the latest picture of a paced source was dropped
    std::atomic<bool> running{false};
    std::vector<std::thread> readers;
    std::thread outputThread;
    std::chrono::steady_clock::time_point start;

    bool pictureRoom() const
    {
        return depth.ticks < kQueuedPictureTicks && queuedPictureBytes < kQueuedPictureBytes;
    }

    // Queues the sample, waiting for room unless it is a picture of a source paced by the clock,
    // which is dropped when there is none.
    void push(CaptureQueued item, bool pacedByClock)
    {
        item.pacedByClock = pacedByClock;
        std::unique_lock lock(queueMutex);
        const bool picture = item.frame && item.sample.mediaType == CaptureMediaType::Video;
        if (picture && pacedByClock && !pictureRoom()) {
            ++depth.droppedPictures;
            if (!std::exchange(overflowing, true))
                developerLog(LogLevel::Warning, "media/capture_session", "the encoder is %.1f s behind: pictures are dropped (%u so far)",
                             static_cast<double>(depth.ticks) / kCaptureTimeScale, depth.droppedPictures);
            return;
        }
        const bool sound = item.frame && !picture;
        queueWake.wait(lock, [&] {
            if (!running)
                return true;
            if (!pacedByClock)
                return queue.size() < kUnpacedQueueItems;
            return !sound || queuedSoundTicks < kQueuedSoundTicks;
        });
        if (!running)
            return;
        if (picture) {
            overflowing = false;
            ++depth.pictures;
            depth.ticks += item.sample.duration;
            depth.deepestTicks = std::max(depth.deepestTicks, depth.ticks);
            queuedPictureBytes += item.bytes;
            if (const SInt64 seconds = depth.ticks / kCaptureTimeScale; seconds > reportedSeconds) {
                reportedSeconds = seconds;
                developerLog(LogLevel::Note, "media/capture_session", "the encoder is %lld s behind (%d pictures wait)",
                             static_cast<long long>(seconds), depth.pictures);
            }
        } else if (sound) {
            queuedSoundTicks += item.sample.duration;
        }
        queue.push_back(std::move(item));
        queueWake.notify_all();
    }

    void clear()
    {
        std::lock_guard lock(queueMutex);
        queue.clear();
        depth = {};
        queuedSoundTicks = 0;
        queuedPictureBytes = 0;
        reportedSeconds = 0;
        overflowing = false;
    }

    CaptureQueued pop()
    {
        CaptureQueued item = std::move(queue.front());
        queue.pop_front();
        if (item.frame && item.sample.mediaType == CaptureMediaType::Video) {
            --depth.pictures;
            depth.ticks -= item.sample.duration;
            queuedPictureBytes -= item.bytes;
            if (depth.ticks < kCaptureTimeScale)
                reportedSeconds = 0;
        } else if (item.frame) {
            queuedSoundTicks -= item.sample.duration;
        }
        queueWake.notify_all();
        return item;
    }

    SInt64 ticksSinceStart() const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count()
               * kCaptureTimeScale / 1000000;
    }

    void read(CaptureInput& input)
    {
        PacketHandle packet(ffmpeg().av_packet_alloc());
        FrameHandle frame(ffmpeg().av_frame_alloc());
        while (running) {
            const int result = ffmpeg().av_read_frame(input.demuxer.get(), packet.get());
            if (result == AVERROR(EAGAIN)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            if (result < 0) {
                push({{}, nullptr, result == AVERROR_EOF ? "the device ended" : captureErrorText(result)}, false);
                return;
            }
            const auto index = static_cast<size_t>(packet->stream_index);
            AVCodecContext* decoder = index < input.decoders.size() ? input.decoders[index].get() : nullptr;
            if (decoder && ffmpeg().avcodec_send_packet(decoder, packet.get()) >= 0)
                while (running && ffmpeg().avcodec_receive_frame(decoder, frame.get()) >= 0)
                    deliver(input, *input.demuxer->streams[index], *packet, frame.get());
            ffmpeg().av_packet_unref(packet.get());
        }
    }

    void deliver(CaptureInput& input, const AVStream& stream, const AVPacket& packet, AVFrame* frame)
    {
        SInt64 pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : packet.pts;
        pts = pts == AV_NOPTS_VALUE ? 0 : ffmpeg().av_rescale_q(pts, stream.time_base, kCaptureTicks);
        if (!input.offsetKnown) {
            input.offset = (input.live ? ticksSinceStart() : 0) - pts;
            input.offsetKnown = true;
        }
        CaptureQueued item;
        CaptureSample& sample = item.sample;
        sample.presentationTime = pts + input.offset;
        sample.hostTime = CaptureHostTime();
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            sample.mediaType = CaptureMediaType::Video;
            sample.width = frame->width;
            sample.height = frame->height;
            sample.dependsOnOthers = !frame->key_frame;
            if (packet.duration > 0)
                sample.duration = ffmpeg().av_rescale_q(packet.duration, stream.time_base, kCaptureTicks);
            else if (stream.avg_frame_rate.num > 0)
                sample.duration = ffmpeg().av_rescale_q(1, av_inv_q(stream.avg_frame_rate), kCaptureTicks);
        } else {
            sample.mediaType = CaptureMediaType::Audio;
            sample.sampleRate = frame->sample_rate;
            sample.channels = frame->ch_layout.nb_channels;
            sample.sampleCount = frame->nb_samples;
            sample.soundConnection = input.soundConnection;
            if (frame->sample_rate > 0)
                sample.duration = ffmpeg().av_rescale_q(frame->nb_samples, {1, frame->sample_rate}, kCaptureTicks);
        }
        item.frame.reset(ffmpeg().av_frame_clone(frame));
        ffmpeg().av_frame_unref(frame);
        item.bytes = item.frame ? frameBytes(*item.frame) : 0;
        push(std::move(item), input.pacedByClock);
    }

    void runOutput(CaptureMovieFileOutput& output)
    {
        for (;;) {
            CaptureQueued item;
            {
                std::unique_lock lock(queueMutex);
                queueWake.wait(lock, [this] { return !running || !queue.empty(); });
                if (!running)
                    return;
                item = pop();
            }
            if (!item.frame) {
                std::lock_guard lock(handlerMutex);
                if (inputEndHandler)
                    inputEndHandler(item.endError);
                continue;
            }
            CaptureFrame frame{item.frame.get()};
            item.sample.frame = &frame;
            {
                std::lock_guard lock(handlerMutex);
                if (sampleHandler)
                    sampleHandler(item.sample);
            }
            output.write(item.sample);
        }
    }
};

CaptureSession::CaptureSession() : state_(std::make_unique<State>()), output_(std::make_unique<CaptureMovieFileOutput>()) {}

CaptureSession::~CaptureSession()
{
    stopRunning();
}

std::pair<SInt32, SInt32> CaptureSession::videoSize() const
{
    return state_->format.hasVideo ? std::pair<SInt32, SInt32>{state_->format.width, state_->format.height} : std::pair<SInt32, SInt32>{};
}

std::pair<SInt32, SInt32> CaptureSession::soundFormat() const
{
    const std::vector<CaptureSourceFormat::Sound>& sounds = state_->format.sounds;
    return sounds.empty() ? std::pair<SInt32, SInt32>{} : std::pair<SInt32, SInt32>{sounds[0].sampleRate, sounds[0].channels};
}

bool CaptureSession::addInput(const CaptureSource& source, std::string* error)
{
    auto fail = [error](const std::string& text) {
        if (error)
            *error = text;
        return false;
    };
    CaptureSourceHandle opened = openCaptureSource(source, error);
    if (!opened)
        return false;
    auto input = std::make_unique<CaptureInput>();
    input->live = source.format != "lavfi";
    input->pacedByClock = input->live || source.device.find("realtime") != std::string::npos;
    CaptureSourceFormat& sessionFormat = state_->format;
    for (unsigned i = 0; i < opened->nb_streams; ++i) {
        const AVStream* stream = opened->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        input->decoders.emplace_back();
        const bool video = parameters->codec_type == AVMEDIA_TYPE_VIDEO && !sessionFormat.hasVideo;
        const bool audio = parameters->codec_type == AVMEDIA_TYPE_AUDIO && input->soundConnection < 0
                           && (state_->soundConnectionPerInput || sessionFormat.sounds.empty());
        const AVCodec* codec = (video || audio) ? ffmpeg().avcodec_find_decoder(parameters->codec_id) : nullptr;
        if (!codec)
            continue;
        CodecHandle decoder(ffmpeg().avcodec_alloc_context3(codec));
        if (ffmpeg().avcodec_parameters_to_context(decoder.get(), parameters) < 0
            || ffmpeg().avcodec_open2(decoder.get(), codec, nullptr) < 0)
            continue;
        if (video) {
            sessionFormat.hasVideo = true;
            sessionFormat.width = parameters->width;
            sessionFormat.height = parameters->height;
            sessionFormat.frameRate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        } else {
            input->soundConnection = static_cast<SInt32>(sessionFormat.sounds.size());
            sessionFormat.sounds.push_back({parameters->sample_rate, parameters->ch_layout.nb_channels});
        }
        input->decoders.back() = std::move(decoder);
    }
    bool any = false;
    for (const CodecHandle& decoder : input->decoders)
        any = any || decoder;
    if (!any)
        return fail(source.device + " gives no video and no sound that can be recorded");
    input->demuxer = std::move(opened);
    state_->inputs.push_back(std::move(input));
    return true;
}

void CaptureSession::setSoundConnectionPerInput(bool perInput)
{
    state_->soundConnectionPerInput = perInput;
}

void CaptureSession::setSampleHandler(SampleHandler handler)
{
    std::lock_guard lock(state_->handlerMutex);
    state_->sampleHandler = std::move(handler);
}

void CaptureSession::setInputEndHandler(InputEndHandler handler)
{
    std::lock_guard lock(state_->handlerMutex);
    state_->inputEndHandler = std::move(handler);
}

void CaptureSession::startRunning()
{
    if (state_->running.exchange(true))
        return;
    output_->setSourceFormat(state_->format);
    state_->start = std::chrono::steady_clock::now();
    for (auto& input : state_->inputs)
        state_->readers.emplace_back([this, raw = input.get()] { state_->read(*raw); });
    state_->outputThread = std::thread([this] { state_->runOutput(*output_); });
}

void CaptureSession::stopRunning()
{
    {
        std::lock_guard lock(state_->queueMutex);
        if (!state_->running.exchange(false))
            return;
    }
    state_->queueWake.notify_all();
    for (std::thread& reader : state_->readers)
        reader.join();
    state_->readers.clear();
    state_->outputThread.join();
    state_->clear();
    output_->stopRecording();
    output_->waitForFinishes();
}

CaptureQueueDepth CaptureSession::queueDepth() const
{
    std::lock_guard lock(state_->queueMutex);
    return state_->depth;
}

std::size_t CaptureSession::samplesWaiting() const
{
    std::lock_guard lock(state_->queueMutex);
    return static_cast<std::size_t>(
        std::count_if(state_->queue.begin(), state_->queue.end(), [](const CaptureQueued& item) { return item.frame && item.pacedByClock; }));
}

bool CaptureSession::isRunning() const
{
    return state_->running;
}

}  // namespace platform::media
