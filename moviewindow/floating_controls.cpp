#include "floating_controls.h"

#include "core/cocoa_extensions.h"
#include "core/flags.h"
#include "drawing/drawing_toolbar.h"
#include "movie/full_screen_notices.h"
#include "movie/movie_controller_additions.h"
#include "model/timeline/timeline_change.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

constexpr float kRateOfStep[] = {0.25f, 0.5f, 0.75f, 1, 2, 3, 4, 5, 6};

const char popoverTypeTag = 0;

// The panel at its full width. Its button row keeps kRowEdge free at either end; the time row holds
// the elapsed time, the slider, the total time and, with chapters, the chapter buttons.
constexpr CGFloat kPanelWidth = 508;
constexpr CGFloat kRowEdge = 8;
constexpr CGFloat kWheelWidth = 150;
constexpr CGFloat kLeastWheelWidth = 60;
constexpr CGFloat kTimeSliderLeft = 72;
constexpr CGFloat kTimeTextWidth = 64;
constexpr CGFloat kTimeRowRightEdge = 6;
constexpr CGFloat kLeastTimeSliderWidth = 30;
constexpr CGFloat kChapterButtonWidth = 30;
constexpr CGFloat kControlGap = 2;
constexpr CGFloat kChapterButtonsWidth = 3 * (kChapterButtonWidth + kControlGap);
// The chapter list's rows, and what its scroll view's frame takes.
constexpr CGFloat kChapterRowHeight = 18;
constexpr CGFloat kChapterListFrame = 4;

CFRef<CFStringRef> text(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

double seconds(QTTime time)
{
    double value = 0;
    return QTGetTimeInterval(time, &value) ? value : 0;
}

// The movie's active segment when it has a definite duration.
bool definiteSegment(QTMovie* movie, QTTimeRange& segment)
{
    if (!movie)
        return false;
    segment = QTMovie_KQMovieControllerAdditions::kq_activeSegment(movie);
    return !(segment.duration.flags & kQTTimeIsIndefinite);
}

bool optionHeld()
{
    return (GetCurrentKeyModifiers() & optionKey) != 0;
}

template <typename View>
CFRef<View*> made(View* view, NSView* parent)
{
    parent->addSubview(view);
    return CFRef<View*>::adopt(view);
}

CFRef<NSButton*> button(NSView* parent, NSRect frame, const char* title, const char* action, NSResponder* target)
{
    auto made_ = made(new NSButton(frame), parent);
    made_->setTitle(text(title).get());
    made_->setBezelStyle(NSBezelStyleRounded);
    made_->setAction(text(action).get());
    made_->setTarget(target);
    return made_;
}

CFRef<NSTextField*> label(NSView* parent, NSRect frame, const char* initial)
{
    auto* field = NSTextField::labelWithString(text(initial).get());
    field->setFrame(frame);
    field->setAlignment(NSTextAlignmentCenter);
    field->setFontSize(11);
    parent->addSubview(field);
    return CFRef<NSTextField*>::retain(field);
}

CFRef<KQSlider*> slider(NSView* parent, NSRect frame, double min, double max, const char* action, NSResponder* target)
{
    auto made_ = made(new KQSlider(frame), parent);
    made_->setMinValue(min);
    made_->setMaxValue(max);
    made_->setAction(text(action).get());
    made_->setTarget(target);
    return made_;
}

// The look of the panel's sliders: 18-point round knobs on a black 6-point slot with an embossed
// rim; the time, volume and rate-step sliders fill the slot blue up to the knob.
CFRef<ZBSliderCell*> sliderCell(bool slideIndicator)
{
    const auto cell = CFRef<ZBSliderCell*>::adopt(new ZBSliderCell);
    const auto grey = [](CGFloat white) { return NSColor::colorWithDeviceRed_green_blue_alpha(white, white, white, 1.0); };
    cell->setKnobSize(NSMakeSize(18, 18));
    cell->setSlotHeight(6);
    const auto slot = CFRef<NSGradient*>::adopt(new NSGradient(grey(0), grey(0)));
    cell->setSlotGradient(slot.get());
    if (slideIndicator) {
        const auto blue = CFRef<NSGradient*>::adopt(new NSGradient(NSColor::colorWithDeviceRed_green_blue_alpha(0.141176, 0.643137, 1.0, 1.0),
                                                                   NSColor::colorWithDeviceRed_green_blue_alpha(0.078431, 0.360784, 0.560784, 1.0)));
        cell->setForegroundGradient(blue.get());
    }
    cell->setShowSlideIndicator(slideIndicator);
    cell->setVerticalEmbossSize(1);
    cell->setEnableVerticalEmbossGradient(true);
    cell->setVerticalEmbossTopColor(grey(0.301961));
    cell->setVerticalEmbossBottomColor(grey(0.960784));
    return cell;
}

}  // namespace

// ---- Popovers ----

KQControlsPopover::KQControlsPopover(NSView* content, KQMovieFloatingControlsViewController* controller)
    : content_(CFRef<NSView*>::retain(content)), controller_(controller)
{
    const NSSize size = content->frame().size;
    panel_ = CFRef<KQFloatingControlView*>::adopt(new KQFloatingControlView(NSMakeRect(0, 0, size.width + 8, size.height + 8)));
    content->setFrameOrigin(NSMakePoint(4, 4));
    panel_->addSubview(content);
}

KQControlsPopover::~KQControlsPopover()
{
    if (panel_)
        panel_->removeFromSuperview();
}

CFTypeID KQControlsPopover::typeID() const
{
    return reinterpret_cast<CFTypeID>(&popoverTypeTag);
}

