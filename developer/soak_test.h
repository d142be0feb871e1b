// The instance-movie soak test: every 1.5 s it adds test instances (4 s long, every 5 s from 6 s)
// to the row "test c" of the front timeline as its movie grows, selects the next instance, opens its
// instance movie and logs the memory the program holds, until Escape is held during a pass. At most
// one test runs. Main thread only.
//
// The cross-process test of the original, which talks to an outside service that Linux does not
// have, is not built: the program's helper processes are its own and answer no such requests.
#pragma once

#include "platform/appkit/services/timer.h"
#include "platform/cf/types.h"

class Time_Line__;

class KQTestInstanceEditDuringCapture {
public:
    // Starts the test unless one runs.
    static void CreateKQTestInstanceEditDuringCapture();
    // The running test, or null.
    static KQTestInstanceEditDuringCapture* running();

    void setUp();
    void Timer_SetUp();
    void Timer_FinishUp();
    // Adds the missing test instances to the front timeline.
    void update_Timeline();
    // One pass.
    void tabToNextInstance();
    void finishUp();

    NSTimer* timer_ = nullptr;
    double startSecs = 0;
    double terminating = 0;
    double VM_count = 0;
    SInt32 VM_count_readings = 0;
    double VM_start = 0;
    double RM_start = 0;
};

// The developer command: starts the soak test.
void KQTestEditInstanceMoviesDuringCapture();
// The test instances for a movie of that many seconds: [6, 10], [11, 15], ... each ending before it.
void KQ_Soak_Test_Add_Instances(Time_Line__& timeline, SInt32 row, double duration);
