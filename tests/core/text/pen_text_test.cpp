#include "core/text/pen_text.h"

#include "core/application_font.h"
#include "core/text/translation.h"
#include "tests/core/host_windows.h"
#include "platform/toolbox/fonts.h"
#include "tests/core/pstring_helpers.h"
#include "platform/toolbox/memory.h"

#include <cmath>
#include <cstring>
#include <set>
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
        std::ignore = SetAntiAliasedTextEnabled(c.enable, c.minimum);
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
    std::ignore = SetAntiAliasedTextEnabled(true, 0);
}

// Font families by name and the application font.

namespace {

CFRef<CFArrayRef> installedFamilies()
{
    return CFRef<CFArrayRef>::adopt(CopyAvailableFontFamilyNames());
}

CFStringRef familyAt(CFArrayRef families, CFIndex i)
{
    return static_cast<CFStringRef>(CFArrayGetValueAtIndex(families, i));
}

CFRef<CFStringRef> systemFamily()
{
    return CFRef<CFStringRef>::adopt(CopyFontFamilyDisplayName(kFontIDSystem));
}

// Keeps the application font and the system font family of the program as they were.
class ApplicationFont : public HostWindows {
protected:
    ~ApplicationFont() override
    {
        FONT__Set_application_font_using_font_name(nullptr);
        FONT__g_PREFERENCE_Font_Type = keptNumber_;
        LMSetSysFontFam(keptSystem_);
        gLANGUAGE = keptLanguage_;
    }

    SInt32 keptNumber_ = FONT__g_PREFERENCE_Font_Type;
    SInt16 keptSystem_ = LMGetSysFontFam();
    SInt32 keptLanguage_ = gLANGUAGE;
};

}  // namespace

TEST_F(ApplicationFont, EveryInstalledFamilyHasItsOwnNumberThatGivesItsNameBack)
{
    const CFRef<CFArrayRef> families = installedFamilies();
    ASSERT_GT(CFArrayGetCount(families.get()), 1);
    std::set<SInt16> numbers;
    for (CFIndex i = 0; i < CFArrayGetCount(families.get()); ++i) {
        const CFStringRef family = familyAt(families.get(), i);
        const SInt16 number = FMGetFontFamilyFromName(family);
        EXPECT_GE(number, 1025) << CFStringToUTF8(family);
        EXPECT_LE(number, 16383) << CFStringToUTF8(family);
        EXPECT_TRUE(numbers.insert(number).second) << CFStringToUTF8(family);
        EXPECT_TRUE(RealFont(number, 12));
        NSString* name = FONT__Get_font_name_for_Carbon_Font_number(number);
        ASSERT_TRUE(name) << number;
        EXPECT_TRUE(CFEqual(name, family)) << number;
    }
    EXPECT_EQ(FONT__Get_font_name_for_Carbon_Font_number(1024), nullptr);
    EXPECT_EQ(FONT__Get_font_name_for_Carbon_Font_number(-5), nullptr);
}

TEST_F(ApplicationFont, AFontExistsByItsFamilyNameInAnyCase)
{
    const std::string installed = CFStringToUTF8(familyAt(installedFamilies().get(), 0));
    std::string shouted = installed;
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const struct {
        std::string name;
        SInt32 exists;
    } cases[] = {{installed, 1}, {shouted, 1}, {"Times", 1}, {"courier", 1}, {"No Such Family Here", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Does_font_exist(test_pstring::PStr(c.name)), c.exists) << c.name;
    EXPECT_EQ(Does_font_exist(static_cast<ConstStr255Param>(nullptr)), 0);
}

TEST_F(ApplicationFont, AnInstalledNameBecomesTheApplicationFontAMissingOneTheSystemFont)
{
    const CFRef<CFArrayRef> families = installedFamilies();
    const CFStringRef installed = familyAt(families.get(), 0);
    EXPECT_EQ(FONT__Set_application_font_using_font_name(installed), 0);
    ASSERT_TRUE(FONT__g_PREFERENCE_font_name_cf);
    EXPECT_TRUE(CFEqual(FONT__g_PREFERENCE_font_name_cf, installed));
    EXPECT_EQ(FONT__g_PREFERENCE_Font_Type, FMGetFontFamilyFromName(installed));

    EXPECT_EQ(FONT__Set_application_font_using_font_name(CFSTR("No Such Family Here")), 0);
    const CFRef<CFStringRef> system = systemFamily();
    ASSERT_TRUE(system);
    ASSERT_TRUE(FONT__g_PREFERENCE_font_name_cf);
    EXPECT_TRUE(CFEqual(FONT__g_PREFERENCE_font_name_cf, system.get()));
    EXPECT_NE(FONT__g_PREFERENCE_Font_Type, 0);
    EXPECT_EQ(FONT__g_PREFERENCE_Font_Type, FMGetFontFamilyFromName(system.get()));

    const SInt32 number = FONT__g_PREFERENCE_Font_Type;
    EXPECT_EQ(FONT__Set_application_font_using_font_name(nullptr), 0);
    EXPECT_EQ(FONT__g_PREFERENCE_font_name_cf, nullptr);
    EXPECT_EQ(FONT__g_PREFERENCE_Font_Type, number);
}

// English names a font that is not installed here: the application font becomes the family that
// the former number 1024 drew with, so interface text keeps its look.
TEST_F(ApplicationFont, EnglishTextDrawsAsWideAsWithTheFormerNumber)
{
    SetPortWindowPort(carbonWindow({100, 100, 300, 500}));
    TextSize(12);
    TextFont(1024);
    const SInt16 former = StringWidth(PSTR("Attack on the left wing 123"));
    ASSERT_GT(former, 0);

    gLANGUAGE = kLanguageEnglish;
    FONT__g_PREFERENCE_Font_Type = 1024;
    Set_LANGUAGE_and_FONT_from_BUNDLE();
    EXPECT_EQ(gLANGUAGE, kLanguageEnglish);
    EXPECT_NE(FONT__g_PREFERENCE_Font_Type, 1024);
    EXPECT_TRUE(CFEqual(FONT__g_PREFERENCE_font_name_cf, systemFamily().get()));
    TextFont(static_cast<SInt16>(FONT__g_PREFERENCE_Font_Type));
    EXPECT_EQ(StringWidth(PSTR("Attack on the left wing 123")), former);
}

TEST_F(ApplicationFont, TheSystemFontDrawsWithTheFamilySetByNameOrNumber)
{
    const CFRef<CFArrayRef> families = installedFamilies();
    const CFIndex last = CFArrayGetCount(families.get()) - 1;
    const CFStringRef byName = familyAt(families.get(), last);
    EXPECT_EQ(Set_System_Font(test_pstring::PStr(CFStringToUTF8(byName))), 0);
    EXPECT_TRUE(CFEqual(systemFamily().get(), byName));

    EXPECT_EQ(Set_System_Font(test_pstring::PStr("No Such Family Here")), -1);
    EXPECT_TRUE(CFEqual(systemFamily().get(), byName));

    const CFStringRef byNumber = familyAt(families.get(), 0);
    EXPECT_EQ(Set_System_Font(FMGetFontFamilyFromName(byNumber)), 0);
    EXPECT_TRUE(CFEqual(systemFamily().get(), byNumber));
    EXPECT_EQ(Set_System_Font(static_cast<SInt16>(1024)), -1);
    EXPECT_TRUE(CFEqual(systemFamily().get(), byNumber));
    EXPECT_EQ(Set_System_Fonts(), 0);
}
