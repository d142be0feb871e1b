// Clock, waits and unique identifiers over the clock service and the platform's event pump.
#include "core/time.h"

#include "core/text/bytestring_editing.h"
#include "core/error_log.h"
#include "core/flags.h"
#include "core/services.h"
#include "core/text/numbers_text.h"
#include "platform/cf/clock.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/power.h"
#include "platform/cf/date.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

double g_start_seconds_Unique_ID_Time = 0;
double g_last_unique_time = 0;
double sg_remember_current_secs = 0;
double g_last_time__Do_if_more_than_last_time = 0;
double sg_last_time_Paused_SecondsN = 0;
UInt32 sg_last_time_Ticks_have_elapsed_was_achieved = 0;
UInt32 sg_last_TickCount = 0;
double sg_last_time_UpdateSystemActivity_ = 0;
double sg_last_time_UpdateSystemActivity_during_Capture = 0;

namespace {

constexpr double kTick = 1.0 / 60.0;
constexpr double kSecondsFrom1904To1970 = kCFAbsoluteTimeIntervalSince1904 - kCFAbsoluteTimeIntervalSince1970;

std::mutex uniqueIdLock;

UInt32 ticks()
{
    return platform::clock().ticks();
}

// The identifier text's number: two multiplications, in this order, as the stored ids were made.
double identifierNumber(double uniqueTime)
{
    return uniqueTime * 100000.0 * 100000.0;
}

// The whole number that the identifier text shows ("%.0f" rounds half to even, as nearbyint does).
// Values less than a microsecond apart can show the same text, so uniqueness is decided on it.
double identifierTextNumber(double uniqueTime)
{
    return std::nearbyint(identifierNumber(uniqueTime));
}

// Waits until a mouse button is down or a mouse or key event has been taken, each wait at most
// `slice` seconds long.
void waitForUser(double slice)
{
    platform::EventPump& pump = platform::eventPump();
    while (!pump.mouseButtons() && !pump.takeInputEvent(slice)) {
    }
}

}  // namespace

double Secs()
{
    return platform::clock().uptimeSeconds();
}

double Secs_()
{
    return Secs();
}

double SecondsN()
{
    return Secs();
}

void Secs_Zero()
{
    sg_remember_current_secs = Secs();
}

double Secs_Elapsed()
{
    return Secs() - sg_remember_current_secs;
}

SInt32 Do_if_more_than_last_time(double seconds)
{
    double now = Secs();
    if (now - g_last_time__Do_if_more_than_last_time < seconds)
        return 0;
    g_last_time__Do_if_more_than_last_time = now;
    return 1;
}

void Pause(double seconds)
{
    double remaining = sg_last_time_Paused_SecondsN + seconds - Secs();
    if (remaining > 0)
        platform::eventPump().sleep(std::floor(remaining * 1e6) / 1e6);
    sg_last_time_Paused_SecondsN = Secs();
}

SInt32 Ticks_have_elapsed(SInt32 ticksToWait)
{
    UInt32 now = ticks();
    if (static_cast<SInt64>(now - sg_last_time_Ticks_have_elapsed_was_achieved) < ticksToWait)
        return 0;
    sg_last_time_Ticks_have_elapsed_was_achieved = now;
    return 1;
}

UInt32 Wait_same_Tick()
{
    while (ticks() == sg_last_TickCount) {
        double now = Secs();
        double untilNextTick = (std::floor(now * 60.0) + 1.0) * kTick - now;
        platform::eventPump().sleep(std::max(untilNextTick, 1e-4));
    }
    sg_last_TickCount = ticks();
    return sg_last_TickCount;
}

SInt32 mDelay(SInt32)
{
    return 0;
}

SInt32 Wait()
{
    coreServices().Handle_Pending_Events();
    waitForUser(10 * kTick);
    return 0;
}

SInt32 Wait_for_Event()
{
    coreServices().Handle_Pending_Events();
    waitForUser(kTick);
    return 0;
}

