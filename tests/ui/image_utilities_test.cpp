// An image drawn again at an opacity, and a file opened to every user within the creation mask.
#include "ui/image_utilities.h"

#include "platform/appkit/graphics.h"
#include "platform/cf/data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sys/stat.h>

namespace {

CGImageRef opaqueRed(std::size_t width, std::size_t height)
{
    CGContextRef context = CGBitmapContextCreate(width, height);
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, CGFloat(width), CGFloat(height)));
    CGImageRef image = CGBitmapContextCreateImage(context);
    CGContextRelease(context);
    return image;
}

}  // namespace

TEST(ImageUtilities, AnImageDrawnAtAnOpacityKeepsItsSizeAndTakesThatAlpha)
{
    const auto red = CFRef<CGImageRef>::adopt(opaqueRed(3, 2));
    for (const CGFloat opacity : {0.5, 1.0, 0.0}) {
        const auto faded = CFRef<CGImageRef>::adopt(q_IMAGE_transparent_image_from_image(red.get(), opacity));
        ASSERT_TRUE(faded);
        EXPECT_EQ(CGImageGetWidth(faded.get()), 3u);
        EXPECT_EQ(CGImageGetHeight(faded.get()), 2u);
        const auto pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(faded.get()));
        const UInt8* bytes = CFDataGetBytePtr(pixels.get());
        EXPECT_NEAR(bytes[3], 255 * opacity, 1) << opacity;   // alpha
        EXPECT_NEAR(bytes[0], 255 * opacity, 1) << opacity;   // red, premultiplied
        EXPECT_EQ(bytes[1], 0);
    }
    EXPECT_EQ(q_IMAGE_transparent_image_from_image(nullptr, 0.5), nullptr);
}

TEST(ImageUtilities, AFileIsOpenedToEveryoneOnlyAsFarAsTheCreationMaskAllows)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "quill-writable-test.xml";
    std::ofstream(path) << "<xmeml/>";
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const mode_t mask = umask(022);
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string())).get(), kCFURLPOSIXPathStyle, false));
    q_URL_make_writable_by_all(url.get());
    umask(mask);
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(path).permissions()), 0644u);
    std::filesystem::remove(path);
    q_URL_make_writable_by_all(url.get());   // gone: nothing
    q_URL_make_writable_by_all(nullptr);
}

TEST(ImageUtilities, OnlyPixelsOfExactlyTheKeyColourBecomeTransparent)
{
    const UInt8 row[] = {0, 255, 0, 255, 0, 254, 0, 255, 255, 255, 255, 255};
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, row, sizeof row));
    const auto image = CFRef<CGImageRef>::adopt(platform::newImageWithPremultipliedRGBA(3, 1, data.get()));
    struct Case {
        UInt8 key[3];
        int transparent;   // the pixel keyed out
    };
    for (const Case& c : {Case{{0, 255, 0}, 0}, Case{{255, 255, 255}, 2}}) {
        const auto keyed = CFRef<CGImageRef>::adopt(q_IMAGE_chroma_key_exact(image.get(), c.key));
        ASSERT_TRUE(keyed);
        const auto pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(keyed.get()));
        ASSERT_EQ(CFDataGetLength(pixels.get()), 12);
        const UInt8* bytes = CFDataGetBytePtr(pixels.get());
        for (int pixel = 0; pixel < 3; ++pixel) {
            if (pixel == c.transparent)
                EXPECT_EQ(bytes[pixel * 4 + 3], 0) << "pixel " << pixel;
            else
                EXPECT_TRUE(std::equal(bytes + pixel * 4, bytes + pixel * 4 + 4, row + pixel * 4)) << "pixel " << pixel;
        }
    }
    const UInt8 green[] = {0, 255, 0};
    EXPECT_EQ(q_IMAGE_chroma_key_exact(nullptr, green), nullptr);
}

// An image as a bitmap and as the one attachment of a text; a picture as an image.
TEST(ImageUtilities, AnImageBecomesABitmapAnAttachedTextAndAPictureAnImage)
{
    const auto red = CFRef<CGImageRef>::adopt(opaqueRed(4, 3));
    const auto image = CFRef<NSImage*>::adopt(NSImage::newImageWithCGImage(red.get()));
    const auto bitmap = CFRef<NSBitmapImageRep*>::adopt(q_IMAGE_bitmap_image_rep_from_image(image.get()));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixelsWide(), 4u);
    EXPECT_EQ(bitmap->pixelsHigh(), 3u);
    const auto pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(bitmap->CGImage()));
    const UInt8* bytes = CFDataGetBytePtr(pixels.get());
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[3], 255);
    const auto png = CFRef<CFDataRef>::adopt(bitmap->newPNGRepresentation());
    ASSERT_TRUE(png);
    const auto again = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(red.get()));
    EXPECT_TRUE(CFEqual(png.get(), again.get())) << "the same pixels as PNG";
    EXPECT_EQ(q_IMAGE_bitmap_image_rep_from_image(nullptr), nullptr);

    const auto text = CFRef<NSAttributedString*>::adopt(q_IMAGE_attributed_string_from_image(image.get()));
    ASSERT_TRUE(text);
    ASSERT_EQ(text->length(), 1);
    EXPECT_EQ(CFStringGetCharacterAtIndex(text->string(), 0), 0xFFFC);
    ASSERT_NE(text->attachmentAtIndex(0), nullptr);
    EXPECT_EQ(text->attachmentAtIndex(0)->cellImage(), image.get());
    EXPECT_EQ(text->attachmentAtIndex(1), nullptr);
    EXPECT_EQ(q_IMAGE_attributed_string_from_image(nullptr), nullptr);

    const std::unique_ptr<Picture, void (*)(PicHandle)> picture(NewPictureFromImage(red.get()), KillPicture);
    const auto fromPicture = CFRef<NSImage*>::adopt(q_IMAGE_NSImage_from_pict(picture.get()));
    ASSERT_TRUE(fromPicture);
    EXPECT_EQ(fromPicture->size().width, 4);
    EXPECT_EQ(fromPicture->size().height, 3);
    EXPECT_EQ(q_IMAGE_NSImage_from_pict(nullptr), nullptr);
}
