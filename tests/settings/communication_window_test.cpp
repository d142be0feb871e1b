// The communication window: the outbound connections and the received contacts with their state,
// idle times in words, suspend and remove from the selected row, the faster checks while open, and
// opening twice keeps one window.
#include "settings/communication_window.h"

#include "platform/appkit/views/container_views.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/date.h"
#include "remote/communication_control.h"
#include "remote/inbound_server.h"
#include "remote/outbound_connections.h"
#include "remote/service_discovery.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "ui/image_set.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CommunicationWindowTest : public testing::Test {
protected:
    CommunicationWindowTest()
    {
        if (g_IMAG_images.count() == 0)
            GUI__read_resource_images();
        COMM__connections& list = COMM__client_connections();
        list.add_connection("10.0.0.2", 9093, "", 1, true, false);
        list.add_connection("bench.local", 9100, "", 1, false, false);
        list.add_error("Password incorrect", "bench.local", 9100);
    }
    ~CommunicationWindowTest() override
    {
        if (NSWindow* window = COMM__communication_window_if_open())
            window->close();
        COMM__connections& list = COMM__client_connections();
        while (list.num_connections() > 0)
            list.remove_connection_id(list.get_id(0));
    }
    static std::string rowText(int row)
    {
        std::string text;
        for (const char* column : {"IP  ", "PORT", "INFO", "IDLE", "RECO"})
            text += COMM__communication_cell(row, column) + "|";
        return text;
    }
    const ScopedPreference communicationOn_{CFSTR("Communication"), CFSTR("kill_all"), false};
};

TEST_F(CommunicationWindowTest, ListsConnectionsAndContactsWithTheirState)
{
    // The idle times are read against a clock that stands still: a second passing between the
    // contacts and their rows would turn 59 seconds into a minute.
    const testsupport::ScopedFakeClock clock;
    ASSERT_EQ(COMM__Communication_window(), 0);
    NSWindow* window = COMM__communication_window_if_open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(g_COMM_update_sending_time, 4);
    EXPECT_EQ(COMM__Communication_window(), 0);
    EXPECT_EQ(COMM__communication_window_if_open(), window);

    ASSERT_EQ(COMM__communication_rows(), 2);
    EXPECT_EQ(rowText(0), "10.0.0.2|9093|Connected||\u2713|");
    EXPECT_EQ(rowText(1), "bench.local|9100|Password incorrect|||");
    COMM__client_connections().suspend(COMM__client_connections().get_id(0), true);
    {
        const ScopedPreference outboundOff(CFSTR("Communication"), CFSTR("disable_outbound"), true);
        EXPECT_EQ(COMM__communication_cell(0, "INFO"), "outbound communication disabled in preferences");
    }
    EXPECT_EQ(COMM__communication_cell(0, "INFO"), "Suspended");

    COMM_log_WX& log = COMM_server_WX::sharedManager().log();
    const double now = CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970;
    const struct {
        const char* address;
        double idle;
        const char* shown;
    } contacts[] = {{"10.1.0.1", 59, "59 seconds"}, {"10.1.0.2", 60, "1 minute"}, {"10.1.0.3", 119, "1 minute"},
                    {"10.1.0.4", 120, "2 minutes"}, {"10.1.0.5", 4000, nullptr}};
    for (const auto& contact : contacts)
        log.logContact_address(contact.address, now - contact.idle, "", 2, 1, -1);
    log.logIncorrectPassword_address("10.1.0.1", now - 59);
    COMM__choose_list(1);
    ASSERT_EQ(COMM__communication_rows(), 4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(COMM__communication_cell(row, "IP  "), contacts[row].address);
        EXPECT_EQ(COMM__communication_cell(row, "IDLE"), contacts[row].shown);
        EXPECT_EQ(COMM__communication_cell(row, "BONJ"), "\u2713");
    }
    EXPECT_EQ(COMM__communication_cell(0, "INFO"), "BAD PASSWORD");
    EXPECT_EQ(COMM__communication_cell(1, "INFO"), "Connected");

    window->close();
    EXPECT_EQ(COMM__communication_window_if_open(), nullptr);
    EXPECT_EQ(g_COMM_update_sending_time, 60);
}

TEST_F(CommunicationWindowTest, TheErrorLightTurnsRedForANewErrorUntilTheErrorsAreShown)
{
    const ScopedPreference quiet(CFSTR("Communication"), CFSTR("do_not_show_errors"), true);
    ASSERT_EQ(COMM__Communication_window(), 0);
    EXPECT_EQ(COMM__error_light_image(), kIMAG_error_gray);
    COMM__show_errors("Connection refused");
    EXPECT_EQ(COMM__error_light_image(), kIMAG_error);
    COMM__show_errors({});
    EXPECT_EQ(COMM__error_light_image(), kIMAG_error_gray);
}

TEST_F(CommunicationWindowTest, RemovingAndSuspendingActOnTheSelectedRow)
{
    ASSERT_EQ(COMM__Communication_window(), 0);
    NSView* content = NSWindow_contentView(COMM__communication_window_if_open());
    NSTableView* sending = nullptr;
    const auto button = [&](const std::string& title) -> NSButton* {
        for (NSView* view : content->subviews())
            if (auto* found = dynamic_cast<NSButton*>(view); found && CFStringToUTF8(found->title()) == title)
                return found;
        return nullptr;
    };
    for (NSView* view : content->subviews())
        if (auto* table = dynamic_cast<NSTableView*>(view); table && !sending)
            sending = table;
    ASSERT_NE(sending, nullptr);
    ASSERT_NE(button("Remove"), nullptr);
    sending->selectRow(1);
    testsupport::scriptedPrompts().queueAnswer(1);   // Cancel
    button("Remove")->performClick();
    EXPECT_EQ(COMM__communication_rows(), 2);
    sending->selectRow(1);
    testsupport::scriptedPrompts().queueAnswer(0);   // OK
    button("Remove")->performClick();
    ASSERT_EQ(COMM__communication_rows(), 1);
    EXPECT_EQ(COMM__communication_cell(0, "IP  "), "10.0.0.2");

    sending->selectRow(0);
    button("Suspend")->performClick();
    EXPECT_EQ(COMM__communication_cell(0, "INFO"), "Suspended");
    ASSERT_NE(button("Resume"), nullptr);
    button("Resume")->performClick();
    EXPECT_EQ(COMM__communication_cell(0, "INFO"), "Connected");
}

}  // namespace

TEST_F(CommunicationWindowTest, DiscoveredConnectionIsNamedByItsMachine)
{
    const std::string service = BONJ__service_name("Stand Mac", "0011aabbccdd", 9200);
    COMM__connections& list = COMM__client_connections();
    ASSERT_EQ(list.add_connection_name(service, 9200, "", 1), 0);
    list.update_bonjour(service, "10.0.0.9");
    ASSERT_EQ(COMM__Communication_window(), 0);
    ASSERT_EQ(COMM__communication_rows(), 3);
    EXPECT_EQ(COMM__communication_cell(0, "NAME"), "");   // entered by hand
    EXPECT_EQ(COMM__communication_cell(2, "NAME"), "Stand Mac");
    EXPECT_EQ(COMM__communication_cell(2, "IP  "), "10.0.0.9");
}
