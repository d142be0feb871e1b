// The movie view of the movie windows: notifications of its movie, clicks, drags, gestures and
// dropped movie files.
#include "movie/movie_view.h"

#include "movie/services.h"
#include "core/time.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "movie/movie_view_overlays.h"
#include "movie/playing.h"
#include "movie/track_queries.h"
#include "platform/appkit/event.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

namespace {

constexpr double kCloseToEndSeconds = 0.01;
constexpr double kTabDelaySeconds = 0.01;
constexpr double kSelectAllDelaySeconds = 0.1;
constexpr UInt32 kTimeDrawTicks = 8;

bool mouseDownRunning = false;

UInt32 ticksNow()
{
    return static_cast<UInt32>(Secs() * 60);
}

bool only(NSEventModifierFlags flags, NSEventModifierFlags held, NSEventModifierFlags notHeld)
{
    return (flags & held) == held && !(flags & notHeld);
}

// Runs the work once on the main run loop after the delay.
void after(double seconds, std::function<void()> work)
{
    NSTimer::scheduledTimerWithTimeInterval(seconds, false, [work = std::move(work)](NSTimer*) { work(); });
}

// A time change that came too soon after the last drawing of the time is drawn once its ticks are
// over, so that the time shown is never one the movie has left; one drawing waits per window.
void drawTimeWhenDue(NSWindow* window, UInt32 ticks)
{
    static std::set<NSInteger> waiting;
    const NSInteger number = window->windowNumber();
    if (!waiting.insert(number).second)
        return;
    after(ticks / 60.0, [number] {
        waiting.erase(number);
        NSWindow* live = NSWindow::windowWithWindowNumber(number);
        if (MovieViewWindowObject* object = movieViewWindowObject(live, MOVIE_DISPLAY_WINDOW)) {
            object->drawCurrentTimeInMovie();
            object->setLastTimeDrawnInMovie(ticksNow());
        }
    });
}

}  // namespace

MovieViewWindowObject* movieViewWindowObject(NSWindow* window, SInt32 windowType)
{
    if (!window || windowType_F(window) != windowType)
        return nullptr;
    return WINDOW__Kind(windowType).movieViewObject(window);
}

void KQMovieDrawCurrentMovieTimeInMovie(NSWindow* window)
{
    MovieViewWindowObject* object = movieViewWindowObject(window, MOVIE_DISPLAY_WINDOW);
    if (!object)
        return;
    const UInt32 now = ticksNow();
    const UInt32 since = now - object->lastTimeDrawnInMovie();
    if (since <= kTimeDrawTicks) {
        drawTimeWhenDue(window, kTimeDrawTicks + 1 - since);
        return;
    }
    object->drawCurrentTimeInMovie();
    object->setLastTimeDrawnInMovie(now);
}

QTMovieView__MD_AM_Y::QTMovieView__MD_AM_Y(NSRect frame) : KQMovieView(frame) {}

QTMovieView__MD_AM_Y::~QTMovieView__MD_AM_Y()
{
    Remove_movie_notifications();
}

SInt32 QTMovieView__MD_AM_Y::windowType() const
{
    return windowType_F(window());
}

MovieViewWindowObject* QTMovieView__MD_AM_Y::windowObject() const
{
    return movieViewWindowObject(window(), windowType());
}

void QTMovieView__MD_AM_Y::Add_movie_notifications(QTMovie* movie)
{
    Remove_movie_notifications();
    notificationsAdded_ = true;
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    auto observe = [&](CFStringRef name, void (QTMovieView__MD_AM_Y::*handler)(QTMovie*)) {
        tokens_.push_back(center->addObserver(name, movie, [this, handler](const NSNotification& notification) {
            (this->*handler)(static_cast<QTMovie*>(const_cast<void*>(notification.object())));
        }));
    };
    observe(QTMovieRateDidChangeNotification, &QTMovieView__MD_AM_Y::NOTIFICATION__QTMovieRateDidChangeNotification);
    observe(QTMovieEditedNotification, &QTMovieView__MD_AM_Y::NOTIFICATION__QTMovieEditedNotification);
    observe(QTMovieTimeDidChangeNotification, &QTMovieView__MD_AM_Y::NOTIFICATION__QTMovieTimeDidChangeNotification);
    observe(QTMovieDidEndNotification, &QTMovieView__MD_AM_Y::NOTIFICATION__QTMovieDidEndNotification);
}

