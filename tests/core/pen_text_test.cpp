#include "core/pen_text.h"

#include "host_windows.h"
#include "platform/toolbox/memory.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// A Carbon window whose port is current, in the interface font at 12 points, black on white.
class PenText : public HostWindows {
protected:
    PenText() : window_(carbonWindow({100, 100, 300, 500}))
    {
        SetPortWindowPort(window_);
        TextFont(kFontIDSystem);
        TextSize(12);
        RGBForeColor(&kBlack);
        RGBBackColor(&kWhite);
    }

    static Point penNow()
    {
        Point p{};
        GetPen(&p);
        return p;
    }

    bool inked(const Rect& area) const
    {
        for (SInt16 v = area.top; v < area.bottom; ++v)
            for (SInt16 h = area.left; h < area.right; ++h) {
                const RGBColor c = pixel(window_, h, v);
                if (c.red < 0x8000 && c.green < 0x8000 && c.blue < 0x8000)
                    return true;
            }
        return false;
    }

    WindowRef window_;
};

std::string bytesOf(ConstStr255Param text)
{
    return {reinterpret_cast<const char*>(text + 1), text[0]};
}

}  // namespace

TEST_F(PenText, ByteTextsDrawAtThePenInTheForegroundColourAndMoveItOn)
{
    MoveTo(10, 40);
    const SInt16 width = StringWidth(PSTR("Serve"));
    DrawString(PSTR("Serve"));
    EXPECT_GT(width, 10);
    EXPECT_EQ(penNow().h, 10 + width);
    EXPECT_EQ(penNow().v, 40);
    EXPECT_TRUE(inked({28, 10, 41, static_cast<SInt16>(10 + width)}));
    EXPECT_FALSE(inked({44, 10, 60, static_cast<SInt16>(10 + width)}));

    FontInfo info{};
    GetFontInfo(&info);
    EXPECT_GT(info.ascent, 0);
    EXPECT_GT(info.descent, 0);
    EXPECT_EQ(Font_Height(), info.ascent + info.descent);
    TextSize(24);
    EXPECT_GT(StringWidth(PSTR("Serve")), width);
}

TEST_F(PenText, PrintingAStringAdvancesByItsWidthCountingTrailingSpacesAndPoints)
{
    EXPECT_GT(StringWidth_cfStr(CFSTR("ab ")), StringWidth_cfStr(CFSTR("ab")));
    EXPECT_GT(StringWidth_cfStr(CFSTR("ab.")), StringWidth_cfStr(CFSTR("ab")));
    for (CFStringRef text : {CFSTR("Rally"), CFSTR("Rally "), CFSTR("Rally.")}) {
        MoveTo(20, 50);
        const SInt32 advance = Print_cfString(text);
        EXPECT_EQ(advance, StringWidth_cfStr(text));
        EXPECT_EQ(penNow().h, 20 + advance);
        EXPECT_EQ(penNow().v, 50);
    }
    EXPECT_TRUE(inked({38, 20, 51, 40}));

    MoveTo(20, 50);
    Print_cfString(CFSTR("one\rtwo"));
    EXPECT_NEAR(penNow().v, 50 + Font_Height(), 1) << "a second line moves the pen down one line";
}

TEST_F(PenText, NothingAndTooLongTextsMeasureZero)
{
    EXPECT_EQ(StringWidth_cfStr(nullptr), 0);
    EXPECT_EQ(StringWidth_cfStr(CFSTR("")), 0);
    const CFRef<CFStringRef> longest = CFRef<CFStringRef>::adopt(
        CFStringCreateWithCString(nullptr, std::string(40001, 'x').c_str(), kCFStringEncodingUTF8));
    EXPECT_EQ(StringWidth_cfStr(longest.get()), 0);
    MoveTo(5, 30);
    EXPECT_EQ(Print_cfString(CFSTR("")), 0);
    EXPECT_EQ(Print_pStr(PSTR("x"), nullptr), -1);
    EXPECT_EQ(penNow().h, 5);
}

TEST_F(PenText, NumbersEndAtTheRightOfTheirField)
{
    const SInt32 digit = StringWidth(PSTR("0"));
    MoveTo(30, 60);
    Print_Fl(-2.5, 4, 1);
    // The field is 5 digits wide; the drawn text ends there, within rounding of each piece.
    EXPECT_NEAR(penNow().h, 30 + 5 * digit, 3);

    MoveTo(30, 80);
    Print_Fl(123456.0, 1, 0);
    EXPECT_GE(penNow().h, 30 + StringWidth(PSTR("123456")) - 2) << "a text wider than its field starts at the pen";

    MoveTo(30, 100);
    Print_Fl(std::nan(""), 12, 0);
    const SInt32 invalid = StringWidth_pStr(PSTR("invalid"));
    Point end = penNow();
    EXPECT_GE(end.h - invalid, 30);
    EXPECT_TRUE(inked({88, static_cast<SInt16>(end.h - invalid), 101, end.h}));
}

TEST_F(PenText, WordsWrapAtTheBoxEdgeAndReturnsStartNewLines)
{
    const SInt16 first = StringWidth(PSTR("Forehand"));
    const Rect box{0, 10, 200, static_cast<SInt16>(10 + first + 5)};
    MoveTo(10, 40);
    Point furthest{};
    Draw_Text_in_Box(box, PSTR("Forehand Backhand"), furthest);
    EXPECT_EQ(penNow().v, 40 + Font_Height()) << "the second word goes one line lower";
    EXPECT_GE(penNow().h, 10 + StringWidth(PSTR("Backhand")));
    EXPECT_EQ(furthest.v, 40 + Font_Height());
    EXPECT_GE(furthest.h, 10 + first);

    MoveTo(10, 40);
    Draw_Text_in_Box({0, 10, 200, 390}, PSTR("Ace\r\rLet"), furthest);
    EXPECT_EQ(penNow().v, 40 + 2 * Font_Height());
}

