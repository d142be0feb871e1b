#include "keypad_link.h"

#include "keypad_actions.h"
#include "platform/cf/developer_log.h"
#include "platform/devices/serial_line.h"

#include <algorithm>
#include <array>
#include <cstdio>

SInt32 sg_PALISADE_XL__fileDescriptor = 0;
UInt8 sg_previous_buffer_value = 0;
SInt32 g_apple_remote_button_pressed = 0;

namespace {

constexpr std::size_t kReadSize = 256;

// Per key code: its row and state bytes, the keypad button it stands for (0: none) and the marker
// it sets (0: unchanged).
struct KeypadKey {
    UInt8 row;
    UInt8 state;
    SInt32 button;
    SInt32 marker;
};
constexpr std::array<KeypadKey, 12> kKeys{{
    {0, 0, 0, 0},
    {1, 255, 0, 0},
    {2, 255, 5, 30},
    {3, 127, 1, 33},
    {3, 247, 6, 32},
    {3, 191, 2, 38},
    {3, 251, 7, 34},
    {3, 239, 3, 31},
    {3, 253, 8, 36},
    {3, 254, 4, 37},
    {3, 223, 9, 35},
    {3, 255, 0, 39},
}};

std::array<SInt32, kPalisadeQueueSize> sg_queue{};

// The occupied slots run from 0 upwards.
SInt32 occupied()
{
    return static_cast<SInt32>(std::find(sg_queue.begin(), sg_queue.end(), 0) - sg_queue.begin());
}

void systemLog(const char* format, auto... arguments)
{
    std::fprintf(stderr, format, arguments...);
}

}  // namespace

SInt32 PALISADE_XL__Decode_Key(UInt8 previous, UInt8 byte)
{
    for (SInt32 code = 1; code < static_cast<SInt32>(kKeys.size()); ++code)
        if (kKeys[code].row == previous && kKeys[code].state == byte)
            return code;
    return 0;
}

bool KQPalisadeInitialize(const char* path)
{
    PALISADE_XL__Clear_XL_EVENT_QUE();
    const platform::SerialOpenResult line = platform::openSerialLine(path, platform::SerialLineSettings{});
    if (line.fd == -1 && line.openError != 0)
        systemLog("Error opening serial port %s - %s(%d).\n", path, platform::systemErrorText(line.openError).c_str(),
                  line.openError);
    sg_PALISADE_XL__fileDescriptor = line.fd;
    return line.fd != -1;
}

SInt32 PALISADE_XL__Close_connection()
{
    if (sg_PALISADE_XL__fileDescriptor <= 0)
        return 0;
    const int fd = sg_PALISADE_XL__fileDescriptor;
    sg_PALISADE_XL__fileDescriptor = 0;
    if (const int error = platform::closeSerialLine(fd))
        systemLog("Error closing file %d - %s(%d).\n", fd, platform::systemErrorText(error).c_str(), error);
    return 0;
}

void PALISADE_XL__CloseSerialPort()
{
    PALISADE_XL__Close_connection();
}

SInt32 PALISADE_XL__Search_XL_Buffer_for_keys_and_add_to_XL_EVENT_QUE()
{
    if (sg_PALISADE_XL__fileDescriptor == 0)
        return 0;
    std::array<UInt8, kReadSize> buffer{};
    long count = 0;
    if (sg_PALISADE_XL__fileDescriptor > 0)
        count = platform::readSerialLine(sg_PALISADE_XL__fileDescriptor, buffer.data(), buffer.size());
    SInt32 queued = 0;
    for (long i = 0; i < std::max(count, 0L); ++i) {
        const UInt8 byte = buffer[i];
        if (byte == 0)
            continue;
        if (const SInt32 key = PALISADE_XL__Decode_Key(sg_previous_buffer_value, byte)) {
            PALISADE_XL__Add_Key_to__Event_QUE(key);
            queued = 1;
        }
        sg_previous_buffer_value = byte;
    }
    return queued;
}

SInt32 PALISADE_XL__Process_Next_event_from_QUE()
{
    if (sg_PALISADE_XL__fileDescriptor == 0)
        return 0;
    const SInt32 key = PALISADE_XL__Get_Next_Key_from_EVENT_QUE();
    if (key <= 0 || key >= static_cast<SInt32>(kKeys.size()))
        return 0;
    if (kKeys[key].marker != 0)
        g_apple_remote_button_pressed = kKeys[key].marker;
    if (kKeys[key].button != 0)
        Palisade_do_button_action(kKeys[key].button);
    return key;
}

SInt32 PALISADE_XL__Add_Key_to__Event_QUE(SInt32 key)
{
    if (key == 0)
        return -1;
    std::shift_right(sg_queue.begin(), sg_queue.end(), 1);
    sg_queue[0] = key;
    return 0;
}

SInt32 PALISADE_XL__Get_Next_Key_from_EVENT_QUE()
{
    const SInt32 count = occupied();
    if (count == 0)
        return 0;
    const SInt32 key = sg_queue[count - 1];
    sg_queue[count - 1] = 0;
    return key;
}

SInt32 PALISADE_XL__QUE_is_empty()
{
    return sg_queue[0] == 0 ? 1 : 0;
}

SInt32 PALISADE_XL__Clear_XL_EVENT_QUE()
{
    sg_queue.fill(0);
    return 0;
}

SInt32 PALISADE_XL__Reconnect()
{
    return 0;
}

SInt32 PALISADE_XL__Initialise()
{
    return 0;
}
