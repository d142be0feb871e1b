#include "remote/contact_log.h"

#include "remote/messages.h"

#include <algorithm>
#include <cstdio>

namespace {

bool shownFor(const COMM__contact& contact, double maxIdle, double now)
{
    return maxIdle == 0 || contact.received_time <= 0 || contact.received_time > now - maxIdle;
}

}  // namespace

COMM__contact* COMM_log_WX::find(const std::string& address)
{
    const auto found = std::find_if(contacts_.begin(), contacts_.end(), [&](const COMM__contact& c) { return c.address == address; });
    return found == contacts_.end() ? nullptr : &*found;
}

const COMM__contact* COMM_log_WX::log_with_address(const std::string& address) const
{
    return const_cast<COMM_log_WX*>(this)->find(address);
}

const COMM__contact* COMM_log_WX::with_item_id(int itemId) const
{
    const auto found = std::find_if(contacts_.begin(), contacts_.end(), [&](const COMM__contact& c) { return c.item_id == itemId; });
    return found == contacts_.end() ? nullptr : &*found;
}

COMM__contact& COMM_log_WX::entry(const std::string& address, double time)
{
    if (COMM__contact* existing = find(address))
        return *existing;
    COMM__contact contact;
    contact.address = address;
    contact.received_time = time;
    contact.item_id = nextItemId_++;
    contacts_.push_back(std::move(contact));
    return contacts_.back();
}

void COMM_log_WX::logContact_address(const std::string& address, double time, const std::string& info, int commandId, int bonjour,
                                     int record)
{
    const bool isNew = !find(address);
    COMM__contact& contact = entry(address, time);
    if (isNew || commandId != kCOMM_sync) {
        contact.received_time = time;
        contact.command_id = commandId;
    }
    contact.info = info;
    if (bonjour >= 0)
        contact.bonjour = bonjour;
    if (record >= 0)
        contact.record = record;
    contact.bad_passwords = 0;
}

int COMM_log_WX::logIncorrectPassword_address(const std::string& address, double time)
{
    COMM__contact& contact = entry(address, time);
    contact.received_time = time;
    contact.command_id = -1;
    contact.info = "BAD PASSWORD";
    if (contact.bad_password_time > 0 && time - contact.bad_password_time > kBadPasswordMemory)
        contact.bad_passwords = 0;
    contact.bad_password_time = time;
    return ++contact.bad_passwords;
}

bool COMM_log_WX::block_address(const std::string& address, double time, int limit)
{
    COMM__contact* contact = find(address);
    if (!contact || contact->bad_passwords < limit)
        return false;
    if (contact->blocked_until == 0)
        contact->blocked_until = time + kBlockDuration;
    if (time >= contact->blocked_until) {
        contact->bad_passwords = 0;
        contact->blocked_until = 0;
        return false;
    }
    contact->received_time = time;
    contact->command_id = -1;
    contact->info = "BLOCKED!";
    return true;
}

bool COMM_log_WX::is_suspended_address(const std::string& address) const
{
    const COMM__contact* contact = log_with_address(address);
    return contact && contact->suspend;
}

bool COMM_log_WX::is_suspended_id(int itemId) const
{
    const COMM__contact* contact = with_item_id(itemId);
    return contact && contact->suspend;
}

bool COMM_log_WX::suspend_id(int itemId, bool suspended)
{
    COMM__contact* contact = const_cast<COMM__contact*>(with_item_id(itemId));
    if (!contact) {
        std::fprintf(stderr, "suspend_id: no contact %d\n", itemId);
        return false;
    }
    contact->suspend = suspended;
    return true;
}

void COMM_log_WX::display_connections_with_max_idle(double maxIdle, double now)
{
    for (COMM__contact& contact : contacts_)
        contact.display = shownFor(contact, maxIdle, now);
}

int COMM_log_WX::number_contacts_with_max_idle(double maxIdle, double now) const
{
    return static_cast<int>(std::count_if(contacts_.begin(), contacts_.end(),
                                          [&](const COMM__contact& c) { return shownFor(c, maxIdle, now); }));
}
