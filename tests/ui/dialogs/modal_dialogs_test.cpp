#include "ui/dialogs/modal_dialogs.h"

#include "core/services.h"
#include "core/window_types.h"
#include "tests/ui/fake_windows.h"
#include "platform/appkit/application.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/input_injection.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/screen_rects.h"

#include <gtest/gtest.h>

#include <functional>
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

int idleTurns = 0;

TEST_F(ModalDialogs, EveryEventAndEveryPassFirstGivesTheCapturesTheirIdleTime)
{
    const auto saved = coreServices().Idle_;
    coreServices().Idle_ = [] { ++idleTurns; };
    idleTurns = 0;
    DialogRef dialog = open(Point{0, 0});
    SInt16 item = 0;
    moveDialogFilter(dialog, key("a"), &item);      // an event the filter leaves alone
    moveDialogFilter(dialog, key("\x1b"), &item);   // one it handles
    EXPECT_EQ(idleTurns, 2);
    Modal_Dialog_GENERIC(&item, dialog);
    Modal_Dialog_GENERIC(&item, nullptr);
    Modal_Dialog_RTC(&item, dialog);
    Modal_Dialog_RTC(&item, nullptr);
    EXPECT_GE(idleTurns, 6) << "one turn per pass, with or without a dialog";
    FinishUp_Dialog(dialog, nullptr, nullptr);
    coreServices().Idle_ = saved;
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

// A pump whose every pass runs the action given (a click, as if the user made it meanwhile).
class ActingPump : public platform::EventPump {
public:
    ActingPump() { platform::setEventPump(this); }
    ~ActingPump() override { platform::setEventPump(nullptr); }
    void processPendingEvents() override { act(); }
    void dispatchNextEvent(double) override { act(); }
    bool takeInputEvent(double) override { return false; }
    void runUntilEvent(double) override {}
    UInt32 mouseButtons() override { return 0; }
    void sleep(double) override {}
    std::function<void()> action;

private:
    void act()
    {
        if (action)
            std::exchange(action, nullptr)();
    }
};

// The middle of a window's content as a global point (y down).
Point middleOf(const NSWindow* window)
{
    const NSRect content = window->contentRectForFrameRect(window->frame());
    return Point{static_cast<SInt16>(platform::mainScreenHeight() - content.origin.y - content.size.height / 2),
                 static_cast<SInt16>(content.origin.x + content.size.width / 2)};
}

// Clicks in other windows during a pass: the ordinary pass takes them and answers 1000 + the
// window's type; the button editor's pass lets them through and answers 1000 for a button code
// window only. What reaches the windows is seen through the application's event pass.
TEST_F(ModalDialogs, AClickInAnotherWindowAnswersItsTypeAndOnlyTheEditorsPassLetsItThrough)
{
    NSWindow* timeline = shown(TIMELINE_WINDOW);
    NSWindow* untyped = shown(0);
    NSWindow* code = shown(RTC_BUTTON_CODE_WINDOW);
    timeline->setFrame_display(NSMakeRect(350, 100, 200, 150), true);
    untyped->setFrame_display(NSMakeRect(560, 100, 200, 150), true);
    code->setFrame_display(NSMakeRect(350, 300, 200, 150), true);
    DialogRef dialog = open(Point{0, 0});
    std::vector<std::pair<NSEventType, NSWindow*>> delivered;
    NSApplication::sharedApplication()->setSendEventHook([&delivered](NSEvent* event, const std::function<void()>& send) {
        if (event)
            delivered.emplace_back(event->type(), event->window());
        send();
    });
    ActingPump pump;
    struct Case {
        const char* name;
        NSWindow* clicked;
        bool editorsPass;
        SInt16 item;
        SInt32 answer;
        bool reachesTheWindow;
    };
    const Case cases[] = {
        {"timeline", timeline, false, 1006, 1006, false},
        {"window without a type", untyped, false, 1000, 1000, false},
        {"the dialog itself", dialog->window, false, 0, 0, true},
        {"timeline, editor's pass", timeline, true, 0, 0, true},
        {"button code window, editor's pass", code, true, 1000, 0, true},
        {"the dialog, editor's pass", dialog->window, true, 0, 0, true},
    };
    for (const Case& c : cases) {
        delivered.clear();
        pump.action = [&c] { ASSERT_TRUE(platform::injectMouseClick(middleOf(c.clicked), 0)); };
        SInt16 item = -1;
        EXPECT_EQ((c.editorsPass ? Modal_Dialog_RTC : Modal_Dialog_GENERIC)(&item, dialog), c.answer) << c.name;
        EXPECT_EQ(item, c.item) << c.name;
        const std::vector<std::pair<NSEventType, NSWindow*>> click = {{NSEventTypeLeftMouseDown, c.clicked},
                                                                      {NSEventTypeLeftMouseUp, c.clicked}};
        EXPECT_EQ(delivered, c.reachesTheWindow ? click : decltype(click){}) << c.name;
    }

    // A press taken by a pass keeps its drag and release from the window, even after the pass; the
    // next click gets through.
    delivered.clear();
    pump.action = [timeline] { platform::injectMouse(platform::MouseStep::press, middleOf(timeline), 0); };
    SInt16 item = 0;
    EXPECT_EQ(Modal_Dialog_GENERIC(&item, dialog), 1006);
    platform::injectMouse(platform::MouseStep::drag, middleOf(timeline), 0);
    platform::injectMouse(platform::MouseStep::release, middleOf(timeline), 0);
    EXPECT_TRUE(delivered.empty());
    platform::injectMouseClick(middleOf(timeline), 0);
    EXPECT_EQ(delivered.size(), 2u);

    // Another window made key meanwhile (as a window manager does with a clicked window) gives the
    // dialog back the front.
    pump.action = [timeline] { timeline->makeKeyAndOrderFront(); };
    Modal_Dialog_GENERIC(&item, dialog);
    EXPECT_TRUE(dialog->window->isKeyWindow());

    NSApplication::sharedApplication()->setSendEventHook({});
    FinishUp_Dialog(dialog, nullptr, nullptr);
}

// The grey pixels of a row of the dialog's port, by x.
std::vector<SInt16> greyPixels(DialogRef dialog, SInt16 v, SInt16 left, SInt16 right)
{
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GetWindowPort(dialog->window->windowRef_()));
    std::vector<SInt16> found;
    for (SInt16 h = left; h < right; ++h) {
        RGBColor colour{};
        GetCPixel(h, v, &colour);
        if (colour.red / 256 == 40000 / 256 && colour.green == colour.red && colour.blue == colour.red)
            found.push_back(h);
    }
    SetPort(saved);
    return found;
}

