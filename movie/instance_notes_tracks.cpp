// Instance notes tracks.
#include "movie/instance_notes_tracks.h"

#include "movie/media_info.h"

#include <algorithm>
#include <cmath>

std::vector<Track> instanceNotesTracks(Movie movie)
{
    std::vector<Track> tracks;
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
        Track track = GetMovieIndTrack(movie, i);
        Fixed width = 0, height = 0;
        GetTrackDimensions(track, &width, &height);
        if (GetTrackMediaType(track) == TextMediaType && GetTrackLayer(track) <= 0 && height > 0)
            tracks.push_back(track);
    }
    return tracks;
}

bool containsInstanceNotes(Movie movie)
{
    return !instanceNotesTracks(movie).empty();
}

void setInstanceNotesTracksEnabled(Movie movie, bool enabled)
{
    for (Track track : instanceNotesTracks(movie))
        SetTrackEnabled(track, enabled);
}

double textHeight(Movie movie)
{
    bool any = false;
    SInt32 top = 0, bottom = 0;
    for (Track track : instanceNotesTracks(movie)) {
        Rect bounds{};
        if (Get_Track_Bounds_Rect(track, &bounds) != 0)
            continue;
        top = any ? std::min<SInt32>(top, bounds.top) : bounds.top;
        bottom = any ? std::max<SInt32>(bottom, bounds.bottom) : bounds.bottom;
        any = true;
    }
    return any ? bottom - top : 0;
}

double KQNotesBandHeight(double naturalHeight, double notesHeight, double viewHeight)
{
    if (naturalHeight <= 0 || notesHeight <= 0 || viewHeight <= 0)
        return 0;
    return std::round(2 * notesHeight / (naturalHeight / viewHeight)) * 0.5;
}
