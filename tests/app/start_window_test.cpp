// The start window: its regions, view tree and button layout, the rules for showing and closing
// it, its buttons reaching the delegate's actions, the recent-documents list and its drawing.
#include "app/start_window.h"
#include "app/start_window_recent_items.h"
#include "app/start_window_views.h"
#include "capture/recorder_window_controller.h"
#include "platform/appkit/services/document.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "support/environment.h"
#include "ui/command_targets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const CFStringRef kShowsKey = CFSTR("KQIntroWindowShowsAutomatically");

std::string utf8(CFStringRef text)
{
    return CFStringToUTF8(text);
}

CFRef<CFURLRef> fileURL(const std::string& path)
{
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
}

std::vector<KQIntroButtonView*> buttonsOf(const KQIntroWindow* window)
{
    std::vector<KQIntroButtonView*> buttons;
    for (NSView* view : window->mainView()->subviews())
        if (auto* button = dynamic_cast<KQIntroButtonView*>(view))
            buttons.push_back(button);
    return buttons;
}

KQIntroAuxButtonsView* auxButton(const KQIntroWindow* window, NSInteger tag)
{
    for (NSView* view : window->mainView()->subviews())
        if (auto* aux = dynamic_cast<KQIntroAuxButtonsView*>(view); aux && aux->tag() == tag)
            return aux;
    return nullptr;
}

NSPoint centreOf(const NSView* view)
{
    const NSRect f = view->frame();
    return NSMakePoint(f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2);
}

class StartWindow : public testing::Test {
protected:
    void SetUp() override
    {
        KQIntroWindow::finishUpIntroWindow(false);
        NSDocumentController::sharedDocumentController()->clearRecentDocuments();
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(kShowsKey);
        KQIntroWindow::setShowsAutomatically(true);
    }
    void TearDown() override
    {
        KQIntroWindow::finishUpIntroWindow(false);
        NSDocumentController::sharedDocumentController()->clearRecentDocuments();
        KQIntroWindow::setShowsAutomatically(false);   // as every other test runs
    }

    static KQIntroWindow* openFromMenu()
    {
        KQIntroWindow::show_intro_window(true);
        return KQIntroWindow::window();
    }
    static bool shownOnScreen()
    {
        return testsupport::runUntil([] { return KQIntroWindow::window() && KQIntroWindow::window()->isVisible(); }, 3);
    }
    static std::string lastMessage()
    {
        const auto& shown = testsupport::scriptedPrompts().shown();
        return shown.empty() ? std::string() : shown.back().alert.messageText + " " + shown.back().alert.informativeText;
    }
};

TEST_F(StartWindow, RegionsOfTheDefaultWindow)
{
    KQLeftRightSplit = 0.62;
    auto* background = new KQIntroBackgroundView(NSMakeRect(0, 0, 824, 447));
    const NSRect band = background->getTopBlackRectForAppName();
    EXPECT_NEAR(band.size.height, 134.1, 1e-3);
    EXPECT_NEAR(band.origin.y, 312.9, 1e-3);
    EXPECT_NEAR(background->getFullBottomRect().size.height, 312.9, 1e-3);
    EXPECT_NEAR(background->getLeftBottomDisplayRectForButtons().size.width, 510.88, 1e-3);
    const NSRect recent = background->getRightBottomDisplayRectForRecentItems();
    EXPECT_NEAR(recent.origin.x, 526.536, 1e-3);
    EXPECT_NEAR(recent.origin.y, 21.45, 1e-3);
    EXPECT_NEAR(recent.size.width, 281.808, 1e-3);
    EXPECT_NEAR(recent.size.height, 240, 1e-3);
    background->release();
}

