#include "developer/test_windows.h"

#include "core/console.h"
#include "core/input_loops.h"
#include "core/numeric.h"
#include "core/text/string_conversions.h"
#include "core/time.h"
#include "movie/layer_based_movie_view.h"
#include "movie/movie_handles.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/media/movie.h"
#include "platform/media/movie_editing.h"
#include "platform/media/qtmovie.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "settings/window_toolbars.h"
#include "ui/dialogs/messages.h"
#include "ui/port_accessors.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kTestMovie = "/Volumes/HD 2/MOVIES/MovieH264.mov";
constexpr double kRepeatSeconds = 0.1;

SInt32 sg_test_window_1_count = 0;

CFRef<CFStringRef> utf8(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// A closable, resizable window released when closed, with a content view.
NSWindow* newTestWindow(NSRect frame, CFStringRef title)
{
    auto* window = new NSWindow(frame, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                             NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable);
    window->setReleasedWhenClosed(true);
    window->setTitle(title);
    auto* content = new NSView(NSMakeRect(0, 0, frame.size.width, frame.size.height));
    NSWindow_setContentView(window, content);
    content->release();
    return window;
}

// The window holds the object from now on and releases it when the window goes.
void keepWithWindow(NSWindow* window, NSObject* owner)
{
    window->setAssociatedObject(owner, owner);
    owner->release();
}

template <class Control>
Control* addControl(NSView* parent, Control* control, NSResponder* target = nullptr, CFStringRef action = nullptr)
{
    if (target)
        control->setTarget(target);
    if (action)
        control->setAction(action);
    parent->addSubview(control);
    control->release();
    return control;
}

NSButton* addButton(NSView* parent, NSRect frame, CFStringRef title, NSResponder* target, CFStringRef action)
{
    auto* button = new NSButton(frame);
    button->setTitle(title);
    return addControl(parent, button, target, action);
}

void centreWindowOf(NSObject* sender)
{
    if (const auto* view = dynamic_cast<const NSView*>(sender))
        if (NSWindow* window = view->window())
            NSWindow_center(window);
}

bool is(CFStringRef action, CFStringRef name)
{
    return CFEqual(action, name);
}

NSTextView* addTextView(NSView* parent, NSRect frame, CFStringRef text)
{
    auto* view = new NSTextView(frame);
    view->setString(text);
    parent->addSubview(view);
    view->release();
    return view;
}

}  // namespace

// ---- Test window 1 ----

Cocoa_windows_test1::Cocoa_windows_test1()
{
    ns_window__ = newTestWindow(NSMakeRect(150, 300, 420, 180), CFSTR(""));
    NSView* content = NSWindow_contentView(ns_window__);
    text_Field = addControl(content, new NSTextField(NSMakeRect(20, 120, 380, 24)));
    addButton(content, NSMakeRect(20, 20, 120, 30), CFSTR("Button"), this, CFSTR("button_Pressed:"));
    addButton(content, NSMakeRect(160, 20, 120, 30), CFSTR("Centre"), this, CFSTR("second_button:"));
    ++sg_test_window_1_count;
    ns_window__->setTitle(utf8("Cocoa test window  " + std::to_string(sg_test_window_1_count)).get());
    ns_window__->makeKeyAndOrderFront();
    the_Controller = this;
}

bool Cocoa_windows_test1::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (is(action, CFSTR("second_button:"))) {
        centreWindowOf(sender);
        return true;
    }
    if (is(action, CFSTR("button_Pressed:"))) {
        Show_("button_Pressed:", 1);
        Show_(ns_window__->title(), 0);
        return true;
    }
    return false;
}

SInt32 Cocoa_test_window_1()
{
    auto* test = new Cocoa_windows_test1;
    keepWithWindow(test->ns_window__, test);
    return 0;
}

SInt32 Cocoa_test_window_1_Count()
{
    return sg_test_window_1_count;
}

// ---- Test window 2 ----

