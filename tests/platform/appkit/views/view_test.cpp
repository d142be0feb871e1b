// Views on screen: frames become widget geometry (y flipped once, autoresizing), injected clicks
// and keys reach views through hit testing and the responder chain, drawRect paints the widget,
// and controls edited by injected input send their actions; opacity, tracked areas, frame notices
// and live resizes.
#include "platform/appkit/color.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/cursor_hiding.h"
#include "platform/appkit/event.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/tracking_events.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_frame_notices.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/view_opacity.h"
#include "platform/appkit/views/view_tooltips.h"
#include "platform/appkit/views/window_state_notices.h"
#include "support/environment.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWindow>
#include <QTabBar>
#include <QTableView>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UInt16 kKeyA = 0;
constexpr UInt16 kKeyB = 11;
constexpr UInt16 kKeyReturn = 36;

// A view that records the events that reach it, optionally passing them on.
class RecordingView : public NSView {
public:
    RecordingView(NSRect frame, bool flipped = false, bool handles = true)
        : NSView(frame), flipped_(flipped), handles_(handles)
    {
    }
    bool isFlipped() const override { return flipped_; }
    bool acceptsFirstResponder() const override { return handles_; }
    void mouseDown(const NSEvent* event) override { record("down", event); }
    void mouseUp(const NSEvent* event) override { record("up", event); }
    void keyDown(const NSEvent* event) override
    {
        if (!handles_)
            return NSView::keyDown(event);
        events.push_back("key " + std::to_string(event->keyCode()));
    }
    void drawRect(NSRect) override
    {
        NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1)->setFill();
        NSRectFill(NSMakeRect(0, 0, 10, 10));   // the bottom-left corner, or top-left when flipped
    }

    std::vector<std::string> events;
    NSPoint lastLocation{};

private:
    void record(const char* what, const NSEvent* event)
    {
        if (!handles_)
            return what[0] == 'd' ? NSView::mouseDown(event) : NSView::mouseUp(event);
        events.push_back(what);
        lastLocation = convertPoint_fromView(event->locationInWindow(), nullptr);
    }

    bool flipped_;
    bool handles_;
};

// A view filled with one colour.
class FilledView : public NSView {
public:
    FilledView(NSRect frame, CGFloat red, CGFloat green, CGFloat blue) : NSView(frame), rgb_{red, green, blue} {}
    void drawRect(NSRect) override
    {
        NSColor::colorWithDeviceRed_green_blue_alpha(rgb_[0], rgb_[1], rgb_[2], 1)->setFill();
        NSRectFill(bounds());
    }

private:
    CGFloat rgb_[3];
};

class ActionTarget : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x54455354; }
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        actions.push_back(CFStringToUTF8(action));
        senders.push_back(sender);
        return true;
    }
    std::vector<std::string> actions;
    std::vector<NSObject*> senders;
};

class Views : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled | NSWindowStyleMaskResizable);
        content_ = new RecordingView(NSZeroRect);
        NSWindow_setContentView(window_, content_);
        content_->release();
    }
    void TearDown() override { window_->close(); }

    void show()
    {
        window_->makeKeyAndOrderFront();
        QApplication::processEvents();
    }
    // The global point (y down) of a point of the view.
    Point globalPoint(const NSView* view, NSPoint local) const
    {
        const NSPoint base = view->convertPoint_toView(local, nullptr);
        const NSRect contentRect = window_->contentRectForFrameRect(window_->frame());
        const double x = contentRect.origin.x + base.x;
        const double y = platform::mainScreenHeight() - (contentRect.origin.y + base.y);
        return Point{static_cast<SInt16>(y), static_cast<SInt16>(x)};
    }
    Point centreOf(const NSView* view) const
    {
        const NSRect b = view->bounds();
        return globalPoint(view, NSMakePoint(b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2));
    }
    // The toolkit's mouse moves to a point of the view.
    void moveMouseTo(const NSView* view, NSPoint local) const
    {
        const Point global = globalPoint(view, local);
        QWindow* window = platform::hostWidgetOf(window_)->windowHandle();
        const QPointF at = window->mapFromGlobal(QPointF(global.h, global.v));
        QMouseEvent move(QEvent::MouseMove, at, QPointF(global.h, global.v), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
    }
    QImage grabContent() const
    {
        QWidget* host = platform::hostWidgetOf(window_);
        return host->grab(platform::contentAreaOf(window_)).toImage();
    }

    NSWindow* window_ = nullptr;
    RecordingView* content_ = nullptr;
};

