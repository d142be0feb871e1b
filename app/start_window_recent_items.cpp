#include "app/start_window_recent_items.h"

#include "app/delegate_actions.h"
#include "app/start_window.h"
#include "platform/appkit/event.h"
#include "core/text/translation.h"
#include "platform/appkit/services/document_controller.h"
#include "ui/drawing_helpers.h"
#include "ui/controls/view_frame_components.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

constexpr CGFloat kIconSize = 32;

CGContextRef currentContext()
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    return graphics ? graphics->CGContext() : nullptr;
}

void strokeLine(CGContextRef context, CGFloat x0, CGFloat y0, CGFloat x1, CGFloat y1)
{
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, x0, y0);
    CGContextAddLineToPoint(context, x1, y1);
    CGContextStrokePath(context);
}

// The icon of a document: the generic document icon while the file exists, else "error".
CFStringRef iconNameFor(CFURLRef url)
{
    const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    std::error_code error;
    if (path && std::filesystem::exists(CFStringToUTF8(path.get()), error))
        return CFSTR("StartupRecentDocumentIcon.png");
    return CFSTR("error.png");
}

}  // namespace

// ---- Scroll view ----

KQIntroScrollView* KQIntroScrollView::create_IntroButtonView_frame(NSView* parent, NSRect frame)
{
    if (!parent)
        return nullptr;
    auto* scrollView = new KQIntroScrollView(frame);
    parent->addSubview(scrollView);
    scrollView->setUpMainContentView(frame);
    return scrollView;
}

void KQIntroScrollView::setUpMainContentView(NSRect)
{
    mainContentView_ = KQIntroRecentItemsContainerView::createInsideScrollView(this);
}

KQIntroRecentItemsContainerView* KQIntroScrollView::documentView() const
{
    return subviews().empty() ? nullptr : dynamic_cast<KQIntroRecentItemsContainerView*>(subviews().front());
}

bool KQIntroScrollView::hasVisibleVerticalScroller() const
{
    const KQIntroRecentItemsContainerView* document = documentView();
    return document && document->frame().size.height > frame().size.height;
}

void KQIntroScrollView::scrollToTop()
{
    if (KQIntroRecentItemsContainerView* document = documentView()) {
        NSRect placed = document->frame();
        placed.origin.y = frame().size.height - placed.size.height;
        document->setFrame(placed);
    }
}

void KQIntroScrollView::scrollWheel(const NSEvent* event)
{
    KQIntroRecentItemsContainerView* document = documentView();
    if (!document || !hasVisibleVerticalScroller())
        return;
    NSRect placed = document->frame();
    const CGFloat top = frame().size.height - placed.size.height;
    placed.origin.y = std::clamp<CGFloat>(placed.origin.y - event->deltaY() * KQIntroRecentItemsContainerView::itemHeight(), top, 0);
    document->setFrame(placed);
}

void KQIntroScrollView::finishUp()
{
    if (mainContentView_) {
        mainContentView_->finishUp();
        mainContentView_ = nullptr;
    }
    removeFromSuperview();
    release();
}

// ---- Container ----

KQIntroRecentItemsContainerView* KQIntroRecentItemsContainerView::createInsideScrollView(KQIntroScrollView* scrollView)
{
    const NSSize size = scrollView->frame().size;
    auto* container = new KQIntroRecentItemsContainerView(NSMakeRect(0, 0, size.width, size.height));
    scrollView->addSubview(container);
    container->addRecentItems();
    double height = container->countItems() * itemHeight() + 1;
    if (size.height - 2 > height)
        height = size.height - 2;
    container->setContentViewHeight(height);
    container->positionItems();
    container->scrollToTop(scrollView);
    return container;
}

long KQIntroRecentItemsContainerView::countItems() const
{
    return std::count_if(subviews().begin(), subviews().end(),
                         [](NSView* view) { return dynamic_cast<KQIntroRecentItemView*>(view) != nullptr; });
}

void KQIntroRecentItemsContainerView::addRecentItems()
{
    NSDocumentController* documents = NSDocumentController::sharedDocumentController();
    const CFRef<CFArrayRef> urls = CFRef<CFArrayRef>::adopt(documents->recentDocumentURLs());
    const CFRef<CFArrayRef> titles = CFRef<CFArrayRef>::adopt(documents->recentDocumentTitles());
    const NSRect f = frame();
    for (CFIndex i = 0; i < CFArrayGetCount(urls.get()); ++i) {
        auto url = static_cast<CFURLRef>(CFArrayGetValueAtIndex(urls.get(), i));
        if (KQIntroRecentItemView* item = KQIntroRecentItemView::createAndAppendToView_itemURL(this, url)) {
            item->setFrame(NSMakeRect(f.origin.x, f.size.height - itemHeight(), f.size.width, itemHeight()));
            if (i < CFArrayGetCount(titles.get()))
                item->setItemTitle(static_cast<CFStringRef>(CFArrayGetValueAtIndex(titles.get(), i)));
        }
    }
}

