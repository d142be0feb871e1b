// The zoom state of a multi-angle movie, kept as marks on its video tracks: "ZOOM" (the track's
// position, or 0) marks the angles shown when some are zoomed in; "ZOOC" marks the clapper subset
// of angles the analyst picked. Shown tracks lie on layer -1, hidden ones on layer 0. A state in
// which every video track is marked is the same as no zoom. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"

// Some video track has a "ZOOM" other than 0.
bool USER_DATA_TEXT__ZOOM_TRACK__DoesMovieContainAZommedInOnTrack(QTMovie* movie);
// Some video track has a "ZOOC" above 0 (a clapper subset exists).
bool USER_DATA_TEXT__ZOOM_TRACK__KQDoesMovieContrainAZoomOutTrackMadeUsingAClapperClickInTheMovieClapper(QTMovie* movie);
// p is not 0 and some video track has the clapper mark p.
bool USER_DATA_TEXT__ZOOM_TRACK_KQIsThisTrackOneOfTheZoomedOutClapperSetTracks(QTMovie* movie, SInt32 p);
// More than one distinct clapper position has its first track shown.
bool USER_DATA_TEXT__ZOOM_TRACK__KQIsThereMoreThanOneZoomInOnTrackForClapaperZoomedOutTracks(QTMovie* movie);
// The number of distinct clapper positions whose first track is shown as p (p above 0); non-zero
// means p is the one angle of the subset shown.
SInt32 USER_DATA_TEXT__ZOOM_TRACK__KQIsThisTheOnlySplicedPositionVisibleFromTheClapperSubset(QTMovie* movie, SInt32 p);

// Marks the angle at target shown and every other track hidden (target 0: no zoom); with a clapper
// subset, zooms within it to the requested position instead. 0.
SInt32 USER_DATA_TEXT__ZOOM_TRACK__Set_Tracks_with_this_position_as_the_ZOOM_INTO_Track(QTMovie* qtMovie, Movie movie,
                                                                                      SInt32 target, SInt32 requested);
// Within the clapper subset: several angles shown -> only p; p alone shown -> the whole subset;
// another alone -> only p. Nothing when p is not in the subset.
void USER_DATA_TEXT__ZOOM_TRACK__KQDoNewZoomInOnThisTrackRespectingPreviouslyHiddenTracksUingTheClappers(QTMovie* movie,
                                                                                                     SInt32 p);
// Hides every shown angle other than p. Nothing for p = 0.
void USER_DATA_TEXT__ZOOM_TRACK__KQSetKeyboardZoomInForThisPosition(QTMovie* movie, SInt32 p);
// Among the clapper subset, shows the angle at p alone. Nothing for p = 0.
void USER_DATA_TEXT__ZOOM_TRACK__KQSetKeyboardZoomOutForThisPositionConsideringClapperStates(QTMovie* movie, SInt32 p);
// Shows the whole clapper subset: its tracks take their clapper mark as zoom mark and lie in front;
// every other video track lies behind (its zoom mark kept).
void USER_DATA_TEXT__ZOOM_TRACK__KQZoomOutAllClapperAvailablePositions(QTMovie* movie);
// When every video track is marked, clears the marks and the layers. 0.
SInt32 USER_DATA_TEXT__ZOOM_TRACK__IfAllTracksAreInAZoomedInStateThenSetZoomsToZero(QTMovie* movie);
// Layer -1 for marked video tracks, 0 for the others (0 for all when all end alike); then the
// normalisation above. 0.
SInt32 USER_DATA_TEXT__ZOOM_TRACK__Set_Track_Layers_According_to_Zoom_State(QTMovie* movie);
// Drops the clapper subset ("ZOOM" and "ZOOC" 0 on every video track, layers kept) when there is
// one, then lets pending events run for 0.1 s. 0.
SInt32 USER_DATA_TEXT__ZOOM_TRACK__KQ_Only_zoomed_in_on_this_stack_for_normal_keyboard_zooming_41001(QTMovie* movie,
                                                                                                    SInt32 p);
// Every other video track at the track's spliced position takes the integer part of the track's
// value of the key. Nothing (a diagnostic line) for a track without a position. 0.
SInt32 USER_DATA_TEXT__SetStateOfOtherTracksToMatch_ifInSameSplicedposition408(QTMovie* movie, Track track, OSType key);

// Only while some video track is zoomed in (has a "ZOOM" other than 0): removes every video track
// whose "ZOOM" is 0, an absent mark counting as 0, so that a copy shows the zoomed angles alone. 0.
SInt32 TRACK__Remove_Video_and_Audio_tracks_if_they_are_ZOOMED_to_zero_and_hidden(QTMovie* qtMovie);

// Keeps the marks of every video track in "ZOMR" and "ZOCR" (integers) and clears "ZOOM" and
// "ZOOC", so that movies built meanwhile show every angle.
void USER_DATA_TEXT__ZOOM_TRACK__KQRememberThenClearAllZoomedData(QTMovie* movie);
// Brings back the marks kept by the previous call.
void USER_DATA_TEXT__ZOOM_TRACK__KQRestoreAllRememberedZoomedData(QTMovie* movie);
