// Controls: views that show texts and take the user's input. Each keeps its texts as copies; a
// null text set counts as empty, and every text read is non-null and not owned by the caller.
// sizeToFit makes a control as large as its texts in the interface font plus the control's own
// margins (view.h). Main thread only.
//
// - On screen a control is the toolkit's own control (push button, check box, radio button, line
//   edit, label, combo box, slider, tab bar, progress bar), so that text editing, input methods,
//   focus and scrolling are the toolkit's. The control object stays the model: values set from
//   code show at once, and the widget gets the model's state when it is made.
// - A value that the user changes (a click, an edit ended, a choice) takes one path per control,
//   userChangedValue_: the model takes the value, the "value" binding receives it
//   (bindings.h) and the control sends its action (an action name such as "cancel:") to its
//   target, else along its window's responder chain. The target is not retained. performClick
//   acts as the user's click.
#pragma once

#include "platform/appkit/color.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/view.h"

#include <string>
#include <vector>

class NSImage;
class NSFont;

// A text cell of a matrix or a table header: its title is its string value. Subclasses draw
// other content in custom views.
class NSCell : public NSObject {
public:
    // The creator holds one reference.
    explicit NSCell(CFStringRef title = nullptr);
    CFTypeID typeID() const override;

    CFStringRef title() const { return title_.get(); }
    void setTitle(CFStringRef title);
    CFStringRef stringValue() const { return title(); }
    void setStringValue(CFStringRef value) { setTitle(value); }

    // Not highlighted when made.
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    // An image shown before the title (held; none when made), and the font of the title (held;
    // none: the interface font). A table header shows both; its title keeps the interface family at
    // the font's size.
    NSImage* image() const { return image_.get(); }
    void setImage(NSImage* image);
    NSFont* font() const { return font_.get(); }
    void setFont(NSFont* font);

private:
    CFRef<CFStringRef> title_;
    bool highlighted_ = false;
    CFRef<NSImage*> image_;
    CFRef<NSFont*> font_;
};

enum : NSInteger {
    NSControlStateValueMixed = -1,
    NSControlStateValueOff = 0,
    NSControlStateValueOn = 1,
};

class NSControl : public NSView {
public:
    explicit NSControl(NSRect frame);

    // The value as text and as a number; setting one sets the other (a text that is not a number
    // counts as 0).
    CFStringRef stringValue() const { return stringValue_.get(); }
    void setStringValue(CFStringRef value);
    double doubleValue() const { return doubleValue_; }
    void setDoubleValue(double value);
    NSInteger integerValue() const { return static_cast<NSInteger>(doubleValue_); }
    int intValue() const { return static_cast<int>(doubleValue_); }
    void setIntegerValue(NSInteger value) { setDoubleValue(static_cast<double>(value)); }
    void setIntValue(int value) { setDoubleValue(value); }

    // The string value's size with a small inset on every side.
    virtual void sizeToFit();

    // Enabled when made.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    NSResponder* target() const { return target_; }
    void setTarget(NSResponder* target) { target_ = target; }
    // Null when none. Not owned by the caller.
    CFStringRef action() const { return action_.get(); }
    void setAction(CFStringRef action);
    // Sends the action with the control as sender to the target, else to the first responder of
    // the control's window and its chain, else to the menus' action responder. False when nobody
    // performs it (or the action is null).
    bool sendAction_to(CFStringRef action, NSResponder* target);
    // A click, as the user's: the control's value changes as a click changes it and the action is
    // sent. False when the control is disabled or hidden, has no action, or nobody performs it.
    virtual bool performClick();

    bool acceptsFirstResponder() const override { return enabled_; }

protected:
    // The one path of a value changed by the user (see above); the action's result.
    bool userChangedValue_();
    // The value pushed through the "value" binding: the string value here.
    virtual CFRef<CFTypeRef> bindingValue_() const;
    // Gives the widget (when made) the model's state: enabled state and tool tip here.
    virtual void updateWidget_();
    void widgetMade_() override { updateWidget_(); }
    // The value as the user left it in the widget, taken without showing it again.
    void takeStringValue_(CFStringRef value);
    void takeDoubleValue_(double value);
    // A formatter's text of the value: both shown as they are.
    void setFormattedValue_(CFStringRef text, double value);

private:
    CFRef<CFStringRef> stringValue_;
    double doubleValue_ = 0;
    bool enabled_ = true;
    NSResponder* target_ = nullptr;
    CFRef<CFStringRef> action_;
};

