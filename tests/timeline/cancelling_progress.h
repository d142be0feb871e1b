// A long command under test: the clock moves 0.3 s at every look, so a command's progress window
// appears at its first step, and Cancel in it is clicked whenever events are let run (unless told
// otherwise). Installed for the life of the object.
#pragma once

#include "platform/cf/clock.h"
#include "tests/timeline/scripted_drag.h"
#include "ui/dialogs/progress_simple.h"

class CancellingProgress : public ScriptedDrag {
public:
    CancellingProgress() { platform::setClock(&clock_); }
    ~CancellingProgress() override { platform::setClock(nullptr); }

    void processPendingEvents() override
    {
        Long_Command_Progress* progress = Long_Command_Progress::current();
        if (!progress || !progress->window())
            return;
        ++windowsSeen;
        if (cancel && progress->window()->button())
            progress->window()->button()->performClick();
    }

    bool cancel = true;
    int windowsSeen = 0;

private:
    class Hurrying : public platform::ClockService {
    public:
        double uptimeSeconds() const override { return uptime_ += 0.3; }
        double wallSecondsSince1970() const override { return 1.7e9 + uptime_; }

    private:
        mutable double uptime_ = 1000;
    } clock_;
};
