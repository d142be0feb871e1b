// From a keypad key's bytes written to the keypad's line (a pseudo-terminal) to the front movie's
// first step, through the keypad's line reading, key queue and button action (keypad button 6,
// "3x FF": a stepping action, ended after its first step by the release key), in an offscreen
// application with a movie display window in front; against a bare loop in the same run that
// writes the same two bytes and reads them back from the same line. Both report the median and the
// slowest key in µs (median_us, max_us; goal: the keypad's median at most 5,000 µs). The pauses
// between steps run on a clock that does not wait.
#include "core/services.h"
#include "movie/movie_control.h"
#include "moviewindow/movie_display.h"
#include "app/movie_services.h"
#include "moviewindow/registration.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/clock.h"
#include "platform/media/qtmovie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "settings/remotes/keypad_link.h"

#include "offscreen_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kKeys = 200;
const unsigned char kStepKey[] = {3, 247};
const unsigned char kReleaseKey[] = {3, 255};

class Pty {
public:
    Pty()
    {
        char name[256] = {};
        openpty(&master_, &terminal_, name, nullptr, nullptr);
        termios raw{};
        tcgetattr(terminal_, &raw);
        cfmakeraw(&raw);
        tcsetattr(terminal_, TCSANOW, &raw);
        path_ = name;
    }
    ~Pty()
    {
        close(master_);
        close(terminal_);
    }
    int master() const { return master_; }
    int terminal() const { return terminal_; }
    const char* path() const { return path_.c_str(); }

private:
    int master_ = -1;
    int terminal_ = -1;
    std::string path_;
};

// Sleeps pass at once on the fake clock.
class NoWaitPump : public platform::EventPump {
public:
    explicit NoWaitPump(platform::FakeClock& clock) : clock_(clock) { platform::setEventPump(this); }
    ~NoWaitPump() override { platform::setEventPump(nullptr); }
    void processPendingEvents() override {}
    void dispatchNextEvent(double seconds) override { clock_.advance(seconds); }
    bool takeInputEvent(double seconds) override { return false; }
    void runUntilEvent(double seconds) override { clock_.advance(seconds); }
    UInt32 mouseButtons() override { return 0; }
    void sleep(double seconds) override { clock_.advance(seconds > 0 ? seconds : 0); }

private:
    platform::FakeClock& clock_;
};

// The application's timers between the steps: the release key arrives and ends the stepping.
SInt32 releaseBetweenSteps(double)
{
    PALISADE_XL__Add_Key_to__Event_QUE(kPalisadeReleaseKey);
    return 0;
}

void report(benchmark::State& state, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["max_us"] = times.empty() ? 0 : times.back();
}

std::filesystem::path movieFile()
{
    return std::filesystem::temp_directory_path() / ("quillmatch-bench-keypad-" + std::to_string(getpid()) + ".mov");
}

void BM_KeypadKeyToFrontMovieStep(benchmark::State& state)
{
    if (!platform::media::WriteTestPatternMovie(movieFile().string(), {32, 32, 10, 40})) {
        state.SkipWithError("no test movie");
        return;
    }
    registerMovieHooks();
    registerMovieServices();
    platform::FakeClock clock;
    platform::setClock(&clock);
    NoWaitPump pump(clock);
    const auto savedPump = coreServices().Handle_Event__Get_and_Send_EVENT;
    coreServices().Handle_Event__Get_and_Send_EVENT = releaseBetweenSteps;

    Movie movie = nullptr;
    std::ignore = NewMovieFromPath(movieFile().string(), &movie);
    CFRef<QTMovie*> qtMovie = CFRef<QTMovie*>::adopt(new QTMovie(movie, movieFile().string()));
    NSWindow* window = nullptr;
    WindowRef ref = nullptr;
    MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0);
    Movie_Display_Object(ref)->QTMOVIE__Attach_Movie_to_Window(qtMovie.get(), qtMovie->quickTimeMovie(), 1);
    window->makeKeyAndOrderFront();

    Pty pty;
    KQPalisadeInitialize(pty.path());
    std::vector<double> times;
    for (auto _ : state) {
        qtMovie->gotoBeginning();
        const QTTime before = qtMovie->currentTime();
        QElapsedTimer timer;
        timer.start();
        write(pty.master(), kStepKey, sizeof kStepKey);
        while (!PALISADE_XL__Search_XL_Buffer_for_keys_and_add_to_XL_EVENT_QUE()) {
        }
        PALISADE_XL__Process_Next_event_from_QUE();
        const double elapsed = timer.nsecsElapsed() / 1000.0;
        if (qtMovie->currentTime().timeValue != before.timeValue)
            times.push_back(elapsed);
        PALISADE_XL__Clear_XL_EVENT_QUE();
    }
    state.counters["keys_without_step"] = static_cast<double>(kKeys - static_cast<int>(times.size()));
    report(state, std::move(times));

    PALISADE_XL__Close_connection();
    window->close();
    coreServices().Handle_Event__Get_and_Send_EVENT = savedPump;
    platform::setClock(nullptr);
    std::filesystem::remove(movieFile());
}
BENCHMARK(BM_KeypadKeyToFrontMovieStep)->Iterations(kKeys)->UseRealTime();

void BM_BareReadOfTheSameBytes(benchmark::State& state)
{
    Pty pty;
    const int flags = fcntl(pty.terminal(), F_GETFL);
    fcntl(pty.terminal(), F_SETFL, flags | O_NONBLOCK);
    std::vector<double> times;
    unsigned char buffer[256];
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        write(pty.master(), kReleaseKey, sizeof kReleaseKey);
        for (long got = 0; got < static_cast<long>(sizeof kReleaseKey);) {
            const long count = read(pty.terminal(), buffer, sizeof buffer);
            got += count > 0 ? count : 0;
        }
        times.push_back(timer.nsecsElapsed() / 1000.0);
    }
    report(state, std::move(times));
}
BENCHMARK(BM_BareReadOfTheSameBytes)->Iterations(kKeys)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QApplication>(argc, argv);
}