void KQControlsPopover::showRelativeToView(NSView* control)
{
    NSWindow* window = control ? control->window() : nullptr;
    NSView* content = window ? NSWindow_contentView(window) : nullptr;
    if (!content)
        return;
    const NSRect at = control->convertRect_toView(control->bounds(), content);
    const NSSize size = panel_->frame().size;
    const CGFloat widest = std::max<CGFloat>(0, content->bounds().size.width - size.width);
    const CGFloat x = std::clamp(at.origin.x + (at.size.width - size.width) / 2, CGFloat{0}, widest);
    panel_->setFrameOrigin(NSMakePoint(x, at.origin.y + at.size.height + 4));
    content->addSubview(panel_.get());
}

void KQControlsPopover::close()
{
    if (!isShown())
        return;
    const CFRef<KQControlsPopover*> keep = CFRef<KQControlsPopover*>::retain(this);
    panel_->removeFromSuperview();
    if (controller_)
        controller_->popoverDidClose(this);
}

// ---- Texts and rates ----

std::string KQMovieFloatingControlsViewController::stringWithTimeInterval(double interval)
{
    const double a = std::fabs(interval);
    const long hours = static_cast<long>(a / 3600);
    const double r = a - 3600.0 * hours;
    const long minutes = static_cast<long>(r / 60);
    const long secs = static_cast<long>(r - 60.0 * minutes);
    char out[48];
    std::snprintf(out, sizeof out, "%s%2.2ld:%2.2ld:%2.2ld", interval < 0 ? "-" : "", hours, minutes, secs);
    return out;
}

float KQMovieFloatingControlsViewController::fastForwardRateFromRate(float rate)
{
    if (rate < 2)
        return 2;
    if (rate < 4)
        return 4;
    return rate < 8 ? 8 : 2;
}

float KQMovieFloatingControlsViewController::movieRateWithSliderRate(double sliderValue)
{
    return static_cast<float>(std::exp2(sliderValue));
}

double KQMovieFloatingControlsViewController::sliderRateWithMovieRate(float rate)
{
    return rate == 0 ? 0 : std::log2(std::fabs(rate));
}

std::string KQMovieFloatingControlsViewController::rateDescription(float rate)
{
    const long n = static_cast<long>(rate * 100);
    char out[32];
    switch (n) {
    case 25: return "\u00BCx";
    case 50: return "\u00BDx";
    case 75: return "\u00BEx";
    case -25: return "-\u00BCx";
    case -50: return "-\u00BDx";
    case -75: return "-\u00BEx";
    default: break;
    }
    std::snprintf(out, sizeof out, n % 100 == 0 ? "%1.0fx" : n % 10 == 0 ? "%1.1fx" : "%1.2fx", rate);
    return out;
}

double KQMovieFloatingControlsViewController::rateSliderIndexForRate(float r)
{
    if (r <= 0.25f)
        return 1;
    if (r <= 0.5f)
        return 1 + 4 * (r - 0.25);
    if (r <= 0.75f)
        return 2 + 4 * (r - 0.5);
    if (r <= 1)
        return 3 + 4 * (r - 0.75);
    for (int whole = 2; whole <= 5; ++whole)
        if (r <= whole)
            return whole + 2 + (r - (whole - 1));
    return 8 + (r - 5);
}

float KQMovieFloatingControlsViewController::rateOfStep(long step)
{
    if (step < 1) {
        KQAssertionFailed("rateIndex >= 1", __FILE__, __LINE__, __func__);
        return 0;
    }
    if (step > KQMovieRateIndexCount) {
        KQAssertionFailed("rateIndex <= KQMovieRateIndexCount", __FILE__, __LINE__, __func__);
        return 0;
    }
    return kRateOfStep[step - 1];
}

double KQMovieFloatingControlsViewController::updateIntervalFor(double durationSeconds, double sliderWidth, float preferredRate)
{
    const double pace = sliderWidth * preferredRate;
    if (pace == 0)
        return KQMovieMaximumUpdateTimelineInterval;
    return std::clamp(durationSeconds / pace, KQMovieMinimumUpdateTimelineInterval, KQMovieMaximumUpdateTimelineInterval);
}

// ---- The controller ----

KQMovieFloatingControlsViewController::KQMovieFloatingControlsViewController()
{
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    paletteObserver_ = centre->addObserver(KQDrawingToolbarVisibilityDidChangeNotification, nullptr,
                                           [this](const NSNotification&) { updateDrawing(); });
    fullScreenDidEnterObserver_ = centre->addObserver(KQMovieDidEnterFullScreenNotification, nullptr,
                                                      [this](const NSNotification&) { movieDidEnterFullScreen(); });
    fullScreenDidExitObserver_ = centre->addObserver(KQMovieDidExitFullScreenNotification, nullptr,
                                                     [this](const NSNotification&) { movieDidExitFullScreen(); });
}

KQMovieFloatingControlsViewController::~KQMovieFloatingControlsViewController()
{
    for (NSNotificationCenter::Token token : {paletteObserver_, fullScreenDidEnterObserver_, fullScreenDidExitObserver_})
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    stopObserving();
    if (board_ && board_->chapterDelegate() == this)
        board_->setChapterDelegate(nullptr);
    for (NSTimer* timer : {movieTimer_.get(), hideTimer_.get()})
        if (timer)
            timer->invalidate();
    for (KQControlsPopover* popover : {ratePopover_.get(), volumePopover_.get(), chaptersPopover_.get()})
        if (popover)
            popover->close();
}

QTMovie* KQMovieFloatingControlsViewController::movie() const
{
    return board_ ? board_->movie() : nullptr;
}

float KQMovieFloatingControlsViewController::preferredRate() const
{
    QTMovie* m = movie();
    const CFTypeRef value = m ? m->attributeForKey(QTMoviePreferredRateAttribute) : nullptr;
    double rate = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &rate);
    return static_cast<float>(rate);
}

void KQMovieFloatingControlsViewController::setPreferredRate(float rate)
{
    if (QTMovie* m = movie()) {
        const double value = rate;
        const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
        m->setAttribute_forKey(number.get(), QTMoviePreferredRateAttribute);
    }
}

