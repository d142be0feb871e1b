#include "drawing/sketchwork/quartz_utilities.h"
#include "platform/appkit/services/boxed_value.h"
#include "platform/appkit/bundle.h"
#include "pixels.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

CFRef<CGImageRef> adoptImage(CGImageRef image) { return CFRef<CGImageRef>::adopt(image); }

// A width × height picture: the left quarter red, the middle half green, the right quarter blue.
CFRef<CGImageRef> stripes(CGFloat width, CGFloat height)
{
    return adoptImage(ZBQuartzUtilities::newCGImageWithSize(CGSizeMake(width, height), [&](CGContextRef context) {
        const CGFloat colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        const CGRect parts[3] = {CGRectMake(0, 0, width / 4, height), CGRectMake(width / 4, 0, width / 2, height),
                                 CGRectMake(width * 3 / 4, 0, width / 4, height)};
        for (int i = 0; i < 3; ++i) {
            CGContextSetRGBFillColor(context, colours[i][0], colours[i][1], colours[i][2], 1);
            CGContextFillRect(context, parts[i]);
        }
    }));
}

QSize sizeOf(CGImageRef image) { return {int(CGImageGetWidth(image)), int(CGImageGetHeight(image))}; }

TEST(QuartzImages, RefusesBitmapSizesThatAreNotFiniteOrBeyondTheCap)
{
    const CGFloat nan = std::numeric_limits<CGFloat>::quiet_NaN();
    const CGFloat inf = std::numeric_limits<CGFloat>::infinity();
    const CGSize refused[] = {{nan, 10}, {10, inf}, {-5, 10}, {0.5, 10}, {1e12, 10}, {3.4e38, 3.4e38}, {20000, 1}};
    int drawn = 0;
    for (CGSize size : refused)
        EXPECT_FALSE(adoptImage(ZBQuartzUtilities::newCGImageWithSize(size, [&](CGContextRef) { ++drawn; })))
            << size.width << " x " << size.height;
    EXPECT_EQ(drawn, 0);
    CFRef<CGImageRef> truncated = adoptImage(ZBQuartzUtilities::newCGImageWithSize(CGSizeMake(10.9, 3.2), nullptr));
    EXPECT_EQ(sizeOf(truncated.get()), QSize(10, 3));
    EXPECT_FALSE(adoptImage(CGImageCreateThumbnailWithCGImage(stripes(20, 10).get(), nan)));
}

TEST(QuartzImages, ScalesAndCutsThumbnailsFromTheMiddle)
{
    CFRef<CGImageRef> picture = stripes(200, 100);
    CFRef<CGImageRef> thumbnail = adoptImage(CGImageCreateThumbnailWithCGImage(picture.get(), 50));
    const QImage pixels = sketchworktest::pixelsOfImage(thumbnail.get());
    ASSERT_EQ(pixels.size(), QSize(50, 50));
    for (QPoint at : {QPoint(0, 0), QPoint(49, 0), QPoint(0, 49), QPoint(25, 25), QPoint(49, 49)})
        EXPECT_EQ(pixels.pixel(at), qRgb(0, 255, 0)) << at.x() << "," << at.y();

    CFRef<CGImageRef> scaled = adoptImage(CGImageCreateScaledWithCGImage(picture.get(), 0.5));
    const QImage scaledPixels = sketchworktest::pixelsOfImage(scaled.get());
    EXPECT_EQ(scaledPixels.size(), QSize(100, 50));
    EXPECT_EQ(scaledPixels.pixel(10, 10), qRgb(255, 0, 0));

    CFRef<CFDataRef> encoded = CFRef<CFDataRef>::adopt(ZBImageDataWithCGImage(picture.get(), CFSTR("public.png")));
    EXPECT_EQ(sketchworktest::pixelsOfImage(adoptImage(ZBQuartzUtilities::newCGImageFromPNGData(encoded.get())).get()),
              sketchworktest::pixelsOfImage(picture.get()));
    EXPECT_FALSE(CFRef<CFDataRef>::adopt(ZBImageDataWithCGImage(picture.get(), CFSTR("public.jpeg"))));

    CFRef<CFDataRef> png = CFRef<CFDataRef>::adopt(ZBPNGDataWithCGImageScale(stripes(101, 101).get(), 0.5));
    CFRef<CGImageRef> decoded = adoptImage(ZBQuartzUtilities::newCGImageFromPNGData(png.get()));
    EXPECT_EQ(sizeOf(decoded.get()), QSize(51, 51));
}

