#include "platform/appkit/graphics.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/quickdraw_qt.h"
#include "platform/toolbox/windows/window.h"
#include "platform/toolbox/windows/window_updates.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kGreen{0, 0xFFFF, 0};
constexpr RGBColor kBlue{0, 0, 0xFFFF};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

struct Pixel {
    SInt16 h;
    SInt16 v;
};

// A window whose content's global top-left corner is (100, 100), 200 × 100, its port current.
class PortDrawing : public testing::Test {
protected:
    PortDrawing()
    {
        platform::setScreenService(&screens_);
        const Rect bounds{100, 100, 200, 300};
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window_), noErr);
        SetPortWindowPort(window_);
        RGBForeColor(&kRed);
    }
    ~PortDrawing() override
    {
        DisposeWindow(window_);
        platform::setScreenService(nullptr);
    }

    // The colour of an image pixel, whatever the origin.
    static RGBColor at(Pixel p)
    {
        Rect bounds{};
        GrafPtr port = nullptr;
        GetPort(&port);
        GetPortBounds(port, &bounds);
        RGBColor color{};
        GetCPixel(static_cast<SInt16>(p.h + bounds.left), static_cast<SInt16>(p.v + bounds.top), &color);
        return color;
    }
    static bool is(Pixel p, const RGBColor& c)
    {
        const RGBColor color = at(p);
        return color.red == c.red && color.green == c.green && color.blue == c.blue;
    }
    static bool painted(Pixel p) { return is(p, kRed); }
    static void whiten()
    {
        const Rect everything{-32768, -32768, 32767, 32767};
        ClipRect(&everything);
        RGBBackColor(&kWhite);
        EraseRect(&everything);
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 900)}}};
    WindowRef window_ = nullptr;
};

struct DrawingCase {
    std::string name;
    std::function<void()> draw;
    std::vector<Pixel> painted;
    std::vector<Pixel> untouched;
};

}  // namespace

TEST_F(PortDrawing, ShapesLandOnTheirQuickDrawPixels)
{
    const std::vector<DrawingCase> cases = {
        {"rect covers left/top, not right/bottom",
         [] {
             const Rect r{10, 20, 30, 60};
             PaintRect(&r);
         },
         {{20, 10}, {59, 29}},
         {{19, 10}, {60, 10}, {20, 9}, {20, 30}}},
        {"horizontal line includes both ends",
         [] {
             MoveTo(5, 5);
             LineTo(15, 5);
         },
         {{5, 5}, {15, 5}},
         {{4, 5}, {16, 5}, {5, 6}}},
        {"pen hangs below and to the right",
         [] {
             PenSize(3, 2);
             MoveTo(5, 5);
             LineTo(5, 10);
             PenNormal();
         },
         {{7, 11}, {5, 5}},
         {{8, 5}, {5, 12}, {4, 5}}},
        {"diagonal line steps pixel by pixel",
         [] {
             MoveTo(0, 0);
             LineTo(3, 3);
         },
         {{1, 1}, {3, 3}},
         {{1, 0}, {0, 1}, {4, 4}}},
        {"frame lies inside the rectangle",
         [] {
             const Rect r{0, 0, 10, 10};
             FrameRect(&r);
         },
         {{0, 0}, {9, 9}, {9, 0}},
         {{1, 1}, {10, 10}}},
        {"origin moves the coordinates, not the pixels",
         [] {
             SetOrigin(100, 50);
             const Rect r{50, 100, 60, 110};
             PaintRect(&r);
             SetOrigin(0, 0);
         },
         {{0, 0}, {9, 9}},
         {{10, 10}}},
        {"clip limits painting",
         [] {
             const Rect clip{0, 0, 5, 5};
             const Rect r{0, 0, 10, 10};
             ClipRect(&clip);
             PaintRect(&r);
         },
         {{4, 4}},
         {{5, 5}, {0, 6}}},
    };
    for (const DrawingCase& c : cases) {
        whiten();
        c.draw();
        for (Pixel p : c.painted)
            EXPECT_TRUE(painted(p)) << c.name << " at " << p.h << "," << p.v;
        for (Pixel p : c.untouched)
            EXPECT_TRUE(is(p, kWhite)) << c.name << " at " << p.h << "," << p.v;
    }
}

