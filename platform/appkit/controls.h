// Controls: views that show texts and take the user's input. Each keeps its texts as copies; a
// null text set counts as empty, and every text read is non-null and not owned by the caller.
// sizeToFit makes a control as large as its texts in the interface font plus the control's own
// margins (view.h). A control sends its action (an action name such as "cancel:") to its target
// when it is clicked; the target is not retained. Main thread only.
#pragma once

#include "platform/appkit/responder.h"
#include "platform/appkit/view.h"

#include <vector>

// A text cell of a matrix or a table header: its title is its string value.
class NSCell : public NSObject {
public:
    // The creator holds one reference.
    explicit NSCell(CFStringRef title = nullptr);
    CFTypeID typeID() const override;

    CFStringRef title() const { return title_.get(); }
    void setTitle(CFStringRef title);
    CFStringRef stringValue() const { return title(); }
    void setStringValue(CFStringRef value) { setTitle(value); }

private:
    CFRef<CFStringRef> title_;
};

class NSControl : public NSView {
public:
    explicit NSControl(NSRect frame);

    CFStringRef stringValue() const { return stringValue_.get(); }
    void setStringValue(CFStringRef value);

    // The string value's size with a small inset on every side.
    virtual void sizeToFit();

    // Enabled and shown when made.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }

    NSResponder* target() const { return target_; }
    void setTarget(NSResponder* target) { target_ = target; }
    // Null when none. Not owned by the caller.
    CFStringRef action() const { return action_.get(); }
    void setAction(CFStringRef action);
    // A click: sends the action to the target with the control as sender. False when the control
    // is disabled or hidden, has no target or action, or the target does not perform the action.
    virtual bool performClick();

private:
    CFRef<CFStringRef> stringValue_;
    bool enabled_ = true;
    bool hidden_ = false;
    NSResponder* target_ = nullptr;
    CFRef<CFStringRef> action_;
};

// The kinds of button: a push button, and a check box (switch) whose click toggles its state.
enum NSButtonType : NSUInteger {
    NSButtonTypeSwitch = 3,
    NSButtonTypeMomentaryPushIn = 7,
};

enum : NSInteger {
    NSControlStateValueOff = 0,
    NSControlStateValueOn = 1,
};

class NSButton : public NSControl {
public:
    explicit NSButton(NSRect frame);

    NSButtonType buttonType() const { return buttonType_; }
    void setButtonType(NSButtonType type) { buttonType_ = type; }
    // Off when made.
    NSInteger state() const { return state_; }
    void setState(NSInteger state) { state_ = state; }
    // "\r" makes the button the window's default button; empty when made.
    CFStringRef keyEquivalent() const { return keyEquivalent_.get(); }
    void setKeyEquivalent(CFStringRef key);

    // A check box toggles its state first, then sends its action.
    bool performClick() override;

    CFStringRef title() const { return title_.get(); }
    void setTitle(CFStringRef title);
    // The title shown in the on state of a toggling button.
    CFStringRef alternateTitle() const { return alternateTitle_.get(); }
    void setAlternateTitle(CFStringRef title);

    // The wider of the two titles within the button's margins.
    void sizeToFit() override;

private:
    CFRef<CFStringRef> title_;
    CFRef<CFStringRef> alternateTitle_;
    CFRef<CFStringRef> keyEquivalent_;
    NSButtonType buttonType_ = NSButtonTypeMomentaryPushIn;
    NSInteger state_ = NSControlStateValueOff;
};

// A button that shows its menu (menu() of the view, made empty with the button) and the title of
// the selected item.
class NSPopUpButton : public NSButton {
public:
    NSPopUpButton(NSRect frame, bool pullsDown);

    bool pullsDown() const { return pullsDown_; }
    // Appends an item to the menu.
    void addItemWithTitle(CFStringRef title);

    // The widest item title within the margins and the arrow.
    void sizeToFit() override;

private:
    bool pullsDown_;
};

// A text field: an editable, bezeled field with a background by default; a label has neither bezel
// nor background.
class NSTextField : public NSControl {
public:
    explicit NSTextField(NSRect frame);
    // A label showing the text, sized to fit (autoreleased).
    static NSTextField* labelWithString(CFStringRef text);

    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool draws) { drawsBackground_ = draws; }
    bool isBezeled() const { return bezeled_; }
    void setBezeled(bool bezeled) { bezeled_ = bezeled; }

private:
    bool drawsBackground_ = true;
    bool bezeled_ = true;
};

// A grid of text cells (radio buttons, check boxes) of one size, rows from the top.
class NSMatrix : public NSControl {
public:
    // Makes rows × columns empty cells.
    NSMatrix(NSRect frame, NSInteger rows, NSInteger columns);

    NSInteger numberOfRows() const { return rows_; }
    NSInteger numberOfColumns() const { return columns_; }
    // Row by row. The matrix holds the cells.
    const std::vector<CFRef<NSCell*>>& cells() const { return cells_; }
    // Null out of range.
    NSCell* cellAtRow_column(NSInteger row, NSInteger column) const;
    NSSize cellSize() const { return cellSize_; }
    NSSize intercellSpacing() const { return intercellSpacing_; }

    // Cells as large as the largest title within a button's margins; the frame holds them all.
    void sizeToFit() override;

private:
    NSInteger rows_;
    NSInteger columns_;
    std::vector<CFRef<NSCell*>> cells_;
    NSSize cellSize_;
    NSSize intercellSpacing_{1, 1};
};

// A row of segments, each with a label and a width.
class NSSegmentedControl : public NSControl {
public:
    explicit NSSegmentedControl(NSRect frame);

    NSInteger segmentCount() const { return static_cast<NSInteger>(segments_.size()); }
    // New segments have empty labels and width 0.
    void setSegmentCount(NSInteger count);
    // Empty out of range; setting out of range does nothing.
    CFStringRef labelForSegment(NSInteger segment) const;
    void setLabel_forSegment(CFStringRef label, NSInteger segment);
    CGFloat widthForSegment(NSInteger segment) const;

    // Each segment as wide as its label within the margins; the frame holds them all.
    void sizeToFit() override;

private:
    struct Segment {
        CFRef<CFStringRef> label;
        CGFloat width = 0;
    };
    std::vector<Segment> segments_;
};

// A bar that shows progress between a minimum and a maximum (0 and 100 when made), or, when
// indeterminate (the default), only that work goes on. The value is kept as set; the bar shows
// it within the range. Animation is a state that the program switches; the bar is not drawn yet.
class NSProgressIndicator : public NSView {
public:
    explicit NSProgressIndicator(NSRect frame);

    double doubleValue() const { return value_; }
    void setDoubleValue(double value) { value_ = value; }
    double minValue() const { return min_; }
    void setMinValue(double value) { min_ = value; }
    double maxValue() const { return max_; }
    void setMaxValue(double value) { max_ = value; }
    bool isIndeterminate() const { return indeterminate_; }
    void setIndeterminate(bool indeterminate) { indeterminate_ = indeterminate; }
    bool usesThreadedAnimation() const { return threadedAnimation_; }
    void setUsesThreadedAnimation(bool threaded) { threadedAnimation_ = threaded; }
    bool isAnimating() const { return animating_; }
    void startAnimation(NSObject*) { animating_ = true; }
    void stopAnimation(NSObject*) { animating_ = false; }

private:
    double value_ = 0;
    double min_ = 0;
    double max_ = 100;
    bool indeterminate_ = true;
    bool threadedAnimation_ = false;
    bool animating_ = false;
};
