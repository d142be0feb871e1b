#include "ui/controls/collapsable_views.h"

#include "core/cocoa_support.h"
#include "platform/appkit/application.h"
#include "platform/appkit/color.h"
#include "platform/appkit/gradient.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "ui/controls/folding_view_support.h"

#include <algorithm>
#include <limits>

namespace {

constexpr CGFloat kLargest = std::numeric_limits<float>::max();
constexpr double kAnimationSeconds = 0.2;

}  // namespace

// A section.

KQCollapsableView::KQCollapsableView(CFStringRef title, NSView* contentView, bool collapsable, bool heightResizable)
    : NSView(NSMakeRect(0, 0, contentView ? contentView->frame().size.width : 0,
                        (contentView ? contentView->frame().size.height : 0) + (title ? kTitleBarHeight : 0))),
      _canCollapse(collapsable),
      _isHeightResizable(heightResizable),
      _contentView(CFRef<NSView*>::retain(contentView))
{
    if (title) {
        makeCollapseButton();
        makeTitleField();
        _titleField->setStringValue(title);
    }
    layoutSubviews();
    if (_contentView)
        addSubview(_contentView.get());
    if (_collapseButton)
        addSubview(_collapseButton.get());
    if (_titleField)
        addSubview(_titleField.get());
}

KQCollapsableView::~KQCollapsableView()
{
    if (_animation)
        _animation->setDelegate(nullptr);
    if (_collapseButton)
        _collapseButton->setTarget(nullptr);
}

CFTypeID KQCollapsableView::typeID() const
{
    return 0x4B51434C;   // 'KQCL'
}

void KQCollapsableView::makeCollapseButton()
{
    _collapseButton = CFRef<NSButton*>::adopt(new NSButton(NSMakeRect(0, 0, kTitleBarHeight, kTitleBarHeight)));
    _collapseButton->setBezelStyle(NSBezelStyleDisclosure);
    _collapseButton->setButtonType(NSButtonTypeOnOff);
    _collapseButton->setImagePosition(NSImageOnly);
    _collapseButton->setState(NSControlStateValueOn);
    _collapseButton->setHidden(!_canCollapse);
    _collapseButton->setTarget(this);
    _collapseButton->setAction(CFSTR("toggleCollapsed:"));
}

void KQCollapsableView::makeTitleField()
{
    _titleField = CFRef<NSTextField*>::adopt(new NSTextField(NSMakeRect(0, 0, 100, kTitleBarHeight)));
    _titleField->setEditable(false);
    _titleField->setSelectable(false);
    _titleField->setDrawsBackground(false);
    _titleField->setBezeled(false);
}

bool KQCollapsableView::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (!action || !CFEqual(action, CFSTR("toggleCollapsed:")))
        return false;
    toggleCollapsed(sender);
    return true;
}

const NSKeyValueKeys& KQCollapsableView::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.property("isCollapsed", &KQCollapsableView::isCollapsed);
        table.property("isHeightResizable", &KQCollapsableView::isHeightResizable, &KQCollapsableView::setIsHeightResizable);
        table.property("minHeight", &KQCollapsableView::minHeight);
        table.property("maxHeight", &KQCollapsableView::maxHeight);
        table.affectedBy("minHeight", {"isHeightResizable"});
        table.affectedBy("maxHeight", {"isHeightResizable"});
        return table;
    }();
    return keys;
}

CFStringRef KQCollapsableView::title() const
{
    return _titleField ? _titleField->stringValue() : nullptr;
}

CGFloat KQCollapsableView::minHeight() const
{
    return _isHeightResizable ? kTitleBarHeight : frame().size.height;
}

CGFloat KQCollapsableView::maxHeight() const
{
    return _isHeightResizable && !_isCollapsed ? kLargest : frame().size.height;
}

void KQCollapsableView::setIsHeightResizable(bool resizable)
{
    if (resizable == _isHeightResizable)
        return;
    const NSKeyValueChangeScope change(this, CFSTR("isHeightResizable"));
    _isHeightResizable = resizable;
    layoutSubviews();
}

