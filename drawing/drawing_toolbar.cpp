#include "drawing/drawing_toolbar.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "drawing/services.h"
#include "drawing/drawing_tool_kinds.h"
#include "drawing/drawing_view.h"
#include "drawing/properties_host.h"
#include "drawing/sketchwork/angle_tool.h"
#include "drawing/sketchwork/line_tools.h"
#include "drawing/sketchwork/shape_tools.h"
#include "drawing/sketchwork/spline_tool.h"
#include "drawing/sketchwork/text_tool.h"
#include "movie/full_screen_notices.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/data.h"
#include "platform/cf/plist.h"
#include "ui/windows/screen_rects.h"
#include "ui/windows/window_placement.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

const CFStringRef KQDrawingToolbarVisibilityDidChangeNotification =
    CFSTR("KQDrawingToolbarVisibilityDidChangeNotification");
const CFStringRef KQDrawingToolbarFullScreenPositionKey = CFSTR("KQDrawingToolbarFullScreenPositionKey");

namespace {

// Above a full-screen movie.
constexpr NSInteger kMainMenuWindowLevel = 24;
constexpr CGFloat kButtonWidth = 84;
constexpr CGFloat kButtonHeight = 24;
constexpr CGFloat kMargin = 4;
constexpr CGFloat kCloseSide = 14;

// The buttons from the top: accessibility title, label, action.
struct ButtonRow {
    const char* name;
    const char* label;
    const char* action;
    const char* toolTip = nullptr;   // how to use a tool that a plain drag does not show
};
constexpr ButtonRow kButtonRows[] = {
    {"telestrationButton", "Temporary", "toggleDrawingsAreTemporary:"},
    {"inspectorButton", "Inspector", "showInspector:"},
    {"selectorButton", "Select", "chooseSelectorTool:"},
    {"lineButton", "Line", "chooseLineTool:"},
    {"splineButton", "Freehand", "chooseSplineTool:"},
    {"rectangleButton", "Rectangle", "chooseRectangleTool:"},
    {"ellipseButton", "Ellipse", "chooseEllipseTool:"},
    {"roundedRectangleButton", "Rounded", "chooseRoundedRectangleTool:"},
    {"textButton", "Text", "chooseTextTool:"},
    {"angleButton", "Angle", "chooseAngleTool:",
     "Drag from the end of the first leg to the corner of the angle and, without letting go, on to the end of the second "
     "leg"},
    {"rulerButton", "Ruler", "chooseRulerTool:"},
};
constexpr std::size_t kToolRowsStart = 2;

CGFloat contentHeight() { return kMargin + kCloseSide + kMargin + std::size(kButtonRows) * (kButtonHeight + 2) + kMargin; }

CFRef<CFStringRef> text(const char* utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8)); }

// The tool of a row, in the order of kButtonRows after the two first buttons.
ZBDrawingTool* toolOfRow(const ZBDrawingToolKit* kit, std::size_t row)
{
    switch (row - kToolRowsStart) {
    case 0: return nullptr;
    case 1: return kit->lineTool();
    case 2: return kit->splineTool();
    case 3: return kit->rectangleTool();
    case 4: return kit->ellipseTool();
    case 5: return kit->roundedRectangleTool();
    case 6: return kit->textTool();
    case 7: return kit->angleTool();
    default: return kit->rulerTool();
    }
}

// A palette button drawn as a tool button cell: a gradient box, blue while on (or, for a button
// that shows no state, while held), the corners of a group's ends rounded.
class KQDrawingToolButton : public NSButton {
public:
    KQDrawingToolButton(NSRect frame, bool showsState, bool topRounded, bool bottomRounded) : NSButton(frame)
    {
        cell_->setShowsState(showsState);
        cell_->setTopRounded(topRounded);
        cell_->setBottomRounded(bottomRounded);
    }

protected:
    bool drawsOwnBezel() const override { return true; }
    void drawBezel(NSRect bounds, bool pressed) const override
    {
        cell_->setState(state());
        cell_->setHighlighted(pressed);
        cell_->drawWithFrame(bounds);
    }
    bool bezelIsDark() const override
    {
        cell_->setState(state());
        return cell_->interiorBackgroundStyle() == KQBackgroundStyle::dark;
    }

private:
    CFRef<ZBDrawingToolButtonCell*> cell_ = CFRef<ZBDrawingToolButtonCell*>::adopt(new ZBDrawingToolButtonCell());
};