// The kinds of button. Switch is a check box, radio a radio button; push-on-push-off, toggle and
// on-off keep their state; the others are momentary.
enum NSButtonType : NSUInteger {
    NSButtonTypeMomentaryLight = 0,
    NSButtonTypePushOnPushOff = 1,
    NSButtonTypeToggle = 2,
    NSButtonTypeSwitch = 3,
    NSButtonTypeRadio = 4,
    NSButtonTypeMomentaryChange = 5,
    NSButtonTypeOnOff = 6,
    NSButtonTypeMomentaryPushIn = 7,
};

enum NSBezelStyle : NSUInteger {
    NSBezelStyleRounded = 1,
    NSBezelStyleRegularSquare = 2,
    NSBezelStyleDisclosure = 5,   // a disclosure triangle: pointing right when off, down when on
    NSBezelStyleShadowlessSquare = 6,
    NSBezelStyleSmallSquare = 10,
    NSBezelStyleTexturedRounded = 11,
};

enum NSCellImagePosition : NSUInteger {
    NSNoImage = 0,
    NSImageOnly = 1,
    NSImageLeft = 2,
    NSImageRight = 3,
    NSImageBelow = 4,
    NSImageAbove = 5,
    NSImageOverlaps = 6,
};

class NSImage;

// A button: a push button (bordered), a check box, a radio button, or an image button (an image
// and no border) that draws its image, dimmed while pressed, with its title below the image when
// the image is above.
class NSButton : public NSControl {
public:
    explicit NSButton(NSRect frame);

    CFStringRef title() const { return title_.get(); }
    void setTitle(CFStringRef title);
    // The title shown in the on state of a toggling button.
    CFStringRef alternateTitle() const { return alternateTitle_.get(); }
    void setAlternateTitle(CFStringRef title);

    // The kind of toolkit control follows the type, bezel, border and image when the widget is made.
    NSButtonType buttonType() const { return buttonType_; }
    void setButtonType(NSButtonType type) { buttonType_ = type; }
    NSBezelStyle bezelStyle() const { return bezelStyle_; }
    void setBezelStyle(NSBezelStyle style) { bezelStyle_ = style; }
    bool isBordered() const { return bordered_; }
    void setBordered(bool bordered) { bordered_ = bordered; }
    // Retained; null when none. Not owned by the caller.
    NSImage* image() const { return image_.get(); }
    void setImage(NSImage* image);
    NSCellImagePosition imagePosition() const { return imagePosition_; }
    void setImagePosition(NSCellImagePosition position);

    // Off when made.
    NSInteger state() const { return state_; }
    void setState(NSInteger state);
    // "\r" makes the button the window's default button; "\x1b" lets Escape click it anywhere in its
    // window (a Cancel); empty when made.
    CFStringRef keyEquivalent() const { return keyEquivalent_.get(); }
    void setKeyEquivalent(CFStringRef key);

    // A check box, radio button or toggling button changes its state first (a radio button turns
    // on, and its siblings of the same action off), then sends its action.
    bool performClick() override;

    // The wider of the two titles within the button's margins.
    void sizeToFit() override;

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void updateWidget_() override;
    CFRef<CFTypeRef> bindingValue_() const override;

    // A button that draws its own bezel: each paint calls drawBezel with the current context over
    // the button's flipped bounds (whether the button is held down), then shows the title centred
    // over it, in white when bezelIsDark, else in the text colour. Answered when the widget is made.
    virtual bool drawsOwnBezel() const { return false; }
    virtual void drawBezel(NSRect, bool) const {}
    virtual bool bezelIsDark() const { return false; }

private:
    friend class BezelDrawnButtonWidget;
    bool keepsState() const;
    // The state after a click, and the radio siblings turned off.
    void takeClick(NSInteger newState);

    CFRef<CFStringRef> title_;
    CFRef<CFStringRef> alternateTitle_;
    CFRef<CFStringRef> keyEquivalent_;
    CFRef<NSImage*> image_;
    NSButtonType buttonType_ = NSButtonTypeMomentaryPushIn;
    NSBezelStyle bezelStyle_ = NSBezelStyleRounded;
    NSCellImagePosition imagePosition_ = NSNoImage;
    bool bordered_ = true;
    NSInteger state_ = NSControlStateValueOff;
};

// A button that shows its menu (menu() of the view, made empty with the button) and the title of
// the selected item.
// The toolkit's combo box shows the items; choosing one is the user's change of value (the
// selected index is the value).
class NSPopUpButton : public NSButton {
public:
    NSPopUpButton(NSRect frame, bool pullsDown);

