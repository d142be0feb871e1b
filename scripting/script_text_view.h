// NSTextView_script_WX: the text view of every script editor. It numbers the lines and shows the
// first error of its record's last run after every run of all scripts: the error's line in a
// light red, the failing token in red, underlined, in white, with the message and the usage as
// its tool tip and, when clicked, in a dark panel below the line (error_view). Any edit removes the highlighting and the record's
// errors until the next run; once typing pauses, the record's script is checked once. Its context
// menu adds "Documentation" (the help of the selected command word, while a text is selected;
// also an Option-double-click on the word, shown in a balloon below it: help_view), "Use regular expression" (checked while the record's
// names are expressions) and "Execute" (runs all scripts); Escape completes command forms. Main
// thread only.
#pragma once

#include "script_record.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event_monitor.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/services/timer.h"

#include <functional>
#include <optional>
#include <vector>

// The error line's colour: red 1, green 208/255, blue 192/255.
inline constexpr float KQScriptEditorLineErrorColorRed = 1.0F;
inline constexpr float KQScriptEditorLineErrorColorGreen = 208.0F / 255;
inline constexpr float KQScriptEditorLineErrorColorBlue = 192.0F / 255;

// Where an error shows in a text: its whole line (with the terminator) and its token. A length
// of 0 or a start past the text runs the token from the line's start to the end of the text; a
// token is cut at the end of the text. None when the text has no such line.
struct KQScriptErrorRanges {
    CFRange line;
    CFRange token;
};
std::optional<KQScriptErrorRanges> scriptErrorRanges(std::u16string_view text, const KQScriptError& error);

// The help of a command word: "Format:", its formats, "Desription:" and its description, for the
// first command (ignoring case) that serves the language kind; "Unknown command" otherwise.
std::u16string scriptHelpText(std::u16string_view word, std::int32_t languageKind);

// Completion: the range that the Escape key completes with the caret (or selection) there, and
// the command forms, of the language kind, that begin with a text ignoring case (all for none).
// The range reaches back over letters, digits, blanks and "_(),[]" and starts at the first word
// from which the rest is the beginning of a command form, so that one completion can cover
// several words.
CFRange scriptCompletionRange(std::u16string_view text, CFRange selection, std::int32_t languageKind);
std::vector<std::u16string> scriptCompletions(std::u16string_view partial, std::int32_t languageKind);

class NSView_help_WX;
class NSView_overlay_WX;

class NSTextView_script_WX : public NSTextView {
public:
    // The pause in typing after which the record's script is checked.
    static constexpr double kScriptCheckDelay = 0.5;

    explicit NSTextView_script_WX(NSRect frame);
    ~NSTextView_script_WX() override;

    // The record the view shows the errors of (null: none); the text is set by the caller. A check
    // still waiting for the pause is done at once for the record being replaced.
    void setRecord(script_data_WX* record);
    script_data_WX* record() const { return record_.get(); }
    std::int32_t language_kind() const { return record_ ? record_->languageKind() : 4; }

    // Called after every edit, once the highlighting and the record's errors are gone.
    void setScriptDidChange(std::function<void()> action) { scriptDidChange_ = std::move(action); }
    // Called once the record's script has been checked, a pause after the last of a run of edits.
    void setScriptDidCheck(std::function<void()> action) { scriptDidCheck_ = std::move(action); }
    bool script_check_pending() const { return bool(check_timer_); }

    // Highlights the record's first error unless it already is.
    void update_errors();
    void remove_highlighted_errors();
    bool error_highlighted() const { return error_highlighted_; }

    // The help of the word the selection starts with (up to its first white space), empty when
    // nothing is selected. Shown in the help balloon below the word, in the view's superview (none
    // without one); the balloon hides at the next single click, key press, click in another window
    // or change of the text, and when the error panel opens.
    std::u16string show_help();
    NSView_help_WX* help_view() const { return help_view_.get(); }
    const std::u16string& help_command() const { return help_command_; }
    const std::u16string& help_description() const { return help_description_; }

    // A click on the highlighted error: its message and usage in the error panel below the line
    // (23 points high, 37 with a usage), in the view's superview; false when the character holds no
    // error. The panel hides when the text changes or the balloon opens.
    bool textView_clickedOnLink_atIndex(CFIndex index);
    NSView_overlay_WX* error_view() const { return error_view_.get(); }
    const std::u16string& error_description() const { return error_description_; }
    const std::u16string& usage_description() const { return usage_description_; }

    // The context menu's items after the text's own.
    std::vector<MenuItem> scriptMenuItems();

private:
    void text_changed();
    void check_after_pause();
    void cancel_check();
    std::u16string text() const;
    void make_help_view();
    void popup_help(NSRect frame);
    void hide_panels();
    void hide_help();
    void hide_error();

    CFRef<script_data_WX*> record_;
    std::function<void()> scriptDidChange_;
    std::function<void()> scriptDidCheck_;
    CFRef<NSTimer*> check_timer_;
    bool error_highlighted_ = false;
    NSNotificationCenter::Token finished_ = 0;
    CFRef<NSView_help_WX*> help_view_;
    CFRef<NSTextField*> help_title_box_;
    CFRef<NSTextField*> help_description_box_;
    std::u16string help_command_;
    std::u16string help_description_;
    CFRef<NSView_overlay_WX*> error_view_;
    CFRef<NSTextField*> error_box_;
    CFRef<NSTextField*> usage_box_;
    std::u16string error_description_;
    std::u16string usage_description_;
    NSEventMonitorToken event_monitor_ = 0;
};
