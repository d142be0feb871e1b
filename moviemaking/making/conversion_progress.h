// Services of the movie conversions: the progress delegate of a movie written with a progress
// window (the share done and the estimated time remaining, counted from the save's own first
// report; Cancel stops the save), and the emptying of the scratch folders of the user data folder
// at start-up and at quitting. Folder trees are removed without following symbolic links. Main
// thread.
#pragma once

#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"

#include <string>

class NS_Progress_Window__;

class DELEGATE__qtMoive_PROGRESS : public NSObject, public QTMovieDelegate {
public:
    explicit DELEGATE__qtMoive_PROGRESS(NS_Progress_Window__* window) : ns_progress_Window_delegate(window) {}
    CFTypeID typeID() const override;

    // False stops the save: Escape is held down or Cancel was clicked.
    bool movie_shouldContinueOperation_atPercent(QTMovie* movie, double fraction) override;
    // "Percent done: 40       Estimated time remaining: 00:00:03.00" for the fraction, the time
    // taken so far and the time remaining; empty at 0.
    static std::string progressText(double fraction, double elapsed);

    NS_Progress_Window__* ns_progress_Window_delegate;   // not owned; may be null

private:
    double start_ = -1;
};

// The handheld exports' scratch folder "iTunes temporary files" in the user data folder, made
// when missing; empty when it cannot be made.
std::string CONVERSION__iTunes_temporary_Folder();
// Deletes up to 100 entries of that folder, then the folder itself. 0; -1 without the folder.
SInt32 Delete_All__files_in_iTunes_temporary_Folder();
// Deletes everything below the path, then the path. 0; -1 when it is not a folder that can be listed.
SInt32 KQ_Delete_Folder_and_contents_403(const std::string& path);
