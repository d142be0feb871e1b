// The connection editor's checks: ports in range and not the reserved one, an address, a password
// of five characters or more stored as its digest (the mask and an emptied field keep the stored
// one while editing), a time-out strictly between 0 and 10 seconds; and a changed connection.
#include "remote/connection_form.h"

#include "remote/messages.h"
#include "remote/outbound_connections.h"

#include <gtest/gtest.h>

#include <string>

namespace {

COMM__connection_form newForm()
{
    COMM__connection_form form;
    form.port = "9093";
    form.address = "10.0.0.7";
    form.timeout = "1.00";
    form.password = "secret";
    return form;
}

std::string errorText(const COMM__connection_form& form)
{
    const auto checked = COMM__check_connection_form(form);
    return std::holds_alternative<COMM__form_error>(checked) ? std::get<COMM__form_error>(checked).text : "";
}

TEST(ConnectionFormTest, RefusesTheFirstInvalidField)
{
    const struct {
        const char* port;
        const char* address;
        const char* password;
        const char* timeout;
        const char* error;
    } cases[] = {
        {"9098", "10.0.0.7", "secret", "1", "That Port number is reserved"},
        {"1023", "10.0.0.7", "secret", "1", "Please enter a value must between 1024 and 65535"},
        {"65536", "10.0.0.7", "secret", "1", "Please enter a value must between 1024 and 65535"},
        {"90x3", "10.0.0.7", "secret", "1", "Please enter a value must between 1024 and 65535"},
        {"", "10.0.0.7", "secret", "1", "Please enter a value must between 1024 and 65535"},
        {"1024", "", "secret", "1", "Please enter the IP address of the machine you wish to connect to"},
        {"65535", "10.0.0.7", "", "1", "Password must be at least 5 characters long"},
        {"65535", "10.0.0.7", "abcd", "1", "Password must be at least 5 characters long"},
        {"9093", "10.0.0.7", "secret", "10", "Timeout must be greater than 0 and less than 10 seconds"},
        {"9093", "10.0.0.7", "secret", "0", "Timeout must be greater than 0 and less than 10 seconds"},
        {"9093", "10.0.0.7", "secret", "-1", "Timeout must be greater than 0 and less than 10 seconds"},
        {"9093", "10.0.0.7", "secret", "", "Timeout must be a number greater than 0 and less than 10"},
        {"9093", "10.0.0.7", "secret", "one", "Timeout must be a number greater than 0 and less than 10"},
        {"9093", "10.0.0.7", "secret", "nan", "Timeout must be a number greater than 0 and less than 10"},
        {"1024", "10.0.0.7", "secret", "9.99", ""},
        {"65535", "10.0.0.7", "abcde", "0.01", ""},
    };
    for (const auto& c : cases) {
        COMM__connection_form form = newForm();
        form.port = c.port;
        form.address = c.address;
        form.password = c.password;
        form.timeout = c.timeout;
        EXPECT_EQ(errorText(form), c.error) << c.port << " " << c.address << " " << c.password << " " << c.timeout;
    }
}

TEST(ConnectionFormTest, StoresTheDigestAndKeepsTheStoredOneWhenUnchanged)
{
    COMM__connection_form form = newForm();
    auto entry = std::get<COMM__connection_entry>(COMM__check_connection_form(form));
    EXPECT_EQ(entry.password, COMM__MD5("secret"));
    EXPECT_EQ(entry.port, 9093);
    EXPECT_DOUBLE_EQ(entry.timeout, 1.0);

    form.editing = true;
    form.storedPassword = COMM__MD5("stored1");
    for (const char* unchanged : {"*****", ""}) {
        form.password = unchanged;
        EXPECT_EQ(std::get<COMM__connection_entry>(COMM__check_connection_form(form)).password, form.storedPassword) << unchanged;
    }
    form.password = "abcd";
    EXPECT_EQ(errorText(form), "Password must be at least 5 characters long");
    form.password = "fresh";
    EXPECT_EQ(std::get<COMM__connection_entry>(COMM__check_connection_form(form)).password, COMM__MD5("fresh"));

    // A new connection's empty field is a password too short; the control-system mode has none.
    form = newForm();
    form.password = "";
    EXPECT_EQ(errorText(form), "Password must be at least 5 characters long");
    form.useAmx = true;
    EXPECT_EQ(std::get<COMM__connection_entry>(COMM__check_connection_form(form)).password, "");

    // A discovered connection has no port, address or time-out field: it takes the own server port.
    COMM__connection_form discovered;
    discovered.hasPortField = discovered.hasAddressField = discovered.hasTimeoutField = false;
    discovered.ownServerPort = 9095;
    discovered.password = "shared";
    EXPECT_EQ(std::get<COMM__connection_entry>(COMM__check_connection_form(discovered)).port, 9095);
}

TEST(ConnectionFormTest, UpdatingAConnectionRefusesADuplicateAndResynchronisesANewAddress)
{
    COMM__connections& list = COMM__client_connections();
    ASSERT_EQ(list.add_connection("10.0.0.1", 9093, "old", 1, false, false), 0);
    ASSERT_EQ(list.add_connection("10.0.0.2", 9093, "", 1, false, false), 0);
    ASSERT_EQ(list.add_connection_name("Bench\"&<>001122334455009093ed", 9093, "", 1), 0);
    const int first = list.get_id(0);
    list.set_time_difference("10.0.0.1", 9093, 0.25);

    EXPECT_EQ(list.update_connection_id(first, {"10.0.0.2", 9093, "new", 2, true, true, false}), 1);
    EXPECT_EQ(list.with_id(first)->password, "old");   // nothing changed

    EXPECT_EQ(list.update_connection_id(first, {"10.0.0.1", 9093, "new", 2, true, true, false}), 0);
    EXPECT_TRUE(list.with_id(first)->synced);   // same address: still synchronised
    EXPECT_EQ(list.with_id(first)->password, "new");
    EXPECT_DOUBLE_EQ(list.with_id(first)->timeout, 2);

    EXPECT_EQ(list.update_connection_id(first, {"10.0.0.3", 9100, "new", 2, true, true, false}), 0);
    EXPECT_FALSE(list.with_id(first)->synced);
    EXPECT_EQ(*list.with_id(first)->url, "10.0.0.3");

    const int discovered = list.get_id(2);
    EXPECT_EQ(list.update_connection_id(discovered, {"10.9.9.9", 1, "digest", 5, true, true, false}), 0);
    EXPECT_EQ(list.with_id(discovered)->password, "digest");
    EXPECT_TRUE(list.with_id(discovered)->record);
    EXPECT_FALSE(list.with_id(discovered)->url.has_value());   // its address comes from discovery only
    EXPECT_EQ(list.update_connection_id(9999, {}), 2);

    while (list.num_connections() > 0)
        list.remove_connection_id(list.get_id(0));
}

}  // namespace
