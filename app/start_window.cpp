#include "app/start_window.h"

#include "app/delegate_actions.h"
#include "app/start_window_recent_items.h"
#include "app/start_window_views.h"
#include "capture/recorder_entry.h"
#include "core/time.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "ui/command_targets.h"
#include "ui/windows/screen_rects.h"
#include "ui/translation.h"

#include <algorithm>
#include <optional>

const CFStringRef KQIntroWindowWillAppearNotification = CFSTR("KQIntroWindowWillAppearNotification");
double KQLeftRightSplit = 0.62;
float KQIntroTextColor = 0.2f;
float KQIntroTextShadowColor = 1.0f;

namespace {

const CFStringRef kShowsAutomaticallyKey = CFSTR("KQIntroWindowShowsAutomatically");
const CFStringRef kFrameName = CFSTR("intro.position");
constexpr double kInitialSplit = 0.62;
constexpr double kShowDelay = 0.25;
constexpr double kShowDelayAfterRecentClose = 1.0;
constexpr double kRevealDelay = 0.5;
constexpr double kWatchInterval = 1.0;
constexpr CGFloat kShownAlpha = 0.985;

bool g_showsAutomatically = true;
bool g_showsAutomaticallyLoaded = false;
double lastTimeClosed = 0;
NSInteger g_startWindowNumber = 0;

struct ButtonRow {
    const char* title;
    long tag;
    const char* image;
    bool plus;
};
constexpr ButtonRow kButtons[] = {
    {"Package", kIntroPackageTag, "StartupMoviePackageIcon-ravelstone.png", true},
    {"Drawing", kIntroDrawingTag, "StartupDrawIcon.png", true},
    {"Code window", kIntroCodeWindowTag, "StartupCodeIcon.png", true},
    {"Open...", kIntroOpenTag, "StartupOpenIcon.png", false},
    {"Import XML...", kIntroImportXMLTag, "StartupImportXMLicon.png", false},
    {"Capture", kIntroCaptureTag, "StartupCaptureIcon.png", false},
};
// In the order of the title fields; "Timeline" is measured only.
constexpr const char* kTitles[] = {"Timeline", "Package", "Drawing", "Code window", "Open...", "Import XML...", "Capture"};

CFRef<CFStringRef> text(const char* utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

void loadShowsAutomaticallyOnce()
{
    if (g_showsAutomaticallyLoaded)
        return;
    g_showsAutomaticallyLoaded = true;
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults->objectForKey(kShowsAutomaticallyKey))
        defaults->setBool_forKey(true, kShowsAutomaticallyKey);
    g_showsAutomatically = defaults->boolForKey(kShowsAutomaticallyKey);
}

bool blockingWindowExists()
{
    return KQAWindowToNotOpenIntroWindow() != nullptr;
}

bool mayShowAutomatically()
{
    return g_showsAutomatically && !blockingWindowExists();
}

void afterDelay(double seconds, std::function<void()> work)
{
    NSTimer::scheduledTimerWithTimeInterval(seconds, false, [work = std::move(work)](NSTimer*) { work(); });
}

void sendToDelegate(CFStringRef action)
{
    KQApplicationDelegateActions::shared()->tryToPerform_with(action, nullptr);
}

}  // namespace

KQIntroWindow::KQIntroWindow(NSRect contentRect) : NSWindow(contentRect, NSWindowStyleMaskBorderless) {}

KQIntroWindow* KQIntroWindow::window()
{
    return g_startWindowNumber ? dynamic_cast<KQIntroWindow*>(NSWindow::windowWithWindowNumber(g_startWindowNumber))
                               : nullptr;
}

KQIntroWindow* KQIntroWindow::windowOfView(const NSView* view)
{
    return view ? dynamic_cast<KQIntroWindow*>(view->window()) : nullptr;
}

void KQIntroWindow::setShowsAutomatically(bool shows)
{
    g_showsAutomaticallyLoaded = true;
    g_showsAutomatically = shows;
}

void KQIntroWindow::showAutomaticallyIfNecessary()
{
    loadShowsAutomaticallyOnce();
    if (!mayShowAutomatically())
        return;
    const double delay = Secs() - lastTimeClosed < 1.0 ? kShowDelayAfterRecentClose : kShowDelay;
    afterDelay(delay, [] {
        if (mayShowAutomatically())
            show_intro_window(false);
    });
}