bool KQMovieFloatingControlsViewController::isPlaying() const
{
    return board_ && board_->rate() != 0;
}

bool KQMovieFloatingControlsViewController::looping() const
{
    return QTMovie_KQMovieControllerAdditions::kq_movieLoop(movie());
}

void KQMovieFloatingControlsViewController::stopObserving()
{
    for (NSNotificationCenter::Token token : observers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    observers_.clear();
}

void KQMovieFloatingControlsViewController::setBoard(KQMovieBoard* board)
{
    if (board == board_.get())
        return;
    stopObserving();
    if (board_ && board_->chapterDelegate() == this)
        board_->setChapterDelegate(nullptr);
    board_ = CFRef<KQMovieBoard*>::retain(board);
    if (board) {
        board->setChapterDelegate(this);
        NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
        const std::pair<CFStringRef, void (KQMovieFloatingControlsViewController::*)()> follows[] = {
            {QTMovieTimeDidChangeNotification, &KQMovieFloatingControlsViewController::updateTime},
            {QTMovieRateDidChangeNotification, &KQMovieFloatingControlsViewController::updateRate},
            {QTMovieEditedNotification, &KQMovieFloatingControlsViewController::updateContentDuration},
            {QTMovieVolumeDidChangeNotification, &KQMovieFloatingControlsViewController::updateVolume}};
        for (const auto& [name, refresh] : follows)
            observers_.push_back(centre->addObserver(name, board->movie(), [this, refresh = refresh](const NSNotification&) {
                (this->*refresh)();
            }));
        observers_.push_back(centre->addObserver(timelineModifiedNoticeName(), nullptr, [this](const NSNotification&) {
            if (chapterCheckPending_)
                return;
            chapterCheckPending_ = true;
            const auto self = CFRef<KQMovieFloatingControlsViewController*>::retain(this);
            dispatch_async_main([self] {
                self->chapterCheckPending_ = false;
                self->followTimelineChapters();
            });
        }));
    }
    updateChapters();
    update();
}

void KQMovieFloatingControlsViewController::setMovie(QTMovie* movie)
{
    movie_ = CFRef<QTMovie*>::retain(movie);
    if (board_ || !movie)
        setBoard(movie ? KQMovieBoard::nonCachedMovieBoardWithQTMovie(movie) : nullptr);
}

void KQMovieFloatingControlsViewController::showControls()
{
    if (hideTimer_)
        hideTimer_->invalidate();
    hideTimer_ = {};
    if (!board_ && movie_)
        setBoard(KQMovieBoard::nonCachedMovieBoardWithQTMovie(movie_.get()));
    view()->setHidden(false);
}

void KQMovieFloatingControlsViewController::hideControlsLater()
{
    if (hideTimer_)
        hideTimer_->invalidate();
    hideTimer_ = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(ZBMovieViewFloatingControlsAutoHideTimerInterval, false, [this](NSTimer*) {
            hideTimer_ = {};
            const bool inUse = ratePopover_ || volumePopover_ || chaptersPopover_ || movieTimeSlider_->isTracking() ||
                               jogShuttleView_->selection() != KQJogShuttleView::none ||
                               jogShuttleView_->dragSelection() != KQJogShuttleView::none;
            if (!inUse)
                view()->setHidden(true);
        }));
}

// ---- The panel ----

void KQMovieFloatingControlsViewController::loadView()
{
    auto* panel = new KQFloatingControlView(NSMakeRect(0, 0, kPanelWidth, 66));
    setView(panel);
    panel->release();
    panel->setHidden(true);

    rewindButton_ = button(panel, NSMakeRect(8, 36, 30, 24), "\u25C0\u25C0", "rewind:", this);
    stepBackButton_ = button(panel, NSMakeRect(40, 36, 30, 24), "\u25C0|", "stepBack:", this);
    moviePlayButton_ = button(panel, NSMakeRect(72, 36, 30, 24), "\u25B6", "playAction:", this);
    moviePauseButton_ = button(panel, NSMakeRect(72, 36, 30, 24), "\u275A\u275A", "pauseAction:", this);
    stepForwardButton_ = button(panel, NSMakeRect(104, 36, 30, 24), "|\u25B6", "stepForward:", this);
    fastForwardButton_ = button(panel, NSMakeRect(136, 36, 30, 24), "\u25B6\u25B6", "fastForward:", this);
    for (NSButton* toggle : {rewindButton_.get(), fastForwardButton_.get()})
        toggle->setButtonType(NSButtonTypePushOnPushOff);
    jogShuttleView_ = made(new KQJogShuttleView(NSMakeRect(172, 36, kWheelWidth, 24)), panel);
    jogShuttleView_->setDelegate(this);
    loopButton_ = button(panel, NSMakeRect(328, 36, 44, 24), "Loop", "loopPlayback:", this);
    loopButton_->setButtonType(NSButtonTypePushOnPushOff);
    rateButton_ = button(panel, NSMakeRect(374, 36, 46, 24), "1x", "showRate:", this);
    volumeButton_ = button(panel, NSMakeRect(422, 36, 40, 24), "Vol", "showVolume:", this);
    toogleDrawingToolsButton_ = button(panel, NSMakeRect(464, 36, 36, 24), "\u270E", "toggleDrawingToolsPanel:", this);
    toogleDrawingToolsButton_->setButtonType(NSButtonTypePushOnPushOff);
    enterFullScreenButton_ = button(panel, NSMakeRect(470, 36, 30, 24), "\u2922", "toggleFullScreenMode:", this);
    exitFullScreenButton_ = button(panel, NSMakeRect(470, 36, 30, 24), "\u2921", "toggleFullScreenMode:", this);

    movieTimeElapsed_ = label(panel, NSMakeRect(6, 8, 64, 18), "00:00:00");
    movieTimeSlider_ = slider(panel, NSMakeRect(kTimeSliderLeft, 6, 326, 22), 0, 1, "movieTimeSliderAction:", this);
    movieTimeSlider_->setDelegate(this);
    movieTimeTotal_ = label(panel, NSMakeRect(400, 8, kTimeTextWidth, 18), "00:00:00");
    // Shown right of the total time, the time slider shortened, while the movie has chapters.
    previousChapterButton_ = button(panel, NSMakeRect(370, 4, kChapterButtonWidth, 24), "\u21E4", "previousChapter:", this);
    chaptersButton_ = button(panel, NSMakeRect(402, 4, kChapterButtonWidth, 24), "\u2630", "showChapters:", this);
    nextChapterButton_ = button(panel, NSMakeRect(434, 4, kChapterButtonWidth, 24), "\u21E5", "nextChapter:", this);

    ratePopoverView_ = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 230, 56)));
    rateSlider_ = slider(ratePopoverView_.get(), NSMakeRect(4, 30, 222, 22), -2, 3, "rateSliderAction:", this);
    rateSliderIndex_ = slider(ratePopoverView_.get(), NSMakeRect(4, 4, 160, 22), 1, KQMovieRateIndexCount,
                              "rateSliderIndexAction:", this);
    rateText_ = label(ratePopoverView_.get(), NSMakeRect(168, 6, 58, 18), "1x");
    volumePopoverView_ = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 160, 26)));
    volumeSlider_ = slider(volumePopoverView_.get(), NSMakeRect(4, 2, 152, 22), 0, 100, "volumeSliderAction:", this);
    for (KQSlider* indicated : {movieTimeSlider_.get(), rateSliderIndex_.get(), volumeSlider_.get()})
        indicated->setCell(sliderCell(true).get());
    rateSlider_->setCell(sliderCell(false).get());
    makeChapterList();
    update();
}

