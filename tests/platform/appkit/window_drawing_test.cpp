#include "platform/appkit/graphics.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QWidget>

#include <vector>

namespace {

// Records the rectangles that a widget paints.
class PaintRecorder : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
    std::vector<QRect> painted;
};

void settle()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 100)
        QApplication::processEvents();
}

// A shown document window of 200 × 100 points whose port is current, and its toolkit window.
class WindowDrawing : public testing::Test {
protected:
    WindowDrawing()
    {
        platform::setScreenService(&screens_);
        const Rect bounds{100, 100, 200, 300};
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window_), noErr);
        std::ignore = SetWindowTitleWithCFString(window_, CFSTR("Window drawing test"));
        ShowWindow(window_);
        SetPortWindowPort(window_);
        settle();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->windowTitle() == QLatin1String("Window drawing test"))
                host_ = widget;
    }
    ~WindowDrawing() override
    {
        DisposeWindow(window_);
        platform::setScreenService(nullptr);
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 900)}}};
    WindowRef window_ = nullptr;
    QWidget* host_ = nullptr;
};

}  // namespace

TEST_F(WindowDrawing, PortDrawingRepaintsOnlyWhatChanged)
{
    ASSERT_NE(host_, nullptr);
    PaintRecorder recorder;
    host_->installEventFilter(&recorder);
    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    const Rect square{10, 20, 20, 30};
    PaintRect(&square);
    settle();
    host_->removeEventFilter(&recorder);
    const int menuBar = host_->height() - 100;
    ASSERT_FALSE(recorder.painted.empty());
    for (const QRect& area : recorder.painted)
        EXPECT_EQ(area, QRect(20, 10 + menuBar, 10, 10));
}

TEST_F(WindowDrawing, TheScreenShowsTheBackingImageAtItsDevicePixels)
{
    ASSERT_NE(host_, nullptr);
    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    MoveTo(10, 10);
    LineTo(40, 10);   // one point high
    CGContextRef context = nullptr;
    std::ignore = QDBeginCGContext(GetWindowPort(window_), &context);
    CGContextSetRGBFillColor(context, 0, 0, 1, 1);
    CGContextFillRect(context, CGRectMake(60.5, 0, 1, 100));   // edges on half points
    std::ignore = QDEndCGContext(GetWindowPort(window_), &context);
    settle();
    const QImage shown = host_->grab().toImage();
    const qreal ratio = NSWindow::fromWindowRef(window_)->backingScaleFactor();
    ASSERT_EQ(shown.devicePixelRatio(), ratio);
    const int menuBar = host_->height() - 100;
    const int top = qRound((10 + menuBar) * ratio);
    const int x = qRound(20 * ratio);
    for (int row = top; row < top + qRound(ratio); ++row)
        EXPECT_EQ(shown.pixel(x, row), qRgb(255, 0, 0)) << row;
    EXPECT_EQ(shown.pixel(x, top - 1), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(x, top + qRound(ratio)), qRgb(255, 255, 255));
    if (ratio == 2) {   // the half-point edges fall between device pixels
        EXPECT_EQ(shown.pixel(120, top + 20), qRgb(255, 255, 255));
        EXPECT_EQ(shown.pixel(121, top + 20), qRgb(0, 0, 255));
        EXPECT_EQ(shown.pixel(122, top + 20), qRgb(0, 0, 255));
        EXPECT_EQ(shown.pixel(123, top + 20), qRgb(255, 255, 255));
    }
}

// A plain view that fills its bounds, or only a disc in its middle, or paints nothing.
class PaintingView : public NSView {
public:
    enum class Paints { all, disc, nothing };
    PaintingView(NSRect frame, Paints paints) : NSView(frame), paints_(paints) {}
    void drawRect(NSRect) override
    {
        CGContextRef context = NSGraphicsContext::currentContext()->CGContext();
        CGContextClearRect(context, bounds());
        CGContextSetRGBFillColor(context, 0.2, 0.4, 0.6, 1);
        if (paints_ == Paints::all)
            CGContextFillRect(context, bounds());
        else if (paints_ == Paints::disc) {
            CGContextBeginPath(context);
            CGContextAddEllipseInRect(context, NSInsetRect(bounds(), 10, 10));
            CGContextFillPath(context);
        }
    }

private:
    Paints paints_;
};

