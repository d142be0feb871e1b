// Text tracks of a written movie (movie_flatten.cpp only): the texts a track shows over movie time,
// written as a timed text stream (mov_text, with a sample description made from the first text's
// descriptor) or as the file's chapters.
#pragma once

#include "platform/media/ffmpeg.h"
#include "platform/media/ffmpeg_handles.h"
#include "platform/media/movie_model.h"

#include <string>
#include <vector>

namespace platform::media {

// One text shown over [start, start + duration) of movie time (movie units), in UTF-8.
struct TimedText {
    SInt64 start = 0;
    SInt64 duration = 0;
    std::string text;
    const TextDescription* description = nullptr;
};

// The texts that the track's edits show, in movie order, cut to their edits.
std::vector<TimedText> timedTextsOf(const TrackRecord& track, TimeScale movieScale);

// The text track that the movie's video tracks name as their chapters; null when none does.
const TrackRecord* chapterTrackOf(const MovieRecord& movie);

// Adds the texts to the muxer's chapters (before its header is written); false when memory runs out.
bool addChapters(AVFormatContext* output, const std::vector<TimedText>& texts, TimeScale movieScale);

// A stream's packets in decode order, as the writer interleaves them.
class PacketSource {
public:
    virtual ~PacketSource() = default;
    // The next packet to write (times in the output stream's time base), or null at the end of the
    // stream; *error is set on a failure.
    virtual AVPacket* next(OSErr* error) = 0;
    // The packet given by next() was written.
    virtual void consumed() = 0;
};

// The packets of a timed text stream, one per text.
class TimedTextPackets : public PacketSource {
public:
    // Makes the stream's codec parameters; stream's time base becomes the movie's.
    TimedTextPackets(std::vector<TimedText> texts, TimeScale movieScale, AVStream* stream);
    bool valid() const { return packet_ != nullptr; }

    AVPacket* next(OSErr* error) override;
    void consumed() override { pending_ = false; }

private:
    std::vector<TimedText> texts_;
    TimeScale movieScale_;
    AVStream* stream_;
    PacketHandle packet_;
    std::size_t index_ = 0;
    bool pending_ = false;
};

}  // namespace platform::media
