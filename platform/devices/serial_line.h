// A serial line on a terminal device, opened for a device that speaks first: read-write, not the
// controlling terminal, non-blocking, in exclusive use, raw, with the speed, framing and flow
// control given. Modem-line controls that the device does not have (a pseudo-terminal) are
// ignored. Any thread, one line per caller.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

struct SerialLineSettings {
    unsigned baud = 57600;
    bool evenParity = true;      // 8 data bits, even parity, one stop bit
    bool hardwareFlow = true;    // CTS output and RTS input flow control
    unsigned char readMinimum = 1;
    unsigned char readTenths = 10;
};

// The outcome of opening: the descriptor (above 0) or -1, and the errno of a failed open (0 when
// the open succeeded but the configuration failed, which closes the line).
struct SerialOpenResult {
    int fd = -1;
    int openError = 0;
};

// Opens and configures the line; then raises and clears DTR and sets DTR, RTS, CTS and DSR.
SerialOpenResult openSerialLine(const char* path, const SerialLineSettings& settings);
// Reads what is waiting, at most `size` bytes, never waiting; 0 when nothing is, -1 on an error.
long readSerialLine(int fd, unsigned char* buffer, std::size_t size);
// Waits until the output has gone and closes the line; 0, or the errno of the failed close.
int closeSerialLine(int fd);
// The system's text of an errno.
std::string systemErrorText(int error);

}  // namespace platform
