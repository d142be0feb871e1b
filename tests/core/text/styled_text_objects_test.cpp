// The plain functions on styled text objects: texts in and out, characters, the selection, styles
// and colours by range and for appended text, and output texts with their separator bar.
#include "core/text/styled_text_objects.h"

#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StyledTextFunctions : public testing::Test {
protected:
    StyledTextFunctions() { std::ignore = TXNCreateObject_(0, &object_); }
    ~StyledTextFunctions() override { TXNDeleteObject_(object_); }

    static CFStringRef newString(const std::u16string& units)
    {
        return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(units.data()),
                                            static_cast<CFIndex>(units.size()));
    }

    std::string text() const
    {
        const auto string = CFRef<CFStringRef>::adopt(Get_CFString_from_TXNObject(object_));
        return CFStringToUTF8(string.get());
    }

    TXNObject object_ = nullptr;
};

TEST_F(StyledTextFunctions, TextsGoInAndComeOutInEveryForm)
{
    EXPECT_EQ(Copy_CFStringRef_to_TXNObject(CFSTR("Goal"), object_), 0);
    EXPECT_EQ(Copy_CFStringRef_to_TXNObject(CFSTR(""), object_), -3);
    EXPECT_EQ(text(), "Goal") << "an empty string leaves the text";
    EXPECT_EQ(Copy_CFStringRef_to_TXNObject(nullptr, object_), -2);
    EXPECT_EQ(Copy_CFStringRef_to_TXNObject(CFSTR("x"), nullptr), -1);

    EXPECT_EQ(TXN_Set_Object_to_pStr(object_, PSTR("12.5")), 0);
    EXPECT_DOUBLE_EQ(Get_double_from_TXNObject(object_), 12.5);
    Str255 out{};
    EXPECT_EQ(Get_pStr_from_TXNObject(object_, out), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out + 1), out[0]), "12.5");
    EXPECT_EQ(Get_pStr_from_TXNObject(nullptr, out), -1);
    EXPECT_EQ(out[0], 0);

    TXN_Print_Separator(object_);
    const auto whole = CFRef<CFStringRef>::adopt(Copy_TXNObject_to_CFStringRef(object_));
    EXPECT_EQ(CFStringToUTF8(whole.get()), "12.5 ") << "the picture read as a space";
    EXPECT_EQ(Copy_TXNObject_to_CFStringRef(nullptr), nullptr);
    for (const auto& [start, end] : {std::pair{2L, 2L}, std::pair{2L, 1L}}) {
        const auto rest = CFRef<CFStringRef>::adopt(Get_CFString_from_TXNObject_v2(object_, start, end, nullptr));
        EXPECT_EQ(CFStringToUTF8(rest.get()), ".5 ") << start << ".." << end << ": from the start to the end of the text";
    }
    TXN_Set_Object_to_pStr(object_, PSTR("12.5"));

    EXPECT_EQ(TXN_Get_Char(object_, 3), u'5');
    EXPECT_EQ(TXN_Get_Char(object_, 4), 0) << "past the last character";
    TXN_Delete_Char(object_, 4);
    EXPECT_EQ(text(), "12.5");
    TXN_Delete_Char(object_, 3);
    EXPECT_EQ(text(), "12.");
    TXN_Clear_Object_Safely(object_);
    EXPECT_TRUE(TXNIsEmpty(object_));
    EXPECT_EQ(Get_double_from_TXNObject(object_), 0);
}

TEST_F(StyledTextFunctions, TheSelectionIsReadAndReplaced)
{
    Copy_CFStringRef_to_TXNObject(CFSTR("Home v Away"), object_);
    EXPECT_EQ(TXN_Copy_selected_text_as_CFString(object_), nullptr) << "the selection is empty at the end";
    TXNSetSelection(object_, 5, 6);
    const auto selected = CFRef<CFStringRef>::adopt(TXN_Copy_selected_text_as_CFString(object_));
    EXPECT_EQ(CFStringToUTF8(selected.get()), "v");
    EXPECT_EQ(TXN_Set_Object_Selection_to_pStr(object_, PSTR("against")), 0);
    EXPECT_EQ(text(), "Home against Away");
    long start = -1, end = -1;
    TXN_Get_selection_Range(object_, &start, &end);
    EXPECT_EQ(start, 12);
    EXPECT_EQ(end, 12);

    OSStatus error = 1;
    const auto part = CFRef<CFStringRef>::adopt(Get_CFString_from_TXNObject(object_, 0, 4, &error));
    EXPECT_EQ(CFStringToUTF8(part.get()), "Home");
    EXPECT_EQ(error, noErr);
}

