#include "documents/package_timelines_window.h"

#include "documents/services.h"
#include "core/text/cf_strings.h"
#include "core/files/file_paths.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "documents/documents_from_disk.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "timeline/documents/combining.h"
#include "timeline/documents/complete_opening.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/controls/view_frame_components.h"

#include <algorithm>

namespace {

constexpr CGFloat kWidth = 320;
constexpr CGFloat kListHeight = 200;
constexpr CGFloat kButtonBand = 44;
constexpr int kMostItemsRemoved = 10000;

const CFStringRef kOpenAllAction = CFSTR("buttonOpenAll:");
const CFStringRef kOpenSelectedAction = CFSTR("buttonOpenSelected:");
const CFStringRef kCancelAction = CFSTR("buttonCancel:");

std::vector<KQOpenTimelinesInPackageWindowController*>& liveControllers()
{
    static std::vector<KQOpenTimelinesInPackageWindowController*> controllers;
    return controllers;
}

bool isLive(const KQOpenTimelinesInPackageWindowController* controller)
{
    const auto& live = liveControllers();
    return std::find(live.begin(), live.end(), controller) != live.end();
}

// Runs the work after the delay while the controller still exists.
void later(double seconds, KQOpenTimelinesInPackageWindowController* controller,
           std::function<void(KQOpenTimelinesInPackageWindowController*)> work)
{
    NSTimer::scheduledTimerWithTimeInterval(seconds, false, [controller, work = std::move(work)](NSTimer*) {
        if (isLive(controller))
            work(controller);
    });
}

void after(double seconds, std::function<void()> work)
{
    NSTimer::scheduledTimerWithTimeInterval(seconds, false, [work = std::move(work)](NSTimer*) { work(); });
}

NSButton* makeButton(CFStringRef title, CFStringRef action, NSRect frame, NSResponder* target)
{
    auto* button = new NSButton(frame);
    button->setTitle(KQTranslate(title, CFSTR("button of the package timelines window")));
    button->setTarget(target);
    button->setAction(action);
    return button;
}

CFRef<CFURLRef> fileURL(const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
}

// Brings the timeline's window to the front when it is open, else opens it with its movie.
void openOrShow(CFURLRef url)
{
    if (NSWindow* open = get_timeline_already_open_at_this_NSURL(url)) {
        WINDOW__SelectWindow(open, open->windowRef_());
        return;
    }
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    FSRef file{};
    if (path && FILE__Copy_NSString_to_FSRef(path.get(), &file) == 0)
        Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&file, 0);
}

}  // namespace

// ---- Scroll view ----

void openTimelinesNSScrollView::scrollWheel(const NSEvent* event)
{
    if (!disable_)
        NSScrollView::scrollWheel(event);
}

void openTimelinesNSScrollView::mouseUp(const NSEvent* event)
{
    NSScrollView::mouseUp(event);
    if (disable_)
        scrollToTop();
}

void openTimelinesNSScrollView::scrollToTop()
{
    if (NSView* document = documentView()) {
        const NSRect f = document->frame();
        scrollDocumentRectToVisible(NSMakeRect(0, f.size.height - frame().size.height, f.size.width, frame().size.height));
    }
}

// ---- Window ----

openTimelinesNSWindow::~openTimelinesNSWindow()
{
    finishUp();
}

void openTimelinesNSWindow::set_scroll_disable_(SInt32 disable)
{
    disable_scroll_ = disable;
    if (!observers_.empty())
        return;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    for (CFStringRef name : {NSWindowDidMoveNotification, NSWindowDidChangeScreenNotification})
        observers_.push_back(centre->addObserver(name, nullptr, [this](const NSNotification&) { scrollToTop(); }));
}

void openTimelinesNSWindow::scrollToTop()
{
    if (disable_scroll_ && scrollView_)
        scrollView_->scrollToTop();
}

