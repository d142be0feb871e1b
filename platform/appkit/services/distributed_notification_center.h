// Notifications between our own processes: a name and a property-list dictionary of user
// information, never an object.
//
// Posting: a process started by our child-process launcher writes its notices to the socket it
// inherited from the launcher (no display and no bus needed); any other process sends them as a
// signal on the D-Bus session bus, and, without a bus, delivers them to its own observers only.
// With deliverImmediately the call returns once the notice has left the process, so a helper may
// exit right after it. Posting needs no application object. Any thread.
//
// Observing: observers are called on the main thread, from the run loop, in the order they were
// added. A notice from another process is accepted only from a child of ours that the launcher
// started (its socket, or the D-Bus sender's process id among our live children), or, for a name
// opened with acceptFromAnyProcess, from any process on the session bus (a bus of this user's
// alone); notices from anyone else are dropped with a developer log line. Notices that this process
// posts reach its own observers as well.
#pragma once

#include "platform/appkit/services/notification_center.h"

#include <sys/types.h>

class NSDistributedNotificationCenter {
public:
    using Callback = NSNotificationCenter::Callback;   // the notification's object is always null
    using Token = NSNotificationCenter::Token;

    static NSDistributedNotificationCenter* defaultCenter();

    // Calls the callback for every accepted notice of that name (null: every name). 0 for an empty
    // callback.
    Token addObserver(CFStringRef name, Callback callback);
    void removeObserver(Token token);

    // userInfo may be null; it must be a property list (strings, numbers, booleans, data, dates,
    // arrays, dictionaries). A null name or a userInfo that is no property list is refused with a
    // developer log line.
    void postNotificationName(CFStringRef name, CFDictionaryRef userInfo, bool deliverImmediately = false);

    // Called by the child-process launcher: notices sent over the bus by this process id are
    // accepted while it is registered.
    void acceptSender(pid_t pid);
    void forgetSender(pid_t pid);

    // Notices of this name are accepted from any process on the session bus, such as other copies
    // of the program. Their user information still has to be checked by the observer.
    void acceptFromAnyProcess(CFStringRef name);

    NSDistributedNotificationCenter(const NSDistributedNotificationCenter&) = delete;
    NSDistributedNotificationCenter& operator=(const NSDistributedNotificationCenter&) = delete;

private:
    NSDistributedNotificationCenter();
    ~NSDistributedNotificationCenter();
    friend class DistributedNoticeReceiver;
    void deliver(CFStringRef name, CFDictionaryRef userInfo);   // main thread

    struct Impl;
    Impl* impl_;
};
