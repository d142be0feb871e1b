#include "drawing/drawing_overlay.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "drawing/drawing_toolbar.h"
#include "drawing/properties_host.h"
#include "drawing/movie_drawings.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view_frame_notices.h"
#include "platform/cf/number.h"
#include "movie/layer_based_movie_view.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/media/qttime.h"

#include <algorithm>
#include <cmath>
#include <vector>

const CFStringRef KQDrawingOverlayVisibilityChangedNotification = CFSTR("KQDrawingOverlayVisibilityChangedNotification");
const CFStringRef KQSupressUnsavableDrawingAlertKey = CFSTR("KQSupressUnsavableDrawingAlertKey");

namespace {

constexpr CFTypeID kOverlayTypeID = 0x4B514F56;   // 'KQOV'
constexpr double kUpdateSeconds = 0.1;
constexpr double kLongestVideoPicture = 0.1;   // seconds

bool g_drawingOverlaysVisible = true;

// The time of the picture the movie shows at seconds: the start of that picture, so that a drawing
// begins on the picture it was drawn on. A still shown longer than a video picture, a time without
// pictures, or a movie whose frames are still being indexed keeps the time itself.
double shownPictureTime(const QTMovie& movie, double seconds)
{
    Movie shown = movie.quickTimeMovie();
    const TimeScale scale = shown ? GetMovieTimeScale(shown) : 0;
    if (scale <= 0 || !MovieFrameEdgesKnown(shown))
        return seconds;
    const auto now = static_cast<TimeValue>(std::llround(seconds * scale));
    const OSType video = VideoMediaType;
    const short flags = nextTimeStep | nextTimeIgnoreActiveSegment;
    TimeValue start = -1, end = -1;
    GetMovieNextInterestingTime(shown, static_cast<short>(flags | nextTimeEdgeOK), 1, &video, now, -fixed1, &start, nullptr);
    GetMovieNextInterestingTime(shown, flags, 1, &video, now, fixed1, &end, nullptr);
    if (start < 0 || end <= start || static_cast<double>(end - start) / scale > kLongestVideoPicture)
        return seconds;
    return static_cast<double>(start) / scale;
}

// The live overlays, oldest first.
std::vector<KQDrawingOverlayViewController*>& liveOverlays()
{
    static std::vector<KQDrawingOverlayViewController*> overlays;
    return overlays;
}

}  // namespace

void KQGiveChaptersWithoutInfoADrawing(QTMovie* movie)
{
    if (!movie)
        return;
    double duration = 0;
    QTGetTimeInterval(movie->duration(), &duration);
    for (NSInteger chapter = 0; chapter < std::max<NSInteger>(1, movie->chapterCount()); ++chapter) {
        if (QTMovie_KQMovieDrawings::kq_infoForChapter(movie, chapter))
            continue;
        const auto drawing = CFRef<KQDrawing*>::adopt(new KQDrawing());
        drawing->setDuration(duration);
        drawing->setSize(CGSizeMake(0, 0));
        const auto info = CFRef<KQMovieChapterInfo*>::adopt(KQMovieChapterInfo::make());
        info->setDrawing(drawing.get());
        info->setDrawingCanBeSaved(false);
        QTMovie_KQMovieDrawings::kq_setInfo_forChapter(movie, info.get(), chapter);
    }
}

NSUndoManager* KQDrawingOverlayUndoManagerInWindow(NSWindow* window)
{
    if (!window)
        return nullptr;
    NSUndoManager* first = nullptr;
    for (KQDrawingOverlayViewController* overlay : liveOverlays()) {
        if (!overlay->movieView() || overlay->drawingView()->window() != window)
            continue;
        if (window->firstResponder() == overlay->drawingView())
            return overlay->undoManager();
        if (!first)
            first = overlay->undoManager();
    }
    return first;
}

bool KQDrawingOverlayUndoInWindow(NSWindow* window, bool redo)
{
    NSUndoManager* manager = KQDrawingOverlayUndoManagerInWindow(window);
    if (!manager || !(redo ? manager->canRedo() : manager->canUndo()))
        return false;
    redo ? manager->redo() : manager->undo();
    return true;
}

KQDrawingOverlayViewController* KQDrawingOverlayViewController::initWithMovieView_sourceType(QTMovieView* movieView,
                                                                                           CFStringRef sourceType)
{
    if (!movieView) {
        core::cocoa::assertionFailed("movieView");
        return nullptr;
    }
    if (!movieView->movie()) {
        core::cocoa::assertionFailed("[movieView movie]");
        return nullptr;
    }
    if (!movieView->window()) {
        core::cocoa::assertionFailed("[movieView window]");
        return nullptr;
    }
    return new KQDrawingOverlayViewController(movieView, sourceType);
}

