// Messages of legacy code windows: code messages to and from the other copies of the program, and
// the data messages of scripts that show texts on buttons or recolour them by name.
#include "codewindow/abstract_code_window.h"
#include "codewindow/code_messages.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_editing.h"
#include "codewindow/legacy/code_input_messages.h"
#include "codewindow/legacy/code_input_window.h"
#include "core/xml_elements.h"
#include "objects/timeline_fixture.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "remote/outbound_connections.h"
#include "support/environment.h"
#include "support/recording_connection.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

CFRef<CFStringRef> messageText(const char* utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

std::string utf8Of(CFStringRef s)
{
    return CFStringToUTF8(s);
}

using testsupport::RecordingConnection;

class LegacyMessages : public WrappedTimeline {
protected:
    LegacyMessages()
    {
        NSWindow::fromWindowRef(window_)->orderFront();
        first = makeWindow("Match");
        REAL_Time_for_CODING__Reset();
        platform::recordInputEvent({});
    }
    ~LegacyMessages() override
    {
        g_CODE_WINDOW_buttons_need_redrawing__from_script = 0;
        for (Code_Input_class__* w : made_)
            if (NSWindow* host = NSWindow::fromWindowRef(w->c_window))
                host->close();
    }

    Code_Input_class__* makeWindow(const char* title)
    {
        Code_Input_class__* w = Create_New_Code_Input_Window(true);
        NSWindow* host = NSWindow::fromWindowRef(w->c_window);
        host->setTitle(messageText(title).get());
        host->orderFront();   // hidden windows take no messages
        w->c_coding_mode = kCodingModeCode;
        made_.push_back(w);
        return w;
    }
    static SInt32 add(Code_Input_class__& w, const char* name, Rect rect = {0, 0, 20, 50}, SInt32 type = kCodeButtonType)
    {
        const SInt32 number = w.Add_New_Code_Object();
        Click_Object_class__* b = w.button(number);
        b->setPrimaryName(messageText(name).get());
        b->c_object_type = type;
        b->c_rect = rect;
        return number;
    }
    void at(double seconds)
    {
        clock_.advance(1);
        timeline_->set_view_start(seconds);
    }
    SInt32 receive(const char* message) { return CODE_INPUT__Respond_to_COMM_Code_Message(messageText(message).get()); }
    size_t instanceCount(const char* rowName) const
    {
        KQTimelineRowWrapper* row = wrapper_->rowWithName(messageText(rowName).get());
        return row ? row->instanceCount() : 0;
    }
    static std::string output(const Code_Input_class__& w, SInt32 number)
    {
        return utf8Of(w.button(number)->c_display_output_cfMut.get());
    }

    NSAutoreleasePool pool_;
    testsupport::ScopedFakeClock clock_;
    const ScopedPreference communicationOn_{CFSTR("Communication"), CFSTR("kill_all"), false};
    std::unique_ptr<RecordingConnection> connection_ = std::make_unique<RecordingConnection>();
    std::vector<Code_Input_class__*> made_;
    Code_Input_class__* first = nullptr;
};

// ---- Code messages ----

TEST_F(LegacyMessages, MessageTextsCarryTheEscapedNameStateAndRectangle)
{
    const SInt32 odd = add(*first, "a</CD_Name><CD_state>0&", {10, 20, 30, 40});
    first->button(odd)->c_selection_State = 1;
    const CFRef<CFStringRef> message = CFRef<CFStringRef>::adopt(CODE_INPUT__Create_Code_Button_Message(*first, odd));
    EXPECT_EQ("<CD_MSG><CD_Name>a&lt;/CD_Name&gt;&lt;CD_state&gt;0&amp;</CD_Name><CD_state>1</CD_state>"
              "<CD_top>10</CD_top><CD_left>20</CD_left><CD_bot>30</CD_bot><CD_right>40</CD_right></CD_MSG>",
              utf8Of(message.get()));
    const CFRef<CFStringRef> tab = CFRef<CFStringRef>::adopt(CODE_INPUT__Create_TAB_Message());
    EXPECT_EQ("<CD_MSG><CD_TAB>1</CD_TAB></CD_MSG>", utf8Of(tab.get()));

    const SInt32 unnamed = add(*first, "");
    EXPECT_EQ(nullptr, CODE_INPUT__Create_Code_Button_Message(*first, unnamed));
    EXPECT_EQ(nullptr, CODE_INPUT__Create_Code_Button_Message(*first, 99));
}

TEST_F(LegacyMessages, OwnPressesAreSentAndRemoteOnesAreNot)
{
    const SInt32 pass = add(*first, "Pass", {1, 2, 3, 4});
    at(10);
    Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(*first, pass, 0, 0);
    at(12);
    Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(*first, pass, 0, 0);
    const auto sent = [](const char* state) {
        return std::string("remote_button ") +
               utf8Of(CFRef<CFStringRef>::adopt(STR__encodeAsHTML(messageText((std::string("<CD_MSG><CD_Name>Pass</CD_Name><CD_state>") + state +
                                                                       "</CD_state><CD_top>1</CD_top><CD_left>2</CD_left>"
                                                                       "<CD_bot>3</CD_bot><CD_right>4</CD_right></CD_MSG>")
                                                                          .c_str())
                                                                     .get()))
                        .get());
    };
    EXPECT_EQ((std::vector<std::string>{sent("1"), sent("0")}), connection_->sent);

    connection_->sent.clear();
    at(14);
    Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(*first, pass, 1, 1);
    EXPECT_TRUE(connection_->sent.empty());

    // Nothing goes out while the connection is paused or every sending is killed.
    for (const bool killed : {false, true}) {
        connection_->setUsable(killed);
        communicationOn_.setBool(killed);
        at(16);
        Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(*first, pass, 0, 0);
        COMM__send_TAB_to_Code_Input_Windows();
        EXPECT_TRUE(connection_->sent.empty());
    }
}

TEST_F(LegacyMessages, ReceivedPressesTheNearestButtonOfTheNameOnce)
{
    Code_Input_class__* second = makeWindow("Other");
    const SInt32 near = add(*first, "Shot", {0, 0, 20, 20}), far = add(*first, "Shot", {100, 100, 120, 120});
    const SInt32 tie = add(*second, "Shot", {0, 0, 20, 20}), later = add(*second, "Shot", {0, 0, 20, 20});
    at(5);
    EXPECT_EQ(0, receive("<CD_MSG><CD_Name>Shot</CD_Name><CD_state>1</CD_state><CD_top>2</CD_top><CD_left>2</CD_left>"
                         "<CD_bot>22</CD_bot><CD_right>22</CD_right></CD_MSG>"));
    EXPECT_EQ(1, first->button(near)->c_selection_State);
    EXPECT_EQ(0, first->button(far)->c_selection_State);
    EXPECT_EQ(0, second->button(tie)->c_selection_State);   // equal distance: the later button
    EXPECT_EQ(1, second->button(later)->c_selection_State);
    EXPECT_TRUE(connection_->sent.empty());                  // not sent on

    // Already down: nothing changes; then up again, which codes the instances.
    at(6);
    receive("<CD_MSG><CD_state>1</CD_state><CD_Name>Shot</CD_Name></CD_MSG>");
    EXPECT_EQ(1, first->button(near)->c_selection_State);
    EXPECT_EQ(0u, instanceCount("Shot"));
    at(7);
    receive("<CD_MSG><CD_Name>Shot</CD_Name><CD_state>0</CD_state><CD_top>2</CD_top><CD_left>2</CD_left></CD_MSG>");
    EXPECT_EQ(0, first->button(near)->c_selection_State);
    EXPECT_EQ(0, second->button(later)->c_selection_State);
    EXPECT_EQ(2u, instanceCount("Shot"));
}

TEST_F(LegacyMessages, NamesRoundTripAndUnreadableMessagesChangeNothing)
{
    const SInt32 odd = add(*first, "a</CD_Name><CD_state>0&");
    Code_Input_class__* sender = makeWindow("Sender");
    const SInt32 copy = add(*sender, "a</CD_Name><CD_state>0&");
    sender->button(copy)->c_selection_State = 1;
    at(3);
    const CFRef<CFStringRef> message = CFRef<CFStringRef>::adopt(CODE_INPUT__Create_Code_Button_Message(*sender, copy));
    sender->c_coding_mode = kCodingModeEdit;   // windows in edit mode take no presses
    sender->button(copy)->c_selection_State = 0;
    EXPECT_EQ(0, CODE_INPUT__Respond_to_COMM_Code_Message(message.get()));
    EXPECT_EQ(1, first->button(odd)->c_selection_State);
    EXPECT_EQ(0, sender->button(copy)->c_selection_State);

    EXPECT_EQ(-1, CODE_INPUT__Respond_to_COMM_Code_Message(nullptr));
    EXPECT_EQ(-2, receive(""));
    for (const char* unreadable : {"<CD_Name>x</CD_Name><CD_state>0</CD_state>",
                                   "<CD_MSG><CD_Name>a&lt;/CD_Name&gt;&lt;CD_state&gt;0&amp;</CD_Name></CD_MSG>",
                                   "<CD_MSG><CD_Name>a&lt;/CD_Name&gt;&lt;CD_state&gt;0&amp;</CD_Name><CD_state>x</CD_state></CD_MSG>",
                                   "<CD_MSG><CD_TAB>0</CD_TAB></CD_MSG>", "<CD_MSG><CD_TAB>1</CD_TAB>"}) {
        EXPECT_EQ(0, receive(unreadable)) << unreadable;
        EXPECT_EQ(1, first->button(odd)->c_selection_State) << unreadable;
    }
    // Coordinates beyond any window are held at the ends of their range.
    at(4);
    receive("<CD_MSG><CD_Name>a&lt;/CD_Name&gt;&lt;CD_state&gt;0&amp;</CD_Name><CD_state>0</CD_state>"
            "<CD_top>99999999999999999999</CD_top><CD_left>-1e300</CD_left><CD_bot>nan</CD_bot></CD_MSG>");
    EXPECT_EQ(0, first->button(odd)->c_selection_State);
}

TEST_F(LegacyMessages, RemoteTabReleasesEveryWindowWithoutEcho)
{
    Code_Input_class__* second = makeWindow("Other");
    const SInt32 a = add(*first, "Goal"), b = add(*second, "Shot");
    at(1);
    Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(*first, a, 1, 1);
    Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(*second, b, 1, 1);
    at(4);
    receive("<CD_MSG><CD_TAB>1</CD_TAB></CD_MSG>");
    EXPECT_EQ(0, first->button(a)->c_selection_State);
    EXPECT_EQ(0, second->button(b)->c_selection_State);
    EXPECT_EQ(1u, instanceCount("Goal"));
    EXPECT_EQ(1u, instanceCount("Shot"));
    // The releases go out as the buttons' new states, but the Tab is not sent back; a local one is.
    const auto tabs = [&] {
        return std::count_if(connection_->sent.begin(), connection_->sent.end(),
                             [](const std::string& sent) { return sent.find("CD_TAB") != std::string::npos; });
    };
    EXPECT_EQ(2u, connection_->sent.size());
    EXPECT_EQ(0, tabs());
    EXPECT_EQ(0, g_CODE_INPUT__remote_TAB_in_progress);
    COMM__send_TAB_to_Code_Input_Windows();
    EXPECT_EQ("remote_button &lt;CD_MSG&gt;&lt;CD_TAB&gt;1&lt;/CD_TAB&gt;&lt;/CD_MSG&gt;", connection_->sent.back());
    EXPECT_EQ(1, tabs());
}

TEST_F(LegacyMessages, ClosestButtonMeasuresCentres)
{
    EXPECT_DOUBLE_EQ(5.0, Rect_Get_distance_between_centres({0, 0, 10, 10}, {3, 4, 13, 14}));
    add(*first, "Hidden", {0, 0, 10, 10});
    first->button(1)->c_visible = 0;
    EXPECT_EQ(0, Get_Closest_Button_with_Name(*first, CFSTR("Hidden"), {0, 0, 10, 10}));
    EXPECT_EQ(0, Get_Closest_Button_with_Name(*first, CFSTR("None"), {0, 0, 10, 10}));

    // The window's face towards messages: its title, and a press at any rectangle at all.
    const SInt32 shown = add(*first, "Shown");
    const auto face = AbstractCodeWindow_XB::initWithWindowRef_f(first->c_window);
    ASSERT_NE(nullptr, face);
    EXPECT_EQ("Match", utf8Of(CFRef<CFStringRef>::adopt(face->f_windowName()).get()));
    at(2);
    face->f_respondToCommButton_stateChangeTo_withRect(CFSTR("Shown"), true, NSMakeRect(1e12, -1e12, 1e12, NAN));
    EXPECT_EQ(1, first->button(shown)->c_selection_State);
}

// ---- Data messages ----

TEST_F(LegacyMessages, TextsReachTheLastButtonOfTheNameInTheAddressedWindows)
{
    Code_Input_class__* second = makeWindow("Other");
    const SInt32 earlier = add(*first, "Score"), later = add(*first, "Score"), other = add(*second, "Score");
    DATA_MESSAGE__Send_Message_to_Button(CFSTR("Match"), CFSTR("Score"), CFSTR("2-1"));
    EXPECT_EQ("", output(*first, earlier));
    EXPECT_EQ("2-1", output(*first, later));
    EXPECT_EQ("", output(*second, other));
    EXPECT_EQ(1, first->c_pending_redraws);
    EXPECT_EQ(1, g_CODE_WINDOW_buttons_need_redrawing__from_script);

    DATA_MESSAGE__Send_Message_to_Button(CFSTR("Nowhere"), CFSTR("Score"), CFSTR("x"));
    EXPECT_EQ("2-1", output(*first, later));

    const struct {
        double number;
        const char* shown;
    } numbers[] = {{3.0, "3"}, {-12.0, "-12"}, {12.345, "12.35"}, {1.5, "1.500"}, {0.25, "0.2500"}, {-0.5, "-0.5000"}};
    for (const auto& n : numbers) {
        DATA_MESSAGE__Send_Message_to_Button(CFSTR(""), CFSTR("Score"), n.number);
        EXPECT_EQ(n.shown, output(*first, later));
        EXPECT_EQ(n.shown, output(*second, other));
    }

    // An empty text clears the output, and the window still counts a redraw for it.
    first->c_pending_redraws = 0;
    DATA_MESSAGE__Send_Message_to_Button(nullptr, CFSTR("Score"), CFSTR(""));
    EXPECT_EQ(nullptr, first->button(later)->c_display_output_cfMut.get());
    EXPECT_EQ(1, first->c_pending_redraws);
    EXPECT_EQ(-1, DATA_MESSAGE__Send_Message_to_Button(*first, CFSTR("Missing"), CFSTR("x"), true));
    EXPECT_EQ(-1, DATA_MESSAGE__Send_Message_to_Button(*first, earlier, nullptr, false));
    EXPECT_EQ(-1, DATA_MESSAGE__Send_Message_to_Button(*first, 99, CFSTR("x"), false));
    EXPECT_EQ(0, DATA_MESSAGE__Send_Message_to_Button(*first, earlier, CFSTR("on"), false));
    EXPECT_EQ("on", output(*first, earlier));

    CODE_WINDOW__Draw_Code_Windows_that_need_redrawing();
    EXPECT_EQ(0, first->c_pending_redraws);
    EXPECT_EQ(0, g_CODE_WINDOW_buttons_need_redrawing__from_script);
    DATA_MESSAGE__Clear_All_messages(*first, true);
    EXPECT_EQ(nullptr, first->button(earlier)->c_display_output_cfMut.get());
}

TEST_F(LegacyMessages, ColoursReachEveryButtonOfTheName)
{
    Code_Input_class__* second = makeWindow("Other");
    first->c_vertical_offset = -30;
    first->c_horizontal_offset = -5;
    const SInt32 plain = add(*first, "Team", {40, 50, 60, 90}), artwork = add(*first, "Team", {0, 0, 20, 20});
    const SInt32 other = add(*second, "Team");
    first->button(plain)->c_old_button_flags = 1;
    first->button(artwork)->c_pic_H = "picture bytes";
    const RGBColor artworkColour = first->button(artwork)->c_overlay_colour;

    DATA_MESSAGE__Set_Code_Button_Colour(CFSTR("Match"), CFSTR("Team"), {65535, 100, 65001});
    const Click_Object_class__& recoloured = *first->button(plain);
    EXPECT_EQ((std::vector<UInt16>{65000, 100, 65000}), (std::vector<UInt16>{recoloured.c_overlay_colour.red,
                                                                              recoloured.c_overlay_colour.green,
                                                                              recoloured.c_overlay_colour.blue}));
    EXPECT_EQ(40, recoloured.c_rect.top);    // kept in its place while scrolled
    EXPECT_EQ(90, recoloured.c_rect.right);
    EXPECT_EQ(artworkColour.red, first->button(artwork)->c_overlay_colour.red);
    EXPECT_EQ("picture bytes", first->button(artwork)->c_pic_H);
    EXPECT_EQ(-1, Recreate_Object_Pict(*first, artwork, {0, 0, 10, 10}, {0, 0, 0}));
    EXPECT_EQ(2, first->c_pending_redraws);
    EXPECT_EQ(0, second->c_pending_redraws);

    DATA_MESSAGE__Set_Code_Button_TEXT_Colour(nullptr, CFSTR("Team"), {1, 2, 3});
    for (const Click_Object_class__* b : {first->button(plain), first->button(artwork), second->button(other)})
        EXPECT_EQ(3, b->c_name_colour.blue);
    EXPECT_EQ(4, first->c_pending_redraws);
}

}  // namespace
