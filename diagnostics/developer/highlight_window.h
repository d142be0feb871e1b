// The fading highlight: a borderless, transparent window over a rectangle of the screen showing an
// image of the application's resources and a line of yellow text over a black shadow, which fades
// out by itself, one step every 0.05 seconds, and then goes with its object. At full opacity it
// takes the display time to disappear; at half opacity half that. The caller keeps no reference.
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/window_ref.h"

class yellow_Highlight : public NSObject {
public:
    // Shows a new highlight; the window reference is not used.
    static void create_Yellow_Highlight_At_Location_in_front_of_Window_Ref_using_image_displaying_text_display_for_seconds_with_initial_alpha_level(
        NSRect rect, WindowRef window, CFStringRef imageName, CFStringRef text, double seconds, double alpha);

    // Centred text in the colour over a transparent background (autoreleased: the caller adds it).
    static NSTextField* createTopNSTextViewInRect_withText_withColor(NSRect rect, CFStringRef text, NSColor* color);
    // One fade step; the last one stops the timer and lets the object go.
    void fadeTime(NSTimer* timer);

    ~yellow_Highlight() override;
    CFTypeID typeID() const override;

private:
    yellow_Highlight() = default;
    // Builds and shows the highlight; the object then owns itself.
    void initWithContentRect(NSRect rect, CFStringRef imageName, CFStringRef text, double seconds, double alpha);

    NSWindow* c_window = nullptr;
    NSImageView* c_imageview = nullptr;
    NSTextField* c_theTextView = nullptr;
    NSTextField* c_theTopTextView = nullptr;
    double c_time_to_display_flag_for = 0;
    NSTimer* c_fade_timer = nullptr;
};