KQDrawingOverlayViewController::KQDrawingOverlayViewController(QTMovieView* movieView, CFStringRef sourceType)
    : drawingView_(CFRef<KQDrawingView*>::adopt(new KQDrawingView(NSMakeRect(0, 0, 300, 300)))),
      movieView_(CFRef<QTMovieView*>::retain(movieView)),
      selectionController_(CFRef<ZBSelectionController*>::adopt(new ZBSelectionController())),
      undoManager_(CFRef<NSUndoManager*>::adopt(new NSUndoManager()))
{
    liveOverlays().push_back(this);
    KQDrawingToolbarWindowController* palette = KQDrawingToolbarWindowController::sharedDrawingToolbarController();
    drawingView_->setDrawsBackground(false);
    drawingView_->setScaleDrawingToFitBounds(true);
    drawingView_->setToolkit(palette->toolkit());
    drawingView_->setDrawingsAreTemporaryQuery([] {
        return KQDrawingToolbarWindowController::sharedDrawingToolbarController()->drawingsAreTemporary();
    });
    drawingView_->setShowInspector([] { KQDrawingToolbarWindowController::sharedDrawingToolbarController()->showInspector(); });
    drawingView_->setSelectionController(selectionController_.get());
    inspectorHost_ = CFRef<KQDrawingInspectorHost*>::adopt(KQDrawingInspectorHost::newWithDrawingView(drawingView_.get(), true, false));
    drawingView_->setInspectorFocusOwner(inspectorHost_.get());
    drawingView_->setAllowsTemporaryDrawings(true);
    drawingView_->setDelegate(this);
    drawingView_->setSourceType(sourceType);
    drawingView_->setDrawingHidden(!g_drawingOverlaysVisible);
    // Beside the movie view rather than in it: a view inside the movie view would cover its picture.
    drawingView_->setHidden(true);
    drawingView_->setDrawingHost(movieView);
    (movieView->superview() ? movieView->superview() : movieView)->addSubview(drawingView_.get());
    setMovieViewOverlay(movieView, this);

    NSView_setPostsFrameChangedNotifications(movieView, true);
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const auto* movie = static_cast<const NSObject*>(movieView->movie());
    observers_.push_back(centre->addObserver(QTMovieRateDidChangeNotification, movie,
                                             [this](const NSNotification&) { moviePlayRateChanged(); }));
    observers_.push_back(centre->addObserver(QTMovieTimeDidChangeNotification, movie,
                                             [this](const NSNotification&) { syncToMovieTime(); }));
    observers_.push_back(centre->addObserver(NSViewFrameDidChangeNotification, static_cast<const NSObject*>(movieView),
                                             [this](const NSNotification&) { movieViewDidResize(); }));
    observers_.push_back(centre->addObserver(KQDrawingOverlayVisibilityChangedNotification, nullptr, [this](const NSNotification&) {
        drawingView_->setDrawingHidden(!g_drawingOverlaysVisible);
    }));
    // Every change to a chapter's drawing is one closed undo group, an undo or a redo of the
    // overlay's undo manager: a drawing that is a copy is then kept where it came from.
    for (CFStringRef name : {NSUndoManagerDidCloseUndoGroupNotification, NSUndoManagerDidUndoChangeNotification,
                             NSUndoManagerDidRedoChangeNotification})
        observers_.push_back(centre->addObserver(name, static_cast<const NSObject*>(undoManager_.get()),
                                                 [this](const NSNotification&) { keepChapterDrawing(); }));
    dispatch_async_main([this, alive = alive_] {
        if (!*alive)
            return;
        currentChapter_ = -1;
        moviePlayRateChanged();
        movieViewDidResize();
    });
    syncToMovieTime();
    movieViewDidResize();
}

