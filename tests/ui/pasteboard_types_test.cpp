#include "ui/pasteboard_types.h"

#include "platform/appkit/pasteboard.h"

#include <gtest/gtest.h>

#include <cstring>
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
    Put_Scrap_Carbon(4, 0x50494354, "\x89PNG");   // 'PICT'
    PASTE_BOARD__simple_Remember();
    PASTE_BOARD__simple_Recall();
    EXPECT_TRUE(PASTE_BOARD___Does_TYPE_exist(kPasteboardTypePICT));
    EXPECT_EQ(Can_Paste(), 1);
}