void KQCollapsableView::setDrawTopLine(bool draws)
{
    _drawTopLine = draws;
    setNeedsDisplay(true);
}

void KQCollapsableView::toggleCollapsed(NSObject*)
{
    setCollapsed_animate(!_isCollapsed, true);
}

void KQCollapsableView::setCollapsed_animate(bool collapsed, bool animate)
{
    if (collapsed == _isCollapsed)
        return;
    if (!_canCollapse) {
        core::cocoa::assertionFailed("_canCollapse");
        return;
    }
    _isCollapsed = collapsed;
    const NSRect content = _contentView ? _contentView->frame() : NSMakeRect(0, 0, 0, 0);
    setHeight_animate(collapsed ? kTitleBarHeight : content.origin.y + content.size.height, animate);
}

void KQCollapsableView::setHeight_animate(CGFloat height, bool animate)
{
    const NSRect current = frame();
    if (height == current.size.height)
        return;
    KQViewAnimations animations;
    if (_delegate)
        _delegate->collapsableView_willAnimateFromHeight_toHeight_animations(this, current.size.height, height, animations);
    animations.push_back(NSViewAnimationStep::forView(this, NSMakeRect(current.origin.x, current.origin.y, current.size.width, height)));
    if (_animation)
        _animation->setDelegate(nullptr);
    _animation = CFRef<NSViewAnimation*>::adopt(new NSViewAnimation(std::move(animations)));
    _animation->setDuration(animate ? kAnimationSeconds : 0);
    _animation->setDelegate(this);
    _isAnimating = true;
    _animation->startAnimation();
}

void KQCollapsableView::animationDidEnd(NSViewAnimation* animation)
{
    const CFRef<NSViewAnimation*> ended = CFRef<NSViewAnimation*>::retain(animation);
    const CFRef<NSView*> keepAlive = CFRef<NSView*>::retain(this);
    _isAnimating = false;
    if (_collapseButton)
        _collapseButton->setState(_isCollapsed ? NSControlStateValueOff : NSControlStateValueOn);
    layoutSubviews();
    if (_animation.get() == animation)
        _animation = {};
    if (_delegate)
        _delegate->collapsableView_finishedAnimations(this, ended->viewAnimations());
    setNeedsDisplay(true);
}

void KQCollapsableView::layoutSubviews()
{
    const NSSize size = frame().size;
    if (_collapseButton)
        _collapseButton->setFrame(NSMakeRect(0, 0, kTitleBarHeight, kTitleBarHeight));
    if (_titleField) {
        const bool buttonShown = _collapseButton && !_collapseButton->isHidden();
        const CGFloat x = buttonShown ? _collapseButton->frame().origin.x + _collapseButton->frame().size.width : 3;
        const CGFloat width = size.width - x > 0 ? size.width - x : 10;
        _titleField->setFrame(NSMakeRect(x, 0, width, kTitleBarHeight));
    }
    if (_contentView) {
        const CGFloat top = _titleField ? kTitleBarHeight : 0;
        CGFloat height = _contentView->frame().size.height;
        if (_isHeightResizable && !_isCollapsed && !_isAnimating)
            height = size.height - top;
        _contentView->setFrame(NSMakeRect(0, top, size.width, height));
    }
}

void KQCollapsableView::resizeSubviewsWithOldSize(NSSize)
{
    layoutSubviews();
}

void KQCollapsableView::drawRect(NSRect)
{
    const CGFloat width = frame().size.width;
    if (_titleField) {
        const auto gradient = CFRef<NSGradient*>::adopt(new NSGradient(foldingDeviceColor(213, 225, 231), foldingDeviceColor(185, 204, 215)));
        gradient->drawInRect_angle(NSMakeRect(0, 0, width, kTitleBarHeight), 90);
    }
    foldingDeviceColor(125, 162, 182)->setFill();
    if (_drawTopLine)
        NSRectFill(NSMakeRect(0, 0, width, 1));
    if (_titleField && (!_isCollapsed || _isAnimating))
        NSRectFill(NSMakeRect(0, kTitleBarHeight - 1, width, 1));
}

