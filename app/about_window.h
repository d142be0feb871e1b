// The about window: a borderless, transparent window whose whole content is the product picture
// ("aboutQuillMatchRavelstone"), with the version, the legal notice and the FFmpeg credit laid
// over it, a "Dismiss" button (the default button) and a "Do Not Show on Startup" check box. It
// opens from the application menu and, while "showAboutWindowOnStartup" allows (absent: yes,
// unless the older preferences file "GZ introduction window 4.0" exists), at start-up. Each request
// makes a new window; closing one stores its check box. Main thread only.
#pragma once

#include "platform/appkit/text/text_view.h"
#include "ui/controls/default_button.h"
#include "ui/windows/window_bases.h"

inline constexpr NSInteger kAboutShowOnStartupCheckBoxTag = 1337;

class KQAboutWindow : public KQReturnPressesDefaultButton<KQWindow> {
public:
    using KQReturnPressesDefaultButton<KQWindow>::KQReturnPressesDefaultButton;
    bool canBecomeKeyWindow() const override { return true; }
};

class KQAboutWindowController : public KQWindowController, public NSWindowDelegate {
public:
    // A new about window, centred, key and in front; its controller lives until it closes.
    static KQAboutWindowController* showAboutWindow();
    // While showOnStartupPreference allows, starts decoding the picture of the window that start-up
    // is to show, so that it decodes beside the start-up work before that window is made; the next
    // window made takes it.
    static void prepareStartupWindow();
    static bool showOnStartupPreference();
    // Writes "showAboutWindowOnStartup" and the user defaults at once.
    static void setShowOnStartupPreference(bool shows);

    // The texts: version, legal notice and credit (with the link over "here"), joined.
    static CFStringRef copyVersionText();
    static CFStringRef copyCopyrightText();
    static CFStringRef copyFfmpegCreditText();
    // The whole text; *linkRange receives the credit link's range ({0, 0} when none) and *greyRange
    // the range of the legal notice and the credit, shown in grey.
    static CFStringRef copyAttributedText(CFRange* linkRange, CFRange* greyRange);

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    void done(NSObject* sender);
    void windowWillClose(NSWindow* window) override;

private:
    KQAboutWindowController() = default;
    KQAboutWindow* makeWindow();
};