void QTMovieView__MD_AM_Y::Remove_movie_notifications()
{
    if (!notificationsAdded_)
        return;
    for (NSNotificationCenter::Token token : tokens_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    tokens_.clear();
    notificationsAdded_ = false;
}

bool QTMovieView__MD_AM_Y::isMovieCloseToEnd(QTMovie* movie)
{
    if (!movie)
        return false;
    const QTTime duration = movie->duration();
    const QTTime current = movie->currentTime();
    if (duration.timeScale == 0 || current.timeScale == 0)
        return false;
    const double left = static_cast<double>(duration.timeValue) / duration.timeScale -
                        static_cast<double>(current.timeValue) / current.timeScale;
    return left < kCloseToEndSeconds;
}

void QTMovieView__MD_AM_Y::setStateForMovieWasPreviouslyPlayingAndNeedsRestarting_forWindow(bool playing, NSWindow* window)
{
    if (MovieViewWindowObject* object = movieViewWindowObject(window, MOVIE_DISPLAY_WINDOW))
        object->setWasPlaying(playing);
}

void QTMovieView__MD_AM_Y::rememberLastRate_rate(NSWindow* window, double rate)
{
    if (MovieViewWindowObject* object = movieViewWindowObject(window, MOVIE_DISPLAY_WINDOW))
        object->setLastRate(rate);
}

void QTMovieView__MD_AM_Y::tabToNextInstanceIfFullScreenMovieAndPlayingEditInstanceMovie_mov(NSWindow* window, QTMovie* movie)
{
    if (Quillmatch_Preferences::integer_forPane_withKey(CFSTR("Windows"), CFSTR("EDIT_INSTANCE_MOVIE_SORTER__behaviour")) == 0 || !movie ||
        movie->rate() != 0)
        return;
    MovieViewWindowObject* object = movieViewWindowObject(window, MOVIE_DISPLAY_WINDOW);
    if (!object || !object->fullScreen() || object->tabbingToNextInstance())
        return;
    // A movie that was not playing before has not stopped by itself: no tab, and no flag left set
    // that would block every later tab.
    if (object->lastRate() == 0)
        return;
    object->setTabbingToNextInstance(true);
    CFRef<NSWindow*> host = CFRef<NSWindow*>::retain(window);
    after(kTabDelaySeconds, [host] {
        if (MovieViewWindowObject* popup =
                movieViewWindowObject(Front_NSWindow_Of_Type(INSTANCE_EDIT_POPUP_MOVIE_WINDOW), INSTANCE_EDIT_POPUP_MOVIE_WINDOW))
            popup->typeTab();
        if (!NSWindow::isLive(host.get()))
            return;
        if (MovieViewWindowObject* display = movieViewWindowObject(host.get(), MOVIE_DISPLAY_WINDOW))
            display->setTabbingToNextInstance(false);
    });
}

void QTMovieView__MD_AM_Y::NOTIFICATION__QTMovieRateDidChangeNotification(QTMovie* movie)
{
    setMovieTimeBackFromTheFullDurationToAvoidQuickTimeBugWithSmallChapterMarkers();
    NSWindow* host = window();
    if (movie->rate() > 0)
        setStateForMovieWasPreviouslyPlayingAndNeedsRestarting_forWindow(true, host);
    tabToNextInstanceIfFullScreenMovieAndPlayingEditInstanceMovie_mov(host, movie);
    rememberLastRate_rate(host, movie->rate());
}

void QTMovieView__MD_AM_Y::NOTIFICATION__QTMovieEditedNotification(QTMovie*)
{
    NSWindow* host = window();
    if (!movieViewWindowObject(host, MOVIE_DISPLAY_WINDOW))
        return;
    CFRef<NSWindow*> retained = CFRef<NSWindow*>::retain(host);
    after(kSelectAllDelaySeconds, [retained] {
        if (!NSWindow::isLive(retained.get()) || !Window_Exists(retained.get()))
            return;
        MovieViewWindowObject* object = movieViewWindowObject(retained.get(), MOVIE_DISPLAY_WINDOW);
        if (QTMovie* movie = object ? object->qtMovie() : nullptr)
            movie->setSelection(QTMakeTimeRange(QTMakeTime(0, movie->duration().timeScale), movie->duration()));
    });
}

void QTMovieView__MD_AM_Y::NOTIFICATION__QTMovieTimeDidChangeNotification(QTMovie*)
{
    setMovieTimeBackFromTheFullDurationToAvoidQuickTimeBugWithSmallChapterMarkers();
    NSWindow* host = window();
    MovieViewWindowObject* display = movieViewWindowObject(host, MOVIE_DISPLAY_WINDOW);
    const bool synchronising = display && display->synchronising();
    KQMovieDrawCurrentMovieTimeInMovie(host);
    if (!synchronising)
        KQSynchronizeFullScreenMovieWithInstanceMovieTime(host);
}

void QTMovieView__MD_AM_Y::picturesChanged_()
{
    if (MovieViewWindowObject* object = movieViewWindowObject(window(), MOVIE_DISPLAY_WINDOW)) {
        object->drawCurrentTimeInMovie();
        object->positionThumb();
    }
}

void QTMovieView__MD_AM_Y::NOTIFICATION__QTMovieDidEndNotification(QTMovie*)
{
    setMovieTimeBackFromTheFullDurationToAvoidQuickTimeBugWithSmallChapterMarkers();
}

void QTMovieView__MD_AM_Y::mouseDown(const NSEvent* event)
{
    if (MovieViewOverlay* overlay = movieViewOverlay(this); overlay && overlay->overlayMouseDown(event))
        return;
    if (mouseDownRunning)
        return;
    mouseDownRunning = true;
    pressLocation_ = event->locationInWindow();
    ++pressCount_;
    clickOnView(event);
    mouseDownRunning = false;
}

void QTMovieView__MD_AM_Y::scrollWheel(const NSEvent* event)
{
    if (const MovieServices& services = movieServices(); services.scrollWheel)
        services.scrollWheel(this, event);
}

bool QTMovieView__MD_AM_Y::moveTracksAround(const NSEvent* event)
{
    const MovieServices& services = movieServices();
    return services.moveTracksAround && services.moveTracksAround(this, event);
}

void QTMovieView__MD_AM_Y::clickOnView(const NSEvent* event)
{
    const MovieServices& services = movieServices();
    const NSEventModifierFlags flags = event->modifierFlags();
    NSWindow* host = window();
    if (only(flags, NSEventModifierFlagControl, NSEventModifierFlagOption | NSEventModifierFlagShift)) {
        if (services.trackArrangementMenu)
            services.trackArrangementMenu(this, event);
        return;
    }
    if (only(flags, NSEventModifierFlagShift | NSEventModifierFlagOption, NSEventModifierFlagControl | NSEventModifierFlagCommand) &&
        moveTracksAround(event))
        return;
    if (!host)
        return;
    const NSPoint point = convertPoint_fromView(event->locationInWindow(), nullptr);
    if (point.y < bounds().origin.y + controllerBarHeight()) {
        QTMovieView::mouseDown(event);
        return;
    }
    if (event->clickCount() >= 2
        && only(flags, NSEventModifierFlagCommand | NSEventModifierFlagOption, NSEventModifierFlagControl | NSEventModifierFlagShift)
        && services.zoomAngle && services.zoomAngle(this, event))
        return;
    if (event->clickCount() >= 2
        && only(flags, NSEventModifierFlagCommand | NSEventModifierFlagOption | NSEventModifierFlagControl, NSEventModifierFlagShift)
        && services.presentAngle && services.presentAngle(this, event))
        return;
    if (event->clickCount() <= 1) {
        playedBeforeClick_ = movie() && movie()->rate() != 0;
        pause(nullptr);
        setStateForMovieWasPreviouslyPlayingAndNeedsRestarting_forWindow(false, host);
        KQSetMovieWasStartedManually(nullptr, false);
        return;
    }
    const double rate = services.speedControlValue ? services.speedControlValue() : 1.0;
    CFRef<QTMovie*> movie = CFRef<QTMovie*>::retain(this->movie());
    if (!movie)
        return;
    if (isMovieCloseToEnd(movie.get()))
        movie.get()->gotoBeginning();
    // The window may close while events are dispatched: the view and window stay until the end.
    const CFRef<NSView*> keepView = CFRef<NSView*>::retain(this);
    const CFRef<NSWindow*> keepWindow = CFRef<NSWindow*>::retain(host);
    platform::eventPump().dispatchNextEvent(0.2);
    QTMovie_play::kqSetRateOrPlay(movie.get(), static_cast<float>(rate));
    setStateForMovieWasPreviouslyPlayingAndNeedsRestarting_forWindow(true, host);
    KQSetMovieWasStartedManually(nullptr, true);
}

void QTMovieView__MD_AM_Y::rightMouseDown(const NSEvent* event)
{
    if (MovieViewOverlay* overlay = movieViewOverlay(this); overlay && overlay->overlayMouseDown(event))
        return;
    if (only(event->modifierFlags(), NSEventModifierFlagCommand, NSEventModifierFlagOption | NSEventModifierFlagShift) &&
        movieServices().trackArrangementMenu)
        movieServices().trackArrangementMenu(this, event);
}

void QTMovieView__MD_AM_Y::mouseDragged(const NSEvent* event)
{
    if (tracksController_()) {
        QTMovieView::mouseDragged(event);
        return;
    }
    if (event->modifierFlags() & NSEventModifierFlagCommand)
        return;
    const SInt32 type = windowType();
    if (type != MOVIE_DISPLAY_WINDOW && type != INSTANCE_EDIT_POPUP_MOVIE_WINDOW && type != SOURCE_MOVIE_WINDOW)
        return;
    if (MovieViewWindowObject* object = windowObject())
        object->dragMovie(event);
}

void QTMovieView__MD_AM_Y::beginGestureWithEvent(const NSEvent*)
{
    if (MovieViewWindowObject* object = movieViewWindowObject(window(), SOURCE_MOVIE_WINDOW)) {
        object->setGestureStart(Secs());
        object->setGestureEnd(0);
    }
}

void QTMovieView__MD_AM_Y::endGestureWithEvent(const NSEvent*)
{
    if (MovieViewWindowObject* object = movieViewWindowObject(window(), SOURCE_MOVIE_WINDOW))
        object->setGestureEnd(Secs());
}

namespace {

// Where a movie of sound alone would show its picture, a line saying that it has none.
void drawNoPictureNote(QTMovieView& view)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    const NSRect area = view.movieBounds();
    if (!context || area.size.height <= 0 || !KQMovieHasNoPicture(view.movie()))
        return;
    const auto note = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Sound only: this movie has no picture"));
    CGTextStyle style;
    style.fontSize = 12;
    const CGTextMetrics size = CGTextMeasure(note.get(), style);
    CGContextSetRGBFillColor(context, 0.85, 0.85, 0.85, 1);
    CGContextShowTextInRect(context, note.get(), style,
                            CGRectMake(area.origin.x + std::max<CGFloat>(0, (area.size.width - size.width) / 2),
                                       area.origin.y + (area.size.height - size.height) / 2, size.width, size.height));
}

}  // namespace

