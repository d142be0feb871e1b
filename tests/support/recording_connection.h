// An outgoing connection whose requests are kept as "command info" instead of being sent.
#pragma once

#include "remote/outbound_connections.h"

#include <string>
#include <vector>

namespace testsupport {

struct RecordingConnection {
    RecordingConnection()
    {
        COMM__connections& list = COMM__client_connections();
        list.add_connection("peer.local", 7000, "", 1, false, false);
        id = list.get_id(list.num_connections() - 1);
        COMM__connections::setTransport([this](const COMM__request& request) { sent.push_back(request.command + " " + request.info); });
    }
    ~RecordingConnection()
    {
        COMM__connections::setTransport(nullptr);
        COMM__client_connections().remove_connection_id(id);
    }
    RecordingConnection(const RecordingConnection&) = delete;
    RecordingConnection& operator=(const RecordingConnection&) = delete;
    void setUsable(bool usable) const { COMM__client_connections().suspend(id, !usable); }

    int id = 0;
    std::vector<std::string> sent;
};

}  // namespace testsupport