void openTimelinesNSWindow::finishUp()
{
    for (NSNotificationCenter::Token token : observers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    observers_.clear();
    scrollView_ = nullptr;
}

// ---- Content view ----

openTimelinesContentView* openTimelinesContentView::create_openTimelinesContentView(openTimelinesNSScrollView* scrollView)
{
    const NSSize size = scrollView->frame().size;
    auto* content = new openTimelinesContentView(NSMakeRect(0, 0, size.width, size.height * 2));
    scrollView->setDocumentView(content);
    content->release();   // the scroll view keeps it
    return content;
}

void openTimelinesContentView::drawRect(NSRect dirty)
{
    if (NSGraphicsContext* graphics = NSGraphicsContext::currentContext()) {
        CGContextSetRGBFillColor(graphics->CGContext(), 0, 0, 0, 0);
        CGContextFillRect(graphics->CGContext(), dirty);
    }
}

std::vector<openTimelineItemNSView*> openTimelinesContentView::items() const
{
    std::vector<openTimelineItemNSView*> found;
    for (NSView* view : subviews())
        if (auto* item = dynamic_cast<openTimelineItemNSView*>(view))
            found.push_back(item);
    return found;
}

void openTimelinesContentView::finishUp()
{
    if (auto* scrollView = dynamic_cast<NSScrollView*>(superview()); scrollView && scrollView->documentView() == this)
        scrollView->setDocumentView(nullptr);
    else
        removeFromSuperview();
}

// ---- Rows ----

openTimelineItemNSView* openTimelineItemNSView::create_openTimelineItemNSView(openTimelinesContentView* content, CFURLRef url)
{
    if (!content)
        return nullptr;
    auto* item = new openTimelineItemNSView(NSMakeRect(0, 0, 0, itemHeight()));
    item->timeline_url_ = CFRef<CFURLRef>::retain(url);
    content->addSubview(item);
    item->release();   // the content view keeps it
    return item;
}

void openTimelineItemNSView::mouseDown(const NSEvent*)
{
    selected_ = !selected_;
    setNeedsDisplay(true);
}

void openTimelineItemNSView::drawRect(NSRect)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    if (!context)
        return;
    const NSRect r = NSMakeRect(0, 0, frame().size.width, frame().size.height);
    if (selected_) {
        CGContextSetRGBFillColor(context, 0.3, 0.4, 1.0, 1);
        CGContextFillRect(context, r);
    }
    const auto bare = CFRef<CFURLRef>::adopt(timeline_url_ ? CFURLCreateCopyDeletingPathExtension(nullptr, timeline_url_.get())
                                                          : nullptr);
    const auto name = CFRef<CFStringRef>::adopt(bare ? CFURLCopyLastPathComponent(bare.get()) : nullptr);
    if (!name || CFStringGetLength(name.get()) == 0)
        return;
    const CGFloat grey = selected_ ? 1.0 : 0.2;
    CGContextSetRGBFillColor(context, grey, grey, grey, 1);
    const CGTextStyle style{12, false, true};
    const CGTextMetrics box = CGTextMeasure(name.get(), style);
    CGContextShowTextInRect(context, name.get(), style,
                            CGRectMake(itemHeight() + 6, itemHeight() * 0.1, box.width, box.height));
}

void openTimelineItemNSView::finishUp()
{
    timeline_url_ = {};
    removeFromSuperview();
}

// ---- Controller ----

KQOpenTimelinesInPackageWindowController* KQOpenTimelinesInPackageWindowController::create_KQOpenTimelinesInPackageWindowController(
    CFURLRef package)
{
    auto* controller = new KQOpenTimelinesInPackageWindowController();
    controller->store_url(package);
    NSWindow_center(controller->window());
    later(0.01, controller, [](KQOpenTimelinesInPackageWindowController* c) {
        WINDOW__SelectWindow(c->window(), nullptr);
        c->add_Item_views();
        documentsServices().closeStartWindow();
        after(1.0, [] { documentsServices().closeStartWindow(); });
    });
    return controller;
}

std::vector<KQOpenTimelinesInPackageWindowController*> KQOpenTimelinesInPackageWindowController::openControllers()
{
    return liveControllers();
}

KQOpenTimelinesInPackageWindowController::KQOpenTimelinesInPackageWindowController()
{
    makeWindow();
    liveControllers().push_back(this);
}

KQOpenTimelinesInPackageWindowController::~KQOpenTimelinesInPackageWindowController()
{
    auto& live = liveControllers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void KQOpenTimelinesInPackageWindowController::makeWindow()
{
    auto* window = new openTimelinesNSWindow(NSMakeRect(0, 0, kWidth, kListHeight + kButtonBand), NSWindowStyleMaskTitled);
    window->setTitle(KQTranslate(CFSTR("Open timelines"), CFSTR("title of the package timelines window")));
    window->setReleasedWhenClosed(false);
    initWithWindow(window);
    window->release();

    auto* root = new NSView(NSMakeRect(0, 0, kWidth, kListHeight + kButtonBand));
    scrollView_ = new openTimelinesNSScrollView(NSMakeRect(0, kButtonBand, kWidth, kListHeight));
    root->addSubview(scrollView_);
    scrollView_->release();
    const CGFloat buttonWidth = 96;
    const CGFloat gap = (kWidth - 3 * buttonWidth) / 4;
    const std::pair<CFStringRef, CFStringRef> buttons[] = {
        {CFSTR("Cancel"), kCancelAction}, {CFSTR("Open selected"), kOpenSelectedAction}, {CFSTR("Open all"), kOpenAllAction}};
    CGFloat x = gap;
    for (const auto& [title, action] : buttons) {
        NSButton* button = makeButton(title, action, NSMakeRect(x, 10, buttonWidth, 24), this);
        root->addSubview(button);
        button->release();
        x += buttonWidth + gap;
    }
    NSWindow_setContentView(window, root);
    root->release();
}

bool KQOpenTimelinesInPackageWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (CFEqual(action, kOpenAllAction))
        buttonOpenAll();
    else if (CFEqual(action, kOpenSelectedAction))
        buttonOpenSelected();
    else if (CFEqual(action, kCancelAction))
        buttonCancel();
    else
        return KQWindowController::tryToPerform_with(action, sender);
    return true;
}

