// Accessibility groups of windows that draw their content themselves: for automated interface
// tests, a window can show its drawn parts (instances, buttons) as accessibility elements with
// stable titles and identifiers, gathered in one group element hung under the window after its own
// elements. The group's children are rebuilt on demand by a stored block. Main thread only.
#pragma once

#include "platform/appkit/accessibility.h"
#include "platform/appkit/views/window.h"

#include <functional>
#include <vector>

class KQAccessibility : public NSObject {
public:
    // True while the user default "KQUserDefaultAllowAutomateTestingKey" is on.
    static bool validForAutomateTesting();

    // A group element titled groupName, appended to the window's elements. The creator holds one
    // reference.
    KQAccessibility(NSWindow* accessedObject, CFStringRef groupName);
    CFTypeID typeID() const override;

    NSAccessibilityElement* groupAccessbility() const { return group_.get(); }
    NSWindow* accessedObject() const { return accessed_; }

    // The group's children become the elements (each one's parent the group).
    virtual void setChildrenToGroup(const std::vector<NSAccessibilityElement*>& children);
    virtual void resetGroupChildren();
    void addChildToGroup(NSAccessibilityElement* child);
    void addChildrenToGroup(const std::vector<NSAccessibilityElement*>& children);

    // The block that rebuilds the group's children, and running it (nothing without one).
    void setAccessibilityHierarchy(std::function<void()> block) { rebuild_ = std::move(block); }
    void reloadAccessibilityHierarchy() const;
    // Runs the block once, now.
    static void startInitializeAccessibility(const std::function<void()>& block) { block(); }

private:
    NSWindow* accessed_;   // not retained
    CFRef<NSAccessibilityElement*> group_;
    std::function<void()> rebuild_;
};

// A spreadsheet window shows its movie button, always: "Movie", at 60 points from the window's
// left and 60 from its top, 28 by 30.
void KQSpreadSheetAccessibilityWindow_Show_Movie_Button(NSWindow* window);
// A movie organiser window shows its movie button the same way, 24 points from the window's left.
void KQOrganizerAccessibilityWindow_Show_Movie_Button(NSWindow* window);