void QTMovieView__MD_AM_Y::drawRect(NSRect)
{
    drawNoPictureNote(*this);
    if (MovieViewWindowObject* object = movieViewWindowObject(window(), INSTANCE_EDIT_POPUP_MOVIE_WINDOW))
        object->hideControllerAndUpdateWindow();
    if (const MovieServices& services = movieServices(); services.drawOverPicture)
        services.drawOverPicture(this, movieBounds());
    if (MovieViewOverlay* overlay = movieViewOverlay(this))
        overlay->drawOverPicture(movieBounds());
}

bool QTMovieView__MD_AM_Y::performDragOperation(CFArrayRef fileURLTexts)
{
    QTMovie* shown = movie();
    if (!shown)
        return false;
    if (QTTRACK__is_there_a_TEXT_track_with_some_HEIGHT(shown))
        return false;
    if (!KQMovieView::performDragOperation(fileURLTexts))
        return false;
    Handle_drag_movie_to_window_402(fileURLTexts, window());
    return true;
}

void QTMovieView__MD_AM_Y::concludeDragOperation(CFArrayRef)
{
    MovieViewWindowObject* object = movieViewWindowObject(window(), MOVIE_DISPLAY_WINDOW);
    if (!object)
        return;
    Disable_Screen_Updates(100);
    object->updateAfterDrop();
    platform::eventPump().runUntilEvent(0.1);
    Enable_Screen_Updates(100);
}

