#include "core/machine_queries.h"

#include "platform/appkit/services/machine_facts.h"
#include "platform/toolbox/power_sources.h"

SInt32 g_CurrentProcessorSpeed = 0;

SInt32 CPU()
{
    if (g_CurrentProcessorSpeed == 0)
        g_CurrentProcessorSpeed = static_cast<SInt32>(platform::readMachineFacts().cpuMHz);
    return g_CurrentProcessorSpeed;
}

double Get_Bus_Speed_MHz()
{
    return 0;
}

SInt32 BatteryCount_()
{
    static SInt32 count = -1;
    if (count < 0)
        count = ReadBatteryState().present ? 1 : 0;
    return count;
}

double Get_Battery_Level_Mach_O(SInt32& charging)
{
    const BatteryState battery = ReadBatteryState();
    charging = battery.present && battery.charging ? 1 : 0;
    return battery.present ? battery.level : 0;
}
