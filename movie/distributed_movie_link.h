// The link between copies of the program on one machine: a copy posts "play full screen movie"
// requests under one distributed notice name and every copy, the sender included, writes each
// request and its delivery delay to the developer log. No copy acts on a request. Main thread only.
#pragma once

#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/base.h"
#include "platform/cf/types.h"

class KQDistributedMovieBase {
public:
    // The shared link, made and set up on first use.
    static KQDistributedMovieBase* get_or_create_KQDistributedMovieBase();
    // Posts the next request through the shared link.
    static void send_message_to_create_a_full_screen_movie();

    // Posts the next request: message numbers count 1, 2, 3 ... for the whole process.
    void post_message();
    // Stops observing, and the start-up request when it is still to come, and drops the shared
    // link; a later use makes a new one.
    void finish();

    KQDistributedMovieBase(const KQDistributedMovieBase&) = delete;
    KQDistributedMovieBase& operator=(const KQDistributedMovieBase&) = delete;

private:
    KQDistributedMovieBase() = default;
    void set_up();
    void set_up_notifications();
    void DM_Notification_Center(const NSNotification& notice);

    NSDistributedNotificationCenter::Token token_ = 0;
    CFRef<NSTimer*> firstPost_;   // the start-up request, 1 s after the link is set up
};

// The notice name the copies share.
extern const CFStringRef kDistributedMoviesNotificationName;

// True when the Desktop holds the flag file "FLAGS/<NEW MOVIES>": presenting the front movie then
// posts a request on the link instead.
bool KQDistributedMoviesFlagIsSet();
