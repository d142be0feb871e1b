// The oldest capture window (window type 8): a preview of the process-wide sequence grabber
// (oldest_grabber.h) in a grey frame with a 35-pixel ribbon at the top, the preview in the middle
// and its pixel size written under it. It records nothing. One window at a time; its place is kept
// in the preferences file "GZ record window 4". Rectangles are in the window's local coordinates
// (top, left, bottom, right). Main thread.
#pragma once

#include "capture/older/grabber_parts.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "core/window_object_type.h"

#include <array>
#include <memory>
#include <string>

inline constexpr SInt32 sg_Capture_W_Ribbon_Height = 35;
inline constexpr SInt32 sg_fake_window_title_bar_height = 1;
inline constexpr SInt32 sg_Capture_Wind_bottom_ribbon_Height = 20;
inline constexpr SInt32 g_text_line_2_off_bottom = 9;
inline constexpr RGBColor g_capture_RGB_ribbon_color{50000, 50000, 50000};

// One ribbon button: its state (0..7), kind, pictures (normal, alternative, the alternative of
// states above 2), dimmed flag and rectangle; a hidden button's rectangle lies 10000 pixels to the
// left.
struct CaptureButton {
    SInt32 state = 1;
    SInt32 kind = 0;
    std::array<SInt32, 3> pictures{};
    bool dimmed = false;
    Rect rect{0, 0, 0, 0};
};

class Capture_Class : public NSWindowDelegate {
public:
    static constexpr SInt32 kButtonSlots = 20;

    Capture_Class() = default;
    ~Capture_Class() override;
    Capture_Class(const Capture_Class&) = delete;
    Capture_Class& operator=(const Capture_Class&) = delete;

    // The object of the front oldest capture window; null when none is open.
    static Capture_Class* front();

    void windowWillClose(NSWindow* window) override;
    // Never while a capture runs.
    bool windowShouldClose(NSWindow* window) override;

    WindowRef window = nullptr;
    SInt32 initialising = 0;
    GrabberMovieParts movie_parts;
    std::array<std::unique_ptr<CaptureButton>, kButtonSlots> buttons;

    // Geometry. The preview: top 36, left 15, bottom 35 above the port's bottom, right 15 inside
    // the port's right edge (never left of 15; the bottom never above the top).
    void Get_Rect_For_Preview_Movie_Given_Window_Size(Rect& rect) const;

    // Sizes the window to width + 30 by height + 71 around a preview of that size.
    void Set_Capture_Window_To_Fit_Preview(SInt32 width, SInt32 height);
    void Position_Preview_Movie_Given_Window_Size();
    // -1 without a video channel.
    SInt32 Set_VideoRect_to_source_bounds();
    void Invalidate_bottom_area_of_Capture_preview_Window();
    // Remembers the window's place.
    void Save_capturing_Window_Position();

    // Drawing.
    void Update_window();
    void Draw_Capture_Window_Ribbon_and_Sides();
    void Draw_Ribbon();
    void Draw_Window_Dimensions();

    // The grabber. 0, or -1 when there is no video and sound.
    SInt32 Initialise_Sequence_Grabber();
    // A random point of the preview in the visible window: 0, or 1 when none was found.
    SInt32 Get_Random_Visible_Pixel_location_in_content(Point& point) const;

    // Buttons, index 0..19: 1 shows the record picture; 2 and 4 are defined and hidden.
    void Initialise_Buttons();
    void Define_Button(SInt32 index, SInt32 kind, SInt32 picture, SInt32 alternative, SInt32 statePicture, SInt32 left,
                       SInt32 top);
    // The button's rectangle; empty for an empty slot.
    Rect Get_Button_Rect(SInt32 index) const;
    void Hide_Button(SInt32 index);
    void Draw_a_button_X(SInt32 index);
    void Draw_buttons();

private:
    NSWindow* host() const;
    void sizeWindow(SInt32 width, SInt32 height);
};

template <>
struct WindowObjectType<Capture_Class> : FullWindowType<CAPTURE_WINDOW> {};

// Opens the window and starts its preview: 0 with a video channel or when the open window was
// brought to front; -1 otherwise (the window may then be open without video).
SInt32 Create_new_Capture_Class_Window();
// Closes the front oldest capture window unless a capture runs.
void Close_Movie_Preview_Window();
void Inval_bottom_strip_of_front_Capture_window();
// The preview rectangle of any rectangle: top 36, left 15, bottom - 35, right - 15.
void Get_Rect_For_Preview_Movie_Given_Rect(Rect& rect);
// The text under the preview: width, "  x  ", height and the DV standard of 360/720 x 288/576 or
// 360/720 x 240/480.
std::string GRABBER__Dimensions_Text(SInt32 width, SInt32 height);
// The no-video sign in the rectangle of the window.
void Draw_No_Video_Signal_on_capture_Preview(WindowRef window, const Rect& rect);
// Makes the channel show only inside the rectangle; -1 without a video channel.
SInt32 Clip_Video_Channel_to(const Rect& rect);
// Starts the play-through while an oldest capture window is open (a failure sets
// sg_Initializing_Error_capture_Window).
void Force_Refresh_Preview_Window();
// The red, green and blue of a pixel of the window's port added up.
SInt32 Get_RGB_Total_of_pixel(WindowRef window, Point point);
void Set_RGB_of_pixel(WindowRef window, const RGBColor& colour, Point point);
// Opens the window, lets the grabber run about a second and closes it again, over and over, with
// the times on the console, until the mouse is pressed.
void Cycle_Preview_Window();
// Registers the window's kind: clicks are taken and ignored.
void OLDEST_CAPTURE__Register_Window_Kind();