void KQIntroRecentItemsContainerView::positionItems()
{
    const NSRect f = frame();
    long k = 0;
    for (NSView* view : subviews()) {
        if (!dynamic_cast<KQIntroRecentItemView*>(view))
            continue;
        ++k;
        view->setFrame(NSMakeRect(f.origin.x, f.size.height - itemHeight() * static_cast<double>(k), f.size.width, itemHeight()));
    }
}

void KQIntroRecentItemsContainerView::setContentViewHeight(double height)
{
    if (height <= 0) {
        height = 0;
        for (NSView* view : subviews())
            height += view->frame().size.height;
    }
    setP_height(this, height);
}

void KQIntroRecentItemsContainerView::scrollToTop(KQIntroScrollView* scrollView)
{
    if (scrollView)
        scrollView->scrollToTop();
}

void KQIntroRecentItemsContainerView::finishUp()
{
    removeFromSuperview();
    release();
}

// ---- Rows ----

KQIntroRecentItemView* KQIntroRecentItemView::createAndAppendToView_itemURL(NSView* container, CFURLRef url)
{
    if (!container)
        return nullptr;
    auto* item = new KQIntroRecentItemView(NSMakeRect(0, 0, 0, 0));
    item->setItemURL(url);
    // A click selects the row; the hint says what opens it.
    item->setToolTip(KQTranslate(CFSTR("Double-click to open"), CFSTR("start window recent item")));
    container->addSubview(item);
    item->release();   // the container keeps it
    return item;
}

void KQIntroRecentItemView::setItemURL(CFURLRef url)
{
    itemURL_ = CFRef<CFURLRef>::retain(url);   // URLs are immutable: sharing is a copy
}

void KQIntroRecentItemView::setItemTitle(CFStringRef title)
{
    itemTitle_ = CFRef<CFStringRef>::adopt(title ? CFStringCreateCopy(nullptr, title) : nullptr);
}

void KQIntroRecentItemView::setAllButtonStates(long state)
{
    if (!superview())
        return;
    for (NSView* view : superview()->subviews())
        if (auto* item = dynamic_cast<KQIntroRecentItemView*>(view)) {
            item->setButtonState(state);
            item->setNeedsDisplay(true);
        }
}

void KQIntroRecentItemView::mouseDownWithClickCount(long clickCount)
{
    setAllButtonStates(0);
    buttonState_ = 1;
    if (NSView* container = superview())
        container->display();
    setNeedsDisplay(true);
    if (clickCount >= 2 && itemURL_) {
        openThisScrollItem();
        KQIntroWindow::finishUpIntroWindow(false);
    } else if (NSView* container = superview()) {
        container->setNeedsDisplay(true);
    }
}

void KQIntroRecentItemView::mouseDown(const NSEvent* event)
{
    mouseDownWithClickCount(event->clickCount());
}

void KQIntroRecentItemView::openThisScrollItem()
{
    const CFRef<CFURLRef> url = itemURL_;   // the row may go while the document opens
    KQApplicationDelegateActions::shared()->openDocumentAtURL(url.get());
}

void KQIntroRecentItemView::drawRect(NSRect)
{
    CGContextRef context = currentContext();
    if (!context)
        return;
    const NSRect r = NSMakeRect(0, 0, frame().size.width, frame().size.height);
    CGContextSaveGState(context);
    if (buttonState_ != 0) {
        CGContextSetRGBFillColor(context, 0.75, 0.75, 0.75, 1.0);
        CGContextFillRect(context, r);
    }
    CGContextSetLineWidth(context, 1);
    CGContextSetRGBStrokeColor(context, 0.75, 0.75, 0.75, 0.9);
    strokeLine(context, r.origin.x, r.origin.y - 1, r.origin.x + r.size.width, r.origin.y - 1);
    strokeLine(context, r.origin.x, r.origin.y + r.size.height, r.origin.x + r.size.width, r.origin.y + r.size.height);
    drawText(r, context);
    drawIcon(r, context);
    CGContextRestoreGState(context);
}

void KQIntroRecentItemView::drawText(NSRect r, CGContextRef context) const
{
    const CFRef<CFStringRef> name = itemTitle_ ? itemTitle_
                                               : CFRef<CFStringRef>::adopt(
                                                     itemURL_ ? CFURLCopyLastPathComponent(itemURL_.get()) : nullptr);
    if (!name || CFStringGetLength(name.get()) == 0)
        return;
    const CGFloat fh = r.size.height;
    const CGFloat size = 0.35 * fh;
    const CGTextStyle style{size, false};
    const CGTextMetrics box = CGTextMeasure(name.get(), style);
    CGContextSetRGBFillColor(context, KQIntroTextColor, KQIntroTextColor, KQIntroTextColor, 1);
    CGContextShowTextInRect(context, name.get(), style, CGRectMake(fh + size / 2, 0.3 * fh, box.width, box.height));
}

void KQIntroRecentItemView::drawIcon(NSRect r, CGContextRef context) const
{
    CGImageRef icon = CG__Get_CGImageRef_from_RESOURCE(iconNameFor(itemURL_.get()));
    if (!icon)
        return;
    CGContextDrawImage(context, CGRectMake(0, std::floor((r.size.height - kIconSize) / 2), kIconSize, kIconSize), icon);
    CGImageRelease(icon);
}
