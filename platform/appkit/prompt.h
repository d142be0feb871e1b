// The prompt service: message windows and alerts, answered by the button the user chose. The
// program shows the toolkit's modal message box; tests install ScriptedPrompts, so that no test
// blocks on a modal dialog. Main thread only.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class AlertStyle { warning, informational, critical };

struct Alert {
    std::string messageText;              // UTF-8, as every text here
    std::string informativeText;          // shown below the message; may be empty
    std::vector<std::string> buttons;     // at most three are shown; the first is the default; none gives "OK"
    AlertStyle style = AlertStyle::warning;
};

// A save panel: the user names a file to be written.
struct SavePanelRequest {
    std::string title;
    std::string message;                  // shown with the name field; may be empty
    std::string proposedName;             // the name offered
    std::string directory;                // POSIX path of the folder shown first; empty: the toolkit's choice
    std::string requiredExtension;        // without its dot; added to a chosen name that lacks it; empty: none
    std::string checkboxTitle;            // an accessory checkbox when not empty
    bool checkboxEnabled = true;
    bool checkboxState = false;           // its state when the panel opens
};

struct SavePanelAnswer {
    bool confirmed = false;               // false: cancelled
    std::string path;                     // POSIX path of the chosen file (it may not exist yet)
    bool checkboxState = false;
};

// An open panel: the user chooses one existing file (or, with chooseFolder, one folder, and may
// make new folders).
struct OpenPanelRequest {
    std::string title;
    std::string message;                  // shown above the files; may be empty
    std::string directory;                // POSIX path of the folder shown first; empty: the toolkit's choice
    bool chooseFolder = false;
    std::string prompt;                   // the confirming button's title; empty: the toolkit's
};

struct OpenPanelAnswer {
    bool confirmed = false;               // false: cancelled
    std::string path;                     // POSIX path of the chosen file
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
    // Shows the alert and waits for the answer: the index of the chosen button in alert.buttons
    // (0 when the alert has no buttons). Closing the alert without a button chooses the button
    // titled "Cancel", else the last button; so does the application terminating meanwhile.
    virtual int runAlert(const Alert& alert) = 0;
};

// The process-wide prompt service; the toolkit's unless a test installed another.
PromptService& prompts();
// Installs a prompt service (null restores the toolkit's). The caller keeps ownership.
void setPrompts(PromptService* replacement);
// The toolkit's prompt service, whatever is installed.
PromptService& systemPrompts();

// Answers alerts from a queue and records every alert it was shown. An alert with no queued
// answer is unexpected: it is answered with the first button and recorded as such.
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
    // Unexpected alerts and panels.
    int unexpectedCount() const;
    std::size_t pendingAnswers() const { return answers_.size() + panelAnswers_.size() + openPanelAnswers_.size(); }
    void reset();

private:
    std::deque<int> answers_;
    std::vector<Shown> shown_;
    std::deque<SavePanelAnswer> panelAnswers_;
    std::vector<ShownPanel> shownPanels_;
    std::deque<OpenPanelAnswer> openPanelAnswers_;
    std::vector<ShownOpenPanel> shownOpenPanels_;
};

}  // namespace platform
