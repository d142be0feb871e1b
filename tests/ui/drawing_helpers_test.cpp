// Drawing helpers where QuickDraw and Core Graphics orientations meet: the flip, clearing a
// rectangle of a window, the selection area, point fractions and image resources.
#include "core/host_windows.h"
#include "ui/drawing_helpers.h"

#include <gtest/gtest.h>

namespace {

using DrawingHelpers = HostWindows;

TEST_F(DrawingHelpers, QuickDrawRectanglesLandWhereQuickDrawPutsThem)
{
    WindowRef window = carbonWindow({100, 100, 200, 300});   // 200 x 100
    whiten(window);
    CGrafPtr port = GetWindowPort(window);

    // The flipped context paints QuickDraw's top-left rectangle.
    CGContextRef context = nullptr;
    QDBeginCGContext(port, &context);
    CG_FLIP_Context_coordinates_to_same_as_QuickDraw_coordinates(context, 100);
    CG__CGContextSetRGBFillColor_RGB(context, {0, 0, 0}, 1);
    CG__Paint_NSRect(context, CGRectMake(0, 0, 10, 5));
    QDEndCGContext(port, &context);
    EXPECT_EQ(pixel(window, 2, 2).red, 0);
    EXPECT_EQ(pixel(window, 2, 97).red, 0xFFFF);

    // Clearing a rectangle at the top of the port clears the top of the window.
    whiten(window);
    EXPECT_EQ(CG__Clear_Window_Contents(window, Rect{0, 0, 10, 200}), noErr);
    EXPECT_NE(pixel(window, 50, 5).red, 0xFFFF);
    EXPECT_EQ(pixel(window, 50, 95).red, 0xFFFF);
    EXPECT_EQ(CG__Clear_Window_Contents(WindowRef(nullptr)), -1);

    // The selection area covers the QuickDraw rectangle only.
    whiten(window);
    CG_Draw_Selection_Area(window, Rect{60, 20, 80, 60}, true);
    EXPECT_NEAR(pixel(window, 40, 70).red, 30000, 300);
    EXPECT_EQ(pixel(window, 40, 30).red, 0xFFFF);

    double x = 0, y = 0;
    EXPECT_EQ(CG__Convert_POINT_to_01_cordinates(window, Point{25, 50}, x, y), 0);
    EXPECT_DOUBLE_EQ(x, 0.25);
    EXPECT_DOUBLE_EQ(y, 0.75);
}

TEST_F(DrawingHelpers, FlippingForARectangleMirrorsItsBottomStripToItsTop)
{
    WindowRef window = carbonWindow({100, 100, 200, 300});   // 200 x 100
    whiten(window);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithWindow(NSWindow::fromWindowRef(window)));
    CGContextRef context = NSGraphicsContext::currentContext()->CGContext();
    CGContextSaveGState(context);
    q_DRAWING_flip_graphics_context_for_rect(CGRectMake(0, 20, 200, 40));   // y 20 to 60, window y up
    CG__CGContextSetRGBFillColor_RGB(context, {0, 0, 0}, 1);
    CG__Paint_NSRect(context, CGRectMake(0, 20, 200, 10));   // the rectangle's bottom strip
    CGContextRestoreGState(context);
    NSGraphicsContext::restoreGraphicsState();
    // Drawn at y 50 to 60 (y up), QuickDraw rows 40 to 50.
    EXPECT_EQ(pixel(window, 50, 45).red, 0);
    EXPECT_EQ(pixel(window, 50, 75).red, 0xFFFF) << "the strip's own place stays empty";
}

TEST_F(DrawingHelpers, RectanglePathsAndImageResources)
{
    EXPECT_EQ(CG__Frame_HIRect(nullptr, CGRectMake(0, 0, 1, 1)), -1);
    CGImageRef blank = CG__Get_CGImageRef_from_RESOURCE(CFSTR("BUTTON__BLANK.png"));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(CGImageGetWidth(blank), 24u);
    CGImageRef fallback = CG__Get_CGImageRef_from_RESOURCE(CFSTR("../NO_SUCH_IMAGE.png"));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(CGImageGetHeight(fallback), 21u);
    CGImageRelease(blank);
    CGImageRelease(fallback);
}

}  // namespace