TEST_F(StyledTextFunctions, StylesAndColoursByRangeAndForAppendedText)
{
    Copy_CFStringRef_to_TXNObject(CFSTR("Pass Shot"), object_);
    EXPECT_EQ(TXN_Set_Text_Style(object_, kTXNStyleBold, 5, 99), 0);
    EXPECT_EQ(TXN_Get_First_Style_in_Range(object_, 5, 9), kTXNStyleBold);
    EXPECT_EQ(TXN_Get_First_Style_in_Range(object_, 0, 4), 0);
    EXPECT_EQ(TXN_Contains_style(object_, kTXNStyleBold), 1);
    EXPECT_EQ(TXN_Contains_style(object_, kTXNStyleItalic), 0);

    const RGBColor red{65535, 0, 0};
    TXN_Set_Text_Colour(object_, red, 2, 1000);
    const TXNRangeStyle& coloured = TXNRangeStyles(object_).back();
    EXPECT_EQ(coloured.start, 2);
    EXPECT_EQ(coloured.end, 9) << "coloured up to the end of the text";

    TXN_Set_Text_Style(object_, kTXNStyleItalic | kTXNStyleUnderline);
    TXN_Set_Text_Colour(object_, red);
    TXN_Print(object_, CFSTR(" Goal"));
    EXPECT_EQ(text(), "Pass Shot Goal");
    EXPECT_EQ(TXN_Get_First_Style_in_Range(object_, 10, 14), kTXNStyleItalic | kTXNStyleUnderline);
    const TXNRangeStyle& appended = TXNRangeStyles(object_).back();
    EXPECT_TRUE(appended.coloured);
    EXPECT_EQ(appended.start, 9);
}

TEST_F(StyledTextFunctions, OutputTextsEndWithASeparatorBar)
{
    EXPECT_EQ(TXN_Print(object_, PSTR("Shots: ")), 0);
    EXPECT_EQ(TXN_Print(object_, SInt32{12}), 0);
    EXPECT_EQ(TXN_Print(object_, CFSTR("")), -3);
    EXPECT_EQ(TXN_Print(nullptr, CFSTR("x")), -1);
    TXN_FinishUp_OUTPUT(object_);
    const std::u16string expected = u"Shots: 12\r " + std::u16string(1, kTXNPictureCharacter);
    EXPECT_EQ(TXNText(object_), expected);
    const std::vector<CGImageRef> pictures = TXNPictures(object_);
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_NE(pictures[0], nullptr);
    EXPECT_EQ(CGImageGetWidth(pictures[0]), 2000u);
    EXPECT_EQ(CGImageGetHeight(pictures[0]), 5u);
    EXPECT_EQ(TXN_ALLOWED_Data_Type(0x50494354), 1);
    EXPECT_EQ(TXN_ALLOWED_Data_Type(0x6A706567), 0);
}

TEST_F(StyledTextFunctions, FocusFollowsTheWantedStateAndANullObjectIsIgnored)
{
    for (const bool focused : {true, true, false, false, true}) {
        EXPECT_EQ(TXNFocus_(object_, focused), 0);
        EXPECT_EQ(Is_TXNObject_Focused(object_), focused ? 1 : 0);
    }
    EXPECT_EQ(TXNFocus_(nullptr, true), 0);
    EXPECT_EQ(Is_TXNObject_Focused(nullptr), 0);
}

TEST_F(StyledTextFunctions, EmptyLinesGoAndTheirStylesMoveWithTheText)
{
    const struct {
        std::u16string text;
        std::u16string kept;
    } cases[] = {
        {u"\r", u"\r"},
        {u"a\r\r\rb", u"a\rb"},
        {u"\rx", u"x"},
        {u"\r\rx", u"\rx"},
        {u"x\r\r", u"x"},
        {u"Pass\n\nShot\r\n", u"Pass\nShot"},
        {u"Pass\rShot", u"Pass\rShot"},
    };
    for (const auto& c : cases) {
        TXNSetTextUTF16(object_, c.text);
        EXPECT_EQ(TXN_Delete_Zero_Length_Lines(object_), 0);
        EXPECT_EQ(TXNText(object_), c.kept) << CFStringToUTF8(CFRef<CFStringRef>::adopt(newString(c.text)).get());
    }
    TXNSetTextUTF16(object_, u"\r\rGoal");
    TXN_Set_Text_Style(object_, kTXNStyleBold, 2, 6);
    TXN_Delete_Zero_Length_Lines(object_);
    EXPECT_EQ(TXN_Get_First_Style_in_Range(object_, 1, 5), kTXNStyleBold) << "the bold word moved back with its text";
    EXPECT_EQ(TXN_Delete_Zero_Length_Lines(nullptr), 0);
}

