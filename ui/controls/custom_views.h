// The custom views of the older windows, drawn from the interface image set (ui/image_set.h): an
// image button, an image background and the communication window's command list. Each is made by
// class identifier from the parameters of a window's description; a parameter that is missing
// takes its default. Geometry is in view coordinates with the origin at the top left and y down.
// A view reports a user action as a command sent to its window's command target. Main thread.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class MyImages;

// The parameters of a view's description by their four-character codes: texts, numbers, booleans.
using IMAG__Parameters = std::map<std::string, std::variant<std::string, long, bool>>;

// A command of a custom view: its code and, from the command list, the row chosen.
struct IMAG__Command {
    UInt32 code = 0;
    SInt32 number = 0;
};
using IMAG__CommandTarget = std::function<void(const IMAG__Command&)>;

inline constexpr UInt32 kIMAG_ChooseCommand = 0x43484F49;   // 'CHOI'
// The spot that the views test lies this many pixels above the pointer.
inline constexpr SInt16 kIMAG_TestedSpotAbovePointer = 4;

// A parameter of the description; nothing (or the fallback) when missing or of another type.
std::optional<std::string> IMAG__text(const IMAG__Parameters& parameters, const char* code);
long IMAG__number(const IMAG__Parameters& parameters, const char* code, long fallback);
bool IMAG__boolean(const IMAG__Parameters& parameters, const char* code, bool fallback);
// The number of the named image in the set; -1 for none.
SInt32 IMAG__image_number(const MyImages& images, const std::string& name);
// Whether the rectangle holds the point (its left and top edges included).
bool IMAG__rect_contains(CGRect rect, CGPoint point);
// Tells of an image that the set does not hold: a line on standard error and a stop alert.
void IMAG__report_missing_image(const char* alert, const char* line, const std::string& name);

// The base of the custom views: the parameters, the command target and the y-down geometry.
class IMAG__View : public NSView {
public:
    IMAG__View(NSRect frame, const MyImages& images);
    void setCommandTarget(IMAG__CommandTarget target) { target_ = std::move(target); }
    // The view's bounds in y-down view coordinates.
    CGRect viewBounds() const;

protected:
    void sendCommand(UInt32 code, SInt32 number = 0) const;
    // The event's point in y-down view coordinates.
    CGPoint pointOf(const NSEvent* event) const;
    // The rectangle (y down) as the context, whose y grows upwards, draws it.
    CGRect drawn(CGRect rect) const;
    // Draws the image in the rectangle: pressed (2) with the selected look, disabled (3) faded.
    void drawImage(CGContextRef context, CGImageRef image, CGRect rect, SInt32 trackState) const;
    // The image of the number at its own size with its centre at the point, in whole pixels.
    CGRect centredImageRect(SInt32 number, CGPoint centre) const;
    // The shape hit of the custom views: the point, 4 pixels higher and relative to the image's
    // top-left corner, inside the image's shape (sensitivity 0) or its square of side 2 × the
    // sensitivity meeting the shape (above 0).
    bool hitsShape(SInt32 image, CGRect imageRect, CGPoint point, SInt32 sensitivity) const;
    const MyImages& images_;

private:
    IMAG__CommandTarget target_;
};

// An image button: a push button, or a toggle when it has a second image.
class MyButton final : public IMAG__View {
public:
    MyButton(NSRect frame, const MyImages& images, const IMAG__Parameters& parameters);

    SInt32 first_image = -1;
    SInt32 second_image = -1;
    SInt32 toggle_state = 0;
    SInt32 track_state = 1;   // 1 normal, 2 pressed, 3 disabled
    SInt32 kind = 2;          // 1 toggle, 2 push
    UInt32 off_command = 0;
    UInt32 on_command = 0;
    CGRect image_rect{};
    SInt32 shown = 1;
    SInt32 sensitivity = 0;

    // The image shown now, and its number.
    CGImageRef get_Image() const;
    SInt32 shownImage() const;
    RgnHandle get_Shape() const;
    // The action: the off code for a toggle that is on, else the on code; then back to normal,
    // a toggle flipped.
    void pressed();
    bool hiPoint_in_Button_Shape(CGPoint point) const;
    // The tracking of one click: press, every move while pressed, release (points y down).
    void trackPress(CGPoint point);
    void trackMove(CGPoint point);
    void trackRelease(CGPoint point);
    // Places the image rectangle in the view and draws it; an inactive view disables the button.
    void draw(CGContextRef context, bool active);

    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;

private:
    bool pushWithOffCode() const { return kind == 2 && off_command != 0; }
    bool tracking_ = false;
    CGPoint last_point_{-1, -1};
};

// An image background: a nine-slice set of pieces and / or one image, centred in the view.
class MyBackground final : public IMAG__View {
public:
    MyBackground(NSRect frame, const MyImages& images, const IMAG__Parameters& parameters);

    CFRef<CFStringRef> nine_slice_name;
    UInt32 width = 0;
    UInt32 height = 0;
    SInt32 image = -1;

    // The nine cells of the pieces in drawing order (middle, top-left, top, top-right, left, right,
    // bottom-left, bottom, bottom-right); empty when a piece is missing or there is no name.
    std::vector<CGRect> pieceCells() const;
    void draw(CGContextRef context);
    void drawRect(NSRect dirtyRect) override;
};

// One row of the command list: its icon (a number of the image set), title and status line.
struct IMAG__ListRow {
    SInt32 icon = -1;
    std::string title;
    std::string status;
};

// The command list: rows 32 pixels high; a click chooses a row and sends "CHOI" with its number.
class IMAG__List final : public IMAG__View {
public:
    IMAG__List(NSRect frame, const MyImages& images, const IMAG__Parameters& parameters);
    // The rows, asked for each time the list is drawn or clicked.
    void setRows(std::function<std::vector<IMAG__ListRow>()> rows) { rows_ = std::move(rows); }

    float red = 217 / 255.0f;
    float green = 224 / 255.0f;
    float blue = 232 / 255.0f;
    SInt32 selected_row = 0;

    // Chooses the row under the point (y down); a row beyond the last keeps the selection.
    void hitTestRow(CGPoint point);
    void draw(CGContextRef context);
    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;

private:
    std::function<std::vector<IMAG__ListRow>()> rows_;
};

// Registers the class identifiers of the custom views with the image set their views draw from.
void IMAG__RegisterClasses(const MyImages& images);
// A new view of the registered class (the caller owns one reference); null for a class that is
// not registered.
IMAG__View* IMAG__CreateView(CFStringRef classIdentifier, NSRect frame, const IMAG__Parameters& parameters);