std::vector<CFRef<CFURLRef>> KQOpenTimelinesInPackageWindowController::getArrayOftimelinesInPackage(CFURLRef package)
{
    std::vector<CFRef<CFURLRef>> urls;
    const auto path = CFRef<CFStringRef>::adopt(package ? CFURLCopyFileSystemPath(package, kCFURLPOSIXPathStyle) : nullptr);
    if (!path)
        return urls;
    for (const std::string& timeline : PACKAGE__Get_Timelines_in_folder__or__file_if_it_is_a_timeline__1101(CFStringToUTF8(path.get())))
        urls.push_back(fileURL(timeline));
    return urls;
}

void KQOpenTimelinesInPackageWindowController::store_url(CFURLRef url)
{
    if (url) {
        source_Package_url_ = CFRef<CFURLRef>::retain(url);
        return;
    }
    source_Package_url_ = {};
    const Time_Line__* front = Front_Timeline();
    if (front && front->timeline_file().url_path_cf)
        source_Package_url_ = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, front->timeline_file().url_path_cf, nullptr));
}

void KQOpenTimelinesInPackageWindowController::add_Item_views()
{
    if (!source_Package_url_ || !scrollView_ || openTimelinesContentView_)
        return;
    openTimelinesContentView_ = openTimelinesContentView::create_openTimelinesContentView(scrollView_);
    const std::vector<CFRef<CFURLRef>> timelines = getArrayOftimelinesInPackage(source_Package_url_.get());
    const CGFloat width = scrollView_->frame().size.width;
    CGFloat rows = 0;
    for (auto it = timelines.rbegin(); it != timelines.rend(); ++it) {
        if (!*it)
            continue;
        openTimelineItemNSView* item =
            openTimelineItemNSView::create_openTimelineItemNSView(openTimelinesContentView_, it->get());
        item->setFrame(NSMakeRect(0, rows * openTimelineItemNSView::itemHeight(), width, openTimelineItemNSView::itemHeight()));
        ++rows;
    }
    setP_height(openTimelinesContentView_, rows * openTimelineItemNSView::itemHeight());
    scrollView_->scrollToTop();
    auto* window = static_cast<openTimelinesNSWindow*>(this->window());
    window->store_scroller(scrollView_);
    if (scrollView_->frame().size.height - p_height(openTimelinesContentView_) > 0) {
        scrollView_->set_scroll_disable(1);
        window->set_scroll_disable_(1);
    }
}

long KQOpenTimelinesInPackageWindowController::count_selected_items() const
{
    if (!openTimelinesContentView_)
        return 0;
    const auto items = openTimelinesContentView_->items();
    return std::count_if(items.begin(), items.end(), [](const openTimelineItemNSView* item) { return item->is_selected(); });
}

void KQOpenTimelinesInPackageWindowController::open_items(bool selectedOnly)
{
    if (!openTimelinesContentView_)
        return;
    std::vector<CFRef<CFURLRef>> urls;
    for (const openTimelineItemNSView* item : openTimelinesContentView_->items())
        if (item->get_url() && (!selectedOnly || item->is_selected()))
            urls.push_back(CFRef<CFURLRef>::retain(item->get_url()));
    for (const CFRef<CFURLRef>& url : urls)
        openOrShow(url.get());
}

void KQOpenTimelinesInPackageWindowController::buttonOpenAll()
{
    open_items(false);
    finishUp();
}

void KQOpenTimelinesInPackageWindowController::buttonOpenSelected()
{
    if (count_selected_items() == 0) {
        Msg(PSTR("Please select a timeline to open."));
        return;
    }
    open_items(true);
    finishUp();
}

void KQOpenTimelinesInPackageWindowController::buttonCancel()
{
    later(0.01, this, [](KQOpenTimelinesInPackageWindowController* c) { c->finishUp(); });
}

void KQOpenTimelinesInPackageWindowController::removeItems()
{
    for (int i = 0; i < kMostItemsRemoved && openTimelinesContentView_; ++i) {
        const auto items = openTimelinesContentView_->items();
        if (items.empty())
            return;
        items.front()->finishUp();
    }
}

void KQOpenTimelinesInPackageWindowController::finishUp()
{
    if (!isLive(this))
        return;
    window()->orderOut();
    static_cast<openTimelinesNSWindow*>(window())->finishUp();
    removeItems();
    if (openTimelinesContentView_) {
        openTimelinesContentView_->finishUp();
        openTimelinesContentView_ = nullptr;
    }
    source_Package_url_ = {};
    window()->close();
    auto& live = liveControllers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    dispatch_async_main([this] { release(); });
    after(0.5, [] { documentsServices().showStartWindowIfNecessary(); });
}