// A window that is not opaque shows only its painted pixels, the shown subviews of its content
// view and, of a plain view, the pixels it paints; with none it shows nothing, also without
// compositing.
TEST(WindowShape, ATransparentWindowShowsItsShownSubviewsOnly)
{
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 900)}}};
    platform::setScreenService(&screens);
    auto window = CFRef<NSWindow*>::adopt(new NSWindow(NSMakeRect(100, 100, 200, 100), NSWindowStyleMaskBorderless));
    window->setReleasedWhenClosed(false);
    window->setOpaque(false);
    NSWindow_setContentView(window.get(), CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 200, 100))).get());
    const auto panel = CFRef<NSView*>::adopt(new PaintingView(NSMakeRect(10, 20, 50, 30), PaintingView::Paints::all));   // y up: top at 50 from the top
    NSWindow_contentView(window.get())->addSubview(panel.get());
    const auto knob = CFRef<NSView*>::adopt(new PaintingView(NSMakeRect(100, 20, 50, 50), PaintingView::Paints::disc));
    NSWindow_contentView(window.get())->addSubview(knob.get());
    const auto blank = CFRef<NSView*>::adopt(new PaintingView(NSMakeRect(160, 20, 30, 30), PaintingView::Paints::nothing));
    NSWindow_contentView(window.get())->addSubview(blank.get());
    NSGraphicsContext* graphics = NSGraphicsContext::graphicsContextWithWindow(window.get());
    CGContextClearRect(graphics->CGContext(), NSMakeRect(0, 0, 200, 100));
    graphics->flushGraphics();
    window->orderFront();
    settle();
    QWidget* host = platform::hostWidgetOf(window.get());
    ASSERT_NE(host, nullptr);
    struct Probe {
        QPoint at;
        bool shown;
    };
    // The disc's view spans x 100..150 and y 30..80 from the top; the disc is inset by 10.
    for (const Probe& p : {Probe{{15, 55}, true}, Probe{{55, 75}, true}, Probe{{100, 50}, false}, Probe{{5, 5}, false},
                           Probe{{125, 55}, true}, Probe{{102, 32}, false}, Probe{{147, 78}, false}, Probe{{175, 55}, false}})
        EXPECT_EQ(host->mask().contains(p.at), p.shown) << p.at.x() << "," << p.at.y();

    knob->setHidden(true);
    panel->setHidden(true);
    settle();
    EXPECT_FALSE(host->mask().intersects(QRect(0, 0, 200, 100))) << "nothing of the window shows";
    panel->setHidden(false);
    knob->setHidden(false);
    settle();
    EXPECT_TRUE(host->mask().contains(QPoint(15, 55)));
    EXPECT_TRUE(host->mask().contains(QPoint(125, 55)));
    window->close();
    platform::setScreenService(nullptr);
}

// A transparent window shaped while it shows its subviews has its whole shape once it is shown,
// before any event is handled.
TEST(WindowShape, ATransparentWindowIsShapedWhenShown)
{
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 900)}}};
    platform::setScreenService(&screens);
    auto window = CFRef<NSWindow*>::adopt(new NSWindow(NSMakeRect(100, 100, 200, 100), NSWindowStyleMaskBorderless));
    window->setReleasedWhenClosed(false);
    window->setOpaque(false);
    NSWindow_setContentView(window.get(), CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 200, 100))).get());
    for (const CGFloat x : {10.0, 70.0, 130.0})
        NSWindow_contentView(window.get())
            ->addSubview(CFRef<NSView*>::adopt(new PaintingView(NSMakeRect(x, 20, 50, 30), PaintingView::Paints::all)).get());
    NSGraphicsContext* graphics = NSGraphicsContext::graphicsContextWithWindow(window.get());
    CGContextClearRect(graphics->CGContext(), NSMakeRect(0, 0, 200, 100));
    graphics->flushGraphics();
    window->orderFront();
    QWidget* host = platform::hostWidgetOf(window.get());
    ASSERT_NE(host, nullptr);
    for (const int x : {15, 75, 175})
        EXPECT_TRUE(host->mask().contains(QPoint(x, 55))) << x;
    EXPECT_FALSE(host->mask().contains(QPoint(65, 55)));
    EXPECT_FALSE(host->mask().contains(QPoint(15, 10)));
    window->close();
    platform::setScreenService(nullptr);
}

// A window whose backing image nothing has drawn into shows its content colour without making the
// image, and a transparent one takes the same shape as with the image made.
TEST(WindowShape, AWindowNothingDrewIntoShowsItsContentColourWithoutABackingImage)
{
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 900)}}};
    platform::setScreenService(&screens);
    struct Case {
        NSWindowStyleMask style;
        bool opaque;
        RGBColor colour;
    };
    for (const Case& c : {Case{NSWindowStyleMaskBorderless, true, {0xFFFF, 0xFFFF, 0xFFFF}},
                          Case{NSWindowStyleMaskTitled, true, {0x3333, 0x6666, 0x9999}},
                          Case{NSWindowStyleMaskBorderless, false, {0xFFFF, 0, 0}}}) {
        auto window = CFRef<NSWindow*>::adopt(new NSWindow(NSMakeRect(100, 100, 200, 100), c.style));
        window->setReleasedWhenClosed(false);
        window->setOpaque(c.opaque);
        window->setContentColor(c.colour);
        NSWindow_setContentView(window.get(), CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 200, 100))).get());
        NSWindow_contentView(window.get())
            ->addSubview(CFRef<NSView*>::adopt(new PaintingView(NSMakeRect(10, 20, 50, 30), PaintingView::Paints::disc)).get());
        window->orderFront();
        settle();
        QWidget* host = platform::hostWidgetOf(window.get());
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(window->portIfMade(), nullptr) << c.style;
        const QImage shown = host->grab().toImage();
        const int top = host->height() - 100;
        const QColor colour = QColor::fromRgba64(c.colour.red, c.colour.green, c.colour.blue);
        for (const QPoint at : {QPoint(1, top + 1), QPoint(150, top + 50), QPoint(198, top + 98), QPoint(80, top + 60)})
            EXPECT_EQ(shown.pixelColor(at * shown.devicePixelRatio()), colour) << c.style << " " << at.x() << "," << at.y();
        const QRegion unmade = host->mask();
        GetWindowPort(window->windowRef_());
        host->update();
        settle();
        EXPECT_NE(window->portIfMade(), nullptr);
        EXPECT_EQ(host->grab().toImage(), shown) << c.style;
        EXPECT_EQ(host->mask(), unmade) << c.style;
        window->close();
    }
    platform::setScreenService(nullptr);
}
