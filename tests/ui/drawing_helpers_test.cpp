// Drawing helpers where QuickDraw and Core Graphics orientations meet: the flip, clearing a
// rectangle of a window, the selection area, point fractions, image resources and the hit-test
// shapes of images.
#include "core/host_windows.h"
#include "ui/drawing_helpers.h"
#include "support/rgba_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using testsupport::imageOfPixels;

namespace {

using DrawingHelpers = HostWindows;

TEST_F(DrawingHelpers, QuickDrawRectanglesLandWhereQuickDrawPutsThem)
{
    WindowRef window = carbonWindow({100, 100, 200, 300});   // 200 x 100
    whiten(window);
    CGrafPtr port = GetWindowPort(window);

    // The flipped context paints QuickDraw's top-left rectangle.
    CGContextRef context = nullptr;
    std::ignore = QDBeginCGContext(port, &context);
    CG_FLIP_Context_coordinates_to_same_as_QuickDraw_coordinates(context, 100);
    CG__CGContextSetRGBFillColor_RGB(context, {0, 0, 0}, 1);
    CG__Paint_NSRect(context, CGRectMake(0, 0, 10, 5));
    std::ignore = QDEndCGContext(port, &context);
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

// The columns of a bitmap of 200 × 30 (y up) that hold ink, after the drawing.
std::vector<bool> inkedColumns(const std::function<void(CGContextRef)>& draw)
{
    CGContextRef bitmap = CGBitmapContextCreate(200, 30);
    draw(bitmap);
    CGImageRef image = CGBitmapContextCreateImage(bitmap);
    const auto data = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image));
    CGImageRelease(image);
    CGContextRelease(bitmap);
    std::vector<bool> columns(200, false);
    const UInt8* bytes = CFDataGetBytePtr(data.get());
    for (std::size_t i = 0; i < 200 * 30; ++i)
        if (bytes[i * 4 + 3] != 0)
            columns[i % 200] = true;
    return columns;
}

TEST(PrintedText, IsDrawnFromTheBaselinePointAndEndsWhereItsAdvanceDoes)
{
    CGPoint end{};
    const std::vector<bool> inked = inkedColumns([&end](CGContextRef context) {
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CG_Print_pStr(context, reinterpret_cast<ConstStr255Param>("\x05" "- 3 -"), 50, 10, "Geneva", 9, end);
        CGContextFillRect(context, CGRectMake(190, 0, 10, 30));   // the fill colour is kept
    });
    const CGFloat advance = CGTextMeasure(CFSTR("- 3 -"), CGTextStyle{9, false, false}).width;
    ASSERT_GT(advance, 5);
    EXPECT_NEAR(end.x, 50 + advance, 1);
    EXPECT_EQ(end.y, 10);
    const auto first = std::find(inked.begin(), inked.end(), true) - inked.begin();
    EXPECT_GE(first, 50);
    EXPECT_LT(first, 55) << "the text starts at x";
    EXPECT_TRUE(inked[195]);
    EXPECT_FALSE(std::any_of(inked.begin() + static_cast<long>(end.x) + 2, inked.begin() + 190, [](bool b) { return b; }))
        << "nothing drawn past the end point";
}

// Which pixels of a row of four the shape holds, as "#" and ".".
std::string shapeRow(HIShapeRef shape)
{
    std::string row;
    for (SInt16 h = 0; h < 4; ++h)
        row += PtInRgn(Point{0, h}, shape) ? '#' : '.';
    return row;
}

// A row of four pixels: opaque black, opaque white, transparent, half-transparent white.
TEST(ImageShapes, WhiteCountsAsEmptyOnlyWhenAsked)
{
    const std::vector<UInt8> rgba{0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 0, 128, 128, 128, 128};
    CGImageRef image = imageOfPixels(4, 1, rgba);
    const struct {
        const char* form;
        HIShapeRef shape;
        const char* row;
    } cases[] = {
        {"white is empty", CG__create_HiShape(image, true), "#..#"},
        {"white is solid", CG__create_HiShape(image, false), "##.#"},
        {"older form", CG__create_HiShape(image), "##.#"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shapeRow(c.shape), c.row) << c.form;
        DisposeRgn(c.shape);
    }
    CGImageRelease(image);
    EXPECT_EQ(CG__create_HiShape(nullptr, true), nullptr);
    EXPECT_EQ(CG__create_HiShape(nullptr), nullptr);
}

