#include "full_screen_handover.h"

#include "core/window_types.h"
#include "movie/full_screen_notices.h"
#include "full_screen.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/media/qtmovie.h"
#include "ui/windows/screen_updates.h"

namespace {

constexpr SInt32 kQuickStart = 435236;
constexpr double kPictureDelay = 0.2;
constexpr double kSwitchDelay = 0.2;
constexpr double kCloseDelay = 0.4;
constexpr double kHandoverEventWait = 0.1;
constexpr SInt32 kScreenUpdateLevels = 100;

// The picture of the presentation on black.
class TransitionView : public NSView {
public:
    using NSView::NSView;

    void show(NSRect picture, CGImageRef image)
    {
        picture_ = picture;
        image_ = CFRef<NSImage*>::adopt(NSImage::newImageWithCGImage(image));
        setNeedsDisplay(true);
    }

    void drawRect(NSRect) override
    {
        NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
        CGContextRef context = graphics ? graphics->CGContext() : nullptr;
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGContextFillRect(context, bounds());
        if (image_)
            image_.get()->drawInRect(picture_);
    }

private:
    NSRect picture_{};
    CFRef<NSImage*> image_;
};

Movie_Display_Class__* presentation()
{
    for (NSWindow* window : NSWindow::orderedWindows())
        if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()); display && display->full_Screen)
            return display;
    return nullptr;
}

// The front movie in its quick-start form: the front instance edit movie, whose window the
// presentation keeps in step.
void presentFrontInstanceEditMovie()
{
    Quick_Popup_Movie_class__* edit = Front_Quick_Popup_Object();
    if (!edit || !edit->qt_Movie_QP)
        return;
    const WindowRef presented = FULL_SCREEN__Present_Movie(edit->qt_Movie_QP.get(), edit->q_Movie_QP, kQuickStart);
    if (Movie_Display_Class__* display = Movie_Display_Object(presented)) {
        display->synchronized_Window = edit->window_Ref_QP;
        display->source_Window_Type = INSTANCE_EDIT_POPUP_MOVIE_WINDOW;
        display->c_source_Window = edit->c_ns_Window_QP;
        display->overlay_Text_Off = 0;
    }
}

}  // namespace

SInt32 KQExitFullScreenMode()
{
    Movie_Display_Class__* display = presentation();
    if (!display || display->terminating || !display->c_ns_Window_MD)
        return 0;
    display->c_ns_Window_MD->close();
    return 1;
}

KQFullScreenTransitionWindow::KQFullScreenTransitionWindow(NSRect frame)
    : NSWindow(frame, NSWindowStyleMaskBorderless)
{
    setReleasedWhenClosed(true);
    setLevel(NSScreenSaverWindowLevel);
    NSWindow_setContentView(
        this, CFRef<NSView*>::adopt(new TransitionView(NSMakeRect(0, 0, frame.size.width, frame.size.height))).get());
}

void KQFullScreenTransitionWindow::drawRectWithImage_movieDisplay_screenImage(NSRect rect, Movie_Display_Class__* display,
                                                                                CGImageRef image)
{
    auto* view = static_cast<TransitionView*>(NSWindow_contentView(this));
    NSRect picture = rect;
    if (display && display->c_ns_Window_MD) {
        const NSRect shown = display->c_ns_Window_MD->frame();
        picture = NSMakeRect(shown.origin.x - frame().origin.x, shown.origin.y - frame().origin.y, shown.size.width,
                             shown.size.height);
    }
    view->show(picture, image);
    view->display();
    platform::eventPump().dispatchNextEvent(kHandoverEventWait);
}

void tabToNextEditInstanceMovieIfFullScreen(Movie_Display_Class__& display)
{
    if (!display.full_Screen || display.terminating)
        return;
    Quick_Popup_Movie_class__* edit = Front_Quick_Popup_Object();
    NSWindow* host = display.c_ns_Window_MD;
    if (!edit || !edit->c_ns_Window_QP || !edit->c_ns_Window_QP->isVisible() || !host || !host->isVisible())
        return;
    if (display.qt_Movie_MD)
        display.qt_Movie_MD->stop();
    platform::eventPump().dispatchNextEvent(kHandoverEventWait);
    NSTimer::scheduledTimerWithTimeInterval(kPictureDelay, false, [host](NSTimer*) {
        if (!NSWindow::isLive(host))
            return;
        const CFRef<CGImage*> picture = CFRef<CGImage*>::adopt(CGWindowListCreateImage(host));
        auto* cover = new KQFullScreenTransitionWindow(host->frame());
        Disable_Screen_Updates(kScreenUpdateLevels);
        cover->orderFront();
        cover->drawRectWithImage_movieDisplay_screenImage(NSMakeRect(0, 0, host->frame().size.width, host->frame().size.height),
                                                          Movie_Display_Object(host->windowRef_()), picture.get());
        Enable_Screen_Updates(kScreenUpdateLevels);
        NSTimer::scheduledTimerWithTimeInterval(kSwitchDelay, false, [cover](NSTimer*) {
            Disable_Screen_Updates(kScreenUpdateLevels);
            KQSetDontExitFullScreenMode(true);
            if (!KQExitFullScreenMode())
                KQSetDontExitFullScreenMode(false);
            presentFrontInstanceEditMovie();
            Enable_Screen_Updates(kScreenUpdateLevels);
            NSTimer::scheduledTimerWithTimeInterval(kCloseDelay, false, [cover](NSTimer*) {
                platform::eventPump().dispatchNextEvent(kHandoverEventWait);
                if (NSWindow::isLive(cover))
                    cover->close();
            });
        });
    });
}

void KQTabToNextEditInstanceMovieIfFullScreen()
{
    for (NSWindow* window : NSWindow::orderedWindows())
        if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()))
            tabToNextEditInstanceMovieIfFullScreen(*display);
}