    bool pullsDown() const { return pullsDown_; }
    // Appends an item to the menu; the first item added is selected.
    void addItemWithTitle(CFStringRef title);
    // The menu (retained) becomes the button's items, its first item selected: separators show as
    // lines, items with an image show it, disabled items cannot be chosen, and choosing an item
    // that has an action of its own sends that action to the item's target (performAction) in
    // place of the button's.
    void setMenu(NSMenu* menu);
    void removeAllItems();
    NSInteger numberOfItems() const;
    // -1 when there are no items.
    NSInteger indexOfSelectedItem() const { return selected_; }
    // Nothing out of range.
    void selectItemAtIndex(NSInteger index);
    // False (nothing selected anew) when no item has the title.
    bool selectItemWithTitle(CFStringRef title);
    // Empty when nothing is selected.
    CFStringRef titleOfSelectedItem() const;

    // The widest item title within the margins and the arrow.
    void sizeToFit() override;
    // Opens nothing: selects nothing new and sends the action.
    bool performClick() override { return userChangedValue_(); }

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void updateWidget_() override;
    CFRef<CFTypeRef> bindingValue_() const override;

private:
    bool pullsDown_;
    NSInteger selected_ = -1;
};

enum NSTextAlignment : NSInteger {
    NSTextAlignmentLeft = 0,
    NSTextAlignmentRight = 1,
    NSTextAlignmentCenter = 2,
};

// A text field: an editable, bezeled field with a background by default (the toolkit's line edit;
// an edit ends with Return or when the field loses the keyboard, and that is the user's change of
// value); a label has neither bezel nor background and is not editable (the toolkit's label).
class NSTextField : public NSControl {
public:
    explicit NSTextField(NSRect frame);
    // A label showing the text, neither editable nor selectable, sized to fit (autoreleased).
    static NSTextField* labelWithString(CFStringRef text);

    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool draws);
    bool isBezeled() const { return bezeled_; }
    void setBezeled(bool bezeled);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable);
    NSTextAlignment alignment() const { return alignment_; }
    void setAlignment(NSTextAlignment alignment);
    // Retained; null: the toolkit's text colour.
    NSColor* textColor() const { return textColor_.get(); }
    void setTextColor(NSColor* color);
    NSColor* backgroundColor() const { return backgroundColor_.get(); }
    void setBackgroundColor(NSColor* color);
    // Points; 0: the interface font's size.
    CGFloat fontSize() const { return fontSize_; }
    void setFontSize(CGFloat size);
    bool isBold() const { return bold_; }
    void setBold(bool bold);
    // The font of a field that shows a drawing's text (retained; null: the interface font at
    // fontSize): its family at its size in pixels, one point one pixel, as drawings lay text out.
    NSFont* font() const { return font_.get(); }
    void setFont(NSFont* font);
    // The grey text an editable field shows while it is empty; null when none.
    CFStringRef placeholderString() const { return placeholder_.get(); }
    void setPlaceholderString(CFStringRef placeholder);

    bool acceptsFirstResponder() const override { return isEnabled() && (editable_ || selectable_); }
    // Makes the field its window's first responder with all of its text selected, so that typing
    // replaces it; nothing when the window does not take the field.
    void selectText(NSObject* sender);
    // Edit commands on the field's own text: cut or copy its selected text to the clipboard, paste
    // the clipboard's text over the selection, select all of it. Nothing while the field has no
    // widget; cut and paste do nothing in a field that is not editable.
    void cut(NSObject* sender);
    void copy(NSObject* sender);
    void paste(NSObject* sender);
    void selectAll(NSObject* sender);
    // The selected characters (UTF-16 units; length 0: the caret); set from code, the range is
    // kept within the text and shown once the field has its widget. {0, 0} when made.
    CFRange selectedRange() const;
    void setSelectedRange(CFRange range);
    // Told after each edit the user makes while typing, the string value already taken; nothing
    // by default.
    virtual void textDidChange() {}
    // The text in the field's font within the inset.
    void sizeToFit() override;

    // The field editor's delegate, asked while the user edits in the field's widget (never for
    // changes made from code): the selection the user is about to make (answering the range to
    // select instead), a command of a key ("moveLeft:", "moveRight:", "moveUp:", "moveDown:",
    // "insertTab:"; true when consumed) and a change of the range's text by the replacement
    // (typing, deleting, pasting; false refuses it). The defaults take the proposed range,
    // consume no command and allow every change.
    virtual CFRange textView_willChangeSelectionFromCharacterRange_toCharacterRange(CFRange oldRange, CFRange newRange)
    {
        return newRange;
    }
    virtual bool textView_doCommandBySelector(CFStringRef selector) { return false; }
    virtual bool textView_shouldChangeTextInRange_replacementString(CFRange range, CFStringRef replacement)
    {
        return true;
    }

    // Completion while typing: after each edit the field asks for the texts to offer for the part
    // of its text that a chosen one replaces, and lists them under itself with the one given in
    // index pre-selected (-1: none). The defaults offer nothing; the part is the whole text.
    virtual CFRange rangeForUserCompletion() const;
    virtual std::vector<std::u16string> completionsForPartialWordRange_indexOfSelectedItem(CFRange range,
                                                                                          NSInteger* index);
    // The texts the list shows (empty when it is closed) and the row selected in it (-1: none).
    std::vector<std::u16string> shownCompletions() const;
    NSInteger shownCompletionIndex() const;
    // Puts the listed text in place of the completed part and closes the list, as clicking its row
    // does; false when no such row is listed.
    bool chooseShownCompletion(NSInteger index);
    // Lists the completions above the field where they fit on its screen, so that they leave what
    // lies under the field uncovered.
    void setListsCompletionsAbove(bool above) { completionsAbove_ = above; }

    // A key filter is asked about each key the user presses in the field's widget before the field
    // acts on it, with the key's virtual key code, its character code (Return 13, Enter 3) and the
    // Carbon modifiers; false blocks the key. Keys with Command and Tab are not asked: they go to
    // the menus and the focus. Null: every key passes.
    using KeyFilter = bool (*)(NSTextField* field, SInt16 keyCode, SInt16 charCode, UInt32 modifiers);
    KeyFilter keyFilter() const { return keyFilter_; }
    void setKeyFilter(KeyFilter filter) { keyFilter_ = filter; }
    // Asked first about each press of a mouse button in the field's widget, with the press as an
    // event (its modifier flags); true takes it from the editing. False by default.
    virtual bool takesMouseDownBeforeEditing(const NSEvent* event) { return false; }

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void updateWidget_() override;
    void widgetMade_() override;
    // Whether the field hides what is typed (secure fields).
    virtual bool isSecure() const { return false; }

