#include "core/drawing_host.h"

#include "host_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr RGBColor kRed{0xFFFF, 0, 0};

struct Pixel {
    SInt16 h;
    SInt16 v;
};

struct ContextCase {
    std::string name;
    std::function<void(CGContextRef, CGFloat)> draw;
    std::vector<Pixel> painted;     // QuickDraw pixels of the content
    std::vector<Pixel> untouched;
};

bool isColor(const RGBColor& c, const RGBColor& expected)
{
    return c.red == expected.red && c.green == expected.green && c.blue == expected.blue;
}

// A titled window whose content is 200 × 100 with its global top-left corner at (100, 300).
class HostDrawing : public HostWindows {
protected:
    HostDrawing() : window_(cocoaWindow(NSMakeRect(100, 500, 200, 100))) {}

    bool painted(Pixel p) const { return isColor(pixel(window_->windowRef_(), p.h, p.v), kRed); }
    bool untouched(Pixel p) const { return isColor(pixel(window_->windowRef_(), p.h, p.v), {0xFFFF, 0xFFFF, 0xFFFF}); }

    NSWindow* window_;
};

}  // namespace

TEST_F(HostDrawing, QuickDrawGeometryLandsOnTheSamePixelsThroughEveryContext)
{
    const Rect r{10, 20, 30, 60};
    const std::vector<Pixel> inside = {{20, 10}, {59, 29}};
    const std::vector<Pixel> outside = {{19, 10}, {60, 29}, {20, 9}, {20, 30}};
    const std::vector<ContextCase> cases = {
        {"Core Graphics fill", [&](CGContextRef cg, CGFloat H) { QDX_PaintRect(r, cg, H); }, inside, outside},
        {"Cocoa fill",
         [&](CGContextRef, CGFloat H) {
             NQD__RGBBackColor(kRed);
             NQD__PaintRect(Rect_double{10, 20, 30, 60}, H);
         },
         inside, outside},
        {"line on pixel centres",
         [](CGContextRef cg, CGFloat H) {
             QDX_MoveTo(0, 0, cg, H);
             QDX_LineTo(10, 0, cg, H);
             QDX_Stroke(cg);
         },
         {{5, 0}},
         {{5, 1}}},
        {"outline on the pixels inside",
         [](CGContextRef cg, CGFloat H) { CG_FrameRect({0, 0, 10, 10}, cg, H); },
         {{0, 0}, {9, 9}, {0, 9}, {9, 0}},
         {{1, 1}, {10, 10}, {5, 5}}},
        {"Cocoa frame one point inside",
         [](CGContextRef, CGFloat H) {
             NQD__RGBBackColor(kRed);
             NQD__FrameRect(Rect{0, 0, 10, 10}, H);
         },
         {{0, 0}, {9, 9}},
         {{1, 1}, {10, 10}}},
        {"clip intersected",
         [](CGContextRef cg, CGFloat H) {
             QDX_ClipRect({0, 0, 5, 5}, cg, H);
             QDX_PaintRect({0, 0, 10, 10}, cg, H);
         },
         {{4, 4}},
         {{5, 5}, {0, 5}}},
        {"alpha out of range is opaque",
         [](CGContextRef cg, CGFloat H) {
             QDX_RGBForeColor(kRed, cg, 1.5);
             QDX_PaintRect({0, 0, 4, 4}, cg, H);
         },
         {{3, 3}},
         {{4, 4}}},
    };
    for (const ContextCase& c : cases) {
        whiten(window_->windowRef_());
        NSGraphicsContext* ns = nullptr;
        CGContextRef cg = nullptr;
        CGFloat H = 0;
        QDX_CTX__Start_Contexts_for_Window(window_, nullptr, ns, cg, H);
        ASSERT_NE(cg, nullptr);
        EXPECT_EQ(H, 100);
        EXPECT_EQ(NSGraphicsContext::currentContext(), ns);
        QDX_RGBForeColor(kRed, cg);
        c.draw(cg, H);
        QDX_CTX__End_Contexts_for_Window(window_, nullptr, ns, cg);
        EXPECT_EQ(NSGraphicsContext::currentContext(), nullptr);
        for (Pixel p : c.painted)
            EXPECT_TRUE(painted(p)) << c.name << " at " << p.h << "," << p.v;
        for (Pixel p : c.untouched)
            EXPECT_TRUE(untouched(p)) << c.name << " at " << p.h << "," << p.v;
    }
}

