// The prompt service: message windows and alerts, answered by the button the user chose. The
// program shows the toolkit's modal message box; tests install ScriptedPrompts, so that no test
// blocks on a modal dialog. Panels and alerts may carry an accessory view: a few controls of our
// own shown with them, whose values come back with the answer. The toolkit's open and save panels
// start in the folder requested; without one, in the folder that the last closed panel showed (the
// user default "NSNavLastRootDirectory"), else in the Documents folder, else in the home folder.
// Main thread only.
#pragma once

#include "platform/cf/string.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class NSWindow;

struct CGContext;

namespace platform {

// The user default holding the folder that the last closed panel showed, shared by every panel.
CFStringRef lastPanelFolderKey();

enum class AlertStyle { warning, informational, critical };

// One control of an accessory view.
struct AccessoryControl {
    // note: its text, wrapped, read only; button: runs action when pressed, the panel staying open
    enum class Kind { popUp, radioGroup, checkBox, textField, note, button };
    Kind kind = Kind::checkBox;
    std::string label;                    // shown before a pop-up, radio group or text field; a check box's or button's title
    std::vector<std::string> items;       // the entries of a pop-up or radio group
    int choice = 0;                       // the chosen entry; a check box: 1 ticked, 0 not
    std::string text;                     // a text field's text
    std::size_t maxBytes = 0;             // a text field's limit in UTF-8 bytes; 0: none
    std::vector<std::string> extensions;  // a save panel's required extension (no dot) while the entry of that
                                          // index is chosen; empty: the control leaves the extension alone
    int enabledBy = -1;                   // another control's index: this one is enabled only while
    int enabledByChoice = 0;              // that control's choice is enabledByChoice
    bool enabled = true;                  // false: never enabled
    std::function<void()> action;         // a button's; in a scripted answer, choice is how often it is pressed
    bool enabledIn(const std::vector<AccessoryControl>& view) const;
};

// The controls, shown one under the other; in an answer, with the values the user left in them.
using AccessoryView = std::vector<AccessoryControl>;

// The longest start of the UTF-8 text that has at most maxBytes bytes and ends on a character
// boundary.
std::string Utf8Prefix(std::string_view text, std::size_t maxBytes);
// The view's values as a user can leave them: text fields cut to their limits, choices inside
// their entries.
AccessoryView BoundedAccessory(AccessoryView view);
// The shown controls with the choices and texts of the values (by position), bounded.
AccessoryView AnsweredAccessory(AccessoryView shown, const AccessoryView& values);

struct Alert {
    std::string messageText;              // UTF-8, as every text here
    std::string informativeText;          // shown below the message; may be empty
    std::vector<std::string> buttons;     // at most three are shown; the first is the default; none gives "OK"
    AlertStyle style = AlertStyle::warning;
    AccessoryView accessory{};            // shown below the texts; answered by runAlertWithAccessory
};

struct AlertAnswer {
    int button = 0;                       // as runAlert answers
    AccessoryView accessory{};            // the alert's controls with the user's values
};

// What a panel tells its owner's event procedure while it runs, in the numbering of the older file
// dialogs, with the means to act on it. A panel with an event procedure shows a custom area below
// its accessory, whose size the procedure sets on the customise message and into which it may draw
// on any message.
struct PanelCallback {
    enum Message : int { event = 0, customise = 1, start = 2, adjustArea = 4, newLocation = 5, selection = 7, formatChoice = 8 };
    enum Event : int { none = 0, mouseUp = 2, update = 6 };
    // customise once as the panel is made; start as it is first shown; newLocation when it shows
    // another folder, selection when another item is chosen, formatChoice when an accessory pop-up
    // or radio group is chosen in, adjustArea when the custom area changes its width; event for a
    // mouse-up in the panel, an update when it comes to the front, and none every second.
    Message message = event;
    Event what = none;
    UInt32 when = 0;                  // the event's ticks
    int x = 0;                        // a mouse-up's global point, top left origin
    int y = 0;
    UInt16 modifiers = 0;             // the event's classic modifier bits
    bool frontWindow = false;         // the panel is the active window
    // The custom area in the panel's area coordinates (y down; the top the panel leaves above it
    // belongs to the gap before the area): customise proposes 0, 0, 0, 0 and takes what the
    // procedure leaves, its right edge being the least width; later messages carry the width shown.
    int areaTop = 0;
    int areaLeft = 0;
    int areaBottom = 0;
    int areaRight = 0;
    // The area's drawing (origin bottom left, y up, areaBottom high), kept between messages; null
    // on the customise message.
    CGContext* context = nullptr;
    std::string folder;               // POSIX path of the folder shown; "" when the panel has none
    std::vector<AccessoryControl> accessory;   // the accessory's current values
    int chosenControl = -1;           // formatChoice: the index of the control chosen in
    int controlUnderMouse = 0;        // the accessory control (from 1) under the mouse; 0 for none
    // Start only: the save panel's name field drops the required extension (added back on saving);
    // the panel's confirming button fits its title and the other stands the gap to its left.
    std::function<void()> hideExtension;
    std::function<void(int gap)> layOutButtons;
};
using PanelEventProc = std::function<void(PanelCallback& callback)>;

// A save panel: the user names a file to be written.
struct SavePanelRequest {
    std::string title;
    std::string message;                  // shown with the name field; may be empty
    std::string proposedName;             // the name offered
    std::string prompt;                   // the confirming button's title; empty: the toolkit's
    std::string directory;                // POSIX path of the folder shown first; empty: the last folder shown
    std::string requiredExtension;        // without its dot; added to a chosen name that lacks it; empty: none
    std::string checkboxTitle;            // an accessory checkbox when not empty
    bool checkboxEnabled = true;
    bool checkboxState = false;           // its state when the panel opens
    AccessoryView accessory{};            // shown below the files
    PanelEventProc eventProc{};           // when set, called as PanelCallback tells, with the custom area
    // Called with the name field's text each time the user edits it; may be empty.
    std::function<void(const std::string& name)> nameEdited{};
};

struct SavePanelAnswer {
    bool confirmed = false;               // false: cancelled
    std::string path;                     // POSIX path of the chosen file (it may not exist yet)
    bool checkboxState = false;
    AccessoryView accessory{};            // the request's controls with the user's values
    std::string directory;                // POSIX path of the folder shown when the panel closed
    std::vector<std::string> typedNames{};  // a scripted answer: the name field's texts as they are typed, in turn
    bool extensionHidden = false;         // the name was given without the extension that the panel added
};

// An open panel: the user chooses one existing file (several with allowsMultipleSelection; or, with
// chooseFolder, one folder, and may make new folders).
struct OpenPanelRequest {
    std::string title;
    std::string message;                  // shown above the files; may be empty
    std::string directory;                // POSIX path of the folder shown first; empty: the last folder shown
    bool chooseFolder = false;
    std::string prompt;                   // the confirming button's title; empty: the toolkit's
    AccessoryView accessory{};            // shown below the files
    bool showsHiddenFiles = false;        // names starting with "." are listed too
    bool packagesAsFolders = false;       // a package folder is entered instead of chosen
    bool allowsMultipleSelection = false; // several files may be chosen at once
    std::vector<std::string> allowedExtensions;   // without dots; only such files are offered; empty: every file
    PanelEventProc eventProc{};           // as a save panel's
    bool allowedExtensionFolders = false; // a folder of an allowed extension is chosen as one item, as a file is
};

struct OpenPanelAnswer {
    bool confirmed = false;               // false: cancelled
    std::string path;                     // POSIX path of the chosen file (the first of several)
    AccessoryView accessory{};            // the request's controls with the user's values
    std::string directory;                // POSIX path of the folder shown when the panel closed
    std::vector<std::string> paths;       // every chosen file, in the panel's order; path alone when empty
};

class PromptService {
public:
    virtual ~PromptService() = default;
    // Runs the save panel and waits for the answer. A service that shows no panels answers
    // cancelled.
    virtual SavePanelAnswer runSavePanel(const SavePanelRequest& request) { return {}; }
    // Runs the open panel and waits for the answer. A service that shows no panels answers
    // cancelled.
    virtual OpenPanelAnswer runOpenPanel(const OpenPanelRequest& request) { return {}; }
    // Shows the open panel and returns at once, the program going on meanwhile; answered gets the
    // answer once, from the main run loop, when the panel closes. A service that shows no such
    // panels answers as runOpenPanel does, at once.
    virtual void beginOpenPanel(const OpenPanelRequest& request, std::function<void(const OpenPanelAnswer& answer)> answered)
    {
        answered(runOpenPanel(request));
    }
    // Shows the alert and waits for the answer: the index of the chosen button in alert.buttons
    // (0 when the alert has no buttons). Closing the alert without a button chooses the button
    // titled "Cancel", else the last button; so does the application terminating meanwhile.
    virtual int runAlert(const Alert& alert) = 0;
    // The alert with its accessory view: the button and the controls' values.
    virtual AlertAnswer runAlertWithAccessory(const Alert& alert) { return {runAlert(alert), alert.accessory}; }
    // Shows the alert as a sheet over the parent window and returns at once: the window takes no
    // input until a button is pressed, then answered gets the button as runAlert answers (also when
    // the sheet is closed without one). A sheet over a window that goes first is never answered.
    // Without a shown parent, and in a service that shows no sheets, it is runAlert's answer, at once.
    virtual void beginSheet(const Alert& alert, const NSWindow* parent, std::function<void(int button)> answered)
    {
        answered(runAlert(alert));
    }
    // Shows the alert without waiting for an answer and without taking the keyboard, until
    // endNotice with the number answered here or until the user presses one of its buttons. A
    // service that shows no notices answers 0.
    virtual int beginNotice(const Alert& alert) { return 0; }
    // Closes the notice if it is still shown; 0 and unknown numbers are ignored.
    virtual void endNotice(int notice) {}
};

// The process-wide prompt service; the toolkit's unless a test installed another.
PromptService& prompts();
// Installs a prompt service (null restores the toolkit's). The caller keeps ownership.
void setPrompts(PromptService* replacement);
// The toolkit's prompt service, whatever is installed.
PromptService& systemPrompts();

// Answers alerts from a queue and records every alert it was shown. An alert with no queued
// answer is unexpected: it is answered with the first button and recorded as such. An accessory
// view is answered with the choices and texts of the scripted values, bounded by the shown
// controls as a user could leave them; controls without scripted values keep the request's.
// Panels are answered likewise; an answer without a folder keeps the folder the request showed.
class ScriptedPrompts : public PromptService {
public:
    struct Shown {
        Alert alert;
        int answer;
        bool expected;
    };

