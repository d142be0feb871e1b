#include "platform/appkit/bundle.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/graphics_qt.h"
#include "platform/appkit/image.h"
#include "platform/appkit/views/view_widget_qt.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// The main bundle is the test artwork: images/test-stripe.svg (4 × 4 points, white with a black
// stripe 0.5 wide at the left), images/test-square.png (4 × 4 red) with its @2x pixels (8 × 8 blue),
// images/damaged.png and damaged.svg (not images).
class Artwork : public testing::Test {
protected:
    Artwork()
    {
        CFRef<CFStringRef> folder = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(QUILL_FIXTURES_DIR "/artwork"));
        bundle_ = CFRef<NSBundle*>::adopt(new NSBundle(folder));
        NSBundle::setMainBundle(bundle_.get());
    }
    ~Artwork() override { NSBundle::setMainBundle(nullptr); }

    // A white image of size × size points at the ratio, with the image of the name drawn over all of it.
    static QImage drawn(CFStringRef name, int size, qreal ratio)
    {
        QImage pixels(qRound(size * ratio), qRound(size * ratio), QImage::Format_ARGB32_Premultiplied);
        pixels.setDevicePixelRatio(ratio);
        pixels.fill(kWhite);
        QPainter painter(&pixels);
        platform::PaintContext paint(&painter, size);
        NSImage::imageNamed(name)->drawInRect(NSMakeRect(0, 0, size, size));
        return pixels;
    }

    CFRef<NSBundle*> bundle_;
};

TEST_F(Artwork, ACursorShowsTheArtworkAroundItsHotSpot)
{
    auto* cursor = new NSCursor(NSImage::imageNamed(CFSTR("test-square")), NSMakePoint(2, 1));
    EXPECT_EQ(cursor->shape(), NSCursor::Shape::image);
    const QCursor shown = platform::cursorShapeOf(cursor);
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.hotSpot(), QPoint(2, 1));
    const QImage pixels = shown.pixmap().toImage();
    ASSERT_EQ(pixels.size(), QSize(4, 4));
    EXPECT_EQ(pixels.pixel(3, 3), kRed);
    cursor->release();
}

}  // namespace

TEST_F(Artwork, ImagesAreFoundByNameAsSvgOrPng)
{
    struct Case {
        CFStringRef name;
        bool found;
    };
    const Case cases[] = {
        {CFSTR("test-stripe"), true},     {CFSTR("test-stripe.svg"), true}, {CFSTR("test-square"), true},
        {CFSTR("test-square.png"), true}, {CFSTR("missing"), false},        {CFSTR("damaged.png"), false},
        {CFSTR("damaged.svg"), false},
        {CFSTR("../artwork/images/test-square.png"), false}, {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? CFStringToUTF8(c.name) : "null");
        NSImage* image = NSImage::imageNamed(c.name);
        ASSERT_EQ(image != nullptr, c.found);
        if (image) {
            EXPECT_EQ(image->size().width, 4);
            EXPECT_EQ(image->size().height, 4);
        }
    }
    EXPECT_EQ(NSImage::imageNamed(CFSTR("test-square")), NSImage::imageNamed(CFSTR("test-square.png")));
}

TEST_F(Artwork, SvgDrawsSharpAtTwiceThePixels)
{
    const QImage pixels = drawn(CFSTR("test-stripe"), 4, 2);
    ASSERT_EQ(pixels.size(), QSize(8, 8));
    // The half-point stripe fills device column 0 exactly.
    for (int y : {0, 4, 7}) {
        EXPECT_EQ(pixels.pixel(0, y), kBlack);
        EXPECT_EQ(pixels.pixel(1, y), kWhite);
    }
}

TEST_F(Artwork, PngUsesItsDoublePixelsWhereTheyAreNeeded)
{
    EXPECT_EQ(drawn(CFSTR("test-square"), 4, 1).pixel(2, 2), kRed);
    const QImage sharp = drawn(CFSTR("test-square"), 4, 2);
    EXPECT_EQ(sharp.pixel(0, 0), kBlue);
    EXPECT_EQ(sharp.pixel(7, 7), kBlue);
}
