#include "core/pen_utilities.h"

#include "core/drawing_host.h"
#include "host_windows.h"

#include <cstdlib>

namespace {

bool sameEdges(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Equal within the 8 bits per component that the port keeps.
bool sameComponents(const RGBColor& a, const RGBColor& b)
{
    const auto near = [](int x, int y) { return std::abs(x - y) < 0x180; };
    return near(a.red, b.red) && near(a.green, b.green) && near(a.blue, b.blue);
}

class PenUtilities : public HostWindows {
protected:
    PenUtilities() : window_(carbonWindow({100, 100, 300, 400}))
    {
        SetPortWindowPort(window_);
        whiten(window_);
        const RGBColor black{0, 0, 0};
        RGBForeColor(&black);
    }

    static Point penNow()
    {
        Point p{};
        GetPen(&p);
        return p;
    }

    bool black(SInt16 h, SInt16 v) const { return sameComponents(pixel(window_, h, v), {0, 0, 0}); }

    WindowRef window_;
};

}  // namespace

TEST_F(PenUtilities, LinesMoveThePenByWholeLineHeights)
{
    const SInt32 line = Get_Line_Height();
    ASSERT_GT(line, 0);
    MoveTo(40, 100);
    DL(1.5);
    EXPECT_EQ(penNow().h, kTextLineMargin);
    EXPECT_EQ(penNow().v, static_cast<SInt16>(100 + line * 1.5));
    DownLi(-1, 30);
    EXPECT_EQ(penNow().h, 30);
    EXPECT_EQ(penNow().v, static_cast<SInt16>(static_cast<SInt16>(100 + line * 1.5) - line));

    MoveTo(60, 20);
    Tab(50);
    EXPECT_EQ(penNow().h, 60) << "a tab left of the pen leaves it";
    Tab(80);
    EXPECT_EQ(penNow().h, 80);
}

TEST_F(PenUtilities, FacesFollowBoldAndPlain)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    Bold();
    EXPECT_EQ(GetPortTextFace(port), kStyleBold);
    Plain();
    EXPECT_EQ(GetPortTextFace(port), kStyleNormal);
}

TEST(RectangleUtilities, CentringFittingAndIntersecting)
{
    struct Case {
        const char* what;
        Rect got;
        Rect expected;
    };
    Rect about{0, 0, 40, 100};
    Centre_Rect_about_Point(about, Point{300, 200});   // h 200, v 300
    Rect shrunk{0, 0, 100, 400};
    const double scale = Shrink_Rect_To_Fit_Inside_Rect(shrunk, {0, 0, 200, 200});
    EXPECT_DOUBLE_EQ(scale, 0.5);
    Rect within{0, 0, 10, 10};
    Centre_Rect_within_Rect({0, 0, 21, 21}, within);
    Rect withinV2{0, 0, 10, 10};
    Centre_Rect_within_Rect_v2({1, 1, 22, 22}, withinV2);
    Rect moved{90, 90, 120, 130};
    Move_Rect_Inside_Rect_if_necessary({0, 0, 100, 100}, moved);
    Rect larger{10, 10, 210, 210};
    Move_Rect_Inside_Rect_if_necessary({0, 0, 100, 100}, larger);
    Rect zeroed{5, 7, 15, 27};
    Zero_Rect(zeroed);
    for (const Case& c : {Case{"about a point", about, {280, 150, 320, 250}},
                          Case{"shrunk and centred", shrunk, {75, 0, 125, 200}},
                          Case{"within", within, {5, 5, 15, 15}},
                          Case{"within by middles", withinV2, {6, 6, 16, 16}},
                          Case{"moved inside", moved, {70, 60, 100, 100}},
                          Case{"larger keeps its top-left corner inside", larger, {0, 0, 200, 200}},
                          Case{"zeroed", zeroed, {0, 0, 10, 20}},
                          Case{"apart", Get_Rect_Intersection({0, 0, 10, 10}, {20, 20, 30, 30}), {0, 0, 0, 0}},
                          Case{"touching", Get_Rect_Intersection({0, 0, 10, 10}, {0, 10, 10, 20}), {0, 10, 10, 10}},
                          Case{"overlapping", Get_Rect_Intersection({0, 0, 10, 10}, {5, 5, 20, 20}), {5, 5, 10, 10}}})
        EXPECT_TRUE(sameEdges(c.got, c.expected)) << c.what << ": " << c.got.top << "," << c.got.left << "," << c.got.bottom
                                             << "," << c.got.right;
}

