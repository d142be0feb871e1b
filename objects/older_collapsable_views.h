// The older pair of folding item views: a list of items from top to bottom, each an 18-point title
// bar (a disclosure button and the title) above its content. Neighbouring items overlap by one
// point so that their border lines coincide; the first growing item (height-sizable, neither
// resizing nor collapsed) takes the list's spare height; inside a scroll view the list is at least
// as high as what the scroll view shows. Which items are folded is remembered by title under an
// autosave name in the user defaults. Both views are flipped. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_animation.h"

#include <vector>

class CollapsableItemListView_XB;

class CollapsableItemView_XB : public NSView {
public:
    static constexpr CGFloat kTitleBarHeight = 18;

    explicit CollapsableItemView_XB(NSRect frame = NSMakeRect(0, 0, 200, 100));
    ~CollapsableItemView_XB() override;
    bool isFlipped() const override { return true; }

    CFStringRef p_title() const { return m_titleField->stringValue(); }
    void setP_title(CFStringRef title);
    NSView* p_contentView() const { return m_contentView.get(); }
    void setP_contentView(NSView* view);
    CGFloat p_minHeight() const { return m_minHeight; }
    void setP_minHeight(CGFloat height) { m_minHeight = height < 0 ? 0 : height; }
    bool canCollapse() const { return m_canCollapse; }
    void setCanCollapse(bool can);
    bool isCollapsed() const { return m_isCollapsed; }
    bool p_isResizing() const { return m_isResizing; }
    NSButton* collapseButton() const { return m_collapseButton.get(); }

    // Folds to the title bar or unfolds; folding an item that cannot fold does nothing. Animated
    // in 0.1 s, or 3 s with Shift held.
    void setCollapsed_animate(bool collapsed, bool animate);
    void f_toggleCollapsed(NSObject* sender);

    void setFrame(NSRect frame) override;
    void mouseUp(const NSEvent* event) override;
    void resizeSubviewsWithOldSize(NSSize oldSize) override;
    void drawRect(NSRect dirtyRect) override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

private:
    friend class CollapsableItemListView_XB;

    bool m_isCollapsed = false;
    bool m_canCollapse = true;
    CFRef<NSButton*> m_collapseButton;
    CFRef<NSTextField*> m_titleField;
    CFRef<NSView*> m_contentView;
    CGFloat m_minHeight = 0;
    bool m_isResizing = false;
    CollapsableItemListView_XB* m_list = nullptr;   // told of every change of the item's frame
    CFRef<NSViewAnimation*> m_animation;
};

class CollapsableItemListView_XB : public NSView {
public:
    explicit CollapsableItemListView_XB(NSRect frame = NSMakeRect(0, 0, 200, 100));
    // Remembers the folded items under the autosave name.
    ~CollapsableItemListView_XB() override;
    bool isFlipped() const override { return true; }

    // A list of the items made of the titles and views in pairs; null, with an error on the
    // developer log, without a first title or with as many titles as views missing. The caller
    // holds one reference.
    static CollapsableItemListView_XB* f_initWithTitlesAndViews(CFStringRef firstTitle, const std::vector<NSView*>& views,
                                                               const std::vector<CFStringRef>& moreTitles);
    CollapsableItemView_XB* f_addItemWithTitle_contentView_resizable(CFStringRef title, NSView* view, bool resizable);
    void f_addItem(CollapsableItemView_XB* item);
    std::vector<CollapsableItemView_XB*> items() const;

    CFStringRef autosaveName() const { return m_autosaveName.get(); }
    void setAutosaveName(CFStringRef name);

    void setFrame(NSRect frame) override;

    void prv_repositionListItems();
    void prv_loadFromAutosaveName(CFStringRef name);
    void prv_saveToAutosaveName(CFStringRef name);

private:
    CollapsableItemView_XB* prv_resizableItem() const;
    CGFloat prv_getDesiredHeightWithResizableItem(const CollapsableItemView_XB* growing) const;

    bool m_isRepositioning = false;
    CFRef<CFStringRef> m_autosaveName;
    std::vector<CFRef<CollapsableItemView_XB*>> m_items;
    NSNotificationCenter::Token m_terminateObserver = 0;
};

// The developer command: a window scrolling an older item list of three items, the middle one
// growing, remembered under "Older item list".
void DEVELOPER__Show_Older_Item_List();
