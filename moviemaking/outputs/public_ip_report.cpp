#include "moviemaking/outputs/public_ip_report.h"

#include "core/public_address.h"
#include "moviemaking/outputs/output_text.h"
#include "platform/cf/clock.h"

#include <cmath>

namespace {

constexpr RGBColor kAddressBlack{0, 0, 0};
constexpr RGBColor kAddressBlue{0, 0, 65535};

}  // namespace

std::vector<ReportRun> Public_IP_Runs(const std::string& address, long milliseconds)
{
    std::vector<ReportRun> runs{{"\r\tPublic IP: \t\t", kAddressBlack}};
    if (address.empty())
        runs.push_back({Report_Translated("not available"), kAddressBlack});
    else
        runs.push_back({address, kAddressBlue});
    runs.push_back({"  \t\t" + std::to_string(milliseconds) + " (ms)", kAddressBlack});
    return runs;
}

SInt32 DoMenu_Public_IP()
{
    const double started = platform::clock().uptimeSeconds();
    Get_Public_IP_Address([started](const std::string& address) {
        const auto milliseconds = static_cast<long>(std::lround((platform::clock().uptimeSeconds() - started) * 1000));
        const WindowRef output = Get_OUTPUT_WPtr_v2();
        if (!output)
            return;
        TXN_Append_Output(output, Public_IP_Runs(address, milliseconds));
        TXN_FinishUp_OUTPUT(output);
    });
    return 0;
}
