// The box of a movie. The rest of the program reads and sets only the logical box, through
// GetMovieBox_ and SetMovieBox_; the movie carries the stored box, the logical one with width and
// height multiplied by its box factor (at most 2), and two metadata items that travel with it:
// "Bofc" (the factor, a little-endian 32-bit float) and "Box2" (the mark that the stored box is
// expanded). Metadata items live in the movie's user data; storage and key format are 'udta'.
#pragma once

#include "platform/cf/data.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"

class KQMovieView;

constexpr OSType kQTMetaDataStorageFormatUserData = 0x75647461;   // 'udta'
constexpr OSType kQTMetaDataKeyFormatUserData = 0x75647461;       // 'udta'

class QuickTimeMovieHelper {
public:
    // A new copy of the first item's value, or null with a non-zero *result (missing item, null
    // movie, other formats).
    static CFDataRef getDataWithMetaDataKey(Movie movie, OSType key, OSType storageFormat, OSType keyFormat,
                                            OSErr* result);
    // Replaces every item of the key by one item holding the data.
    static void setDataWithMetaDataKey(Movie movie, OSType key, OSType storageFormat, OSType keyFormat,
                                       CFDataRef data, OSErr* result);
};

// The logical box: the stored box divided by the factor when "Box2" is present ("Bofc" missing
// counts as 2); the stored box itself otherwise, or when the factor is not a positive number.
void GetMovieBox_(Movie movie, Rect* box);
// Stores the factor and the mark and sets the stored box. The factor is the minimum native height
// of the shown video tracks over the box height left beside the instance notes text (its share of
// the natural bounds), times the rows of a multi-angle grid, at most 2.
void SetMovieBox_(Movie movie, const Rect* box);
// Halves the box (from its top left) when it is wider than widest.
void MOVIE_BOX__Halve_if_Wider_than(Movie movie, SInt16 widest);
// The smallest native height of the video tracks of the angle shown at the current time; 0 when
// none counts. *textHeight = the summed heights of the enabled text tracks on layer 0 or below.
SInt16 GetMinimumMovieTrackHeightOfAngleAndSaveTextTrackHeight(Movie movie, SInt32 zoomedCount, SInt16* textHeight);

// With a view: sizes it to the box plus its visible controller bar and places it at the box in the
// window's content (bottom-up). Then sets the box of the movie, or of the QTMovie's movie when
// the movie is null (without a view: of a given movie only).
void MOVIE__SetMovieBox(NSWindow* window, KQMovieView* view, QTMovie* qtMovie, Movie movie, const Rect& box);
// The box of what is shown: the view's place in the window less its visible controller bar (window
// and view given), else the QTMovie's current size at the origin, else the movie's logical box. 0.
SInt32 MOVIE__GetMovieBox_SIZE(NSWindow* window, KQMovieView* view, QTMovie* qtMovie, Movie movie, Rect* box);
