// Display modes and fades: the best mode for a size, fades that never leave a display black, and
// RandR on a private Xvfb (modes listed, a mode switched to and back, clear errors).
#include "platform/display/display_modes.h"

#include "platform/appkit/event_pump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

extern char** environ;

namespace {

using platform::DisplayMode;
using platform::GammaRamp;

GammaRamp linearRamp(std::size_t size)
{
    GammaRamp ramp;
    for (std::size_t i = 0; i < size; ++i) {
        const auto value = static_cast<std::uint16_t>(i * 65535 / (size - 1));
        ramp.red.push_back(value);
        ramp.green.push_back(value);
        ramp.blue.push_back(value);
    }
    return ramp;
}

// Displays kept in memory: gamma ramps by display (none: no ramp).
class FakeDisplays final : public platform::DisplayService {
public:
    explicit FakeDisplays(std::map<std::size_t, GammaRamp> ramps, std::size_t count = 2) : ramps(std::move(ramps)), count(count) {}

    bool activeDisplays(std::vector<std::string>& names, std::string&) override
    {
        names.assign(count, "fake");
        return true;
    }
    bool modes(std::size_t, std::vector<DisplayMode>&, std::string&) override { return false; }
    bool currentMode(std::size_t, DisplayMode&, std::string&) override { return false; }
    bool switchToMode(std::size_t, const DisplayMode&, std::string&) override { return false; }
    bool gamma(std::size_t display, GammaRamp& ramp, std::string& error) override
    {
        if (!ramps.count(display)) {
            error = "no ramp";
            return false;
        }
        ramp = ramps[display];
        return true;
    }
    bool setGamma(std::size_t display, const GammaRamp& ramp, std::string&) override
    {
        if (!ramps.count(display))
            return false;
        ramps[display] = ramp;
        return true;
    }

