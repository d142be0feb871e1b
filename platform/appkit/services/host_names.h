// Names of this machine and of the user, as web addresses need them.
#pragma once

#include <string>

namespace platform {

// The machine's host name as the system keeps it; empty when unknown.
std::string hostName();
// The machine's host name without a domain; empty when unknown.
std::string localHostName();
// The user's login name; empty when unknown.
std::string loginName();
// The user's home folder ($HOME, else the password database); empty when unknown.
std::string homeFolder();

}  // namespace platform
