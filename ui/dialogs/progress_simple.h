// The simple progress window of loops that run long: a bar, a message line and an optional Cancel
// button, driven by the loop that updates it and polls it for a click on Cancel. While it shows,
// the other windows take no input, so the loop's data cannot change under it. And the progress of
// a long command, whose window appears only once the command has run for half a second. Main
// thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <memory>

enum : SInt32 {
    kProgressBarMinimum = 1,
    kProgressBarMaximum = 1000,
    kProgressCancelled = 2,
};

class progress_simple_class {
public:
    // Shows a window of the rectangle (global coordinates; centred on the main screen when asked)
    // with a push button of the translated title at the bottom right (none for an empty title) and
    // the bar left of it. The message line starts at the right edge of second (the width of "00"
    // when second is empty).
    progress_simple_class(const Rect& window_rect, long centre, ConstStr255Param button_title, const Rect& second,
                          bool indeterminate);
    // Closes the window.
    ~progress_simple_class();
    progress_simple_class(const progress_simple_class&) = delete;
    progress_simple_class& operator=(const progress_simple_class&) = delete;

    // Keeps the fraction (clamped to 0..1), shows a non-empty message, sets the bar and shows the
    // window's changes. The forms without a fraction use count ÷ maximum. The picture is not drawn.
    void Draw_Progress_Control(double fraction, ConstStr255Param message, void* picture);
    void Draw_Progress_Control(ConstStr255Param message, void* picture);
    void Draw_Progress_Control_cf(double fraction, CFStringRef message, void* picture);
    void Draw_Progress_Control_cf(CFStringRef message, void* picture);
    // Lets waiting events run (the window's only): 2 when Cancel has been clicked, else 0.
    SInt32 Handle_Progress_Event();

    double fraction = 0;
    SInt32 count = 0;
    SInt32 maximum = 0;
    SInt32 cancel = 0;   // 1 once Cancel was clicked

    NSWindow* window() const { return window_; }
    NSProgressIndicator* bar() const { return bar_; }
    NSTextField* messageLine() const { return message_; }
    NSButton* button() const { return button_; }   // null without a button title

private:
    void showMessage(CFStringRef message);
    void setBar(double value);

    NSWindow* window_ = nullptr;
    NSProgressIndicator* bar_ = nullptr;
    NSTextField* message_ = nullptr;
    NSButton* button_ = nullptr;
    CFRef<NSResponder*> cancel_target_;   // sets cancel when the button is clicked
    Rect second_;
};

// The progress of one long command. The window (350 × 80, centred, with "Cancel" when the command
// can be cancelled) appears once the command has run for 0.5 s by the clock service; commands that
// end sooner never show it.
class Long_Command_Progress {
public:
    // The progress of the innermost running command, else null.
    static Long_Command_Progress* current();

    Long_Command_Progress(CFStringRef message, bool cancellable);
    ~Long_Command_Progress();
    Long_Command_Progress(const Long_Command_Progress&) = delete;
    Long_Command_Progress& operator=(const Long_Command_Progress&) = delete;

    // Reports the fraction done: false once the user cancelled (the command then stops and
    // leaves its data as before).
    bool Step(double fraction);
    bool cancelled() const { return cancelled_; }
    // The window once it has appeared, else null.
    progress_simple_class* window() const { return window_.get(); }

private:
    Long_Command_Progress* outer_;
    CFRef<CFStringRef> message_;
    bool cancellable_;
    bool cancelled_ = false;
    double start_;
    double lastShown_ = 0;
    std::unique_ptr<progress_simple_class> window_;
};