    std::map<std::size_t, GammaRamp> ramps;
    std::size_t count;
};

struct InstalledDisplays {
    explicit InstalledDisplays(platform::DisplayService* service) { platform::setDisplayService(service); }
    ~InstalledDisplays() { platform::setDisplayService(nullptr); }
};

bool isBlack(const GammaRamp& ramp)
{
    for (const auto* channel : {&ramp.red, &ramp.green, &ramp.blue})
        for (std::uint16_t value : *channel)
            if (value != 0)
                return false;
    return true;
}

TEST(DisplayModes, TheBestModeForASize)
{
    const std::vector<DisplayMode> modes{
        {1, 1920, 1080, 60}, {2, 800, 600, 56}, {3, 800, 600, 75}, {4, 1024, 768, 60}, {5, 640, 480, 60}};
    struct Case {
        std::vector<DisplayMode> modes;
        int width, height;
        unsigned long expected;
        bool exact;
    } cases[] = {
        {modes, 800, 600, 3, true},                                   // exact size, highest refresh
        {modes, 900, 700, 4, false},                                  // smallest that holds it
        {modes, 2560, 1440, 1, false},                                // none holds it: the largest
        {{{7, 1280, 1024, 0}}, 800, 600, 7, false},                    // one mode only
        {{{8, 1024, 500, 60}, {9, 700, 700, 60}}, 800, 600, 8, false},   // neither holds it: the largest
    };
    for (const Case& c : cases) {
        DisplayMode best;
        bool exact = !c.exact;
        ASSERT_TRUE(platform::bestModeForSize(c.modes, c.width, c.height, best, exact));
        EXPECT_EQ(best.id, c.expected) << c.width << " x " << c.height;
        EXPECT_EQ(exact, c.exact) << c.width << " x " << c.height;
    }
    DisplayMode none;
    bool exact = true;
    EXPECT_FALSE(platform::bestModeForSize({}, 800, 600, none, exact));
}

TEST(DisplayFade, FadesToBlackAndBackOnlyWithTheReservation)
{
    FakeDisplays fake({{0, linearRamp(4)}});
    InstalledDisplays installed(&fake);
    std::string error;
    EXPECT_FALSE(platform::displayFade(1234, 0, 0, 1, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fake.ramps[0], linearRamp(4)) << "nothing fades without the reservation";

    const auto token = platform::acquireDisplayFadeReservation(10);
    ASSERT_NE(token, 0u);
    EXPECT_EQ(platform::acquireDisplayFadeReservation(10), 0u) << "one reservation at a time";
    ASSERT_TRUE(platform::displayFade(token, 0.05, 0, 1, error)) << error;
    EXPECT_TRUE(isBlack(fake.ramps[0]));
    EXPECT_EQ(platform::displayFadeBlend(), 1.0);
    ASSERT_TRUE(platform::displayFade(token, 0, 1, 0.5, error));
    EXPECT_EQ(fake.ramps[0].red.back(), 32768);
    ASSERT_TRUE(platform::displayFade(token, 0, 0.5, 0, error));
    EXPECT_EQ(fake.ramps[0], linearRamp(4)) << "back to the display's own ramp";
    EXPECT_FALSE(platform::releaseDisplayFadeReservation(token + 1));
    EXPECT_TRUE(platform::releaseDisplayFadeReservation(token));
    EXPECT_FALSE(platform::releaseDisplayFadeReservation(token));
}

TEST(DisplayFade, ADisplayLeftBlackComesBackWhenTheReservationEnds)
{
    FakeDisplays fake({{0, linearRamp(8)}, {1, linearRamp(16)}});
    InstalledDisplays installed(&fake);
    std::string error;

    // Released while black.
    auto token = platform::acquireDisplayFadeReservation(10);
    ASSERT_TRUE(platform::displayFade(token, 0, 0, 1, error));
    ASSERT_TRUE(isBlack(fake.ramps[0]) && isBlack(fake.ramps[1]));
    ASSERT_TRUE(platform::releaseDisplayFadeReservation(token));
    EXPECT_EQ(fake.ramps[0], linearRamp(8));
    EXPECT_EQ(fake.ramps[1], linearRamp(16));
    EXPECT_EQ(platform::displayFadeBlend(), 0.0);

    // Never released: it expires.
    token = platform::acquireDisplayFadeReservation(0.05);
    ASSERT_TRUE(platform::displayFade(token, 0, 0, 1, error));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (isBlack(fake.ramps[0]) && std::chrono::steady_clock::now() < deadline)
        platform::eventPump().dispatchNextEvent(0.05);
    EXPECT_EQ(fake.ramps[0], linearRamp(8));
    EXPECT_FALSE(platform::releaseDisplayFadeReservation(token)) << "an expired reservation is no longer held";
    token = platform::acquireDisplayFadeReservation(1);
    EXPECT_NE(token, 0u);
    platform::releaseDisplayFadeReservation(token);
}

TEST(DisplayFade, DisplaysWithoutARampAreLeftAlone)
{
    FakeDisplays oneRamp({{1, linearRamp(4)}});
    InstalledDisplays installed(&oneRamp);
    std::string error;
    const auto token = platform::acquireDisplayFadeReservation(10);
    EXPECT_TRUE(platform::displayFade(token, 0, 0, 1, error)) << "the display with a ramp fades";
    EXPECT_TRUE(isBlack(oneRamp.ramps[1]));
    platform::releaseDisplayFadeReservation(token);

    FakeDisplays noRamp({});
    platform::setDisplayService(&noRamp);
    const auto next = platform::acquireDisplayFadeReservation(10);
    EXPECT_FALSE(platform::displayFade(next, 0, 0, 1, error));
    EXPECT_EQ(error, "no ramp");
    EXPECT_EQ(platform::displayFadeBlend(), 0.0);
    platform::releaseDisplayFadeReservation(next);
}

// An Xvfb of its own, 1280 x 1024; stopped at the end. It is given a display number whose lock
// file is free, takes that lock, and is ours once the lock names it and it answers (with
// -displayfd it would take no lock, and a server of another network namespace could take over its
// socket file). It never resets, as a reset compiles the keymap again, which can fail and end the
// server between two connections.
class PrivateXServer {
public:
    PrivateXServer()
    {
        for (int number = 10; number < 100 && name_.empty(); ++number) {
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            if (access(lock.c_str(), F_OK) == 0)
                continue;
            const std::string display = ":" + std::to_string(number);
            if (start(display) && waitUntilOurs(display, lock))
                name_ = display;
            else
                stop();
        }
    }
    ~PrivateXServer() { stop(); }
    const std::string& name() const { return name_; }

private:
    bool start(const std::string& display)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* const argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>(display.c_str()),
                              const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("1280x1024x24"),
                              const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), const_cast<char*>("-noreset"),
                              nullptr};
        const bool started = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!started)
            pid_ = 0;
        return started;
    }

    bool waitUntilOurs(const std::string& display, const std::string& lock)
    {
        for (int attempt = 0; attempt < 300; ++attempt) {
            if (waitpid(pid_, nullptr, WNOHANG) != 0) {
                pid_ = 0;
                return false;
            }
            if (lockHolder(lock) == pid_) {
                if (Display* connection = XOpenDisplay(display.c_str())) {
                    XCloseDisplay(connection);
                    return true;
                }
            }
            usleep(100'000);
        }
        return false;
    }

    static pid_t lockHolder(const std::string& lock)
    {
        char text[16] = {};
        const int fd = open(lock.c_str(), O_RDONLY);
        if (fd < 0)
            return 0;
        const ssize_t length = read(fd, text, sizeof text - 1);
        close(fd);
        return length > 0 ? static_cast<pid_t>(std::atol(text)) : 0;
    }

    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }

    pid_t pid_ = 0;
    std::string name_;
};