void KQMovieFloatingControlsViewController::fitToWidth(CGFloat width)
{
    NSView* panel = view();   // loads the panel when it has not been
    const CGFloat least = kTimeSliderLeft + kLeastTimeSliderWidth + kControlGap + kTimeTextWidth + kTimeRowRightEdge;
    const CGFloat panelWidth = std::clamp(width, least, kPanelWidth);
    const CGFloat sliderWidth = movieTimeSlider_->frame().size.width;
    panel->setFrameSize(NSMakeSize(panelWidth, panel->frame().size.height));
    layOutButtonRow(panelWidth);
    layOutTimeRow(panelWidth);
    // The refresh keeps to about one point of the slider's travel.
    if (movieTimer_ && movieTimeSlider_->frame().size.width != sliderWidth)
        updateMovieTimeSlider();
}

void KQMovieFloatingControlsViewController::layOutButtonRow(CGFloat width)
{
    struct Slot {
        NSView* view;
        NSView* twin;   // the pause button shares the play button's place
        CGFloat width;
        CGFloat gapBefore;
        bool shown = true;
    };
    Slot slots[] = {
        {rewindButton_.get(), nullptr, 30, kControlGap},
        {stepBackButton_.get(), nullptr, 30, kControlGap},
        {moviePlayButton_.get(), moviePauseButton_.get(), 30, kControlGap},
        {stepForwardButton_.get(), nullptr, 30, kControlGap},
        {fastForwardButton_.get(), nullptr, 30, kControlGap},
        {jogShuttleView_.get(), nullptr, kWheelWidth, 6},
        {loopButton_.get(), nullptr, 44, 6},
        {rateButton_.get(), nullptr, 46, kControlGap},
        {volumeButton_.get(), nullptr, 40, kControlGap},
        {toogleDrawingToolsButton_.get(), nullptr, 36, kControlGap},
        {enterFullScreenButton_.get(), exitFullScreenButton_.get(), 30, kControlGap},
    };
    constexpr std::size_t kWheel = 5;
    constexpr std::size_t kFullScreen = 10;
    // The slots given up in turn while the row is too wide; play and pause always stay.
    constexpr std::size_t kGivenUp[] = {9, kFullScreen, 8, 7, 6, 1, 3, 0, 4};
    const auto rowWidth = [&slots] {
        CGFloat sum = 2 * kRowEdge;
        bool first = true;
        for (const Slot& slot : slots) {
            if (!slot.shown)
                continue;
            sum += slot.width + (first ? 0 : slot.gapBefore);
            first = false;
        }
        return sum;
    };
    Slot& wheel = slots[kWheel];
    wheel.width = std::min(kWheelWidth, kWheelWidth + width - rowWidth());
    wheel.shown = wheel.width >= kLeastWheelWidth;
    for (std::size_t index : kGivenUp) {
        if (rowWidth() <= width)
            break;
        slots[index].shown = false;
    }
    CGFloat x = kRowEdge;
    bool first = true;
    for (const Slot& slot : slots) {
        if (!slot.twin)
            slot.view->setHidden(!slot.shown);
        if (!slot.shown)
            continue;
        x += first ? 0 : slot.gapBefore;
        first = false;
        for (NSView* view : {slot.view, slot.twin}) {
            if (view)
                view->setFrame(NSMakeRect(x, view->frame().origin.y, slot.width, view->frame().size.height));
        }
        x += slot.width;
    }
    fullScreenSlotShown_ = slots[kFullScreen].shown;
    showFullScreenButton();
}

