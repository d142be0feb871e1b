// Transport streams that join recordings: the times of a later recording jump ahead of those of the
// one before (a recorder stopped and started again, two recordings cut together). Players run such
// a file on without the gap: the times of each later recording are moved back so that its pictures
// follow on from the last picture before it. Readers of the file's packets give them times on that
// running axis, and seek from times on it.
#pragma once

#include "platform/cf/types.h"

#include <string>
#include <vector>

struct AVFormatContext;
struct AVPacket;

namespace platform::media {

class TimeJumps {
public:
    // A time base: one unit lasts num/den seconds.
    struct Base {
        SInt32 num = 1;
        SInt32 den = 90000;
    };
    // One later recording: where its times start and how far they are moved back.
    struct Join {
        SInt64 from = 0;       // its first picture's time on the running axis, in base units
        SInt64 shift = 0;      // base units taken off its times (the jumps before it included)
    };

    TimeJumps() = default;
    // The joins of the file at path, from one pass over its packets; none for files whose format
    // keeps times that rise throughout, or that cannot be read.
    static TimeJumps find(const std::string& path);

    bool empty() const { return joins_.empty(); }
    const std::vector<Join>& joins() const { return joins_; }
    // What the last join takes off, in units of base.
    SInt64 total(Base base) const;
    // The file's time of a time on the running axis, both in units of base.
    SInt64 fileTime(SInt64 time, Base base) const;
    // Gives a packet just read from input its times on the running axis; false for a packet to pass
    // over: one that would play mostly after the next recording starts (the sound of a recording
    // that runs on a little past its last picture). A packet belongs to the recording whose times
    // lie nearest its own: the gaps between them are wide.
    bool time(const AVFormatContext& input, AVPacket* packet) const;

private:
    Base base_;
    std::vector<Join> joins_;
};

}  // namespace platform::media