// An 800 x 600 mode added to the server's only output; it lasts while this connection is open.
class AddedMode {
public:
    explicit AddedMode(const std::string& server) : display_(XOpenDisplay(server.c_str()))
    {
        if (!display_)
            return;
        const Window root = DefaultRootWindow(display_);
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root);
        XRRModeInfo info{};
        char name[] = "800x600";
        info.width = 800;
        info.height = 600;
        info.dotClock = 40000000;
        info.hSyncStart = 840;
        info.hSyncEnd = 968;
        info.hTotal = 1056;
        info.vSyncStart = 601;
        info.vSyncEnd = 605;
        info.vTotal = 628;
        info.name = name;
        info.nameLength = std::strlen(name);
        const RRMode mode = XRRCreateMode(display_, root, &info);
        XRRAddOutputMode(display_, resources->outputs[0], mode);
        XSync(display_, False);
        XRRFreeScreenResources(resources);
    }
    ~AddedMode()
    {
        if (display_)
            XCloseDisplay(display_);
    }

private:
    Display* display_;
};

TEST(RandRDisplays, ListsSwitchesAndRestoresAModeOfARealServer)
{
    PrivateXServer server;
    if (server.name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    const std::unique_ptr<platform::DisplayService> displays(platform::newRandRDisplays(server.name().c_str()));
    std::string error;
    std::vector<std::string> names;
    ASSERT_TRUE(displays->activeDisplays(names, error)) << error;
    ASSERT_EQ(names.size(), 1u);
    DisplayMode original;
    ASSERT_TRUE(displays->currentMode(0, original, error)) << error;
    EXPECT_EQ(original.width, 1280);
    EXPECT_EQ(original.height, 1024);

    const AddedMode added(server.name());
    std::vector<DisplayMode> modes;
    ASSERT_TRUE(displays->modes(0, modes, error)) << error;
    DisplayMode best;
    bool exact = false;
    ASSERT_TRUE(platform::bestModeForSize(modes, 800, 600, best, exact));
    ASSERT_TRUE(exact);
    EXPECT_NEAR(best.refreshRate, 60.3, 0.1);

    ASSERT_TRUE(displays->switchToMode(0, best, error)) << error;
    DisplayMode now;
    ASSERT_TRUE(displays->currentMode(0, now, error));
    EXPECT_EQ(now, best);
    ASSERT_TRUE(displays->switchToMode(0, original, error)) << error;
    ASSERT_TRUE(displays->currentMode(0, now, error));
    EXPECT_EQ(now, original);

    // A mode the display does not have, and a display that is not there.
    const DisplayMode missing{best.id + 1000, 640, 480, 60};
    EXPECT_FALSE(displays->switchToMode(0, missing, error));
    EXPECT_EQ(error, "The display has no 640 x 480 mode.");
    EXPECT_FALSE(displays->currentMode(1, now, error));
    EXPECT_EQ(error, "There is no display 2.");
    ASSERT_TRUE(displays->currentMode(0, now, error));
    EXPECT_EQ(now, original) << "a refused switch changes nothing";

    GammaRamp ramp;
    ASSERT_TRUE(displays->gamma(0, ramp, error)) << error;
    EXPECT_GT(ramp.red.size(), 0u);
    EXPECT_FALSE(displays->setGamma(0, linearRamp(3), error)) << "a ramp of another size is refused";
}

TEST(RandRDisplays, EveryCallSaysWhyWithoutAServer)
{
    const std::unique_ptr<platform::DisplayService> displays(platform::newRandRDisplays(":65000"));
    std::string error;
    std::vector<std::string> names;
    DisplayMode mode;
    GammaRamp ramp;
    EXPECT_FALSE(displays->activeDisplays(names, error));
    EXPECT_EQ(error, "There is no X display whose modes could be changed.");
    error.clear();
    EXPECT_FALSE(displays->switchToMode(0, {1, 800, 600, 60}, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(displays->gamma(0, ramp, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
