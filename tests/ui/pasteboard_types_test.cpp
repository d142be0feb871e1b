#include "ui/pasteboard_types.h"

#include "platform/appkit/pasteboard.h"
#include "support/two_colour_png.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr OSType kText = 0x54455854;    // 'TEXT'
constexpr OSType kOther = 0x51534352;   // 'QSCR'

std::string scrapText(OSType flavour)
{
    Size size = -1;
    Handle handle = NewHandle(0);
    const OSStatus status = Get_Scrap_Data_Carbon(handle, flavour, &size);
    std::string text = status == noErr ? std::string(*handle, static_cast<size_t>(size)) : "<" + std::to_string(status) + ">";
    DisposeHandle(handle);
    return text;
}

void putPicture(const std::string& png)
{
    Clear_Scrap_Carbon();
    Put_Scrap_Carbon(static_cast<Size>(png.size()), kScrapFlavorTypePicture, png.data());
}

using PictureRef = std::unique_ptr<Picture, void (*)(PicHandle)>;

void putText(const char* text)
{
    Clear_Scrap_Carbon();
    Put_Scrap_Carbon(static_cast<Size>(std::strlen(text)), kText, text);
}

std::string clipboardText()
{
    const auto text = CFRef<CFStringRef>::adopt(NSPasteboard::generalPasteboard()->copyStringForType(NSPasteboardTypeString));
    return text ? CFStringToUTF8(text.get()) : "<none>";
}

}  // namespace

// Flavours sit side by side; putting one again replaces only it; missing and empty ones are told.
TEST(Scrap, FlavoursAreKeptSideBySideAndReadBack)
{
    Clear_Scrap_Carbon();
    EXPECT_EQ(Can_Paste(), 0);
    Put_Scrap_Carbon(3, kText, "abc");
    Put_Scrap_Carbon(4, kOther, "1234");
    Put_Scrap_Carbon(2, kText, "xy");
    EXPECT_EQ(Can_Paste(), 2);
    EXPECT_EQ(scrapText(kText), "xy");
    EXPECT_EQ(clipboardText(), "xy") << "'TEXT' is the desktop's plain text";
    EXPECT_EQ(scrapText(kOther), "1234");
    Size size = -1;
    EXPECT_EQ(Get_Scrap_Size_Carbon(kOther, &size), noErr);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(Can_Paste(kText), 1);

    Put_Scrap_Carbon(0, kOther, nullptr);
    EXPECT_EQ(Can_Paste(kOther), 0) << "no bytes";
    Clear_Scrap_Carbon();
    EXPECT_EQ(Get_Scrap_Size_Carbon(kText, &size), kScrapFlavorNotFound);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(scrapText(kText), "<" + std::to_string(kScrapFlavorNotFound) + ">");
    EXPECT_EQ(Get_Scrap_Data_Carbon(nullptr, kText, &size), -1);
    EXPECT_EQ(Can_Paste(kText), 0);
}

// The remembered text comes back over work that used the clipboard; a clipboard left alone keeps
// what it held, a picture too; a recall without a remember changes nothing.
TEST(Scrap, RememberedTextComesBackOnlyWhenTheClipboardChanged)
{
    putText("kept");
    PASTE_BOARD__simple_Remember();
    putText("used meanwhile");
    PASTE_BOARD__simple_Recall();
    EXPECT_EQ(clipboardText(), "kept");

    PASTE_BOARD__simple_Recall();
    EXPECT_EQ(clipboardText(), "kept") << "nothing remembered";

    Clear_Scrap_Carbon();
    Put_Scrap_Carbon(4, kScrapFlavorTypePicture, "\x89PNG");
    PASTE_BOARD__simple_Remember();
    PASTE_BOARD__simple_Recall();
    EXPECT_TRUE(PASTE_BOARD___Does_TYPE_exist(kPasteboardTypePICT));
    EXPECT_EQ(Can_Paste(), 1);
}

// The scrap's picture: its frame and colour, and the pictures made of it, for a picture with
// colour, a clear one, bytes that are no image and no picture at all.
TEST(Scrap, PicturesOnTheClipboardTellTheirFrameAndColour)
{
    struct Case {
        const char* name;
        std::string bytes;   // none: the clipboard holds only text
        SInt32 colour;
        Rect frame;
        OSStatus copied;
        bool picture;
    };
    const Case cases[] = {
        {"coloured", testsupport::halfRedHalfWhitePNG(8, 5), 1, {0, 0, 5, 8}, noErr, true},
        {"clear", testsupport::clearPNG(6, 4), 0, {0, 0, 4, 6}, noErr, true},
        {"not an image", "PICT\0bytes", 0, {}, noErr, false},
        {"none", "", 0, {}, kScrapFlavorNotFound, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.empty())
            putText("words");
        else
            putPicture(c.bytes);
        EXPECT_EQ(Check_PICT_in_Clipboard_has_some_colour(), c.colour);
        const Rect frame = Get_Rect_for_PICT_in_ClipBoard();
        EXPECT_EQ(std::memcmp(&frame, &c.frame, sizeof frame), 0);
        PicHandle scrap = nullptr;
        EXPECT_EQ(Copy_PICT_in_ClipBoard_to_Pic_Handle(scrap), c.copied);
        const PictureRef fromScrap(scrap, KillPicture);
        EXPECT_EQ(fromScrap != nullptr, c.picture);
        PicHandle image = nullptr;
        EXPECT_EQ(PASTE_BOARD_NS__Copy_TIFF_in_Pasteboard_To_PicHandle(image), c.picture ? 0 : -1);
        const PictureRef fromImage(image, KillPicture);
        EXPECT_EQ(fromImage != nullptr, c.picture);
        if (c.picture) {
            EXPECT_EQ(fromScrap->picFrame.right, c.frame.right);
            EXPECT_EQ(fromImage->picFrame.bottom, c.frame.bottom);
        }
    }
    EXPECT_EQ(Paste_PICT_ClipBoard_at(10, 10), 0);
}

// A picture put by the older windows replaces what the clipboard held, and other programs read it
// as an image; text goes to and comes from the desktop's plain text.
TEST(Scrap, PicturesAndTextReachTheDesktopClipboard)
{
    putText("before");
    CGContextRef bitmap = CGBitmapContextCreate(3, 2);
    ASSERT_TRUE(PASTE_BOARD___Put_Bitmap_as_PNG(bitmap));
    EXPECT_EQ(Can_Paste(), 1) << "the text is gone";
    EXPECT_TRUE(PASTE_BOARD___Does_TYPE_exist(NSPasteboardTypePNG));
    const auto image = CFRef<CGImageRef>::adopt(platform::newImageFromPasteboard(NSPasteboard::generalPasteboard()));
    ASSERT_TRUE(image);
    EXPECT_EQ(CGImageGetWidth(image.get()), 3u);

    Put_Scrap_Text(CFSTR("Ecole \u00e9t\u00e9"));
    EXPECT_EQ(clipboardText(), "Ecole \u00e9t\u00e9");
    EXPECT_EQ(Can_Paste(kScrapFlavorTypePicture), 0);
    const CFRef<CFStringRef> back = Copy_Scrap_Text();
    ASSERT_TRUE(back);
    EXPECT_EQ(CFStringToUTF8(back.get()), "Ecole \u00e9t\u00e9");
    Clear_Scrap_Carbon();
    EXPECT_FALSE(Copy_Scrap_Text());
}
