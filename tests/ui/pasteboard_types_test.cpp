#include "ui/pasteboard_types.h"

#include "platform/appkit/services/pasteboard.h"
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
    std::ignore = Put_Scrap_Carbon(static_cast<Size>(png.size()), kScrapFlavorTypePicture, png.data());
}

using PictureRef = std::unique_ptr<Picture, void (*)(PicHandle)>;

void putText(const char* text)
{
    Clear_Scrap_Carbon();
    std::ignore = Put_Scrap_Carbon(static_cast<Size>(std::strlen(text)), kText, text);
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
    std::ignore = Put_Scrap_Carbon(3, kText, "abc");
    std::ignore = Put_Scrap_Carbon(4, kOther, "1234");
    std::ignore = Put_Scrap_Carbon(2, kText, "xy");
    EXPECT_EQ(Can_Paste(), 2);
    EXPECT_EQ(scrapText(kText), "xy");
    EXPECT_EQ(clipboardText(), "xy") << "'TEXT' is the desktop's plain text";
    EXPECT_EQ(scrapText(kOther), "1234");
    Size size = -1;
    EXPECT_EQ(Get_Scrap_Size_Carbon(kOther, &size), noErr);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(Can_Paste(kText), 1);

    std::ignore = Put_Scrap_Carbon(0, kOther, nullptr);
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
    std::ignore = Put_Scrap_Carbon(4, kScrapFlavorTypePicture, "\x89PNG");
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

namespace {

std::string handleBytes(CFStringRef type)
{
    Handle handle = NewHandle(0);
    std::ignore = PASTE_BOARD___Copy_PasteBoard_contents_into_Handle(handle, type);
    std::string bytes(*handle, static_cast<size_t>(GetHandleSize(handle)));
    DisposeHandle(handle);
    return bytes;
}

std::string firstFlavourBytes(CFStringRef type)
{
    const auto data = CFRef<CFDataRef>::adopt(PASTE_BOARD___Get_Flavor_Data_for_first_flavor_of_Type(type));
    return data ? std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), static_cast<size_t>(CFDataGetLength(data.get())))
                : "<none>";
}

std::string utf16Bytes(std::u16string_view text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

void putFlavour(CFStringRef flavour, const std::string& bytes)
{
    Handle handle = NewHandle(static_cast<Size>(bytes.size()));
    std::memcpy(*handle, bytes.data(), bytes.size());
    std::ignore = PASTE_BOARD___Copy_into_pasteboard(handle, flavour);
    DisposeHandle(handle);
}

}  // namespace

// The desktop's text is offered in every text flavour of the older code, each in its own encoding,
// and any of them put on the pasteboard becomes the desktop's text.
TEST(Pasteboard, TextFlavoursAreTheDesktopsTextInTheirEncodings)
{
    const std::u16string text = u"Tor \u00e9t\u00e9";
    const std::string utf8 = "Tor \xc3\xa9t\xc3\xa9";
    const std::u16string swapped = [&] {
        std::u16string s = u"\xfeff" + text;
        for (char16_t& c : s)
            c = static_cast<char16_t>((c << 8) | (c >> 8));
        return s;
    }();
    struct Case {
        CFStringRef flavour;
        std::string offered;   // what the desktop's text reads as in that flavour
        std::string put;       // bytes put in that flavour that give the same text
    };
    const Case cases[] = {
        {CFSTR("public.utf8-plain-text"), utf8, utf8},
        {CFSTR("com.apple.traditional-mac-plain-text"), utf8, utf8},
        {CFSTR("public.utf16-plain-text"), utf16Bytes(text), utf16Bytes(text)},
        {CFSTR("public.utf16-external-plain-text"), utf16Bytes(u"\xfeff" + text), utf16Bytes(swapped)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CFStringToUTF8(c.flavour));
        putText(utf8.c_str());
        EXPECT_EQ(firstFlavourBytes(c.flavour), c.offered);
        EXPECT_EQ(handleBytes(c.flavour), c.offered);
        Clear_Scrap_Carbon();
        putFlavour(c.flavour, c.put);
        EXPECT_EQ(clipboardText(), utf8);
    }
    Clear_Scrap_Carbon();
    putFlavour(CFSTR("public.utf16-plain-text"), "odd");
    EXPECT_EQ(Can_Paste(), 0) << "bytes that are no UTF-16 put nothing";

    const Str255 pascal = "\x05" "Shots";
    Clear_Scrap_Carbon();
    std::ignore = PASTE_BOARD___Copy_into_pasteboard(pascal);
    EXPECT_EQ(clipboardText(), "Shots");
}

