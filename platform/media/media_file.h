// Media files read with libavformat: the read-only facts of a file (its streams, durations and start
// times), shared per file: opening a file that a living record already describes gives that record.
// Packets are read by a MediaDemuxer of each player. The file is probed without the registry lock
// held; when two threads probe the same file at once, the first record published serves both.
// Files are opened only as local files (protocol whitelist "file"), whatever their name looks like.
// Any thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/media/time_jumps.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace platform::media {

class FrameIndex;

// A rational time base: one unit lasts num/den seconds.
struct MediaTimeBase {
    SInt32 num = 1;
    SInt32 den = 600;
};

// One stream of a media file, with the media type of the track that plays it.
struct MediaStream {
    SInt32 index = 0;               // stream index in the file
    OSType mediaType = 0;           // 'vide', 'soun', 'text' or 'tmcd'
    MediaTimeBase timeBase;
    SInt64 duration = 0;            // in timeBase units; of a file cut short, the media there
    bool endsEarly = false;         // the file was cut short: its index lists media beyond its end
    SInt64 startTime = 0;           // time of the first frame, in timeBase units
    SInt32 width = 0;               // source size of a video stream, else 0
    SInt32 height = 0;
    SInt32 pixelAspectH = 0;        // a video stream's pixel aspect ratio as horizontal and vertical
    SInt32 pixelAspectV = 0;        // spacing, when the file gives one, else 0
    // How a video stream's pictures are shown upright, as its display matrix says (rounded to a
    // quarter turn): mirrored left to right first when mirrored, then turned clockwise by
    // quarterTurns quarters (0 to 3).
    bool mirrored = false;
    SInt32 quarterTurns = 0;
    SInt32 channels = 0;            // of a sound stream, else 0
    SInt32 sampleRate = 0;          // of a sound stream (per second), else 0
    SInt64 sampleCount = 0;         // frames (sound: packets) the container lists, else estimated from the rate
    OSType codecType = 0;           // four-character code of the codec ('avc1', 'mp4v', 'mp4a' ...), 0 unknown
    OSType codecVendor = 0;         // four-character vendor code the file gives, 0 none
    std::string codecName;          // readable codec name ("H.264"), at most 31 characters
    SInt64 bitRate = 0;             // bits per second, 0 unknown
    std::string timecode;           // a timecode stream's first timecode ("HH:MM:SS:FF", ";" before
                                    // the frames when drop-frame), else empty
    SInt32 frameRateNum = 0;        // a timecode stream's frames per second as num/den, else 0/0
    SInt32 frameRateDen = 0;

    // The size of a video stream's pictures as shown: upright and at their pixel aspect (pixels
    // wider than high widen the picture); 0 x 0 for other streams.
    SInt32 displayWidth() const;
    SInt32 displayHeight() const;
};

// One chapter of a media file: its span in milliseconds and its title (UTF-8, may be empty).
struct MediaChapter {
    SInt64 startMs = 0;
    SInt64 endMs = 0;
    std::string title;
};

class MediaFile {
public:
    // The shared record of the file at path (made absolute and canonical), shared while the file
    // is the same (a file written anew there gets its own); null when the file does not exist or
    // libavformat finds no media in it.
    static std::shared_ptr<MediaFile> open(const std::string& path);
    // Stops the frame indexes being built in the background and waits for them.
    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    const std::string& path() const { return path_; }
    // The playable streams (video, sound, text, timecode), in file order; cover pictures left out.
    const std::vector<MediaStream>& streams() const { return streams_; }
    // The stream with that file index; null when the file has no playable stream of that index.
    const MediaStream* stream(SInt32 index) const;
    // The file's chapters in ascending start order; chapters with a negative or reversed span left out.
    const std::vector<MediaChapter>& chapters() const { return chapters_; }
    // Where the file joins recordings whose times jump; the times of its streams (startTime,
    // duration, frame indexes) run on across the joins, as the readers of its packets give them.
    const TimeJumps& timeJumps() const { return timeJumps_; }
    // The frame index of the stream with that file index, built on first use (the callers of the
    // same stream wait for it) and shared by every player of the file; null when the stream is not
    // playable or has no frame.
    std::shared_ptr<const FrameIndex> frameIndex(SInt32 index) const;
    // Starts building that frame index on a worker thread unless it is built or being built, so
    // that a later frameIndex waits less or not at all. Nothing for a stream that is not playable.
    void buildFrameIndexInBackground(SInt32 index) const;
    // Whether that frame index is built; never waits.
    bool frameIndexBuilt(SInt32 index) const;
    // Starts building that frame index in the background and waits until it is built or a stop is
    // requested through the token: true once built (also for a stream that is not playable, which
    // has none), false when stopped first.
    bool waitForFrameIndex(SInt32 index, std::stop_token stop) const;
    // For tests: a frame index is built only once the gate, when one is set, lets its builder
    // through, so that a test can hold indexes unbuilt. A gate should let a closing() file through.
    static void setBuildGate(std::function<void(const MediaFile&)> gate);
    // True once the record is going: a pass over the packets for a frame index stops early.
    bool closing() const { return closing_; }

private:
    struct IndexSlot {
        std::once_flag built;
        std::shared_ptr<const FrameIndex> index;
        std::atomic<bool> done{false};
        bool started = false;   // guarded by buildersLock_
    };

    MediaFile(std::string path, std::vector<MediaStream> streams, std::vector<MediaChapter> chapters, TimeJumps jumps);

    std::string path_;
    std::vector<MediaStream> streams_;
    std::vector<MediaChapter> chapters_;
    TimeJumps timeJumps_;
    std::unique_ptr<IndexSlot[]> indexes_;   // one per stream of streams_
    std::atomic<bool> closing_{false};
    mutable std::mutex buildersLock_;
    mutable std::vector<std::thread> builders_;
    mutable std::mutex builtLock_;
    mutable std::condition_variable_any built_;   // an index was built
};

}  // namespace platform::media