// A custom view's tooltip shows where the pointer rests: its own text, or the text of the part's
// rectangle; a view without either shows none.
TEST_F(Views, TooltipsOfCustomViewsShowWhereThePointerRests)
{
    auto* plain = new RecordingView(NSMakeRect(10, 20, 50, 30));
    plain->setToolTip(CFSTR("Plain"));
    auto* halves = new RecordingView(NSMakeRect(100, 20, 80, 30));
    NSView_addToolTipRect(halves, NSMakeRect(0, 0, 40, 30), CFSTR("Left"));
    NSView_addToolTipRect(halves, NSMakeRect(20, 0, 40, 30), CFSTR("Hidden by the first"));
    content_->addSubview(plain);
    content_->addSubview(halves);
    show();
    struct Case {
        NSView* view;
        QPoint at;
        const char* shown;
    };
    for (const Case& c : {Case{plain, {25, 15}, "Plain"}, Case{halves, {30, 15}, "Left"}, Case{halves, {70, 15}, ""}}) {
        QWidget* widget = c.view->widget_();
        ASSERT_NE(widget, nullptr);
        QHelpEvent help(QEvent::ToolTip, c.at, widget->mapToGlobal(c.at));
        QCoreApplication::sendEvent(widget, &help);
        const bool none = std::string(c.shown).empty();
        EXPECT_EQ(help.isAccepted(), !none) << c.shown;
        if (!none)
            EXPECT_EQ(QToolTip::text().toStdString(), c.shown);
    }
    for (NSView* v : {static_cast<NSView*>(plain), static_cast<NSView*>(halves)})
        v->release();
}

TEST_F(Views, FramesBecomeWidgetGeometryFlippedOnce)
{
    auto* plain = new RecordingView(NSMakeRect(10, 20, 50, 30));
    auto* flipped = new RecordingView(NSMakeRect(100, 20, 80, 60), true);
    auto* inFlipped = new RecordingView(NSMakeRect(5, 10, 20, 15));
    content_->addSubview(plain);
    content_->addSubview(flipped);
    flipped->addSubview(inFlipped);
    show();

    ASSERT_NE(plain->widget_(), nullptr);
    EXPECT_EQ(content_->widget_()->geometry(), platform::contentAreaOf(window_));
    EXPECT_EQ(plain->widget_()->geometry(), QRect(10, 200 - 20 - 30, 50, 30));
    EXPECT_EQ(inFlipped->widget_()->geometry(), QRect(5, 10, 20, 15));

    // Conversions agree with the widgets: the top-left corner of the view in the flipped view lies
    // 10 points below the flipped view's top edge, in window coordinates (y up).
    const NSPoint corner = inFlipped->convertPoint_toView(NSMakePoint(0, 15), nullptr);
    EXPECT_EQ(corner.x, 105);
    EXPECT_EQ(corner.y, 20 + 60 - 10);
    const NSPoint back = flipped->convertPoint_fromView(corner, nullptr);
    EXPECT_EQ(back.x, 5);
    EXPECT_EQ(back.y, 10);

    plain->setHidden(true);
    EXPECT_FALSE(plain->widget_()->isVisible());
    plain->removeFromSuperview();
    EXPECT_EQ(plain->widget_(), nullptr);
    for (NSView* v : {static_cast<NSView*>(plain), static_cast<NSView*>(flipped), static_cast<NSView*>(inFlipped)})
        v->release();
}