TEST(ImageShapes, ALargeImageIsReducedBeforeItsShapeIsBuilt)
{
    CGImageRef image = imageOfPixels(2000, 2000, std::vector<UInt8>(2000 * 2000 * 4, 255));
    for (const Boolean whiteIsEmpty : {false, true}) {
        HIShapeRef shape = CG__create_HiShape(image, whiteIsEmpty);
        Rect bounds{};
        GetRegionBounds(shape, &bounds);
        const Rect expected = whiteIsEmpty ? Rect{0, 0, 0, 0} : Rect{0, 0, 1333, 1333};
        EXPECT_EQ(std::vector<SInt16>({bounds.top, bounds.left, bounds.bottom, bounds.right}),
                  std::vector<SInt16>({expected.top, expected.left, expected.bottom, expected.right}))
            << "white is empty: " << whiteIsEmpty;
        DisposeRgn(shape);
    }
    HIShapeRef whole = CG__create_HiShape(image);
    Rect bounds{};
    GetRegionBounds(whole, &bounds);
    EXPECT_EQ(bounds.right, 2000) << "the older form keeps the image's size";
    DisposeRgn(whole);
    CGImageRelease(image);
}

// Pictures land in the context's own coordinates: a rectangle's top is its y, nothing flipped.
TEST(StoredPictures, AreDrawnWhereTheContextPutsThem)
{
    const std::vector<UInt8> red{255, 0, 0, 255, 255, 0, 0, 255};
    CGImageRef image = imageOfPixels(2, 1, red);
    PicHandle picture = NewPictureFromImage(image);
    Picture empty;
    empty.image = CFRef<CGImageRef>::adopt(CGImageRetain(image));   // pixels but an empty frame
    const struct {
        const char* form;
        std::function<void(CGContextRef)> draw;
        std::size_t first, last;   // inked columns, or none when first > last
    } cases[] = {
        {"into a rectangle", [&](CGContextRef c) { CG__Draw_Picture(picture, c, Rect{5, 10, 15, 30}); }, 10, 29},
        {"at its frame", [&](CGContextRef c) { CG__Draw_Picture(picture, c); }, 0, 1},
        {"as an image", [&](CGContextRef c) { CG__Draw_Picture_as_CGImage__v3__910(picture, c, CGRectMake(40, 0, 4, 4)); }, 40, 43},
        {"empty frame", [&](CGContextRef c) { CG__Draw_Picture_as_CGImage__v2__707(&empty, c, CGRectMake(40, 0, 4, 4)); }, 1, 0},
        {"no picture", [&](CGContextRef c) { CG__Draw_Picture(nullptr, c, Rect{5, 10, 15, 30}); }, 1, 0},
    };
    for (const auto& c : cases) {
        const std::vector<bool> inked = inkedColumns(c.draw);
        for (std::size_t x = 0; x < 60; ++x)
            EXPECT_EQ(inked[x], x >= c.first && x <= c.last) << c.form << " at x " << x;
    }
    KillPicture(picture);
    CGImageRelease(image);

    EXPECT_EQ(CG__Draw_Picture_as_CGImage__v3__910(nullptr, nullptr, CGRectMake(0, 0, 1, 1)), 0);
    CGContextRef bitmap = CGBitmapContextCreate(10, 10);
    EXPECT_EQ(CG__Draw_Picture(bitmap, 0, 0, 21505), 0);
    EXPECT_EQ(CG__Draw_Picture(bitmap, 0, 0, 31999), -1) << "no such picture";
    CGContextRelease(bitmap);
}

}  // namespace

// The generic profile's system file does not exist here: null, told on standard error, every time.
TEST(GenericProfile, AMissingProfileFileGivesNullAndSaysWhy)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(OpenGenericProfile(), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "couldn't open generic profile due to error 2\n");
    }
}
