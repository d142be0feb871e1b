// The grabber capture window (window type 121): the older capture front end. A document window
// titled "Capture" with a ribbon of "End", "Capture", "Pause" and "Update", a battery gauge on
// machines that have one, the live picture of the chosen camera centred in a grey area at a scale
// of its size, and a status area below it where a recording shows its times and sizes. The
// recording itself runs in Start_Recording (grabber_recording.cpp) inside this window. The chosen
// camera and sound input are kept in the preferences files "Capture Video preferences" and
// "Capture Sound preferences", the window's place, scale and proportion in "Capture window
// position". One window at a time is in use; the rest of the program finds it by its type.
// Main thread.
#pragma once

#include "capture/older/frame_overlay.h"
#include "capture/older/grabber_package.h"
#include "capture/older/grabber_parts.h"
#include "core/index_list.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/media/capture/capture_preview.h"
#include "platform/media/capture/capture_session.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "core/window_object_type.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CapturePreviewView;
class PortDrawing;
class QTMovie;

// The pending ribbon command that clicks, keys and other computers leave for the recording loop.
enum : SInt32 { kGrabberNoCommand = 0, kGrabberResume = 2, kGrabberPause = 3, kGrabberUpdate = 4 };
// The ribbon buttons.
enum : SInt32 { kGrabberButtonEnd = 1, kGrabberButtonCapture = 2, kGrabberButtonPause = 3, kGrabberButtonUpdate = 4 };
// Why a recording stops: by the analyst (End, keys, menus, other computers) or by itself; none
// while it goes on.
enum class GrabberStopReason { none, user, diskFull, battery, failed, countdown };

// Posted as a grabber recording starts coding (g_CAPTURING set, its timeline the coding timeline of
// model/capture/recorder_state.h) and after it ended.
extern const CFStringRef kGrabberDidStartNotification;   // "GRABBER_didStart_notification"
extern const CFStringRef kGrabberDidStopNotification;    // "GRABBER_didStop_notification"

// While on, grabber windows opened from now on show their frames through the frame overlay
// instead of the preview. Off unless a developer sets it.
extern SInt32 g_MUNG_CAPTURE_MODE;

// The window's saved place: scale, rectangle (global) and proportion.
struct GrabberWindowPosition {
    double scale = 0.5;
    Rect rect{0, 0, 0, 0};
    double aspect = 0;
};
// Reads "Capture window position"; the defaults when it is missing.
GrabberWindowPosition GRABBER__Read_Window_Position();
void GRABBER__Write_Window_Position(const GrabberWindowPosition& position);

class Capture_VX2_class__ : public NSWindowDelegate {
public:
    Capture_VX2_class__();
    ~Capture_VX2_class__() override;
    Capture_VX2_class__(const Capture_VX2_class__&) = delete;
    Capture_VX2_class__& operator=(const Capture_VX2_class__&) = delete;

    void windowWillClose(NSWindow* window) override;
    // Never while it records.
    bool windowShouldClose(NSWindow* window) override;

    WindowRef window_ref = nullptr;
    GrabberPackage package_file_ref;      // the package of the current or last recording
    GrabberMovieParts movie_parts;
    std::string reference_movie;          // the joined movie of the last recording
    SInt32 update_request_count = 0;
    double average_data_rate_kbps = 0;
    UInt32 compressor_type = 0x61766331;  // the parts' video codec, 'avc1'
    SInt32 data_rate_problem = 0;
    Rect source_video_bounds{0, 0, 0, 0};
    double video_scale = 0.5;
    double video_aspect = 0;              // width / height forced on the picture; 0: its own
    double last_idle_time = 0;
    WindowRef recording_timeline_window = nullptr;
    RGBColor ribbon_colour{61054, 61054, 61054};
    SInt32 last_battery_percent = -1;
    SInt32 last_battery_charging = -1;
    UInt32 last_battery_tick = 0;
    SInt32 low_battery_blink_count = 0;
    SInt32 battery_too_low = 0;
    SInt32 full_screen = 0;
    MungDataRecord* pMungData = nullptr;  // the frame overlay in overlay mode, over the port rectangle
    std::string power_supplies = "/sys/class/power_supply";   // where the battery is read
    RGBColor content_colour{50000, 50000, 50000};
    SInt32 margin = 10;
    SInt32 status_area_height = 34;
    SInt32 video_width = 360;
    SInt32 video_height = 0;
    SInt32 minimum_window_width = 300;
    SInt32 ribbon_height = 56;
    SInt32 current_part_number = 0;
    UInt32 part_start_tick = 0;
    std::string quick_start_name;
    SInt32 pending_command = kGrabberNoCommand;
    INDEX_class buttons;                  // the ribbon buttons, owned

