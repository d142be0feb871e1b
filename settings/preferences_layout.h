// The layout of the older preferences window, built in code: twelve tab panes (`pane` 1 to 12)
// with their controls, each registered under its signature and number, and the Cancel, Defaults
// and OK buttons below them. Every control sends the action "<signature>:" to the target; a text
// field also tells the target of every edit (tellEdited). Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/window.h"

#include <array>
#include <functional>

inline constexpr int kPreferencesTabCount = 12;
inline constexpr CGFloat kPreferencesContentWidth = 940;
inline constexpr CGFloat kPreferencesContentHeight = 470;

struct PreferencesLayout {
    std::array<NSView*, kPreferencesTabCount> panes{};   // pane n at index n - 1
    NSView* flagHost = nullptr;                          // `flag` 1, in pane 11
};

// A text field that reports every edit. A digits-only field takes its keys through the numbers-only
// key filter, and keeps only the digits of a text put in otherwise (anything else beeps).
class PreferencesField : public NSTextField {
public:
    PreferencesField(NSRect frame, bool digitsOnly, std::function<void()> edited);
    void textDidChange() override;

private:
    bool digitsOnly_;
    std::function<void()> edited_;
};

PreferencesLayout Preferences_Build_Layout(NSWindow* window, NSView* content, NSResponder* target,
                                           const std::function<void()>& tellEdited);
