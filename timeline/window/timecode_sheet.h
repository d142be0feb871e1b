// The timecode sheet of a timeline window: the start timecode of the timeline's source movie as
// hours, minutes, seconds and frames (or hundredths of a second, after the timeline's setting),
// digits only. OK writes a timecode track with the new start into the movie and stores the movie;
// Cancel changes nothing. While the sheet is open the play-head line is almost transparent.
//
// Opened by TIMECODE__Change_Timeline_TimeCode (the time display's "Set TimeCode").
// The sheet's fields carry the tags kTimecodeHoursTag .. kTimecodeFramesPerSecondTag. Main thread.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/cf/types.h"

class Time_Line__;

inline constexpr NSInteger kTimecodeHoursTag = 1;
inline constexpr NSInteger kTimecodeMinutesTag = 2;
inline constexpr NSInteger kTimecodeSecondsTag = 3;
inline constexpr NSInteger kTimecodeFramesTag = 4;
inline constexpr NSInteger kTimecodeFramesPerSecondTag = 5;

struct TimecodeFields {
    SInt32 hours = 0;
    SInt32 minutes = 0;
    SInt32 seconds = 0;
    SInt32 fourth = 0;   // frames, or hundredths of a second
};

// The fields carried over: a fourth field of 100 or more adds its hundreds to the seconds, seconds
// of 60 or more whole minutes, minutes of 60 or more whole hours; hours wrap at 24; negatives are 0.
TimecodeFields Normalise_Timecode_Fields(TimecodeFields fields);
// The frames of a fourth field: the field itself when it counts frames, else its hundredths of a
// second at the frames per second, truncated.
SInt32 Timecode_Frames_of_Fourth_Field(SInt32 fourth, bool inFrames, SInt32 framesPerSecond);
// Whether a field may hold the text: digits only, at most limit of them.
bool Timecode_Field_Accepts(CFStringRef text, CFIndex limit);

// Opens the sheet on the timeline's window, its fields showing the source movie's start timecode. 0.
SInt32 TIMECODE__Change_Timeline_TimeCode(Time_Line__& timeline);
// The sheet, null when one is open already or the window cannot take a sheet.
NSWindow* TIMECODE__Create_Dialog_Change_Timeline_TimeCode(Time_Line__& timeline);
// Shows the source movie's start timecode in the sheet's fields: 0; -1 without a sheet or timecode
// track, -2 when the track has no time at 0, else the movie's error.
SInt32 TIMECODE__Sheet_Settings_Copy_TimeCode_To_Sheet(Time_Line__& timeline, NSWindow* sheet);

// Reads the sheet's fields and writes a timecode track with that start into the timeline's source
// movie. 0; -1 when either window is gone, the timeline has no source movie, or the movie's
// timecode settings have no frame duration. "Could not set TimeCode." when the movie ends without
// a timecode track or the track could not be written.
SInt32 TIMECODE__Apply_Timecode_settings_in_sheet_window_to_timeline__804(NSWindow* sheet, NSWindow* timelineWindow);

// A field of the sheet that keeps only what Timecode_Field_Accepts.
class Timecode_Field : public NSTextField {
public:
    Timecode_Field(NSRect frame, CFIndex limit);
    // Shows the text as the field's last accepted text.
    void setAcceptedText(CFStringRef text);
    void textDidChange() override;

private:
    CFIndex limit_;
    CFRef<CFStringRef> accepted_;
};

class Timecode_Sheet : public NSWindowController {
public:
    // Made for a timeline window, its fourth field counting frames or hundredths, with its window
    // loaded; released by OK and Cancel.
    Timecode_Sheet(NSWindow* timelineWindow, bool inFrames);

    // The sheet's controller, null for any other window.
    static Timecode_Sheet* of(const NSWindow* sheet);

    NSWindow* timelineWindow() const { return timelineWindow_; }
    Timecode_Field* field(NSInteger tag) const;

    void loadWindow() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    // Applies the fields, closes the sheet and stores the movie.
    void button_OK(NSObject* sender);
    void button_cancel(NSObject* sender);
    // Return or Enter in a field presses OK.
    void field_entered(NSObject* sender);

private:
    // Closes the sheet, forgets it in the timeline and brings the play-head line back.
    void end();

    NSWindow* timelineWindow_;   // not owned
    bool inFrames_;
};
