// The alternate capture window (window type 103, no window object): a developer preview of the
// first camera through a sequence grabber of its own, at half the camera's picture size. Its
// record command only sets the video channel's play flags and notes timings on the console. One
// at a time; closing it disposes its grabber.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/types.h"

#include <string>

// Notes a failed capture call on the console ("-ERROR- code text"); nothing for 0.
void CheckError(OSErr code, const std::string& text);
// The window's picture: half the camera's.
NSSize alternateCaptureWindowSize(NSSize source);

// Opens the window with the first camera's preview; nothing while it is open. 0.
SInt32 Open_ALTERNATIE_Capture_Window();
// Sets the open window's video play flags (fast, all data) and notes the start, the end and the
// times on the console; records nothing.
void Record_ALTERNATIE_Capture_Window();
// The open window's video play flags; 0 when closed.
long alternateCaptureWindowPlayFlags();
// The open window's preview size (0 x 0 when closed or before a picture).
NSSize alternateCaptureWindowPreviewSize();
// Closes the open window.
void Close_ALTERNATIE_Capture_Window();
// The grabber's set-up in the open window: failures are noted on the console; a failed start,
// alignment or preview ends it and the window stays without a preview.
void InitializeSequenceGrabber();
// Stops and releases the window's grabber and channels (when the window closes).
void Dispose_alternate_capture_window_1();
