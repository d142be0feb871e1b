#include "ui/modal_dialogs.h"

#include "core/window_types.h"
#include "fake_windows.h"
#include "platform/appkit/event_pump.h"
#include "ui/front_windows.h"
#include "ui/screen_rects.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr SInt16 kTemplate = 675;

class ModalDialogs : public FakeWindows {
protected:
    ModalDialogs()
    {
        DIALOG__Register_Template(kTemplate, Dialog_Description{u"Lead time",
                                                                Rect{100, 100, 200, 300},
                                                                {{kButtonDialogItem, Rect{60, 120, 80, 190}, u"OK"},
                                                                 {kButtonDialogItem, Rect{60, 20, 80, 100}, u"Cancel"},
                                                                 {kEditTextDialogItem, Rect{20, 20, 40, 190}, u"5"}}});
    }

    DialogRef open(Point where)
    {
        DialogRef dialog = nullptr;
        EXPECT_EQ(SetUp_Show_Dialog(kTemplate, &dialog, MODAL_DIALOG_WINDOW, nullptr, where, false), 0);
        return dialog;
    }
    static Point topLeft(DialogRef dialog)
    {
        Rect global;
        q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(dialog->window->contentRectForFrameRect(dialog->window->frame()),
                                                       global);
        return Point{global.top, global.left};
    }
public:
    static NSEvent* key(const char* characters)
    {
        const CFRef<CFStringRef> text =
            CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, characters, kCFStringEncodingUTF8));
        return NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, text.get(), text.get(), false, 0);
    }
};

TEST_F(ModalDialogs, DialogsOpenAtTheRememberedCorner)
{
    struct Case {
        Point where;
        Point opened;
    };
    const Case cases[] = {
        {{0, 0}, {100, 100}},     // the description's place
        {{80, 5}, {80, 20}},      // kept 20 from the left
        {{60, 300}, {60, 300}},
    };
    for (const Case& c : cases) {
        DialogRef dialog = open(c.where);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(windowType_F(dialog->window), MODAL_DIALOG_WINDOW);
        EXPECT_EQ(topLeft(dialog).h, c.opened.h) << c.where.h;
        EXPECT_EQ(topLeft(dialog).v, c.opened.v) << c.where.v;
        FinishUp_Dialog(dialog, nullptr, nullptr);
    }

    // The corner a dialog closes at opens the next one there.
    DialogRef first = open(Point{200, 300});
    Point corner{0, 0};
    FinishUp_Dialog(first, &corner, nullptr);
    DialogRef next = open(corner);
    EXPECT_EQ(topLeft(next).h, 300);
    EXPECT_EQ(topLeft(next).v, 200);
    FinishUp_Dialog(next, nullptr, nullptr);

    DialogRef none = nullptr;
    EXPECT_EQ(SetUp_Show_Dialog(9999, &none, MODAL_DIALOG_WINDOW, nullptr, Point{0, 0}, false), 1);
    EXPECT_EQ(none, nullptr);
}

TEST_F(ModalDialogs, ReturnAnswersTheDefaultItemAndEscapeTheCancelItem)
{
    DialogRef dialog = open(Point{0, 0});
    struct Case {
        const char* key;
        bool dimOK;
        SInt32 leaveReturn;
        bool handled;
        SInt16 item;
    };
    const Case cases[] = {
        {"\r", false, 0, true, 1},
        {"\x03", false, 0, true, 1},
        {"\r", true, 0, true, 0},   // a dimmed default item swallows Return
        {"\x1b", true, 0, true, 2},
        {"\r", false, 1, false, 0},   // left to a text field
        {"a", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        (c.dimOK ? Dim_Button_Dialog : UnDim_Button_Dialog)(dialog, 1);
        g_Dont_process_return_or_enter_key = c.leaveReturn;
        SInt16 item = -1;
        EXPECT_EQ(moveDialogFilter(dialog, key(c.key), &item), c.handled) << static_cast<int>(c.key[0]) << c.dimOK;
        EXPECT_EQ(item, c.item) << static_cast<int>(c.key[0]) << c.dimOK;
    }
    g_Dont_process_return_or_enter_key = 0;
    UnDim_Button_Dialog(dialog, 1);

    // Through the window: Escape, a click on OK and the close box each end a pass with their item.
    SInt16 item = 0;
    dialog->window->sendEvent(key("\x1b"));
    Modal_Dialog_GENERIC(&item, dialog);
    EXPECT_EQ(item, 2);
    static_cast<NSButton*>(dialog->item(1)->control)->performClick();
    Modal_Dialog_GENERIC(&item, dialog);
    EXPECT_EQ(item, 1);
    dialog->window->performClose();
    EXPECT_TRUE(NSWindow::isLive(dialog->window)) << "the close box is an item, not a close";
    Modal_Dialog_GENERIC(&item, dialog);
    EXPECT_EQ(item, g_DIALOG_ITEM_matching_close_box);
    Modal_Dialog_GENERIC(&item, dialog);
    EXPECT_EQ(item, 0);
    FinishUp_Dialog(dialog, nullptr, nullptr);
}

// Answers the lead time dialog: types the text, presses Escape (which does not end it), then OK.
class LeadTimeAnswer : public platform::EventPump {
public:
    explicit LeadTimeAnswer(const char* text) : text_(text) { platform::setEventPump(this); }
    ~LeadTimeAnswer() override { platform::setEventPump(nullptr); }
    void processPendingEvents() override {}
    void dispatchNextEvent(double) override
    {
        NSWindow* window = Front_NSWindow_Of_Type(MODAL_DIALOG_WINDOW);
        ASSERT_NE(window, nullptr);
        ++passes;
        if (passes == 1) {
            auto* field = dynamic_cast<NSTextField*>(NSWindow_contentView(window)->subviews().at(3));
            ASSERT_NE(field, nullptr);
            field->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, text_, kCFStringEncodingUTF8)).get());
            window->sendEvent(ModalDialogs::key("\x1b"));
        } else {
            window->performClose();   // the close box answers OK
        }
    }
    bool takeInputEvent(double) override { return false; }
    void runUntilEvent(double) override {}
    UInt32 mouseButtons() override { return 0; }
    void sleep(double) override {}
    int passes = 0;

