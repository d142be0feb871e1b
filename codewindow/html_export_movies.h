// Button movies of the live HTML export: every button whose script shows a set of instances gets a
// movie of those instances, cut from the movies of their open timelines and exported into the
// movies folder through the export queue. A movie is named by the MD5 digest of its instance list,
// so an unchanged selection reuses the file of an earlier update; all movies of one update share
// one export id, and the update waits for the export list's notice that the id has ended or was
// cancelled. A cancelled id removes every file the update named.
#pragma once

#include "scripting/script_record.h"
#include "moviemaking/export/movie_export_settings_view.h"
#include "platform/cf/types.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class clipwright_controller_WX;
class NSWindowController_mutliple_progress_WX;
class XBNotificationCapturer;

inline constexpr UInt32 kNoMovieExportId = 2147483647;
struct KQCodeWindowHTMLExportedMovie {
    std::string name;                          // the digest name
    std::vector<std::string> angleFilenames;   // one file, or one per angle
    std::vector<double> chapterStartTimes;     // where each used instance begins in the movie
};

// One button as the movie step sees it.
struct KQCWHTMLButtonMovie {
    std::vector<KQScriptInstanceResult> instanceResults;
    std::string movieMD5;   // set by the movie step
};

// Where the movies of one update go and how.
struct KQCWHTMLMovieExport {
    std::string moviesDir;
    UInt32 exportId = kNoMovieExportId;
    bool exportIndividualAngles = false;
    KQMovieExportSettings settings;
    clipwright_controller_WX* queue = nullptr;
    NSWindowController_mutliple_progress_WX* list = nullptr;
};

// A new export id for the movies folder and settings (0 on failure). Main thread; from another
// thread it runs there synchronously.
UInt32 XBMakeExportId(const std::string& moviesDir, const KQMovieExportSettings& settings,
                      NSWindowController_mutliple_progress_WX* list);
// Hexadecimal MD5 of one line `<inst window="%ld" start="%f" end="%f" />` per result.
std::string XBUniqueMD5ForScriptDataInstanceResults(const std::vector<KQScriptInstanceResult>& results);
// The movie step: one movie per button with instances; none when the export id was cancelled.
// Off the main thread only: it waits for work it puts on the main queue.
std::optional<std::vector<KQCodeWindowHTMLExportedMovie>> XBExportMovies(KQCWHTMLMovieExport& exporting,
                                                                         std::vector<KQCWHTMLButtonMovie>& buttons);
// A capturer of the export list's "export_terminated" or "com.ostrell.export_cancel_info" for the
// update's export id: the notice's user info, or without one its object, holds the movies folder
// under "path" (and, when it holds an "export_id", the update's).
std::unique_ptr<XBNotificationCapturer> XBExportEndCapturer(const KQCWHTMLMovieExport& exporting);
// Ends the export id and, when files were named, waits for the capturer's notice; false when it is
// the cancel. The export id's options file is removed. Off the main thread only.
bool XBFinalizeExportId(const KQCWHTMLMovieExport& exporting, bool anyFileNamed, XBNotificationCapturer& capturer);
