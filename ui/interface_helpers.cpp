#include "ui/interface_helpers.h"

#include "core/input_state.h"
#include "core/text/string_utilities.h"

namespace {

constexpr UInt16 kUpArrowKeyCode = 126;

}  // namespace

Boolean Up_Arrow_Key()
{
    return Key_Is_Down(kUpArrowKeyCode);
}

CFStringRef double_to_CFStr_removing_trailing_zeros(double number)
{
    return CFStringCreateCopy(kCFAllocatorDefault, q_display_double(number));
}

void SetUp_RTC_Window_As_capturing_Is_Stopped() {}
