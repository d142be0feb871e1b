// The application's own events: posting copies the text and hands it to the handler on a later
// turn of the event loop; the handler reads the kind, and a request that names a window acts only
// while that window lives.
#include "app/application_events.h"
#include "codewindow/legacy/code_button_editor_window.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_window.h"
#include "core/window_calls.h"
#include "platform/appkit/views/window.h"
#include "tests/support/pump_until.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

CFRef<CFStringRef> requestText(const std::string& utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8)); }

std::string decimalAddress(const void* pointer) { return std::to_string(reinterpret_cast<std::uintptr_t>(pointer)); }

TEST(ApplicationEvents, KindsWithoutWorkAndEventsWithoutTextDoNothing)
{
    EXPECT_EQ(Handle_QmEV_Event(kQmEV_Consumed, nullptr), -1) << "an event without text is ignored";
    for (const SInt32 kind : {SInt32{kQmEV_Test}, SInt32{kQmEV_Consumed}, SInt32{99}})
        EXPECT_EQ(Handle_QmEV_Event(kind, CFSTR("anything")), 0) << kind;
    EXPECT_EQ(Create_QmEV_Event(kQmEV_Close_Window, nullptr), 0);
    Send_test_events();
    for (int i = 0; i < 5; ++i)
        platform::eventPump().dispatchNextEvent(0.01);
}

TEST(ApplicationEvents, ACloseRequestPostedForALiveWindowClosesItLater)
{
    NSWindow* window = new NSWindow(NSMakeRect(100, 100, 200, 100), NSWindowStyleMaskTitled);
    window->orderFront();
    const std::string request = "<NSWindow>" + decimalAddress(window->windowRef_()) + "</NSWindow>";
    ASSERT_EQ(Create_QmEV_Event(kQmEV_Close_Window, requestText(request).get()), 0);
    EXPECT_TRUE(NSWindow::isLive(window)) << "the request waits for the event loop";
    EXPECT_TRUE(testsupport::pumpUntil([&] { return !NSWindow::isLive(window); })) << "closed and disposed of";
    // The same text again names no live window: nothing is touched.
    EXPECT_EQ(Handle_QmEV_Event(kQmEV_Close_Window, requestText(request).get()), 0);
}

TEST(ApplicationEvents, TheCodeButtonEditorOpensOnTheButtonTheRequestNames)
{
    Code_Input_class__* window = Create_New_Code_Input_Window(true);
    window->Add_New_Code_Object();
    window->Add_New_Code_Object();
    EXPECT_EQ(EVENT_SEND__Send_Event_to_switch_CODE_Button_Editor_to_new_button_for_focus(nullptr), -1);
    ASSERT_EQ(EVENT_SEND__Send_Event_to_switch_CODE_Button_Editor_to_new_button_for_focus(window->button(2)), 0);
    EXPECT_EQ(CODE_BUTTON__EDITOR__Front(), nullptr) << "the request waits for the event loop";
    EXPECT_TRUE(testsupport::pumpUntil([] { return CODE_BUTTON__EDITOR__Front() != nullptr; }));
    EXPECT_EQ(CODE_BUTTON__EDITOR__Front()->buttonNumber(), 2);
    CODE_BUTTON__EDITOR__Close(false);

    const std::string noButton = "<WindowRef>" + decimalAddress(window->c_window) + "</WindowRef><button>0</button>";
    const std::string goneWindow = "<WindowRef>12345</WindowRef><button>1</button>";
    for (const std::string& request : {noButton, goneWindow}) {
        EXPECT_EQ(Handle_QmEV_Event(kQmEV_Code_Button_Editor, requestText(request).get()), 0);
        EXPECT_EQ(CODE_BUTTON__EDITOR__Front(), nullptr) << request;
    }
    window->c_window_modified = 0;
    NSWindow::fromWindowRef(window->c_window)->close();
}

}  // namespace