void NSView_my::drawRect(NSRect dirtyRect)
{
    const double start = Secs();
    CGContextRef context = NSGraphicsContext::currentContext()->CGContext();
    CGContextSetRGBFillColor(context, 0, 0, 0.9, 0.2);
    CGContextFillRect(context, dirtyRect);
    CGContextSaveGState(context);
    CGContextClipToRect(context, dirtyRect);
    const CGTextStyle style{12, false, false};
    CGFloat x = 200;
    const auto piece = [&](const std::string& text, CGFloat red, CGFloat green, CGFloat blue) {
        CGContextSetRGBFillColor(context, red, green, blue, 1);
        x += CGContextShowTextAtPoint(context, utf8(text).get(), style, CGPointMake(x, 40));
    };
    char size[64];
    std::snprintf(size, sizeof size, "%.0f", dirtyRect.size.width);
    piece(std::string("width: ") + size, 0, 0, 1);
    std::snprintf(size, sizeof size, "%.0f", dirtyRect.size.height);
    piece(std::string("  height: ") + size, 1, 0, 0);
    piece("  ", 1, 0, 0);
    if (window_ns_parent && window_ns_parent->title())
        piece(CFStringToUTF8(window_ns_parent->title()), 0, 0.5, 0);
    CGContextSetRGBFillColor(context, Random_01(), Random_01(), Random_01(), 1);
    CGContextFillRect(context, CGRectMake(120, bounds().size.height - 130, 20, 20));
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.4f secs Full NSView draw time", Secs() - start);
    CGContextSetRGBFillColor(context, 0, 0, 1, 1);
    CGContextShowTextAtPoint(context, utf8(seconds).get(), style, CGPointMake(400, bounds().size.height - 100));
    CGContextRestoreGState(context);
}

bool DELEGATE__window_basic::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    static bool running = false;
    static double last = 0;
    static SInt32 presses = 0;
    if (is(action, CFSTR("Button_1__respond:"))) {
        if (running)
            return true;
        running = true;
        const bool repeat = Secs() - last < kRepeatSeconds;
        do {
            Show_("Button 1-----", 1);
            Show_(++presses, 0);
        } while (repeat && Button_OSX() && !EVENT__Program_Is_Ending());
        last = Secs();
        running = false;
        return true;
    }
    if (is(action, CFSTR("SCROLL_BAR__respond_test:"))) {
        if (auto* scroller = dynamic_cast<NSScroller*>(sender))
            SCROLL_BAR__respond_test(scroller);
        return true;
    }
    if (is(action, CFSTR("Button_2__respond:"))) {
        if (auto* button = dynamic_cast<NSButton*>(sender))
            button->setTitle(CFSTR("Advanced"));
        return true;
    }
    return false;
}

void SCROLL_BAR__respond_test(NSScroller* scroller)
{
    const double value = scroller->doubleValue();
    switch (scroller->hitPart()) {
    case NSScrollerDecrementPage: scroller->setDoubleValue(std::max(value - 0.1, 0.0)); break;
    case NSScrollerIncrementPage: scroller->setDoubleValue(std::min(value + 0.1, 1.0)); break;
    case NSScrollerDecrementLine: scroller->setDoubleValue(std::max(value - 0.01, 0.0)); break;
    case NSScrollerIncrementLine: scroller->setDoubleValue(std::min(value + 0.01, 1.0)); break;
    case NSScrollerKnob:
    case NSScrollerKnobSlot: Show_(value, 1); break;
    default: break;
    }
}

bool DELEGATE__window_basic::windowShouldClose(NSWindow*)
{
    Msg(CFSTR("Close window"));
    return true;
}

void DELEGATE__window_basic::initialize__my_Toolbar()
{
    if (!window_ns_1)
        return;
    auto toolbar = CFRef<NSToolbar*>::adopt(new NSToolbar(CFSTR("myToolbar")));
    auto item = CFRef<NSToolbarItem*>::adopt(new NSToolbarItem(CFSTR("toolbar1")));
    item->setLabel(CFSTR("toolbar1"));
    item->setImage(NSImage::imageNamed(CFSTR("Palisade_remote_thumb.png")));
    toolbar->addItem(item.get());
    toolbar->setAllowedItemIdentifiers({CFSTR("toolbar1")});
    toolbar->setAllowsUserCustomization(true);
    toolbar->setAutosavesConfiguration(true);
    toolbar->setDisplayMode(NSToolbarDisplayModeIconOnly);
    window_ns_1->setToolbar(toolbar.get());
}

bool DELEGATE__window_basic::windowShouldZoom_toFrame(NSWindow*, NSRect)
{
    Msg(CFSTR("Zoom blocked"));
    return false;
}

