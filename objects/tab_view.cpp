#include "objects/tab_view.h"

#include "core/cocoa_support.h"
#include "platform/appkit/color.h"
#include "platform/appkit/event.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/gradient.h"
#include "platform/appkit/graphics.h"

#include <algorithm>
#include <cmath>

namespace {

NSColor* white(CGFloat level, CGFloat alpha = 1)
{
    return NSColor::colorWithDeviceRed_green_blue_alpha(level, level, level, alpha);
}

bool needsDrawing(NSRect rect, NSRect dirty)
{
    return rect.origin.x < dirty.origin.x + dirty.size.width && dirty.origin.x < rect.origin.x + rect.size.width &&
           rect.origin.y < dirty.origin.y + dirty.size.height && dirty.origin.y < rect.origin.y + rect.size.height;
}

}  // namespace

CFTypeID KQTab::typeID() const
{
    return 0x4B515442;   // 'KQTB'
}

void KQTab::setIconTooltip(CFStringRef tooltip)
{
    _iconTooltip = tooltip ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, tooltip)) : CFRef<CFStringRef>();
}

NSSize KQTabView::frameSizeForTabViewSize(NSSize size)
{
    return NSMakeSize(size.width, size.height + kTabBarHeight);
}

KQTabView::KQTabView(NSRect frame) : NSView(frame) {}

KQTabView::KQTabView(const std::vector<KQTab*>& tabs) : NSView(NSMakeRect(0, 0, 0, 0))
{
    NSSize largest{};
    for (const KQTab* tab : tabs) {
        const NSSize page = tab && tab->view() ? tab->view()->frame().size : NSSize{};
        largest.width = std::max(largest.width, page.width);
        largest.height = std::max(largest.height, page.height);
    }
    setFrameSize(frameSizeForTabViewSize(largest));
    setTabs(tabs);
}

KQTabView::~KQTabView() = default;

CFTypeID KQTabView::typeID() const
{
    return 0x4B515456;   // 'KQTV'
}

std::vector<KQTab*> KQTabView::tabs() const
{
    std::vector<KQTab*> all;
    for (const auto& tab : _tabs)
        all.push_back(tab.get());
    return all;
}

void KQTabView::setTabs(const std::vector<KQTab*>& tabs)
{
    _tabs.clear();
    for (KQTab* tab : tabs) {
        if (tab)
            _tabs.push_back(CFRef<KQTab*>::retain(tab));
    }
    selectTab(_tabs.empty() ? nullptr : _tabs.front().get());
}

void KQTabView::selectTab(KQTab* tab)
{
    const bool known = std::any_of(_tabs.begin(), _tabs.end(), [tab](const auto& t) { return t.get() == tab; });
    if (tab && !known) {
        core::cocoa::assertionFailed("tab == nil || [_tabs containsObject:tab]");
        return;
    }
    const CFRef<KQTab*> old = _selectedTab;
    if (_delegate)
        _delegate->tabView_willChangeToTab_fromTab(this, tab, old.get());
    tearDownSelectedTab();
    _selectedTab = CFRef<KQTab*>::retain(tab);
    setUpSelectedTab();
    if (_delegate)
        _delegate->tabView_didChangeToTab_fromTab(this, tab, old.get());
    setNeedsDisplay(true);
}

void KQTabView::tearDownSelectedTab()
{
    if (_selectedTab && _selectedTab->view())
        _selectedTab->view()->removeFromSuperview();
}

void KQTabView::setUpSelectedTab()
{
    if (!_selectedTab)
        return;
    NSView* page = _selectedTab->view();
    if (page) {
        NSRect rect = bounds();
        rect.origin.y += kTabBarHeight;
        rect.size.height = std::max<CGFloat>(0, rect.size.height - kTabBarHeight);
        page->removeFromSuperview();
        page->setFrame(rect);
        page->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
        addSubview(page);
    }
    if (NSView* first = _selectedTab->initialFirstResponder()) {
        if (NSWindow* shownIn = window())
            NSWindow_makeFirstResponder(shownIn, first);
    }
}

// Geometry.

