#include "movie/player/full_screen.h"

#include "core/flags.h"
#include "movie/player/movie_display.h"
#include "platform/appkit/screen_service.h"
#include "platform/appkit/window.h"
#include "platform/media/qtmovie.h"
#include "ui/best_screen.h"

namespace {

constexpr UInt16 kEscapeKeyCode = 0x35;

NSRect presentationFrame()
{
    const SInt32 best = SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(NSWindow::keyWindow());
    const auto screens = platform::screens().screens();
    if (screens.empty())
        return NSMakeRect(0, 0, 640, 480);
    return screens[static_cast<size_t>(best >= 0 && best < static_cast<SInt32>(screens.size()) ? best : 0)].frame;
}

}  // namespace

WindowRef FULL_SCREEN__Present_Movie(QTMovie* qtMovie, Movie movie, SInt32)
{
    NSWindow* window = nullptr;
    WindowRef ref = nullptr;
    if ((!qtMovie && !movie) || MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0) != 0)
        return nullptr;
    Movie_Display_Class__* display = Movie_Display_Object(ref);
    display->variation = MOVIE_DISPLAY_FULL_SCREEN;
    display->full_Screen = true;
    CFRef<QTMovie*> shown = CFRef<QTMovie*>::retain(qtMovie);
    if (!shown)
        shown = CFRef<QTMovie*>::adopt(new QTMovie(movie, ""));
    display->QTMOVIE__Attach_Movie_to_Window(shown.get(), shown->quickTimeMovie(), 1, 1, nullptr);
    window->setStyleMask(NSWindowStyleMaskBorderless);
    window->setLevel(NSModalPanelWindowLevel);
    window->setFrame_display(presentationFrame(), true);
    display->QTMOVIE__Reposition_Movie_and_Controller();
    g_FULL_SCREEN__MOVIES_ON = 1;
    window->makeKeyAndOrderFront();
    shown->play();
    return ref;
}

bool FULL_SCREEN__Handle_Key(WindowRef window, UInt16 keyCode)
{
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display || !display->full_Screen || keyCode != kEscapeKeyCode)
        return false;
    if (NSWindow* host = NSWindow::fromWindowRef(window))
        host->close();
    return true;
}
