// Mouse cursors: the shared cursors of the application (one object each for the whole run), the
// cursor set for the pointer over a window, and hiding in nested pairs (each hide needs its own
// unhide). Without an application nothing is shown or hidden. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"
#include "platform/cf/base.h"

class NSCursor : public NSObject {
public:
    enum class Shape { arrow, iBeam, pointingHand, crosshair, openHand, closedHand, resizeLeftRight, resizeUpDown, wait, image };

    static NSCursor* arrowCursor();
    static NSCursor* IBeamCursor();
    static NSCursor* pointingHandCursor();
    static NSCursor* crosshairCursor();
    static NSCursor* openHandCursor();
    static NSCursor* closedHandCursor();
    static NSCursor* resizeLeftRightCursor();
    static NSCursor* resizeUpDownCursor();

    // A cursor showing the artwork at its own size, the hot spot measured from its top-left
    // corner in points; the creator holds one reference. Its shape is Shape::image.
    NSCursor(const NSImage* image, NSPoint hotSpot);
    ~NSCursor() override;

    Shape shape() const { return shape_; }
    // The artwork's pixels (null for the standard shapes); not owned by the caller.
    CGImageRef image() const { return image_; }
    NSPoint hotSpot() const { return hotSpot_; }
    CFTypeID typeID() const override;

    // Shows the cursor over the widget under the pointer until another is set or the pointer
    // moves on; it becomes the current cursor.
    void set();
    // The cursor last set; null before the first.
    static NSCursor* currentCursor();

    static void hide();
    // Undoes one hide; nothing when the cursor is not hidden.
    static void unhide();

private:
    explicit NSCursor(Shape shape);
    static NSCursor* shared(Shape shape);

    friend void SetThemeCursor(SInt32 cursor);

    Shape shape_;
    CGImageRef image_ = nullptr;
    NSPoint hotSpot_;
};

// The classic theme cursors by number: 0 arrow, 4 I-beam, 5 and 6 cross, 7 watch, 8 closed hand,
// 9 open hand, 10 to 13 pointing hand, 14 busy, 15 to 17 left-right, 19 to 21 up-down; any other
// number is the arrow. Sets it as NSCursor::set does.
inline constexpr SInt32 kThemeArrowCursor = 0;
inline constexpr SInt32 kThemeWatchCursor = 7;
inline constexpr SInt32 kThemePointingHandCursor = 10;
void SetThemeCursor(SInt32 cursor);
