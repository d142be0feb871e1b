#include "ui/image_set.h"

#include "platform/cf/data.h"
#include "ui/icon_registry.h"
#include "support/rgba_image.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::imageOfPixels;

namespace {

class StartupImages : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (g_IMAG_images.count() == 0)
            GUI__read_resource_images();
    }
};

}  // namespace

TEST_F(StartupImages, EveryImageIsLoadedInItsNumberedOrderAndFoundIgnoringCase)
{
    ASSERT_EQ(g_IMAG_images.count(), 20);
    EXPECT_EQ(g_IMAG_images.find_Image(CFSTR("CAMERA.PNG")), kIMAG_camera);
    EXPECT_EQ(g_IMAG_images.find_Image(CFSTR("icon-comms-receiving.png")), kIMAG_receiving);
    EXPECT_EQ(g_IMAG_images.find_Image(CFSTR("icon-remove-comms-button.png")), kIMAG_remove);
    EXPECT_EQ(g_IMAG_images.find_Image(CFSTR("camera")), -1);
    EXPECT_EQ(g_IMAG_images.get_Image(CFSTR("camera")), nullptr);
    EXPECT_EQ(g_IMAG_images.get_Image(20), nullptr);
    EXPECT_EQ(g_IMAG_images.get_Shape(-1), nullptr);
    for (SInt32 i = 0; i < g_IMAG_images.count(); ++i) {
        EXPECT_NE(g_IMAG_images.get_Image(i), nullptr) << i;
        EXPECT_NE(g_IMAG_images.get_Shape(i), nullptr) << i;
    }
    EXPECT_TRUE(EmptyRgn(g_IMAG_images.get_Shape(kIMAG_blank)));
    EXPECT_FALSE(EmptyRgn(g_IMAG_images.get_Shape(kIMAG_camera)));
}

TEST_F(StartupImages, TheToolbarIconsAreRegisteredUnderTheApplicationsCreator)
{
    for (const char* type : {"Bonj", "Adva", "Reco", "Tick", "TiWX", "MoWX", "ExWX", "SoWX", "SwWX", "RaWX", "PrWX", "Prin"}) {
        const OSType code = static_cast<OSType>(type[0]) << 24 | static_cast<OSType>(type[1]) << 16 |
                            static_cast<OSType>(type[2]) << 8 | static_cast<OSType>(type[3]);
        EXPECT_NE(GetIconRef(0x516D4368, code), nullptr) << type;
    }
}

TEST(ImageSet, AddingAFileTwiceKeepsBothAndFindsTheFirst)
{
    MyImages images;
    EXPECT_EQ(images.add_Image(CFSTR("camera.png")), noErr);
    EXPECT_EQ(images.add_Image(CFSTR("blank.png")), noErr);
    EXPECT_EQ(images.add_Image(CFSTR("camera.png")), noErr);
    EXPECT_EQ(images.add_Image(CFSTR("camera")), -50);
    EXPECT_EQ(images.add_Image(CFSTR("no-such-image.png")), -50);
    EXPECT_EQ(images.count(), 3);
    EXPECT_EQ(images.find_Image(CFSTR("camera.png")), 0);
}

TEST(ImageSet, AShapeHoldsTheRunsOfPaintedPixels)
{
    // 3 × 2: the top row painted at x = 0 and x = 2 only, the bottom row transparent.
    std::vector<UInt8> rgba(3 * 2 * 4, 0);
    for (std::size_t x : {0u, 2u})
        for (std::size_t c = 0; c < 4; ++c)
            rgba[x * 4 + c] = 255;
    CGImageRef image = imageOfPixels(3, 2, rgba);
    RgnHandle shape = MyImages::make_Shape(image);
    const struct {
        SInt16 h, v;
        bool inside;
    } points[] = {{0, 0, true}, {1, 0, false}, {2, 0, true}, {0, 1, false}, {2, 1, false}};
    for (const auto& p : points)
        EXPECT_EQ(static_cast<bool>(PtInRgn(Point{p.v, p.h}, shape)), p.inside) << p.h << "," << p.v;
    DisposeRgn(shape);
    CGImageRelease(image);
    CGImageRef clear = imageOfPixels(3, 2, std::vector<UInt8>(24, 0));
    RgnHandle empty = MyImages::make_Shape(clear);
    EXPECT_TRUE(EmptyRgn(empty));
    DisposeRgn(empty);
    CGImageRelease(clear);
}
