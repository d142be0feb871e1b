#include "objects/older_collapsable_views.h"

#include "ui/controls/folding_view_support.h"
#include "platform/appkit/application.h"
#include "platform/appkit/color.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/event.h"
#include "platform/appkit/gradient.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/toolbox/events.h"
#include "core/logging.h"

#include <algorithm>

namespace {

constexpr CGFloat kTitleBar = CollapsableItemView_XB::kTitleBarHeight;

}  // namespace

// ---- An item ----

CollapsableItemView_XB::CollapsableItemView_XB(NSRect frame) : NSView(frame)
{
    setAutoresizesSubviews(true);
    m_collapseButton = CFRef<NSButton*>::adopt(new NSButton(NSMakeRect(0, 0, 13, 13)));
    m_collapseButton->setBezelStyle(NSBezelStyleDisclosure);
    m_collapseButton->setButtonType(NSButtonTypeOnOff);
    m_collapseButton->setImagePosition(NSImageOnly);
    m_collapseButton->setState(NSControlStateValueOn);
    m_collapseButton->setTarget(this);
    m_collapseButton->setAction(CFSTR("f_toggleCollapsed:"));
    m_collapseButton->sizeToFit();
    const NSSize button = m_collapseButton->frame().size;
    m_collapseButton->setFrame(NSMakeRect(0, static_cast<int>((kTitleBar - button.height) / 2), button.width, button.height));
    m_collapseButton->setAutoresizingMask(NSViewMaxXMargin | NSViewMaxYMargin);
    addSubview(m_collapseButton.get());

    const CGFloat left = button.width;
    m_titleField = CFRef<NSTextField*>::adopt(new NSTextField(NSMakeRect(left, 0, std::max<CGFloat>(frame.size.width - left, 0), kTitleBar)));
    m_titleField->setEditable(false);
    m_titleField->setSelectable(false);
    m_titleField->setDrawsBackground(false);
    m_titleField->setBezeled(false);
    m_titleField->setStringValue(CFSTR("New Item Title"));
    m_titleField->setAutoresizingMask(NSViewWidthSizable | NSViewMaxYMargin);
    addSubview(m_titleField.get());
}

CollapsableItemView_XB::~CollapsableItemView_XB()
{
    m_collapseButton->setTarget(nullptr);
}

void CollapsableItemView_XB::setP_title(CFStringRef title)
{
    m_titleField->setStringValue(title ? title : CFSTR(""));
}

void CollapsableItemView_XB::setP_contentView(NSView* view)
{
    if (view == m_contentView.get())
        return;
    if (m_contentView)
        m_contentView->removeFromSuperview();
    m_contentView = CFRef<NSView*>::retain(view);
    if (!view)
        return;
    const NSRect content = view->frame();
    if (!m_isCollapsed)
        setFrameSize(NSMakeSize(frame().size.width, content.size.height + kTitleBar));
    view->setFrame(NSMakeRect(0, kTitleBar, frame().size.width, content.size.height + 1));
    view->setAutoresizingMask(view->autoresizingMask() | NSViewWidthSizable);
    addSubview(view);
}

void CollapsableItemView_XB::setCanCollapse(bool can)
{
    if (can == m_canCollapse)
        return;
    m_canCollapse = can;
    m_collapseButton->setHidden(!can);
    if (!can && m_isCollapsed)
        setCollapsed_animate(false, false);
}

void CollapsableItemView_XB::setCollapsed_animate(bool collapsed, bool animate)
{
    if (collapsed == m_isCollapsed || (collapsed && !m_canCollapse))
        return;
    m_isCollapsed = collapsed;
    m_collapseButton->setState(collapsed ? NSControlStateValueOff : NSControlStateValueOn);
    const NSRect now = frame();
    const CGFloat height = collapsed || !m_contentView ? kTitleBar : m_contentView->frame().size.height + kTitleBar;
    const NSRect end = NSMakeRect(now.origin.x, now.origin.y, now.size.width, height);
    m_isResizing = true;
    if (animate && superview()) {
        m_animation = CFRef<NSViewAnimation*>::adopt(new NSViewAnimation({NSViewAnimationStep::forView(this, end)}));
        m_animation->setDuration((GetCurrentKeyModifiers() & shiftKey) ? 3.0 : 0.1);
        m_animation->startAnimation();
    } else {
        setFrame(end);
    }
    m_isResizing = false;
    if (m_list)
        m_list->prv_repositionListItems();
}

void CollapsableItemView_XB::f_toggleCollapsed(NSObject*)
{
    setCollapsed_animate(!m_isCollapsed, true);
}

