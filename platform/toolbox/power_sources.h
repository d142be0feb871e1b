// The machine's battery as the kernel reports it under /sys/class/power_supply: whether there is
// one, its charge (0..1) and whether it is charging or full on mains power. Any thread.
#pragma once

#include <string>

struct BatteryState {
    bool present = false;
    double level = 0;
    bool charging = false;
};

// The first supply of type "Battery" under the folder (the kernel's by default; tests give their
// own): "capacity" in percent, else "energy_now"/"energy_full" or "charge_now"/"charge_full";
// charging when "status" is "Charging" or "Full". Not present when no battery is there.
BatteryState ReadBatteryState(const std::string& folder = "/sys/class/power_supply");
