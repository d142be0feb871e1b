#include "core/host_pictures.h"
#include "core/text/host_text.h"

#include "platform/cf/data.h"

#include <gtest/gtest.h>

#include <vector>

// Lines measure their inked glyphs, widened by 0.4 × size per outer space and 0.2 × size.
TEST(HostText, OuterSpacesWidenTheInkedBox)
{
    NSRect bare = NSMakeRect(0, 0, 0, 0);
    NQD__Print_CG(CFSTR("ab"), 10, 40, 100, bare, nullptr, 10, nullptr, 1);
    NSRect spaced = NSMakeRect(0, 0, 0, 0);
    NQD__Print_CG(CFSTR("  ab "), 10, 40, 100, spaced, nullptr, 10, nullptr, 1);
    ASSERT_GT(bare.size.width, 2);
    EXPECT_NEAR(spaced.size.width - bare.size.width, 12, 0.01);
    EXPECT_NEAR(bare.origin.y + bare.size.height, 100 - 40 - 1 + 10, 4) << "the baseline lies at H - y - 1";

    NSRect untouched = NSMakeRect(1, 2, 3, 4);
    EXPECT_EQ(NQD__Print_CG(CFSTR(""), 10, 40, 100, untouched, nullptr, 10, nullptr, 0), 0);
    EXPECT_EQ(untouched.size.height, 4);
    EXPECT_EQ(QDX_StringWidth(nullptr, 12, nullptr), 0);
    EXPECT_GT(QDX_StringWidth(CFSTR("Rally"), 12, nullptr), 0);
    EXPECT_GT(NQD__StringWidth(CFSTR("Rally"), CFSTR("Geneva"), 12), 0) << "a font that is not installed falls back";
}

TEST(HostText, BoxesKeepTheirTopAndTakeTheLaidOutSize)
{
    NSRect box = NSMakeRect(10, 20, 200, 100);
    NQD__Print_centered(CFSTR("Serve\nVolley"), box, nullptr, 12, nullptr, 1);
    EXPECT_DOUBLE_EQ(box.origin.y + box.size.height, 120);
    EXPECT_GT(box.size.height, 20);
    EXPECT_LT(box.size.height, 60);
    EXPECT_LT(box.size.width, 200);
}

TEST(HostPictures, ImagesCentreInTheirRectangle)
{
    const std::vector<UInt8> pixels(20 * 10 * 4, 0xFF);
    const CFRef<CFDataRef> bytes = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, pixels.data(), static_cast<CFIndex>(pixels.size())));
    const CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(platform::newImageWithPremultipliedRGBA(20, 10, bytes.get()));
    const CGRect placed = QDX_png_draw_in_CGRect(image.get(), nullptr, CGRectMake(0, 0, 100, 50), 1, 0);
    EXPECT_EQ(placed.origin.x, 40);
    EXPECT_EQ(placed.origin.y, 20);
    EXPECT_EQ(placed.size.width, 20);
    EXPECT_EQ(placed.size.height, 10);
    const CGRect none = QDX_png_draw_in_CGRect(CFSTR("no such picture.png"), nullptr, CGRectMake(0, 0, 100, 50), 0);
    EXPECT_EQ(none.size.width, 0);

    EXPECT_GT(QDX_png_width(CFSTR("PICT_RESOURCE_3015.png")), 0);
    EXPECT_EQ(QDX_png_width(CFSTR("no such picture.png")), 0);
    EXPECT_EQ(QDXPngDrawCentered(nullptr, 0, 0, CFSTR("no such picture.png")), -1);
}