    // Makes the window (hidden) at the global content rectangle and registers it as type 121: a
    // titled document window, or a borderless one for full screen.
    bool Create_Window(const Rect& bounds, WindowClass windowClass = kDocumentWindowClass);

    // Writes the share file (older layout, version 2) of the recording into its package: the rows of
    // the linked timeline and the parts recorded so far. 0; -1 (nothing written) without the timeline
    // window or its timeline; -2 without a package.
    SInt32 TIMELINE_SHARE__Update_Shared_Capture_Data__v2_709();

    // Geometry, in the window's local coordinates.
    Rect Get_Rect_Ribbon() const;
    Rect Get_Content_Display_Rect() const;
    // Centred in the content above the status area; empty without a window.
    Rect Get_Rect_To_Show_Video() const;
    Rect Get_Battery_Rect() const;

    // The grabber: the chosen camera (and sound input) running with its preview in the video
    // rectangle. Failures are logged; the poll tries again every 3 s.
    SInt32 Initialize_Sequence_Grabber_VX2();
    void Dispose_Memory_for_Sequence_Grabber_Video_and_Sound_Channels();
    bool hasGrabber() const { return session_ != nullptr; }
    // One turn of idle time for a grabber that previews or records: its picture kept over the
    // video rectangle. Nothing while the grabber is stopped or absent.
    void Idle_Grabber();
    platform::media::CaptureSession* grabber() { return session_.get(); }
    // The camera's name, or " (video device not found)".
    std::string Get_Video_Capture_Card_Name_VX2() const;

    // Scale clamped to [0.125, 2]; a proportion outside [0.5, 3] becomes 1. -1 without a grabber;
    // 0 when nothing changed and force is 0.
    SInt32 Resize_Capture_Window_VX2(double scale, double aspect, long force);
    // Sizes the window around the ribbon, the picture, the margins and the status area.
    void Resize_Window_To_fit_desired_video_Width_and_Height();

    // Drawing. Mode -99 paints the picture area black with "Capturing with" and the camera name.
    void Draw_Content_(SInt32 mode = 0);
    void Draw_Ribbon();
    // Horizontal lines every 4 pixels over the ribbon, a shade darker than its colour.
    void Draw_Ribbon_Lines(const PortDrawing& drawing, const RGBColor& colour) const;
    // At most once a second unless forced; nothing without a battery.
    void Draw_Battery(bool force);
    void Update_Content();
    // The recording's status lines (grabber_recording.cpp draws them).
    void Draw_Status(const std::string& first, const std::string& second);

    void Initialise_Buttons();
    void Handle_Click_In_Content(Point where);
    // A click on a ribbon button; the number it chose, 0 for none.
    SInt32 Handle_Click_In_Ribbon(Point where);
    // The ribbon's buttons for a stopped, recording or paused window.
    void Set_Buttons_For_State(bool recording, bool paused);

    // Settings of the camera and the sound input, kept in the preferences files.
    SInt32 Save_Video_Settings();
    SInt32 Save_Sound_Settings();
    SInt32 Load_Video_Settings();
    SInt32 Load_Sound_Settings();
    // The settings dialogs: a list of the cameras (sound inputs) to choose from. 0; -1 without
    // the channel or when nothing is offered; cancelled stores nothing.
    SInt32 Do_Video_Settings();
    SInt32 Do_Sound_Settings();

    // The recording (grabber_recording.cpp): records parts into a new capture package while the
    // analyst codes into a new timeline, then joins them and links the movie to the timeline.
    // 0 after a recording or a refusal, 1 when the package panel was cancelled, -1 when there is
    // no grabber or nothing could be recorded.
    SInt32 Start_Recording();
    // Runs a pause requested through the pending command: 1 when resumed, 0 otherwise.
    SInt32 Handle_Pause_during_capture();
    // Appends the recorded parts to the index movie (a part that cannot be made into a movie is
    // left out, told when it holds more than 1 MB), gives it the joined movie's box of the video
    // rectangle and writes a backup reference movie of it into the package. 0; 1 when a part file
    // could not be read ("Could not open movie.", the other parts joined).
    SInt32 Combine_Saved_Movies_to_make_Index(QTMovie& index);

    std::string chosen_video_device;      // a device name; empty: the first camera
    std::string chosen_sound_device;      // a device name; empty: the camera's own sound

private:
    platform::media::CapturePreview preview_;   // outlives the session that feeds it
    std::unique_ptr<platform::media::CaptureSession> session_;
    CapturePreviewView* view_ = nullptr;
    std::atomic<MungDataRecord*> overlay_{nullptr};   // pMungData once the grabber's frames go to it
    NSWindow* host() const;
    void installOverlay();
    void placePreview();
    void sizeFromSource(SInt32 width, SInt32 height);
};

