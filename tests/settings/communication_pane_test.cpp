// The Communication pane and the connection editor: the port and name fields' limits, the password
// sheet that stores only the enciphered digest, switching communication on without a password,
// an out-of-range stored port put back; and connections added and changed through the editor
// opened from the communication window.
#include "settings/communication_pane.h"

#include "core/text/string_cipher.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/security/keychain.h"
#include "platform/net/udp.h"
#include "remote/messages.h"
#include "remote/outbound_connections.h"
#include "settings/camera_window.h"
#include "settings/communication_window.h"
#include "settings/connection_editor.h"
#include "settings/preferences_window.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "ui/image_set.h"
#include "ui/preferences/preference_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

using Prefs = Quillmatch_Preferences;

CFRef<CFStringRef> commCf(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string storedCommText(CFStringRef key)
{
    return CFStringToUTF8(Prefs::string_forPane_withKey(CFSTR("Communication"), key));
}

// Every button and field of a window's content, found by title or order.
NSButton* commButton(NSWindow* window, const std::string& title)
{
    for (NSView* view : NSWindow_contentView(window)->subviews())
        if (auto* button = dynamic_cast<NSButton*>(view); button && CFStringToUTF8(button->title()) == title)
            return button;
    return nullptr;
}

std::vector<NSTextField*> commFields(NSWindow* window)
{
    std::vector<NSTextField*> fields;
    for (NSView* view : NSWindow_contentView(window)->subviews())
        if (auto* field = dynamic_cast<NSTextField*>(view); field && field->isEditable())
            fields.push_back(field);
    return fields;
}

class CommunicationPaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::setKeychain(&keychain_);
        if (g_IMAG_images.count() == 0)
            GUI__read_resource_images();   // as start-up does, for the communication window's images
        NSUserDefaults::standardUserDefaults()->removePersistentDomain();
        Prefs::discardShared();
    }
    void TearDown() override
    {
        if (NSWindow* editor = COMM__edit_window_if_open())
            editor->close();
        if (NSWindow* window = COMM__communication_window_if_open())
            window->close();
        COMM__connections& list = COMM__client_connections();
        while (list.num_connections() > 0)
            list.remove_connection_id(list.get_id(0));
        preferences_WX::discardShared();
        Prefs::discardShared();
        NSUserDefaults::standardUserDefaults()->removePersistentDomain();
        platform::setKeychain(nullptr);
        EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), 0);
    }

    pref_communication_WX* openPane()
    {
        preferences_WX* window = preferences_WX::sharedManager();
        window->view_controller_with_name(CFSTR("Communications"));
        auto* pane = dynamic_cast<pref_communication_WX*>(window->m_list()[static_cast<std::size_t>(window->selectedRow())].view.get());
        EXPECT_NE(pane, nullptr);
        return pane;
    }

    platform::InMemoryKeychain keychain_;
};

TEST_F(CommunicationPaneTest, PortAndNameFieldsKeepTheirLimits)
{
    const struct {
        const char* text;
        int port;   // 0: refused
    } ports[] = {{"80", 0}, {"1023", 0}, {"1024", 1024}, {"65535", 65535}, {"65536", 0}, {"9o93", 0}, {"", 0}, {"-9093", 0}};
    for (const auto& c : ports)
        EXPECT_EQ(COMM__server_port_from_text(c.text).value_or(0), c.port) << c.text;

    bool cut = true;
    const std::string name34(34, 'n');
    EXPECT_EQ(CFStringToUTF8(COMM__limited_server_name(commCf(name34).get(), &cut).get()), name34);
    EXPECT_FALSE(cut);
    EXPECT_EQ(CFStringToUTF8(COMM__limited_server_name(commCf(name34 + "\u00e9").get(), &cut).get()), name34);
    EXPECT_TRUE(cut);
}

TEST_F(CommunicationPaneTest, ThePasswordSheetStoresOnlyTheEncipheredDigest)
{
    pref_communication_WX* pane = openPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(Prefs::bool_forPane_withKey(CFSTR("Communication"), CFSTR("kill_all")));
    EXPECT_EQ(Prefs::int_forPane_withKey(CFSTR("Communication"), CFSTR("server_port")), 9093);
    EXPECT_EQ(storedCommText(CFSTR("server_password")), "");

    // Switching communication on without a password asks for one.
    Prefs::setBool_forPane_withKey_withBool(CFSTR("Communication"), CFSTR("kill_all"), false);
    ASSERT_NE(pane->passwordSheet(), nullptr);
    EXPECT_TRUE(pane->passwordSheet()->isVisible());
    const struct {
        const char* password;
        const char* verify;
        bool ok;
    } typed[] = {{"abcd", "abcd", false}, {"abcde", "abcdf", false}, {"abcde", "", false}, {"abcde", "abcde", true}};
    for (const auto& c : typed) {
        pane->setComm_password(commCf(c.password).get());
        pane->setVerify_password(commCf(c.verify).get());
        EXPECT_EQ(commButton(pane->passwordSheet(), "OK")->isEnabled(), c.ok) << c.password << "/" << c.verify;
    }
    commButton(pane->passwordSheet(), "OK")->performClick();
    EXPECT_FALSE(pane->passwordSheet()->isVisible());
    const std::string stored = storedCommText(CFSTR("server_password"));
    EXPECT_NE(stored, "abcde");
    EXPECT_EQ(STR__CFdecrypt(stored), COMM__MD5("abcde"));
    EXPECT_TRUE(pane->password_entered());
    pane->ok_button();
    EXPECT_FALSE(Prefs::bool_forPane_withKey(CFSTR("Communication"), CFSTR("kill_all")));
}

