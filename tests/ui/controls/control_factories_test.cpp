#include "ui/controls/control_factories.h"

#include "core/window_types.h"
#include "tests/ui/fake_windows.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"
#include "ui/dialogs/custom_dialog_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr SInt16 kSize = 12;

SInt32 width(CFStringRef text)
{
    return static_cast<SInt32>(CGTextMeasure(text, CGTextStyle{kSize, false, false}).width);
}

std::string text(const NSTextField* field)
{
    char bytes[256] = {0};
    CFStringGetCString(field->stringValue(), bytes, sizeof bytes, kCFStringEncodingUTF8);
    return bytes;
}

class ControlFactories : public FakeWindows {
protected:
    ControlFactories() { NSWindow_setContentView(window_, content_); }
    ~ControlFactories() override { content_->release(); }

    NSWindow* window_ = cocoa(0);
    NSView* content_ = new NSView(NSMakeRect(0, 0, 300, 200));
};

TEST_F(ControlFactories, ControlsWidenToTheirTitlesAsEachKindNeeds)
{
    const SInt32 radioNeeded = static_cast<SInt32>(CGTextMeasure(CFSTR("Ab"), CGTextStyle{kSize, false, false}).width +
                                                   CGTextMeasure(CFSTR(".."), CGTextStyle{kSize, false, false}).width + 30);
    Rect narrowRadio{10, 10, 30, 30};
    ASSERT_NE(CONTROL__Create_RADIOBUTTON_Control(window_, narrowRadio, CFSTR("Ab"), kSize), nullptr);
    EXPECT_EQ(narrowRadio.right - narrowRadio.left, radioNeeded);
    Rect wideRadio{10, 10, 30, 400};
    CONTROL__Create_RADIOBUTTON_Control(window_, wideRadio, CFSTR("Ab"), kSize);
    EXPECT_EQ(wideRadio.right, 400);

    Rect emptyCheck{40, 10, 60, 20};
    NSButton* check = CONTROL__Create_CHECKBOX_Control(window_, emptyCheck, CFSTR(""), 1, true, 0, kSize);
    EXPECT_EQ(emptyCheck.right, 20);
    EXPECT_EQ(check->state(), NSControlStateValueOn);
    EXPECT_EQ(check->tag(), 0) << "check boxes keep their state when their window goes behind";

    const SInt32 pushNeeded = static_cast<SInt32>((CGTextMeasure(CFSTR("Continue"), CGTextStyle{kSize, false, false}).width +
                                                   CGTextMeasure(CFSTR("00"), CGTextStyle{kSize, false, false}).width) *
                                                  1.2);
    Rect push{70, 100, 90, static_cast<SInt16>(100 + pushNeeded - 11)};
    NSButton* button = CONTROL__Create_PUSHBUTTON_Control(window_, push, CFSTR("Continue"), true, kSize);
    EXPECT_EQ(push.left, 95);
    EXPECT_EQ(push.right, 100 + pushNeeded - 11 + 5);
    EXPECT_EQ(button->tag(), kControlReferenceValue);
    EXPECT_EQ(std::u16string(u"\r").size(), static_cast<size_t>(CFStringGetLength(button->keyEquivalent())));
    // The button's frame follows the rectangle, measured from the top of the content.
    EXPECT_EQ(button->frame().origin.x, push.left);
    EXPECT_EQ(button->frame().origin.y, 200 - push.bottom);
}

TEST_F(ControlFactories, TheSizingSwitchServesOneVariationButton)
{
    const SInt32 needed = width(CFSTR("Go")) + width(CFSTR("0000"));
    g_CONTROL__dont_size_next_variation_button = true;
    Rect kept{10, 10, 30, 12};
    CONTROL__Create_PUSHBUTTON_Control_Variation(window_, kept, CFSTR("Go"), false, kSize, 0);
    EXPECT_EQ(kept.right - kept.left, 2);
    EXPECT_FALSE(g_CONTROL__dont_size_next_variation_button);
    Rect sized{10, 10, 30, 12};
    CONTROL__Create_PUSHBUTTON_Control_Variation(window_, sized, CFSTR("Go"), false, kSize, 0);
    EXPECT_GE(sized.right - sized.left, needed - 1);
}

