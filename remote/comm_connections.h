// The outgoing connections to other copies of the program, as far as the code windows use them:
// the list of connections and the sending of code messages. Communication is on while the list
// holds a connection. The transport, service discovery and the communication window that add
// connections are not built yet, so the program itself adds none and sends nothing.
// Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/types.h"

#include <cstddef>
#include <memory>
#include <vector>

// 1 while at least one outgoing connection exists; every sender does nothing while it is 0.
extern SInt32 g_COMM_communication_is_ON;

// One outgoing connection.
class COMM__connection {
public:
    virtual ~COMM__connection() = default;
    // False while the user has paused the connection or its address is not known yet.
    virtual bool usable() const = 0;
    // Sends one request: its command word and the escaped message as its info.
    virtual void sendRequest(CFStringRef command, CFStringRef info) = 0;
};

class COMM__connections {
public:
    static COMM__connections& shared();

    std::size_t num_connections() const { return connections_.size(); }
    // Appends the connection and turns communication on.
    void add_connection(std::shared_ptr<COMM__connection> connection);
    // Removes the connection; communication goes off when none is left.
    void remove_connection(const COMM__connection* connection);

    // A code message to every usable connection as a "remote_button" request, its XML special
    // characters escaped; nothing while communication is off or the "Communication" preference
    // "kill_all" is set.
    void send_Packet_Code(CFStringRef message);

private:
    std::vector<std::shared_ptr<COMM__connection>> connections_;
};