TEST_F(CommunicationPaneTest, CancellingThePasswordLeavesCommunicationOffAtOkAndABadPortIsReset)
{
    pref_communication_WX* pane = openPane();
    ASSERT_NE(pane, nullptr);
    Prefs::setBool_forPane_withKey_withBool(CFSTR("Communication"), CFSTR("kill_all"), false);
    ASSERT_TRUE(pane->passwordSheet()->isVisible());
    commButton(pane->passwordSheet(), "Cancel")->performClick();
    EXPECT_FALSE(pane->passwordSheet()->isVisible());
    EXPECT_EQ(storedCommText(CFSTR("server_password")), "");
    pane->ok_button();
    EXPECT_TRUE(Prefs::bool_forPane_withKey(CFSTR("Communication"), CFSTR("kill_all")));

    testing::internal::CaptureStderr();
    Prefs::setInt_forPane_withKey_withInt(CFSTR("Communication"), CFSTR("server_port"), 80);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Illegal port value 80"), std::string::npos);
    EXPECT_EQ(Prefs::int_forPane_withKey(CFSTR("Communication"), CFSTR("server_port")), 9093);
}

TEST_F(CommunicationPaneTest, TheEditorAddsAndChangesConnections)
{
    ASSERT_EQ(COMM__Communication_window(), 0);
    testsupport::scriptedPrompts().reset();   // communication is off: the window said so
    NSWindow* window = COMM__communication_window_if_open();
    commButton(window, "Add")->performClick();
    NSWindow* editor = COMM__edit_window_if_open();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->showsMainMenu()) << "its commands are its buttons";
    EXPECT_EQ(editor->barsAboveContentHeight(), 0);
    std::vector<NSTextField*> fields = commFields(editor);   // address, port, time-out, password
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(CFStringToUTF8(fields[1]->stringValue()), "9093");
    EXPECT_EQ(CFStringToUTF8(fields[2]->stringValue()), "1.00");
    fields[0]->setStringValue(CFSTR("10.0.0.9"));
    fields[3]->setStringValue(CFSTR("abcd"));
    testsupport::scriptedPrompts().queueAnswer(0);
    commButton(editor, "OK")->performClick();   // a password too short
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Password is not valid.") << "a sheet's title";
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.informativeText, "Password must be at least 5 characters long");
    EXPECT_EQ(COMM__client_connections().num_connections(), 0);
    fields[3]->setStringValue(CFSTR("abcde"));
    commButton(editor, "OK")->performClick();
    EXPECT_EQ(COMM__edit_window_if_open(), nullptr);
    ASSERT_EQ(COMM__client_connections().num_connections(), 1);
    const int id = COMM__client_connections().get_id(0);
    EXPECT_EQ(COMM__client_connections().with_id(id)->password, COMM__MD5("abcde"));

    // The same address and port again is refused; the window stays open.
    clientWindow(-1);
    fields = commFields(COMM__edit_window_if_open());
    EXPECT_EQ(CFStringToUTF8(fields[0]->stringValue()), "10.0.0.9");   // the last address entered
    fields[3]->setStringValue(CFSTR("other1"));
    testsupport::scriptedPrompts().queueAnswer(0);
    commButton(COMM__edit_window_if_open(), "OK")->performClick();
    EXPECT_NE(testsupport::scriptedPrompts().shown().back().alert.messageText.find("URL and port already exists"), std::string::npos);
    ASSERT_NE(COMM__edit_window_if_open(), nullptr);
    COMM__edit_window_if_open()->close();

    // Editing: the mask keeps the stored digest while the port changes.
    NSTableView* sending = nullptr;
    for (NSView* view : NSWindow_contentView(window)->subviews())
        if (auto* table = dynamic_cast<NSTableView*>(view); table && !sending)
            sending = table;
    sending->selectRow(0);
    commButton(window, "Edit")->performClick();
    fields = commFields(COMM__edit_window_if_open());
    EXPECT_EQ(CFStringToUTF8(fields[3]->stringValue()), "*****");
    fields[1]->setStringValue(CFSTR("9100"));
    commButton(COMM__edit_window_if_open(), "OK")->performClick();
    EXPECT_EQ(COMM__client_connections().with_id(id)->port, 9100);
    EXPECT_EQ(COMM__client_connections().with_id(id)->password, COMM__MD5("abcde"));
    EXPECT_EQ(clientWindow(999), nullptr);
}

