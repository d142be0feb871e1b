// Final Cut XML: the selected instances of a timeline written as an xmeml (version 4) interchange
// file over the timeline's movie, either one clip per instance or one clip of the whole movie with
// one marker per instance. Times are whole frames at the movie's measured frame rate, cut towards
// zero. The file is UTF-8, written whole to a temporary name and renamed into place. Failures come
// back as errors of KQErrorDomain with translated texts. Main thread.
#pragma once

#include "platform/cf/error.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/cf/url.h"

#include <string>
#include <vector>

class Time_Line__;
class Timeline_XB;

enum FinalCutExportMode_XB : SInt32 {
    kFinalCutExportModeClips = 0,
    kFinalCutExportModeMarkers = 1,
};

// The user default that keeps the last export mode (an integer).
extern const CFStringRef kFinalCutLastExportModeKey;

// The frame rate of a timeline's movie, with the time base and NTSC flag an editor expects.
class MovieRateInfo_XB {
public:
    // From the first video track of the timeline's movie; false without a timeline, a movie or a
    // measurable frame rate.
    bool f_guessInfoForTimeline(Timeline_XB* timeline);

    UInt32 p_timebase() const { return m_timebase; }
    bool p_isNTSC() const { return m_isNTSC; }
    double p_framesPerSecond() const { return m_framesPerSecond; }

private:
    UInt32 m_timebase = 0;
    bool m_isNTSC = false;
    double m_framesPerSecond = 0;
};

class FinalCutExporter_XB {
public:
    SInt32 p_exportMode = kFinalCutExportModeMarkers;

    // Writes the file; false with *error set (when error is not null) on failure.
    bool f_exportTimeline_toURL_error(Time_Line__* timeline, CFURLRef exportURL, NSError** error);
    // The document text, UTF-8; empty with *error set on failure.
    std::string prv_makeXmlForTimeline_error(Time_Line__* timeline, NSError** error);
};

// The mode chooser of the save panel.
struct FinalCutExportModeEntry {
    CFRef<CFStringRef> text;   // translated
    SInt32 enumValue;
};

class FinalCutExporterController_XB {
public:
    static const char* nibName() { return "FinalCutExporterSavePanelAccessoryView_XB"; }

    SInt32 p_exportMode = kFinalCutExportModeClips;

    // The whole command: timeline, file, export, then the success alert or the error.
    void f_runExport();
    // Markers first, then clips.
    std::vector<FinalCutExportModeEntry> prv_exportModes() const;

    // The front timeline's model, or null with the error why it cannot be exported.
    Time_Line__* prv_getTimelineToExport(NSError** error);
    // The chosen file, or null: cancelled (the Cocoa user-cancelled error) or an unhandled answer.
    CFRef<CFURLRef> prv_getURLToExportTo(Time_Line__* timeline, NSError** error);
    bool prv_runExportWithError(NSError** error);
    void prv_showSuccessMessage();
    void prv_showError(NSError* error);
};

// "Final Cut XML...".
void FinalCutProExport2_XB();