TEST_F(StyledTextFunctions, WordsAreRunsBetweenSpacesAndControlCharacters)
{
    const struct {
        std::u16string text;
        SInt32 words;
    } cases[] = {
        {u"", 0}, {u"   ", 0}, {u"\t\r\n", 0}, {u"  goal   kick  ", 2}, {u"d\u00e9fense", 1}, {u"a\rb\tc\vd", 4},
        {u"a,b", 1},
    };
    for (const auto& c : cases) {
        TXNSetTextUTF16(object_, c.text);
        EXPECT_EQ(TXN_Count_Words(object_), c.words) << c.words;
    }
    EXPECT_EQ(TXN_Count_Words(static_cast<TXNObject>(nullptr)), 0);
}

TEST_F(StyledTextFunctions, SpellCheckingSwitchesItsFourCommandsAndLeavesTheOthers)
{
    constexpr TXNCommandEventSupportOptions kFour = kTXNSupportSpellCheckCommandProcessing |
                                                    kTXNSupportSpellCheckCommandUpdating |
                                                    kTXNSupportFontCommandProcessing | kTXNSupportFontCommandUpdating;
    constexpr TXNCommandEventSupportOptions kOther = 1u << 9;
    TXNCommandEventSupportOptions made = 0;
    ASSERT_EQ(TXNGetCommandEventSupport(object_, &made), noErr);
    ASSERT_EQ(TXNSetCommandEventSupport(object_, made | kOther), noErr);
    EXPECT_EQ(TXN_Spelling_turn_on_off(object_, true), 0);
    TXNCommandEventSupportOptions options = 0;
    std::ignore = TXNGetCommandEventSupport(object_, &options);
    EXPECT_EQ(options, made | kOther | kFour);
    EXPECT_EQ(TXN_Spelling_turn_on_off(object_, false), 0);
    std::ignore = TXNGetCommandEventSupport(object_, &options);
    EXPECT_EQ(options, (made | kOther) & ~kFour);
    EXPECT_EQ(TXN_Spelling_turn_on_off(object_, true), 0);
    std::ignore = TXNGetCommandEventSupport(object_, &options);
    EXPECT_EQ(options, made | kOther | kFour);
    EXPECT_EQ(TXN_Spelling_turn_on_off(nullptr, true), 0);
}

// Drawn without a context, an object paints into the context attached to it, and nowhere once
// detached; attaching takes the focus away.
TEST_F(StyledTextFunctions, AnAttachedContextTakesTheDrawsGivenNone)
{
    CGContextRef page = CGBitmapContextCreate(20, 10);
    ASSERT_NE(page, nullptr);
    const auto alphaAt = [page](std::size_t x, std::size_t y) {
        const auto image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(page));
        const auto data = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image.get()));
        return CFDataGetBytePtr(data.get())[(y * 20 + x) * 4 + 3];
    };
    EXPECT_EQ(TXNAttachObjectTo__CGContextRef(object_, nullptr), -1);
    EXPECT_EQ(TXNAttachObjectTo__CGContextRef(nullptr, page), -2);
    TXNDrawObject(object_, nullptr, CGRectMake(0, 0, 10, 10));
    EXPECT_EQ(alphaAt(5, 5), 0) << "drawn without any context";

    TXNFocus_(object_, true);
    EXPECT_EQ(TXNAttachObjectTo__CGContextRef(object_, page), 0);
    EXPECT_EQ(Is_TXNObject_Focused(object_), 0);
    TXNDrawObject(object_, nullptr, CGRectMake(0, 0, 10, 10));
    EXPECT_EQ(alphaAt(5, 5), 255);
    EXPECT_EQ(alphaAt(15, 5), 0) << "drawn outside its box";

    TXNSetDrawingContext(object_, nullptr);
    TXNDrawObject(object_, nullptr, CGRectMake(10, 0, 10, 10));
    EXPECT_EQ(alphaAt(15, 5), 0) << "drawn after it was detached";
    CGContextRelease(page);
}