TEST_F(PortDrawing, RecordedOutlinesMakeRegionsAndDrawNothing)
{
    RgnHandle frame = NewRgn();
    OpenRgn();
    const Rect r{0, 0, 10, 10};
    FrameRect(&r);
    CloseRgn(frame);
    EXPECT_FALSE(painted({0, 0}));
    EXPECT_TRUE(PtInRgn({0, 0}, frame));
    EXPECT_TRUE(PtInRgn({9, 9}, frame));
    EXPECT_FALSE(PtInRgn({10, 10}, frame));

    RgnHandle band = NewRgn();   // a quadrilateral around the segment (10, 50)-(60, 50)
    OpenRgn();
    MoveTo(10, 45);
    LineTo(60, 45);
    LineTo(60, 55);
    LineTo(10, 55);
    LineTo(10, 45);
    CloseRgn(band);
    EXPECT_TRUE(PtInRgn({50, 30}, band));
    EXPECT_FALSE(PtInRgn({40, 30}, band));
    EXPECT_FALSE(PtInRgn({50, 70}, band));

    SectRgn(frame, band, band);
    EXPECT_TRUE(EmptyRgn(band));
    DisposeRgn(frame);
    DisposeRgn(band);
}

TEST_F(PortDrawing, CopyBitsCopiesWithinTheMask)
{
    const Rect source{0, 0, 10, 10};
    PaintRect(&source);
    const Rect target{50, 100, 60, 110};
    RgnHandle mask = NewRgn();
    SetRectRgn(mask, 100, 50, 105, 60);   // the left half of the target
    const BitMap* bits = GetPortBitMapForCopyBits(GetWindowPort(window_));
    CopyBits(bits, bits, &source, &target, srcCopy, mask);
    DisposeRgn(mask);
    EXPECT_TRUE(painted({100, 50}));
    EXPECT_TRUE(painted({104, 59}));
    EXPECT_FALSE(painted({105, 50}));
}

TEST_F(PortDrawing, LocalAndGlobalPointsFollowTheWindowAndTheOrigin)
{
    Point p{5, 10};
    LocalToGlobal(&p);
    EXPECT_EQ(p.h, 110);
    EXPECT_EQ(p.v, 105);
    SetOrigin(20, 30);
    GlobalToLocal(&p);
    EXPECT_EQ(p.h, 30);
    EXPECT_EQ(p.v, 35);
}

TEST_F(PortDrawing, DisposingTheWindowClearsTheCurrentPort)
{
    DisposeWindow(window_);
    GrafPtr port = nullptr;
    GetPort(&port);
    EXPECT_EQ(port, nullptr);
    const Rect r{0, 0, 10, 10};
    PaintRect(&r);   // no current port: nothing happens
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &r, &window_), noErr);
}

TEST_F(PortDrawing, ContextsAndPortCallsInterleaveInOrderEachUnderItsOwnClip)
{
    CGrafPtr port = GetWindowPort(window_);
    CGContextRef left = nullptr;
    CGContextRef top = nullptr;
    ASSERT_EQ(QDBeginCGContext(port, &left), noErr);
    ASSERT_EQ(QDBeginCGContext(port, &top), noErr);
    CGContextClipToRect(left, CGRectMake(0, 0, 100, 100));   // the left half
    CGContextClipToRect(top, CGRectMake(0, 50, 200, 50));    // the top half
    CGContextSetRGBFillColor(left, 0, 0, 1, 1);
    CGContextSetRGBFillColor(top, 0, 1, 0, 1);

    CGContextFillRect(left, CGRectMake(0, 0, 200, 100));
    const Rect topLeftSquare{10, 10, 20, 20};
    PaintRect(&topLeftSquare);
    CGContextFillRect(top, CGRectMake(0, 0, 200, 100));
    const Rect bottomRightSquare{60, 110, 70, 120};
    PaintRect(&bottomRightSquare);
    CGContextFillRect(left, CGRectMake(0, 0, 200, 20));   // rows 80 to 99

    EXPECT_EQ(QDEndCGContext(port, &top), noErr);
    EXPECT_EQ(QDEndCGContext(port, &left), noErr);
    EXPECT_TRUE(is({15, 15}, kGreen));   // the port's square, painted over by the later context
    EXPECT_TRUE(is({150, 30}, kGreen));
    EXPECT_TRUE(is({50, 70}, kBlue));
    EXPECT_TRUE(is({115, 65}, kRed));    // the port is not limited by the contexts' clips
    EXPECT_TRUE(is({150, 90}, kWhite));  // outside the left context's clip
    EXPECT_TRUE(is({50, 90}, kBlue));
}

TEST_F(PortDrawing, ContextClipFollowsSaveAndRestoreAcrossOtherDrawing)
{
    CGrafPtr port = GetWindowPort(window_);
    CGContextRef context = nullptr;
    std::ignore = QDBeginCGContext(port, &context);
    CGContextClipToRect(context, CGRectMake(0, 0, 100, 100));   // the left half
    CGContextSaveGState(context);
    CGContextClipToRect(context, CGRectMake(0, 0, 200, 50));    // and the bottom half
    CGContextSetRGBFillColor(context, 0, 0, 1, 1);
    CGContextFillRect(context, CGRectMake(0, 0, 200, 100));
    const Rect corner{0, 190, 10, 200};
    PaintRect(&corner);   // the port draws between the context's calls
    CGContextRestoreGState(context);
    CGContextRestoreGState(context);   // nothing saved: no change
    CGContextSetRGBFillColor(context, 0, 1, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 50, 200, 50));
    std::ignore = QDEndCGContext(port, &context);

    EXPECT_TRUE(is({50, 75}, kBlue));
    EXPECT_TRUE(is({50, 25}, kGreen));
    EXPECT_TRUE(is({150, 25}, kWhite));
    EXPECT_TRUE(is({150, 75}, kWhite));
    EXPECT_TRUE(is({195, 5}, kRed));
}

