// The machine's public Internet address, asked of the address services that the setting
// "PublicIPServices" lists (an array of http or https addresses, asked in order; none by default).
// The requests run in the background: the caller's thread never waits. Main thread.
#pragma once

#include "platform/cf/types.h"

#include <functional>
#include <string>

// The user-defaults key of the address services.
inline constexpr const char* kPublicIPServicesKey = "PublicIPServices";

// d becomes the run of digits and points that holds the second point of the text ("Current IP
// Address: 203.0.113.7" gives "203.0.113.7"); empty when the text has fewer than two points.
// 0; -1 for an empty text. The index is not used.
SInt32 Get_Nth_IP_Address_from_Handle(const std::string& text, SInt32 index, std::string& d);
// Asks the services in order until one answers an address of more than 6 characters; the
// completion then runs on the main queue with it, or with what the last service gave (empty when
// none answered or none is set). An address that is not http or https is skipped.
void Get_Public_IP_Address(std::function<void(const std::string& address)> completion);