void KQMovieFloatingControlsViewController::layOutTimeRow(CGFloat width)
{
    const CGFloat withoutSlider = kTimeSliderLeft + kControlGap + kTimeTextWidth + kTimeRowRightEdge;
    const bool chapterButtons = hasChapters() && width - kChapterButtonsWidth - withoutSlider >= kLeastTimeSliderWidth;
    const CGFloat sliderWidth = width - withoutSlider - (chapterButtons ? kChapterButtonsWidth : 0);
    movieTimeSlider_->setFrameSize(NSMakeSize(std::max(kLeastTimeSliderWidth, sliderWidth), movieTimeSlider_->frame().size.height));
    CGFloat x = kTimeSliderLeft + movieTimeSlider_->frame().size.width + kControlGap;
    movieTimeTotal_->setFrameOrigin(NSMakePoint(x, movieTimeTotal_->frame().origin.y));
    x += kTimeTextWidth + kControlGap;
    for (NSButton* control : {previousChapterButton_.get(), chaptersButton_.get(), nextChapterButton_.get()}) {
        control->setHidden(!chapterButtons);
        control->setFrameOrigin(NSMakePoint(x, control->frame().origin.y));
        x += kChapterButtonWidth + kControlGap;
    }
}

bool KQMovieFloatingControlsViewController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    if (name != "showRate:" && name != "showVolume:" && name != "showChapters:" && name != "rateSliderAction:" &&
        name != "rateSliderIndexAction:" && name != "volumeSliderAction:" && name != "chapterSelected:")
        closePopovers();
    const EventRef current = GetCurrentEvent();
    const struct {
        const char* name;
        std::function<void()> run;
    } actions[] = {
        {"playAction:", [this] { playAction(); }},
        {"pauseAction:", [this] { pauseAction(); }},
        {"fastForward:", [this] { fastForward(); }},
        {"rewind:", [this] { rewind(); }},
        {"stepForward:", [this] { stepForward(optionHeld()); }},
        {"stepBack:", [this] { stepBack(optionHeld()); }},
        {"movieTimeSliderAction:", [this] { movieTimeSliderAction(); }},
        {"rateSliderAction:", [this] { rateSliderAction(); }},
        {"rateSliderIndexAction:", [this] { rateSliderIndexAction(); }},
        {"volumeSliderAction:", [this] { volumeSliderAction(); }},
        {"showRate:", [this, current] { showRate(current && current->clickCount == 2); }},
        {"showVolume:", [this] { showVolume(); }},
        {"loopPlayback:", [this] { loopPlayback(); }},
        {"previousChapter:", [this] { previousChapter(); }},
        {"nextChapter:", [this] { nextChapter(); }},
        {"showChapters:", [this] { showChapters(); }},
        {"chapterSelected:", [this] { chapterSelected(); }},
        {"toggleDrawingToolsPanel:", [this] { toggleDrawingToolsPanel(); }},
        {"toggleFullScreenMode:", [this] { toggleFullScreenMode(); }},
    };
    for (const auto& candidate : actions) {
        if (name == candidate.name) {
            candidate.run();
            return true;
        }
    }
    return false;
}

// ---- Actions ----

void KQMovieFloatingControlsViewController::playAction()
{
    if (board_)
        board_->play();
    updatePlaybackState();
}

void KQMovieFloatingControlsViewController::pauseAction()
{
    if (board_)
        board_->pause();
    updatePlaybackState();
}

void KQMovieFloatingControlsViewController::fastForward()
{
    if (!board_)
        return;
    const float rate = fastForwardRateFromRate(preferredRate());
    setPreferredRate(rate);
    board_->setRate(rate);
    updateRate();
}

void KQMovieFloatingControlsViewController::rewind()
{
    if (!board_)
        return;
    const float rate = -fastForwardRateFromRate(-preferredRate());
    setPreferredRate(rate);
    board_->setRate(rate);
    updateRate();
}

void KQMovieFloatingControlsViewController::stepForward(bool option)
{
    if (QTMovie* m = movie())
        for (int i = 0; i < (option ? KQMovieStepCountUsingOptionKey : 1); ++i)
            m->stepForward();
    updateTime();
}

void KQMovieFloatingControlsViewController::stepBack(bool option)
{
    if (QTMovie* m = movie())
        for (int i = 0; i < (option ? KQMovieStepCountUsingOptionKey : 1); ++i)
            m->stepBackward();
    updateTime();
}

void KQMovieFloatingControlsViewController::movieTimeSliderAction()
{
    QTMovie* m = movie();
    if (!m || !movieTimeSlider_)
        return;
    double t = movieTimeSlider_->doubleValue();
    QTTimeRange segment{};
    if (definiteSegment(m, segment))
        t += seconds(segment.time);
    QTMovie_KQMovieControllerAdditions::setKq_MovieTime(m, t);
    updateTime();
}

void KQMovieFloatingControlsViewController::goToSeconds(double t)
{
    QTMovie* m = movie();
    if (!m)
        return;
    const long scale = m->duration().timeScale > 0 ? m->duration().timeScale : 600;
    m->setCurrentTime(QTMakeTime(std::llround(t * scale), scale));
    updateTime();
}

void KQMovieFloatingControlsViewController::rateSliderAction()
{
    QTMovie* m = movie();
    if (!m || !rateSlider_)
        return;
    float rate = movieRateWithSliderRate(rateSlider_->doubleValue());
    if (rate > 0.9f && rate < 1.1f)
        rate = 1;
    if (board_->rate() < 0)
        rate = -rate;
    setPreferredRate(rate);
    if (board_->rate() != 0)
        m->setRate(rate);
    updateRate();
}

void KQMovieFloatingControlsViewController::rateSliderIndexAction()
{
    if (!board_ || !rateSliderIndex_)
        return;
    const float rate = rateOfStep(static_cast<long>(std::floor(rateSliderIndex_->doubleValue() + 0.5)));
    if (rate == 0)
        return;
    setPreferredRate(rate);
    if (board_->rate() != 0)
        board_->setRate(rate);
    updateRate();
}

void KQMovieFloatingControlsViewController::volumeSliderAction()
{
    if (QTMovie* m = movie(); m && volumeSlider_ && volumeSlider_->maxValue() > 0)
        m->setVolume(static_cast<float>(volumeSlider_->doubleValue() / volumeSlider_->maxValue()));
}

