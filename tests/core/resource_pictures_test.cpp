#include "core/resource_pictures.h"

#include "host_windows.h"
#include "support/colour_icon_pixels.h"
#include "platform/cf/data.h"

#include <vector>

namespace {

bool samePictureRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// A picture of width × height pixels whose left half is opaque and right half clear.
PicHandle halfOpaquePicture(std::size_t width, std::size_t height)
{
    std::vector<UInt8> pixels(width * height * 4, 0);
    for (std::size_t v = 0; v < height; ++v)
        for (std::size_t h = 0; h < width / 2; ++h)
            for (int c = 0; c < 4; ++c)
                pixels[(v * width + h) * 4 + c] = 0xFF;
    const CFRef<CFDataRef> bytes = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, pixels.data(), static_cast<CFIndex>(pixels.size())));
    const CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(platform::newImageWithPremultipliedRGBA(width, height, bytes.get()));
    return NewPictureFromImage(image.get());
}

class ResourcePictures : public HostWindows {
protected:
    ResourcePictures() : window_(carbonWindow({100, 100, 300, 400})) { SetPortWindowPort(window_); }
    WindowRef window_;
};

}  // namespace

TEST_F(ResourcePictures, PicturesOfImagesAreKeptPerId)
{
    PicHandle first = GetPicture_(3015);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetPicture_(3015), first);
    EXPECT_EQ(GetPicture_Get_cached_PicHandle_for_ID(3015), first);
    EXPECT_EQ(GetPicture_(29999), nullptr);
    EXPECT_EQ(GetPicture_Get_cached_PicHandle_for_ID(0), nullptr);
    EXPECT_TRUE(samePictureRect(Get_Picture_Rect(SInt16{0}), {0, 0, 0, 0}));
    EXPECT_GT(Picture_Width(3015), 0);

    Rect r{1, 1, 1, 1};
    EXPECT_EQ(Draw_Picture(30, 40, 29999, r), 0);
    EXPECT_TRUE(samePictureRect(r, {40, 30, 40, 30}));
    EXPECT_EQ(Draw_Picture(30, 40, 3015, r), 1);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right - r.left, Picture_Width(3015));
}

TEST_F(ResourcePictures, CentredPicturesLoseTheOddPixelOnTheRight)
{
    struct Case {
        SInt16 id;
        std::size_t width, height;
        Rect covered;
    };
    for (const Case& c : {Case{30001, 40, 20, {40, 80, 60, 120}}, Case{30002, 41, 21, {40, 80, 61, 121}}}) {
        GetPicture_Add_cached_Picture_and_ID(c.id, halfOpaquePicture(c.width, c.height));
        Rect r{};
        EXPECT_EQ(Draw_Picture_centered(100, 50, c.id, r), 1);
        EXPECT_TRUE(samePictureRect(r, c.covered)) << c.width;
    }
    Rect untouched{1, 2, 3, 4};
    EXPECT_EQ(Draw_Picture_centered(100, 50, 0, untouched), 0);
    EXPECT_TRUE(samePictureRect(untouched, {1, 2, 3, 4}));
}

TEST_F(ResourcePictures, MaskRegionsCoverTheOpaquePixels)
{
    PicHandle picture = halfOpaquePicture(10, 4);
    RgnHandle mask = Get_Picture_Mask_Region(picture);
    ASSERT_NE(mask, nullptr);
    Rect bounds{};
    GetRegionBounds(mask, &bounds);
    EXPECT_TRUE(samePictureRect(bounds, {0, 0, 4, 5}));
    DisposeRgn(mask);
    KillPicture(picture);
    EXPECT_EQ(Get_Picture_Mask_Region(PicHandle{nullptr}), nullptr);
}

TEST_F(ResourcePictures, ThePreferredFontNeedsASizeOfSixOrMore)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    TextFont(kFontIDMonaco);
    TextSize(9);
    TextFont_Preference(5);
    EXPECT_EQ(GetPortTextFont(port), kFontIDMonaco);
    EXPECT_EQ(GetPortTextSize(port), 9);
    TextFont_Preference(12);
    EXPECT_EQ(GetPortTextFont(port), Get_TextFont_LANGUAGE());
    EXPECT_EQ(GetPortTextSize(port), 12);

    ShowWindow(window_);
    SelectWindow(window_);
    TextFace(kStyleBold);
    EXPECT_EQ(Remember_Text_Settings(), kStyleBold);
    TextFace(kStyleNormal);
    TextSize(20);
    Reset_Remembered_Text_Settings();
    EXPECT_EQ(GetPortTextFace(port), kStyleBold);
    EXPECT_EQ(GetPortTextSize(port), 12);
}

TEST_F(ResourcePictures, ACentredPictureIsTintedWhereItIsOpaque)
{
    whiten(window_);
    GetPicture_Add_cached_Picture_and_ID(30003, halfOpaquePicture(20, 10));
    const RGBColor red{65535, 0, 0};
    EXPECT_EQ(Draw_Picture_centered(100, 50, 30003, red, 1.0), 0);
    const RGBColor left = pixel(window_, 92, 50);
    const RGBColor right = pixel(window_, 107, 50);
    EXPECT_GT(left.red, 60000);
    EXPECT_LT(left.green, 2000) << "the opaque half is covered in red";
    EXPECT_GT(right.green, 60000) << "the clear half shows the white port";
    EXPECT_EQ(Draw_Picture_centered(100, 50, 0, red, 1.0), -1);
    EXPECT_EQ(CG_Draw_Picture_centered(100, 50, 30003), 1);

    DrawGrowIcon_without_memory_leak();
    EXPECT_LT(pixel(window_, 296, 198).green, 2000) << "a stroke of the size box at the bottom right";
}

TEST_F(ResourcePictures, ColourIconsAreDrawnWithTheirTopLeftAtThePoint)
{
    whiten(window_);
    EXPECT_EQ(Draw_Colour_Icon_At(350, 30, 40), 0);
    const auto shown = [this](SInt16 h, SInt16 v) {
        const RGBColor c = pixel(window_, static_cast<SInt16>(30 + h), static_cast<SInt16>(40 + v));
        return testsupport::RGB8{c.red >> 8, c.green >> 8, c.blue >> 8};
    };
    const testsupport::IconComparison drawn = testsupport::compareWithColourIcon(350, {255, 255, 255}, shown);
    EXPECT_GT(drawn.opaque, 100);
    EXPECT_GT(drawn.clear, 20);
    EXPECT_EQ(drawn.mismatched, 0);
    for (const auto& [h, v] : {std::pair{29, 56}, std::pair{46, 39}, std::pair{62, 56}, std::pair{46, 72}})
        EXPECT_EQ(pixel(window_, static_cast<SInt16>(h), static_cast<SInt16>(v)).green, 0xFFFF) << h << "," << v << " lies outside";

    EXPECT_NE(Colour_Icon_Image(350), nullptr);
    EXPECT_EQ(Colour_Icon_Image(350), Colour_Icon_Image(350)) << "read once";
    for (const SInt16 missing : {SInt16{0}, SInt16{31999}}) {
        EXPECT_EQ(Colour_Icon_Image(missing), nullptr);
        EXPECT_EQ(Draw_Colour_Icon_At(missing, 30, 40), -1) << missing;
    }
    SetPort(nullptr);
    EXPECT_EQ(Draw_Colour_Icon_At(350, 30, 40), 0) << "nothing to draw into";
    EXPECT_EQ(Draw_Colour_Icon_At(31999, 30, 40), -1);
}
