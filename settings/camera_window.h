// The camera window of the control-system mode: the camera number that the control-system packets
// carry, kept in memory for the run and written to the user default "Camera" when changed. One
// window at a time, its frame remembered. Main thread.
#pragma once

#include "platform/cf/string.h"

class NSWindow;

// Opens the camera window, or brings it to front; 0.
SInt32 COMM__Camera_control_window();
// The open camera window; null when closed.
NSWindow* COMM__camera_window_if_open();
// Takes the number typed into the window as the camera; false (the current number shown again)
// when the text is not a whole number from 1 to 255.
bool COMM__take_camera_number(CFStringRef text);
