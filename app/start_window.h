// The start window: the borderless window that greets the analyst when no document window is
// open, with a dark title band, six large buttons that create or open documents, the maker's logo,
// a close button and the recently opened documents (app/start_window_views.h,
// app/start_window_recent_items.h).
//
// - It opens by itself after start-up and whenever the windows that keep it away ("blocking"
//   windows, ui/command_targets.h) have gone, while "KQIntroWindowShowsAutomatically" allows
//   (absent means yes, and is then written yes), 0.25 s after the request (1 s when the last one
//   closed less than a second before); and from the menu. Only one exists at a time.
// - KQIntroWindowWillAppearNotification is posted once per window, before it is placed on screen.
//   It shows 0.5 s after it is made, at alpha 0.985, where it was last closed ("intro.position")
//   or centred.
// - It closes when a blocking window appears (checked every second) unless it was opened from the
//   menu, when one of its buttons or recent documents is used, and through its close button,
//   which also switches automatic showing off and stores that.
// Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"

#include <array>

class NSTimer;
class NSView;
class KQIntroBackgroundView;
class KQIntroScrollView;

extern const CFStringRef KQIntroWindowWillAppearNotification;
// Fraction of the width given to the left (button) region; read by the views.
extern double KQLeftRightSplit;
// Grey levels of the texts and of their light shadow (drawn at alpha 0.7).
extern float KQIntroTextColor;
extern float KQIntroTextShadowColor;

// The button tags that processButton receives.
enum : long {
    kIntroDrawingTag = 2,
    kIntroCodeWindowTag = 3,
    kIntroOpenTag = 4,
    kIntroImportXMLTag = 5,
    kIntroCaptureTag = 6,
    kIntroPackageTag = 7,
};

inline constexpr double kIntroWindowWidth = 824;
inline constexpr double kIntroWindowHeight = 447;

class KQIntroWindow : public NSWindow {
public:
    // Opens the start window by itself when allowed and nothing blocks it.
    static void showAutomaticallyIfNecessary();
    // Opens it (fromMenu: an explicit request, which also stores automatic showing as yes).
    static void show_intro_window(bool fromMenu);
    // Closes the start window, when one exists; switchOff also stores automatic showing as no.
    static void finishUpIntroWindow(bool switchOff);
    // Whether it may open by itself; the user default is not written.
    static void setShowsAutomatically(bool shows);
    // The start window (also while not yet on screen), or null.
    static KQIntroWindow* window();
    // The start window that holds the view, or null.
    static KQIntroWindow* windowOfView(const NSView* view);

    KQIntroBackgroundView* mainView() const { return mainView_; }
    KQIntroScrollView* scrollView() const { return scrollView_; }
    bool openedFromMenu() const { return opened_from_menu_; }
    void set_from_menu(bool fromMenu) { opened_from_menu_ = fromMenu; }

    // Building: titles, notification, position and width, then the views and the watch timer.
    void setUp();
    void addSubViews();
    void setup_button_name_strings();
    void addButtons();
    void addButtonWithLabel_tag_imageName_plusIcon_enabled(CFStringRef title, long tag, CFStringRef imageName, bool plus,
                                                           bool enabled);
    // The large buttons among the background view's subviews.
    long buttonCount() const;
    void resizeAndPositionButtons();
    // A title's width as a button draws it; 0 for null.
    static double string_width(CFStringRef text);
    double get_button_title_width_excess_for_button_width() const;
    void resize_window_for_big_buttons();
    // Widens (or narrows) the window by d, all of it going to the button region.
    void change_width_by(double d);

    // A button's action.
    void processButton(long tag);

    void Timer_SetUp();
    void Timer_FinishUp();
    long timer_callback(NSTimer* timer);

    // Closes this start window: timer, buttons, list, background, then the window.
    void finishUpWindow(bool switchOff);
    void remove_Buttons();

    bool canBecomeKeyWindow() const override { return true; }
    bool canBecomeMainWindow() const override { return true; }
    // Saves the position under "intro.position", then closes.
    void close() override;

private:
    explicit KQIntroWindow(NSRect contentRect);

    KQIntroBackgroundView* mainView_ = nullptr;
    KQIntroScrollView* scrollView_ = nullptr;
    NSTimer* timer_ = nullptr;
    bool opened_from_menu_ = false;
    // Translated "Timeline" (measured only), "Package", "Drawing", "Code window", "Open...",
    // "Import XML..." and "Capture".
    std::array<CFRef<CFMutableStringRef>, 7> buttonTitles_;
};
