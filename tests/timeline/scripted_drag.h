// A scripted event pump for the tests of presses that track the mouse: each poll of the button
// moves the mouse to the next point of the path and answers the button down; once the path is
// walked the button is up. Installed for the life of the object.
#pragma once

#include "platform/appkit/event_pump.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/quickdraw.h"

#include <deque>
#include <utility>

class ScriptedDrag : public platform::EventPump {
public:
    explicit ScriptedDrag(std::deque<Point> path = {}) : path(std::move(path)) { platform::setEventPump(this); }
    ~ScriptedDrag() override { platform::setEventPump(nullptr); }

    void processPendingEvents() override {}
    void dispatchNextEvent(double) override {}
    bool takeInputEvent(double) override { return false; }
    void runUntilEvent(double) override {}
    void sleep(double) override {}
    UInt32 mouseButtons() override
    {
        if (path.empty())
            return 0;
        OpaqueEventRef moved;
        moved.eventClass = kEventClassMouse;
        moved.eventKind = kEventMouseDragged;
        moved.where = path.front();
        if (const EventRef current = GetCurrentEvent()) {   // the keys held at the press stay held
            moved.carbonModifiers = current->carbonModifiers;
            moved.physicalModifiers = current->physicalModifiers;
        }
        platform::recordInputEvent(moved);
        path.pop_front();
        return platform::kPrimaryMouseButton;
    }

    std::deque<Point> path;
};