    struct ShownPanel {
        SavePanelRequest request;
        SavePanelAnswer answer;
        bool expected;
    };

    void queueAnswer(int button) { answers_.push_back(button); }
    int runAlert(const Alert& alert) override;
    // The values of the next alert with an accessory view, after its button was queued.
    void queueAccessoryValues(AccessoryView values) { accessoryAnswers_.push_back(std::move(values)); }
    AlertAnswer runAlertWithAccessory(const Alert& alert) override;
    // Save panels are answered from their own queue; one with no queued answer is cancelled and
    // recorded as unexpected.
    void queueSavePanelAnswer(SavePanelAnswer answer) { panelAnswers_.push_back(std::move(answer)); }
    SavePanelAnswer runSavePanel(const SavePanelRequest& request) override;
    const std::vector<ShownPanel>& shownPanels() const { return shownPanels_; }
    // Open panels likewise, from a third queue.
    struct ShownOpenPanel {
        OpenPanelRequest request;
        OpenPanelAnswer answer;
        bool expected;
    };
    void queueOpenPanelAnswer(OpenPanelAnswer answer) { openPanelAnswers_.push_back(std::move(answer)); }
    OpenPanelAnswer runOpenPanel(const OpenPanelRequest& request) override;
    const std::vector<ShownOpenPanel>& shownOpenPanels() const { return shownOpenPanels_; }

    const std::vector<Shown>& shown() const { return shown_; }
    // Notices are recorded as they begin; the ones not ended yet stay open.
    int beginNotice(const Alert& alert) override;
    void endNotice(int notice) override;
    const std::vector<Alert>& notices() const { return notices_; }
    std::size_t openNoticeCount() const { return openNotices_.size(); }
    // Unexpected alerts and panels.
    int unexpectedCount() const;
    std::size_t pendingAnswers() const { return answers_.size() + panelAnswers_.size() + openPanelAnswers_.size(); }
    void reset();

private:
    std::deque<int> answers_;
    std::deque<AccessoryView> accessoryAnswers_;
    std::vector<Shown> shown_;
    std::deque<SavePanelAnswer> panelAnswers_;
    std::vector<ShownPanel> shownPanels_;
    std::deque<OpenPanelAnswer> openPanelAnswers_;
    std::vector<ShownOpenPanel> shownOpenPanels_;
    std::vector<Alert> notices_;
    std::vector<int> openNotices_;
};

}  // namespace platform