// The list.

KQCollapsableListView::KQCollapsableListView(NSRect frame) : NSView(frame) {}

KQCollapsableListView::~KQCollapsableListView()
{
    saveToAutosaveName();
    if (_terminateObserver)
        NSNotificationCenter::defaultCenter()->removeObserver(_terminateObserver);
    for (const auto& view : _collapsableViews)
        view->setDelegate(nullptr);
}

CFTypeID KQCollapsableListView::typeID() const
{
    return 0x4B514C56;   // 'KQLV'
}

std::vector<KQCollapsableView*> KQCollapsableListView::collapsableViews() const
{
    std::vector<KQCollapsableView*> views;
    for (const auto& view : _collapsableViews)
        views.push_back(view.get());
    return views;
}

std::vector<KQCollapsableView*> KQCollapsableListView::visibleViews() const
{
    std::vector<KQCollapsableView*> views;
    for (const auto& view : _collapsableViews) {
        if (!view->isHidden())
            views.push_back(view.get());
    }
    return views;
}

void KQCollapsableListView::addCollapsableView(KQCollapsableView* view)
{
    if (!view) {
        core::cocoa::assertionFailed("collapsableView");
        return;
    }
    const auto held = std::find_if(_collapsableViews.begin(), _collapsableViews.end(), [view](const auto& v) { return v.get() == view; });
    if (held != _collapsableViews.end())
        return;
    view->setDelegate(this);
    _collapsableViews.push_back(CFRef<KQCollapsableView*>::retain(view));
    addSubview(view);
    resizeToFitSubviews();
    layoutSubviews();
}

KQCollapsableView* KQCollapsableListView::collapsableViewWithContentView(const NSView* view) const
{
    for (const auto& section : _collapsableViews) {
        if (section->contentView() == view)
            return section.get();
    }
    return nullptr;
}

void KQCollapsableListView::setHidden_forCollapsableView(bool hidden, KQCollapsableView* view)
{
    const auto held = std::find_if(_collapsableViews.begin(), _collapsableViews.end(), [view](const auto& v) { return v.get() == view; });
    if (!view || held == _collapsableViews.end()) {
        core::cocoa::assertionFailed("view && [_collapsableViews containsObject:view]");
        return;
    }
    if (view->isHidden() == hidden)
        return;
    view->setHidden(hidden);
    resizeToFitSubviews();
    layoutSubviews();
}

// Remembering the folded sections.

void KQCollapsableListView::setAutosaveName(CFStringRef name)
{
    const bool had = _autosaveName.get() != nullptr;
    if ((!name && !had) || (name && had && CFEqual(name, _autosaveName.get())))
        return;
    if (name && !had) {
        _terminateObserver = NSNotificationCenter::defaultCenter()->addObserver(
            NSApplicationWillTerminateNotification, nullptr, [this](const NSNotification& n) { appWillTerminate(n); });
    } else if (!name && _terminateObserver) {
        NSNotificationCenter::defaultCenter()->removeObserver(_terminateObserver);
        _terminateObserver = 0;
    }
    _autosaveName = name ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, name)) : CFRef<CFStringRef>();
    loadFromAutosaveName();
}

void KQCollapsableListView::loadFromAutosaveName()
{
    if (!_autosaveName)
        return;
    CFArrayRef collapsed = NSUserDefaults::standardUserDefaults()->arrayForKey(_autosaveName.get());
    for (const auto& view : std::vector<CFRef<KQCollapsableView*>>(_collapsableViews)) {
        CFStringRef title = view->title();
        view->setCollapsed_animate(title && foldingTitlesHold(collapsed, title), false);
    }
}

void KQCollapsableListView::saveToAutosaveName()
{
    if (!_autosaveName)
        return;
    const auto titles = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const auto& view : _collapsableViews) {
        if (view->isCollapsed() && view->title())
            CFArrayAppendValue(titles.get(), view->title());
    }
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject_forKey(titles.get(), _autosaveName.get());
    defaults->synchronize();
}