TEST(StyledTextSingleLine, ObjectsAreRefusedPastTheLiveLimit)
{
    const long live = TXNLiveObjectCount();
    TXNSetLiveObjectLimit(live + 3);
    std::vector<TXNObject> made;
    for (long tries = 0; tries <= 3; ++tries) {
        TXNObject object = TXN_Create_Simple_Single_Line_Object(nullptr, CGRectMake(10, 10, 100, 20), 2);
        if (!object)
            break;
        made.push_back(object);
    }
    EXPECT_EQ(TXNLiveObjectCount(), live + 3);
    EXPECT_EQ(TXN_Create_Simple_Single_Line_Object(nullptr, CGRectMake(10, 10, 100, 20), 2), nullptr);
    TXNDeleteObject_(made.back());
    made.pop_back();
    TXNObject again = TXN_Create_Simple_Single_Line_Object(nullptr, CGRectMake(10, 10, 100, 20), 2);
    ASSERT_NE(again, nullptr);
    const Rect view = TXNGetViewRect(again);
    EXPECT_EQ(view.left, 14);
    EXPECT_EQ(view.top, 12);
    made.push_back(again);
    TXNSetLiveObjectLimit(0);
    for (TXNObject object : made)
        TXNDeleteObject_(object);
    EXPECT_EQ(TXNLiveObjectCount(), live);
}

}  // namespace

// A focused object stays in its window; a new object takes the font set on its empty text for the
// text that comes; a range's end is limited to the text; copies keep their fonts.
TEST_F(StyledTextFunctions, AttachingToAWindowAndSettingTheFont)
{
    int first = 0, second = 0;
    const auto w1 = reinterpret_cast<WindowRef>(&first);
    const auto w2 = reinterpret_cast<WindowRef>(&second);
    EXPECT_EQ(TXNAttachObjectToWindowRef_(nullptr, w1), -1);
    EXPECT_EQ(TXNAttachObjectToWindowRef_(object_, w1), 0);
    EXPECT_EQ(TXNGetWindow(object_), w1);
    EXPECT_EQ(TXNAttachObjectToWindowRef_(object_, w1), 0) << "already there";
    TXNSetFocus(object_, true);
    EXPECT_EQ(TXNAttachObjectToWindowRef_(object_, w2), -2);
    EXPECT_EQ(TXNGetWindow(object_), w1) << "a focused object is not moved";
    TXNSetFocus(object_, false);
    EXPECT_EQ(TXNAttachObjectToWindowRef_(object_, nullptr), 0);
    EXPECT_EQ(TXNGetWindow(object_), nullptr) << "detached";

    EXPECT_EQ(TXN_Set_Text_Font(nullptr, kFontIDCourier, 0, 0), -1);
    EXPECT_EQ(TXN_Set_Text_Font(object_, kFontIDCourier, 0, 0), 0);
    TXN_Print(object_, CFSTR("iiiiiiii"));
    EXPECT_EQ(TXNGetFontFamily(object_), kFontIDCourier) << "the text to come takes the font";
    EXPECT_TRUE(TXNRangeStyles(object_).empty());

    EXPECT_EQ(TXN_Set_Text_Font(object_, kFontIDTimes, 2, 100), 0);
    ASSERT_EQ(TXNRangeStyles(object_).size(), 1u);
    EXPECT_EQ(TXNRangeStyles(object_)[0].fontFamily, kFontIDTimes);
    EXPECT_EQ(TXNRangeStyles(object_)[0].start, 2);
    EXPECT_EQ(TXNRangeStyles(object_)[0].end, 8) << "the end limited to the text";

    // The whole text takes the font over the ranges' fonts, and so does the text added later.
    EXPECT_EQ(TXN_Set_Text_Font(object_, kFontIDMonaco, 0, -1), 0);
    EXPECT_TRUE(TXNRangeStyles(object_).empty());
    TXN_Print(object_, CFSTR("ii"));
    EXPECT_EQ(TXNGetFontFamily(object_), kFontIDMonaco);
    EXPECT_TRUE(TXNRangeStyles(object_).empty());

    // A copy keeps the font of its text: a range where the fonts differ, none where they agree.
    TXNObject other = nullptr;
    ASSERT_EQ(TXNCreateObject_(0, &other), noErr);
    TXN_Copy_Objects(object_, other);
    ASSERT_EQ(TXNRangeStyles(other).size(), 1u);
    EXPECT_EQ(TXNRangeStyles(other)[0].fontFamily, kFontIDMonaco);
    TXN_Copy_Objects(other, object_);
    EXPECT_TRUE(TXNRangeStyles(object_).empty());
    TXNDeleteObject_(other);
}
