#include "drawing/drawing_overlay.h"

#include "core/cocoa_support.h"
#include "core/translation.h"
#include "drawing/drawing_toolbar.h"
#include "drawing/movie_drawings.h"
#include "platform/appkit/event.h"
#include "platform/appkit/main_queue.h"
#include "platform/appkit/prompt.h"
#include "platform/appkit/undo_manager.h"
#include "platform/appkit/user_defaults.h"
#include "platform/appkit/view_frame_notices.h"
#include "platform/cf/number.h"
#include "movie/layer_based_movie_view.h"
#include "platform/media/qttime.h"

#include <algorithm>
#include <cmath>

const CFStringRef KQDrawingOverlayVisibilityChangedNotification = CFSTR("KQDrawingOverlayVisibilityChangedNotification");
const CFStringRef KQSupressUnsavableDrawingAlertKey = CFSTR("KQSupressUnsavableDrawingAlertKey");

namespace {

constexpr CFTypeID kOverlayTypeID = 0x4B514F56;   // 'KQOV'
constexpr double kUpdateSeconds = 0.1;

bool g_drawingOverlaysVisible = true;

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
    KQDrawingToolbarWindowController* palette = KQDrawingToolbarWindowController::sharedDrawingToolbarController();
    drawingView_->setDrawsBackground(false);
    drawingView_->setScaleDrawingToFitBounds(true);
    drawingView_->setToolkit(palette->toolkit());
    drawingView_->setDrawingsAreTemporaryQuery([] {
        return KQDrawingToolbarWindowController::sharedDrawingToolbarController()->drawingsAreTemporary();
    });
    drawingView_->setShowInspector([] { KQDrawingToolbarWindowController::sharedDrawingToolbarController()->showInspector(); });
    drawingView_->setSelectionController(selectionController_.get());
    drawingView_->setAllowsTemporaryDrawings(true);
    drawingView_->setDelegate(this);
    drawingView_->setSourceType(sourceType);
    drawingView_->setDrawingHidden(!g_drawingOverlaysVisible);
    movieView->addSubview(drawingView_.get());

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
    for (NSNotificationCenter::Token token : observers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    stopTimer();
    drawingView_->setDelegate(nullptr);
    drawingView_->commitEditing();
    drawingView_->removeFromSuperview();
}

bool KQDrawingOverlayViewController::drawingOverlaysVisible() { return g_drawingOverlaysVisible; }

void KQDrawingOverlayViewController::setDrawingOverlaysVisible(bool visible)
{
    g_drawingOverlaysVisible = visible;
    NSNotificationCenter::defaultCenter()->postNotificationName(KQDrawingOverlayVisibilityChangedNotification, nullptr);
}

void KQDrawingOverlayViewController::detachFromMovie()
{
    if (KQDrawing* shown = drawing())
        shown->removeTemporaryDrawingObjects();
    stopTimer();
    drawingView_->removeFromSuperview();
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
    shown->setCurrentTime(now - QTMovie_KQMovieDrawings::kq_startTimeOfChapter(movie, static_cast<NSUInteger>(chapter)));
}

void KQDrawingOverlayViewController::installChapter(NSInteger chapter)
{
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
    drawingView_->setFrame(frame);
}

bool KQDrawingOverlayViewController::commitEditing()
{
    drawingView_->commitEditing();
    return true;
}

void KQDrawingOverlayViewController::drawingViewWillUseTool(KQDrawingView*)
{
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
    if (event->type() == NSEventTypeRightMouseDown)
        movieView_->rightMouseDown(event);
    else
        movieView_->mouseDown(event);
}

void KQDrawingOverlayViewController::drawingView_didntHandleScrollEvent(KQDrawingView*, const NSEvent* event)
{
    if (movieView_)
        movieView_->scrollWheel(event);
}

CFTypeID KQDrawingOverlayViewController::typeID() const { return kOverlayTypeID; }