TEST_F(StartWindow, ViewTreeButtonsAndLayout)
{
    int announced = 0;
    const void* announcedObject = nullptr;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        KQIntroWindowWillAppearNotification, nullptr, [&](const NSNotification& note) {
            ++announced;
            announcedObject = note.object();
        });
    KQIntroWindow* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(announcedObject, window);
    EXPECT_FALSE(window->isVisible()) << "placed on screen half a second later";
    KQIntroWindow::show_intro_window(true);
    EXPECT_EQ(KQIntroWindow::window(), window) << "one start window at a time";
    EXPECT_EQ(announced, 1);
    NSNotificationCenter::defaultCenter()->removeObserver(token);

    struct Expected {
        const char* title;
        NSInteger tag;
        const char* image;
        bool plus;
    };
    const Expected expected[] = {
        {"Package", 7, "StartupMoviePackageIcon-ravelstone.png", true}, {"Drawing", 2, "StartupDrawIcon.png", true},
        {"Code window", 3, "StartupCodeIcon.png", true},               {"Open...", 4, "StartupOpenIcon.png", false},
        {"Import XML...", 5, "StartupImportXMLicon.png", false},       {"Capture", 6, "StartupCaptureIcon.png", false},
    };
    const std::vector<KQIntroButtonView*> buttons = buttonsOf(window);
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_EQ(window->buttonCount(), 6);
    const NSRect left = window->mainView()->getLeftBottomDisplayRectForButtons();
    const double W = left.size.width, H = left.size.height;
    const double bw = 0.8 * W / 3, g = 0.2 * W / 7, bh = std::min(100.0, 0.65 * bw), rg = 0.07 * H;
    for (std::size_t m = 0; m < buttons.size(); ++m) {
        EXPECT_EQ(utf8(buttons[m]->getItemText()), expected[m].title);
        EXPECT_EQ(buttons[m]->tag(), expected[m].tag);
        EXPECT_EQ(utf8(buttons[m]->itemImage()), expected[m].image);
        EXPECT_EQ(buttons[m]->plus(), expected[m].plus);
        const NSRect f = buttons[m]->frame();
        const double column = static_cast<double>(m % 3), row = static_cast<double>(m / 3);
        EXPECT_NEAR(f.origin.x, bw * column + column * g + 2.5 * g, 1e-2) << m;
        EXPECT_NEAR(f.origin.y, H - bh - rg - row * (bh + rg), 1e-2) << m;
        EXPECT_NEAR(f.size.width, bw, 1e-2);
        EXPECT_NEAR(f.size.height, bh, 1e-2);
    }
    ASSERT_NE(auxButton(window, kIntroLogoButtonTag), nullptr);
    ASSERT_NE(auxButton(window, kIntroCloseButtonTag), nullptr);
    EXPECT_EQ(auxButton(window, kIntroLogoButtonTag)->frame().origin.x, 32.5);
    const NSRect close = auxButton(window, kIntroCloseButtonTag)->frame();
    EXPECT_EQ(close.origin.y, window->frame().size.height - 22.5);
    EXPECT_EQ(close.size.width, 25);
    ASSERT_NE(window->scrollView(), nullptr);

    ASSERT_TRUE(shownOnScreen());
    EXPECT_NEAR(window->alphaValue(), 0.985, 1e-6);
    EXPECT_TRUE(window->isKeyWindow());
}

TEST_F(StartWindow, WidthChangesGoToTheButtonRegion)
{
    KQIntroWindow* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    const double w = window->frame().size.width;
    const double right = (1 - KQLeftRightSplit) * w;
    window->change_width_by(-40);
    EXPECT_DOUBLE_EQ(window->frame().size.width, w - 40);
    EXPECT_NEAR((1 - KQLeftRightSplit) * window->frame().size.width, right, 1e-9);
    EXPECT_DOUBLE_EQ(window->frame().size.height, kIntroWindowHeight);
}

