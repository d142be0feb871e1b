#include "capture/older/replay_ring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kMostRate = 32.0;

std::size_t pictureBytes(CGImageRef image)
{
    return CGImageGetWidth(image) * CGImageGetHeight(image) * 4;
}

// A new offset; while paused the paused time follows it.
void moveTo(ReplayPlayback& playback, SInt64 offset)
{
    playback.offset = offset;
    if (!playback.playing)
        playback.paused_time = playback.last_frame_time - offset;
}

}  // namespace

void replayResume(ReplayPlayback& playback)
{
    if (playback.playing)
        return;
    playback.offset = playback.last_frame_time - playback.paused_time;
    playback.last_seen_time = playback.last_frame_time;
    playback.playing = true;
}

ReplayRing::ReplayRing(std::size_t mostBytes) : mostBytes_(mostBytes) {}

ReplayRing::~ReplayRing()
{
    while (!frames_.empty())
        dropOldest();
}

void ReplayRing::add(CGImageRef image, SInt64 time)
{
    if (!image)
        return;
    frames_.push_back({CGImageRetain(image), time, pictureBytes(image)});
    bytes_ += frames_.back().bytes;
    while (frames_.size() > 1 && (count() > kReplayMostFrames || bytes_ > mostBytes_))
        dropOldest();
}

void ReplayRing::dropOldest()
{
    bytes_ -= frames_.front().bytes;
    CGImageRelease(frames_.front().image);
    frames_.pop_front();
}

SInt64 ReplayRing::oldestTime() const
{
    return frames_.empty() ? 0 : frames_.front().time;
}

SInt64 ReplayRing::newestTime() const
{
    return frames_.empty() ? 0 : frames_.back().time;
}

CGImageRef ReplayRing::frameAt(SInt64 shownTime) const
{
    if (frames_.empty())
        return nullptr;
    const auto after = std::upper_bound(frames_.begin(), frames_.end(), shownTime,
                                        [](SInt64 time, const Frame& frame) { return time < frame.time; });
    return after == frames_.begin() ? after->image : std::prev(after)->image;
}

SInt64 get_myDisplayTime(ReplayPlayback& playback, SInt64 oldestTime)
{
    const SInt64 delta = playback.last_frame_time - playback.last_seen_time;
    playback.offset -= static_cast<SInt64>((playback.rate - 1.0) * static_cast<double>(delta));
    playback.last_seen_time = playback.last_frame_time;
    const SInt64 mostOffset = std::max<SInt64>(0, playback.last_frame_time - oldestTime);
    if (playback.offset <= 0) {
        playback.offset = 0;
        playback.rate = 1.0;
    } else if (playback.offset > mostOffset) {
        playback.offset = mostOffset;
        playback.rate = 1.0;
        playback.playing = false;
        playback.paused_time = playback.last_frame_time - mostOffset;
    }
    return playback.last_frame_time - playback.offset;
}

SInt64 replayShownTime(ReplayPlayback& playback, SInt64 oldestTime)
{
    return playback.playing ? get_myDisplayTime(playback, oldestTime) : playback.paused_time;
}

bool replayCommand(ReplayPlayback& playback, UInt32 command, SInt64 oldestTime)
{
    switch (command) {
    case kReplayPlay:
        replayResume(playback);
        playback.rate = 1.0;
        return true;
    case kReplayPause:
        playback.paused_time = playback.last_frame_time - playback.offset;
        playback.playing = false;
        playback.rate = 1.0;
        return true;
    case kReplayFastForward:
        replayResume(playback);
        playback.rate = std::min(2 * std::max(playback.rate, 1.0), kMostRate);
        return true;
    case kReplayRewind:
        replayResume(playback);
        playback.rate = std::max(2 * std::min(playback.rate, -1.0), -kMostRate);
        return true;
    case kReplayToStart:
        moveTo(playback, std::max<SInt64>(0, playback.last_frame_time - oldestTime));
        return true;
    case kReplayToLive:
        playback.playing = true;
        playback.offset = 0;
        playback.rate = 1.0;
        return true;
    default:
        return false;
    }
}

void replayScrub(ReplayPlayback& playback, double fraction, SInt64 oldestTime, SInt64 newestTime)
{
    const SInt64 shown = oldestTime + std::llround(static_cast<double>(newestTime - oldestTime) * std::clamp(fraction, 0.0, 1.0));
    playback.offset = newestTime - shown;
    playback.paused_time = shown;
}

std::string replayTimeText(double seconds)
{
    const long tenths = std::lround(std::floor(std::max(0.0, seconds) * 10));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d.%1d", static_cast<int>(tenths / 36000), static_cast<int>(tenths / 600 % 60),
                  static_cast<int>(tenths / 10 % 60), static_cast<int>(tenths % 10));
    return text;
}

std::string replayShownText(const ReplayRing& ring)
{
    if (ring.shown_time == ring.newestTime())
        return "LIVE";
    return replayTimeText(static_cast<double>(ring.shown_time) / static_cast<double>(ring.time_scale));
}

NSSize replayContentSize(CGFloat sum, double aspect)
{
    const CGFloat width = std::round(sum * aspect / (1 + aspect));
    return NSMakeSize(width, sum - width);
}
