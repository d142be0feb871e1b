// The window that lists the timelines of a movie package holding more than one: one 20-point row
// per timeline (the first at the top), rows toggled by clicks, and Open all, Open selected and
// Cancel. A timeline already open is brought to the front instead of opened again; rows open from
// the bottom one up, so the top row's timeline ends in front. The controller keeps itself alive
// from creation until it closes. Main thread.
#pragma once

#include "platform/appkit/views/container_views.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/url.h"
#include "ui/windows/window_bases.h"

#include <functional>
#include <vector>

class openTimelinesContentView;
class openTimelineItemNSView;

// The list's scroll view; while disabled it ignores the wheel and returns to its top on mouse-up.
class openTimelinesNSScrollView : public NSScrollView {
public:
    using NSScrollView::NSScrollView;
    void set_scroll_disable(SInt32 disable) { disable_ = disable; }
    SInt32 scroll_disabled() const { return disable_; }
    void scrollWheel(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void scrollToTop();

private:
    SInt32 disable_ = 0;
};

// The list's window; while scrolling is off it puts its list back at the top whenever any window
// moves or changes screen.
class openTimelinesNSWindow : public KQWindow {
public:
    using KQWindow::KQWindow;
    ~openTimelinesNSWindow() override;
    void set_scroll_disable_(SInt32 disable);
    SInt32 disable_scroll() const { return disable_scroll_; }
    void store_scroller(openTimelinesNSScrollView* scrollView) { scrollView_ = scrollView; }
    void scrollToTop();
    void finishUp();

private:
    SInt32 disable_scroll_ = 0;
    openTimelinesNSScrollView* scrollView_ = nullptr;
    std::vector<NSNotificationCenter::Token> observers_;
};

// The list's document view: the rows, twice the scroll view's height until it is filled.
class openTimelinesContentView : public NSView {
public:
    static openTimelinesContentView* create_openTimelinesContentView(openTimelinesNSScrollView* scrollView);
    void drawRect(NSRect dirty) override;
    // The rows in the order they were added (bottom row first).
    std::vector<openTimelineItemNSView*> items() const;
    void finishUp();

private:
    using NSView::NSView;
};

// One row: the timeline's name on grey, or white on blue while selected.
class openTimelineItemNSView : public NSView {
public:
    static constexpr CGFloat itemHeight() { return 20; }
    // A row for the URL added to the content view; null and nothing added for a null content view.
    static openTimelineItemNSView* create_openTimelineItemNSView(openTimelinesContentView* content, CFURLRef url);
    bool is_selected() const { return selected_; }
    CFURLRef get_url() const { return timeline_url_.get(); }
    void mouseDown(const NSEvent* event) override;
    void drawRect(NSRect dirty) override;
    void finishUp();

private:
    using NSView::NSView;

    CFRef<CFURLRef> timeline_url_;
    bool selected_ = false;
};

class KQOpenTimelinesInPackageWindowController : public KQWindowController {
public:
    // The one entry: the window for the package (null: the front timeline's document), shown and
    // filled on the main queue. Null when the window cannot be made.
    static KQOpenTimelinesInPackageWindowController* create_KQOpenTimelinesInPackageWindowController(CFURLRef package);
    // The open windows, oldest first.
    static std::vector<KQOpenTimelinesInPackageWindowController*> openControllers();

    bool releasesSelfWhenWindowCloses() const override { return false; }
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // The timelines of the package, in listing order; empty for a null URL.
    static std::vector<CFRef<CFURLRef>> getArrayOftimelinesInPackage(CFURLRef package);
    void store_url(CFURLRef url);
    CFURLRef source_Package_url() const { return source_Package_url_.get(); }
    void add_Item_views();
    openTimelinesNSScrollView* scrollView() const { return scrollView_; }
    openTimelinesContentView* contentView() const { return openTimelinesContentView_; }
    long count_selected_items() const;

    void buttonOpenAll();
    void buttonOpenSelected();
    void buttonCancel();
    void finishUp();

private:
    KQOpenTimelinesInPackageWindowController();
    ~KQOpenTimelinesInPackageWindowController() override;
    void makeWindow();
    void open_items(bool selectedOnly);
    void removeItems();

    CFRef<CFURLRef> source_Package_url_;
    openTimelinesNSScrollView* scrollView_ = nullptr;
    openTimelinesContentView* openTimelinesContentView_ = nullptr;
};