TEST_F(ControlFactories, PopupsTakeSuccessiveMenuIDsAndTheirMenus)
{
    Rect rect{10, 10, 30, 200};
    NSMenu* first = nullptr;
    NSMenu* second = nullptr;
    NSPopUpButton* one = CONTROL__Create_POPUPMENU_Control_v2(window_, rect, CFSTR("One"), true, 0, kSize, &first);
    NSPopUpButton* two = CONTROL__Create_POPUPMENU_Control_v2(window_, rect, CFSTR("Two"), true, 0, kSize, &second);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(CONTROL__Get_Popup_Menu_ID(two), CONTROL__Get_Popup_Menu_ID(one) + 1);
    EXPECT_GT(CONTROL__Get_Popup_Menu_ID(one), kFirstPopupMenuID);
    EXPECT_EQ(first, one->menu());
    EXPECT_NE(first, second);

    NSMenu* none = first;
    EXPECT_EQ(CONTROL__Create_POPUPMENU_Control_v2(window_, rect, nullptr, true, 0, kSize, &none), nullptr);
    EXPECT_EQ(none, nullptr);

    two->addItemWithTitle(CFSTR("Pass"));
    two->addItemWithTitle(CFSTR("Shot"));
    two->selectItemAtIndex(1);
    Str255 chosen;
    Get_Control_Menu_Item_Text(two, chosen);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chosen + 1), chosen[0]), "Shot");
    Get_Control_Menu_Item_Text(nullptr, chosen);
    EXPECT_EQ(chosen[0], 0);
}

TEST_F(ControlFactories, TextFieldsReadAndWriteTextsAndNumbers)
{
    NSTextField* field = CONTROL__Create_TEXTEDIT_Control(window_, Rect{10, 10, 30, 200}, CFSTR("7"), kSize);
    ASSERT_NE(field, nullptr);

    struct Case {
        const char* before;
        SInt32 places;
        const char* after;
    };
    for (const Case& c : {Case{"7", 3, "007"}, Case{"1234", 3, "1234"}, Case{"", 2, "00"}}) {
        const CFRef<CFStringRef> before =
            CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, c.before, kCFStringEncodingUTF8));
        CONTROL__Set_cfString_TEXTEDIT_Control(field, before.get());
        CONTROL__TEXTEDIT__Padd_with_zeros_at_START_to_at_least_nu_Places(field, c.places);
        EXPECT_EQ(text(field), c.after) << c.before;
    }

    CONTROL__Set_double_TEXTEDIT_Control(field, 2.5, 2);
    EXPECT_EQ(text(field), "2.50");
    EXPECT_DOUBLE_EQ(CONTROL__Get_Double_from_TEXTEDIT_Control__804(field), 2.5);
    EXPECT_EQ(CONTROL__Get_Length_of_text_control_Text__804(field), 4);
    CONTROL__Set_cfString_TEXTEDIT_Control(field, CFSTR("-1.25"));
    EXPECT_DOUBLE_EQ(CONTROL__Get_Double_from_TEXTEDIT_Control__804(field), -1.25);
    CONTROL__Set_cfString_TEXTEDIT_Control(field, CFSTR("left wing"));
    EXPECT_DOUBLE_EQ(CONTROL__Get_Double_from_TEXTEDIT_Control__804(field), 0);

    CONTROL__Set_pStr_TEXTEDIT_Control(field, reinterpret_cast<ConstStr255Param>("\x04Goal"));
    Str255 bytes;
    CONTROL__Get_pStr_from_TEXTEDIT_Control(field, bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]), "Goal");
    CFStringRef copied = nullptr;
    CONTROL__Get_cfStr_from_TEXTEDIT_Control__708(field, &copied);
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(CFEqual(copied, CFSTR("Goal")));
    CFStringRef kept = copied;
    CONTROL__Get_cfStr_from_TEXTEDIT_Control__708(field, &copied);   // must be null on entry
    EXPECT_EQ(copied, kept);
    CFRelease(copied);

    struct Selection {
        CFIndex start;
        CFIndex end;
        CFRange selected;
    };
    for (const Selection& c : {Selection{1, 3, {1, 2}}, Selection{2, 2, {2, 0}}, Selection{2, 40, {2, 2}},
                               Selection{-5, 1, {0, 1}}}) {
        EXPECT_EQ(CONTROL__Set_TEXTEDIT_Control_Selection(field, c.start, c.end), 0);
        EXPECT_EQ(field->selectedRange().location, c.selected.location) << c.start << "-" << c.end;
        EXPECT_EQ(field->selectedRange().length, c.selected.length) << c.start << "-" << c.end;
    }
    EXPECT_EQ(CONTROL__Set_TEXTEDIT_Control_Selection(nullptr, 0, 1), -50);

    CONTROL__Set_cfString_TEXTEDIT_Control(field, nullptr);
    EXPECT_EQ(text(field), "");
}

