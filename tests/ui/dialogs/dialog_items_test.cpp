#include "ui/dialogs/dialog_items.h"

#include "core/text/translation.h"
#include "tests/ui/fake_windows.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/date.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <tuple>

namespace {

enum : SInt16 { kOK = 1, kCancel, kFirstCheck, kSecondCheck, kRadio, kCaption, kField, kPicture };

Dialog_Description testDescription()
{
    return Dialog_Description{u"Row options",
                              Rect{100, 100, 300, 400},
                              {
                                  {kButtonDialogItem, Rect{160, 220, 180, 290}, u"OK"},
                                  {kButtonDialogItem, Rect{160, 130, 180, 200}, u"Cancel"},
                                  {kCheckBoxDialogItem, Rect{10, 10, 30, 150}, u"Keep labels"},
                                  {kCheckBoxDialogItem, Rect{40, 10, 60, 150}, u"Keep notes"},
                                  {kRadioButtonDialogItem, Rect{70, 10, 90, 150}, u"At the end"},
                                  {kStaticTextDialogItem | kItemDisableBit, Rect{100, 10, 116, 150}, u"Name:"},
                                  {kEditTextDialogItem, Rect{100, 160, 120, 290}, u"Attack"},
                                  {kUserDialogItem, Rect{130, 10, 150, 150}, u""},
                              }};
}

std::string stringOf(DialogRef dialog, SInt16 item)
{
    Str255 text;
    Get_String_From_Dialog(dialog, item, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

const unsigned char* bytes(const char* text)
{
    static Str255 buffer;
    buffer[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(buffer + 1, text, buffer[0]);
    return buffer;
}

class DialogItems : public FakeWindows {
protected:
    std::unique_ptr<DialogRecord> dialog_ = std::make_unique<DialogRecord>(testDescription());
    DialogRef d = dialog_.get();
};

TEST_F(DialogItems, TextsAreSetOnlyWhenTheyDiffer)
{
    EXPECT_EQ(stringOf(d, kField), "Attack");
    EXPECT_EQ(Put_String_in_Dialog(d, kField, bytes("Attack")), 0);
    EXPECT_EQ(Put_String_in_Dialog(d, kField, bytes("attack")), 1) << "case counts";
    EXPECT_EQ(stringOf(d, kField), "attack");
    EXPECT_EQ(Put_String_in_Dialog(d, kField, bytes("attack"), 1), 1) << "forced";

    EXPECT_EQ(Put_Double_In_Dialog(d, kField, 2.50, 3), 1);
    EXPECT_EQ(stringOf(d, kField), "2.5");
    EXPECT_EQ(Put_Double_In_Dialog(d, kField, 2.50, 3), 0);
    double value = 0;
    Get_Double_From_Dialog(d, kField, &value);
    EXPECT_DOUBLE_EQ(value, 2.5);

    // Items without text: buttons, user items, numbers out of range, no dialog.
    Str255 out;
    for (SInt16 item : {SInt16(kOK), SInt16(kPicture), SInt16(0), SInt16(99)}) {
        EXPECT_EQ(Get_String_From_Dialog(d, item, out), -1) << item;
        EXPECT_EQ(out[0], 0) << item;
        EXPECT_EQ(Put_String_in_Dialog(d, item, bytes("x")), 0) << item;
    }
    EXPECT_EQ(Get_String_From_Dialog(nullptr, kField, out), -1);

    CFStringRef text = nullptr;
    Dialog__Get_CFString(d, kCaption, &text);
    EXPECT_TRUE(CFEqual(text, CFSTR("Name:")));
    CFRelease(text);
    EXPECT_EQ(Dialog__Put_CFString(d, kField, nullptr), -1);
    EXPECT_EQ(Dialog__Put_CFString(d, kField, CFSTR("Defence")), 0);
    EXPECT_EQ(stringOf(d, kField), "Defence");
}

TEST_F(DialogItems, ButtonValuesAndDimming)
{
    for (SInt16 item : {SInt16(kFirstCheck), SInt16(kSecondCheck), SInt16(kRadio)})
        Turn_On_Button(d, item);
    Turn_Off_Buttons(d, 5, 4);
    EXPECT_EQ(Is_Button_On(d, kRadio), 1) << "last below first changes nothing";
    Turn_Off_Buttons(d, 3, 5);
    for (SInt16 item : {SInt16(kFirstCheck), SInt16(kSecondCheck), SInt16(kRadio)})
        EXPECT_EQ(Get_Button_State_Dialog(d, item), 0) << item;
    Toggle_Button(d, kFirstCheck);
    EXPECT_EQ(Get_Button_State_Dialog(d, kFirstCheck), 1);
    EXPECT_EQ(Get_Button_State_Dialog(nullptr, kFirstCheck), 0);
    EXPECT_EQ(Get_Button_State_Dialog(d, 0), 0);

    struct Case {
        SInt16 item;
        SInt32 dimmedAfter;
    };
    for (const Case& c : {Case{kOK, 1}, Case{kFirstCheck, 1}, Case{kCaption, 0}, Case{kField, 0}, Case{kPicture, 1}}) {
        Dim_Button_Dialog(d, c.item);
        EXPECT_EQ(Is_Dialog_Item_Dimmed(d, c.item), c.dimmedAfter) << c.item;
        UnDim_Button_Dialog(d, c.item);
    }
    EXPECT_EQ(Is_Dialog_Item_Dimmed(d, kOK), 0);
    EXPECT_EQ(Flash_Button(d, kOK), 0);
    EXPECT_EQ(Is_Dialog_Item_Dimmed(d, kOK), 0);
    EXPECT_EQ(Flash_Button(d, kFirstCheck), 1);
}

TEST_F(DialogItems, FontsFollowTheLanguageAndTextSizesStayWithinBounds)
{
    const SInt32 language = gLANGUAGE;
    gLANGUAGE = kLanguageEnglish;
    EXPECT_EQ(Dialog_Font_for_Language(12), kDialogSystemFont);
    EXPECT_EQ(Dialog_Font_for_Language(10), kDialogApplicationFont);
    gLANGUAGE = kLanguageJapanese;
    EXPECT_EQ(Dialog_Font_for_Language(12), FONT__g_PREFERENCE_Font_Type);
    gLANGUAGE = language;

    for (auto [size, clamped] : {std::pair<SInt16, SInt16>{4, 6}, {60, 48}, {12, 12}}) {
        Set_Font_Size_For_all_Dialog_TEXT_Items(d, 0, size);
        EXPECT_EQ(d->text_size, clamped) << size;
    }
    EXPECT_EQ(Set_Dialog_Item_To_Font(d, 99, 0, 12), -1);
    EXPECT_EQ(Set_Dialog_Buttons_To_Font(nullptr, 0, 12), -1);
}

TEST_F(DialogItems, PushButtonsGrowEvenlyToFitTheirTitles)
{
    const CGTextStyle style{12, false, false};
    const auto needed = static_cast<SInt32>(CGTextMeasure(CFSTR("OK"), style).width + CGTextMeasure(CFSTR("000"), style).width);
    for (auto [shortfall, grown] : {std::pair<SInt32, SInt32>{10, 5}, {9, 4}, {0, 0}}) {
        const Rect narrow{160, 220, 180, static_cast<SInt16>(220 + needed - shortfall)};
        d->setItemRect(kOK, narrow);
        Set_Editable_and_button_control_To_best_Rect(d, kOK);
        const Rect fitted = Get_Dialog_Item_Rect(d, kOK);
        EXPECT_EQ(fitted.left, narrow.left - grown) << shortfall;
        EXPECT_EQ(fitted.right, narrow.right + grown) << shortfall;
    }
    const Rect none = Get_Dialog_Item_Rect(d, 99);
    EXPECT_EQ(none.right - none.left, 0);

    // Cancel is moved left of OK, keeping a gap of 8.
    d->setItemRect(kCancel, Rect{160, 150, 180, 230});
    Move_button_B_to_left_of_button_A(d, kOK, kCancel, 8);
    EXPECT_EQ(Get_Dialog_Item_Rect(d, kCancel).right, Get_Dialog_Item_Rect(d, kOK).left - 8);
    EXPECT_EQ(Get_Dialog_Item_Rect(d, kCancel).right - Get_Dialog_Item_Rect(d, kCancel).left, 80);
}

TEST_F(DialogItems, AClickFindsTheFirstActiveItemUnderIt)
{
    d->setItemRect(kCancel, Rect{160, 220, 180, 290});   // under OK
    const Point onBoth{170, 250};
    EXPECT_EQ(FindDialogItem_my(d, onBoth), kOK - 1);
    Dim_Button_Dialog(d, kOK);
    EXPECT_EQ(FindDialogItem_my(d, onBoth), kCancel - 1) << "an inactive button is passed over";
    EXPECT_EQ(FindDialogItem_my(d, Point{140, 100}), -1) << "the user item has no control";
    EXPECT_EQ(FindDialogItem_my(nullptr, onBoth), -1);
}

TEST_F(DialogItems, APopupOverAnItemReportsItsChoiceOnce)
{
    NSPopUpButton* popup = nullptr;
    NSMenu* menu = nullptr;
    EXPECT_EQ(Initialise_PopUp_Dialog_Menu(d, 2101, 99, CFSTR("Position"), &popup, &menu), -1);
    ASSERT_EQ(Initialise_PopUp_Dialog_Menu(d, 2101, kPicture, CFSTR("Position"), &popup, &menu), 0);
    EXPECT_TRUE(popup->isHidden());
    EXPECT_EQ(menu, popup->menu());
    popup->setHidden(false);
    popup->addItemWithTitle(CFSTR("Defender"));
    popup->addItemWithTitle(CFSTR("Forward"));
    popup->selectItemAtIndex(1);

    SInt32 choice = -1;
    EXPECT_EQ(Handle_PopUp_Menu_Control(d, popup, &choice), 0) << "not used yet";
    EXPECT_EQ(choice, 0);
    popup->performClick();
    EXPECT_EQ(d->takeItemHit(), kPicture);
    EXPECT_EQ(Handle_PopUp_Menu_Control(d, popup, &choice), 1);
    EXPECT_EQ(choice, (2101 << 16) | 2);
    EXPECT_EQ(Handle_PopUp_Menu_Control(d, popup), 0) << "each use answers once";
    EXPECT_EQ(Handle_PopUp_Menu_Control(nullptr, popup), 0);
}

TEST(DialogErrorStrings, StatusesGiveThePlatformsNames)
{
    struct Case {
        OSStatus code;
        const char* name;
    };
    for (const Case& c : {Case{0, ""}, Case{4, ""}, Case{-4, ""}, Case{-43, "fnfErr"}, Case{-2048, "noMovieFound"},
                          Case{-31999, ""}}) {
        Str255 out = "\x01x";
        EXPECT_EQ(Get_Error_String(c.code, out), 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out + 1), out[0]), c.name) << c.code;
    }
}

// A clock control's time is taken on today's date, whatever the machine's time zone says of it.
TEST(ClockControls, ReadTheTimeOfDayTodayAsSecondsSince1904)
{
    const auto field = CFRef<NSTextField*>::adopt(new NSTextField(NSMakeRect(0, 0, 100, 20)));
    const auto since1970 = [](SInt64 since1904) {
        return static_cast<std::time_t>(since1904 - static_cast<SInt64>(kCFAbsoluteTimeIntervalSince1904) +
                                        static_cast<SInt64>(kCFAbsoluteTimeIntervalSince1970));
    };
    const std::time_t now = since1970(static_cast<SInt64>(CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1904));
    std::tm today{};
    localtime_r(&now, &today);
    struct Case {
        const char* text;
        int hour, minute, second;
    };
    for (const Case& c : {Case{"00:00:00", 0, 0, 0}, Case{"09:05:07", 9, 5, 7}, Case{"7:30", 7, 30, 0},
                          Case{"23:59:59", 23, 59, 59}}) {
        field->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.text)).get());
        const SInt64 seconds = Get_Seconds_From_Controller(field.get());
        EXPECT_EQ(Get_Seconds_From_Controller_v2(field.get()), static_cast<double>(seconds)) << c.text;
        const std::time_t read = since1970(seconds);
        std::tm local{};
        localtime_r(&read, &local);
        EXPECT_EQ(std::tuple(local.tm_year, local.tm_yday, local.tm_hour, local.tm_min, local.tm_sec),
                  std::tuple(today.tm_year, today.tm_yday, c.hour, c.minute, c.second)) << c.text;
    }
    for (const char* shown : {"", "24:00:00", "12:60:00", "noon", "12:00:00x"}) {
        field->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(shown)).get());
        EXPECT_EQ(Get_Seconds_From_Controller(field.get()), -1) << shown;
        EXPECT_EQ(Get_Seconds_From_Controller_v2(field.get()), -1.0) << shown;
    }
    EXPECT_EQ(Get_Seconds_From_Controller(nullptr), -1);
}

TEST_F(DialogItems, AnEnglishDialogKeepsItsTexts)
{
    const SInt32 language = gLANGUAGE;
    gLANGUAGE = kLanguageEnglish;
    Do_Standard_Dialog_Translations_and_Language_SetUp(d, 1, 12);
    gLANGUAGE = language;
    EXPECT_TRUE(CFEqual(d->window->title(), CFSTR("Row options")));
    EXPECT_EQ(stringOf(d, kCaption), "Name:");
    EXPECT_TRUE(d->window->isVisible());
    EXPECT_EQ(d->default_item, kOK);
}

}  // namespace
