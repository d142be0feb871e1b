// The checks of the connection editor's fields, in the order the OK and Test buttons run them:
// port, address, password, time-out. The first failure gives a title and a text for the user;
// otherwise the values to store, with the password as its digest (never the typed text). Any
// thread.
#pragma once

#include <string>
#include <variant>

struct COMM__connection_form {
    bool hasPortField = true;       // false for a discovered connection: the own server port is used
    bool hasAddressField = true;
    bool hasTimeoutField = true;
    std::string port;
    std::string address;
    std::string timeout;
    std::string password;           // as typed; "*****" means unchanged
    bool editing = false;           // an existing connection
    std::string storedPassword;     // its digest
    bool useAmx = false;            // the control-system mode: no password
    int ownServerPort = 0;
};

struct COMM__connection_entry {
    std::string address;
    int port = 0;
    std::string password;   // digest, or empty
    double timeout = 0;
};

struct COMM__form_error {
    std::string title;
    std::string text;
};

// The text the password field shows for a stored password.
inline constexpr const char* kCOMM_password_mask = "*****";
inline constexpr int kCOMM_reserved_port = 9098;

std::variant<COMM__connection_entry, COMM__form_error> COMM__check_connection_form(const COMM__connection_form& form);
