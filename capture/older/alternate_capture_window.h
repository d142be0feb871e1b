// The alternate capture window (window type 103): a developer preview of the first camera at half
// its picture size. Its record command only notes timings on the console. One at a time.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/toolbox/types.h"

#include <string>

// Notes a failed capture call on the console ("-ERROR- code text"); nothing for 0.
void CheckError(OSErr code, const std::string& text);
// The window's picture: half the camera's.
NSSize alternateCaptureWindowSize(NSSize source);

// Opens the window with the first camera's preview; nothing while it is open. 0.
SInt32 Open_ALTERNATIE_Capture_Window();
// Notes the start and end of a recording and its time on the console; records nothing.
void Record_ALTERNATIE_Capture_Window();
// The open window's preview size (0 x 0 when closed or before a picture).
NSSize alternateCaptureWindowPreviewSize();
// Closes the open window.
void Close_ALTERNATIE_Capture_Window();
