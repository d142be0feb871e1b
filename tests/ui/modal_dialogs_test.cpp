#include "ui/modal_dialogs.h"

#include "core/window_types.h"
#include "fake_windows.h"
#include "platform/appkit/event_pump.h"
#include "ui/screen_rects.h"

#include <gtest/gtest.h>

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

}  // namespace