TEST_F(PortDrawing, ChangedRectanglesAreReportedOncePerFlush)
{
    CGrafPtr port = GetWindowPort(window_);
    std::vector<QRect> reported;
    port->changed = [&](const QRect& area) { reported.push_back(area); };
    SetOrigin(100, 100);   // local coordinates are not image points
    const Rect a{110, 120, 120, 130};
    const Rect b{130, 140, 135, 150};
    PaintRect(&a);
    PaintRect(&b);
    EXPECT_TRUE(reported.empty());
    std::ignore = HIWindowFlush(window_);
    EXPECT_EQ(reported, std::vector<QRect>{QRect(20, 10, 30, 25)});

    reported.clear();
    const Rect clip{110, 120, 115, 125};
    ClipRect(&clip);
    PaintRect(&a);
    QCoreApplication::processEvents();   // nobody flushed: the event loop does
    EXPECT_EQ(reported, std::vector<QRect>{QRect(20, 10, 5, 5)});

    reported.clear();
    std::ignore = InvalWindowRect(window_, &b);
    EXPECT_EQ(reported, std::vector<QRect>{QRect(40, 30, 10, 5)});

    reported.clear();
    CGContextRef context = nullptr;
    std::ignore = QDBeginCGContext(port, &context);
    CGContextFillRect(context, CGRectMake(0, 0, 10, 10));
    std::ignore = QDEndCGContext(port, &context);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(reported[0].contains(QRect(0, 90, 10, 10)));
    EXPECT_TRUE(QRect(0, 88, 12, 12).contains(reported[0]));
}

TEST_F(PortDrawing, TheBackingImageHasTheWindowsDevicePixels)
{
    NSWindow* window = NSWindow::fromWindowRef(window_);
    const qreal ratio = window->backingScaleFactor();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
    const QImage& image = window->port()->canvas->image();
    EXPECT_EQ(image.size(), QSize(200, 100) * ratio);
    EXPECT_EQ(image.devicePixelRatio(), ratio);
}

TEST(HiDpiPort, DrawsWholeDevicePixelsAtItsRatio)
{
    OpaqueGrafPtr port(QSize(20, 10), Qt::white, 2);
    SetPort(&port);
    const QImage& image = port.canvas->image();
    ASSERT_EQ(image.size(), QSize(40, 20));
    Rect bounds{};
    GetPortBounds(&port, &bounds);
    EXPECT_EQ(bounds.right, 20);
    EXPECT_EQ(bounds.bottom, 10);

    RGBForeColor(&kRed);
    const Rect point{1, 1, 2, 2};
    PaintRect(&point);
    CGContextRef context = nullptr;
    std::ignore = QDBeginCGContext(&port, &context);
    CGContextSetRGBFillColor(context, 0, 0, 1, 1);
    CGContextFillRect(context, CGRectMake(10.5, 0, 1, 10));   // half-point edges: whole device pixels
    std::ignore = QDEndCGContext(&port, &context);

    OpaqueGrafPtr copy(QSize(20, 10), Qt::white, 2);
    const Rect area{0, 0, 10, 20};
    CopyBits(GetPortBitMapForCopyBits(&port), GetPortBitMapForCopyBits(&copy), &area, &area, srcCopy, nullptr);
    SetPort(nullptr);

    for (const QImage& pixels : {port.canvas->image(), copy.canvas->image()}) {
        EXPECT_EQ(pixels.pixel(2, 2), qRgb(255, 0, 0));
        EXPECT_EQ(pixels.pixel(3, 3), qRgb(255, 0, 0));
        EXPECT_EQ(pixels.pixel(4, 4), qRgb(255, 255, 255));
        EXPECT_EQ(pixels.pixel(1, 1), qRgb(255, 255, 255));
        EXPECT_EQ(pixels.pixel(20, 5), qRgb(255, 255, 255));
        EXPECT_EQ(pixels.pixel(21, 5), qRgb(0, 0, 255));
        EXPECT_EQ(pixels.pixel(22, 5), qRgb(0, 0, 255));
        EXPECT_EQ(pixels.pixel(23, 5), qRgb(255, 255, 255));
    }
}
