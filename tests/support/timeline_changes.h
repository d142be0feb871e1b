// Gathers the timeline changes announced while it lives.
#pragma once

#include "platform/appkit/services/notification_center.h"
#include "model/timeline/timeline_change.h"

#include <vector>

namespace testsupport {

class TimelineChanges {
public:
    TimelineChanges()
        : token_(NSNotificationCenter::defaultCenter()->addObserver(
              timelineModifiedNoticeName(), nullptr, [this](const NSNotification& notice) {
                  TimelineChange change;
                  if (timelineChangeOf(notice, change))
                      seen.push_back(change);
              }))
    {
    }
    ~TimelineChanges() { NSNotificationCenter::defaultCenter()->removeObserver(token_); }
    TimelineChanges(const TimelineChanges&) = delete;
    TimelineChanges& operator=(const TimelineChanges&) = delete;

    std::vector<TimelineChange> seen;

private:
    NSNotificationCenter::Token token_;
};

}  // namespace testsupport
