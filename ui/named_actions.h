// Performing an action named by its selector text ("button_OK:") from a table of a target's methods.
// Main thread.
#pragma once

#include "platform/cf/string.h"

#include <span>
#include <string>
#include <utility>

class NSObject;

template <class Target>
using NamedAction = std::pair<const char*, void (Target::*)(NSObject*)>;

// Calls the method named action on target with sender; false when the table has no such name.
template <class Target>
bool performNamedAction(Target* target, std::span<const NamedAction<Target>> actions, CFStringRef action,
                        NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    for (const auto& [selector, method] : actions) {
        if (name == selector) {
            (target->*method)(sender);
            return true;
        }
    }
    return false;
}