template <>
struct WindowObjectType<Capture_VX2_class__> : FullWindowType<CAPTURE_VX2_WINDOW> {};

// The front grabber window's object; null when none is open.
Capture_VX2_class__* GRABBER__Front_Window();
// The object of that window when it is a grabber window; null otherwise.
Capture_VX2_class__* grabberOfWindow(WindowRef window);

// The tab-separated edit list of the timeline of the window, kept up to date in the package of
// the grabber window's recording (Write_Capture_Edit_List): written when the Edit list interval
// ("Update_timeline_share_edit_list_every_x_seconds", 0 or less: never) has passed since the last
// update, never in the first 20 seconds of a recording; forced, at once. The last update is one
// time for the whole run. 0 when written or not due; -1 without the timeline window or a grabber
// window with a package.
SInt32 AUTO_UPDATE__DoMenu_Export_Edit_or_Data_List__v2_804(WindowRef timelineWindow, WindowRef captureWindow, SInt32 force);

// Set when a grabber window is made; the idler keeps it set while grabber windows are open.
extern SInt32 g_Capture_VX2_window_opened;
// Gives every grabber window's grabber its idle time, each at most every 0.015 s; nothing once the
// idler has found no grabber window open (until the next is made). Not re-entered.
void Idle_Sequence_Grabbers_VX2();

// Opens the window, or with start non-zero brings the open one forward and starts recording.
// The new window, or null (a recorder window exists, a capture runs, or one was already open).
WindowRef Create_new_Capture_Class_Window_or_Start_Capture__VX2(long start);
// The window without ribbon or margins, borderless and centred on the main screen, the picture at
// twice its size, fading in until Escape or Space is pressed, the window closes or the program
// quits. Closes the windowed one first and opens it again afterwards; the saved place keeps its
// scale and proportion. Nothing while a capture runs or while it is already open.
void Open_Capture_Class_Window_FULL_SCREEN();
// The Capture menu command: records in the open capture window, else opens the front end the
// Capture pane's "Capture_type" chooses (0 this window) and records.
void CAPTURE_HD__Create_new_Capture_Class_Window_from_Menu();
// The menu's picture sizes ("recommended size", "eigth size", "quarter size", "half size",
// "full size", and the three "..., 16 x 9"), compared without case or accents; -1 for another text
// or without a window.
SInt32 Resize_Capture_Window_VX2(const std::string& item);
// The picture sizes offered in a list; as Resize_Capture_Window_VX2 with the chosen one, -1 when
// cancelled.
SInt32 GRABBER__Choose_Picture_Size();
// Retries the grabber of every grabber window without one, at most every 3 s.
void Poll_and_Try_to_Initialise_Sequence_Grabbers_Now_and_Then();
// Deletes the stored settings and position; an open window closes and opens again with defaults,
// else the analyst is told.
void Clear_Video_and_Sound_Preferences();
// A device setting kept in the preferences file: the chosen device's name, stored whole. None when
// the file is missing.
SInt32 GRABBER__Save_Device_Setting(CFStringRef file, const std::string& device);
std::optional<std::string> GRABBER__Load_Device_Setting(CFStringRef file);
// Asks for one of the devices in a list; the chosen name, or nothing when cancelled.
std::optional<std::string> GRABBER__Choose_Device(const std::string& title, const std::vector<std::string>& names,
                                                  const std::string& current);
// The title of a recording's timeline: the movie name with long file names, else its first 24
// characters and " codes".
std::string GRABBER__Recording_Timeline_Title(const std::string& movieName, bool longNames);
// The timeline window a recording codes into, linked to the package's new movie and titled as
// above: it takes the place of the front timeline, which closes when it holds nothing; the code
// windows are made ready for the first part; then the windows used while recording come to front.
// Null when it cannot be made.
WindowRef Prepare_for_RECORD__windows_and_window_LAYERS(const GrabberPackage& package);
// The code windows for a recording. First part: the front floating dialog's kind of dialogs
// closes; every code window codes (capture coding when the Capture pane's "Capture_type" is above
// 0) with nothing selected or labelled, its auto-populating codes rows of the front timeline and
// its labels in that timeline's labels list; with "Capture_type" 0 their Code and Edit buttons are
// dimmed. Pause: every button goes up and the windows edit. Resume: the floating dialogs close
// again and the windows code afresh. Whether coding is allowed during capture is not asked here.
void Prepare_CODE_INPUT_windows_and_add_CODES_for_FIRST_RECORD();
void Prepare_CODE_INPUT_windows_for_PAUSE_during_CAPTURE();
void Prepare_CODE_INPUT_windows_for_RECORD_following_a_PAUSE_during_CAPTURING();
// Registers the window's kind (clicks, keys, ribbon).
void GRABBER__Register_Window_Kind();
// Tells why a recording stopped by itself, the disk-full message with the volume's name and, in
// English, the count-down's with the time of day it stopped ("HH:MM:SS"); nothing for a stop by
// the analyst.
void GRABBER__Tell_Stop_Reason(GrabberStopReason reason, const std::string& volumeName, const std::string& stopTime);