SInt32 Wait(double seconds)
{
    platform::EventPump& pump = platform::eventPump();
    UInt32 start = ticks();
    auto limit = static_cast<UInt32>(seconds * 60.0);
    auto timeUp = [&] { return ticks() - start >= limit; };
    UInt32 buttons = pump.mouseButtons();
    while (!buttons && !timeUp()) {
        coreServices().Handle_Event__Get_and_Send_EVENT(kTick);
        buttons = pump.mouseButtons();
    }
    while (buttons && !timeUp()) {
        coreServices().Handle_Event__Get_and_Send_EVENT(kTick);
        buttons = pump.mouseButtons();
    }
    return static_cast<SInt32>(buttons);
}

SInt32 EVENT__Receive_next_Event_dont_pull(double seconds)
{
    NSAutoreleasePool pool;
    platform::eventPump().runUntilEvent(seconds);
    return 0;
}

SInt32 EVENT__Receive_next_Event_dont_pull()
{
    return EVENT__Receive_next_Event_dont_pull(0.01);
}

SInt32 UpdateSystemActivity_()
{
    double now = Secs();
    if (now - sg_last_time_UpdateSystemActivity_ < 3.0)
        return 0;
    sg_last_time_UpdateSystemActivity_ = now;
    platform::reportUserActivity();
    return 1;
}

SInt32 UpdateSystemActivity_during_Capture()
{
    if (!g_CAPTURING_HD)
        return 0;
    double now = Secs();
    if (sg_last_time_UpdateSystemActivity_during_Capture == 0) {
        sg_last_time_UpdateSystemActivity_during_Capture = now;
        return 0;
    }
    if (now - sg_last_time_UpdateSystemActivity_during_Capture < 5.0)
        return 0;
    sg_last_time_UpdateSystemActivity_during_Capture = now;
    return UpdateSystemActivity_();
}

void Initialise_Unique_ID_Time()
{
    std::lock_guard lock(uniqueIdLock);
    // The wall time of the start, less the clock value then: adding the clock value later gives the
    // wall time at start plus the time since, which no restart of the machine sets back.
    g_start_seconds_Unique_ID_Time = platform::clock().wallSecondsSince1970() + kSecondsFrom1904To1970 - Secs();
}

double Unique_ID_Time()
{
    std::lock_guard lock(uniqueIdLock);
    double value = g_start_seconds_Unique_ID_Time + Secs();
    double lastText = identifierTextNumber(g_last_unique_time);
    if (identifierTextNumber(value) <= lastText) {
        Bug(PSTR("Did get the same time."));
        value = g_last_unique_time;
        do
            value = std::nextafter(value, std::numeric_limits<double>::infinity());
        while (identifierTextNumber(value) <= lastText);
    }
    g_last_unique_time = value;
    return value;
}

SInt32 Unique_ID_Time(StringPtr d)
{
    Double_to_pString_G(identifierNumber(Unique_ID_Time()), 0, d);
    PString_Reverse(d);
    return 0;
}

SInt32 Unique_ID_if_0(StringPtr d)
{
    if (d[0] > 15)
        return 0;
    Unique_ID_Time(d);
    return 1;
}

SInt32 Unique_ID_cfString(CFStringRef& r)
{
    if (r)
        Bug(PSTR("Unique_ID_cfString - cfStr not 0"));
    r = Double_to_cfStr(identifierNumber(Unique_ID_Time()), 0);
    return 0;
}

CFMutableStringRef Unique_temp_file_Name()
{
    CFMutableStringRef name = CFStringCreateMutable(kCFAllocatorDefault, 0);
    if (!name)
        return nullptr;
    CFStringAppendCString(name, "Movie_", kCFStringEncodingASCII);
    if (CFStringRef number = Double_to_cfStr(identifierNumber(Unique_ID_Time()), 0)) {
        CFStringAppend(name, number);
        CFRelease(number);
    }
    return name;
}