bool CollapsableItemView_XB::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (!action || !CFEqual(action, CFSTR("f_toggleCollapsed:")))
        return false;
    f_toggleCollapsed(sender);
    return true;
}

void CollapsableItemView_XB::setFrame(NSRect frame)
{
    NSView::setFrame(frame);
    if (m_list)
        m_list->prv_repositionListItems();
}

void CollapsableItemView_XB::mouseUp(const NSEvent* event)
{
    const NSPoint at = convertPoint_fromView(event->locationInWindow(), nullptr);
    if (event->clickCount() == 2 && at.x >= 0 && at.x < frame().size.width && at.y >= 0 && at.y < kTitleBar)
        f_toggleCollapsed(nullptr);
}

void CollapsableItemView_XB::resizeSubviewsWithOldSize(NSSize oldSize)
{
    if (m_isResizing)
        return;
    NSView::resizeSubviewsWithOldSize(oldSize);
    if (m_contentView) {
        const NSSize size = frame().size;
        m_contentView->setFrame(NSMakeRect(0, kTitleBar, size.width, size.height - kTitleBar));
    }
}

void CollapsableItemView_XB::drawRect(NSRect)
{
    const NSSize size = frame().size;
    const auto gradient = CFRef<NSGradient*>::adopt(new NSGradient(foldingDeviceColor(213, 225, 231), foldingDeviceColor(185, 204, 215)));
    gradient->drawInRect_angle(NSMakeRect(0, 0, size.width, kTitleBar), 90);
    foldingDeviceColor(125, 162, 182)->setFill();
    NSRectFill(NSMakeRect(0, 0, size.width, 1));
    NSRectFill(NSMakeRect(0, kTitleBar - 1, size.width, 1));
    if (!m_isCollapsed) {
        NSColor::colorWithDeviceRed_green_blue_alpha(0.6, 0.6, 0.6, 1)->setFill();
        NSRectFill(NSMakeRect(0, size.height - 1, size.width, 1));
    }
}

// ---- The list ----

CollapsableItemListView_XB::CollapsableItemListView_XB(NSRect frame) : NSView(frame)
{
    setAutoresizesSubviews(false);
    m_terminateObserver = NSNotificationCenter::defaultCenter()->addObserver(
        NSApplicationWillTerminateNotification, nullptr, [this](const NSNotification&) { prv_saveToAutosaveName(m_autosaveName.get()); });
}

CollapsableItemListView_XB::~CollapsableItemListView_XB()
{
    NSNotificationCenter::defaultCenter()->removeObserver(m_terminateObserver);
    prv_saveToAutosaveName(m_autosaveName.get());
    for (const auto& item : m_items)
        item->m_list = nullptr;
}

CollapsableItemListView_XB* CollapsableItemListView_XB::f_initWithTitlesAndViews(CFStringRef firstTitle,
                                                                               const std::vector<NSView*>& views,
                                                                               const std::vector<CFStringRef>& moreTitles)
{
    if (!firstTitle) {
        XBLogError("firstTitle was nil");
        return nullptr;
    }
    if (views.size() != moreTitles.size() + 1) {
        XBLogError("number of titles not equal to number of views");
        return nullptr;
    }
    auto* list = new CollapsableItemListView_XB();
    CGFloat width = 0;
    for (size_t i = 0; i < views.size(); ++i) {
        const CFStringRef title = i == 0 ? firstTitle : moreTitles[i - 1];
        width = std::max(width, views[i] ? views[i]->frame().size.width : 0);
        list->f_addItemWithTitle_contentView_resizable(title, views[i], false);
    }
    list->setFrameSize(NSMakeSize(width, list->frame().size.height));
    return list;
}

CollapsableItemView_XB* CollapsableItemListView_XB::f_addItemWithTitle_contentView_resizable(CFStringRef title, NSView* view,
                                                                                           bool resizable)
{
    const NSSize size = view ? view->frame().size : NSMakeSize(0, 0);
    auto item = CFRef<CollapsableItemView_XB*>::adopt(new CollapsableItemView_XB(NSMakeRect(0, 0, size.width, size.height + kTitleBar)));
    item->setP_title(title);
    item->setP_contentView(view);
    if (resizable)
        item->setAutoresizingMask(item->autoresizingMask() | NSViewHeightSizable);
    f_addItem(item.get());
    return item.get();
}

void CollapsableItemListView_XB::f_addItem(CollapsableItemView_XB* item)
{
    if (!item)
        return;
    if (frame().size.width < item->frame().size.width)
        setFrameSize(NSMakeSize(item->frame().size.width, frame().size.height));
    m_items.push_back(CFRef<CollapsableItemView_XB*>::retain(item));
    item->m_list = this;
    addSubview(item);
    prv_repositionListItems();
    if (superview())
        prv_loadFromAutosaveName(m_autosaveName.get());
}

