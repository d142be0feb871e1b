// Toolbars: a window's row of items above its content. An item has an identifier, the label shown
// under it, the label of the palette in which the user customises the toolbar, a tool tip, an
// image, a tag, an enabled state and an action sent to a target; an item with a view shows the view
// in place of its button. Texts are kept as copies; a null
// text set counts as empty; texts read are non-null and not owned by the caller. Subclasses may
// take over the setters and what the item reports.
//
// A toolbar holds its items in order and shows those whose reported identifier is among its
// allowed identifiers; an item that reports another identifier is left out. On screen the items
// show in a strip of the window's toolkit window above its content (the content keeps its size and
// place), each as a button that sends the item's action when clicked; a change of an item shows at
// once. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"

#include <vector>

class NSImage;
class NSView;
class NSResponder;
class NSToolbar;
class NSWindow;

class NSToolbarItem : public NSObject {
public:
    // The creator holds one reference. Both labels start empty; enabled, no action.
    explicit NSToolbarItem(CFStringRef itemIdentifier);
    CFTypeID typeID() const override;

    virtual CFStringRef itemIdentifier() const { return identifier_.get(); }
    virtual CFStringRef label() const { return label_.get(); }
    virtual void setLabel(CFStringRef label);
    virtual CFStringRef paletteLabel() const { return paletteLabel_.get(); }
    virtual void setPaletteLabel(CFStringRef label);
    virtual CFStringRef toolTip() const { return toolTip_.get(); }
    void setToolTip(CFStringRef toolTip);

    // Retained; null when none. Not owned by the caller.
    NSImage* image() const { return image_.get(); }
    virtual void setImage(NSImage* image);
    // Retained; null when none. Shown at its frame's size in the strip.
    NSView* view() const { return view_.get(); }
    void setView(NSView* view);
    NSInteger tag() const { return tag_; }
    void setTag(NSInteger tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The target is not retained. The action is null when none.
    NSResponder* target() const { return target_; }
    void setTarget(NSResponder* target) { target_ = target; }
    CFStringRef action() const { return action_.get(); }
    void setAction(CFStringRef action);
    // A click, as the user's: the action with the item as sender to the target. False when the
    // item is disabled, has no action or target, or the target does not perform it.
    bool performClick();

    // The toolbar holding the item; null when none.
    NSToolbar* toolbar() const { return toolbar_; }

private:
    friend class NSToolbar;
    void changed();

    CFRef<CFStringRef> identifier_;
    CFRef<CFStringRef> label_;
    CFRef<CFStringRef> paletteLabel_;
    CFRef<CFStringRef> toolTip_;
    CFRef<NSImage*> image_;
    CFRef<NSView*> view_;
    CFRef<CFStringRef> action_;
    NSResponder* target_ = nullptr;
    NSToolbar* toolbar_ = nullptr;
    NSInteger tag_ = 0;
    bool enabled_ = true;
};

enum NSToolbarDisplayMode { NSToolbarDisplayModeDefault, NSToolbarDisplayModeIconAndLabel, NSToolbarDisplayModeIconOnly, NSToolbarDisplayModeLabelOnly };
enum NSToolbarSizeMode { NSToolbarSizeModeDefault, NSToolbarSizeModeRegular, NSToolbarSizeModeSmall };

// The identifiers of the standard items that a toolbar draws itself: a separator line and a space.
extern const CFStringRef NSToolbarSeparatorItemIdentifier;
extern const CFStringRef NSToolbarSpaceItemIdentifier;
extern const CFStringRef NSToolbarFlexibleSpaceItemIdentifier;

class NSToolbar : public NSObject {
public:
    // The creator holds one reference. No items, nothing allowed.
    explicit NSToolbar(CFStringRef identifier);
    ~NSToolbar() override;
    CFTypeID typeID() const override;

    CFStringRef identifier() const { return identifier_.get(); }

    // Appends the item (retained); an item already in a toolbar is not added.
    void addItem(NSToolbarItem* item);
    // Takes the item at the index (from 0) out of the toolbar; nothing for an index out of range.
    void removeItemAtIndex(NSInteger index);
    // Every item, in order, shown or not.
    const std::vector<CFRef<NSToolbarItem*>>& items() const { return items_; }
    // The items shown: those whose reported identifier is allowed and not hidden by the user, in
    // order.
    std::vector<NSToolbarItem*> visibleItems() const;
    // The first item (shown or not) created with the identifier; null when none.
    NSToolbarItem* itemWithIdentifier(CFStringRef identifier) const;

    void setAllowedItemIdentifiers(const std::vector<CFStringRef>& identifiers);
    bool isAllowed(CFStringRef identifier) const;
    // The items shown at first: every item whose identifier is not among them starts hidden, as if
    // the user had unchecked it in the customisation palette (where it can be checked).
    void setDefaultItemIdentifiers(const std::vector<CFStringRef>& identifiers);

    // Icons only show no labels where the items have images; labels only show no images. Small
    // icons are 24 points square, regular ones 32.
    NSToolbarDisplayMode displayMode() const { return displayMode_; }
    void setDisplayMode(NSToolbarDisplayMode mode);
    NSToolbarSizeMode sizeMode() const { return sizeMode_; }
    void setSizeMode(NSToolbarSizeMode mode);
    // A hidden toolbar shows no strip; the content moves up into its place.
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    // The customisation palette: a dialog listing the allowed items by palette label, each with a
    // check box; the user's unchecked items stay hidden until checked again. Returns when closed.
    void runCustomizationPalette();
    bool isHiddenByUser(CFStringRef identifier) const;
    bool allowsUserCustomization() const { return allowsUserCustomization_; }
    void setAllowsUserCustomization(bool allows) { allowsUserCustomization_ = allows; }
    bool autosavesConfiguration() const { return autosavesConfiguration_; }
    void setAutosavesConfiguration(bool autosaves) { autosavesConfiguration_ = autosaves; }

    // The window showing the toolbar (NSWindow::setToolbar); null when none.
    NSWindow* window() const { return window_; }

    // The window's toolkit strip follows the items again.
    void itemsChanged_();
    void setWindow_(NSWindow* window) { window_ = window; }

    NSToolbar(const NSToolbar&) = delete;
    NSToolbar& operator=(const NSToolbar&) = delete;

private:
    CFRef<CFStringRef> identifier_;
    std::vector<CFRef<NSToolbarItem*>> items_;
    std::vector<CFRef<CFStringRef>> allowed_;
    NSWindow* window_ = nullptr;
    NSToolbarDisplayMode displayMode_ = NSToolbarDisplayModeDefault;
    NSToolbarSizeMode sizeMode_ = NSToolbarSizeModeDefault;
    bool visible_ = true;
    std::vector<CFRef<CFStringRef>> hiddenByUser_;
    bool allowsUserCustomization_ = false;
    bool autosavesConfiguration_ = false;
};

namespace platform {

// Where the item's button shows on screen (global, y down from the top of the main screen), for
// synthetic clicks; false when the item is not shown.
bool toolbarItemScreenCentre(const NSToolbarItem* item, Point& where);

}  // namespace platform
