// The movie file output of a capture session: it writes the samples it is given into one movie
// part file at a time, fragmented (a fragment per key frame, so that a crash or a full disk leaves
// a readable part), H.264 and AAC in a QuickTime movie whose timecode is the wall-clock time at
// which the part opened (unless asked for none). Each part has encoders of its own: its first frame is a key frame and
// its times start at 0. A recording starts and stops at once: with the sample being handled, and
// before it. Asking to record into a new file while recording switches after that sample: the
// current part gets it and the new part begins with the next one. The closed part is finished (encoders drained, trailer written) on a thread of
// its own, so that the samples keep coming, and the recording delegate hears of it there.
// A part file is created new, with the user's umask: an existing file is never replaced.
#pragma once

#include "platform/media/capture/capture_session.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <thread>

namespace platform::media {

struct CaptureSourceFormat;

// Why a part ended early; code 0 for none.
struct CaptureError {
    int code = 0;            // errno value (ENOSPC: the disk is full; EEXIST: the file exists)
    std::string description;
    bool diskFull() const;
};

class CaptureRecordingDelegate {
public:
    virtual ~CaptureRecordingDelegate() = default;
    // The part's file is open and its first sample written (output thread).
    virtual void captureOutputDidStartRecording(const std::string& path) = 0;
    // The part is complete, or ended early with the error (finisher thread; in order of parts).
    virtual void captureOutputDidFinishRecording(const std::string& path, const CaptureError& error) = 0;
    // The file could not be made: the part being written, if any, goes on (output thread).
    virtual void captureOutputDidFailToStartRecording(const std::string& path, const CaptureError& error) = 0;
};

// Encoding of the parts.
struct CaptureCompression {
    std::string preset = "veryfast";   // libx264
    SInt32 keyFrameInterval = 0;       // frames; 0: one a second
    SInt32 audioBitRate = 128000;      // for encoders with a bit rate
    std::string videoEncoder = "libx264";   // a libavcodec encoder of CaptureVideoCompressions
    std::string audioEncoder = "aac";       // one of CaptureAudioCompressions
    // The pictures' fields: 0 both (as they come), 1 the top field only, 2 the bottom field only,
    // each stretched to the full height, 3 deinterlaced (the top field, lines in between
    // interpolated).
    SInt32 fieldMode = 0;
};

// A compression the part writer can use: its libavcodec encoder and the name shown for it.
struct CaptureCompressionChoice {
    std::string encoder;
    std::string name;
    bool operator==(const CaptureCompressionChoice&) const = default;
};
// The picture compressions ("H.264", "ProRes 422") and the sound compressions
// ("AAC", "Apple Lossless", "Linear PCM") whose encoder this machine's libavcodec has, in that
// order.
std::vector<CaptureCompressionChoice> CaptureVideoCompressions();
std::vector<CaptureCompressionChoice> CaptureAudioCompressions();

// Faults for tests, as a device or disk would cause them.
struct CaptureOutputFaults {
    SInt64 bytesBeforeDiskFull = -1;   // writes past this many bytes (all parts) fail with ENOSPC; < 0 never
    SInt64 bytesPerPartBeforeIOError = -1;   // writes past this many bytes of any one part fail with EIO; < 0 never
};

class CaptureMovieFileOutput {
public:
    CaptureMovieFileOutput();
    ~CaptureMovieFileOutput();   // finishes the current part and waits for every finish
    CaptureMovieFileOutput(const CaptureMovieFileOutput&) = delete;
    CaptureMovieFileOutput& operator=(const CaptureMovieFileOutput&) = delete;

    void setCompression(const CaptureCompression& compression);
    // Whether parts opened after this call get the time of day as their timecode (as at first), or
    // no timecode.
    void setTimeOfDayTimecode(bool timeOfDay);
    void setFaults(const CaptureOutputFaults& faults);
    // The most bytes a part started after this call may hold; 0 for no limit. A part that would
    // pass it ends as on a full disk (ENOSPC), readable up to its last whole fragment.
    void setMaximumRecordedFileSize(UInt64 bytes);
    // The session gives the formats of its inputs before it runs; parts get a stream for each.
    // Every sound connection is enabled then.
    void setSourceFormat(const CaptureSourceFormat& format);
    // The session's sound connections (capture_session.h). The samples of a disabled connection
    // are left out of the part being written, and a part made while it is disabled has no track
    // for it; the sample handler still sees them. An unknown connection counts as disabled.
    SInt32 soundConnectionCount() const;
    bool isSoundConnectionEnabled(SInt32 connection) const;
    void setSoundConnectionEnabled(SInt32 connection, bool enabled);

    // Makes a new file at path and records into it: at once when not recording, otherwise from
    // the sample after the one being handled (the current part closes then). A file that cannot
    // be made is reported to the delegate, and the current part, if any, goes on; false then. The
    // delegate must outlive the output.
    bool startRecordingToFile(const std::string& path, CaptureRecordingDelegate* delegate);
    // Closes the current part at once; true when it will be reported finished. A part that has
    // no sample yet, and a switch not yet made, are dropped with their empty files unreported.
    bool stopRecording();
    bool isRecording() const;
    // The file being written; empty when not recording.
    std::string outputFile() const;
    // Seconds recorded into the current part so far; 0 when not recording.
    double recordedDuration() const;

    // The session's output thread hands every sample here after the sample handler.
    void write(const CaptureSample& sample);
    // Waits until every closed part is finished.
    void waitForFinishes();

private:
    class Part;
    void finish(std::unique_ptr<Part> part);
    static void discard(std::unique_ptr<Part> part);
    void finisherLoop();

    mutable std::mutex mutex_;
    CaptureCompression compression_;
    bool timeOfDayTimecode_ = true;
    std::unique_ptr<CaptureSourceFormat> format_;
    std::vector<bool> soundEnabled_;   // by sound connection
    std::shared_ptr<struct CaptureWriteBudget> budget_;
    std::unique_ptr<Part> part_;
    std::unique_ptr<Part> next_;   // the part of a switch, made current after the next write

    std::mutex finishMutex_;
    std::condition_variable finishWake_;
    std::deque<std::unique_ptr<Part>> finishing_;
    bool finisherBusy_ = false;
    bool ending_ = false;
    std::thread finisher_;
};

}  // namespace platform::media
