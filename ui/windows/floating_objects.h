// Floating measurement objects: a line that shows its length and an angle that shows the angle
// between its arms, each in a transparent overlay window of its own (type 120) floating above the
// document windows and sized to fit it. The end points are hot spots that drag; a drag elsewhere
// moves the window; a Control-click or right-click opens the object's menu. Lengths are in the
// analyst's units through two scales (units per pixel) kept with the standard preferences. The
// window shows only what is drawn, so it takes clicks only over the object. Main thread only.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>

// Units per pixel across and down; 1.0 until calibrated.
extern double g_PREFERENCE_Horizontal_Scale_Biomechanical_Objects;
extern double g_PREFERENCE_Vertical_Scale_Biomechanical_Objects;
// The colour of new objects: the colour last chosen for any object.
extern RGBColor g_Floating_object_last_color;
// The open floating object windows, recounted as one is made or destroyed.
extern SInt32 g_Number_Floating_Object_Windows;

enum : SInt32 {
    kFloatingObjectLine = 1,
    kFloatingObjectAngle = 2,
    kFloatingObjectMaxPoints = 50,
    kFloatingObjectMargin = 10,
    kFloatingObjectRegionHotSpot = 7,
    kFloatingObjectRegionElsewhere = 5,
};

// The measurement shown by a line from a to b: its length in units, with the two scales.
double FLOATING_OBJECT__Line_Length(Point a, Point b, double horizontal_scale, double vertical_scale);
// The angle at the vertex between the arms to a and b, 0 to 180 degrees, each arm scaled first.
double FLOATING_OBJECT__Angle(Point a, Point vertex, Point b, double horizontal_scale, double vertical_scale);
// The text a measurement shows: two decimals.
std::string FLOATING_OBJECT__Label(double value);
// out = the point at the distance from `from` towards `to`, coordinates truncated; `from` itself
// when the two points coincide.
void Get_point_out_from(Point from, Point to, double distance, Point& out);

class Floating_Object_class {
public:
    // An object of the kind with its initial points, thickness 3 and the last colour; no window.
    explicit Floating_Object_class(SInt32 kind);
    // Removes the window's registration and disposes of it; recounts the windows.
    ~Floating_Object_class();
    Floating_Object_class(const Floating_Object_class&) = delete;
    Floating_Object_class& operator=(const Floating_Object_class&) = delete;

    // Clears the window and draws the object and its measurement; nothing without a window or off
    // the main thread.
    void Draw_Content_();
    // Fits the window to the points with the margin around them (at least 60 × 30 for lines and
    // angles) and makes the points local to it again; the running drag's start follows.
    void Resize_Window_to_fit_Object_while_dragging();
    // A mouse-down at the point: the menu with Control or the secondary button, the drag of a hot
    // spot on one, else the drag of the window.
    // The modifiers carry controlKey for a secondary-button click.
    void Handle_Click_In_Content_Fl_Obj(Point point, bool global, UInt32 modifiers);
    // Drags the point while the mouse button is held: -1 for an index outside the points, else 0.
    SInt32 Drag_Hot_Spot(SInt32 index, Point point, bool global);
    // Shows the menu at the mouse and carries out the choice: the item's number (from 1,
    // separators counted), 0 when nothing was chosen or another such menu is showing.
    SInt32 Handle_Popup_Menu_Fl_Obj();
    // Carries out the menu item of that number (as Handle_Popup_Menu_Fl_Obj numbers them).
    void Carry_Out_Menu_Item(SInt32 item);
    // The first segment (point i to i + 1) within 3 pixels of the point; -1 when none.
    SInt32 Get_Line_point_is_Over(Point point, bool global) const;
    // The first point whose hot spot (the square of twice the margin around it) holds the point.
    SInt32 Get_Hot_Spot(Point point, bool global) const;
    // -1 for an index outside the points (with a console line), else 0.
    SInt32 Get_Hot_Spot_Rect(SInt32 index, Rect& rect) const;
    SInt32 Get_Floating_Object_Region(Point point, bool global) const;
    // Straighten a line about its midpoint, keeping its pixel length; nothing for an angle.
    void Verticalize_Object();
    void Horizontalize_Object();
    SInt32 Erase();
    // The measurement the object shows (length or angle), with the current scales.
    double Measurement() const;

    SInt32 kind;
    WindowRef window = nullptr;
    Point points[kFloatingObjectMaxPoints] = {};
    SInt32 count = 0;
    SInt32 margin = kFloatingObjectMargin;
    SInt32 thickness = 3;
    RGBColor colour;

private:
    Point local(Point point, bool global) const;
    void straighten(bool vertical);
    void calibrate(bool vertical, CFStringRef title);
    void dragWindow(Point start);

    Point dragStart_{0, 0};   // global mouse position where the running drag started
};

// Makes an object of the kind with its overlay window, centred on the main screen and shown; null
// when the window cannot be made ("no window" on the console, the object is deleted).
Floating_Object_class* New_Floating_Object(SInt32 kind);
// Developer test: ten lines and ten angles, each at a random place on the main screen.
void Test_Ruler();
// The object of a floating object window; null for any other window.
Floating_Object_class* FLOATING_OBJECT__of(WindowRef window);
// The front-most floating object window whose frame holds the global point and whose object has
// a point or a segment under it; the point's and the segment's index (-1 for none). Null for none.
WindowRef Get_Floating_Object_Window_if_mouse_Over_HOT_SPOT(Point point, SInt32& hotSpot, SInt32& line);
void Draw_All_Floating_Objects();
void Redraw_All_Floating_Objects();
// Registers the window kind and the closer of floating object windows (done by the first object).
void FLOATING_OBJECT__Register();