SInt32 Cocoa_test_window_2()
{
    NSWindow* window = newTestWindow(NSMakeRect(200, 100, 800, 700), CFSTR("Cocoa window 2"));
    auto* delegate = new DELEGATE__window_basic;
    delegate->window_ns_1 = window;
    window->setDelegate(delegate);
    keepWithWindow(window, delegate);
    NSView* content = NSWindow_contentView(window);
    const NSRect bounds = content->bounds();
    auto* view = new NSView_my(NSMakeRect(20, 20, bounds.size.width - 40, bounds.size.height - 40));
    view->window_ns_parent = window;
    view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    content->addSubview(view);
    view->release();
    auto* scroller = new NSScroller(NSMakeRect(20, 20, bounds.size.width - 40, 15));
    scroller->setKnobProportion(0.5);
    scroller->setDoubleValue(0.1);
    scroller->setAutoresizingMask(NSViewWidthSizable);
    addControl(content, scroller, delegate, CFSTR("SCROLL_BAR__respond_test:"));
    addButton(content, NSMakeRect(60, 100, 80, 30), CFSTR("Button 1"), delegate, CFSTR("Button_1__respond:"));
    addButton(content, NSMakeRect(180, 100, 40, 35), CFSTR("+"), delegate, CFSTR("Button_2__respond:"));
    addTextView(content, NSMakeRect(50, 400, 300, 100), CFSTR("A text view in a scroll view, as tall as its text."));
    addTextView(content, NSMakeRect(400, 300, 300, 100), CFSTR("A text view without scrollers."));
    addTextView(content, NSMakeRect(50, 200, 200, 100), CFSTR("A text view in the content view."));
    window->makeKeyAndOrderFront();
    return 0;
}

// ---- Test window 3 and the slider window ----

bool Controller__Cocoa_windows_test_3::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    auto* control = dynamic_cast<NSControl*>(sender);
    if (is(action, CFSTR("action_Slider:")) && control) {
        char value[32];
        std::snprintf(value, sizeof value, "%.1f", control->doubleValue());
        if (text_Field)
            text_Field->setStringValue(utf8(value).get());
        return true;
    }
    for (CFStringRef name : {CFSTR("button_centre_window:"), CFSTR("toolbar_spoke_button:"), CFSTR("toolbar_speed_slider:"),
                             CFSTR("toolbar_PLAY:"), CFSTR("ButtonAA_response:")})
        if (is(action, name)) {
            Show_(name, 1);
            if (is(action, CFSTR("button_centre_window:")))
                centreWindowOf(sender);
            if (is(action, CFSTR("toolbar_spoke_button:")) && control)
                control->setIntegerValue(1);
            return true;
        }
    return false;
}

SInt32 Cocoa_test_window_3()
{
    auto* controller = new Controller__Cocoa_windows_test_3;
    controller->ns_window__ =
        newTestWindow(NSMakeRect(250, 250, 560, 200), CFSTR("Cocoa window test #3 - controller & nib and some more"));
    keepWithWindow(controller->ns_window__, controller);
    NSView* content = NSWindow_contentView(controller->ns_window__);
    addButton(content, NSMakeRect(20, 140, 120, 30), CFSTR("Centre"), controller, CFSTR("button_centre_window:"));
    addButton(content, NSMakeRect(160, 140, 120, 30), CFSTR("Spoke"), controller, CFSTR("toolbar_spoke_button:"));
    addButton(content, NSMakeRect(300, 140, 120, 30), CFSTR("Play"), controller, CFSTR("toolbar_PLAY:"));
    addButton(content, NSMakeRect(440, 140, 100, 30), CFSTR("AA"), controller, CFSTR("ButtonAA_response:"));
    addControl(content, new NSSlider(NSMakeRect(20, 80, 520, 24)), controller, CFSTR("toolbar_speed_slider:"));
    std::ignore = Create_Window_Toolbar(controller->ns_window__->windowRef_(), CFSTR("com.ostrell.toolbar.drawing"));
    if (NSToolbar* toolbar = controller->ns_window__->toolbar())
        toolbar->setAutosavesConfiguration(true);
    controller->ns_window__->makeKeyAndOrderFront();
    return 0;
}

SInt32 Cocoa_test_Slider__905()
{
    auto* controller = new Controller__Cocoa_windows_test_3;
    controller->ns_window__ = newTestWindow(NSMakeRect(300, 300, 360, 120), CFSTR("Cocoa slider"));
    keepWithWindow(controller->ns_window__, controller);
    NSView* content = NSWindow_contentView(controller->ns_window__);
    auto* slider = new NSSlider(NSMakeRect(20, 60, 320, 24));
    slider->setContinuous(true);
    addControl(content, slider, controller, CFSTR("action_Slider:"));
    controller->text_Field = addControl(content, new NSTextField(NSMakeRect(20, 20, 100, 24)));
    controller->ns_window__->makeKeyAndOrderFront();
    return 0;
}

// ---- The movie windows ----