TEST_F(Views, AutoresizingSharesTheChangeAmongFlexibleParts)
{
    struct Case {
        NSAutoresizingMaskOptions mask;
        NSRect expected;   // after the content grows by 100 × 50 from 300 × 200
    };
    const Case cases[] = {
        {NSViewNotSizable, NSMakeRect(10, 20, 50, 30)},
        {NSViewWidthSizable | NSViewMinYMargin, NSMakeRect(10, 70, 150, 30)},
        {NSViewMinXMargin | NSViewMaxXMargin, NSMakeRect(60, 20, 50, 30)},
        {NSViewWidthSizable | NSViewHeightSizable, NSMakeRect(10, 20, 150, 80)},
    };
    std::vector<NSView*> views;
    for (const Case& c : cases) {
        auto* view = new NSView(NSMakeRect(10, 20, 50, 30));
        view->setAutoresizingMask(c.mask);
        content_->addSubview(view);
        views.push_back(view);
    }
    show();
    NSRect frame = window_->frame();
    frame.size.width += 100;
    frame.size.height += 50;
    window_->setFrame_display(frame, true);
    QApplication::processEvents();

    for (std::size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(views[i]->frame() == cases[i].expected);
        const NSRect e = cases[i].expected;
        EXPECT_EQ(views[i]->widget_()->geometry(),
                  QRect(int(e.origin.x), int(250 - e.origin.y - e.size.height), int(e.size.width), int(e.size.height)));
        views[i]->release();
    }
}

TEST_F(Views, ClicksAndKeysFollowHitTestingAndTheResponderChain)
{
    auto* handler = new RecordingView(NSMakeRect(20, 20, 100, 80));
    auto* passer = new RecordingView(NSMakeRect(10, 10, 40, 30), false, false);   // passes to handler
    auto* hidden = new RecordingView(NSMakeRect(0, 0, 100, 80));
    handler->addSubview(passer);
    handler->addSubview(hidden);
    hidden->setHidden(true);
    content_->addSubview(handler);
    show();

    ASSERT_TRUE(platform::injectMouseClick(globalPoint(handler, NSMakePoint(80, 60)), 0));
    EXPECT_EQ(handler->events, (std::vector<std::string>{"down", "up"}));
    EXPECT_NEAR(handler->lastLocation.x, 80, 1);
    EXPECT_NEAR(handler->lastLocation.y, 60, 1);
    EXPECT_EQ(NSWindow_firstResponder(window_), handler);

    // A click on a view that does not handle it travels to its superview; the hidden view takes none.
    ASSERT_TRUE(platform::injectMouseClick(centreOf(passer), 0));
    EXPECT_EQ(handler->events.size(), 4u);
    EXPECT_TRUE(passer->events.empty());
    EXPECT_TRUE(hidden->events.empty());

    ASSERT_TRUE(platform::injectKeyStroke(kKeyA, 0));
    EXPECT_EQ(handler->events.back(), "key 0");
    for (NSView* v : {static_cast<NSView*>(handler), static_cast<NSView*>(passer), static_cast<NSView*>(hidden)})
        v->release();
}

TEST_F(Views, TabFollowsTheKeyViewLoop)
{
    constexpr UInt16 kKeyTab = 48;
    auto* a = new RecordingView(NSMakeRect(10, 10, 50, 50));
    auto* skipped = new RecordingView(NSMakeRect(70, 10, 50, 50), false, false);   // takes no keys
    auto* b = new RecordingView(NSMakeRect(130, 10, 50, 50));
    for (NSView* v : {static_cast<NSView*>(a), static_cast<NSView*>(skipped), static_cast<NSView*>(b)})
        content_->addSubview(v);
    a->setNextKeyView(skipped);
    skipped->setNextKeyView(b);
    b->setNextKeyView(a);
    show();
    ASSERT_TRUE(NSWindow_makeFirstResponder(window_, a));
    QApplication::processEvents();

    ASSERT_TRUE(platform::injectKeyStroke(kKeyTab, 0));
    EXPECT_EQ(NSWindow_firstResponder(window_), b);
    ASSERT_TRUE(platform::injectKeyStroke(kKeyTab, shiftKey));
    EXPECT_EQ(NSWindow_firstResponder(window_), a);
    for (NSView* v : {static_cast<NSView*>(a), static_cast<NSView*>(skipped), static_cast<NSView*>(b)})
        v->release();
}