KQDrawingOverlayViewController::~KQDrawingOverlayViewController()
{
    *alive_ = false;
    std::erase(liveOverlays(), this);
    if (movieView_ && movieViewOverlay(movieView_.get()) == this)
        setMovieViewOverlay(movieView_.get(), nullptr);
    for (NSNotificationCenter::Token token : observers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    stopTimer();
    releaseShownDrawing();
    drawingView_->setDelegate(nullptr);
    drawingView_->setDrawingHost(nullptr);
    drawingView_->setInspectorFocusOwner(nullptr);
    drawingView_->commitEditing();
    drawingView_->removeFromSuperview();
}

bool KQDrawingOverlayViewController::drawingOverlaysVisible() { return g_drawingOverlaysVisible; }

void KQDrawingOverlayViewController::setDrawingOverlaysVisible(bool visible)
{
    g_drawingOverlaysVisible = visible;
    NSNotificationCenter::defaultCenter()->postNotificationName(KQDrawingOverlayVisibilityChangedNotification, nullptr);
}

void KQDrawingOverlayViewController::releaseShownDrawing()
{
    KQDrawing* shown = drawing();
    if (shown && shown->undoManager() == undoManager_.get())
        shown->setUndoManager(nullptr);
}

void KQDrawingOverlayViewController::adoptShownDrawing()
{
    KQDrawing* shown = drawing();
    if (shown && !shown->undoManager())
        shown->setUndoManager(undoManager_.get());
}

void KQDrawingOverlayViewController::detachFromMovie()
{
    if (KQDrawing* shown = drawing())
        shown->removeTemporaryDrawingObjects();
    releaseShownDrawing();
    stopTimer();
    drawingView_->setDrawingHost(nullptr);
    drawingView_->removeFromSuperview();
    if (movieView_ && movieViewOverlay(movieView_.get()) == this)
        setMovieViewOverlay(movieView_.get(), nullptr);
    movieView_ = {};
}

void KQDrawingOverlayViewController::stopTimer()
{
    if (updateTimer_)
        updateTimer_->invalidate();
    updateTimer_ = {};
}

void KQDrawingOverlayViewController::syncToMovieTime()
{
    QTMovie* movie = movieView_ ? movieView_->movie() : nullptr;
    if (!movie)
        return;
    const auto chapter = static_cast<NSInteger>(QTMovie_KQMovieDrawings::kq_currentChapter(movie));
    if (chapter != currentChapter_)
        installChapter(chapter);
    KQDrawing* shown = drawing();
    double now = 0;
    if (!shown || !QTGetTimeInterval(movie->currentTime(), &now))
        return;
    adoptShownDrawing();
    shown->setCurrentTime(shownPictureTime(*movie, now) -
                          QTMovie_KQMovieDrawings::kq_startTimeOfChapter(movie, static_cast<NSUInteger>(chapter)));
}

void KQDrawingOverlayViewController::installChapter(NSInteger chapter)
{
    releaseShownDrawing();
    QTMovie* movie = movieView_->movie();
    KQMovieChapterInfo* info = QTMovie_KQMovieDrawings::kq_infoForChapter(movie, chapter);
    KQDrawing* chapterDrawing = info ? info->drawing() : nullptr;
    if (chapterDrawing) {
        chapterDrawing->setDuration(QTMovie_KQMovieDrawings::kq_durationOfChapter(movie, static_cast<NSUInteger>(chapter)));
        if (chapterDrawing->size().width == 0 && chapterDrawing->size().height == 0)
            chapterDrawing->setSize(movie->naturalSize());
        chapterDrawing->removeTemporaryDrawingObjects();
        chapterDrawing->setUndoManager(undoManager_.get());
    }
    drawingView_->setDrawing(chapterDrawing);
    drawingView_->setDrawsBackground(info && info->showDrawingBackground());
    currentChapter_ = chapter;
}

void KQDrawingOverlayViewController::keepChapterDrawing() const
{
    QTMovie* movie = movieView_ ? movieView_->movie() : nullptr;
    if (const KQMovieChapterInfo* info = movie ? QTMovie_KQMovieDrawings::kq_infoForChapter(movie, currentChapter_) : nullptr)
        if (info->drawing() == drawing())
            info->keepDrawing();
}

void KQDrawingOverlayViewController::moviePlayRateChanged()
{
    QTMovie* movie = movieView_ ? movieView_->movie() : nullptr;
    if (!movie)
        return;
    if (movie->rate() != 0 && !updateTimer_) {
        updateTimer_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(
            kUpdateSeconds, true, [this, alive = alive_](NSTimer*) {
                if (*alive)
                    syncToMovieTime();
            }));
    } else if (movie->rate() == 0 && updateTimer_) {
        stopTimer();
    }
    syncToMovieTime();
}

void KQDrawingOverlayViewController::movieViewDidResize()
{
    NSRect frame{};
    if (movieView_) {
        frame = movieView_->movieBounds();
        if (const auto* notesView = dynamic_cast<const QTMovieLayerTextView*>(movieView_.get());
            notesView && notesView->currentTextTrackHeight() > 0) {
            const CGFloat band = std::floor(notesView->currentTextTrackHeight());
            frame.origin.y += band;
            frame.size.height -= band;
        }
    }
    picture_ = frame;
    NSView* host = drawingView_->superview();
    drawingView_->setFrame(movieView_ && host && host != movieView_.get() ? movieView_->convertRect_toView(frame, host) : frame);
}

bool KQDrawingOverlayViewController::commitEditing()
{
    drawingView_->commitEditing();
    return true;
}

void KQDrawingOverlayViewController::drawingViewWillUseTool(KQDrawingView*)
{
    rateBeforeToolPause_ = movieView_ && movieView_->movie() ? movieView_->movie()->rate() : 0;
    if (movieView_)
        movieView_->pause(nullptr);
}