// Types are found by conformance: the item, the flavour's place in it, the first conforming
// flavour's data, and the last one in the handle; with none the handle keeps its bytes.
TEST(Pasteboard, TypesAreFoundByConformance)
{
    putText("ab");
    SInt32 flavour = -1;
    SInt32 item = -1;
    EXPECT_EQ(PASTE_BOARD___Does_TYPE_exist(CFSTR("public.utf16-plain-text"), flavour, item), 1);
    EXPECT_EQ(item, 1);
    EXPECT_EQ(flavour, 2);
    EXPECT_EQ(PASTE_BOARD___Does_TYPE_exist(CFSTR("public.plain-text"), flavour, item), 1);
    EXPECT_EQ(flavour, 1);
    EXPECT_EQ(firstFlavourBytes(CFSTR("public.plain-text")), "ab") << "the UTF-8 flavour comes first";
    EXPECT_EQ(handleBytes(CFSTR("public.text")), "ab") << "the traditional flavour comes last";
    EXPECT_EQ(PASTE_BOARD___Does_TYPE_exist(CFSTR("public.image"), flavour, item), 0);
    EXPECT_EQ(flavour, 0);
    EXPECT_EQ(item, 0);
    EXPECT_EQ(firstFlavourBytes(CFSTR("com.apple.pict")), "<none>");

    Handle handle = NewHandle(3);
    std::memcpy(*handle, "old", 3);
    std::ignore = PASTE_BOARD___Copy_PasteBoard_contents_into_Handle(handle, CFSTR("com.apple.pict"));
    EXPECT_EQ(std::string(*handle, static_cast<size_t>(GetHandleSize(handle))), "old");
    DisposeHandle(handle);
    EXPECT_EQ(PASTE_BOARD___Copy_PasteBoard_contents_into_Handle(nullptr, CFSTR("public.text")), noErr);

    Clear_Scrap_Carbon();
    putFlavour(CFSTR("com.apple.pict"), "\x89PNG");
    EXPECT_TRUE(PASTE_BOARD___Does_TYPE_exist(kPasteboardTypePICT)) << "the older picture is the desktop's picture";
    EXPECT_EQ(PASTE_BOARD___Does_TYPE_exist(CFSTR("public.image"), flavour, item), 1);
    EXPECT_EQ(firstFlavourBytes(CFSTR("com.apple.pict")), "\x89PNG");
    EXPECT_EQ(PASTE_BOARD___Does_TYPE_exist(CFSTR("public.text")), 0);
}

// A styled text object goes on the pasteboard as the desktop's text and as its own document,
// which reads back with its text; without clearing, what was there stays beside it.
TEST(Pasteboard, StyledTextGoesAsTextAndAsItsDocument)
{
    TXNObject object = nullptr;
    ASSERT_EQ(TXNCreateObject_(0, &object), noErr);
    TXNSetText(object, CFSTR("Goal"));
    putFlavour(CFSTR("org.quill.private"), "x");
    EXPECT_EQ(PASTE_BOARD___Copy_TXNObject_into_Pasteboard(object, false), noErr);
    EXPECT_EQ(clipboardText(), "Goal");
    EXPECT_EQ(firstFlavourBytes(CFSTR("org.quill.private")), "x");
    std::ignore = PASTE_BOARD___Copy_TXNObject_into_Pasteboard(object, true);
    EXPECT_EQ(firstFlavourBytes(CFSTR("org.quill.private")), "<none>");
    const std::string document = firstFlavourBytes(CFSTR("com.apple.txn.text-multimedia-data"));
    std::u16string text;
    ASSERT_TRUE(TXNDocumentText(document, text));
    EXPECT_EQ(text, u"Goal");
    TXNDeleteObject_(object);

    std::ignore = PASTE_BOARD___Copy_TXNObject_into_Pasteboard(nullptr, true);
    EXPECT_EQ(Can_Paste(), 0);
    EXPECT_EQ(PASTE_BOARD___Initialise_if_necessary(), noErr);
    EXPECT_NE(g_PASTE_BOARD___Ref, nullptr);
}

// The developer listing names every flavour of the item with its size, and the text of text ones.
TEST(Pasteboard, TheListingNamesEveryFlavour)
{
    Clear_Scrap_Carbon();
    EXPECT_EQ(PASTE_BOARD___Show(), "Pasteboard: no items\n");
    putText("hi");
    putFlavour(CFSTR("org.quill.private"), "xyz");
    EXPECT_EQ(PASTE_BOARD___Show(), "Pasteboard: 1 item\n"
                                    "item 1 flavour 1 public.utf8-plain-text (2 bytes): hi\n"
                                    "item 1 flavour 2 public.utf16-plain-text (4 bytes): hi\n"
                                    "item 1 flavour 3 public.utf16-external-plain-text (6 bytes): hi\n"
                                    "item 1 flavour 4 com.apple.traditional-mac-plain-text (2 bytes): hi\n"
                                    "item 1 flavour 5 org.quill.private (3 bytes)\n");
}