NSRect KQTabView::tabBarRectForBounds(NSRect bounds) const
{
    return NSMakeRect(bounds.origin.x, bounds.origin.y, bounds.size.width, kTabBarHeight);
}

std::vector<NSRect> KQTabView::tabRectsForTabBarRect(NSRect bar) const
{
    std::vector<NSRect> rects;
    const CGFloat count = static_cast<CGFloat>(_tabs.size());
    const CGFloat first = std::floor(bar.origin.x + bar.size.width / 2 - kTabWidth * count / 2);
    for (std::size_t i = 0; i < _tabs.size(); ++i)
        rects.push_back(NSMakeRect(first + kTabWidth * static_cast<CGFloat>(i), bar.origin.y, kTabWidth, bar.size.height - 1));
    return rects;
}

KQTab* KQTabView::tabAtPoint(NSPoint point) const
{
    const std::vector<NSRect> rects = tabRectsForTabBarRect(tabBarRectForBounds(bounds()));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (NSPointInRect(point, rects[i]))
            return _tabs[i].get();
    }
    return nullptr;
}

CFStringRef KQTabView::toolTipAtPoint_wrapText(NSPoint point, bool*) const
{
    const KQTab* tab = tabAtPoint(point);
    return tab ? tab->iconTooltip() : nullptr;
}

// Drawing.

void KQTabView::drawRect(NSRect dirtyRect)
{
    const NSRect bar = tabBarRectForBounds(bounds());
    if (needsDrawing(bar, dirtyRect))
        drawTabBarInRect(bar);
}

void KQTabView::drawTabBarInRect(NSRect bar)
{
    const auto gradient = CFRef<NSGradient*>::adopt(new NSGradient(white(0.87), white(0.73)));
    gradient->drawInRect_angle(bar, 90);
    const std::vector<NSRect> rects = tabRectsForTabBarRect(bar);
    for (std::size_t i = 0; i < rects.size(); ++i)
        drawTab_inRect(_tabs[i].get(), rects[i]);
    white(0.34)->setFill();
    NSRectFill(NSMakeRect(bar.origin.x, bar.origin.y + bar.size.height - 1, bar.size.width, 1));
}

// The selection is a soft shading darker towards the tab's sides; the pressed icon is darkened.
void KQTabView::drawTab_inRect(KQTab* tab, NSRect rect)
{
    if (tab == _selectedTab.get()) {
        const auto shading = CFRef<NSGradient*>::adopt(new NSGradient({{white(0, 0.2), 0.0},
                                                                       {white(0, 0.1), 0.1},
                                                                       {white(0, 0), 0.5},
                                                                       {white(0, 0.1), 0.9},
                                                                       {white(0, 0.2), 1.0}}));
        shading->drawInRect_angle(rect, 0);
    }
    NSImage* icon = tab->icon();
    if (!icon)
        return;
    const NSRect square = NSMakeRect(std::floor(rect.origin.x + rect.size.width / 2 - kIconSize / 2),
                                     std::floor(rect.origin.y + rect.size.height / 2 - kIconSize / 2), kIconSize, kIconSize);
    icon->drawInRect(square);
    if (tab == _pressedDownTab.get()) {
        white(0, 0.4)->setFill();
        NSRectFill(square);
    }
}

// The mouse.

void KQTabView::mouseDown(const NSEvent* event)
{
    trackClick(event, false);
}

void KQTabView::mouseDragged(const NSEvent* event)
{
    trackClick(event, false);
}

void KQTabView::mouseUp(const NSEvent* event)
{
    trackClick(event, true);
}

void KQTabView::trackClick(const NSEvent* event, bool released)
{
    KQTab* under = tabAtPoint(convertPoint_fromView(event->locationInWindow(), nullptr));
    if (under != _pressedDownTab.get()) {
        _pressedDownTab = CFRef<KQTab*>::retain(under);
        setNeedsDisplay(true);
    }
    if (!released)
        return;
    const CFRef<KQTab*> pressed = std::move(_pressedDownTab);
    if (pressed)
        selectTab(pressed.get());
}