bool QTMovieView__MD_AM_Y::Handle_drag_movie_to_window_402(CFArrayRef fileURLTexts, NSWindow* destination)
{
    const CFIndex count = fileURLTexts ? CFArrayGetCount(fileURLTexts) : 0;
    for (CFIndex index = 0; index < count; ++index)
        drag_file_to_window_window(static_cast<CFStringRef>(CFArrayGetValueAtIndex(fileURLTexts, index)), destination);
    return false;
}

bool QTMovieView__MD_AM_Y::drag_file_to_window_window(CFStringRef urlText, NSWindow* window)
{
    if (!window || !urlText)
        return false;
    CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, urlText, nullptr));
    CFRef<CFStringRef> path =
        url ? CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle)) : CFRef<CFStringRef>();
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(CFStringToUTF8(path.get()), error))
        return false;
    QTMovie* dropped = QTMovie::movieWithURL(url.get());
    if (!dropped)
        return false;
    MovieViewWindowObject* object = movieViewWindowObject(window, MOVIE_DISPLAY_WINDOW);
    if (object && object->qtMovie())
        object->insertMovie(dropped);
    return false;
}

namespace {

// A drag of files, copied where they are dropped.
class MovieFileDragSource : public NSDraggingSource {
public:
    NSDragOperation draggingSourceOperationMaskForLocal(bool) const override { return NSDragOperationCopy; }
};

constexpr CGFloat kMovieDragThreshold = 4;

}  // namespace