// The palette's close button: a small cross in a box that lights up while the mouse is over it.
class KQPaletteCloseButton : public NSButton {
public:
    using NSButton::NSButton;
    bool isHovered() const { return hovered_; }
    void setHovered(bool hovered)
    {
        hovered_ = hovered;
        setNeedsDisplay(true);
    }

protected:
    bool drawsOwnBezel() const override { return true; }
    void drawBezel(NSRect bounds, bool pressed) const override
    {
        CGContextRef context = NSGraphicsContext::currentContext()->CGContext();
        const CGFloat grey = pressed ? 0.6 : hovered_ ? 0.8 : 0.95;
        CGContextSetRGBFillColor(context, grey, grey, grey, 1);
        CGContextFillRect(context, NSInsetRect(bounds, 0.5, 0.5));
        CGContextSetRGBStrokeColor(context, 0, 0, 0, hovered_ ? 0.8 : 0.4);
        CGContextStrokeRect(context, NSInsetRect(bounds, 0.5, 0.5));
    }

private:
    bool hovered_ = false;
};

KQDrawingToolbarWindowController*& sharedController()
{
    static KQDrawingToolbarWindowController* shared = nullptr;
    return shared;
}

}  // namespace

KQDrawingToolbarWindow::KQDrawingToolbarWindow(NSRect contentRect) : KQWindow(contentRect, NSWindowStyleMaskBorderless) {}

bool KQDrawingToolbarWindow::canBecomeKeyWindow() const
{
    const auto* controller = dynamic_cast<const KQDrawingToolbarWindowController*>(NSWindowController::controllerOfWindow(this));
    return controller && controller->canBecomeKeyAndMain();
}

void KQDrawingToolbarWindow::mouseDown(const NSEvent* event) { initialLocation_ = event->locationInWindow(); }

void KQDrawingToolbarWindow::mouseDragged(const NSEvent* event)
{
    const NSPoint now = event->locationInWindow();
    const NSRect shown = frame();
    setFrameOrigin(NSMakePoint(shown.origin.x + now.x - initialLocation_.x, shown.origin.y + now.y - initialLocation_.y));
}

KQDrawingToolbarWindowController* KQDrawingToolbarWindowController::sharedDrawingToolbarController()
{
    if (!sharedController())
        sharedController() = new KQDrawingToolbarWindowController();
    return sharedController();
}

void KQDrawingToolbarWindowController::loadToolDefaultsIfNecessary()
{
    CFStringRef path =
        NSBundle::mainBundle()->pathForResource_ofType_inDirectory(CFSTR("DefaultDrawingToolSettings"), CFSTR("plist"), nullptr);
    if (!path) {
        core::cocoa::assertionFailed("defaultsURL");
        return;
    }
    std::ifstream file(CFStringToUTF8(path), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
    const auto defaults = CFRef<CFPropertyListRef>::adopt(
        CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr));
    if (!defaults || CFGetTypeID(defaults.get()) != CFDictionaryGetTypeID()) {
        core::cocoa::assertionFailed("defaults");
        return;
    }
    const auto dictionary = static_cast<CFDictionaryRef>(defaults.get());
    const CFIndex count = CFDictionaryGetCount(dictionary);
    std::vector<const void*> keys(count);
    std::vector<const void*> values(count);
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    NSUserDefaults* user = NSUserDefaults::standardUserDefaults();
    for (CFIndex i = 0; i < count; ++i) {
        const auto key = static_cast<CFStringRef>(keys[i]);
        if (CFGetTypeID(key) == CFStringGetTypeID() && !user->objectForKey(key))
            user->setObject_forKey(values[i], key);
    }
}

