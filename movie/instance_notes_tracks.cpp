// Instance notes tracks.
#include "movie/instance_notes_tracks.h"

void setInstanceNotesTracksEnabled(Movie movie, bool enabled)
{
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
        Track track = GetMovieIndTrack(movie, i);
        Fixed width = 0, height = 0;
        GetTrackDimensions(track, &width, &height);
        if (GetTrackMediaType(track) == TextMediaType && GetTrackLayer(track) <= 0 && height > 0)
            SetTrackEnabled(track, enabled);
    }
}