void KQCollapsableListView::appWillTerminate(const NSNotification&)
{
    saveToAutosaveName();
}

// Layout.

void KQCollapsableListView::getMinHeight_maxHeight(CGFloat* minHeight, CGFloat* maxHeight) const
{
    CGFloat low = 0;
    CGFloat high = 0;
    for (KQCollapsableView* view : visibleViews()) {
        low += view->minHeight();
        high += view->maxHeight();
    }
    if (low > high)
        core::cocoa::assertionFailed("minHeight <= maxHeight");
    if (minHeight)
        *minHeight = low;
    if (maxHeight)
        *maxHeight = high;
}

void KQCollapsableListView::layoutSubviews()
{
    const NSSize size = frame().size;
    if (_blockSubviewLayout || size.width <= 0 || size.height <= 0)
        return;
    const std::vector<KQCollapsableView*> visible = visibleViews();
    CGFloat y = 0;
    bool first = true;
    for (KQCollapsableView* view : visible) {
        const CGFloat height = view->frame().size.height;
        view->setFrame(NSMakeRect(0, y, size.width, height));
        y += height;
        view->setDrawTopLine(!first);
        first = false;
    }
    CGFloat spare = size.height - y;
    y = 0;
    for (KQCollapsableView* view : visible) {
        NSRect frame = view->frame();
        frame.origin.y = y;
        if (view->isHeightResizable() && !view->isCollapsed()) {
            const CGFloat wanted = std::min(std::max(frame.size.height + spare, view->minHeight()), view->maxHeight());
            spare -= wanted - frame.size.height;
            frame.size.height = wanted;
        }
        view->setFrame(frame);
        y += frame.size.height;
    }
}

void KQCollapsableListView::resizeToFitSubviews()
{
    const NSSize size = frame().size;
    if (size.width == 0 && size.height == 0) {
        if (_collapsableViews.empty()) {
            core::cocoa::assertionFailed("[_collapsableViews count] > 0");
            return;
        }
        setFrameSize(_collapsableViews.back()->frame().size);
        return;
    }
    CGFloat low = 0;
    CGFloat high = 0;
    getMinHeight_maxHeight(&low, &high);
    const CGFloat height = std::min(std::max(size.height, low), high);
    if (height > 0 && height != size.height)
        setFrameSize(NSMakeSize(size.width, height));
}

void KQCollapsableListView::setFrame(NSRect frame)
{
    if (!_blockSubviewLayout) {
        CGFloat low = 0;
        CGFloat high = 0;
        getMinHeight_maxHeight(&low, &high);
        frame.size.height = std::max(std::min(frame.size.height, high), low);
    }
    NSView::setFrame(frame);
}

void KQCollapsableListView::resizeSubviewsWithOldSize(NSSize)
{
    layoutSubviews();
}

void KQCollapsableListView::collapsableView_willAnimateFromHeight_toHeight_animations(KQCollapsableView* view, CGFloat from,
                                                                                     CGFloat to, KQViewAnimations& animations)
{
    const CGFloat delta = to - from;
    CGFloat total = delta;
    bool below = false;
    for (KQCollapsableView* section : visibleViews()) {
        const NSRect frame = section->frame();
        total += frame.size.height;
        if (below)
            animations.push_back(NSViewAnimationStep::forView(section, NSMakeRect(frame.origin.x, frame.origin.y + delta, frame.size.width, frame.size.height)));
        if (section == view)
            below = true;
    }
    const NSRect own = frame();
    animations.push_back(NSViewAnimationStep::forView(this, NSMakeRect(own.origin.x, own.origin.y, own.size.width, total)));
    if (_delegate)
        _delegate->collapsableListView_willAnimateFromHeight_toHeight_animations(this, own.size.height, total, animations);
    _blockSubviewLayout = true;
}

void KQCollapsableListView::collapsableView_finishedAnimations(KQCollapsableView*, const KQViewAnimations&)
{
    _blockSubviewLayout = false;
}
