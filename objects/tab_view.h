// The icon tab view of the inspector modes: a strip of small icon tabs along the top (27 points
// high, tabs 40 points wide, centred) and below it the view of the selected tab. A tab is chosen
// when the mouse button is released over it. The view is flipped. Main thread only.
#pragma once

#include "platform/appkit/image.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/types.h"
#include "ui/controls/tooltips.h"

#include <vector>

class KQTabView;

// One tab: a 16-point icon (none: an empty slot), its tool tip and the page it shows.
class KQTab : public NSObject {
public:
    KQTab() = default;
    CFTypeID typeID() const override;

    // Retained; null when none. Not owned by the caller.
    NSImage* icon() const { return _icon.get(); }
    void setIcon(NSImage* icon) { _icon = CFRef<NSImage*>::retain(icon); }
    NSView* view() const { return _view.get(); }
    void setView(NSView* view) { _view = CFRef<NSView*>::retain(view); }
    // The view that takes the keyboard when the tab is shown.
    NSView* initialFirstResponder() const { return _initialFirstResponder.get(); }
    void setInitialFirstResponder(NSView* view) { _initialFirstResponder = CFRef<NSView*>::retain(view); }
    // For the owner's use.
    SInt32 tag() const { return _tag; }
    void setTag(SInt32 tag) { _tag = tag; }
    // Copied; null when none.
    CFStringRef iconTooltip() const { return _iconTooltip.get(); }
    void setIconTooltip(CFStringRef tooltip);

private:
    CFRef<NSImage*> _icon;
    CFRef<NSView*> _view;
    CFRef<NSView*> _initialFirstResponder;
    SInt32 _tag = 0;
    CFRef<CFStringRef> _iconTooltip;
};

// Told before and after every change of the selected tab (either tab may be null).
class KQTabViewDelegate {
public:
    virtual ~KQTabViewDelegate() = default;
    virtual void tabView_willChangeToTab_fromTab(KQTabView* tabView, KQTab* newTab, KQTab* oldTab) = 0;
    virtual void tabView_didChangeToTab_fromTab(KQTabView* tabView, KQTab* newTab, KQTab* oldTab) = 0;
};

class KQTabView : public NSView, public ToolTipSource_XB {
public:
    static constexpr CGFloat kTabBarHeight = 27;
    static constexpr CGFloat kTabWidth = 40;
    static constexpr CGFloat kTabHeight = kTabBarHeight - 1;
    static constexpr CGFloat kIconSize = 16;

    // The size of a tab view whose pages are of the size given.
    static NSSize frameSizeForTabViewSize(NSSize size);

    explicit KQTabView(NSRect frame);
    // Large enough for the largest page of the tabs, with the first tab selected.
    explicit KQTabView(const std::vector<KQTab*>& tabs);
    ~KQTabView() override;
    CFTypeID typeID() const override;
    bool isFlipped() const override { return true; }

    std::vector<KQTab*> tabs() const;
    // Replaces the tabs (retained) and selects the first (none for no tabs).
    void setTabs(const std::vector<KQTab*>& tabs);
    KQTab* selectedTab() const { return _selectedTab.get(); }
    // Null or one of the tabs; another tab is refused with a report. Selecting the selected tab
    // shows its page again and tells the delegate again.
    void selectTab(KQTab* tab);
    KQTabViewDelegate* delegate() const { return _delegate; }
    void setDelegate(KQTabViewDelegate* delegate) { _delegate = delegate; }
    // The tab under the mouse while the button is held; null otherwise.
    KQTab* pressedDownTab() const { return _pressedDownTab.get(); }

    NSRect tabBarRectForBounds(NSRect bounds) const;
    std::vector<NSRect> tabRectsForTabBarRect(NSRect bar) const;
    KQTab* tabAtPoint(NSPoint point) const;
    // The tool tip of the tab under the point; null when none.
    CFStringRef toolTipAtPoint_wrapText(NSPoint point, bool* wrap) const override;

    void drawRect(NSRect dirtyRect) override;
    void drawTabBarInRect(NSRect bar);
    void drawTab_inRect(KQTab* tab, NSRect rect);

    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;

private:
    // The press follows the mouse; on the release the pressed tab (if any) is selected.
    void trackClick(const NSEvent* event, bool released);
    void setUpSelectedTab();
    void tearDownSelectedTab();

    std::vector<CFRef<KQTab*>> _tabs;
    CFRef<KQTab*> _selectedTab;
    CFRef<KQTab*> _pressedDownTab;
    KQTabViewDelegate* _delegate = nullptr;
};
