// The test windows of the developer commands, which try the window framework's newer windows next
// to the older ones: a window with a text field and two buttons (its count rises with each one
// opened), a window built entirely in code with its own drawn view, buttons and text views, a
// controller's window with toolbar-style controls and the drawing tool palette as its toolbar, a
// slider window, and the movie view in a window.
// They stay open until the user closes them; their controllers live as long as their windows.
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_controller.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "platform/media/movie.h"

// Test window 1: "Cocoa test window  <n>" (two blanks), n counting the windows opened.
class Cocoa_windows_test1 : public NSResponder {
public:
    Cocoa_windows_test1();
    CFTypeID typeID() const override { return 0x43545731; }   // 'CTW1'
    // second_button: centres the sender's window; button_Pressed: writes to the console.
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    NSWindow* ns_window__ = nullptr;
    NSTextField* text_Field = nullptr;
    Cocoa_windows_test1* the_Controller = nullptr;
};

// The drawn view of test window 2: the dirty rectangle in light blue, its size, and the window's
// title.
class NSView_my : public NSView {
public:
    explicit NSView_my(NSRect frame) : NSView(frame) {}
    void drawRect(NSRect dirtyRect) override;
    NSWindow* window_ns_parent = nullptr;
};

// The scroller of test window 2: a page a tenth, a line a hundredth, within 0 and 1; the knob's
// value goes to the console.
void SCROLL_BAR__respond_test(NSScroller* scroller);

// The delegate and target of test window 2.
class DELEGATE__window_basic : public NSResponder, public NSWindowDelegate {
public:
    CFTypeID typeID() const override { return 0x44574231; }   // 'DWB1'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    bool windowShouldClose(NSWindow* sender) override;
    bool windowShouldZoom_toFrame(NSWindow* window, NSRect newFrame) override;
    // Gives window_ns_1 the toolbar "myToolbar" with the one item "toolbar1" (the keypad's image,
    // icons only, customisable, configuration saved).
    void initialize__my_Toolbar();
    NSWindow* window_ns_1 = nullptr;
};

// The controller of test window 3 and of the slider window: their actions write to the console;
// the slider's shows its value in the text field ("%.1f").
class Controller__Cocoa_windows_test_3 : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x43545733; }   // 'CTW3'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    NSWindow* ns_window__ = nullptr;
    NSTextField* text_Field = nullptr;
};

// The controller of the save panel's accessory view: a check box whose state and enabled state
// come from the two values.
class NSView_NSSavePanel_Accessory_View_test_YL {
public:
    void setBound_check_box_value_YL(bool value) { bound_check_box_value_YL = value; }
    void setBound_check_box_ENABLED_state_YL(bool enabled) { bound_check_box_ENABLED_state_YL = enabled; }
    bool bound_check_box_value_YL = false;
    bool bound_check_box_ENABLED_state_YL = false;
};

// A nib loading test: the first one made writes its view's height ("H:") to the console.
class COCOA_TEST__Test_nib_loading : public NSViewController {
public:
    COCOA_TEST__Test_nib_loading();
    static SInt32 initCount();
};

// A value for binding tests: bound_value_test_1 is true from the start; its end is told in a message.
class Application_versions_YL : public NSObject {
public:
    Application_versions_YL();
    ~Application_versions_YL() override;
    CFTypeID typeID() const override { return 0x41505659; }   // 'APVY'
    void awakeFromNib();
    bool bound_value_test_1 = false;
};

// A copy of the movie (its whole length, settings and box) playing in a loop in a window of its
// own with a controller bar, beside the key window; the movie itself plays on, looping. Nothing
// for a null movie. The window it made, or null.
NSWindow* Make_Carbon_Copy(Movie movie);
// The rectangle between the bottom-left and top-left screen systems: y becomes (main screen's y +
// its height) - (y + height).
NSRect FlippedScreenBounds(NSRect bounds);
// The height the window's toolbar takes from its content; 0 without a toolbar.
CGFloat Toolbar_Height_For_Window(const NSWindow* window);

// Each returns 0.
SInt32 Cocoa_test_window_1();
SInt32 Cocoa_test_window_2();
SInt32 Cocoa_test_window_3();
SInt32 Cocoa_test_Slider__905();
SInt32 Cocoa_QTMovieView();
SInt32 Cocoa_QTMovie_NSWindow();
// A save panel with the accessory's check box, ticked and enabled; nothing is saved.
SInt32 NSOpenPanel_test();
// The number of test windows 1 opened since the program started.
SInt32 Cocoa_test_window_1_Count();
