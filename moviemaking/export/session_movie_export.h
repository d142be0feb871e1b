// Exporting a movie of this program (its tracks edited pieces of other movies, in angles) through
// an export session: the angle it shows is laid out as one composition and written at 29.97 frames
// a second with the settings given, as a new row of the export list or under an existing export
// id; with drawings the drawings of its chapters, and with overlay text and a window the overlay
// text the window shows, are burnt in. Main thread.
#pragma once

#include "export_session.h"

class NSWindow;
class QTMovie;

struct QTMovie_KQExport {
    // True when the movie has a video track and shows exactly one angle.
    static bool canExportAVF(QTMovie* movie);
    // A new row of the export list, named by the output file; the block gets true when written.
    // The export id.
    static UInt32 exportAVFToURL(QTMovie* movie, const std::string& outputPath, bool drawings, bool overlayText,
                                 NSWindow* window,
                                 const std::optional<KQVideoCompression>& videoSettings,
                                 const std::optional<KQAudioCompression>& audioSettings,
                                 std::function<void(bool)> completionHandler);
    // With export id 0 as above; otherwise the session joins the id's row.
    static UInt32 exportAVFToURL_exportId(QTMovie* movie, const std::string& outputPath, UInt32 exportId,
                                          bool drawings, bool overlayText, NSWindow* window,
                                          const std::optional<KQVideoCompression>& videoSettings,
                                          const std::optional<KQAudioCompression>& audioSettings,
                                          std::function<void(bool)> completionHandler);
};
