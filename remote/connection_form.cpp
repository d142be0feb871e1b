#include "remote/connection_form.h"

#include "remote/messages.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

constexpr std::size_t kShortestPassword = 5;
constexpr double kLongestTimeout = 10;

template <typename Number>
std::optional<Number> wholeText(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<COMM__form_error> checkPort(const COMM__connection_form& form, int* port)
{
    if (!form.hasPortField) {
        *port = form.ownServerPort;
        return std::nullopt;
    }
    const std::optional<long> typed = wholeText<long>(form.port);
    if (!typed || *typed < 1024 || *typed > 65535)
        return COMM__form_error{"Port value is not valid.", "Please enter a value must between 1024 and 65535"};
    if (*typed == kCOMM_reserved_port)
        return COMM__form_error{"Port value is not valid.", "That Port number is reserved"};
    *port = static_cast<int>(*typed);
    return std::nullopt;
}

std::optional<COMM__form_error> checkPassword(const COMM__connection_form& form, std::string* digest)
{
    if (form.useAmx) {
        digest->clear();
        return std::nullopt;
    }
    const bool unchanged = form.password == kCOMM_password_mask || (form.editing && form.password.empty());
    if (unchanged) {
        *digest = form.editing ? form.storedPassword : std::string();
        return std::nullopt;
    }
    if (form.password.size() < kShortestPassword)
        return COMM__form_error{"Password is not valid.", "Password must be at least 5 characters long"};
    *digest = COMM__MD5(form.password);
    return std::nullopt;
}

// An empty field is refused too: a time-out of 0 would never let the connection synchronise.
std::optional<COMM__form_error> checkTimeout(const COMM__connection_form& form, double* timeout)
{
    if (!form.hasTimeoutField)
        return std::nullopt;
    const std::optional<double> typed = wholeText<double>(form.timeout);
    if (!typed || !std::isfinite(*typed))
        return COMM__form_error{"Timeout is invalid.", "Timeout must be a number greater than 0 and less than 10"};
    if (*typed <= 0 || *typed >= kLongestTimeout)
        return COMM__form_error{"Timeout is invalid.", "Timeout must be greater than 0 and less than 10 seconds"};
    *timeout = *typed;
    return std::nullopt;
}

}  // namespace

std::variant<COMM__connection_entry, COMM__form_error> COMM__check_connection_form(const COMM__connection_form& form)
{
    COMM__connection_entry entry;
    if (std::optional<COMM__form_error> error = checkPort(form, &entry.port))
        return *error;
    if (form.hasAddressField && form.address.empty())
        return COMM__form_error{"URL or address is not valid.", "Please enter the IP address of the machine you wish to connect to"};
    entry.address = form.address;
    if (std::optional<COMM__form_error> error = checkPassword(form, &entry.password))
        return *error;
    if (std::optional<COMM__form_error> error = checkTimeout(form, &entry.timeout))
        return *error;
    return entry;
}
