// Samples of a movie moved one by one from a reader to a writer: the reader gives, for a track of a
// movie, its samples already in the form the writer stores (copied, or encoded again with the
// export settings, as ExportMovieToPath would write them); the writer puts them into one QuickTime
// movie file. A writer input asks for data when it is ready: it is not ready while it runs more than
// a second ahead of another input still writing, so that the file's streams interleave without the
// muxer holding a whole track. The file is written under a fresh name and renamed into place when
// writing finishes; a cancelled or failed writer leaves nothing behind.
// Reader outputs and writer inputs are made before writing starts; afterwards every call but
// cancelReading, cancelWriting and status is made on the queue that the inputs request data on.
#pragma once

#include "platform/appkit/services/serial_queue.h"
#include "platform/media/movie.h"
#include "platform/media/export/movie_flatten.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::media {

class MovieSampleWriter;

// One sample: a packet of the output stream, valid until it is appended or the next is copied.
struct MovieSample {
    double presentationSeconds = 0;
    double durationSeconds = 0;
    bool durationKnown = false;
    void* packet = nullptr;   // the reader's own
};

enum class SampleStatus { unknown, running, completed, failed, cancelled };

class MovieSampleWriterInput {
public:
    virtual ~MovieSampleWriterInput() = default;
    virtual bool isReadyForMoreMediaData() const = 0;
    virtual bool appendSampleBuffer(MovieSample& sample) = 0;
    virtual void markAsFinished() = 0;
    // Runs ready on the queue now and again whenever the input has become ready once more, until
    // the input is marked finished.
    virtual void requestMediaDataWhenReadyOnQueue(std::shared_ptr<SerialQueue> queue, std::function<void()> ready) = 0;
};

class MovieSampleReaderOutput {
public:
    virtual ~MovieSampleReaderOutput() = default;
    virtual OSType mediaType() const = 0;
    // The next sample, or false at the end of the track or on a failure (the reader's status says).
    virtual bool copyNextSampleBuffer(MovieSample& sample) = 0;
};

// What a channel reads of its reader: whether it is still reading.
class MovieSampleReading {
public:
    virtual ~MovieSampleReading() = default;
    virtual SampleStatus status() const = 0;
};

class MovieSampleReader : public MovieSampleReading {
public:
    // Reads the movie, which must outlive the reader.
    explicit MovieSampleReader(Movie movie);
    ~MovieSampleReader();
    MovieSampleReader(const MovieSampleReader&) = delete;
    MovieSampleReader& operator=(const MovieSampleReader&) = delete;

    // The output of the first enabled track of the media type, written with the settings, and the
    // writer's input for it; null when the movie has no such track or it cannot be written so
    // (error says why).
    struct Pair {
        MovieSampleReaderOutput* output = nullptr;
        MovieSampleWriterInput* input = nullptr;
    };
    Pair addTrackOfType(OSType mediaType, const ExportSettings& settings, MovieSampleWriter& writer, OSErr* error);

    bool startReading();
    void cancelReading();
    SampleStatus status() const override;
    [[nodiscard]] OSErr error() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

class MovieSampleWriter {
public:
    explicit MovieSampleWriter(std::string path);
    ~MovieSampleWriter();
    MovieSampleWriter(const MovieSampleWriter&) = delete;
    MovieSampleWriter& operator=(const MovieSampleWriter&) = delete;

    // Opens the fresh file and writes its header; false with error() on failure.
    bool startWriting();
    // Ends the file and renames it into place; false with error() on failure.
    bool finishWriting();
    void cancelWriting();
    SampleStatus status() const;
    [[nodiscard]] OSErr error() const;

    struct State;

private:
    friend class MovieSampleReader;
    std::unique_ptr<State> state_;
};

}  // namespace platform::media
