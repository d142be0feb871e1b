// Capture sessions: devices opened through libavdevice (video4linux2 cameras and capture cards,
// PulseAudio and ALSA sound) or FFmpeg's lavfi test sources, read on a thread per input, with
// every sample handed in arrival order to one output thread. There the sample handler sees it
// first, then the session's movie file output (capture_movie_output.h) writes it into the part
// being recorded. A lavfi source runs unpaced, as fast as the output takes its samples. The sound
// (the first sound stream) of the first input that delivers sound is sound connection 0; with a
// connection per input, each further input's sound is the next connection, else it is left out.
// Times are ticks of kCaptureTimeScale from the session's start. Any thread.
#pragma once

#include "platform/media/capture/deck_transport.h"
#include "platform/cf/types.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::media {

constexpr SInt64 kCaptureTimeScale = 90000;

class CaptureMovieFileOutput;
struct CaptureFrame;   // the decoded picture or sound of a sample, for the output

// A device or test source as libavdevice opens it: the input format ("video4linux2", "pulse",
// "alsa", "lavfi"), the device ("/dev/video0", "default", a lavfi graph whose outputs are named
// out0, out1, ...) and its options ("video_size" "640x480", "framerate" "30", "input_format" ...).
struct CaptureSource {
    std::string format;
    std::string device;
    std::vector<std::pair<std::string, std::string>> options;
};

// The lavfi test sources of a camera with sound: testsrc2 at width x height and framesPerSecond,
// and a 1 kHz sine at 48 kHz, in one graph so that their samples come in time order. Unpaced, they
// come as fast as the recording takes them; paced by the clock, at the rate a camera gives them and
// stamped with the clock as a device stamps them (the test camera of CaptureDevices).
CaptureSource TestCameraSource(SInt32 width, SInt32 height, SInt32 framesPerSecond, bool withSound = true,
                               bool pacedByClock = false);

// A capture device found on this machine.
struct CaptureDeviceInfo {
    CaptureSource source;   // opens it
    std::string name;       // readable name
    bool hasVideo = false;
    bool hasAudio = false;
    std::shared_ptr<DeckTransportControls> deck;   // a deck's transport; none here (deck_transport.h)
};

// The cameras and capture cards (every /dev/video* that is a video capture device) and the sound
// inputs of PulseAudio and ALSA, after the test camera when QUILL_CAPTURE_TEST_CAMERA is set (not
// "0") and the test sound input when QUILL_CAPTURE_TEST_SOUND is. Empty when libavdevice is missing.
std::vector<CaptureDeviceInfo> CaptureDevices();

enum class CaptureMediaType { Video, Audio };

// The host clock of samples: CLOCK_MONOTONIC in nanoseconds.
UInt64 CaptureHostTime();

// One sample as a device delivered it.
struct CaptureSample {
    CaptureMediaType mediaType = CaptureMediaType::Video;
    SInt64 presentationTime = 0;   // ticks from the session's start
    SInt64 duration = 0;           // ticks; 0 unknown
    UInt64 hostTime = 0;           // CLOCK_MONOTONIC nanoseconds at which the device delivered it
    bool dependsOnOthers = false;  // not a key frame (raw device frames are all key frames)
    SInt32 width = 0;              // video
    SInt32 height = 0;
    SInt32 sampleRate = 0;         // audio
    SInt32 channels = 0;
    SInt32 sampleCount = 0;
    SInt32 soundConnection = 0;    // audio: the session's sound connection it came through
    const CaptureFrame* frame = nullptr;   // valid during the handler's call
};

// The pictures waiting for the output thread, which encodes them: while the encoder falls behind
// they wait, within a bound (a few seconds, which a starved machine's encoder can catch up on);
// a picture of a source paced by the clock that finds the bound reached is dropped.
struct CaptureQueueDepth {
    SInt32 pictures = 0;          // waiting now
    SInt64 ticks = 0;             // their time
    SInt64 deepestTicks = 0;      // the most time that waited since the session started
    UInt32 droppedPictures = 0;   // for want of room since the session started
};

class CaptureSession {
public:
    // Called on the output thread for every sample, before the output writes it; the handler may
    // start, switch and stop the output's recording, which then applies to this very sample.
    using SampleHandler = std::function<void(const CaptureSample& sample)>;
    // Called on the output thread when an input ends by itself (the device went away, a read
    // failed): its error text.
    using InputEndHandler = std::function<void(const std::string& error)>;

    CaptureSession();
    ~CaptureSession();   // stops running
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    // Opens the source; false with a readable reason in *error when the device cannot be opened
    // or gives no video and no sound. Only before startRunning.
    bool addInput(const CaptureSource& source, std::string* error = nullptr);
    // Whether the inputs added after this call each give a sound connection; off: only the first
    // input that delivers sound does.
    void setSoundConnectionPerInput(bool perInput);
    void setSampleHandler(SampleHandler handler);
    // The picture size of the opened video input; 0 x 0 without one.
    std::pair<SInt32, SInt32> videoSize() const;
    // The sample rate and channel count of sound connection 0 as its input opened; 0, 0 without.
    std::pair<SInt32, SInt32> soundFormat() const;
    void setInputEndHandler(InputEndHandler handler);
    CaptureMovieFileOutput& movieFileOutput() { return *output_; }

    // Starts the input and output threads; stopRunning ends them and the output's recording,
    // whose last part is finished before it returns. Not from the sample handler.
    void startRunning();
    void stopRunning();
    bool isRunning() const;
    CaptureQueueDepth queueDepth() const;
    // How many samples of the inputs paced by their clock (devices, paced test sources) wait for
    // the output thread now: each reaches the sample handler before any sample captured after
    // this call. An input read as fast as it decodes is ahead of the clock: none of it counts.
    std::size_t samplesWaiting() const;

private:
    struct State;
    std::unique_ptr<State> state_;
    std::unique_ptr<CaptureMovieFileOutput> output_;
};

}  // namespace platform::media