TEST_F(HostDrawing, CarbonWindowContextUsesItsPortHeight)
{
    const WindowRef carbon = carbonWindow({100, 100, 150, 180});   // 80 × 50
    NSGraphicsContext* ns = nullptr;
    CGContextRef cg = nullptr;
    CGFloat H = 0;
    QDX_CTX__Start_Contexts_for_Window(nullptr, carbon, ns, cg, H);
    EXPECT_EQ(ns, nullptr);
    EXPECT_EQ(H, 50);
    QDX_RGBForeColor(kRed, cg);
    QDX_PaintRect({40, 0, 50, 10}, cg, H);
    QDX_CTX__End_Contexts_for_Window(nullptr, carbon, ns, cg);
    EXPECT_TRUE(isColor(pixel(carbon, 0, 49), kRed));
    EXPECT_TRUE(isColor(pixel(carbon, 0, 39), {0xFFFF, 0xFFFF, 0xFFFF}));

    CGContextRef untouchedCG = reinterpret_cast<CGContextRef>(&H);
    CGFloat untouchedH = 7;
    QDX_CTX__Start_Contexts_for_Window(nullptr, nullptr, ns, untouchedCG, untouchedH);
    EXPECT_EQ(untouchedCG, reinterpret_cast<CGContextRef>(&H));
    EXPECT_EQ(untouchedH, 7);
}

TEST_F(HostDrawing, CachedClipIsSetOncePerContext)
{
    const NSRect leftHalf = NSMakeRect(0, 0, 100, 100);
    const NSRect bottomHalf = NSMakeRect(0, 0, 200, 50);
    const auto fillAll = [] {
        NQD__RGBBackColor(kRed);
        NSRectFill(NSMakeRect(0, 0, 200, 100));
    };

    NSGraphicsContext* first = NSGraphicsContext::graphicsContextWithWindow(window_);
    NSGraphicsContext::setCurrentContext(first);
    NSRectClip_cached(leftHalf, first);
    NSRectClip(bottomHalf);
    NSRectClip_cached(leftHalf, first);   // the same rectangle again: the narrowed clip stays
    fillAll();
    EXPECT_TRUE(untouched({10, 10}));
    EXPECT_TRUE(painted({10, 90}));

    whiten(window_->windowRef_());
    NSGraphicsContext* second = NSGraphicsContext::graphicsContextWithWindow(window_);
    NSGraphicsContext::setCurrentContext(second);
    NSRectClip_cached(leftHalf, second);
    fillAll();
    EXPECT_TRUE(painted({10, 10}));
    EXPECT_TRUE(untouched({150, 90}));
    NSGraphicsContext::setCurrentContext(nullptr);
}

TEST_F(HostDrawing, WindowGeometryFlipsAgainstScreenZero)
{
    EXPECT_EQ(WINDOW__flip_height(window_), 100);
    EXPECT_EQ(WINDOW__Port_Rect(window_), NSMakeRect(100, 500, 200, 100));
    EXPECT_EQ(WINDOW__Title_bar_height(window_), 22);
    const Rect local = WINDOW__Port_Rect(window_, nullptr);
    EXPECT_EQ((std::vector<SInt16>{local.top, local.left, local.bottom, local.right}), (std::vector<SInt16>{0, 0, 100, 200}));
    const Rect global = WINDOW__Port_Rect_Global(window_, nullptr);
    EXPECT_EQ((std::vector<SInt16>{global.top, global.left, global.bottom, global.right}),
              (std::vector<SInt16>{300, 100, 400, 300}));

    Point p{5, 10};
    QDX_LocalToGlobal(p, window_);
    EXPECT_EQ(p.v, 305);
    EXPECT_EQ(p.h, 110);
    EXPECT_EQ(GlobalToLocal_64_32(p, window_), 300);
    EXPECT_EQ(p.v, 5);
    EXPECT_EQ(p.h, 10);

    Rect r{1, 2, 3, 4};
    QDX_LocalToGlobal_Rect(r, nullptr);
    EXPECT_EQ((std::vector<SInt16>{r.top, r.left, r.bottom, r.right}), (std::vector<SInt16>{1, 2, 3, 4}));

    const WindowRef carbon = carbonWindow({50, 60, 90, 160});
    QDX_GlobalToLocal_Rect(r, nullptr, carbon);   // the Carbon branch adds the content's corner
    EXPECT_EQ((std::vector<SInt16>{r.top, r.left, r.bottom, r.right}), (std::vector<SInt16>{51, 62, 53, 64}));

    EXPECT_EQ(QDX_Inset_CGRect(CGRectMake(0, 0, 10, 20), 6), CGRectMake(6, 6, 0, 8));
}

TEST_F(HostDrawing, ClipRectIsIgnoredInTheTimelinePort)
{
    for (const SInt32 type : {SInt32{TIMELINE_WINDOW}, SInt32{12}}) {
        const WindowRef window = carbonWindow();
        WINDOW_LIST_PRV__Add_Window(window, type, nullptr, type);
        SetPortWindowPort(window);
        RGBForeColor(&kRed);
        ClipRect_({0, 0, 5, 5});
        PaintRect_({0, 0, 10, 10});
        EXPECT_EQ(isColor(pixel(window, 7, 7), kRed), type == TIMELINE_WINDOW) << type;
    }
}
