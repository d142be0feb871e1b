// The replay window's model: the ring of the last frames seen from the camera, and the shown time
// that pausing, winding and scrubbing move over them. Times are in the capture's time-scale units.
// Main thread.
#pragma once

#include "platform/appkit/image.h"
#include "platform/cf/types.h"

#include <cstddef>
#include <deque>
#include <string>

// At most this many frames are kept...
constexpr SInt32 kReplayMostFrames = 999;
// ...and at most this many bytes of pictures (4 bytes a pixel): about 580 frames at 640 x 360,
// 64 at 1920 x 1080.
constexpr std::size_t kReplayMostBytes = std::size_t(512) << 20;

class ReplayRing {
public:
    explicit ReplayRing(std::size_t mostBytes = kReplayMostBytes);
    ~ReplayRing();
    ReplayRing(const ReplayRing&) = delete;
    ReplayRing& operator=(const ReplayRing&) = delete;

    // Keeps the image (retained) as the newest frame, letting the oldest frames go while more
    // than kReplayMostFrames or more bytes than the cap are kept; the newest frame always stays.
    void add(CGImageRef image, SInt64 time);
    SInt32 count() const { return static_cast<SInt32>(frames_.size()); }
    std::size_t bytes() const { return bytes_; }
    // 0 while empty.
    SInt64 oldestTime() const;
    SInt64 newestTime() const;
    // The picture for a shown time: the last frame not after it, the oldest when all are after
    // it; null while empty. Not owned by the caller.
    CGImageRef frameAt(SInt64 shownTime) const;

    // What the timeline draws: the shown time and the time scale (1 until the first frame).
    SInt64 shown_time = 0;
    SInt64 time_scale = 1;

private:
    struct Frame {
        CGImageRef image;
        SInt64 time;
        std::size_t bytes;
    };
    void dropOldest();

    std::size_t mostBytes_;
    std::size_t bytes_ = 0;
    std::deque<Frame> frames_;
};

// Where the shown picture stands against the newest frame: "offset" behind it while playing at
// "rate" times the normal speed, or fixed at "paused_time" while paused.
struct ReplayPlayback {
    SInt64 last_frame_time = 0;   // the newest frame's time
    SInt64 last_seen_time = 0;    // last_frame_time at the previous computation
    SInt64 offset = 0;
    SInt64 paused_time = 0;
    bool playing = true;
    double rate = 1.0;
};

// The commands of the window and its toolbar.
enum : UInt32 {
    kReplayPlay = 0x504C4159,          // 'PLAY'
    kReplayPause = 0x50415553,         // 'PAUS'
    kReplayFastForward = 0x46462020,   // 'FF  '
    kReplayRewind = 0x52455720,        // 'REW '
    kReplayToStart = 0x53545042,       // 'STPB'
    kReplayToLive = 0x53545046,        // 'STPF'
};

// The shown time while playing, moving the offset by the rate since the previous computation. An
// offset that reaches 0 is live at rate 1; one that goes back past the oldest kept frame stops
// there, paused at rate 1.
SInt64 get_myDisplayTime(ReplayPlayback& playback, SInt64 oldestTime);
// The shown time: get_myDisplayTime while playing, the paused time otherwise.
SInt64 replayShownTime(ReplayPlayback& playback, SInt64 oldestTime);
// Plays again from the paused time, at the rate it has; nothing while playing.
void replayResume(ReplayPlayback& playback);
// Carries out one of the commands above; false for any other. Live plays at rate 1 from a pause
// too; the start shows the oldest frame, paused or playing as before.
bool replayCommand(ReplayPlayback& playback, UInt32 command, SInt64 oldestTime);
// Shows the time at a fraction (0 to 1) of the span from the oldest to the newest frame, paused.
void replayScrub(ReplayPlayback& playback, double fraction, SInt64 oldestTime, SInt64 newestTime);

// "h:mm:ss.t" of a time in seconds.
std::string replayTimeText(double seconds);
// "LIVE" when the shown time is the newest frame's, else its time text.
std::string replayShownText(const ReplayRing& ring);
// The content size with width + height = sum and width / height = aspect.
NSSize replayContentSize(CGFloat sum, double aspect);
