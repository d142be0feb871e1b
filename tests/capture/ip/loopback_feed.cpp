#include "loopback_feed.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {

namespace {

int freePort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(socket);
    return port;
}

// Whether a socket listens on the port, from the kernel's table (no connection is made: the
// server takes one client only).
bool listening(int port)
{
    std::ifstream table("/proc/net/tcp");
    std::string line;
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (state == "0A" && local.size() > 5 && local.substr(local.size() - 5) == wanted)
            return true;
    }
    return false;
}

}  // namespace

LoopbackFeed::LoopbackFeed(std::string size) : size_(std::move(size)), port_(freePort()) {}

LoopbackFeed::~LoopbackFeed()
{
    stop();
}

std::string LoopbackFeed::url() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/cam.ts";
}

bool LoopbackFeed::start()
{
    stop();
    const std::string listen = "http://127.0.0.1:" + std::to_string(port_) + "/cam.ts";
    const std::string source = "testsrc2=size=" + size_ + ":rate=25";
    pid_ = ::fork();
    if (pid_ == 0) {
        ::execlp("ffmpeg", "ffmpeg", "-nostdin", "-loglevel", "quiet", "-re", "-f", "lavfi", "-i", source.c_str(),
                 "-f", "lavfi", "-i", "sine", "-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-c:a", "aac", "-f", "mpegts",
                 "-listen", "1", listen.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Up to 20 s: on a loaded machine the encoder can take long to start listening.
    for (int tries = 0; tries < 800; ++tries) {
        if (listening(port_))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

void LoopbackFeed::stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

namespace {

// The output of the command; *clean whether it ended well.
std::string run(const std::string& command, bool* clean)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    *clean = pipe && ::pclose(pipe) == 0;
    return output;
}

}  // namespace

std::string ffprobeStreams(const std::string& path)
{
    bool clean = false;
    return run("ffprobe -v error -show_entries stream=codec_name,profile,width,height,level,sample_rate,channels -of csv=p=0 '"
                   + path + "' 2>&1",
               &clean);
}

bool ffprobeReads(const std::string& path, double* duration)
{
    bool clean = false;
    const std::string output = run("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name:format=duration -of "
                                   "default=noprint_wrappers=1 '" + path + "' 2>&1",
                                   &clean);
    const std::size_t at = output.find("duration=");
    if (duration && at != std::string::npos)
        *duration = std::atof(output.c_str() + at + 9);
    return clean && output.find("codec_name=h264") != std::string::npos && at != std::string::npos
           && output.find("error") == std::string::npos;
}

}  // namespace testsupport