TEST_F(StartWindow, ButtonsReachTheDelegateActions)
{
    struct Case {
        long tag;
        const char* command;   // named in the "not available yet" message; null: the open panel shows
        bool closes;
        bool newDocument = false;   // a new untitled document opens instead
        bool capture = false;       // the capture window opens instead
        bool leavesWindow = false;  // its window stays open after the panel is cancelled
    };
    auto* documents = NSDocumentController::sharedDocumentController();
    for (const Case& c : {Case{2, nullptr, true, true}, {3, nullptr, true, true}, {4, nullptr, true},
                          {5, nullptr, true}, {6, nullptr, true, false, true}, {7, nullptr, false, false, false, true}}) {
        KQIntroWindow* window = openFromMenu();
        ASSERT_NE(window, nullptr);
        auto& prompts = testsupport::scriptedPrompts();
        const std::size_t before = prompts.shown().size();
        const std::size_t panelsBefore = prompts.shownOpenPanels().size();
        const std::size_t documentsBefore = documents->documents().size();
        if (!c.command && !c.newDocument && !c.capture)
            prompts.queueOpenPanelAnswer({});
        window->processButton(c.tag);
        if (c.newDocument) {
            EXPECT_EQ(prompts.shown().size(), before) << c.tag;
            ASSERT_EQ(documents->documents().size(), documentsBefore + 1) << c.tag;
            documents->documents().back()->close();
        } else if (c.capture) {
            EXPECT_EQ(prompts.shown().size(), before) << c.tag;
            ASSERT_NE(KQRecorderWindowController::current(), nullptr) << c.tag;
            KQRecorderWindowController::current()->window()->close();
        } else if (c.command) {
            EXPECT_EQ(prompts.shown().size(), before + 1) << c.tag;
            EXPECT_NE(lastMessage().find(c.command), std::string::npos) << c.tag << ": " << lastMessage();
        } else {
            EXPECT_EQ(prompts.shownOpenPanels().size(), panelsBefore + 1) << c.tag;
            EXPECT_EQ(prompts.shown().size(), before) << c.tag;
        }
        EXPECT_EQ(KQIntroWindow::window() == nullptr, c.closes) << c.tag;
        KQIntroWindow::finishUpIntroWindow(false);
        if (c.leavesWindow) {
            NSWindow* left = KQAWindowToNotOpenIntroWindow();
            ASSERT_NE(left, nullptr) << c.tag;
            left->close();
        }
    }
}

TEST_F(StartWindow, ClickTrackingSendsOnlyAReleaseInside)
{
    KQIntroWindow* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    KQIntroButtonView* drawing = buttonsOf(window)[1];
    const NSPoint inside = centreOf(drawing);
    const NSPoint outside = NSMakePoint(-5, -5);
    const std::size_t before = testsupport::scriptedPrompts().shown().size();

    drawing->mouseDownAt(inside);
    EXPECT_EQ(drawing->state(), kIntroButtonPressed);
    drawing->mouseDraggedAt(outside);
    EXPECT_EQ(drawing->state(), kIntroButtonReleased);
    drawing->mouseUpAt(outside);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), before);
    ASSERT_EQ(KQIntroWindow::window(), window);

    drawing->mouseDownAt(inside);
    drawing->mouseDraggedAt(outside);
    drawing->mouseDraggedAt(inside);
    EXPECT_EQ(drawing->state(), kIntroButtonPressed);
    auto* documents = NSDocumentController::sharedDocumentController();
    const std::size_t documentsBefore = documents->documents().size();
    drawing->mouseUpAt(inside);
    ASSERT_EQ(documents->documents().size(), documentsBefore + 1) << "a new drawing opened";
    documents->documents().back()->close();
    EXPECT_EQ(KQIntroWindow::window(), nullptr);
}

TEST_F(StartWindow, CloseButtonSwitchesAutomaticShowingOff)
{
    KQIntroWindow* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey(kShowsKey));
    KQIntroAuxButtonsView* close = auxButton(window, kIntroCloseButtonTag);
    close->mouseDownAt(centreOf(close));
    close->mouseUpAt(centreOf(close));
    EXPECT_EQ(KQIntroWindow::window(), nullptr);
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey(kShowsKey));

    KQIntroWindow::showAutomaticallyIfNecessary();
    testsupport::runUntil([] { return false; }, 0.5);
    EXPECT_EQ(KQIntroWindow::window(), nullptr);
}

TEST_F(StartWindow, AutomaticShowingWritesTheDefaultAndWaitsForBlockingWindows)
{
    auto* document = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    document->makeKeyAndOrderFront();
    KQIntroWindow::setShowsAutomatically(true);
    KQIntroWindow::showAutomaticallyIfNecessary();
    testsupport::runUntil([] { return false; }, 0.4);
    EXPECT_EQ(KQIntroWindow::window(), nullptr) << "a document window keeps it away";

    KQIntroWindow::show_intro_window(true);
    ASSERT_TRUE(shownOnScreen()) << "the menu opens it anyway";
    testsupport::runUntil([] { return false; }, 1.2);
    EXPECT_NE(KQIntroWindow::window(), nullptr) << "opened from the menu, the watch timer leaves it";
    KQIntroWindow::finishUpIntroWindow(false);
    document->close();

    KQIntroWindow::showAutomaticallyIfNecessary();
    ASSERT_TRUE(testsupport::runUntil([] { return KQIntroWindow::window() != nullptr; }, 3));
    EXPECT_FALSE(KQIntroWindow::window()->openedFromMenu());
}