TEST_F(Views, DrawRectPaintsInTheViewsCoordinates)
{
    auto* plain = new RecordingView(NSMakeRect(20, 20, 40, 40));
    auto* flipped = new RecordingView(NSMakeRect(100, 20, 40, 40), true);
    content_->addSubview(plain);
    content_->addSubview(flipped);
    show();

    const QImage image = grabContent();
    const QColor red(255, 0, 0);
    // The plain view's bottom-left corner (widget rows 140..179), the flipped view's top-left.
    EXPECT_EQ(image.pixelColor(22, 200 - 20 - 3), red);
    EXPECT_NE(image.pixelColor(22, 200 - 20 - 40 + 3), red);
    EXPECT_EQ(image.pixelColor(102, 200 - 20 - 40 + 3), red);
    EXPECT_NE(image.pixelColor(102, 200 - 20 - 3), red);
    plain->release();
    flipped->release();
}

TEST_F(Views, ControlsEditedByTheUserSendTheirActions)
{
    ActionTarget target;
    auto* button = new NSButton(NSMakeRect(10, 150, 100, 30));
    button->setTitle(CFSTR("Go"));
    button->setTarget(&target);
    button->setAction(CFSTR("go:"));
    auto* check = new NSButton(NSMakeRect(10, 110, 100, 24));
    check->setButtonType(NSButtonTypeSwitch);
    check->setTarget(&target);
    check->setAction(CFSTR("toggle:"));
    auto* field = new NSTextField(NSMakeRect(10, 60, 150, 24));
    field->setTarget(&target);
    field->setAction(CFSTR("typed:"));
    for (NSView* v : {static_cast<NSView*>(button), static_cast<NSView*>(check), static_cast<NSView*>(field)})
        content_->addSubview(v);
    show();

    ASSERT_TRUE(platform::injectMouseClick(centreOf(button), 0));
    ASSERT_TRUE(platform::injectMouseClick(globalPoint(check, NSMakePoint(8, 12)), 0));
    EXPECT_EQ(check->state(), NSControlStateValueOn);

    ASSERT_TRUE(NSWindow_makeFirstResponder(window_, field));
    QApplication::processEvents();
    for (UInt16 key : {kKeyA, kKeyB, kKeyReturn})
        ASSERT_TRUE(platform::injectKeyStroke(key, 0));
    EXPECT_TRUE(CFEqual(field->stringValue(), CFSTR("ab")));

    EXPECT_EQ(target.actions, (std::vector<std::string>{"go:", "toggle:", "typed:"}));
    EXPECT_EQ(target.senders, (std::vector<NSObject*>{button, check, field}));

    // Values set from code show in the widget and send nothing.
    field->setStringValue(CFSTR("set"));
    check->setState(NSControlStateValueOff);
    EXPECT_EQ(target.actions.size(), 3u);
    for (NSView* v : {static_cast<NSView*>(button), static_cast<NSView*>(check), static_cast<NSView*>(field)})
        v->release();
}

// A widget its view lets go sends the view nothing while it waits for its deferred deletion, and
// its deletion still reaches the toolkit's accessibility cache: an entry left there would be
// handed, with its widget gone, to the next widget made at the same address.
TEST_F(Views, AWidgetLetGoSendsNothingAndLeavesTheAccessibilityCacheWhenDeleted)
{
    struct Case {
        const char* name;
        void (*letGo)(NSWindow* window, NSView* button);
    };
    const Case cases[] = {
        {"removed from its superview", [](NSWindow*, NSView* button) { button->removeFromSuperview(); }},
        {"in a content view replaced", [](NSWindow* window, NSView*) {
             auto* replacement = new NSView(NSZeroRect);
             NSWindow_setContentView(window, replacement);
             replacement->release();
         }},
    };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionTarget target;
        auto* button = new NSButton(NSMakeRect(10, 150, 100, 30));
        button->setTitle(CFSTR("Go"));
        button->setTarget(&target);
        button->setAction(CFSTR("go:"));
        NSWindow_contentView(window_)->addSubview(button);
        QApplication::processEvents();
        const QPointer<QAbstractButton> widget = qobject_cast<QAbstractButton*>(button->widget_());
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(shown, nullptr);
        const QAccessible::Id id = QAccessible::uniqueId(shown);

        c.letGo(window_, button);
        ASSERT_EQ(button->widget_(), nullptr);
        ASSERT_FALSE(widget.isNull()) << "deleted later, not at once";
        widget->click();
        EXPECT_TRUE(target.actions.empty());

        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(widget.isNull());
        EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "the cache still holds the deleted widget's entry";
        button->release();
    }
}

