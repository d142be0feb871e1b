// The pieces of a movie's tracks that really carry media, in time order, for an export that joins
// them into one composition: ranges cut out of ranges, the media ranges of tracks without their
// empty edits, and sound cut to where the video plays. Times are in the movie's units (every track
// of one movie shares its time scale). Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qttime.h"

#include <vector>

using KQRangeList = std::vector<QTTimeRange>;

// One piece of one track.
struct KQTrackRangeItem {
    Track track = nullptr;
    QTTimeRange range{};
    bool isVideo = false;
};

struct QTTrack_KQExport {
    // What remains of range after cutting out the listed ranges; only the last remaining piece is
    // ever cut, so the list must be sorted by start.
    static KQRangeList removeFromRange_withRanges(const QTTimeRange& range, const KQRangeList& ranges);
    // The next edit boundary (flags nextTimeTrackEdit) or media sample (nextTimeMediaSample) after
    // time; the indefinite range when there is none.
    static QTTimeRange nextIntersestingTimeAfter_flags(Track track, TimeValue time, short flags);
    // Per track, parallel to the tracks: its range without its empty edits; empty for a track of
    // layer 1 or more.
    static std::vector<KQRangeList> tracksRangesNotOverlapping(const std::vector<Track>& tracks);
    // The number of edits of the tracks of layer 0 or less.
    static SInt32 getTotalNumberOfEditsInTracks(const std::vector<Track>& tracks);
    // One item per media range of each track, sorted by start; none for no tracks.
    static std::vector<KQTrackRangeItem> sortedTracksNotOverlapping(const std::vector<Track>& tracks);
    // The tracks' ranges collected: a range joins (as the union) the first collected range that it
    // does not overlap, else it is collected on its own.
    static KQRangeList trackRangeUnionWithTracks(const std::vector<Track>& tracks);
    // The sound items cut to the collected ranges of the video tracks; a piece that no collected
    // range overlaps is dropped.
    static std::vector<KQTrackRangeItem> sortedTracks_withTrackRangesFrom(const std::vector<Track>& soundTracks,
                                                                          const std::vector<Track>& videoTracks);
};

// Range helpers (one time scale).
SInt64 KQRangeEnd(const QTTimeRange& range);
QTTimeRange KQRangeIntersection(const QTTimeRange& a, const QTTimeRange& b);
QTTimeRange KQRangeUnion(const QTTimeRange& a, const QTTimeRange& b);
// The track's range: from its offset to its end.
QTTimeRange KQTrackRange(Track track);
