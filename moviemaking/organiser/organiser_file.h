// The movie organiser document (".GZmOrg"): CR-ended lines of TAB-separated fields, a header line,
// the window rectangle, a block of lines per row and per clip, then tagged sections; long texts are
// UTF-16 with a byte-order mark ended by ETX (or CR), with byte 4 escaping a terminator byte inside.
// Writing builds the whole file in memory and replaces the old one through a temporary file and a
// rename, so that a failed save leaves the previous document whole. Reading takes outside bytes:
// every count, length and index is bounded by the bytes that remain and by the rows and clips that
// exist; a damaged file is refused with a message and leaves the organiser unchanged.
// Main thread only.
#pragma once

#include "organiser_model.h"

#include <cstddef>
#include <string>

// Results of Save_As_Movie_Organiser_v2_1109.
inline constexpr SInt32 kOrganiserSaved = 0;
inline constexpr SInt32 kOrganiserSaveFailed = 1;       // nothing replaced the old file (message shown)
inline constexpr SInt32 kOrganiserSaveCancelled = 2;    // the save panel was cancelled
inline constexpr SInt32 kOrganiserSaveWrongWindow = -1;
inline constexpr SInt32 kOrganiserSaveNoOrganiser = -2;

// Results of Handle_Close_Dispose_SAVE_AS_Check.
inline constexpr SInt32 kOrganiserMayClose = 0;
inline constexpr SInt32 kOrganiserCloseStopped = 1;

class NSWindow;

// Appends the whole document to bytes (purging the hidden rows and taking the edited labels menu
// list first); frame is the window's content rectangle in global coordinates. 0, or 1 when the
// organiser has no labels menu list or a clip that a count promises is missing (the text then
// ends early and must not be kept).
SInt32 Save_Movie_Organiser_Data_In_File(Movie_Organiser_Class__& organiser, const Rect& frame, std::string& bytes);

// Rebuilds an empty organiser from a document; frame gets the stored rectangle. 0, or -1 with
// *error (UTF-8, for the user) when the bytes are not a movie organiser document or are damaged
// (any section that is there but cannot be read whole, or that is missing while the document goes
// on past it); then the organiser is left without rows.
SInt32 Read_Movie_Organiser_Data(Movie_Organiser_Class__& organiser, const UInt8* bytes, std::size_t size,
                                 Rect* frame, std::string* error);

// Reads the document at the path (at most 256 MB) as Read_Movie_Organiser_Data does; a file that
// cannot be read (a folder, pipe or device, too large, unreadable) gives -1 and a message naming
// the file and the reason.
SInt32 Read_Movie_Organiser_File(Movie_Organiser_Class__& organiser, const std::string& path, Rect* frame,
                                 std::string* error);

// Saves the organiser of the window (cocoaWindow or, when null, the window's host); saveAs 0 saves
// to the known file without a panel. See the result constants above. c_needs_saving is cleared
// only by a save that replaced the file.
SInt32 Save_As_Movie_Organiser_v2_1109(NSWindow* cocoaWindow, WindowRef window, SInt32 saveAs);
SInt32 Save_As_Movie_Organiser_Nav_Serv(WindowRef window, SInt32 saveAs);
// Writes the document to the path through a temporary file and a rename: 0, or the error (and
// failure, when given, receives the error number).
SInt32 Write_Movie_Organiser_File(Movie_Organiser_Class__& organiser, const Rect& frame, const std::string& path,
                                  int* failure = nullptr);

// Asks before an organiser with unsaved changes closes. kOrganiserMayClose for No, a successful
// save or nothing to save (the caller then destroys the organiser); kOrganiserCloseStopped for
// Cancel or a save that failed or was cancelled (a quit in progress stops).
SInt32 Handle_Close_Dispose_SAVE_AS_Check(Movie_Organiser_Class__& organiser);

// File names in save panels: "/", ":" and ";" are refused.
UniChar KQDoesFileNameContainUnwantedCharacters(CFStringRef name);   // the first one, or a space
SInt32 KQDoUnwantedCharatersInFileNameMessageIfNecessary(CFStringRef name);   // 1 clean, 0 after the message
