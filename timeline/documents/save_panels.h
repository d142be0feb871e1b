// The save panels: the modal run that every one of them goes through, which asks again while the
// chosen name holds a character that file names may not have, and the generic panel. The movie
// save panel is documents/movie_save_panel.h. Main thread.
#pragma once

#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <string>

class File_Reference__;
class NSWindow;
struct FSRef;

// Runs the panel with the proposed name (null keeps the panel's) until it is cancelled or confirmed
// with an acceptable name; each refused name is told to the user, and the panel opens again on it,
// in the folder and with the accessory values the user left. 1 confirmed, 0 cancelled; *answer
// (may be null) is the panel's last answer.
SInt32 KQSaveRunModal(platform::SavePanelRequest& panel, CFStringRef proposedName,
                      platform::SavePanelAnswer* answer = nullptr);

// The generic save panel: name, title, message and required file type (each but the name may be
// null). The chosen path, or empty when cancelled; *confirmed (may be null) is 1 only with a path.
std::string FILE__SAVE_PANEL__Generic__1103(CFStringRef name, CFStringRef title, CFStringRef message,
                                            CFStringRef fileType, SInt32* confirmed);

// The save panel of a package: the generic panel with the name, title and message (UTF-8), its
// extension the given one without any ".". *reference (when given) is filled with the chosen item, its
// `replacing` set when something is there already. Nothing on disk is touched: the package save
// writes the new package beside an existing one and switches the two, so a failed write keeps it;
// *package is then that existing package (zero otherwise). *flag is 1. 0 when a package was
// chosen; -1 when the panel was cancelled.
SInt32 Nav_Serv__Create_Folder_Package_V2(ConstStr255Param name, ConstStr255Param title, ConstStr255Param message,
                                          FSRef* package, SInt32* flag, ConstStr255Param extension,
                                          File_Reference__* reference);

// Gives the panel the title, message and required file type (each may be null), then runs it with
// the proposed name as KQSaveRunModal does. The chosen path, or empty when cancelled; *confirmed
// (may be null) is 1 only with a path; *answer (may be null) is the panel's last answer.
std::string KQRunSavePanel(platform::SavePanelRequest& panel, CFStringRef name, CFStringRef title, CFStringRef message,
                           CFStringRef fileType, SInt32* confirmed, platform::SavePanelAnswer* answer = nullptr);

// The accessory of the timeline save panel: one check box, ticked to save without the links to the
// timeline and movie files.
class KQSaveAsTimelineAccessory {
public:
    // Without a check box when withCheckBox is false.
    explicit KQSaveAsTimelineAccessory(bool withCheckBox = true) : hasCheckBox_(withCheckBox) {}
    void set_saveWithLinkToMovie(SInt32 state) { state_ = state ? 1 : 0; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The check box state; -1 when there is no check box.
    SInt32 get_saveWithLinkToMovie() const { return hasCheckBox_ ? state_ : -1; }
    // Puts the check box on the panel; takes its state back from the panel's answer.
    void addTo(platform::SavePanelRequest& panel) const;
    void takeFrom(const platform::SavePanelAnswer& answer);

private:
    bool hasCheckBox_;
    bool enabled_ = true;
    SInt32 state_ = 0;
};

// The timeline save panel of the timeline window: opens in the timeline's folder with the
// accessory, unticked, and disabled when the timeline has no linked movie file. As KQRunSavePanel;
// *linkChoice (may be null) is the accessory's state, also after a cancel.
std::string FILE__SAVE_PANEL__Timeline__1107(NSWindow* window, CFStringRef name, CFStringRef title, CFStringRef message,
                                             CFStringRef fileType, SInt32* confirmed, SInt32* linkChoice,
                                             const KQSaveAsTimelineAccessory& accessory = KQSaveAsTimelineAccessory());
