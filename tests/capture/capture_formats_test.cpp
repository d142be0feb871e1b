// The formats that capture devices offer, asked of the lavfi test camera and of devices that are
// not there.
#include "platform/media/capture/capture_formats.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::media;

TEST(CaptureDeviceFormatsTest, TheTestCameraOffersItsPictureSizeRateAndSound)
{
    const auto formats = CaptureDeviceFormats(TestCameraSource(160, 120, 25));
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(formats[0].width, 160);
    EXPECT_EQ(formats[0].height, 120);
    ASSERT_EQ(formats[0].frameRates.size(), 1u);
    EXPECT_EQ(formats[0].frameRates[0].num, 25);
    EXPECT_EQ(formats[0].frameRates[0].den, 1);
    EXPECT_EQ(formats[1].sampleRate, 48000);
    EXPECT_EQ(formats[1].channels, 1);
}

TEST(CaptureDeviceFormatsTest, DevicesThatAreNotThereOfferNothing)
{
    EXPECT_TRUE(CaptureDeviceFormats({"video4linux2", "/nonexistent/video7", {}}).empty());
    EXPECT_TRUE(CaptureDeviceFormats({"video4linux2", "/dev/null", {}}).empty());
    EXPECT_TRUE(CaptureDeviceFormats({"no such format", "x", {}}).empty());
}

}  // namespace