private:
    // Whether the field shows as the toolkit's label rather than its line edit.
    bool showsAsLabel_() const { return !editable_ && !isSecure(); }
    // Makes the widget again under the same parent when its kind no longer fits the field.
    void remakeWidgetIfKindChanged_();
    void offerCompletions_();
    void takeCompletion_(const std::u16string& completion);
    // The user moved the widget's selection: the delegate may choose another.
    void userSelectionChanged_();
    friend class FieldEditorDelegation;
    int programmaticEdit_ = 0;      // above 0 while code changes the widget's text or selection
    CFRange userSelection_{0, 0};   // the selection as the delegate last saw it
    bool drawsBackground_ = true;
    bool bezeled_ = true;
    bool editable_ = true;
    bool selectable_ = true;
    bool bold_ = false;
    bool completionsAbove_ = false;
    KeyFilter keyFilter_ = nullptr;
    CFRange selection_{0, 0};
    NSTextAlignment alignment_ = NSTextAlignmentLeft;
    CGFloat fontSize_ = 0;
    CFRef<NSFont*> font_;
    CFRef<NSColor*> textColor_;
    CFRef<CFStringRef> placeholder_;
    CFRef<NSColor*> backgroundColor_;
};

// A text field that shows bullets for what is typed.
class NSSecureTextField : public NSTextField {
public:
    using NSTextField::NSTextField;

protected:
    bool isSecure() const override { return true; }
};

class NSSlider;

// What draws a slider's knob over the platform's track: drawKnob gets the knob's rectangle in the
// slider's flipped (y-down) coordinates inside a paint of the slider; the default draws a plain
// light disc.
class NSSliderCell : public NSCell {
public:
    using NSCell::NSCell;
    virtual void drawKnob(NSRect knobRect);
    // The slider that shows the cell; null until one does.
    NSSlider* controlView() const { return controlView_; }

private:
    friend class NSSlider;
    NSSlider* controlView_ = nullptr;
};