TEST_F(PenText, BackgroundPaintErasesTheTextBox)
{
    const RGBColor grey{0x8000, 0x8000, 0x8000};
    RGBForeColor(&grey);
    const Rect all{0, 0, 200, 400};
    PaintRect(&all);
    RGBForeColor(&kBlack);
    MoveTo(10, 50);
    const Rect box = Print_Anti_Aliased_with_background_paint(PSTR("Let"));
    FontInfo info{};
    GetFontInfo(&info);
    EXPECT_EQ(box.top, 50 - info.ascent);
    EXPECT_EQ(box.bottom, 50 + info.descent);
    EXPECT_EQ(box.right - box.left, StringWidth_pStr(PSTR("Let")));
    const RGBColor corner = pixel(window_, static_cast<SInt16>(box.right - 1), box.top);
    EXPECT_EQ(corner.red, 0xFFFF);
    const Rect none = Print_Anti_Aliased_with_background_paint(PSTR(""));
    EXPECT_EQ(none.right - none.left, 0);
}

TEST_F(PenText, ShortenedTextsEndInDotsAndKeepTwoCharacters)
{
    struct Case {
        const char* text;
        const char* widthOf;   // the maximum width is this text's width
        const char* exactly;   // the result where it does not depend on the font
    };
    for (const Case& c : {Case{"Serve", "Serve", "Serve"}, Case{"Second serve", "Second", nullptr}, Case{"Volley", "", "Vo"}}) {
        Str255 text;
        text[0] = static_cast<unsigned char>(std::strlen(c.text));
        std::memcpy(text + 1, c.text, text[0]);
        const SInt32 maximum = TextWidth(c.widthOf, 0, static_cast<SInt16>(std::strlen(c.widthOf)));
        Limit_pString_Length_To(text, maximum);
        const std::string result = bytesOf(text);
        if (c.exactly) {
            EXPECT_EQ(result, c.exactly);
            continue;
        }
        EXPECT_LT(result.size(), std::strlen(c.text));
        EXPECT_EQ(result.back(), '.');
    }

    Handle handle = NewHandle(13);
    std::memcpy(*handle, "Second serve", 13);
    Limit_Width_of_cHandString_To(handle, StringWidth(PSTR("Second")));
    const std::string cut(*handle);
    EXPECT_LT(cut.size(), 12u);
    EXPECT_EQ(GetHandleSize(handle), static_cast<Size>(cut.size() + 1));
    DisposeHandle(handle);
}

TEST_F(PenText, TextRectanglesSurroundTheText)
{
    FontInfo info{};
    GetFontInfo(&info);
    const Rect byBytes = Get_Surrounding_Text_Rect(10, 50, PSTR("Ace"));
    EXPECT_EQ(byBytes.top, 50 - info.ascent);
    EXPECT_EQ(byBytes.bottom, 50 + info.descent);
    EXPECT_EQ(byBytes.right, 10 + StringWidth(PSTR("Ace")));

    Rect out{1, 1, 1, 1};
    EXPECT_EQ(CFString__Get_Text_Rect(nullptr, {0, 0, 100, 100}, out), -1);
    EXPECT_EQ(CFString__Get_Text_Rect(CFSTR(""), {0, 0, 100, 100}, out), 0);
    EXPECT_EQ(out.right, 0);
    EXPECT_EQ(CFString__Get_Text_Rect(CFSTR("a few words that wrap in a narrow box"), {10, 20, 100, 80}, out), noErr);
    EXPECT_EQ(out.top, 10);
    EXPECT_LE(out.right, 80);
    EXPECT_GE(out.bottom - out.top, 3 * Font_Height() - 2);

    const Rect square = Draw_Text_Rotated(PSTR("Up"), 90, Point{150, 100});
    EXPECT_EQ(square.right - square.left, 2 * StringWidth_pStr(PSTR("Up")));
    EXPECT_EQ(square.bottom - square.top, square.right - square.left);
    EXPECT_TRUE(inked({static_cast<SInt16>(150 - StringWidth_pStr(PSTR("Up")) - 2), 100, 150,
                       static_cast<SInt16>(100 + Font_Height())}));
}

// Smoothed text leaves pixels between ink and paper; unsmoothed text only the two colours.
TEST_F(PenText, TextIsSmoothedFromTheSmallestSizeAskedFor)
{
    const struct {
        bool enable;
        SInt16 minimum;
        SInt16 size;
        bool smoothed;
    } cases[] = {{true, 0, 10, true}, {true, 12, 10, false}, {true, 12, 12, true}, {true, 12, 16, true}, {false, 0, 16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enable << " " << c.minimum << " " << c.size);
        const Rect area{0, 0, 60, 300};
        EraseRect(&area);
        SetAntiAliasedTextEnabled(c.enable, c.minimum);
        TextSize(c.size);
        MoveTo(10, 40);
        DrawString(PSTR("Serve and volley"));
        int inked = 0;
        int between = 0;
        for (SInt16 v = area.top; v < area.bottom; ++v)
            for (SInt16 h = area.left; h < area.right; ++h) {
                const UInt16 grey = pixel(window_, h, v).green;
                inked += grey < 0x8000;
                between += grey > 0x1000 && grey < 0xF000;
            }
        EXPECT_GT(inked, 20);
        EXPECT_EQ(between > 0, c.smoothed) << between;
    }
    SetAntiAliasedTextEnabled(true, 0);
}
