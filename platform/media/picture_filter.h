// Decoded pictures put through a chain of libavfilter's video filters: turning and mirroring them
// upright, deinterlacing them. Pictures go in in presentation order and come out in the same order
// with their times; a filter may hold some back until the next ones (a deinterlacer holds one) or
// the end. libavfilter is loaded on the first chain. One thread at a time.
#pragma once

#include "platform/media/ffmpeg.h"

#include <memory>
#include <string>

namespace platform::media {

// The filters that show a picture upright: mirrored left to right first, then turned clockwise by
// quarter turns (any number, negative counting anticlockwise); empty when it stays as it is.
std::string pictureTurnFilters(bool mirrored, int quarterTurns);
// The deinterlacer of pictures shown one for one: each interlaced picture becomes one whole
// picture at its own time, with the field order it carries; progressive pictures pass unchanged.
extern const char* const kDeinterlaceFilter;

class PictureFilter {
public:
    // The chain (libavfilter's syntax, not empty) over pictures of the size and format of first,
    // whose times count in timeBase; null when libavfilter, a filter or the chain is missing or wrong.
    static std::unique_ptr<PictureFilter> open(const std::string& chain, const AVFrame& first, AVRational timeBase);
    ~PictureFilter();
    PictureFilter(const PictureFilter&) = delete;
    PictureFilter& operator=(const PictureFilter&) = delete;

    // Whether a picture of that size and format can go in.
    bool accepts(const AVFrame& frame) const;
    // Puts the picture in (its time in pts); the frame is left empty. False on a failure.
    bool push(AVFrame* frame);
    // No more pictures: those held back come out.
    void finish();
    // The next filtered picture into frame (an empty one), its time in pts and best_effort_timestamp
    // in the time base given at opening; false while none is ready.
    bool pull(AVFrame* frame);

private:
    PictureFilter() = default;

    struct Graph;
    std::unique_ptr<Graph> graph_;
    int width_ = 0;
    int height_ = 0;
    int format_ = -1;
    AVRational timeBase_{1, 1};
};

}  // namespace platform::media