void KQDrawingOverlayViewController::drawingView_didUseTool(KQDrawingView*, ZBDrawingTool* tool)
{
    if (currentChapter_ == lastChapterWarned_)
        return;
    lastChapterWarned_ = currentChapter_;
    if (!tool)
        return;
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    if (platform::kvc::isTrue(defaults->objectForKey(KQSupressUnsavableDrawingAlertKey)))
        return;
    const KQMovieChapterInfo* info =
        movieView_ ? QTMovie_KQMovieDrawings::kq_infoForChapter(movieView_->movie(), currentChapter_) : nullptr;
    if (info && info->drawingCanBeSaved())
        return;
    warnOfUnsavableDrawing();
}

void KQDrawingOverlayViewController::warnOfUnsavableDrawing()
{
    const CFStringRef comment = CFSTR("warning when drawing on movie");
    platform::Alert alert;
    alert.messageText = CFStringToUTF8(KQTranslate(CFSTR("Drawing can not be saved"), comment));
    alert.informativeText = CFStringToUTF8(
        KQTranslate(CFSTR("This section of the movie does not correspond to a whole instance, so any changes made to the "
                          "drawing can not be saved after the movie is closed."),
                    comment));
    platform::AccessoryControl suppress;
    suppress.kind = platform::AccessoryControl::Kind::checkBox;
    suppress.label = CFStringToUTF8(KQTranslate(CFSTR("Do not show this message again"), nullptr));
    alert.accessory.push_back(suppress);
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
    if (!answer.accessory.empty() && answer.accessory.front().choice == 1)
        NSUserDefaults::standardUserDefaults()->setObject_forKey(kCFBooleanTrue, KQSupressUnsavableDrawingAlertKey);
}

void KQDrawingOverlayViewController::drawingView_didntHandleMouseEvent(KQDrawingView*, const NSEvent* event)
{
    if (!movieView_)
        return;
    const CFRef<QTMovieView*> movieView = movieView_;
    // A press the drawing did not take reaches the movie as if no drawing lay over it: the pause
    // made for the tool is taken back first.
    if (rateBeforeToolPause_ != 0 && movieView->movie())
        movieView->movie()->setRate(rateBeforeToolPause_);
    rateBeforeToolPause_ = 0;
    pressHandedOn_ = true;
    handingOn_ = true;
    if (event->type() == NSEventTypeRightMouseDown)
        movieView->rightMouseDown(event);
    else
        movieView->mouseDown(event);
    handingOn_ = false;
}

void KQDrawingOverlayViewController::drawOverPicture(NSRect)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    if (!graphics || !drawing() || drawingView_->isDrawingHidden())
        return;
    const NSRect frame = picture_;
    CGContextRef context = graphics->CGContext();
    CGContextSaveGState(context);
    CGContextClipToRect(context, frame);
    CGContextTranslateCTM(context, frame.origin.x, frame.origin.y + frame.size.height);
    CGContextScaleCTM(context, 1, -1);
    drawingView_->drawRect(drawingView_->bounds());
    CGContextRestoreGState(context);
}

bool KQDrawingOverlayViewController::overlayMouseDown(const NSEvent* event)
{
    const CFRef<KQDrawingOverlayViewController*> keepAlive = CFRef<KQDrawingOverlayViewController*>::retain(this);
    const bool handled = drawingTookMouseDown(event);
    // A press the drawing took gives it the focus of its window, so the inspector and the keys
    // follow it; any other press on the movie gives the focus back to the window.
    if (NSWindow* window = drawingView_->window()) {
        if (handled && !pressHandedOn_)
            window->makeFirstResponder(drawingView_.get());
        else if (window->firstResponder() == drawingView_.get())
            window->makeFirstResponder(nullptr);
    }
    return handled;
}

bool KQDrawingOverlayViewController::drawingTookMouseDown(const NSEvent* event)
{
    if (handingOn_ || !drawing() || drawingView_->isDrawingHidden())
        return false;
    const NSPoint point = drawingView_->convertPoint_fromView(event->locationInWindow(), nullptr);
    if (!NSPointInRect(point, drawingView_->bounds()))
        return false;
    rateBeforeToolPause_ = 0;
    pressHandedOn_ = false;
    adoptShownDrawing();
    if (event->type() == NSEventTypeRightMouseDown)
        drawingView_->rightMouseDown(event);
    else
        drawingView_->mouseDown(event);
    rateBeforeToolPause_ = 0;
    return true;
}

void KQDrawingOverlayViewController::drawingView_didntHandleScrollEvent(KQDrawingView*, const NSEvent* event)
{
    if (movieView_)
        movieView_->scrollWheel(event);
}

CFTypeID KQDrawingOverlayViewController::typeID() const { return kOverlayTypeID; }