TEST_F(StartWindow, TheWatchTimerClosesAnAutomaticWindowWhenADocumentOpens)
{
    KQIntroWindow::show_intro_window(false);
    ASSERT_TRUE(shownOnScreen());
    auto* document = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    document->makeKeyAndOrderFront();
    EXPECT_TRUE(testsupport::runUntil([] { return KQIntroWindow::window() == nullptr; }, 3));
    document->close();
}

TEST_F(StartWindow, RecentDocumentsListNewestFirstInRowsFromTheTop)
{
    for (const char* path : {"/tmp/c.qmtl", "/tmp/week/a.qmtl", "/tmp/a.qmtl"})
        NSDocumentController::sharedDocumentController()->noteNewRecentDocumentURL(fileURL(path).get());
    auto* parent = new NSView(NSMakeRect(0, 0, 400, 400));
    KQIntroScrollView* list = KQIntroScrollView::create_IntroButtonView_frame(parent, NSMakeRect(10, 10, 280, 240));
    KQIntroRecentItemsContainerView* container = list->documentView();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->countItems(), 3);
    EXPECT_EQ(container->frame().size.height, 238);
    EXPECT_FALSE(list->hasVisibleVerticalScroller());
    const double rows[] = {198, 158, 118};
    const char* names[] = {"/tmp/a.qmtl", "/tmp/week/a.qmtl", "/tmp/c.qmtl"};
    // Documents of the same name are told apart by their folders.
    const char* titles[] = {"a.qmtl \u2014 tmp", "a.qmtl \u2014 week", "c.qmtl"};
    for (std::size_t k = 0; k < 3; ++k) {
        auto* item = dynamic_cast<KQIntroRecentItemView*>(container->subviews()[k]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->frame().origin.y, rows[k]);
        EXPECT_EQ(item->frame().size.height, 40);
        const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(item->itemURL(), kCFURLPOSIXPathStyle));
        EXPECT_EQ(utf8(path.get()), names[k]);
        EXPECT_EQ(utf8(item->itemTitle()), titles[k]);
        ASSERT_NE(item->toolTip(), nullptr) << "a click only selects: the hint says a double-click opens";
        EXPECT_EQ(utf8(item->toolTip()), "Double-click to open");
    }
    list->finishUp();
    parent->release();
}

TEST_F(StartWindow, TenRecentDocumentsScrollFromTheTop)
{
    for (int i = 0; i < 10; ++i)
        NSDocumentController::sharedDocumentController()->noteNewRecentDocumentURL(fileURL("/tmp/doc" + std::to_string(i)).get());
    auto* parent = new NSView(NSMakeRect(0, 0, 400, 400));
    KQIntroScrollView* list = KQIntroScrollView::create_IntroButtonView_frame(parent, NSMakeRect(10, 10, 280, 240));
    KQIntroRecentItemsContainerView* container = list->documentView();
    EXPECT_EQ(container->frame().size.height, 401);
    EXPECT_TRUE(list->hasVisibleVerticalScroller());
    // The top of the container shows: rows 1 to 6 lie within the list's height.
    EXPECT_EQ(container->frame().origin.y + container->frame().size.height, 240);
    for (std::size_t k = 0; k < 10; ++k) {
        const NSRect row = container->subviews()[k]->frame();
        const double top = container->frame().origin.y + row.origin.y + row.size.height;
        EXPECT_EQ(top <= 240 && top - row.size.height >= 0, k < 6) << k;
    }
    list->finishUp();
    parent->release();
}

