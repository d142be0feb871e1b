// How scripts reach code buttons. Code windows belong to the main thread: the properties that
// scripts set (names, output, colours, opacity) go to copies of the buttons, one cache per code
// window and run, written back by the script manager when the whole run has finished; pressing a
// button, reading whether it is down and adding a label go to the live window on the main thread
// through the installed KQScriptCodeWindows; moving a script's own button waits for the end of
// the run.
#pragma once

#include "script_values.h"
#include "platform/cf/cf.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class script_data_threads_WX;

// The scriptable properties of one code button, copied on the main thread at the start of its
// use in a run, with the keys set since. Any thread, each access under the button's own lock.
class KQCachedCodeButton {
public:
    struct Properties {
        std::u16string primaryName;
        std::u16string secondaryName;
        std::u16string identifier;
        std::optional<KQScriptColour> backgroundNSColor;
        std::int32_t codeButtonType = 0;
        std::u16string output;
        std::optional<KQScriptColour> nameColor;
        std::optional<KQScriptColour> outputColor;
        float opacity = 1;
    };

    // source identifies the live button (never dereferenced here); the record is the button's.
    KQCachedCodeButton(const void* source, script_data_threads_WX* scriptData, Properties properties);

    bool isCodeButton(const void* button) const { return button == source_; }
    script_data_threads_WX* scriptData() const { return scriptData_.get(); }
    Properties properties() const;
    std::set<std::string> updatedKeys() const;
    // The changed properties and their keys; the keys are forgotten (main thread, at the end of a run).
    std::pair<Properties, std::set<std::string>> takeChanges();

    std::u16string primaryName() const;
    std::u16string identifier() const;
    std::u16string output() const;
    std::optional<KQScriptColour> backgroundNSColor() const;
    bool hasPrimaryName(std::u16string_view name) const;
    bool hasIdentifier(std::u16string_view identifier) const;
    // Texts and colours record their key on every call; the opacity only when it changes (a value
    // that is not a number always counts as a change).
    void setPrimaryName(std::u16string name);
    void setSecondaryName(std::u16string name);
    void setOutput(std::u16string output);
    void setBackgroundNSColor(const KQScriptColour& colour);
    void setNameColor(const KQScriptColour& colour);
    void setOutputColor(const KQScriptColour& colour);
    void setOpacity(float opacity);

private:
    template <typename Value>
    Value get(Value Properties::*field) const;
    template <typename Value>
    void set(Value Properties::*field, Value value, const char* key);

    const void* source_;
    CFRef<script_data_threads_WX*> scriptData_;
    mutable std::mutex lock_;
    Properties properties_;
    std::set<std::string> updatedKeys_;
};

// The cache of one code window for one run.
struct KQScriptCodeWindowData {
    std::u16string title;        // without extension or leading folders
    const void* window = nullptr;   // identifies the live window
    std::vector<std::unique_ptr<KQCachedCodeButton>> buttons;   // in the document's order

    KQCachedCodeButton* buttonWithName(std::u16string_view name) const;
    KQCachedCodeButton* buttonWithIdentifier(std::u16string_view identifier) const;
};

// The live code windows, answered on the main thread. A window title of null means: the window
// that holds the script's button, else the front code window.
class KQScriptCodeWindows {
public:
    virtual ~KQScriptCodeWindows() = default;
    virtual std::unique_ptr<KQScriptCodeWindowData> windowData(const script_data_threads_WX& run,
                                                               const std::u16string* title) = 0;
    // What identifies the window windowData(run, null) would copy (KQScriptCodeWindowData::window);
    // null when unknown.
    virtual const void* windowOf(const script_data_threads_WX&) { return nullptr; }
    // Writes the changed properties back to the buttons still in that window.
    virtual void apply(KQScriptCodeWindowData& data) = 0;
    // A null name is the script's own button.
    virtual void pushButton(const script_data_threads_WX& run, const std::u16string* name,
                            const std::u16string* title, bool down) = 0;
    virtual bool buttonState(const script_data_threads_WX& run, const std::u16string& name,
                             const std::u16string* title) = 0;
    virtual bool addLabel(const script_data_threads_WX& run, const std::u16string& label, const std::u16string& group,
                          const std::u16string& identifier) = 0;
    virtual void moveButton(const script_data_threads_WX& run, bool front) = 0;
    // Makes the message the output of the button of that name: in the code window with that title,
    // else in the front code window; without such a code window, in the legacy code windows (with
    // that title, or all of them).
    virtual void sendButtonMessage(const std::u16string* /*title*/, const std::u16string& /*button*/,
                                   const std::u16string& /*message*/)
    {
    }
};

// Installs the code windows (null: none; every access then finds nothing).
void setScriptCodeWindows(KQScriptCodeWindows* windows);
KQScriptCodeWindows* scriptCodeWindows();
