// The recorder of one IP camera feed (rtsp, rtmp or http) with libavformat: a reader thread connects
// to the feed, decodes its pictures for a preview and, while recording, copies its packets
// unchanged into an HLS playlist of numbered transport-stream segments in a folder
// ("stream0.ts", "stream1.ts", …). Each segment file appears under its name only once it is
// complete. It reports its states and errors through the callbacks it was made with, on the reader
// thread:
//   2 the feed's streams are known (frameRate, width, height answer),
//   3 connected, preview running,
//   4 recording started,
//   7 recording stopped (the last segment is complete),
//   8 disconnected,
//   9 the feed was lost while recording: the segments written stay complete and the reader tries
//     again, waiting a little longer each time (at most half a second),
//   10 the feed is back: recording goes on in the next segment.
// Errors carry libavformat's code, but the codes the IP capture alerts know: a connection that
// times out (no answer within the timeout, or no data for as long while connected) gives
// AVERROR_EXIT; an unreachable network −51 and a refused connection −61, as the BSD errno values
// those alerts were written for. A feed is read only through network protocols, never a file.
// The feed's address may carry credentials: every text this recorder makes (reasons, log lines)
// names it only with them removed (redactedURL).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class QImage;

namespace platform::media {

constexpr int kIPRecorderStreamsKnown = 2;
constexpr int kIPRecorderRunningState = 3;
constexpr int kIPRecorderRecordingStartedState = 4;
constexpr int kIPRecorderRecordingStoppedState = 7;
constexpr int kIPRecorderDisconnectedState = 8;
constexpr int kIPRecorderReconnectingState = 9;
constexpr int kIPRecorderReconnectedState = 10;

constexpr int kIPErrorTimeout = -1414092869;        // AVERROR_EXIT
constexpr int kIPErrorNetworkUnreachable = -51;
constexpr int kIPErrorConnectionRefused = -61;
constexpr int kIPErrorUnauthorized = -825242872;    // AVERROR_HTTP_UNAUTHORIZED

// The address with any user name and password taken out ("rtsp://cam/x" from
// "rtsp://user:pw@cam/x"); a text that is not a URL comes back as it is.
std::string redactedURL(const std::string& url);
// Maps a libavformat error to the code the IP capture alerts know (see above).
int IPRecorderErrorCode(int averror);

// The options of a recorder: input options for the feed's demuxer ("rtsp_transport"), output
// options for the HLS muxer ("hls_time", "hls_list_size").
struct IPRecorderConfiguration {
    std::map<std::string, std::string> inputOptions;
    std::map<std::string, std::string> outputOptions;
};

class IPStreamRecorder {
public:
    using StateHandler = std::function<void(int state)>;
    using ErrorHandler = std::function<void(const std::string& error, const std::string& reason, int code)>;
    // A picture of the feed, at most 640 pixels wide, a few times a second (reader thread).
    using PreviewHandler = std::function<void(const QImage& picture)>;

    // The playlist is written as outputFolder/playlistName, the segments beside it.
    IPStreamRecorder(IPRecorderConfiguration configuration, std::string mediaURL, std::string outputFolder,
                     std::string playlistName, StateHandler onState, ErrorHandler onError);
    // Disconnects and waits for the reader thread.
    ~IPStreamRecorder();
    IPStreamRecorder(const IPStreamRecorder&) = delete;
    IPStreamRecorder& operator=(const IPStreamRecorder&) = delete;

    void setPreviewHandler(PreviewHandler handler);
    // No picture is decoded: the feed is only recorded.
    void disablePreview();
    void setConnectionTimeout(double seconds);
    // Connects on the reader thread; nothing when it runs already.
    void startPreview();
    // Starts recording at the feed's next key frame.
    void startRecording();
    // Closes the last segment (7), then disconnects (8).
    void stopRecording();
    // Ends the connection (8 when it was connected).
    void disconnect();

    int currentFramerate() const { return frameRate_; }
    int resolutionWidth() const { return width_; }
    int resolutionHeight() const { return height_; }
    // Segments written since recording started.
    int segmentCount() const { return segments_; }
    // Seconds of the feed recorded since recording started; the time the feed was lost is not in it.
    double recordedSeconds() const { return recordedSeconds_; }

private:
    struct Reader;
    void run();

    IPRecorderConfiguration configuration_;
    std::string mediaURL_;
    std::string outputFolder_;
    std::string playlistName_;
    StateHandler onState_;
    ErrorHandler onError_;
    std::mutex previewMutex_;
    PreviewHandler onPreview_;
    std::atomic<bool> previewEnabled_{true};
    std::atomic<double> timeout_{10.0};
    std::atomic<bool> recordWanted_{false};
    std::atomic<bool> stopWanted_{false};
    std::atomic<bool> quit_{false};
    std::atomic<int> frameRate_{0};
    std::atomic<int> width_{0};
    std::atomic<int> height_{0};
    std::atomic<int> segments_{0};
    std::atomic<double> recordedSeconds_{0};
    std::thread thread_;
};

}  // namespace platform::media