// The port takes the keys of whole numbers, the time-out those of decimal numbers.
TEST_F(CommunicationPaneTest, ThePortAndTimeOutFieldsTakeOnlyTheKeysOfTheirNumbers)
{
    constexpr UInt16 k1 = 18, k5 = 23, kA = 0, kPoint = 47, kMinus = 27;
    NSWindow* editor = clientWindow(-1);
    ASSERT_NE(editor, nullptr);
    editor->makeKeyAndOrderFront();
    testsupport::runUntil([] { return false; }, 0.05);
    const std::vector<NSTextField*> fields = commFields(editor);   // address, port, time-out, password
    ASSERT_EQ(fields.size(), 4u);
    const struct {
        NSTextField* field;
        const char* text;
    } cases[] = {{fields[1], "15"}, {fields[2], "1.5"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(NSWindow_makeFirstResponder(editor, c.field));
        c.field->setStringValue(CFSTR(""));
        for (const UInt16 key : {k1, kA, kPoint, kMinus, k5})
            ASSERT_TRUE(platform::injectKeyStroke(key, 0));
        EXPECT_EQ(CFStringToUTF8(c.field->stringValue()), c.text);
    }
}

TEST_F(CommunicationPaneTest, TestShowsTheProgressSheetWhileTheExchangeRuns)
{
    const ScopedPreference on(CFSTR("Communication"), CFSTR("kill_all"), false);
    platform::net::UdpBlockingSocket peer;
    ASSERT_TRUE(peer.open() && peer.bind(0));
    std::atomic<bool> sheetWhileWaiting = false;
    std::thread silentPeer([&] {
        std::string datagram;
        platform::net::UdpPeer sender;
        if (peer.receive(8192, &datagram, &sender) == platform::net::UdpBlockingSocket::Received::datagram) {
            NSWindow* editor = COMM__edit_window_if_open();
            sheetWhileWaiting = editor && COMM__test_progress_sheet() && editor->attachedSheet() == COMM__test_progress_sheet();
        }
    });
    NSWindow* editor = clientWindow(-1);
    ASSERT_NE(editor, nullptr);
    std::vector<NSTextField*> fields = commFields(editor);
    fields[0]->setStringValue(CFSTR("127.0.0.1"));
    fields[1]->setStringValue(commCf(std::to_string(peer.port())).get());
    fields[2]->setStringValue(CFSTR("0.3"));
    fields[3]->setStringValue(CFSTR("abcde"));
    testsupport::scriptedPrompts().queueAnswer(0);
    commButton(editor, "Test")->performClick();
    peer.wake();
    silentPeer.join();
    EXPECT_TRUE(sheetWhileWaiting);
    EXPECT_EQ(COMM__test_progress_sheet(), nullptr);
    EXPECT_EQ(editor->attachedSheet(), nullptr);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Unable to connect to IP or Port");
    EXPECT_EQ(COMM__client_connections().num_connections(), 0);   // a test saves nothing
    EXPECT_EQ(COMM__Alert_Wait_Indeterminate(nullptr), nullptr);
}

TEST_F(CommunicationPaneTest, CameraWindowSetsTheControlSystemCamera)
{
    ASSERT_EQ(COMM__Communication_window(), 0);
    testsupport::scriptedPrompts().reset();
    NSWindow* window = COMM__communication_window_if_open();
    EXPECT_FALSE(commButton(window, "AMX Camera"));   // only in control-system mode
    const ScopedPreference controlSystem(CFSTR("Communication"), CFSTR("use_amx"), true);
    COMM__refresh_window();
    ASSERT_TRUE(commButton(window, "AMX Camera"));
    commButton(window, "AMX Camera")->performClick();
    NSWindow* camera = COMM__camera_window_if_open();
    ASSERT_NE(camera, nullptr);
    NSTextField* number = commFields(camera).at(0);
    EXPECT_EQ(CFStringToUTF8(number->stringValue()), "1");
    for (const char* refused : {"0", "256", "two", ""})
        EXPECT_FALSE(COMM__take_camera_number(commCf(refused).get())) << refused;
    EXPECT_EQ(g_COMM_camera, 1);
    number->setStringValue(CFSTR("2"));
    number->sendAction_to(number->action(), number->target());
    EXPECT_EQ(g_COMM_camera, 2);
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("Camera"));
    int storedCamera = 0;
    ASSERT_TRUE(stored && CFGetTypeID(stored) == CFNumberGetTypeID());
    CFNumberGetValue(static_cast<CFNumberRef>(stored), kCFNumberIntType, &storedCamera);
    EXPECT_EQ(storedCamera, 2);
    EXPECT_FALSE(COMM__take_camera_number(CFSTR("x")));
    EXPECT_EQ(CFStringToUTF8(number->stringValue()), "2");
    camera->close();
    EXPECT_EQ(COMM__camera_window_if_open(), nullptr);
    g_COMM_camera = 1;
}

}  // namespace
