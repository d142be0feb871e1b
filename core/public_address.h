// Whether a named host can be reached, and the machine's public Internet address, asked of the
// address services that the setting "PublicIPServices" lists (an array of http or https addresses,
// asked in order; none by default). The lookup's reachability tests and requests run in the
// background: the caller's thread never waits. Main thread unless a call says otherwise.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <functional>
#include <string>

// The user-defaults key of the address services.
inline constexpr const char* kPublicIPServicesKey = "PublicIPServices";

// 1 when the host's name resolves and a route leads to it, else 0 (also for a null or empty name).
// A Core Foundation string gives one byte per character, the low 8 bits of its UTF-16 unit. Blocks
// while the name resolves. Any thread.
SInt32 Is_Address_Reachable(ConstStr255Param host);
SInt32 Is_Address_Reachable(const char* host);
SInt32 Is_Address_Reachable(CFStringRef host);

// d becomes the run of digits and points that holds the second point of the text ("Current IP
// Address: 203.0.113.7" gives "203.0.113.7"); empty when the text has fewer than two points.
// 0; -1 for an empty text. The index is not used.
SInt32 Get_Nth_IP_Address_from_Handle(const std::string& text, SInt32 index, std::string& d);
// Asks the services in order until one answers an address of more than 6 characters; the
// completion then runs on the main queue with it, or with what the last service gave (empty when
// none answered or none is set). An address that is not http or https is skipped, and so is a
// service whose host is not reachable, without a request.
void Get_Public_IP_Address(std::function<void(const std::string& address)> completion);
