// The process-wide sequence grabber of the oldest capture window: the grabber, its video and sound
// channels, the settings of both channels kept in the preferences files "GZ Prefs Video 4 old" and
// "GZ Prefs Sound 4 old", the preferred video standard, the name and family of the capture card,
// and the throttled idler that windows call while a capture runs. Failed grabber calls are noted
// on the diagnostic console. Main thread.
#pragma once

#include "platform/media/capture/sequence_grabber.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <optional>
#include <string>

extern ComponentInstance theSequenceGrabber;
extern SGChannel g_VideoChannel;
extern SGChannel g_soundChannel;
extern WindowRef g_theCaptureWindowPtr;
extern std::optional<GrabberUserData> g_user_data_Video;
extern std::optional<GrabberUserData> g_user_data_Sound;
extern SInt32 g_VIDEO_card_Type;
extern SInt32 sg_Initializing_Error_capture_Window;
extern SInt32 g_Dont_allow_theSG_any_time;
// Failed idles counted while events were handled.
extern SInt32 g_Idle_error;

// ---- The oldest window's grabber ----

// Opens and initialises a grabber showing in the window: null on failure (then
// sg_Initializing_Error_capture_Window is 1).
ComponentInstance Make_Sequence_Grabber(WindowRef window);
// The video channel with the bounds and usage 7, and the sound channel with usage 7; each null
// when it cannot be made.
void Make_Grab_Channels(ComponentInstance grabber, SGChannel* video, SGChannel* sound, const Rect& bounds);
// Stops and releases the grabber and its channels and clears the three globals.
void FinishUp_Sequence_Grabber();
// Opens a window-less grabber with both channels for a question: 0; 1 when a grabber or channel
// is already open or it cannot be initialised.
SInt32 Temp_Initialise_Sequence_Grabber_and_Channels();

// SGIdle at most every 5 ms (a failure beeps), then one event unless the recording is breaking out
// (g_break_out_of_capturing); does nothing (0) without grabber and both channels or while
// g_Dont_allow_theSG_any_time is set. The label names the caller.
[[nodiscard]] OSErr do_SGIdle(ConstStr255Param label);
// The same up to count times; a failure ends it with that result, the break flag with 0.
[[nodiscard]] OSErr do_SGIdle(long count);
[[nodiscard]] OSErr SGIdle_sparingly(ComponentInstance grabber);

// ---- Settings, standard and card ----

// Restore the saved settings of the video (sound) channel; nothing while Option, Shift and Control
// are held or without the channel.
void Get_Card_Video_Description_From_Disk();
void Get_Card_Sound_Description_From_Disk();
// Saves the video channel's settings with its compressor type; only with grabber, video channel
// and an open oldest capture window.
void Save_Video_Settings();
// Reads the digitizer's flags and, unless keepStandard is non-zero, makes the preferred video
// standard follow them.
void Check_Video_Component_and_Preferences_PAL_NTSC_Settings(long keepStandard);
// The capture card's name, " (video device not found)" without one.
void Get_Video_Capture_Card_Name(std::string& name);
void Get_Video_Capture_Card_Name(std::string& name, OSType* compressorType, long* other, bool restoreSettings);
// The card family of the name: the last of "TARGA" 2, "miro" 1, "Media" 3, "Component Video" 4,
// "Apple Component Video - YUV" 5, "Apple DV" 6, "D1 Desktop™ 422 Uncompressed" 7 found; 0 for none.
SInt32 Set_Video_Card_Type(const std::string& name);
SInt32 Set_Video_Card_Type();