void KQMovieFloatingControlsViewController::showRate(bool doubleClick)
{
    if (doubleClick && board_) {
        setPreferredRate(1);
        if (board_->rate() != 0)
            board_->setRate(1);
    }
    updateRate();
    if (ratePopover_) {
        ratePopover_->close();
        return;
    }
    ratePopover_ = CFRef<KQControlsPopover*>::adopt(new KQControlsPopover(ratePopoverView_.get(), this));
    ratePopover_->showRelativeToView(rateButton_.get());
}

void KQMovieFloatingControlsViewController::showVolume()
{
    if (volumePopover_) {
        volumePopover_->close();
        return;
    }
    updateVolume();
    volumePopover_ = CFRef<KQControlsPopover*>::adopt(new KQControlsPopover(volumePopoverView_.get(), this));
    volumePopover_->showRelativeToView(volumeButton_.get());
}

void KQMovieFloatingControlsViewController::closePopovers()
{
    for (KQControlsPopover* popover : {ratePopover_.get(), volumePopover_.get(), chaptersPopover_.get()})
        if (popover)
            popover->close();
}

void KQMovieFloatingControlsViewController::popoverDidClose(KQControlsPopover* popover)
{
    if (popover == ratePopover_.get())
        ratePopover_ = {};
    else if (popover == volumePopover_.get())
        volumePopover_ = {};
    else if (popover == chaptersPopover_.get())
        chaptersPopover_ = {};
}

void KQMovieFloatingControlsViewController::loopPlayback()
{
    if (QTMovie* m = movie(); m && loopButton_)
        QTMovie_KQMovieControllerAdditions::setKq_movieLoop(m, loopButton_->state() == NSControlStateValueOn);
    updatePlaybackState();
}

void KQMovieFloatingControlsViewController::toggleDrawingToolsPanel()
{
    KQDrawingToolbarWindowController* palette = KQDrawingToolbarWindowController::sharedDrawingToolbarController();
    if (palette->isVisible())
        palette->setVisible(false);
    else
        palette->showBeside(NSWindow::mainWindow());
    updateDrawing();
}

bool KQMovieFloatingControlsViewController::fullScreenMode() const
{
    return QTMovie_KQMovieControllerAdditions::kq_isInFullScreenMode(movie());
}

void KQMovieFloatingControlsViewController::setFullScreenMode(bool flag)
{
    QTMovie_KQMovieControllerAdditions::setKq_fullScreenMode(movie(), flag);
}

void KQMovieFloatingControlsViewController::toggleFullScreenMode()
{
    QTMovie* m = movie();
    if (!m)
        return;
    // The presentation may close this panel's window: the controller outlives the call.
    const auto self = CFRef<KQMovieFloatingControlsViewController*>::retain(this);
    QTMovie_KQMovieControllerAdditions::kq_toggleFullScreenMode(m);
    updateFullScreenControls();
}

void KQMovieFloatingControlsViewController::movieDidEnterFullScreen()
{
    QTMovie* presented = QTMovie_KQMovieControllerAdditions::kq_fullScreenMovie();
    if (!board_ || originalBoard_ || !presented || !QTMovie_KQMovieControllerAdditions::kq_isFullScreenSourceMovie(movie()))
        return;
    updateFullScreenControls();
    originalBoard_ = board_;
    if (presented != movie())
        setBoard(CFRef<KQMovieBoard*>::adopt(new KQMovieBoard(presented)).get());
}

void KQMovieFloatingControlsViewController::movieDidExitFullScreen()
{
    if (!originalBoard_)
        return;
    const CFRef<KQMovieBoard*> original = std::move(originalBoard_);
    setBoard(original.get());
    updateFullScreenControls();
}

// ---- Refreshes ----

void KQMovieFloatingControlsViewController::update()
{
    updateVolume();
    updateRate();
    updateContentDuration();
    updateTime();
    updateFullScreenControls();
    updateDrawing();
}

void KQMovieFloatingControlsViewController::updateFullScreenControls()
{
    if (!enterFullScreenButton_)
        return;
    showFullScreenButton();
    updateTime();
}

void KQMovieFloatingControlsViewController::showFullScreenButton()
{
    const bool presented = fullScreenMode();
    enterFullScreenButton_->setHidden(!fullScreenSlotShown_ || presented);
    exitFullScreenButton_->setHidden(!fullScreenSlotShown_ || !presented);
}

void KQMovieFloatingControlsViewController::updateDrawing()
{
    if (toogleDrawingToolsButton_)
        toogleDrawingToolsButton_->setState(KQDrawingToolbarWindowController::sharedDrawingToolbarController()->isVisible()
                                                ? NSControlStateValueOn
                                                : NSControlStateValueOff);
}

void KQMovieFloatingControlsViewController::updateContentDuration()
{
    QTMovie* m = movie();
    double full = m ? seconds(m->duration()) : 0;
    double shown = m ? seconds(QTMovie_KQMovieControllerAdditions::kq_duration(m)) : 0;
    QTTimeRange segment{};
    if (definiteSegment(m, segment))
        full = shown = seconds(segment.duration);
    if (movieTimeSlider_)
        movieTimeSlider_->setMaxValue(full);
    if (movieTimeTotal_)
        movieTimeTotal_->setStringValue(text(stringWithTimeInterval(shown)).get());
}

void KQMovieFloatingControlsViewController::updateTime()
{
    QTMovie* m = movie();
    double t = m ? seconds(m->currentTime()) : 0;
    QTTimeRange segment{};
    if (definiteSegment(m, segment)) {
        t -= seconds(segment.time);
        updateContentDuration();
    }
    if (movieTimeSlider_ && !movieTimeSlider_->isTracking()) {
        movieTimeSlider_->setDoubleValue(t);
        movieTimeSlider_->setNeedsDisplay(true);
    }
    if (!movieTimeElapsed_)
        return;
    const CFRef<CFStringRef> elapsed = text(stringWithTimeInterval(t));
    if (CFStringToUTF8(movieTimeElapsed_->stringValue()) != CFStringToUTF8(elapsed.get()))
        movieTimeElapsed_->setStringValue(elapsed.get());
}