CFStringRef KQDrawingToolbarWindowController::newCurrentToolName(const ZBTool* tool)
{
    const char* title = "Selector tool";
    if (tool) {
        const auto* drawingTool = dynamic_cast<const ZBDrawingTool*>(tool);
        if (!drawingTool) {
            core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
            return CFStringCreateWithUTF8("???");
        }
        title = drawingToolKindFacts(drawingTool->kind()).title;
    }
    NSString* translated = KQTranslate(text(title).get(), CFSTR("drawing toolbar tool name"));
    translated->retain();
    return translated;
}

KQDrawingToolbarWindowController::KQDrawingToolbarWindowController()
{
    loadToolDefaultsIfNecessary();
    toolkit_ = CFRef<ZBDrawingToolKit*>::adopt(new ZBDrawingToolKit());
    auto* window = new KQDrawingToolbarWindow(NSMakeRect(40, 300, kButtonWidth + 2 * kMargin, contentHeight()));
    window->setTitle(CFSTR("Drawing Tools"));
    window->setReleasedWhenClosed(false);
    window->setLevel(NSFloatingWindowLevel);
    window->setHidesOnDeactivate(true);
    window->setDelegate(this);
    auto* content = new NSView(NSMakeRect(0, 0, kButtonWidth + 2 * kMargin, contentHeight()));
    NSWindow_setContentView(window, content);
    makeButtons(content);
    content->release();
    initWithWindow(window);
    window->release();
    currentToolDidChange();

    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const auto* kit = static_cast<const NSObject*>(toolkit_.get());
    for (CFStringRef name : {ZBToolKitCurrentToolDidChangeNotification, ZBToolKitCurrentToolDidChangeLockStateNotification})
        observers_.push_back(centre->addObserver(name, kit, [this](const NSNotification&) { currentToolDidChange(); }));
    observers_.push_back(centre->addObserver(KQToolKitDidFinishUsingCurrentTool, kit, [this](const NSNotification&) { toolWasUsed(); }));
    observers_.push_back(centre->addObserver(KQMovieDidEnterFullScreenNotification, nullptr,
                                             [this](const NSNotification&) { movieDidEnterFullScreen(); }));
    observers_.push_back(centre->addObserver(KQMovieDidExitFullScreenNotification, nullptr,
                                             [this](const NSNotification&) { movieDidExitFullScreen(); }));
    observers_.push_back(centre->addObserver(CFSTR("KQIntroWindowWillAppearNotification"), nullptr,
                                             [this](const NSNotification&) { setVisible(false); }));
}

