// The views of the start window: the background view that fills it (a dark title band across the
// top, below it a left region for the large buttons and a right region for the recent
// documents), the large rounded buttons with an image, a title and an optional plus sign, and the
// small image buttons (the maker's logo, the close button). All geometry is in the background
// view's coordinates: origin at the window's bottom-left corner, y upwards. A completed click on a
// large button sends its tag to the start window's processButton. Main thread only.
#pragma once

#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"

class KQIntroBackgroundView : public NSView {
public:
    explicit KQIntroBackgroundView(NSRect frame);
    // Removes the view from its superview and gives up the creator's reference.
    void finishUp();

    NSRect getTopBlackRectForAppName() const;
    NSRect getFullBottomRect() const;
    NSRect getLeftBottomDisplayRectForButtons() const;
    // Inset in the right region, trimmed to whole 40-pixel rows, with 30 pixels above for the caption.
    NSRect getRightBottomDisplayRectForRecentItems() const;

    static CFStringRef getAppName();
    // The short upper-case name of the running edition, or null.
    static CFStringRef getAppType();
    // The wordmark image resource for the pair, or null.
    static CFStringRef getImageForAppNameType_appType(CFStringRef appName, CFStringRef appType);

    void drawRect(NSRect dirty) override;
    // A click on the background does nothing; dragging it moves the window.
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;

private:
    NSPoint dragStart_{};

    void drawTopBlackRectForAppName(CGContextRef context) const;
    void drawFullBottomRect(CGContextRef context) const;
    void drawLeftBottomRect(CGContextRef context) const;
    void drawCentreHorizontalLine(CGContextRef context) const;
    void draw_right_bottom_rect(CGContextRef context) const;
};

// Button states: idle as made, pressed while the mouse is down inside, released or dragged out.
enum : SInt32 { kIntroButtonIdle = 0, kIntroButtonPressed = 1, kIntroButtonReleased = 2 };

// A view that tracks a press: pressed on mouse-down, released when dragged out, pressed again when
// dragged back; a release inside calls respondToMouseUp. Locations are in window coordinates.
class KQIntroPressableView : public NSView {
public:
    SInt32 state() const { return state_; }
    void mouseDownAt(NSPoint locationInWindow);
    void mouseDraggedAt(NSPoint locationInWindow);
    void mouseUpAt(NSPoint locationInWindow);
    virtual void respondToMouseUp() = 0;

    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void mouseEntered(const NSEvent*) override {}
    void mouseExited(const NSEvent*) override {}
    void mouseMoved(const NSEvent*) override {}

protected:
    using NSView::NSView;

private:
    SInt32 state_ = kIntroButtonIdle;
    bool wasClicked_ = false;
};

class KQIntroButtonView : public KQIntroPressableView {
public:
    // A new view with an empty frame added to the parent (which keeps it); null for a null parent.
    // The creator's reference is given up by finishUp.
    static KQIntroButtonView* create_IntroButtonView_tag_text_image(NSView* parent, SInt32 tag, CFStringRef text,
                                                                   CFStringRef imageName);
    // The title font size, 11 points.
    static CGFloat get_font_Size() { return 11.0; }

    void setTag(SInt32 tag) { tagg_ = tag; }
    SInt32 tag() const { return tagg_; }
    void setTtemText(CFStringRef text);
    void setItemImage(CFStringRef imageName);
    CFStringRef getItemText() const { return itemText_.get(); }
    CFStringRef itemImage() const { return itemImage_.get(); }
    void setPlus() { plus_ = true; }
    bool plus() const { return plus_; }

    // The view itself when the point (superview coordinates) lies in its frame, else null.
    NSView* hitTest(NSPoint point) override;
    // Sends processButton with the tag to the start window holding the view.
    void respondToMouseUp() override;

    void drawRect(NSRect dirty) override;
    // A closed rounded-rectangle path (arcs of the radius at the corners); autoreleased.
    static NSBezierPath* makePath_radius(NSRect rect, double radius);

    void finishUp();

private:
    explicit KQIntroButtonView(NSRect frame) : KQIntroPressableView(frame) {}
    void drawImage(NSRect r, CGContextRef context) const;
    void drawText(NSRect r, CGContextRef context) const;
    void draw_Plus(NSRect r, CGContextRef context) const;

    SInt32 tagg_ = 0;
    CFRef<CFStringRef> itemText_;
    CFRef<CFStringRef> itemImage_;
    bool plus_ = false;
};

// The auxiliary buttons' tags.
enum : SInt32 { kIntroLogoButtonTag = 20, kIntroCloseButtonTag = 28 };

class KQIntroAuxButtonsView : public KQIntroPressableView {
public:
    // A new view added to the parent and placed by set_Button_frame; null for a null parent. The
    // creator's reference is given up by finishUp.
    static KQIntroAuxButtonsView* create_IntroButtonView_tag_image(NSView* parent, SInt32 tag, CFStringRef imageName);

    void setTag(SInt32 tag) { tagg_ = tag; }
    SInt32 tag() const { return tagg_; }
    void setItemImage(CFStringRef imageName);
    // The image's pixel size at (0, 0); empty when the image is missing.
    NSRect get_image_bounds() const;
    // The largest right edge among the auxiliary buttons of the parent; 0 when none.
    CGFloat get_Right_hand_Side_of_last_button_added() const;
    // The parent's top-left corner, 25 × 22.5.
    NSRect getCloseButtonRect() const;
    void set_Button_frame();

    // The logo opens the product page; the close button closes the start window for good.
    void respondToMouseUp() override;

    void drawRect(NSRect dirty) override;
    void finishUp();

private:
    explicit KQIntroAuxButtonsView(NSRect frame) : KQIntroPressableView(frame) {}
    void drawImage(NSRect r, CGContextRef context) const;

    CFRef<CFStringRef> itemImage_;
    SInt32 tagg_ = 0;
};

// The product web page that the logo opens.
inline constexpr char kIntroProductPageURL[] = "https://quillmatch.example.org/";
