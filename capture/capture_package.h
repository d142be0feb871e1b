// The capture package of the capture window: a "<name>.WQpkg" folder holding "movie_information.plist"
// (the capture's picture sizes and start date), "MOVIE DATA folder" with the numbered movie parts,
// and, once the recording completes, the timeline and reference movie made from the parts and a
// self-contained copy of that movie for other players (capture_timeline.h). A package is made
// by the first recording into it and may be reopened by later recordings, whose parts continue
// its numbering. Main thread.
#pragma once

#include "platform/appkit/controls/prompt.h"
#include "platform/cf/types.h"

#include <ctime>
#include <string>
#include <vector>

// A failure to tell the analyst: a translated message and its explanation.
struct CapturePackageError {
    std::string description;
    std::string recoverySuggestion;
};

// A picture size, stored as single-precision "width" and "height".
struct CaptureSize {
    double width = 0;
    double height = 0;
};

// Less free space than this (5 MiB) refuses a recording.
constexpr UInt64 kCaptureMinimumFreeSpace = 5 * 1024 * 1024;

// "captured movie part %06d.mov".
std::string captureMoviePartFilename(UInt32 number);

// The folder the file panels showed last ("NSNavLastRootDirectory", "~" expanded), else the
// user's Movies folder, else "".
std::string captureDefaultDirectory();

// The first package path in folder that nothing occupies: "<name>0001.WQpkg", "<name>0002.WQpkg"...
// for a name; "movie dd mm yyyy.WQpkg", then "movie dd mm yyyy (2).WQpkg"... without one (today's
// local date). "" when 19,999 candidates are all taken.
std::string captureUniqueFilename(const std::string& name, const std::string& folder, std::time_t today = std::time(nullptr));

// Makes the quick-recording folder, with its parents, when nothing is there yet (a new home folder
// may lack the default one). False with the error, whose suggestion names the folder, when it is a
// file or cannot be made.
bool captureQuickFolderReady(const std::string& folder, CapturePackageError& error);
// The package path for a quick recording: the name cleaned of characters illegal in file names,
// made unique in folder (made when missing). "" with the error when the folder is a file or cannot
// be made.
std::string captureValidURL(const std::string& name, const std::string& folder, CapturePackageError& error);

// The free bytes of the volume holding path (or its nearest existing folder); the last good
// answer when it cannot be measured (0 before the first).
UInt64 captureFreeSpace(const std::string& path);

// Writes "movie_information.plist" into the package atomically: "video" with the three sizes of the
// camera's format, "window" with "captureFrameSize" (the preview's size; its width follows the
// recording's aspect when the recording size is given), "time" the start date. False when not written.
bool captureSaveInfo(const std::string& package, CaptureSize encoded, CaptureSize cleanAperture, CaptureSize preview,
                     CaptureSize recording, double startSecondsSince1970);
// "yyyy-MM-dd HH:mm:ss.SS Z" of the local time.
std::string captureDateText(double secondsSince1970);
// The capture frame size stored in a "movie_information.plist"; (0, 0) when missing.
CaptureSize MOVIE_INFO__load_capture_size(const std::string& informationFile);
// The number of movie parts in the package: its audiovisual files, then on through the consecutive
// part names that follow (their paths appended to *following when given). 0 with the error when
// the parts folder cannot be listed.
UInt32 captureCountOfMovieParts(const std::string& package, CapturePackageError& error,
                                std::vector<std::string>* following = nullptr);
// The length in seconds of the package's movie; -1 with the error when it cannot be opened.
double captureExistingMovieLength(const std::string& package, CapturePackageError& error);

// What a package holds before a recording adds to it.
struct CapturePackageContents {
    UInt32 existingMovieCount = 0;
    double existingMovieDuration = 0;
    std::vector<std::string> partsAfterCounted;   // parts found by name after the counted files
};

// Makes the package folder (removing what the path held when asked to) with its capture
// information, or, for appending, reads the parts and movie length of the existing one. False with
// the error; nothing is made then beyond the folder.
bool captureCreatePackage(const std::string& package, bool removeExisting, CaptureSize encoded, CaptureSize cleanAperture,
                          CaptureSize preview, CaptureSize recording, double startSecondsSince1970,
                          CapturePackageContents& contents, CapturePackageError& error);

// The panels of the record commands: where a new package goes, and which package to append to.
platform::SavePanelRequest captureRecordingSavePanel(const std::string& defaultName);
platform::OpenPanelRequest captureRecordingAppendPanel();
