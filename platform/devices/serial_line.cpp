#include "serial_line.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

speed_t speedOf(unsigned baud)
{
    switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 115200: return B115200;
    default: return B57600;
    }
}

bool configure(int fd, const SerialLineSettings& settings)
{
    if (ioctl(fd, TIOCEXCL) == -1)
        return false;
    termios attributes{};
    if (tcgetattr(fd, &attributes) == -1)
        return false;
    cfmakeraw(&attributes);
    attributes.c_cc[VMIN] = settings.readMinimum;
    attributes.c_cc[VTIME] = settings.readTenths;
    cfsetispeed(&attributes, speedOf(settings.baud));
    cfsetospeed(&attributes, speedOf(settings.baud));
    attributes.c_cflag |= CS8;
    if (settings.evenParity)
        attributes.c_cflag |= PARENB;
    if (settings.hardwareFlow)
        attributes.c_cflag |= CRTSCTS;
    return tcsetattr(fd, TCSANOW, &attributes) == 0;
}

// A pseudo-terminal has no modem lines: every failure here is ignored.
void pulseModemLines(int fd)
{
    int dtr = TIOCM_DTR;
    ioctl(fd, TIOCMBIS, &dtr);
    ioctl(fd, TIOCMBIC, &dtr);
    int lines = TIOCM_DTR | TIOCM_RTS | TIOCM_CTS | TIOCM_DSR;
    ioctl(fd, TIOCMSET, &lines);
    ioctl(fd, TIOCMGET, &lines);
}

}  // namespace

SerialOpenResult openSerialLine(const char* path, const SerialLineSettings& settings)
{
    const int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1)
        return {-1, errno};
    if (!configure(fd, settings)) {
        close(fd);
        return {-1, 0};
    }
    pulseModemLines(fd);
    return {fd, 0};
}

long readSerialLine(int fd, unsigned char* buffer, std::size_t size)
{
    const ssize_t count = read(fd, buffer, size);
    if (count >= 0)
        return count;
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}

int closeSerialLine(int fd)
{
    tcdrain(fd);
    return close(fd) == 0 ? 0 : errno;
}

std::string systemErrorText(int error)
{
    return std::strerror(error);
}

}  // namespace platform
