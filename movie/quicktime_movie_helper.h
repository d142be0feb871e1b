// Text forms of the movie helper: four-character codes and rectangles. Results are autoreleased.
// No state: any thread.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/quickdraw.h"

// Class methods of QuickTimeMovieHelper_Cocoa.
class QuickTimeMovieHelper_Cocoa {
public:
    // The code's four bytes, lowest first, as UTF-8 text; a zero byte ends it. Callers swap the
    // code's bytes to get the characters in reading order.
    static CFStringRef stringFromFourCharCode(FourCharCode code);
    // The paths of the media files that the movie's video tracks play, track by track (paths may
    // repeat; missing files are left out); the list ends at the first video track that plays none.
    static CFArrayRef referringMovieList(QTMovie* movie);
    // One developer-log line "Track userdata type = <type>, value = <text>" per user-data type of
    // the movie (or track), in the order of its types: the first item decoded as UTF-16 text by its
    // byte order mark. Nothing for null.
    static void logAllMovieUserData(Movie movie);
    static void logAllTrackUserData(Track track);
};

// The string category NSString(QuickTimeMovieHelper); the instance method takes its receiver as
// first argument.
class NSString_QuickTimeMovieHelper {
public:
    // "top::left::bottom::right".
    static CFStringRef stringWithRect(const Rect& rect);
    // The rectangle of such a text, each part kept to 16 bits; the empty rectangle unless the
    // text has exactly four parts.
    static Rect rectValue(CFStringRef self);
};
