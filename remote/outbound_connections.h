// The outbound connections: the other copies of the program that this copy tells of recordings and
// of code button presses.
// One list for the whole run (COMM__client_connections), empty at the start; the communication
// flag g_COMM_communication_is_ON is set whenever a connection is added and cleared when a removal
// empties the list. A connection takes commands only once its clock has been synchronised, unless
// the user suspended it; the senders skip every other one (a record command to an unsynchronised
// one says so on standard error) and send nothing at all while "kill_all" or "disable_outbound"
// of the Communication preferences is set or the flag is clear. What is sent goes to the
// transport that the program registers; without one, nothing leaves the program. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct MyTime;

struct COMM__connection {
    std::optional<std::string> url;   // host name or dotted address; none until it resolves
    int port = 0;
    std::string password;   // the password digest sent with each request
    int id = 0;             // from 1 upward, never reused in a run
    double timeout = 1.0;   // seconds
    bool record = false;    // takes part in recording: record and stop go only to such peers
    bool remember = false;
    bool synced = false;    // a time difference has been measured
    double timeDifference = 0;
    bool suspended = false;
    std::optional<std::string> error;   // the last error met, none after a success
    std::string serviceName;  // the discovered service it stands for; empty when entered by hand
};

// What get_connection_values hands out.
struct COMM__connection_values {
    std::string url;
    int port = 0;
    std::string password;
    double timeout = 0;
    bool record = false;
    bool remember = false;
    bool suspended = false;
};

// One request to one connection: its name ("record", "record_stop", "record_pause",
// "record_resume", "remote_button") and its information: for "record" the capture package's URL,
// for "remote_button" the code message, its XML special characters escaped.
struct COMM__request {
    std::string url;
    int port = 0;
    std::string password;
    double timeout = 0;
    double timeDifference = 0;
    std::string command;
    std::string info;
    bool synced = false;
    bool record = false;
};
using COMM__transport = std::function<void(const COMM__request&)>;

class COMM__connections {
public:
    int num_connections() const { return static_cast<int>(connections_.size()); }
    // 0 with the values of the connection at the index; 1 while its url is unknown; 2 past the end.
    int get_connection_values(int index, COMM__connection_values& values) const;
    // 1 when a connection has the same host (any case) and port; otherwise appends a connection
    // entered by hand and returns 0.
    int add_connection(const std::string& url, int port, const std::string& password, double timeout, bool record,
                       bool remember);
    // A copy found by discovery, named by its service name, without an address until it resolves;
    // 1 when a connection of that name is listed.
    int add_connection_name(const std::string& serviceName, int port, const std::string& password, double timeout);
    // The address a discovered service resolved to.
    void update_bonjour(const std::string& serviceName, const std::string& url);
    // 2 when no connection has that name.
    int remove_connection_name(const std::string& serviceName);
    // 2 when there is no such connection.
    int remove_connection_id(int id);
    int get_id(int index) const;
    // The connection of the id; null when there is none.
    const COMM__connection* with_id(int id) const;
    // Changes a connection: a discovered one takes only the password, record and remember; one
    // entered by hand also its address, port and time-out, and a new address or port must be
    // synchronised again. 1 when another connection has that host and port, 2 without the id.
    int update_connection_id(int id, const COMM__connection_values& values);
    void suspend(int id, bool suspended);
    // The measured difference of the peer's clock, kept while smaller than the one stored; the
    // connection counts as synchronised.
    void set_time_difference(const std::string& url, int port, double difference);
    // The connection is no longer synchronised.
    void no_sync(const std::string& url, int port);
    // 0 with the difference; 1 when not synchronised; 2 without such a connection.
    int get_time_difference(const std::string& url, int port, double& difference) const;
    // The connection's last error (none clears it).
    void add_error(const std::optional<std::string>& error, const std::string& url, int port);
    std::optional<std::string> get_error(int index) const;
    // Synchronises every connection that has an address and is not suspended, unless "kill_all",
    // "disable_outbound" or "use_amx" is set.
    void check_connections();

    // Whether recording commands could go out: outbound sending is not switched off ("kill_all",
    // "disable_outbound") and a connection with an address takes them.
    bool canSendRecordCommands() const;
    // Whether outbound sending is switched off in the Communication preferences.
    static bool outboundSwitchedOff();

    // Record commands; each returns 0.
    int send_Packet_Record(const std::optional<std::string>& movieURL);
    int send_Packet_Record_stop();
    int send_Packet_Record_pause();
    int send_Packet_Record_resume();
    int send_Packet_Record_update();   // a new part begins
    // A code message to every connection that is not suspended, synchronised or not; none in
    // control-system mode.
    void send_Packet_Code(const std::string& message);

    // Control-system playback commands ("use_amx" on, sending allowed): the packet goes to the
    // first connection with an address that is not suspended; 1 when queued, 0 otherwise.
    int send_Packet_Goto_Time(const MyTime& time);
    int send_Packet_Play();
    int send_Packet_Play_Rev();
    int send_Packet_Stop();
    int send_Packet_Pause();
    int send_Packet_FF();
    int send_Packet_Rew();
    int send_Packet_Slow_Forw();
    int send_Packet_Slow_Rev();

    // Where sent commands go; none: nowhere.
    static void setTransport(COMM__transport transport);
    // Where synchronisation requests go (url, port, password, timeout, record); none: nowhere.
    static void setSynchroniser(COMM__transport synchroniser);

private:
    COMM__connection* find(const std::string& url, int port);
    // Gives the connection the next id and lists it; communication is on.
    void append(COMM__connection connection);
    // Sends the command to every usable connection (only those with the record flag when asked).
    void sendRecordCommand(const std::string& command, const std::string& movieURL, bool recordPeersOnly);
    void send(const COMM__connection& connection, const std::string& command, const std::string& info) const;
    // Queues the control-system packet for the first usable connection (with the record flag when
    // asked); 1 when queued.
    int sendControlPacket(std::uint8_t command, const MyTime* time, bool recordPeersOnly, const std::optional<std::string>& movieURL);

    std::vector<COMM__connection> connections_;
    int nextId_ = 1;
};

COMM__connections& COMM__client_connections();

extern bool g_COMM_communication_is_ON;
extern bool g_COMM_recording;   // the other copies were told to record
extern bool g_COMM_paused;      // the other copies were told to pause
extern int g_COMM_camera;        // the control-system camera, 1 or 2, that this machine stands for