TEST_F(PenUtilities, ArrowHeadsAndShadedFramesDrawTheirLines)
{
    Draw_Arrow_Head___pointing_down(10, 20, 3);
    EXPECT_TRUE(black(10, 20));
    EXPECT_FALSE(black(9, 20));
    EXPECT_TRUE(black(9, 19));
    EXPECT_TRUE(black(11, 19));
    EXPECT_FALSE(black(12, 19));
    EXPECT_TRUE(black(8, 18));
    EXPECT_TRUE(black(12, 18));
    EXPECT_FALSE(black(10, 17));

    const RGBColor middle{0, 0, 0};
    const RGBColor edge{60000, 0, 0};
    Draw_OSX_Rect({40, 40, 50, 80}, middle, edge);
    EXPECT_TRUE(sameComponents(pixel(window_, 50, 40), edge));
    EXPECT_TRUE(sameComponents(pixel(window_, 50, 49), edge));
    EXPECT_TRUE(sameComponents(pixel(window_, 50, 41), {30000, 0, 0}));
    EXPECT_FALSE(sameComponents(pixel(window_, 80, 40), edge)) << "lines stop before the right edge";
}

TEST_F(PenUtilities, RegionsAroundLinesAndClipIntersections)
{
    RgnHandle flat = Get_Region_Surrounding_Line(Point{50, 10}, Point{52, 100}, 4);
    EXPECT_TRUE(PtInRgn(Point{47, 50}, flat));
    EXPECT_FALSE(PtInRgn(Point{40, 50}, flat));
    DisposeRgn(flat);
    RgnHandle steep = Get_Region_Surrounding_Line(Point{10, 50}, Point{100, 52}, 4);
    EXPECT_TRUE(PtInRgn(Point{50, 48}, steep));
    EXPECT_FALSE(PtInRgn(Point{50, 40}, steep));
    DisposeRgn(steep);

    const Rect first{0, 0, 100, 100};
    ClipRect(&first);
    Intersect_Current_Clip_with_Rect({50, 50, 150, 150});
    RgnHandle clip = NewRgn();
    GetClip(clip);
    Rect bounds{};
    GetRegionBounds(clip, &bounds);
    EXPECT_TRUE(sameEdges(bounds, {50, 50, 100, 100}));
    DisposeRgn(clip);
}

TEST_F(PenUtilities, FloatingRectanglesAreFramedPaintedAndBlended)
{
    FrameHIRect(CGRectMake(10.7, 20, 5, 4));
    EXPECT_TRUE(black(10, 20));
    EXPECT_TRUE(black(14, 23)) << "the last pixel of the outline";
    EXPECT_FALSE(black(15, 23));
    EXPECT_FALSE(black(12, 22)) << "inside stays";
    PaintHIRect(CGRectMake(40, 40, 3, 3));
    EXPECT_TRUE(black(42, 42));
    EXPECT_FALSE(black(43, 42));

    const RGBColor red{65535, 0, 0};
    RGBForeColor(&red);
    Blend_On(0.5);
    PaintRect_({60, 60, 70, 70});
    EXPECT_TRUE(sameComponents(pixel(window_, 65, 65), red)) << "Blend_On draws opaque";
    Blend_On_Intel_OK(0.5);
    PaintRect_({80, 80, 90, 90});
    EXPECT_TRUE(sameComponents(pixel(window_, 85, 85), {65535, 32768, 32768})) << "half over white";
    Blend_Off();
    PaintRect_({100, 100, 110, 110});
    EXPECT_TRUE(sameComponents(pixel(window_, 105, 105), red));
}