KQDrawingToolbarWindowController::~KQDrawingToolbarWindowController()
{
    if (fading_)
        KQWindowFader::defaultWindowFader()->removeFadable(this);
    for (NSNotificationCenter::Token token : observers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    if (NSWindow* own = window())
        own->setDelegate(nullptr);
    if (sharedController() == this)
        sharedController() = nullptr;
}

void KQDrawingToolbarWindowController::makeButtons(NSView* content)
{
    auto* close = new KQPaletteCloseButton(NSMakeRect(kMargin, contentHeight() - kCloseSide - kMargin, kCloseSide, kCloseSide));
    close->setTitle(CFSTR("x"));
    close->setTarget(this);
    close->setAction(CFSTR("performClose:"));
    content->addSubview(close);
    const auto hover = CFRef<NSTrackingArea*>::adopt(
        new NSTrackingArea(close->bounds(), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways | NSTrackingInVisibleRect, this));
    close->addTrackingArea(hover.get());
    buttons_.push_back({"closeButton", close});
    close->release();
    CGFloat top = contentHeight() - kCloseSide - 2 * kMargin;
    for (std::size_t row = 0; row < std::size(kButtonRows); ++row) {
        top -= kButtonHeight + 2;
        // The temporary and inspector buttons stand alone; the tools form one group.
        const bool alone = row < kToolRowsStart;
        auto* button = new KQDrawingToolButton(NSMakeRect(kMargin, top, kButtonWidth, kButtonHeight), row != 1,
                                               alone || row == kToolRowsStart, alone || row + 1 == std::size(kButtonRows));
        button->setTitle(KQTranslate(text(kButtonRows[row].label).get(), CFSTR("drawing toolbar button")));
        if (const char* tip = kButtonRows[row].toolTip)
            button->setToolTip(KQTranslate(text(tip).get(), CFSTR("drawing toolbar button tool tip")));
        button->setButtonType(row == 0 ? NSButtonTypePushOnPushOff : NSButtonTypeMomentaryPushIn);
        button->setTarget(this);
        button->setAction(text(kButtonRows[row].action).get());
        content->addSubview(button);
        buttons_.push_back({kButtonRows[row].name, button});
        if (row >= kToolRowsStart)
            toolButtons_.push_back({button, toolOfRow(toolkit_.get(), row)});
        button->release();
    }
}

bool KQDrawingToolbarWindowController::isVisible() const
{
    NSWindow* shown = const_cast<KQDrawingToolbarWindowController*>(this)->window();
    return shown && shown->isVisible();
}

void KQDrawingToolbarWindowController::setVisible(bool visible)
{
    if (visible == isVisible())
        return;
    if (visible) {
        window()->orderFront();
        drawingServices().logWindowOpened("drawingToolbar", nullptr);
    } else {
        window()->orderOut();
        toolkit_->setCurrentTool(nullptr);
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(KQDrawingToolbarVisibilityDidChangeNotification,
                                                               static_cast<const NSObject*>(this));
}

void KQDrawingToolbarWindowController::positionInsideView(NSView* view)
{
    NSRect rect{};
    if (view && view->window()) {
        const NSRect bounds = view->bounds();
        const NSPoint a = view->convertPoint_toView(bounds.origin, nullptr);
        const NSPoint b = view->convertPoint_toView(NSMakePoint(bounds.origin.x + bounds.size.width,
                                                                bounds.origin.y + bounds.size.height), nullptr);
        const NSRect content = view->window()->contentRectForFrameRect(view->window()->frame());
        rect = NSMakeRect(content.origin.x + std::min(a.x, b.x), content.origin.y + std::min(a.y, b.y), std::fabs(b.x - a.x),
                          std::fabs(b.y - a.y));
    }
    const NSRect own = window()->frame();
    window()->setFrameOrigin(
        NSMakePoint(rect.origin.x, std::trunc(rect.origin.y + rect.size.height / 2 - own.size.height / 2)));
}

void KQDrawingToolbarWindowController::showBeside(NSWindow* other)
{
    if (other && other != window())
        KQMoveWindowBesideRect(window(), other->frame());
    WINDOW__Place_Clear_Of_Code_Buttons(window(), true);
    setVisible(true);
}

void KQDrawingToolbarWindowController::setDrawingsAreTemporary(bool temporary)
{
    drawingsAreTemporary_ = temporary;
    if (NSButton* button = buttonNamed("telestrationButton"))
        button->setState(temporary ? NSControlStateValueOn : NSControlStateValueOff);
}

void KQDrawingToolbarWindowController::selectTool(ZBDrawingTool* tool)
{
    if (tool != toolkit_->currentTool()) {
        toolkit_->setCurrentTool(tool);
        toolkit_->setCurrentToolLocked(false);   // the kit keeps the lock of the tool before
    } else if (tool)
        toolkit_->setCurrentToolLocked(true);
    if (!toolkit_->currentTool())
        return;
    canBecomeKeyAndMain_ = true;
    window()->makeKeyWindow();
    window()->makeMainWindow();
    canBecomeKeyAndMain_ = false;
}

void KQDrawingToolbarWindowController::toolWasUsed()
{
    if (!toolkit_->isCurrentToolLocked())
        toolkit_->setCurrentTool(nullptr);
}

void KQDrawingToolbarWindowController::currentToolDidChange()
{
    ZBDrawingTool* current = toolkit_->currentTool();
    const bool locked = toolkit_->isCurrentToolLocked();
    for (const ToolButton& entry : toolButtons_) {
        NSInteger state = NSControlStateValueOff;
        if (entry.tool == current)
            state = !current || locked ? NSControlStateValueOn : NSControlStateValueMixed;
        entry.button->setState(state);
    }
    updateInspector();
}

void KQDrawingToolbarWindowController::eachButtonAndTool(
    const std::function<void(NSButton* button, ZBDrawingTool* tool)>& block) const
{
    for (const ToolButton& entry : toolButtons_)
        block(entry.button, entry.tool);
}

NSButton* KQDrawingToolbarWindowController::buttonNamed(const std::string& name) const
{
    for (const auto& [buttonName, button] : buttons_)
        if (buttonName == name)
            return button;
    return nullptr;
}

void KQDrawingToolbarWindowController::showInspector() { drawingServices().showInspector(); }

void KQDrawingToolbarWindowController::mouseEntered(const NSEvent*) { setCloseButtonHovered(true); }

void KQDrawingToolbarWindowController::mouseExited(const NSEvent*) { setCloseButtonHovered(false); }

void KQDrawingToolbarWindowController::setCloseButtonHovered(bool hovered)
{
    if (auto* close = dynamic_cast<KQPaletteCloseButton*>(buttonNamed("closeButton")))
        close->setHovered(hovered);
}

bool KQDrawingToolbarWindowController::isCloseButtonHovered() const
{
    const auto* close = dynamic_cast<const KQPaletteCloseButton*>(buttonNamed("closeButton"));
    return close && close->isHovered();
}

NSObject* KQDrawingToolbarWindowController::inspectorFocusOwner()
{
    return KQDrawingPaletteInspector::sharedPaletteInspector();
}

void KQDrawingToolbarWindowController::updateInspector()
{
    if (!updateInspector_)
        return;
    ZBDrawingTool* current = toolkit_->currentTool();
    const auto title = CFRef<CFStringRef>::adopt(newCurrentToolName(current));
    updateInspector_(title.get(), current ? current->modelObject() : nullptr);
}

void KQDrawingToolbarWindowController::movieDidEnterFullScreen()
{
    NSWindow* shown = window();
    shown->setLevel(kMainMenuWindowLevel);
    positionBeforeFullScreen_ = shown->frame().origin;
    if (const auto stored = NSUserDefaults::standardUserDefaults()->objectForKey(KQDrawingToolbarFullScreenPositionKey);
        stored && CFGetTypeID(stored) == CFStringGetTypeID())
        shown->setFrameOrigin(NSPointFromString(static_cast<CFStringRef>(stored)));
    if (!fading_)
        KQWindowFader::defaultWindowFader()->addFadable(this);
    fading_ = true;
}

void KQDrawingToolbarWindowController::movieDidExitFullScreen()
{
    NSWindow* shown = window();
    shown->setLevel(NSFloatingWindowLevel);
    const auto position = CFRef<CFStringRef>::adopt(NSStringCreateFromPoint(shown->frame().origin));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(position.get(), KQDrawingToolbarFullScreenPositionKey);
    if (positionBeforeFullScreen_.x != 0 || positionBeforeFullScreen_.y != 0) {
        shown->setFrameOrigin(positionBeforeFullScreen_);
        positionBeforeFullScreen_ = NSPoint{};
    }
    KQWindowFader::defaultWindowFader()->removeFadable(this);
    fading_ = false;
    shown->setAlphaValue(1.0);
}

NSWindow* KQDrawingToolbarWindowController::windowForWindowFader(KQWindowFader*) { return window(); }

bool KQDrawingToolbarWindowController::windowFader_shouldFadeOutWithMouseOverWindow(KQWindowFader*, NSWindow* under)
{
    return isVisible() && under != window();
}

bool KQDrawingToolbarWindowController::windowShouldClose(NSWindow*)
{
    setVisible(false);
    return false;
}

bool KQDrawingToolbarWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = action ? CFStringToUTF8(action) : std::string();
    for (std::size_t row = kToolRowsStart; row < std::size(kButtonRows); ++row)
        if (name == kButtonRows[row].action) {
            selectTool(toolOfRow(toolkit_.get(), row));
            return true;
        }
    if (name == "showInspector:")
        showInspector();
    else if (name == "performClose:")
        setVisible(false);
    else if (name == "toggleDrawingsAreTemporary:")
        setDrawingsAreTemporary(!drawingsAreTemporary_);
    else
        return KQPaletteWindowController::tryToPerform_with(action, sender);
    return true;
}
