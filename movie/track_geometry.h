// Geometry of a movie's video tracks ('vide' or 'MPEG'): matrices set to the identity, scaled
// vertically, stretched to the natural bounds; tracks disposed of by media type; overlap in time.
// Matrices are replaced whole. Missing movie or track: -1 (null, 0 for predicates). Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

bool Is_Video_Track(Track track);
// The track's source size: 0 with it for a video track, 0 with 0 x 0 for another track; -1 (0 x 0)
// without a track, -2 (0 x 0) when its duration is 0.
SInt32 Get_Source_Width_Height_of_video_track(Track track, SInt32* width, SInt32* height);
// The source size of the n-th video track (from 1) that has a duration; 0 x 0 when there is none.
// -1 without a movie or tracks.
SInt32 Get_Source_Width_Height_nth_VIDEO_track(Movie movie, SInt32 n, SInt32* width, SInt32* height);
// The n-th track (from 1) of the media type; null when there is none.
Track Get_Nth_Track_of_Type(Movie movie, OSType mediaType, SInt32 n);

double Get_Ratio_of_Source_Width_Height_for_1st_Video_Track(Movie movie);
SInt32 Set_All_Video_Track_Tranlations_to_Identity(Movie movie);
SInt32 Set_Video_Track_Translations_to_Identity(Track track);
SInt32 MOVIE_RESIZE__Set_All_Video_Tracks_with_this_LAYER_to_Identity(Movie movie, SInt16 layer);
SInt32 Scale_This_Video_Vertical_Track_Tranlations_to_Factor(Track track, double factor);
SInt32 Scale_All_Video_Vertical_Track_Tranlations_to_Factor(Movie movie, double factor);
SInt32 Scale_Vertical_Tracks_by_2_for_small_and_wide_TRACKS(Movie movie);
SInt32 Scale_Vertial_Video_Tracks_by_2_for_small_and_wide_movies(Movie movie);
SInt32 Reset_all_video_tracks_to_maximum_natural_bounds(Movie movie);
SInt32 MOVIE_RESIZE__Reset_all_video_tracks_NON_SPLICED_TRACKS_to_maximum_natural_bounds(Movie movie);
[[nodiscard]] OSErr Reset_all_movie_tracks_in_movie_to_correct_bounds(Movie movie, Rect box);
SInt32 MOVIE_RESIZE__Does_This_Video_Track_Overlap_in_time_with_any_other_Video_Track__06_05_18(Movie movie,
                                                                                              Track track);
OSType Get_Track_Media_Type(Track track);
SInt32 Dispose_all_tracks(Movie movie);
SInt32 Dispose_all_tracks_of_Type(Movie movie, OSType mediaType);
SInt32 Dispose_all_tracks_of_Type__Except(Movie movie, OSType mediaType, Track keep);
SInt32 Dispose_all_tracks_of_Type__Except_Nth_track(Movie movie, OSType mediaType, SInt32 n);
SInt32 Does_movie_contain_Track_Type(Movie movie, OSType mediaType);
// A new empty track of the track's dimensions and matrix, volume 0, with new media of the type in the
// movie's time scale (only text media can be made empty here); null otherwise.
Track CLONE_Movie_Track_basics(Movie movie, Track track, OSType mediaType);