TEST_F(Views, TextFieldsChangedOnScreenTakeTheirNewKindAndStyle)
{
    struct Case {
        const char* name;
        bool startsAsLabel;
        bool editable;
        bool bezeled;
        bool drawsBackground;
        bool showsBehind;   // the backdrop shows through the field
    };
    const Case cases[] = {
        {"line edit turned label", false, false, false, false, true},
        {"line edit without bezel or background", false, true, false, false, true},
        {"label turned line edit", true, true, true, true, false},
    };
    const QColor blue(0, 0, 255);
    const QColor red(255, 0, 0);
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* backdrop = new FilledView(NSMakeRect(0, 40, 300, 64), 0, 0, 1);
        auto* field = new NSTextField(NSMakeRect(10, 60, 150, 24));
        auto* above = new FilledView(NSMakeRect(150, 60, 40, 24), 1, 0, 0);
        if (c.startsAsLabel) {
            field->setBezeled(false);
            field->setDrawsBackground(false);
            field->setEditable(false);
        }
        for (NSView* view : {static_cast<NSView*>(backdrop), static_cast<NSView*>(field), static_cast<NSView*>(above)})
            content_->addSubview(view);
        QApplication::processEvents();
        field->setBezeled(c.bezeled);
        field->setDrawsBackground(c.drawsBackground);
        field->setEditable(c.editable);
        field->setSelectable(c.editable);
        QApplication::processEvents();

        QWidget* widget = field->widget_();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(qobject_cast<QLabel*>(widget) != nullptr, !c.editable);
        EXPECT_EQ(qobject_cast<QLineEdit*>(widget) != nullptr, c.editable);
        EXPECT_TRUE(widget->isVisible());
        EXPECT_EQ(widget->geometry(), QRect(10, 200 - 60 - 24, 150, 24));
        const QImage image = grabContent();
        EXPECT_EQ(image.pixelColor(80, 200 - 60 - 12) == blue, c.showsBehind);
        EXPECT_EQ(image.pixelColor(155, 200 - 60 - 12), red) << "the view added later stays on top";
        for (NSView* view : {static_cast<NSView*>(backdrop), static_cast<NSView*>(field), static_cast<NSView*>(above)}) {
            view->removeFromSuperview();
            view->release();
        }
    }
}

TEST_F(Views, ButtonTitlesShowTheirAmpersands)
{
    auto* radio = new NSButton(NSMakeRect(10, 150, 120, 24));
    radio->setButtonType(NSButtonTypeRadio);
    radio->setTitle(CFSTR("read & write"));
    content_->addSubview(radio);
    show();
    auto* shown = qobject_cast<QAbstractButton*>(radio->widget_());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QStringLiteral("read && write")) << "no mnemonic is made of the title";
    radio->release();
}

TEST_F(Views, TabsSelectTheirItemsViews)
{
    auto* tabs = new NSTabView(NSMakeRect(0, 0, 300, 200));
    NSView* pages[2];
    for (int i = 0; i < 2; ++i) {
        auto* item = new NSTabViewItem;
        item->setLabel(i == 0 ? CFSTR("First") : CFSTR("Second"));
        pages[i] = new NSView(NSZeroRect);
        item->setView(pages[i]);
        tabs->addTabViewItem(item);
        item->release();
    }
    content_->addSubview(tabs);
    show();
    EXPECT_TRUE(pages[0]->frame() == tabs->contentRect());
    ASSERT_NE(pages[0]->widget_(), nullptr);

    auto* bar = tabs->widget_()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 2);
    const QPoint second = bar->tabRect(1).center();
    ASSERT_TRUE(platform::injectMouseClick(globalPoint(tabs, tabs->localFromTopDown_(NSMakePoint(second.x(), second.y()))), 0));
    EXPECT_EQ(tabs->selectedTabViewItem()->view(), pages[1]);
    EXPECT_EQ(pages[1]->superview(), tabs);
    EXPECT_EQ(pages[0]->superview(), nullptr);
    tabs->release();
    pages[0]->release();
    pages[1]->release();
}

