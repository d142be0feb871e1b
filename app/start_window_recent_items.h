// The start window's list of recently opened documents (the document controller's list, newest
// first): one 40-pixel row per document with its icon and title (its file name, with its folder
// when another document has the same name), in a vertically scrolling
// view whose document view is a container of rows, built once when the start window makes its
// views. A click selects a row; a double-click opens the document through the application
// delegate and closes the start window. Main thread only.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/url.h"

class KQIntroRecentItemsContainerView;

// The scrolling list. Its one subview is the container (its document view), placed so that the
// part of it below the top shows; the container is taller than the list when it holds more rows.
class KQIntroScrollView : public NSView {
public:
    // Makes the list in the rectangle of the parent and fills it; null for a null parent. The
    // creator's reference is given up by finishUp.
    static KQIntroScrollView* create_IntroButtonView_frame(NSView* parent, NSRect frame);
    void setUpMainContentView(NSRect ignored);
    KQIntroRecentItemsContainerView* documentView() const;
    // Whether the rows do not all fit (the vertical scroller is then shown).
    bool hasVisibleVerticalScroller() const;
    // Shows the document view from its top.
    void scrollToTop();
    // Scrolls by the wheel's rows, within the document view.
    void scrollWheel(const NSEvent* event) override;
    void finishUp();

private:
    explicit KQIntroScrollView(NSRect frame) : NSView(frame) {}

    KQIntroRecentItemsContainerView* mainContentView_ = nullptr;
};

class KQIntroRecentItemsContainerView : public NSView {
public:
    // Makes the container as the scroll view's document view, with one row per recent document.
    static KQIntroRecentItemsContainerView* createInsideScrollView(KQIntroScrollView* scrollView);
    static double itemHeight() { return 40.0; }
    long countItems() const;
    void addRecentItems();
    // Rows from the top, 40 pixels each.
    void positionItems();
    // Sets the height (0 or less: the rows' total height).
    void setContentViewHeight(double height);
    void scrollToTop(KQIntroScrollView* scrollView);
    void finishUp();
    void mouseDown(const NSEvent*) override {}

private:
    explicit KQIntroRecentItemsContainerView(NSRect frame) : NSView(frame) {}
};

class KQIntroRecentItemView : public NSView {
public:
    // A new row with its own copy of the URL, added to the container (which holds it); null for a
    // null container.
    static KQIntroRecentItemView* createAndAppendToView_itemURL(NSView* container, CFURLRef url);

    CFURLRef itemURL() const { return itemURL_.get(); }
    void setItemURL(CFURLRef url);
    // The text shown (the document controller's title); null shows the URL's last component.
    CFStringRef itemTitle() const { return itemTitle_.get(); }
    void setItemTitle(CFStringRef title);
    SInt32 buttonState() const { return buttonState_; }
    void setButtonState(long state) { buttonState_ = static_cast<SInt32>(state); }
    // Sets the state on every row of the superview.
    void setAllButtonStates(long state);

    // A click (clickCount 2 or more opens the document).
    void mouseDownWithClickCount(long clickCount);
    void mouseDown(const NSEvent* event) override;
    void openThisScrollItem();

    void drawRect(NSRect dirty) override;

private:
    explicit KQIntroRecentItemView(NSRect frame) : NSView(frame) {}
    void drawText(NSRect r, CGContextRef context) const;
    void drawIcon(NSRect r, CGContextRef context) const;

    CFRef<CFURLRef> itemURL_;
    CFRef<CFStringRef> itemTitle_;
    SInt32 buttonState_ = 0;
};
