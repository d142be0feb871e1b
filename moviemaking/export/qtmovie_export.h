// Handing a movie in memory to the export queue. The movie is written as a reference movie into a
// private temporary folder (when that fails, flattened on a worker thread while the main thread
// keeps handling events) and that file is queued for the export path under an export id, with an
// options file that tells the export helper the export type and settings. The worker writes its
// own copy of the movie, so the main thread may go on playing and drawing the original. The
// temporary files of an export go when its row in the export list is over; a cancel removes
// only them, never a file at the export path. Main thread.
#pragma once

#include "platform/media/qtmovie.h"
#include "platform/cf/types.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The export type that writes a reference movie straight to the export path; no helper runs.
inline constexpr SInt32 KQWriteExportAsReferenceMovie = 2147483647;

using KQExportSettings = std::optional<std::vector<UInt8>>;

// A new path with the name in a new folder that only we may enter; empty when none can be made.
std::string KQNewTemporaryExportPath(const char* name);
// The file the movie was opened from; empty for a movie made in memory.
std::string KQMovieFilePath(QTMovie* movie);
// Removes such a path with its folder.
void KQRemoveTemporaryExportPath(const std::string& path);
// Removes such paths once the export's row is over, however it ended.
void KQRemoveTemporaryExportPathsWhenOver(UInt32 exportId, std::vector<std::string> paths);

struct QTMovie_WX {
    // Writes the options file ("movie_type", "movie_extension" "mov", "movie_settings" when given)
    // into a new temporary folder and registers a new row of the export list for the export path,
    // source path and options file. The new id; 0 when the options file could not be written.
    static UInt32 q_export_id_with_ExportType_with_ExportSettings_export_path_source_path_delete_path_show_window(
        SInt32 type, const KQExportSettings& settings, const std::string& exportPath, const std::string& sourcePath,
        bool deletePath, bool showWindow);

    // The main export. KQWriteExportAsReferenceMovie writes a reference movie to the export path
    // (under a new id, ended at once, when exportId is 0) and calls block before returning. Other
    // types write the movie into a temporary file and queue it: under exportId when given (the
    // caller ends the id), else under a new id holding this one movie. False, with nothing
    // queued, when the movie cannot be written.
    static bool q_writeToFile_with_ExportType_with_ExportSettings_export_id_finishBlock(
        QTMovie* movie, const std::string& exportPath, SInt32 type, const KQExportSettings& settings, UInt32 exportId,
        std::function<void()> block = {});

    // Exports the movie under an id the caller registered and ends: its own file when it has one,
    // else a reference movie written into a temporary folder that goes when the export is over.
    // With a block, the queue calls it once the export is written. False, with nothing queued,
    // when the export path is empty or the movie cannot be written.
    static bool q_writeToFile_with_id_finishBlock(QTMovie* movie, const std::string& exportPath, UInt32 exportId,
                                                  std::function<void()> block = {});

    // Writes a copy of the movie to path with the writing attributes (reference_movie.h,
    // QTMovieFlatten, QTMovieExport) on a worker thread, and once more on the main thread when that
    // fails; then calls finished on the main thread, written or not, with the movie's own file.
    // Without attributes nothing is written and finished is never called. The movie does not idle
    // from then on.
    static void q_writeToFile_withAttributes_finish(QTMovie* movie, const std::string& path, CFDictionaryRef attributes,
                                                    std::function<void(const std::string& movieFile)> finished);

    // Writes a copy of the movie to path on a worker thread (flattened, or as a reference movie),
    // handling events until it is done; the movie does not idle meanwhile. True when written.
    static bool writeToFileOnWorkerThread(QTMovie* movie, const std::string& path, bool flatten);

    // No further movie will be added to the id; the queue finishes it.
    static void q_export_finished_with_export_id(UInt32 exportId);
};
