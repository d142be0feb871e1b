#include "movie/making/movies_from_rows.h"

#include "core/flags.h"
#include "core/window_types.h"
#include "movie/player/full_screen.h"
#include "movie/player/movie_control.h"
#include "platform/appkit/window.h"
#include "ui/window_registry.h"

#include <unistd.h>

#include <fstream>

namespace {

constexpr double kMemoryLimitMegabytes = 2500;
constexpr SInt32 kWindowsKeptUnderMemoryLimit = 4;
constexpr SInt32 kMostWindowsClosed = 200;

std::vector<NSWindow*> movieDisplayWindows()
{
    std::vector<NSWindow*> found;
    for (NSWindow* window : NSWindow::orderedWindows())
        if (windowType_F(window) == MOVIE_DISPLAY_WINDOW)
            found.push_back(window);
    return found;
}

// Closes the backmost movie display window; false when there is none or it stays open.
bool closeBackmost()
{
    const std::vector<NSWindow*> windows = movieDisplayWindows();
    if (windows.empty())
        return false;
    NSWindow* backmost = windows.back();
    const NSInteger number = backmost->windowNumber();
    backmost->performClose();
    return NSWindow::windowWithWindowNumber(number) == nullptr;
}

}  // namespace

double KQResidentMemoryMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident))
        return 0;
    return static_cast<double>(resident) * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

SInt32 Dispose_last_Movie_Display_window_if_there_are_more_than(SInt32 limit)
{
    limit = std::max<SInt32>(limit, 1);
    for (SInt32 closed = 0; closed < kMostWindowsClosed; ++closed) {
        const auto open = static_cast<SInt32>(movieDisplayWindows().size());
        const bool overMemory = KQResidentMemoryMegabytes() > kMemoryLimitMegabytes && open > kWindowsKeptUnderMemoryLimit;
        if (!overMemory && open <= limit)
            return 0;
        if (!closeBackmost())
            return 1;
    }
    return 1;
}

void Close_all_instance_Movies()
{
    for (bool again = true; again;) {
        again = false;
        for (NSWindow* window : NSWindow::orderedWindows()) {
            const SInt32 type = windowType_F(window);
            if (type == MOVIE_DISPLAY_WINDOW || type == INSTANCE_EDIT_POPUP_MOVIE_WINDOW) {
                window->close();
                again = true;
                break;
            }
        }
    }
}

SInt32 Present_Front_Movie(SInt32, SInt32 option)
{
    if (g_FULL_SCREEN__MOVIES_ON)
        return 0;
    MOVIE__Stop_All_Movies();
    NSWindow* window = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef ref = nullptr;
    Movie movie = nullptr;
    QTMOVIE__Get_Front_Movie_Window_and_Movie(window, qtMovie, ref, movie);
    if (!ref || !movie)
        return -1;
    FULL_SCREEN__Present_Movie(qtMovie, movie, option);
    return 0;
}
