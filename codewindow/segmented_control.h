// The program's own segmented control, drawn from named images: a row of segments, each an icon
// with a tooltip, joined by separators, reacting to clicks in one of three ways (select one,
// select any, momentary), with segments that can be disabled or swapped and a context menu per
// segment from the delegate. While the user default for automated interface tests is on, the
// control shows itself 0.5 s after creation, when it is in a window, as a radio-button element
// titled with its control title ("Unknown SegmentedControl" when none) and its segments as button
// elements, titled with their tooltips, in a "Segment Group" of the window.
//
// Images: the background of a segment is "segment-bg-<position>-<state>" (position "left" for the
// first, "right" for the last, "middle" otherwise; state "up", or "down" when selected, or
// "down-<suffix>" with a custom down-image suffix), the separator "segment-join".
// Misuse (too few segments, a segment that is not in the control, an unknown tracking mode, a
// missing background) is a failed assertion and has no effect. Main thread only.
#pragma once

#include "platform/appkit/views/view.h"
#include "platform/cf/string.h"
#include "ui/controls/tooltips.h"

#include <set>
#include <vector>

class NSAccessibilityElement;
class NSColor;
class NSImage;
class NSMenu;
class NSTimer;
class NSWindow;
class KQAccessibility;
class KQSegmentedControl;

// One segment; immutable.
class KQSegment : public NSObject {
public:
    // The creator holds one reference. The images are retained, the tooltip copied.
    KQSegment(SInt32 tag, NSImage* icon, NSImage* iconSelected, CFStringRef tooltip);
    // The same, autoreleased.
    static KQSegment* segmentWithTag_icon_iconSelected_tooltip(SInt32 tag, NSImage* icon, NSImage* iconSelected,
                                                                CFStringRef tooltip);
    CFTypeID typeID() const override;

    SInt32 tag() const { return _tag; }
    NSImage* icon() const { return _icon.get(); }
    // Null when none.
    NSImage* iconSelected() const { return _iconSelected.get(); }
    CFStringRef tooltip() const { return _tooltip.get(); }

private:
    CFRef<NSImage*> _icon;
    CFRef<NSImage*> _iconSelected;
    SInt32 _tag;
    CFRef<CFStringRef> _tooltip;
};

// Told of selections and clicks; every operation is optional (does nothing here).
class KQSegmentedControlDelegate {
public:
    virtual ~KQSegmentedControlDelegate() = default;
    virtual void segmentedControl_didSelectSegment(KQSegmentedControl*, KQSegment*) {}
    virtual void segmentedControl_didDeselectSegment(KQSegmentedControl*, KQSegment*) {}
    virtual void segmentedControl_segmentClicked(KQSegmentedControl*, KQSegment*) {}
    // A menu (not owned by the caller) or null.
    virtual NSMenu* segmentedControl_contextMenuForSegment(KQSegmentedControl*, KQSegment*) { return nullptr; }
};

class KQSegmentedControl : public NSView, public ToolTipSource_XB {
public:
    enum TrackingMode : unsigned { SelectOne = 0, SelectAny = 1, Momentary = 2 };
    static constexpr NSUInteger NotFound = ~NSUInteger(0);

    // The creator holds one reference; null (a failed assertion) for fewer than 2 segments.
    // Nothing selected or disabled; sized to fit.
    static KQSegmentedControl* initWithSegments_trackingMode(const std::vector<KQSegment*>& segments,
                                                             unsigned trackingMode);
    ~KQSegmentedControl() override;
    CFTypeID typeID() const override;