void KQMovieFloatingControlsViewController::updateMovieTimeSlider()
{
    if (movieTimer_)
        movieTimer_->invalidate();
    movieTimer_ = {};
    QTMovie* m = movie();
    if (!m)
        return;
    const double width = movieTimeSlider_ ? movieTimeSlider_->frame().size.width : 0;
    refreshInterval_ = updateIntervalFor(seconds(m->duration()), width, preferredRate());
    movieTimer_ = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(refreshInterval_, true, [this](NSTimer*) { updateTime(); }));
}

void KQMovieFloatingControlsViewController::updateRate()
{
    if (!board_)
        return;
    const float current = board_->rate();
    float preferred = preferredRate();
    if (preferred == 0) {
        preferred = 1;
        setPreferredRate(preferred);
    }
    if (rateSlider_)
        rateSlider_->setDoubleValue(sliderRateWithMovieRate(preferred));
    if (current != 0)
        updateMovieTimeSlider();
    updateRateDescription(current != 0 ? current : preferred);
    updatePlaybackState();
    if (rateSliderIndex_)
        rateSliderIndex_->setDoubleValue(rateSliderIndexForRate(preferred));
}

void KQMovieFloatingControlsViewController::updateRateDescription(float rate)
{
    rateDescription_ = rateDescription(rate);
    const CFRef<CFStringRef> shown = text(rateDescription_);
    if (rateText_)
        rateText_->setStringValue(shown.get());
    if (rateButton_)
        rateButton_->setTitle(shown.get());
}

void KQMovieFloatingControlsViewController::updatePlaybackState()
{
    if (!moviePlayButton_)
        return;
    const bool playing = isPlaying() || restartRate_ != 0;
    moviePlayButton_->setHidden(playing);
    moviePauseButton_->setHidden(!playing);
    if (!playing) {
        fastForwardButton_->setState(NSControlStateValueOff);
        rewindButton_->setState(NSControlStateValueOff);
    }
    stepForwardButton_->setEnabled(!playing);
    stepBackButton_->setEnabled(!playing);
    loopButton_->setState(looping() ? NSControlStateValueOn : NSControlStateValueOff);
    jogShuttleView_->setNeedsDisplay(true);
}

void KQMovieFloatingControlsViewController::updateVolume()
{
    if (QTMovie* m = movie(); m && volumeSlider_) {
        volumeSlider_->setDoubleValue(m->volume() * volumeSlider_->maxValue());
        volumeSlider_->setNeedsDisplay(true);
    }
}

// ---- The wheel and the time slider ----

void KQMovieFloatingControlsViewController::jogShuttlePlay(KQJogShuttleView*)
{
    playAction();
    updateRate();
}

void KQMovieFloatingControlsViewController::jogShuttlePause(KQJogShuttleView*)
{
    pauseAction();
    updateRate();
}

void KQMovieFloatingControlsViewController::jogShuttle_didSetMovieRate(KQJogShuttleView*, float rate)
{
    if (board_)
        board_->setRate(rate);
    updateRate();
}

float KQMovieFloatingControlsViewController::jogShuttleCurrentMovieRate(KQJogShuttleView*)
{
    return board_ ? board_->rate() : 0;
}

void KQMovieFloatingControlsViewController::slider_mouseDown(KQSlider*, const NSEvent*)
{
    QTMovie* m = movie();
    if (!m)
        return;
    restartRate_ = board_->rate();
    QTMovie_KQMovieControllerAdditions::setKq_restartingFlag(m, false);
    m->stop();
    updatePlaybackState();
}

void KQMovieFloatingControlsViewController::slider_mouseUp(KQSlider*, const NSEvent*)
{
    if (restartRate_ == 0 || !board_)
        return;
    board_->setRate(restartRate_);
    restartRate_ = 0;
    QTMovie_KQMovieControllerAdditions::setKq_restartingFlag(board_->movie(), true);
    updatePlaybackState();
}

// ---- Chapters ----

void KQMovieFloatingControlsViewController::makeChapterList()
{
    chapterScrollView_ = CFRef<NSScrollView*>::adopt(new NSScrollView(NSMakeRect(0, 0, 200, 100)));
    chapterTable_ = CFRef<NSTableView*>::adopt(new NSTableView(NSMakeRect(0, 0, 200, 100)));
    for (const char* identifier : {"time", "name"}) {
        const auto column = CFRef<NSTableColumn*>::adopt(new NSTableColumn(text(identifier).get()));
        chapterTable_->addTableColumn(column.get());
    }
    chapterTable_->setHeaderHidden(true);
    chapterTable_->setRowHeight(kChapterRowHeight);
    chapterTable_->setDataSource(this);
    chapterTable_->setAction(text("chapterSelected:").get());
    chapterTable_->setTarget(this);
    chapterScrollView_->setDocumentView(chapterTable_.get());
}

void KQMovieFloatingControlsViewController::updateChapters()
{
    using Additions = QTMovie_KQMovieControllerAdditions;
    chapters_ = Additions::kq_ownChapters(movie());
    if (chapters_.empty())
        chapters_ = Additions::kq_chapters(movie());
    if (chaptersButton_)
        layOutTimeRow(view()->frame().size.width);
}

double KQMovieFloatingControlsViewController::startTimeOfChapter(long index) const
{
    if (index < 0)
        return 0;
    if (index < chapterCount())
        return chapters_[static_cast<std::size_t>(index)].start.value_or(0);
    QTMovie* m = movie();
    return m ? seconds(m->duration()) : 0;
}

