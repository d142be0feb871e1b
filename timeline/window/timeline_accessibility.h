// What automated interface tests see of a timeline window while the testing default is on
// (ui/accessibility_groups.h): a group "Timeline Group" holding the time label "Timeline Time Label"
// (its value the play-head's time in seconds) and one button per instance, titled with its row's
// name, identified by its number in the row and framed where a fixed layout draws it. Main thread
// only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "ui/accessibility_groups.h"

// The fixed layout, in window coordinates measured from the top: a row's rectangle (row from 1),
// and an instance's rectangle within its row's by its start and duration over the movie's
// duration (a zero-width rectangle at the row's left without a movie).
NSRect Accessibility_Row_Frame(SInt32 row, CGFloat contentWidth);
NSRect Accessibility_Instance_Frame(double start, double duration, double movieDuration, NSRect row);

// A new timeline window gets its group 1.5 s after it is made, when the testing default is on.
void Timeline_Accessibility_Schedule(NSWindow* window);
// Makes the window's group now: the whole movie in view, the row names at their default width, the
// group filled. Nothing for a window without a timeline or while the testing default is off.
void initializeAccessibilityTimeline(NSWindow* window);

class KQAccessibility_Timeline : public KQAccessibility {
public:
    // With the time label (value 0); the group is rebuilt on every "timeline_modified".
    KQAccessibility_Timeline(NSWindow* window, CFStringRef groupName);
    ~KQAccessibility_Timeline() override;

    NSAccessibilityElement* timeLabel() const { return time_label_.get(); }
    // The time label stays first in the group.
    void setChildrenToGroup(const std::vector<NSAccessibilityElement*>& children) override;
    void resetGroupChildren() override;

private:
    CFRef<NSAccessibilityElement*> time_label_;
    NSNotificationCenter::Token observer_ = 0;
};