TEST_F(StartWindow, ClickSelectsARowAndDoubleClickOpensItAndClosesTheWindow)
{
    NSDocumentController::sharedDocumentController()->noteNewRecentDocumentURL(fileURL("/tmp/first.qmtl").get());
    NSDocumentController::sharedDocumentController()->noteNewRecentDocumentURL(fileURL("/tmp/second.qmtl").get());
    KQIntroWindow* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    const auto& rows = window->scrollView()->documentView()->subviews();
    auto* second = dynamic_cast<KQIntroRecentItemView*>(rows[0]);
    auto* first = dynamic_cast<KQIntroRecentItemView*>(rows[1]);
    first->mouseDownWithClickCount(1);
    second->mouseDownWithClickCount(1);
    EXPECT_EQ(first->buttonState(), 0);
    EXPECT_EQ(second->buttonState(), 1);
    EXPECT_NE(KQIntroWindow::window(), nullptr);

    const std::size_t before = testsupport::scriptedPrompts().shown().size();
    second->mouseDownWithClickCount(2);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), before + 1) << "opening reaches the delegate";
    EXPECT_EQ(KQIntroWindow::window(), nullptr);
}

TEST_F(StartWindow, RecentDocumentsKeepFileURLsOnceAndAtMostTen)
{
    NSDocumentController* documents = NSDocumentController::sharedDocumentController();
    for (int i = 0; i < 12; ++i)
        documents->noteNewRecentDocumentURL(fileURL("/tmp/doc" + std::to_string(i)).get());
    documents->noteNewRecentDocumentURL(fileURL("/tmp/doc5").get());
    const CFRef<CFStringRef> web = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("https://example.org/x"));
    documents->noteNewRecentDocumentURL(CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, web.get(), nullptr)).get());
    const CFRef<CFArrayRef> urls = CFRef<CFArrayRef>::adopt(documents->recentDocumentURLs());
    ASSERT_EQ(CFArrayGetCount(urls.get()), kRecentDocumentsMax);
    const CFRef<CFStringRef> newest = CFRef<CFStringRef>::adopt(
        CFURLCopyFileSystemPath(static_cast<CFURLRef>(CFArrayGetValueAtIndex(urls.get(), 0)), kCFURLPOSIXPathStyle));
    EXPECT_EQ(utf8(newest.get()), "/tmp/doc5");
}

TEST_F(StartWindow, BackgroundDrawsADarkBandAboveALighterArea)
{
    KQIntroWindow* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    NSGraphicsContext* context = NSGraphicsContext::graphicsContextWithWindow(window);
    NSGraphicsContext::setCurrentContext(context);
    window->mainView()->drawRect(window->mainView()->frame());
    NSGraphicsContext::setCurrentContext(nullptr);

    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPortWindowPort(window->windowRef_());
    RGBColor band{}, bottom{};
    GetCPixel(static_cast<SInt16>(window->frame().size.width - 20), 20, &band);   // top right, in the band
    GetCPixel(300, static_cast<SInt16>(window->frame().size.height - 5), &bottom);
    SetPort(saved);
    EXPECT_LT(band.red, 0x4000);
    EXPECT_GT(bottom.red, 0x8000);
}

}  // namespace

namespace {

// A global point (y down from the top of the main screen) of a point in the window's base
// coordinates.
Point globalPoint(const NSWindow* window, NSPoint inWindow)
{
    const NSRect content = window->contentRectForFrameRect(window->frame());
    return Point{static_cast<SInt16>(platform::mainScreenHeight() - (content.origin.y + inWindow.y)),
                 static_cast<SInt16>(content.origin.x + inWindow.x)};
}

TEST_F(StartWindow, InjectedClicksOnItsButtonsReachTheDelegate)
{
    KQIntroWindow* window = openFromMenu();
    ASSERT_TRUE(shownOnScreen());
    const std::size_t panelsBefore = testsupport::scriptedPrompts().shownOpenPanels().size();
    testsupport::scriptedPrompts().queueOpenPanelAnswer({});
    KQIntroButtonView* open = buttonsOf(window)[3];
    ASSERT_TRUE(platform::injectMouseClick(globalPoint(window, centreOf(open)), 0));
    EXPECT_EQ(testsupport::scriptedPrompts().shownOpenPanels().size(), panelsBefore + 1);
    EXPECT_EQ(KQIntroWindow::window(), nullptr);

    window = openFromMenu();
    ASSERT_TRUE(shownOnScreen());
    KQIntroAuxButtonsView* close = auxButton(window, kIntroCloseButtonTag);
    ASSERT_TRUE(platform::injectMouseClick(globalPoint(window, centreOf(close)), 0));
    EXPECT_EQ(KQIntroWindow::window(), nullptr);
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey(kShowsKey));
}

}  // namespace