long KQMovieFloatingControlsViewController::chapterIndexForTime(const std::vector<KQMovieChapter>& chapters, double t,
                                                                 const std::string& selectedID)
{
    long candidate = -1;
    for (long i = 0; i < static_cast<long>(chapters.size()); ++i) {
        const KQMovieChapter& chapter = chapters[static_cast<std::size_t>(i)];
        if (!selectedID.empty() && !chapter.uniqueID.empty()) {
            if (chapter.uniqueID == selectedID)
                return i;
            continue;
        }
        if (t < chapter.start.value_or(0))
            return candidate >= 0 ? candidate : std::max(i - 1, 0L);
        if (!chapter.end || t < *chapter.end)
            candidate = i;
    }
    return candidate >= 0 ? candidate : static_cast<long>(chapters.size()) - 1;
}

long KQMovieFloatingControlsViewController::currentChapterIndex() const
{
    QTMovie* m = movie();
    if (!hasChapters() || !m)
        return 0;
    return chapterIndexForTime(chapters_, seconds(m->currentTime()), QTMovie_KQMovieControllerAdditions::kq_lastSelectedUniqueIDsAtCurrentTime(m));
}

void KQMovieFloatingControlsViewController::nextChapter()
{
    updateChapters();
    QTMovie* m = movie();
    if (!m || !canSkipNextChapter())
        return;
    const long current = currentChapterIndex();
    if (current == chapterCount() - 1) {
        if (const std::optional<double> end = chapters_.back().end) {
            goToSeconds(*end);
            return;
        }
        if (!looping() && board_)
            board_->setRate(0);
        goToSeconds(seconds(m->duration()));
        return;
    }
    const double now = seconds(m->currentTime());
    long next = current + 1;
    while (next < chapterCount() && startTimeOfChapter(next) < now)
        ++next;
    goToSeconds(startTimeOfChapter(next));
    selectChapterIndex(next);
}

void KQMovieFloatingControlsViewController::previousChapter()
{
    updateChapters();
    if (!movie() || !canSkipPreviousChapter())
        return;
    const long current = currentChapterIndex();
    const long previous = current > 0 ? current - 1 : current;
    goToSeconds(startTimeOfChapter(previous));
    selectChapterIndex(previous);
}

void KQMovieFloatingControlsViewController::previousOrBeginOfChapter()
{
    updateChapters();
    QTMovie* m = movie();
    if (!m || !canSkipPreviousChapter())
        return;
    long current = currentChapterIndex();
    if (current > 0 && seconds(m->currentTime()) - startTimeOfChapter(current) < 2.0)
        --current;
    goToSeconds(startTimeOfChapter(current));
    selectChapterIndex(current);
}

void KQMovieFloatingControlsViewController::followTimelineChapters()
{
    using Additions = QTMovie_KQMovieControllerAdditions;
    QTMovie* m = movie();
    if (!m || !Additions::kq_ownChapters(m).empty())
        return;
    if (hasChapters() != Additions::kq_hasTimelineInstances(m))
        updateChapters();
}

void KQMovieFloatingControlsViewController::selectChapterIndex(long index)
{
    if (index < 0 || index >= chapterCount())
        return;
    const std::string& id = chapters_[static_cast<std::size_t>(index)].uniqueID;
    if (!id.empty())
        QTMovie_KQMovieControllerAdditions::kq_selectUniqueID(movie(), id);
}

void KQMovieFloatingControlsViewController::showChapters()
{
    if (chaptersPopover_) {
        chaptersPopover_->close();
        return;
    }
    updateChapters();
    chapterTable_->reloadData();
    if (chapterTable_->numberOfRows() == 0)
        return;
    chapterTable_->selectRow(currentChapterIndex());
    CGFloat widest = 0;
    for (const KQMovieChapter& chapter : chapters_)
        widest = std::max(widest, CGAttributedTextMeasure(text(chapter.name).get(), nullptr, std::numeric_limits<CGFloat>::max()).width);
    const std::vector<CFRef<NSTableColumn*>>& columns = chapterTable_->tableColumns();
    columns[0]->setWidth(64);
    columns[1]->setWidth(std::ceil(widest) + 12);
    const CGFloat tableWidth = columns[0]->width() + columns[1]->width() + 8;
    const CGFloat rowsHeight = chapterTable_->rowHeight() * static_cast<CGFloat>(chapterCount());
    chapterTable_->setFrameSize(NSMakeSize(tableWidth, rowsHeight));
    chapterScrollView_->setFrameSize(NSMakeSize(std::min(tableWidth + kChapterListFrame, KQMovieFloatingChapterListMaxWidth),
                                                std::min(rowsHeight + kChapterListFrame, KQMovieFloatingChapterListMaxHeight)));
    chaptersPopover_ = CFRef<KQControlsPopover*>::adopt(new KQControlsPopover(chapterScrollView_.get(), this));
    chaptersPopover_->showRelativeToView(chaptersButton_.get());
}

void KQMovieFloatingControlsViewController::chapterSelected()
{
    const NSInteger row = chapterTable_ ? chapterTable_->clickedRow() : -1;
    if (row >= 0 && row < chapterCount()) {
        goToSeconds(startTimeOfChapter(row));
        selectChapterIndex(row);
    }
    if (chaptersPopover_)
        chaptersPopover_->close();
}

NSInteger KQMovieFloatingControlsViewController::numberOfRowsInTableView(NSTableView*)
{
    return chapterCount();
}

CFTypeRef KQMovieFloatingControlsViewController::tableView_objectValueForTableColumn_row(NSTableView* tableView,
                                                                                        NSTableColumn* column, NSInteger row)
{
    if (row < 0 || row >= chapterCount())
        return nullptr;
    const KQMovieChapter& chapter = chapters_[static_cast<std::size_t>(row)];
    const auto& columns = tableView->tableColumns();
    if (!columns.empty() && column == columns[0].get())
        chapterCellText_ = chapter.start ? CFRef<CFStringRef>::retain(q_show_time_decimal_places(*chapter.start, 0)) : text("");
    else
        chapterCellText_ = text(chapter.name);
    return chapterCellText_.get();
}