private:
    const char* text_;
};

TEST_F(ModalDialogs, TheLeadTimeDialogEndsOnlyWithOKAndReadsItsField)
{
    struct Case {
        const char* typed;
        double leadTime;
    };
    for (const Case& c : {Case{"2.5", 2.5}, Case{"-3", -3}, Case{"soon", 0}, Case{"", 0}}) {
        LeadTimeAnswer answer(c.typed);
        double leadTime = 99;
        EXPECT_EQ(Do_Get_lead_time_mini_Dialog(&leadTime), 1);
        EXPECT_EQ(leadTime, c.leadTime) << c.typed;
        EXPECT_EQ(answer.passes, 2) << "Escape does not end it";
        EXPECT_EQ(Front_NSWindow_Of_Type(MODAL_DIALOG_WINDOW), nullptr);
    }
}

TEST_F(ModalDialogs, ItemsOfATypeAreFramedOnceAndTheButtonEditorJoinsItsItems)
{
    Dialog_Description description{u"Button", Rect{100, 100, 400, 500}, {}};
    for (SInt16 number = 1; number <= 19; ++number)
        description.items.push_back({kUserDialogItem, Rect{static_cast<SInt16>(number * 10), 10,
                                                           static_cast<SInt16>(number * 10 + 8), 50}, u""});
    description.items[0] = {kButtonDialogItem, Rect{260, 300, 282, 380}, u"OK"};
    description.items[2] = {255, Rect{20, 20, 40, 60}, u""};
    description.items[5] = {255, Rect{60, 20, 80, 60}, u""};
    description.items[6] = {kStaticTextDialogItem | kItemDisableBit, Rect{90, 20, 110, 60}, u"Off"};
    description.items[7] = {kStaticTextDialogItem, Rect{120, 20, 140, 60}, u"On"};
    DIALOG__Register_Template(2999, description);
    DialogRef dialog = nullptr;
    ASSERT_EQ(SetUp_Show_Dialog(2999, &dialog, MODAL_DIALOG_WINDOW, nullptr, Point{0, 0}, false), 0);

    Frame_Dialog_Items_of_Type(dialog, kStaticTextDialogItem);
    EXPECT_EQ(dialog->framed_items, (std::vector<SInt16>{8})) << "the disable bit counts";
    Draw_Connection_Lines_in_RTC_edit_window(dialog);
    Draw_Connection_Lines_in_RTC_edit_window(dialog);
    EXPECT_EQ(dialog->framed_items, (std::vector<SInt16>{8, 3, 6}));
    ASSERT_EQ(dialog->grey_lines.size(), 3u);
    const auto centre = [dialog](SInt16 item) {
        const Rect& r = dialog->item(item)->rect;
        return std::pair<SInt16, SInt16>((r.top + r.bottom) / 2, (r.left + r.right) / 2);
    };
    const std::pair<SInt16, SInt16> joined[] = {{5, 10}, {10, 19}, {10, 11}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::pair(dialog->grey_lines[i].first.v, dialog->grey_lines[i].first.h), centre(joined[i].first));
        EXPECT_EQ(std::pair(dialog->grey_lines[i].second.v, dialog->grey_lines[i].second.h), centre(joined[i].second));
    }

    // A pass of the button editor's loop reports Return as OK without waiting for an event.
    SInt16 item = -1;
    dialog->window->sendEvent(key("\r"));
    EXPECT_EQ(Modal_Dialog_RTC(&item, dialog), 0);
    EXPECT_EQ(item, 1);
    Modal_Dialog_RTC(&item, dialog);
    EXPECT_EQ(item, 0);
    FinishUp_Dialog(dialog, nullptr, nullptr);
}

}  // namespace
