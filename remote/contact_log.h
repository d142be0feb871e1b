// The contact log of the server: one entry per sender address for the run (never removed, never
// saved): its last contact and command, whether it is a discovered peer and records, its bad
// passwords, whether the user suspended it and whether it is recent enough to be shown. Bad
// passwords count whenever they come, and the count is forgotten only an hour after the last one
// or by a good password; 15 block the address for 15 minutes, after which it starts afresh.
// Times are calendar seconds passed in by the caller. Main thread.
#pragma once

#include <string>
#include <vector>

struct COMM__contact {
    std::string address;          // numeric host text; the key
    double received_time = 0;     // last contact
    std::string info;             // "BAD PASSWORD", "BLOCKED!" or empty
    int command_id = 0;           // -1 after a bad password
    int bonjour = -1;
    int record = -1;
    int item_id = 0;              // from 1
    int bad_passwords = 0;
    double bad_password_time = 0;
    double blocked_until = 0;
    bool display = false;
    bool suspend = false;
};

class COMM_log_WX {
public:
    // How long a count of bad passwords is remembered, and how long a block lasts, in seconds.
    static constexpr double kBadPasswordMemory = 3600;
    static constexpr double kBlockDuration = 900;
    // The count from which the server warns, and at which it blocks.
    static constexpr int kWarnFrom = 11;
    static constexpr int kBlockAt = 15;

    // Adds or updates the sender's entry (a SYNC keeps the last time and command; negative bonjour
    // and record mean not given) and clears its bad-password count.
    void logContact_address(const std::string& address, double time, const std::string& info, int commandId, int bonjour,
                            int record);
    // Records a bad password; the count now held.
    int logIncorrectPassword_address(const std::string& address, double time);
    // Whether the sender is blocked (its count reached the limit and the block has not expired);
    // each blocked datagram is recorded as a "BLOCKED!" event.
    bool block_address(const std::string& address, double time, int limit = kBlockAt);

    bool is_suspended_address(const std::string& address) const;
    bool is_suspended_id(int itemId) const;
    // False when there is no such entry.
    bool suspend_id(int itemId, bool suspended);

    // The entry with that id; null when none.
    const COMM__contact* with_item_id(int itemId) const;
    const COMM__contact* log_with_address(const std::string& address) const;
    // Sets "display" of every entry: a last contact later than now - maxIdle (all when 0).
    void display_connections_with_max_idle(double maxIdle, double now);
    int number_contacts_with_max_idle(double maxIdle, double now) const;
    const std::vector<COMM__contact>& contact_logs() const { return contacts_; }

private:
    COMM__contact& entry(const std::string& address, double time);
    COMM__contact* find(const std::string& address);

    std::vector<COMM__contact> contacts_;
    int nextItemId_ = 1;
};
