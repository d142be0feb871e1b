// A camera feed on loopback for the IP capture tests: an ffmpeg process that serves a test picture
// with sound as an MPEG transport stream over HTTP to one client, on a free port of its own.
#pragma once

#include <string>
#include <sys/types.h>

namespace testsupport {

class LoopbackFeed {
public:
    // The port is chosen once; start and stop may be called again to cut and restore the feed.
    // Pictures of the size ("320x240" unless told).
    explicit LoopbackFeed(std::string size = "320x240");
    ~LoopbackFeed();
    // Starts ffmpeg and waits until it serves; false when it ends first or does not serve within
    // 20 s (longer in slower builds). The port lies below the ephemeral range; 0 when none is free.
    bool start();
    // Ends ffmpeg (the connection drops).
    void stop();
    std::string url() const;
    int port() const { return port_; }

private:
    std::string size_;
    int port_ = 0;
    pid_t pid_ = 0;
};

// Whether ffprobe reads the movie file whole: a video stream and a duration.
bool ffprobeReads(const std::string& path, double* duration = nullptr);
// ffprobe's line per stream: codec, profile, width, height, level, sample rate, channels (as known).
std::string ffprobeStreams(const std::string& path);

}  // namespace testsupport
