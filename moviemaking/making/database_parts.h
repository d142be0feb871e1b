// The footage of a database package: the kind of movie each export writes (standalone, reference
// or compressed), the numbered movie parts in the package's "MOVIE DATA folder", and appending a
// part to the movie reference of the database shown in a timeline window. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

// The export movie kind, remembered in the standard preferences file.
extern SInt32 g_PREFERENCE_remember__Clipwright_Type;

enum : SInt32 {
    kDatabaseExportStandalone = 2,   // a flattened, self-contained part
    kDatabaseExportReference = 3,    // a reference movie pointing into the original movie
    kDatabaseExportCompressed = 4,   // exported with the saved movie exporter settings
};

// Footage kept before and after every exported run of instances, seconds.
inline constexpr double g_instance_padding_time_for_export_to_database = 0.1;

// The remembered kind as an export uses it: 1 or less is 2.
SInt32 DATABASE__Export_Movie_Kind();

// The number the next movie part of the package gets: the count of parts already listed plus one,
// raised while a part of that name exists, at most 99999. -1 when the parts cannot be listed.
SInt32 DATABASE__Next_Movie_Part_Number(const FSRef* package);

// Writes the movie into the folder as a part named name ("database part " when null), made unique
// there, in the remembered kind, with a progress window (not for references) whose Cancel sets
// *cancelled. The part's size follows the proportions recorded in the movie (16 by 9 when none),
// widened by its side-by-side tracks. *out names the file (zeroed when nothing was written). 0; -1
// without a movie; -2 when no movie object can be made of it. The last argument is not used.
SInt32 DATABASE__Save_or_compress_movie__906(QTMovie* cocoaMovie, Movie movie, CFStringRef name, const FSRef* folder,
                                            FSRef* out, SInt32* cancelled, SInt32 unused = 0);

// Appends the whole part to the movie reference of the database whose timeline the window holds;
// *oldDuration = that movie's duration before, in seconds. Codes: 0; -1 the part does not exist;
// -2 no window; -1003 no timeline; -1004 no movie file reference; -1005 it has no URL; -3 the movie
// reference does not exist; -1001 it or the part cannot be opened; -1006 the movie reference
// cannot be written (the database is then unchanged).
SInt32 DATABASE__Add_Movie_on_disk_to_movie_reference_on_disk(const FSRef* part, WindowRef window, double* oldDuration);