// A knob on a bar between a minimum and a maximum (0 and 1 when made); moving it is the user's
// change of value, sent continuously while dragging when the slider is continuous.
class NSSlider : public NSControl {
public:
    explicit NSSlider(NSRect frame);
    ~NSSlider() override;

    // The cell that draws the knob (retained); none: the platform's knob. Set before the slider
    // is first shown.
    NSSliderCell* cell() const { return cell_.get(); }
    void setCell(NSSliderCell* cell);

    double minValue() const { return min_; }
    void setMinValue(double value);
    double maxValue() const { return max_; }
    void setMaxValue(double value);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void updateWidget_() override;
    CFRef<CFTypeRef> bindingValue_() const override;

private:
    double min_ = 0;
    double max_ = 1;
    bool continuous_ = false;
    CFRef<NSSliderCell*> cell_;
};

// A scroll bar whose knob shows a part (the knob proportion, 0 to 1) of a whole at a position (the
// value, 0 to 1). A press sends the action with the part that was hit; dragging the knob moves the
// value with it, while for the other parts the target sets the value it wants.
enum NSScrollerPart : NSInteger {
    NSScrollerNoPart = 0,
    NSScrollerDecrementPage = 1,
    NSScrollerKnob = 2,
    NSScrollerIncrementPage = 3,
    NSScrollerDecrementLine = 4,
    NSScrollerIncrementLine = 5,
    NSScrollerKnobSlot = 6,
};

class NSScroller : public NSControl {
public:
    explicit NSScroller(NSRect frame);

    double knobProportion() const { return knobProportion_; }
    void setKnobProportion(double proportion);
    // The part of the press being handled; NSScrollerNoPart outside one.
    NSScrollerPart hitPart() const { return hitPart_; }
    // A press on the part, as the user's: a knob at the value (kept within 0 and 1) for the knob
    // parts. False as userChangedValue_.
    bool performHit(NSScrollerPart part, double knobValue = 0);

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void updateWidget_() override;

private:
    double knobProportion_ = 0;
    NSScrollerPart hitPart_ = NSScrollerNoPart;
};

// An image, scaled down proportionally to fit the view when larger, centred.
class NSImageView : public NSControl {
public:
    explicit NSImageView(NSRect frame);
    // Autoreleased.
    static NSImageView* imageViewWithImage(NSImage* image);

    // Retained; null when none. Not owned by the caller.
    NSImage* image() const { return image_.get(); }
    void setImage(NSImage* image);

    void drawRect(NSRect dirtyRect) override;
    bool acceptsFirstResponder() const override { return false; }

private:
    CFRef<NSImage*> image_;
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

// A row of segments, each with a label and a width; the toolkit's tab bar shows them, and choosing
// a segment is the user's change of value (the selected segment is the value).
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

    // -1 when none.
    NSInteger selectedSegment() const { return selected_; }
    // -1 selects none; nothing for another index out of range.
    void setSelectedSegment(NSInteger segment);

    // Each segment as wide as its label within the margins; the frame holds them all.
    void sizeToFit() override;

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void updateWidget_() override;
    CFRef<CFTypeRef> bindingValue_() const override;

private:
    NSInteger selected_ = -1;
    struct Segment {
        CFRef<CFStringRef> label;
        CGFloat width = 0;
    };
    std::vector<Segment> segments_;
};

// A bar that shows progress between a minimum and a maximum (0 and 100 when made), or, when
// indeterminate (the default), only that work goes on. The value is kept as set; the bar shows
// it within the range (the toolkit's progress bar; an indeterminate bar runs while animating).
class NSProgressIndicator : public NSView {
public:
    explicit NSProgressIndicator(NSRect frame);

    double doubleValue() const { return value_; }
    void setDoubleValue(double value);
    double minValue() const { return min_; }
    void setMinValue(double value);
    double maxValue() const { return max_; }
    void setMaxValue(double value);
    bool isIndeterminate() const { return indeterminate_; }
    void setIndeterminate(bool indeterminate);
    bool usesThreadedAnimation() const { return threadedAnimation_; }
    void setUsesThreadedAnimation(bool threaded) { threadedAnimation_ = threaded; }
    bool isAnimating() const { return animating_; }
    void startAnimation(NSObject*);
    void stopAnimation(NSObject*);

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void widgetMade_() override { updateWidget(); }

private:
    void updateWidget();

private:
    double value_ = 0;
    double min_ = 0;
    double max_ = 100;
    bool indeterminate_ = true;
    bool threadedAnimation_ = false;
    bool animating_ = false;
};
