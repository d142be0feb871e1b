// Exporting a movie with the overlay text of its window, the drawings of its chapters, or both
// burnt in. They exist only on the screen, so the movie is first flattened into a temporary movie,
// which is then exported like any other (moviemaking/export/qtmovie_export.h). With overlay text,
// every frame, with the overlay text and the chapter drawing of its moment drawn into it, is written
// (no frame lasts longer than a tenth of a second, so that texts changing within a still picture
// show) and the sound tracks are copied over; drawings alone are burnt into the movie's own
// pictures on a worker (the burning-in step of every movie made or exported with its drawings).
// Flattening fills the first half of the export's row; the row's pause holds it and its cancel ends
// it, removing only the temporary movie. Main thread; events are handled meanwhile.
#pragma once

#include "qtmovie_export.h"

class NSWindowController_mutliple_progress_WX;

// The entry. Without overlayText (the window does not show its overlay text) and includeDrawings
// the movie is exported unchanged; with either, the flattened movie is exported and its file
// removed once the export is done. False, with nothing queued, when there is nothing to burn in
// or the flattening fails or is cancelled.
bool q_writeToFile_withExportType_withExportSettings_exportID_overlayText_includeDrawings_window_finishBlock(
    QTMovie* movie, const std::string& exportPath, SInt32 type, const KQExportSettings& settings, UInt32 exportId,
    bool overlayText, bool includeDrawings, std::function<void()> block = {});

// How the flattened frames are written: the image codec (four characters) and the frame size (a
// zero size takes the largest source size of the video tracks); and what is burnt into them: the
// movie's overlay text, the drawings of its chapters (movie_drawings.h). Drawings alone are burnt
// into the movie's own pictures, which are encoded again (H.264 for "avc1", MPEG-4 for "mp4v",
// Motion JPEG for any other codec), its sound copied; overlay text makes still pictures of the
// movie (Motion JPEG) whose sound is taken over from the movie.
struct KQFlatteningFormat {
    std::string codec = "jpeg";
    NSSize size{};
    bool overlayText = true;
    bool includeDrawings = false;
};

// The flattened movie (owned by the caller; its file, in a new temporary folder, in *file), or null
// when there is nothing to burn in (no overlay text asked for or found, no drawings asked for),
// the codec cannot be written, a frame cannot be written or the export is cancelled. The row of
// exportId in the list (null: the shared one) shows it; with exportId 0 it gets a row of its own.
QTMovie* flattenOverlaysUsingCodec(QTMovie* movie, UInt32 exportId, std::string* file, const KQFlatteningFormat& format = {},
                                   NSWindowController_mutliple_progress_WX* list = nullptr);

// The frame size an export of the type and settings makes of the movie, found by exporting one
// red frame of the movie's natural size; the zero size for type 0 (no file written) and on every
// failure. The temporary files go either way.
NSSize sizeWithExportType(QTMovie* movie, SInt32 type, const KQExportSettings& settings);

// The four characters of the movie's video codec type, most significant first; none when the
// movie has no video track or its type is 0.
std::optional<std::string> codecTypeString(Movie movie);

// The time of the next video sample after time (movie units); -1 when there is none.
TimeValue nextFrameAfter(Movie movie, TimeValue time);
