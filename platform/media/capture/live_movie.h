// A movie that grows on disk while a capture runs: pictures compressed as Motion JPEG, each shown
// for its own time, and the capture's sound as 16-bit PCM, in a fragmented QuickTime file, so that
// what has been written out reads as a movie while the file goes on growing. What is added reaches
// the file within a few seconds of its media time, sooner when written out. One thread at a time,
// except LivePictures, which any thread may offer pictures to.
#pragma once

#include "platform/media/capture/capture_session.h"
#include "platform/cf/types.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct AVFrame;

namespace platform::media {

class LiveMovie {
public:
    // A new movie file at path (the user's umask) with pictures of that size (even sides) and,
    // when sampleRate and channels are positive, a sound track. Null, with the reason in *error when
    // given, when it cannot be made.
    static std::unique_ptr<LiveMovie> create(const std::string& path, int width, int height, int sampleRate, int channels,
                                             std::string* error = nullptr);
    ~LiveMovie();   // writes out what is left and completes the file
    LiveMovie(const LiveMovie&) = delete;
    LiveMovie& operator=(const LiveMovie&) = delete;

    // Adds the frame's picture, scaled to the movie's size, for that many seconds; false when it
    // cannot be added or the time is not positive.
    bool addPicture(const AVFrame& frame, double seconds);
    // Adds sound as interleaved samples in [-1, 1] with the movie's channel count; false without a
    // sound track or when it cannot be written.
    bool addSound(const std::vector<float>& interleaved);
    // Writes what was added since the last time into the file.
    bool updateMovieFile();

    bool hasSoundTrack() const;
    // Seconds of pictures and of sound added.
    double pictureDuration() const;
    double soundDuration() const;
    // Bytes in the file so far.
    UInt64 dataSize() const;
    const std::string& path() const;

private:
    struct State;
    explicit LiveMovie(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// The newest picture of a capture waiting to go into a live movie, with the time of every picture
// that came since one was last taken: a picture that comes before the waiting one is taken replaces
// it and hands on its time, so the movie keeps the capture's length however few pictures it takes.
class LivePictures {
public:
    LivePictures();
    ~LivePictures();
    LivePictures(const LivePictures&) = delete;
    LivePictures& operator=(const LivePictures&) = delete;

    // Keeps the video sample's picture; true when none was waiting (a taking should be asked for).
    bool offer(const CaptureSample& sample);
    // Adds the waiting picture to the movie for its gathered time and forgets it; the seconds added,
    // 0 when nothing was waiting, it had no time or the movie refused it.
    double takeInto(LiveMovie& movie);
    // Forgets the waiting picture and its time.
    void clear();

private:
    std::mutex mutex_;
    AVFrame* newest_ = nullptr;   // owned
    SInt64 ticks_ = 0;            // capture ticks gathered since the last taking
};

}  // namespace platform::media
