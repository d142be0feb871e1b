#include "loopback_feed.h"

#include "support/environment.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace testsupport {

namespace {

// The lowest port the kernel hands out by itself (to clients and to bind on port 0).
int lowestEphemeralPort()
{
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int low = 0;
    return range >> low ? low : 32768;
}

bool bindable(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool free = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return free;
}

// A free port below the ephemeral range: no client connection (the recorder's own retries while
// the feed is cut included) and no other test's port 0 can take it between start and stop.
int freePort()
{
    const int high = lowestEphemeralPort();
    const int low = std::max(1024, high - 16384);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pick(low, std::max(low, high - 1));
    for (int tries = 0; tries < 100; ++tries) {
        const int port = pick(random);
        if (bindable(port))
            return port;
    }
    return 0;
}

// The inodes of the process's sockets.
std::set<std::string> socketInodes(pid_t pid)
{
    std::set<std::string> inodes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.rfind("socket:[", 0) == 0)
            inodes.insert(target.substr(8, target.size() - 9));
    }
    return inodes;
}

// Whether the process serves on the port: listening, or already sending to the client it took
// (the server closes its listening socket on taking one, which a reconnecting client does at once).
// Read from the kernel's table: no connection is made, as the server takes one client only.
bool serving(pid_t pid, int port)
{
    const std::set<std::string> inodes = socketInodes(pid);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    char wanted[8];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if ((state == "0A" || state == "01") && local.size() > 5 && local.substr(local.size() - 5) == wanted
            && inodes.contains(inode))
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
    // On a loaded machine the encoder can take long to start serving; one that ends has failed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(20 * kSlowdown);
    while (std::chrono::steady_clock::now() < deadline) {
        if (serving(pid_, port_))
            return true;
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = 0;
            return false;
        }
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