namespace {

// A movie view filling the window's content and growing with it; the content view holds it.
KQMovieView* addMovieView(NSWindow* window)
{
    NSView* content = NSWindow_contentView(window);
    auto* movieView = new KQMovieView(content->bounds());
    movieView->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    content->addSubview(movieView);
    movieView->release();
    return movieView;
}

// A window holding a movie view of the test movie; an empty view when the file is missing.
SInt32 movieWindow(NSRect content, CFStringRef title, bool loops)
{
    NSWindow* window = newTestWindow(content, title);
    KQMovieView* movieView = addMovieView(window);
    if (std::filesystem::exists(kTestMovie)) {
        if (QTMovie* movie = QTMOVIE__Open_Movie_from_Disk(utf8(kTestMovie).get(), loops, false, true)) {
            movieView->setMovie(movie);
            movie->play();
        }
    } else {
        Show_("Movie file does not exist.", 1);
    }
    window->makeKeyAndOrderFront();
    return 0;
}

}  // namespace

SInt32 Cocoa_QTMovieView()
{
    return movieWindow(NSMakeRect(100, 100, 640, 480), CFSTR("simple_test_window_YL"), true);
}

SInt32 Cocoa_QTMovie_NSWindow()
{
    static bool running = false;
    if (running)
        return 0;
    running = true;
    movieWindow(NSMakeRect(100, 100, 1680, 960), CFSTR("QTMovie no nib"), true);
    running = false;
    return 0;
}

SInt32 NSOpenPanel_test()
{
    Show_("--- NSOpenPanel_test() ---", 1);
    NSView_NSSavePanel_Accessory_View_test_YL controller;
    controller.setBound_check_box_value_YL(true);
    controller.setBound_check_box_ENABLED_state_YL(true);
    platform::SavePanelRequest request;
    request.title = "NSOpenPanel_";
    request.checkboxTitle = "Check box";
    request.checkboxState = controller.bound_check_box_value_YL;
    request.checkboxEnabled = controller.bound_check_box_ENABLED_state_YL;
    platform::prompts().runSavePanel(request);
    Show_("FULL COUNT:", 1);
    return 0;
}

namespace {

SInt32 g_nibLoadingInits = 0;

}  // namespace

COCOA_TEST__Test_nib_loading::COCOA_TEST__Test_nib_loading()
{
    setView(CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 200, 100))).get());
    if (g_nibLoadingInits++ == 0) {
        Show_cStr("H:", 1);
        Show(static_cast<double>(view()->frame().size.height), 0);
    }
}

SInt32 COCOA_TEST__Test_nib_loading::initCount()
{
    return g_nibLoadingInits;
}

Application_versions_YL::Application_versions_YL() : bound_value_test_1(true)
{
    Show_cStr("Application_versions_YL init", 1);
}

Application_versions_YL::~Application_versions_YL()
{
    Show_cStr("Application_versions_YL dealloc", 1);
    Msg(CFSTR("dealloc Application_versions_YL"));
}

void Application_versions_YL::awakeFromNib()
{
    Show_cStr("Application_versions_YL awakeFromNib", 1);
}

NSWindow* Make_Carbon_Copy(Movie movie)
{
    if (!movie)
        return nullptr;
    SetMoviePlayHints(movie, hintsLoop, hintsLoop);
    StartMovie(movie);
    Movie copy = NewMovie(0);
    std::ignore = InsertMovieSegment(movie, copy, 0, GetMovieDuration(movie), 0);
    CopyMovieSettings(movie, copy);
    Rect box{};
    GetMovieBox(movie, &box);
    SetMovieBox(copy, &box);

    constexpr CGFloat kControllerBarHeight = 16;
    NSWindow* key = NSWindow::keyWindow();
    NSWindow* window = newTestWindow(NSMakeRect(20, 100, box.right - box.left, box.bottom - box.top + kControllerBarHeight),
                                     CFSTR("old QuickTime - event handling not implemented - restart to play again"));
    KQMovieView* movieView = addMovieView(window);
    movieView->setControllerVisible(true);
    window->makeKeyAndOrderFront();
    if (key && key != window) {
        key->setFrameOrigin(NSMakePoint(window->frame().origin.x + window->frame().size.width + 50, key->frame().origin.y));
        key->orderFront();
    }
    auto* playing = new QTMovie(copy, "");
    playing->setLoops(true);
    movieView->setMovie(playing);
    playing->release();
    playing->play();
    return window;
}

NSRect FlippedScreenBounds(NSRect bounds)
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    const NSRect main = screens.empty() ? NSRect{} : screens.front().frame;
    bounds.origin.y = (main.origin.y + main.size.height) - (bounds.origin.y + bounds.size.height);
    return bounds;
}

CGFloat Toolbar_Height_For_Window(const NSWindow* window)
{
    if (!window || !window->toolbar())
        return 0;
    const NSView* content = NSWindow_contentView(window);
    return window->contentRectForFrameRect(window->frame()).size.height - (content ? content->frame().size.height : 0);
}