    const std::vector<CFRef<KQSegment*>>& segments() const { return _segments; }
    // The selected segments in index order.
    std::vector<KQSegment*> selectedSegments() const;
    const std::set<NSUInteger>& selectedIndexes() const { return _selectedIdxs; }
    // The first segment with the tag, unless already selected, toggles as by a click.
    void selectSegmentWithTag(SInt32 tag);
    // The first segment with the tag; null when none.
    KQSegment* segmentWithTag(SInt32 tag) const;
    KQSegment* segmentAtPoint(NSPoint point) const;
    NSUInteger segmentIdxAtPoint(NSPoint point) const;
    void setEnabled_forSegment(bool enabled, KQSegment* segment);
    bool isSegmentEnabled(NSUInteger idx) const { return !_disabledIdxs.count(idx); }
    // The new segment takes the old one's index, selected and disabled states; no redraw.
    void replaceSegment_withSegment(KQSegment* oldSegment, KQSegment* newSegment);

    // A set equal to the present one changes nothing; otherwise the delegate hears of every
    // change, from index 0 upward, and the control redraws.
    void setSelection(const std::set<NSUInteger>& selection);
    void selectSegmentIdx(NSUInteger idx);
    void deselectSegmentIdx(NSUInteger idx);
    // As a click on the segment, by the tracking mode.
    void toggleSegment(NSUInteger idx);

    // The images of a segment: its background, its icon and the tint of the held segment (black
    // when selected, white when not; null otherwise). Not owned by the caller.
    struct SegmentImages {
        NSImage* background = nullptr;
        NSImage* icon = nullptr;
        NSColor* tint = nullptr;
    };
    SegmentImages imagesForSegmentIdx(NSUInteger idx) const;
    // The name of the segment's background image.
    CFRef<CFStringRef> backgroundNameForSegmentIdx(NSUInteger idx) const;

    void sizeToFit();
    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void rightMouseDown(const NSEvent* event) override;
    // The delegate's menu for the segment under the event; null when none.
    NSMenu* menuForEvent(const NSEvent* event);
    // The tooltip of the segment under the point; null when none.
    CFStringRef toolTipAtPoint_wrapText(NSPoint point, bool* wrap) const override;
    NSUInteger heldSegmentIdx() const { return _heldSegmentIdx; }

    KQSegmentedControlDelegate* delegate() const { return _delegate; }
    void setDelegate(KQSegmentedControlDelegate* delegate) { _delegate = delegate; }
    CFStringRef customDownImageSuffix() const { return _customDownImageSuffix.get(); }
    void setCustomDownImageSuffix(CFStringRef suffix);
    CFStringRef controlTitle() const { return _controlTitle.get(); }
    void setControlTitle(CFStringRef title);

    // The accessibility group of the segments, once set up; null before or without automation.
    KQAccessibility* kqAccessibilitySegment() const { return _kqAccessibilitySegment.get(); }
    // The control's element, once set up.
    NSAccessibilityElement* accessibilityElement() const { return _accessibilityElement.get(); }
    // Hangs the control's element and its group under its window (nothing outside a window).
    void setupAccessibility();
    // The segments' elements, in screen coordinates, become the group's children.
    void setupKQAccessibilityHierarchy();

private:
    KQSegmentedControl(std::vector<CFRef<KQSegment*>> segments, unsigned trackingMode);
    NSUInteger indexOfSegment(const KQSegment* segment) const;
    NSRect rectOfSegmentIdx(NSUInteger idx) const;
    // Each segment's tooltip shows while the pointer rests on it.
    NSPoint pointOfEvent(const NSEvent* event) const;
    void trackPointer(const NSEvent* event);

    std::vector<CFRef<KQSegment*>> _segments;
    std::set<NSUInteger> _selectedIdxs;
    std::set<NSUInteger> _disabledIdxs;
    NSUInteger _heldSegmentIdx = NotFound;
    NSUInteger _pressedSegmentIdx = NotFound;
    unsigned _trackingMode;
    KQSegmentedControlDelegate* _delegate = nullptr;
    CFRef<CFStringRef> _customDownImageSuffix;
    CFRef<CFStringRef> _controlTitle;
    CFRef<KQAccessibility*> _kqAccessibilitySegment;
    CFRef<NSAccessibilityElement*> _accessibilityElement;
    NSWindow* _accessibilityWindow = nullptr;   // where the elements hang; not retained
    CFRef<NSTimer*> _accessibilityTimer;
};