TEST_F(ModalDialogs, SpeedResultTicksFallOnTheFrontDialogsBar)
{
    Dialog_Description description{u"Speed", Rect{100, 100, 300, 400},
                                   {{kButtonDialogItem, Rect{160, 200, 180, 280}, u"Start"},
                                    {kButtonDialogItem, Rect{160, 100, 180, 180}, u"Done"},
                                    {kUserDialogItem, Rect{10, 20, 100, 280}, u""},
                                    {kUserDialogItem, Rect{120, 20, 150, 220}, u""}}};
    DIALOG__Register_Template(2998, description);
    DialogRef dialog = nullptr;
    ASSERT_EQ(SetUp_Show_Dialog(2998, &dialog, MODAL_DIALOG_WINDOW, nullptr, Point{0, 0}, false), 0);
    const Rect bar = dialog->item(4)->rect;
    const auto erase = [dialog, &bar] {
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPort(GetWindowPort(dialog->window->windowRef_()));
        EraseRect(&bar);
        SetPort(saved);
    };
    struct Case {
        double value;
        double total;
        std::vector<SInt16> ticks;
    };
    const Case cases[] = {
        {1, 4, {70}},
        {0, 10, {20}},
        {10, 10, {219}},   // the right end stays inside the bar
        {5, 4, {}},        // beyond the bar
        {-1, 4, {}},
        {1, 0, {}},
    };
    for (const Case& c : cases) {
        erase();
        Draw_Speed_Result_Bar(nullptr, c.value, c.total);
        EXPECT_EQ(greyPixels(dialog, static_cast<SInt16>(bar.top + 15), bar.left, bar.right), c.ticks) << c.value << "/" << c.total;
        EXPECT_TRUE(greyPixels(dialog, static_cast<SInt16>(bar.top + 25), bar.left, bar.right).empty()) << "ticks end 20 below the top";
    }
    erase();
    Draw_All_Draw_Speed_Result_Bars(250000);
    EXPECT_EQ(greyPixels(dialog, static_cast<SInt16>(bar.top + 12), bar.left, bar.right),
              (std::vector<SInt16>{22, 26, 28, 30, 33, 39, 42, 45, 53, 96, 106}));
    FinishUp_Dialog(dialog, nullptr, nullptr);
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