// A layer whose content is a red band along the bottom of its bounds (y up).
class BottomBand : public CALayerDelegate {
public:
    void drawLayer_inContext(CALayer*, CGContextRef context) override
    {
        CGContextSetRGBFillColor(context, 1, 0, 0, 1);
        CGContextFillRect(context, CGRectMake(0, 0, 20, 5));
    }
};

TEST(QuartzImages, PicturesLayersUprightOrMirrored)
{
    BottomBand band;
    CFRef<CALayer*> layer = CFRef<CALayer*>::adopt(CALayer::layer());
    layer->setDelegate(&band);
    EXPECT_FALSE(adoptImage(ZBCreateImageWithLayer(layer.get())));   // no size yet
    layer->setBounds(CGRectMake(0, 0, 20, 10));

    const QImage upright = sketchworktest::pixelsOfImage(adoptImage(ZBCreateImageWithLayer(layer.get())).get());
    const QImage flippedLayer = sketchworktest::pixelsOfImage(adoptImage(ZBCreateLayerImageWithSize(layer.get(), CGSizeMake(20, 10))).get());
    const QImage mirrored =
        sketchworktest::pixelsOfImage(adoptImage(ZBCreateFlippedLayerImageWithSize(layer.get(), CGSizeMake(20, 10))).get());
    EXPECT_EQ(upright.pixel(5, 9), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(upright.pixel(5, 0)), 0);
    EXPECT_EQ(flippedLayer.pixel(5, 0), qRgb(255, 0, 0));
    EXPECT_EQ(flippedLayer.mirrored(false, true), mirrored);

    CFRef<CFDataRef> png = CFRef<CFDataRef>::adopt(ZBPNGDataWithLayerImageSize(layer.get(), CGSizeMake(20, 10)));
    EXPECT_EQ(sketchworktest::pixelsOfImage(adoptImage(ZBQuartzUtilities::newCGImageFromPNGData(png.get())).get()), flippedLayer);
    EXPECT_FALSE(CFRef<CFDataRef>::adopt(ZBPNGDataWithLayerImageSize(layer.get(), CGSizeMake(0, 10))));
}

TEST(QuartzImages, LoadsResourcePicturesOnceAndRefusesMissingOnes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("images"));
    CFRef<CFDataRef> png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(stripes(8, 4).get()));
    const std::string path = folder.path().toStdString() + "/images/knobProbe.png";
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(CFDataGetBytePtr(png)), CFDataGetLength(png));
    file.close();
    CFRef<NSBundle*> bundle = CFRef<NSBundle*>::adopt(new NSBundle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder.path().toStdString())).get()));
    NSBundle::setMainBundle(bundle.get());

    CGImageRef first = ZBGetCGImageNamed(CFSTR("knobProbe.png"));
    ASSERT_TRUE(first);
    EXPECT_EQ(sizeOf(first), QSize(8, 4));
    QFile::remove(QString::fromStdString(path));
    EXPECT_EQ(ZBGetCGImageNamed(CFSTR("knobProbe.png")), first);   // kept, not read again
    EXPECT_FALSE(ZBGetCGImageNamed(CFSTR("noSuchKnob.png")));
    EXPECT_FALSE(ZBGetCGImageNamed(CFSTR("../images/knobProbe.png")));
    EXPECT_FALSE(ZBCreateCGImageFromFile(CFSTR("/nonexistent/picture.png")));
    NSBundle::setMainBundle(nullptr);
}

TEST(QuartzImages, BoxesPoints)
{
    NSAutoreleasePool pool;
    NSValue* value = NSValue::valueWithCGPoint(CGPointMake(1.5, -2));
    EXPECT_EQ(value->CGPointValue(), CGPointMake(1.5, -2));
    EXPECT_TRUE(value->isEqual(NSValue::valueWithCGPoint(CGPointMake(1.5, -2))));
    EXPECT_FALSE(value->isEqual(NSValue::valueWithCGPoint(CGPointMake(1.5, 2))));
}

}  // namespace