// Starts a recording at once into the quick-start folder under the name (null: "movie" and the
// date) in this window, with send non-zero telling the other computers to record first. When the
// recorder windows are in use a recorder window records instead, and tells them itself; one given
// a name but no quick-capture folder starts nothing. 0.
SInt32 CAPTURE__Quick_start(long send, CFStringRef name);
// Ends the running recording (End), with send non-zero telling the other computers first. 0.
SInt32 CAPTURE__Quick_Stop(long send);
// Pauses (resumes) the recorder windows when they are the front end and no grabber recording
// runs; otherwise asks the front grabber window's recording. 0; -1 without a grabber window.
SInt32 CAPTURE__Pause_front_Capture_Window();
SInt32 CAPTURE__Resume_front_Capture_Window();
// Tells the other computers to pause (resume) their recording. 0.
SInt32 CAPTURE__Send_PAUSE_communication_to_other_computers();
SInt32 CAPTURE__Send_RESUME_communication_to_other_computers();
// Pauses a running recording, or resumes a paused one, telling the other computers first. 0.
SInt32 CAPTURE__Signal_front_Capture_Window_to_PAUSE_or_RESUME();
// Closes the current part and goes on in a new one, with send non-zero telling the other
// computers; -1 when not recording or paused.
SInt32 CAPTURE__Signal_front_Capture_Window_to_UPDATE(long send);
// Every key during a grabber recording (the character and classic modifiers; the key code is the
// current event's). Escape that lifts the front code window's buttons goes no further. A movie key
// for the key-stroke window goes to the movie keys, and ends here when they took it. Then the code
// windows' keys get it, and the key-stroke window (the window imitating a modal dialog, when one
// does) when it is a floating dialog or a timeline window. Then with Command: "w" closes the front
// window when that is allowed, "." and "/" stop, "k" pauses or resumes, "o" opens a document, "p"
// prints, "u" starts a new part, "z" undoes; Command-Shift "," and "." make the front movie smaller
// and larger; Control-"=" opens the code-note entry. 1 when one of these took the key, the movie
// keys' answer, else 0. Nothing (0) while no recording runs.
SInt32 Do_Key_Down_while_Capturing(UInt8 character, UInt32 modifiers);

// Capture-time operations.
// The video (sound) settings dialog of the grabber window, opened first when none is open. 0; the
// sound dialog answers 1 when no window could be opened.
SInt32 DoMenu_Video_Settings_Dialog();
SInt32 DoMenu_Sound_Settings_Dialog();
// The front grabber window's battery gauge, redrawn at most once a second (the argument is not
// used); a recording reads from it whether the battery is too low to go on.
void Draw_Battery_Level_Now_and_then(long);
bool CAPTURING_and_NOT_PAUSED();
bool Capturing_and_Paused();
// Doubles (delta > 0) or halves (delta < 0) the front grabber window's picture scale; 0 keeps it.
void Reduce_increase_Capture_window_size(long delta);
// "captured movie part " and the part number, at least four digits.
std::string Make_Part_File_Name(SInt32 part);
// Whole kilobytes of the bytes, in megabytes.
double MB_from_wide_Bytes(UInt64 bytes);
// Starts a recording in the front grabber window, opening one when none is open.
void Auto_Start_Up_capturing_Movie();
// A press while a grabber recording runs (the current event): in the content of the Carbon window
// under it (overlays aside) the window's port becomes current, a double click is noted and the
// window framework takes the click; 1 then. Title bars, grow boxes and close boxes belong to the window
// manager here, whose close requests follow CAPTURE__Close_Window_if_Allowed_during_capture. 0
// without such a window or outside its content.
SInt32 Handle_MouseDown_during_Capturing();
// Whether a window may close while a grabber recording runs: never the grabber window, a legacy
// code window or the timeline being recorded into, and no timeline while no grabber window is
// open; other windows may.
bool CAPTURE__Close_Window_if_Allowed_during_capture(WindowRef window);