TEST_F(ControlFactories, NullControlsAndWindowsGiveTheNeutralResults)
{
    Rect rect{0, 0, 10, 10};
    EXPECT_EQ(CONTROL__Create_PUSHBUTTON_Control(nullptr, rect, CFSTR("OK"), false, kSize), nullptr);
    EXPECT_EQ(CONTROL__Set_cfString_TEXTEDIT_Control(nullptr, CFSTR("x")), -2);
    EXPECT_EQ(CONTROL__Set_pStr_TEXTEDIT_Control(nullptr, reinterpret_cast<ConstStr255Param>("\x01x")), -1);
    EXPECT_EQ(CONTROL__Set_double_TEXTEDIT_Control(nullptr, 1, 1), -1);
    EXPECT_EQ(CONTROL__TEXTEDIT__Padd_with_zeros_at_START_to_at_least_nu_Places(nullptr, 3), -1);
    EXPECT_EQ(CONTROL__Set_Control_Font_and_Size(nullptr, 0, 12), -1);
    EXPECT_EQ(CONTROL__Get_Double_from_TEXTEDIT_Control__804(nullptr), 0);
    EXPECT_EQ(CONTROL__Get_Length_of_text_control_Text__804(nullptr), 0);
    EXPECT_EQ(CONTROL__Width(nullptr), 0);
}

TEST_F(ControlFactories, TheCustomDialogLivesAsLongAsItsWindow)
{
    Derived_TEST_CUSTOM_DIALOG_Class* dialog = Create_Test_Custom_Dialog();
    ASSERT_EQ(dialog->registered, 1);
    EXPECT_EQ(Object_Ptr(dialog->window, CUSTOM_DIALOG_WINDOW), dialog);
    EXPECT_TRUE(dialog->window->isVisible());
    EXPECT_EQ(text(dialog->text_field), "007");
    ASSERT_NE(dialog->popup, nullptr);
    EXPECT_EQ(dialog->popup->numberOfItems(), 3);

    NSWindow* window = dialog->window;
    window->retain();
    EXPECT_TRUE(dialog->ok_button->performClick());
    EXPECT_FALSE(NSWindow::isLive(window));
    platform::eventPump().processPendingEvents();   // the object goes once the close is over
    window->release();
}

// The developer listing names every control of the window with its kind, reference and menu ID.
TEST_F(ControlFactories, ControlsOfAWindowAreListedInTheDeveloperLog)
{
    Rect check{10, 10, 30, 200};
    CONTROL__Create_CHECKBOX_Control(window_, check, CFSTR("Show names"), 0, true, 0, kSize);
    Rect popupRect{40, 10, 60, 200};
    NSMenu* menu = nullptr;
    CONTROL__Create_POPUPMENU_Control_v2(window_, popupRect, CFSTR("Rows"), true, 0, kSize, &menu);
    const SInt16 menuID = g_CONTROL__last_popup_menu_ID;

    testing::internal::CaptureStderr();
    Show_Embedded_Control_Details(window_);
    Show_Embedded_Control_Details(nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("control \"Show names\": check box, reference 0, menu ID 0"), std::string::npos) << log;
    EXPECT_NE(log.find("control \"Rows\": popup menu, reference 100000, menu ID " + std::to_string(menuID)),
              std::string::npos)
        << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

}  // namespace
