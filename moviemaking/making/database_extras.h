// The state that the database export shares with the commands around it: the database that the
// new database commands made last. Main thread.
#pragma once

#include "platform/cf/url.h"

class KQdatabaseExtras {
public:
    static KQdatabaseExtras& sharedObject();
    // The package URL of the database made last; null when the last command made none.
    CFURLRef lastDataBaseNSURLCreated() const { return lastDataBaseNSURLCreated_.get(); }
    // Keeps the URL (null forgets it).
    void setLastDataBaseNSURLCreated(CFURLRef url) { lastDataBaseNSURLCreated_ = CFRef<CFURLRef>::retain(url); }

private:
    CFRef<CFURLRef> lastDataBaseNSURLCreated_;
};
