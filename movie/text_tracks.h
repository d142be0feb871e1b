// Text tracks of made movies: found, created, filled and placed by their layer alone. Data tracks
// (layers above 0) hold one sample per clip behind the picture; the visible band (layers below 0)
// shows lines below it. Samples of CF texts are UTF-16 with a byte-order mark ('encd' 256), samples
// of length-prefixed strings raw bytes (platform/media/text_media.h). Main thread.
#pragma once

#include "movie/text_track_layers.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/media/text_media.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

class QTMovie;
class QTTrack;

// Find_TEXT_Track_with_LAYER (movie/text_track_layers.h) over the QTMovie's text tracks, without the
// duration test.
QTTrack* KQFindTextTrackWithLayer(QTMovie* movie, SInt16 layer);
// That track's duration; 0 when there is none.
TimeValue GetTrackDuration_TEXT_Track_with_LAYER(Movie movie, SInt16 layer);

// A new empty enabled text track of the first video track's width and lines x line height, volume
// 0, identity matrix, on the layer; null without a movie or when it cannot be made.
Track Create_Empty_TEXT_TRACK_v2(Movie movie, SInt16 layer, SInt32 lines);
// A new one-line text track translated below the picture to the row (identity for row 0 or less).
Track Create_Empty_TEXT_TRACK(Movie movie, SInt32 row, SInt16 layer);

// Appends the text (UTF-16) to the layer's track, made when missing, up to endTime. 0 (also for a
// null text); -1 without a movie, when the sample would last less than 2 units or cannot be
// added; -3 when no track can be made; -5 when media edits cannot begin.
[[nodiscard]] OSErr PREP_ITEM__APPEND_cfStr_to_Text_Track_in_LAYER(Movie movie, CFStringRef text, SInt16 layer, TimeValue endTime,
                                                    RGBColor textColour, RGBColor backColour, SInt32 lines,
                                                    SInt16 hiliteStart, SInt16 hiliteEnd);
// Appends the raw bytes of a length-prefixed string (or of the low byte of each character of a CF
// string) as one sample up to endTime, when the track ends before it. 0, or -1 without movie or
// track.
[[nodiscard]] OSErr Append_Str_to_Text_Track(Movie movie, Track track, TimeValue endTime, ConstStr255Param text,
                               RGBColor textColour, RGBColor backColour, SInt32 lines);
[[nodiscard]] OSErr Append_Str_to_Text_Track(Movie movie, Track track, TimeValue endTime, CFStringRef text, RGBColor textColour,
                               RGBColor backColour, SInt32 lines);
// Adds a line of text from startSecs to endSecs to the n-th text track (made when missing). 0; -2
// without a video size, -3 / -4 when no track / media can be made.
[[nodiscard]] OSErr Add_Text_To_Movie_V2(Movie movie, ConstStr255Param text, SInt32 n, double startSecs, double endSecs,
                           RGBColor textColour, SInt32 ignored, RGBColor backColour, Boolean chapter, Boolean disabled,
                           SInt16 layer);

// Translates the text track down by the natural height plus offset pixels. 0; -1 for a missing,
// empty or non-text track.
[[nodiscard]] OSErr TEXT_TRACK___Resposition_NATURAL_offset_at_bottom_of_Movie_v2(Movie movie, Track track, SInt32 offset);
// trunc(H x 20 / 480) for the natural height H measured without text tracks; 20 when H is 0.
SInt32 TEXT_TRACKS__Get_Movie_Adjusted_FONT_SIZE(Movie movie);
// Line heights for appended text (28.0 when H is 0) and for scrolling text (30.0 when H is 0).
double TEXT_TRACKS__Line_Height(Movie movie);
double TEXT_TRACKS__Scrolling_Line_Height(Movie movie);
// The natural bounds measured with every text track disabled; all text tracks are enabled after.
Rect TEXT_TRACKS__Natural_Bounds_without_Text(Movie movie);
[[nodiscard]] OSErr TRACKS__Set_Activation_state_for_all_tracks_of_Type(Movie movie, OSType mediaType, Boolean enabled);
// The natural bounds with the band (layers 12292 and 12288 left disabled); *ratio = its height over
// the height without text. Empty rectangle and ratio 1.0 without a source movie.
Rect PREP_ITEM__Get___MOVIE_BOX___for_new_Movie_with_TEXT_tracks_given_original_source_movie(
    QTMovie* ignored, QTMovie* newQTMovie, Movie sourceMovie, Movie newMovie, double* ratio);