// A view that tracks the mouse over its left half and shows a cross over it.
class TrackingView : public NSView {
public:
    explicit TrackingView(NSRect frame) : NSView(frame)
    {
        auto* area = new NSTrackingArea(NSMakeRect(0, 0, frame.size.width / 2, frame.size.height),
                                        NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved | NSTrackingActiveAlways,
                                        this);
        addTrackingArea(area);
        area->release();
    }
    void mouseEntered(const NSEvent*) override { events.push_back("entered"); }
    void mouseExited(const NSEvent*) override { events.push_back("exited"); }
    void mouseMoved(const NSEvent*) override { events.push_back("moved"); }
    void resetCursorRects() override
    {
        addCursorRect_cursor(NSMakeRect(0, 0, frame().size.width / 2, frame().size.height), NSCursor::crosshairCursor());
    }
    std::vector<std::string> events;
};

TEST_F(Views, TrackingAreasAndCursorRectanglesFollowTheMouse)
{
    auto* view = new TrackingView(NSMakeRect(20, 20, 100, 50));
    content_->addSubview(view);
    show();
    const auto moveTo = [&](NSPoint local) { moveMouseTo(view, local); };
    moveTo(NSMakePoint(10, 10));
    EXPECT_EQ(view->widget_()->cursor().shape(), Qt::CrossCursor);
    moveTo(NSMakePoint(20, 10));
    moveTo(NSMakePoint(80, 10));
    EXPECT_EQ(view->widget_()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(view->events, (std::vector<std::string>{"entered", "moved", "moved", "exited"}));
    view->release();
}

// A view filled with one colour.
class ColourView : public NSView {
public:
    ColourView(NSRect frame, CGFloat red, CGFloat green, CGFloat blue) : NSView(frame), red_(red), green_(green), blue_(blue) {}
    void drawRect(NSRect) override
    {
        NSColor::colorWithDeviceRed_green_blue_alpha(red_, green_, blue_, 1)->setFill();
        NSRectFill(bounds());
    }

private:
    CGFloat red_, green_, blue_;
};

// Opacity set before the view is on screen holds once it is; its subviews go with it.
TEST_F(Views, AViewsOpacityBlendsItAndItsSubviewsWithWhatIsBehind)
{
    auto* panel = new ColourView(NSMakeRect(150, 20, 100, 100), 0, 0, 1);
    auto* inner = new ColourView(NSMakeRect(10, 10, 30, 30), 0, 1, 0);
    panel->addSubview(inner);
    content_->addSubview(panel);
    NSView_setAlphaValue(panel, 0);
    show();
    const QPoint panelPixel(150 + 80, 200 - 20 - 80), innerPixel(150 + 20, 200 - 20 - 20), behind(20 + 80, 200 - 20 - 80);
    const QColor background = grabContent().pixelColor(behind);
    struct Case {
        CGFloat alpha;
        bool panelShown, blended;
    } cases[] = {{0, false, false}, {0.5, false, true}, {1, true, false}};
    for (const Case& c : cases) {
        NSView_setAlphaValue(panel, c.alpha);
        EXPECT_EQ(NSView_alphaValue(panel), c.alpha);
        const QImage image = grabContent();
        EXPECT_EQ(image.pixelColor(panelPixel) == QColor(0, 0, 255), c.panelShown) << c.alpha;
        EXPECT_EQ(image.pixelColor(innerPixel) == QColor(0, 255, 0), c.panelShown) << c.alpha;
        EXPECT_EQ(image.pixelColor(panelPixel) == background, c.alpha == 0) << c.alpha;
        if (c.blended) {   // half of each
            EXPECT_NEAR(image.pixelColor(panelPixel).red(), background.red() / 2, 3);
            EXPECT_NEAR(image.pixelColor(panelPixel).blue(), (background.blue() + 255) / 2, 3);
        }
    }
    NSView_setAlphaValue(panel, 7);
    EXPECT_EQ(NSView_alphaValue(panel), 1) << "held between 0 and 1";
    inner->release();
    panel->release();
}

// A view with two areas tells them apart by the area of the event; the pointer leaving the window
// leaves every area; a pointer hidden until the mouse moves shows at the next movement.
TEST_F(Views, TrackedEventsNameTheirAreaAndLeavingTheWindowLeavesEveryArea)
{
    class TwoAreas : public NSView {
    public:
        explicit TwoAreas(NSRect frame) : NSView(frame)
        {
            left = CFRef<NSTrackingArea*>::adopt(new NSTrackingArea(NSMakeRect(0, 0, 40, 40), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways, this));
            all = CFRef<NSTrackingArea*>::adopt(new NSTrackingArea(NSMakeRect(0, 0, 100, 40), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways, this));
            addTrackingArea(left.get());
            addTrackingArea(all.get());
        }
        void mouseEntered(const NSEvent* event) override { record("entered", event); }
        void mouseExited(const NSEvent* event) override { record("exited", event); }
        void record(const char* what, const NSEvent* event)
        {
            const NSTrackingArea* area = NSEvent_trackingArea(event);
            events.push_back(std::string(what) + (area == left.get() ? " left" : area == all.get() ? " all" : " none"));
        }
        CFRef<NSTrackingArea*> left, all;
        std::vector<std::string> events;
    };
    auto* view = new TwoAreas(NSMakeRect(20, 20, 100, 40));
    content_->addSubview(view);
    show();
    const auto moveTo = [&](NSPoint local) { moveMouseTo(view, local); };
    moveTo(NSMakePoint(10, 10));
    moveTo(NSMakePoint(60, 10));
    NSCursor_setHiddenUntilMouseMoves(true);
    EXPECT_TRUE(NSCursor_isHiddenUntilMouseMoves());
    moveTo(NSMakePoint(70, 10));
    EXPECT_FALSE(NSCursor_isHiddenUntilMouseMoves()) << "shown at the next movement";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(platform::hostWidgetOf(window_), &leave);
    EXPECT_EQ(view->events, (std::vector<std::string>{"entered left", "entered all", "exited left", "exited all"}));
    EXPECT_EQ(NSEvent_trackingArea(nullptr), nullptr);
    view->release();
}

// Frame changes are told only when asked for; resizes by the window manager come as one live resize.
TEST_F(Views, FrameNoticesAndLiveResizes)
{
    auto* view = new NSView(NSMakeRect(0, 0, 50, 50));
    content_->addSubview(view);
    show();
    int frameNotices = 0, starts = 0, ends = 0;
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    const auto tokens = {
        center->addObserver(NSViewFrameDidChangeNotification, view, [&](const NSNotification&) { ++frameNotices; }),
        center->addObserver(NSWindowWillStartLiveResizeNotification, window_, [&](const NSNotification&) { ++starts; }),
        center->addObserver(NSWindowDidEndLiveResizeNotification, window_, [&](const NSNotification&) { ++ends; }),
    };
    view->setFrame(NSMakeRect(0, 0, 60, 50));
    EXPECT_EQ(frameNotices, 0);
    NSView_setPostsFrameChangedNotifications(view, true);
    view->setFrame(NSMakeRect(0, 0, 60, 50));
    EXPECT_EQ(frameNotices, 0) << "the same frame is no change";
    view->setFrameOrigin(NSMakePoint(5, 0));
    EXPECT_EQ(frameNotices, 1);

    QWidget* host = platform::hostWidgetOf(window_);
    const QSize size = host->size();
    for (int grow : {10, 20, 30})
        host->resize(size.width() + grow, size.height());   // as the window manager would
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(testsupport::runUntil([&] { return ends == 1; }, 10));
    EXPECT_EQ(starts, 1);
    for (const auto token : tokens)
        center->removeObserver(token);
    view->release();
}

TEST_F(Views, FullScreenEnteredAndLeftByTheWindowSystemIsTold)
{
    show();
    std::vector<std::string> told;
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    const auto tokens = {
        center->addObserver(NSWindowDidEnterFullScreenNotification, window_, [&](const NSNotification&) { told.push_back("entered"); }),
        center->addObserver(NSWindowDidExitFullScreenNotification, window_, [&](const NSNotification&) { told.push_back("left"); }),
    };
    QWidget* host = platform::hostWidgetOf(window_);
    host->setWindowState(host->windowState() | Qt::WindowFullScreen);
    EXPECT_TRUE(testsupport::runUntil([&] { return told.size() == 1; }, 10));
    host->setWindowState(host->windowState() & ~Qt::WindowFullScreen);
    EXPECT_TRUE(testsupport::runUntil([&] { return told.size() == 2; }, 10));
    EXPECT_EQ(told, (std::vector<std::string>{"entered", "left"}));
    for (const auto token : tokens)
        center->removeObserver(token);
}

class Rows : public NSTableViewDataSource, public NSTableViewDelegate {
public:
    NSInteger numberOfRowsInTableView(NSTableView*) override { return 3; }
    CFTypeRef tableView_objectValueForTableColumn_row(NSTableView*, NSTableColumn*, NSInteger row) override
    {
        asked.push_back(row);
        return titles[static_cast<std::size_t>(row)];
    }
    bool tableView_shouldSelectRow(NSTableView*, NSInteger row) override { return row != 2; }
    void tableViewSelectionDidChange(const NSNotification&) override { ++selectionChanges; }

    CFStringRef titles[3] = {CFSTR("one"), CFSTR("two"), CFSTR("three")};
    std::vector<NSInteger> asked;
    int selectionChanges = 0;
};

TEST_F(Views, AHeaderShowsItsImageAndAColumnOfOneWidthKeepsIt)
{
    auto* table = new NSTableView(NSMakeRect(0, 0, 300, 200));
    for (const CFStringRef id : {CFSTR("name"), CFSTR("icon")}) {
        auto* column = new NSTableColumn(id);
        column->headerCell()->setTitle(id);
        table->addTableColumn(column);
        column->release();
    }
    NSTableColumn* icon = table->tableColumns()[1].get();
    icon->setMinWidth(40);
    icon->setMaxWidth(40);
    icon->setWidth(100);
    EXPECT_EQ(icon->width(), 40) << "kept between its minimum and maximum";
    CGContextRef context = CGBitmapContextCreate(8, 8);
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, 8, 8));
    const auto pixels = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    const auto image = CFRef<NSImage*>::adopt(NSImage::newImageWithCGImage(pixels.get()));
    icon->headerCell()->setImage(image.get());
    icon->headerCell()->setTitle(CFSTR(""));
    content_->addSubview(table);
    show();

    auto* view = qobject_cast<QTableView*>(table->widget_());
    ASSERT_TRUE(view);
    QHeaderView* header = view->horizontalHeader();
    const QAbstractItemModel* model = header->model();
    EXPECT_TRUE(model->headerData(1, Qt::Horizontal, Qt::DecorationRole).canConvert<QPixmap>());
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal, Qt::DecorationRole).isValid());
    EXPECT_EQ(header->sectionSize(1), 40);
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Fixed);
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_FALSE(header->stretchLastSection()) << "the fixed last column is not stretched to the edge";
    table->release();
}

