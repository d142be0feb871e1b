// The sliders of the older windows, drawn from the interface image set: a straight slider whose
// thumb image moves along a track image (or a three-piece track), horizontal or vertical, and a
// radial slider whose value follows the pointer's angle around the centre of a dial image. Made by
// class identifier like the other custom views (ui/controls/custom_views.h); every position of a drag
// reports the value, as the user drags. Geometry in view coordinates, top-left origin, y down.
// Main thread.
#pragma once

#include "ui/controls/custom_views.h"

// The command of a straight slider carries its value as the number; a radial slider's command
// code is the kind of its report.
class MySlider final : public IMAG__View {
public:
    MySlider(NSRect frame, const MyImages& images, const IMAG__Parameters& parameters);

    CGPoint thumb_position{};
    CGRect track_rect{};
    CGRect thumb_rect{};
    SInt32 thumb_image = -1;
    SInt32 pressed_thumb_image = -1;
    SInt32 track_image = -1;
    CFRef<CFStringRef> three_piece_name;
    UInt32 track_length = 0;
    bool vertical = false;
    SInt32 minimum = 0;
    SInt32 maximum = 65536;
    SInt32 start_inset = 0;
    SInt32 end_inset = 0;
    SInt32 cross_offset = 0;
    SInt32 sensitivity = -2;
    SInt32 value = 0;
    SInt32 track_state = 1;   // 1 normal, 2 dragging, 3 disabled
    SInt32 shown = 1;
    UInt32 command = 0;

    bool hiPoint_in_Slider(CGPoint point) const;
    // The value from a pointer position; then the thumb is placed.
    void set_slider_position(CGPoint point);
    // The thumb placed from the value.
    void set_slider_position();
    void send_event() const;
    // Lays the track out, places and draws the thumb; an inactive view disables the slider.
    void draw(CGContextRef context, bool active);
    void trackPress(CGPoint point);
    void trackMove(CGPoint point);
    void trackRelease();

    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;

private:
    void layOutTrack(CGContextRef context);
    bool tracking_ = false;
};

class MyRadialSlider final : public IMAG__View {
public:
    MyRadialSlider(NSRect frame, const MyImages& images, const IMAG__Parameters& parameters);

    CGPoint thumb_position{};
    CGRect dial_rect{};
    CGRect thumb_rect{};
    SInt32 thumb_image = -1;
    SInt32 pressed_thumb_image = -1;
    SInt32 dial_image = -1;
    UInt32 size = 0;
    SInt32 minimum = 0;
    SInt32 maximum = 65536;
    SInt32 minimum_angle = -150;
    SInt32 maximum_angle = 150;
    SInt32 centre_x = 25;
    SInt32 centre_y = 25;
    SInt32 radius = 20;
    SInt32 sensitivity = -2;
    SInt32 value = 0;
    SInt32 track_state = 1;
    SInt32 shown = 1;
    UInt32 command = 0;

    // The dial's centre: its rectangle's middle moved by the centre offsets.
    CGPoint centre() const;
    bool hiPoint_in_Slider(CGPoint point) const;
    void set_slider_position(CGPoint point);
    // The thumb placed on the radius at the value's angle.
    void set_slider_position();
    void send_event() const;
    void draw(CGContextRef context, bool active);
    void trackPress(CGPoint point);
    void trackMove(CGPoint point);
    void trackRelease();

    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;

private:
    bool tracking_ = false;
};
