// Exporting the selected instances of a timeline as a presentation document
// (drawing/presentation_document.h) that the companion application "Quillmatch64" opens.
//
// - Documents go to the folder "Quillmatch/Playlist" inside this process's private temporary
//   folder (mode 0700, never a folder that another user could have made), named by a fresh UUID
//   with the extension "qmDoc", or "empty" for an export without a timeline. They are written whole
//   (a fresh file renamed into place) and left there for the companion.
// - The companion is the program "Quillmatch64.app" in the application's resource folder, or, with
//   the feature toggle "UsePlaylistOutOfAppBundle", in the folder that holds the application's
//   folder. It is started with the document as its argument and not awaited.
// - At quit the companion that the companion link started, and only that process, is asked to
//   quit (a polite request): the running program under the link's process id must be the
//   companion's.
// - Failures go to the system log ("Error: Create folder %@ failed: %@", "failed to open
//   presentation builder: %@"); nothing is shown to the user.
// Main thread only.
#pragma once

#include "platform/cf/url.h"

#include <functional>
#include <string>

class Time_Line__;

class KQPresentationExportHandler {
public:
    static KQPresentationExportHandler& sharedHandler();

    // A new path in the Playlist folder named by a new UUID with the extension "qmDoc"; nothing is
    // made on disk.
    std::string temporaryPlaylistFilePath() const;
    // The file URL of the companion application (the caller releases it).
    CFURLRef presentationAppURL() const;

    // Writes the document of the timeline (null: no timeline) and opens it with the companion; on a
    // successful launch writes the analytics line "timeline" / "exportInstancesToPlaylist".
    void exportToPlaylistWithTimeline(Time_Line__* timeline);
    void exportEmptyTimeline() { exportToPlaylistWithTimeline(nullptr); }
    // Builds the document of the timeline (null: an empty document), writes it to the file URL,
    // creating its folder when missing, and calls the completion (when given) with the outcome
    // before returning.
    void exportWithTimeline_toURL_completionHandler(Time_Line__* timeline, CFURLRef url,
                                                    const std::function<void(bool written)>& completion);
    // Asks the companion that the companion link started to quit; nothing when it started none,
    // or when another program now runs under that process id.
    static void terminatePresentationProcess();

private:
    KQPresentationExportHandler() = default;
};