TEST_F(Views, TableRowsComeFromTheDataSourceAndClicksSelect)
{
    Rows rows;
    ActionTarget target;
    auto* table = new NSTableView(NSMakeRect(0, 0, 300, 200));
    auto* column = new NSTableColumn(CFSTR("name"));
    table->addTableColumn(column);
    column->release();
    table->setHeaderHidden(true);
    table->setRowHeight(20);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->setTarget(&target);
    table->setAction(CFSTR("chose:"));
    content_->addSubview(table);
    show();
    QApplication::processEvents();
    EXPECT_FALSE(rows.asked.empty());

    // Row 1 lies 20 to 40 points below the table's top edge.
    ASSERT_TRUE(platform::injectMouseClick(globalPoint(table, NSMakePoint(50, 200 - 30)), 0));
    EXPECT_EQ(table->selectedRow(), 1);
    EXPECT_EQ(table->clickedRow(), 1);
    EXPECT_EQ(rows.selectionChanges, 1);
    EXPECT_EQ(target.actions, std::vector<std::string>{"chose:"});

    // The delegate refuses row 2: the selection stays.
    ASSERT_TRUE(platform::injectMouseClick(globalPoint(table, NSMakePoint(50, 200 - 50)), 0));
    EXPECT_EQ(table->selectedRow(), 1);
    table->release();
}

}  // namespace
