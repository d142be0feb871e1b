// The self-disposing notice: a borderless window over another that shows a dark panel with rounded
// corners, a mode picture and a line of text, darkens less and less over its life and then removes
// itself. Only the notice made last lives on: an older one goes at its next tick. The mode flash
// shows the new coding mode with it while a capture runs. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/cf/types.h"

class NSTimer;

// Mode pictures by display mode.
enum : long {
    kNoticeModeCode = 1,
    kNoticeModeLabel = 2,
    kNoticeModeEdit = 3,
    kNoticeModeCapture = 4,
    kNoticeModeReport = 5,
};

class INSTANCE_FLAGGING__Display_and_self_dispose_class__ {
public:
    // A notice starting now, owning itself until it goes (no window, timer or text yet).
    static INSTANCE_FLAGGING__Display_and_self_dispose_class__* init();
    INSTANCE_FLAGGING__Display_and_self_dispose_class__(const INSTANCE_FLAGGING__Display_and_self_dispose_class__&) = delete;
    INSTANCE_FLAGGING__Display_and_self_dispose_class__& operator=(const INSTANCE_FLAGGING__Display_and_self_dispose_class__&) = delete;

    // Sets the life and starts the tick, every 0.05 s.
    void Timer__SETUP(double seconds);
    // The notice window on the content rectangle (screen coordinates); it becomes the last notice
    // window made. Over a registered source window it takes that window's level at least.
    void Create_Window(NSRect content, CFStringRef text, double red, double green, double blue, long drawType,
                       NSWindow* source);
    void setMode(long mode) { displayMode = mode; }
    long mode() const { return displayMode; }
    CFStringRef text() const { return flag_ns_Str_.get(); }
    NSWindow* getFlaggingWindow() const { return ns_Window_; }
    void disposeAsSoonAsPossible() { disposeNow = 1; }
    static NSInteger getRequiredWindowLevel(NSWindow* source);
    // Draws with the fraction of the life left (1 new, 0 expired). 0; -1 without a window.
    int redraw(double fraction);
    // One tick: redraws, and goes when expired, replaced or asked to.
    void Timer_INSTANCE_FLAGGING__();

    // The text's size: from 34 points down, the first at which it fits 90 % of the panel's width.
    static CGFloat fontSizeForText(CFStringRef text);
    // The panel's opacity at the last drawing.
    double lastPanelOpacity() const { return c_last_panel_opacity; }
    // The notice made last, while it lives.
    static INSTANCE_FLAGGING__Display_and_self_dispose_class__* lastNotice();

    static constexpr double kTickSeconds = 0.05;
    static constexpr CGFloat kPanelWidth = 250;
    static constexpr CGFloat kPanelHeight = 200;

private:
    INSTANCE_FLAGGING__Display_and_self_dispose_class__();
    ~INSTANCE_FLAGGING__Display_and_self_dispose_class__();
    void drawPanel(CGContextRef context, NSRect panel, double fraction) const;
    void drawPicture(NSRect panel) const;
    void drawString(CGContextRef context, NSRect panel) const;

    NSTimer* timer_ = nullptr;
    NSWindow* ns_Window_ = nullptr;
    double life_of_class__secs = 0;
    double start_time_of_timer = 0;
    double font_size = 0;
    CFRef<CFStringRef> flag_ns_Str_;
    long displayMode = 0;
    long c_drawing_type_ = 0;
    double flag_colour_red_ = 0, flag_colour_green_ = 0, flag_colour_blue_ = 0;
    UInt8 disposeNow = 0;
    double c_last_panel_opacity = 0;
};

// Makes a notice that lives and dies by itself: init, Timer__SETUP(life), Create_Window, setMode.
INSTANCE_FLAGGING__Display_and_self_dispose_class__* INSTANCE_FLAGGING__Create_self_Disposing_message(
    long mode, CFStringRef text, NSRect content, double red, double green, double blue, double lifeSeconds,
    long drawType, NSWindow* source);