std::vector<CollapsableItemView_XB*> CollapsableItemListView_XB::items() const
{
    std::vector<CollapsableItemView_XB*> all;
    for (const auto& item : m_items)
        all.push_back(item.get());
    return all;
}

void CollapsableItemListView_XB::setAutosaveName(CFStringRef name)
{
    const bool hadName = m_autosaveName != nullptr;
    m_autosaveName = name ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, name)) : CFRef<CFStringRef>();
    if (superview() && !hadName)
        prv_loadFromAutosaveName(name);
}

void CollapsableItemListView_XB::setFrame(NSRect frame)
{
    NSView::setFrame(frame);
    prv_repositionListItems();
}

CollapsableItemView_XB* CollapsableItemListView_XB::prv_resizableItem() const
{
    for (const auto& item : m_items)
        if ((item->autoresizingMask() & NSViewHeightSizable) && !item->p_isResizing() && !item->isCollapsed())
            return item.get();
    return nullptr;
}

CGFloat CollapsableItemListView_XB::prv_getDesiredHeightWithResizableItem(const CollapsableItemView_XB* growing) const
{
    CGFloat height = 0;
    for (const auto& item : m_items)
        height += item.get() == growing ? item->p_minHeight() : item->frame().size.height;
    // The scroll view holds the list directly or through its clip view.
    NSView* above = superview();
    for (int level = 0; above && level < 2; ++level, above = above->superview())
        if (auto* scroll = dynamic_cast<NSScrollView*>(above)) {
            height = std::max(height, scroll->documentVisibleRect().size.height);
            break;
        }
    return height;
}

void CollapsableItemListView_XB::prv_repositionListItems()
{
    if (m_isRepositioning)
        return;
    m_isRepositioning = true;
    CollapsableItemView_XB* growing = prv_resizableItem();
    const CGFloat desired = prv_getDesiredHeightWithResizableItem(growing);
    NSView::setFrame(NSMakeRect(frame().origin.x, frame().origin.y, frame().size.width, desired));
    CGFloat total = -1;
    for (const auto& item : m_items)
        total += item->frame().size.height - 1;
    CGFloat y = -1;
    for (const auto& item : m_items) {
        CGFloat height = item->frame().size.height;
        if (item.get() == growing)
            height += desired - total;
        item->setFrame(NSMakeRect(0, y, frame().size.width, height));
        y += height - 1;
    }
    setNeedsDisplay(true);
    m_isRepositioning = false;
}

void CollapsableItemListView_XB::prv_loadFromAutosaveName(CFStringRef name)
{
    if (!name)
        return;
    CFArrayRef collapsed = NSUserDefaults::standardUserDefaults()->arrayForKey(name);
    for (const auto& item : std::vector<CFRef<CollapsableItemView_XB*>>(m_items))
        item->setCollapsed_animate(foldingTitlesHold(collapsed, item->p_title()), false);
}

void CollapsableItemListView_XB::prv_saveToAutosaveName(CFStringRef name)
{
    if (!name)
        return;
    const auto titles = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const auto& item : m_items)
        if (item->isCollapsed())
            CFArrayAppendValue(titles.get(), item->p_title());
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject_forKey(titles.get(), name);
    defaults->synchronize();
}

void DEVELOPER__Show_Older_Item_List()
{
    std::vector<NSView*> views;
    for (const CGFloat height : {60.0, 120.0, 80.0}) {
        auto* view = new NSTextView(NSMakeRect(0, 0, 300, height));
        views.push_back(view);
    }
    const auto list = CFRef<CollapsableItemListView_XB*>::adopt(
        CollapsableItemListView_XB::f_initWithTitlesAndViews(CFSTR("Notes"), views, {CFSTR("Labels"), CFSTR("Times")}));
    for (NSView* view : views)
        view->release();
    if (!list)
        return;
    list->items()[1]->setP_minHeight(60);
    list->items()[1]->setAutoresizingMask(NSViewHeightSizable);
    const NSRect frame = NSMakeRect(200, 200, 300, 360);
    auto* window = new NSWindow(frame, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskResizable);
    window->setTitle(CFSTR("Older item list"));
    const auto scroll = CFRef<NSScrollView*>::adopt(new NSScrollView(NSMakeRect(0, 0, frame.size.width, frame.size.height)));
    scroll->setHasVerticalScroller(true);
    scroll->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    scroll->setDocumentView(list.get());
    NSWindow_setContentView(window, scroll.get());
    list->setAutosaveName(CFSTR("Older item list"));
    list->prv_repositionListItems();
    window->makeKeyAndOrderFront();
}