void KQIntroWindow::show_intro_window(bool fromMenu)
{
    loadShowsAutomaticallyOnce();
    if (fromMenu)
        NSUserDefaults::standardUserDefaults()->setBool_forKey(true, kShowsAutomaticallyKey);
    if (window())
        return;
    if (!fromMenu && blockingWindowExists())
        return;
    auto* intro = new KQIntroWindow(NSMakeRect(0, 0, kIntroWindowWidth, kIntroWindowHeight));
    intro->setTitle(CFSTR("Quillmatch"));
    g_startWindowNumber = intro->windowNumber();
    KQLeftRightSplit = kInitialSplit;
    intro->setAlphaValue(0);
    intro->setAcceptsMouseMovedEvents(true);
    intro->set_from_menu(fromMenu);
    intro->setUp();
    intro->addSubViews();
    intro->Timer_SetUp();
}

void KQIntroWindow::finishUpIntroWindow(bool switchOff)
{
    if (KQIntroWindow* intro = window())
        intro->finishUpWindow(switchOff);
}

void KQIntroWindow::setUp()
{
    setup_button_name_strings();
    NSNotificationCenter::defaultCenter()->postNotificationName(KQIntroWindowWillAppearNotification, this);
    if (!NSWindow_setFrameOriginUsingName(this, kFrameName))
        NSWINDOW__Centre_on_main_Screen(this);
    resize_window_for_big_buttons();
    const NSInteger number = windowNumber();
    afterDelay(kRevealDelay, [number] {
        KQIntroWindow* intro = window();
        if (!intro || intro->windowNumber() != number)
            return;
        if (!intro->openedFromMenu() && blockingWindowExists())
            return;
        intro->makeKeyAndOrderFront();
        intro->setAlphaValue(kShownAlpha);
    });
}

void KQIntroWindow::setup_button_name_strings()
{
    for (std::size_t i = 0; i < buttonTitles_.size(); ++i) {
        NSString* translated = KQTranslate(text(kTitles[i]).get(), CFSTR(""));
        buttonTitles_[i] = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, translated));
    }
}

double KQIntroWindow::string_width(CFStringRef title)
{
    return title ? CGTextMeasure(title, CGTextStyle{KQIntroButtonView::get_font_Size(), false}).width : 0;
}

double KQIntroWindow::get_button_title_width_excess_for_button_width() const
{
    double widest = 0;
    for (const auto& title : buttonTitles_)
        widest = std::max(widest, string_width(title.get()));
    return (widest - string_width(CFSTR("Code window "))) * 3.0;
}

void KQIntroWindow::resize_window_for_big_buttons()
{
    change_width_by(get_button_title_width_excess_for_button_width());
}

void KQIntroWindow::change_width_by(double d)
{
    NSRect f = frame();
    const double w = f.size.width;
    const double right = (1 - KQLeftRightSplit) * w;
    f.size.width = w + d;
    setFrame_display(f, false);
    KQLeftRightSplit = 1 - right / (w + d);
}

void KQIntroWindow::addSubViews()
{
    const NSSize size = frame().size;
    mainView_ = new KQIntroBackgroundView(NSMakeRect(0, 0, size.width, size.height));
    NSView* content = NSWindow_contentView(this);
    if (!content) {
        auto* made = new NSView(NSMakeRect(0, 0, size.width, size.height));
        NSWindow_setContentView(this, made);
        made->release();
        content = made;
    }
    content->addSubview(mainView_);
    addButtons();
    resizeAndPositionButtons();
    scrollView_ = KQIntroScrollView::create_IntroButtonView_frame(mainView_, mainView_->getRightBottomDisplayRectForRecentItems());
}

void KQIntroWindow::addButtons()
{
    for (std::size_t i = 0; i < std::size(kButtons); ++i)
        addButtonWithLabel_tag_imageName_plusIcon_enabled(buttonTitles_[i + 1].get(), kButtons[i].tag,
                                                          text(kButtons[i].image).get(), kButtons[i].plus, true);
    KQIntroAuxButtonsView::create_IntroButtonView_tag_image(mainView_, kIntroLogoButtonTag, CFSTR("StartupLarkfieldLogo.png"));
    KQIntroAuxButtonsView::create_IntroButtonView_tag_image(mainView_, kIntroCloseButtonTag, CFSTR("CloseButton.png"));
}

void KQIntroWindow::addButtonWithLabel_tag_imageName_plusIcon_enabled(CFStringRef title, long tag, CFStringRef imageName,
                                                                     bool plus, bool)
{
    KQIntroButtonView* button =
        KQIntroButtonView::create_IntroButtonView_tag_text_image(mainView_, static_cast<SInt32>(tag), title, imageName);
    if (button && plus)
        button->setPlus();
}

