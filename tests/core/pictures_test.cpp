#include "core/pictures.h"

#include "platform/appkit/graphics.h"

#include <gtest/gtest.h>

namespace {

TEST(Pictures, ConversionsBetweenPicturesImagesAndHandles)
{
    CGContextRef bitmap = CGBitmapContextCreate(8, 6);
    ASSERT_TRUE(bitmap);
    const auto pixels = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(bitmap));
    CGContextRelease(bitmap);
    PicHandle picture = NewPictureFromImage(pixels.get());
    ASSERT_TRUE(picture);

    CGImageRef image = nullptr;
    EXPECT_EQ(Copy_PicHandle_to_CGImageRef(nullptr, image), 0);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(Copy_PicHandle_to_CGImageRef(picture, image), 0);
    ASSERT_TRUE(image);
    CGImageRef kept = image;
    EXPECT_EQ(Copy_PicHandle_to_CGImageRef(picture, image), -1);
    EXPECT_EQ(image, kept);
    EXPECT_EQ(CGImageGetWidth(image), 8u);
    CGImageRelease(image);

    NSImage* copy = Copy_PICT_to_NSImage(picture);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->size().width, 8);
    const auto drawn = CFRef<CGImageRef>::adopt(QDX__Copy_NSImage_to_CGImageRef(copy));
    ASSERT_TRUE(drawn);
    EXPECT_EQ(CGImageGetHeight(drawn.get()), 6u);
    copy->release();
    EXPECT_EQ(Copy_PICT_to_NSImage(nullptr), nullptr);
    KillPicture(picture);

    Handle handle = NewHandle(4);
    EXPECT_EQ(DisposeHandle_Safely(handle), 0);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(DisposeHandle_Safely(handle), 0);
}

}  // namespace