SInt32 QTMovieView__MD_AM_Y::dragMovieFile(QTMovie* movie, const NSEvent* event)
{
    static bool dragging = false;
    if (dragging)
        return -1;
    if (!event)
        return 0;
    if (event->type() != NSEventTypeLeftMouseDown) {
        if (pressCount_ == lastDraggedPress_)
            return 0;
        const NSPoint now = event->locationInWindow();
        if (std::abs(now.x - pressLocation_.x) <= kMovieDragThreshold && std::abs(now.y - pressLocation_.y) <= kMovieDragThreshold)
            return 0;
        lastDraggedPress_ = pressCount_;
    }
    const auto* path = movie ? static_cast<CFStringRef>(movie->attributeForKey(QTMovieFileNameAttribute)) : nullptr;
    if (!path || CFStringGetLength(path) == 0) {
        Msg(PSTR("Cannot create data for drag."));
        return -1;
    }
    dragging = true;
    NSPasteboard* pasteboard = NSPasteboard::pasteboardWithName(NSDragPboard);
    const void* type[] = {NSFilenamesPboardType};
    const auto types = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, type, 1, &kCFTypeArrayCallBacks));
    pasteboard->declareTypes_owner(types.get(), nullptr);
    const void* file[] = {path};
    const auto files = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, file, 1, &kCFTypeArrayCallBacks));
    pasteboard->setPropertyList_forType(files.get(), NSFilenamesPboardType);
    static const MovieFileDragSource source;
    NSDragRequest request;
    request.view = this;
    request.event = event;
    request.pasteboard = pasteboard;
    request.source = &source;
    NSView_dragImage(request);
    dragging = false;
    return 0;
}