long KQIntroWindow::buttonCount() const
{
    if (!mainView_)
        return 0;
    return std::count_if(mainView_->subviews().begin(), mainView_->subviews().end(),
                         [](NSView* view) { return dynamic_cast<KQIntroButtonView*>(view) != nullptr; });
}

void KQIntroWindow::resizeAndPositionButtons()
{
    const long n = buttonCount();
    if (n < 1 || !mainView_)
        return;
    const NSRect left = mainView_->getLeftBottomDisplayRectForButtons();
    const float W = static_cast<float>(left.size.width);
    const float H = static_cast<float>(left.size.height);
    const long c = std::max(1L, n / 2);
    const float bw = 0.8f * W / static_cast<float>(c);
    const float g = (W - 0.8f * W) / static_cast<float>(n + 1);
    const float bh = std::min(100.0f, 0.65f * bw);
    const float rg = 0.07f * H;
    long m = 0;
    for (NSView* view : mainView_->subviews()) {
        if (!dynamic_cast<KQIntroButtonView*>(view))
            continue;
        const long column = m % c;
        const long row = m / c;
        const float x = bw * static_cast<float>(column) + static_cast<float>(column) * g + 2.5f * g;
        const float y = H - bh - rg - static_cast<float>(row) * (bh + rg);
        view->setFrame(NSMakeRect(x, y, bw, bh));
        ++m;
    }
}

void KQIntroWindow::processButton(long tag)
{
    switch (tag) {
    case kIntroDrawingTag:
        finishUpIntroWindow(false);
        sendToDelegate(CFSTR("openUntitledDrawingDocument:"));
        break;
    case kIntroCodeWindowTag:
        finishUpIntroWindow(false);
        sendToDelegate(CFSTR("openUntitledCodeWindowDocument:"));
        break;
    case kIntroOpenTag:
    case kIntroImportXMLTag:
        finishUpIntroWindow(false);
        sendToDelegate(CFSTR("openDocument:"));
        break;
    case kIntroCaptureTag:
        finishUpIntroWindow(false);
        RECORDER__new_window_or_bring_to_front();
        break;
    case kIntroPackageTag: sendToDelegate(CFSTR("createNewMoviePackage:")); break;
    default: break;
    }
}

void KQIntroWindow::Timer_SetUp()
{
    if (timer_)
        return;
    timer_ = NSTimer::scheduledTimerWithTimeInterval(kWatchInterval, true, [this](NSTimer* timer) { timer_callback(timer); });
    timer_->retain();
}

void KQIntroWindow::Timer_FinishUp()
{
    if (!timer_)
        return;
    timer_->invalidate();
    timer_->release();
    timer_ = nullptr;
}

long KQIntroWindow::timer_callback(NSTimer*)
{
    if (blockingWindowExists() && !opened_from_menu_)
        finishUpIntroWindow(false);
    return 0;
}

void KQIntroWindow::finishUpWindow(bool switchOff)
{
    Timer_FinishUp();
    if (switchOff) {
        setShowsAutomatically(false);
        NSUserDefaults::standardUserDefaults()->setBool_forKey(false, kShowsAutomaticallyKey);
    }
    close();
}

void KQIntroWindow::remove_Buttons()
{
    if (!mainView_)
        return;
    auto removeAll = [this](auto isKind, int limit) {
        for (int removed = 0; removed < limit;) {
            const auto& views = mainView_->subviews();
            const auto found = std::find_if(views.begin(), views.end(), isKind);
            if (found == views.end())
                return;
            if (auto* button = dynamic_cast<KQIntroButtonView*>(*found))
                button->finishUp();
            else if (auto* aux = dynamic_cast<KQIntroAuxButtonsView*>(*found))
                aux->finishUp();
            ++removed;
        }
    };
    removeAll([](NSView* view) { return dynamic_cast<KQIntroButtonView*>(view) != nullptr; }, 100);
    removeAll([](NSView* view) { return dynamic_cast<KQIntroAuxButtonsView*>(view) != nullptr; }, 200);
    for (auto& title : buttonTitles_)
        title = {};
}

void KQIntroWindow::close()
{
    if (!isLive(this))
        return;
    Timer_FinishUp();
    remove_Buttons();
    if (scrollView_) {
        scrollView_->finishUp();
        scrollView_ = nullptr;
    }
    if (mainView_) {
        mainView_->finishUp();
        mainView_ = nullptr;
    }
    NSWindow_saveFrameUsingName(this, kFrameName);
    if (g_startWindowNumber == windowNumber())
        g_startWindowNumber = 0;
    lastTimeClosed = Secs();
    NSWindow::close();
}
