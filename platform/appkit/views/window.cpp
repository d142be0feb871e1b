// The window object: its state, the layer's window order and roles, and the toolkit window that
// shows it (created only when a widget application exists; without one a window is its model and
// its backing image).
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_fade.h"
#include "platform/appkit/views/window_state_notices.h"

#include "platform/appkit/application.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics_qt.h"
#include "platform/appkit/image_qt.h"
#include "platform/appkit/maximize_echoes.h"
#include "platform/appkit/controls/menu_bar.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/controls/carbon_toolbar.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/view_widget_qt.h"
#include "platform/appkit/views/window_edited.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/appkit/views/window_manager_frame.h"
#include "platform/appkit/views/window_images_qt.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/events_qt.h"
#include "platform/cf/string_qt.h"
#include "platform/toolbox/quickdraw_qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QMenuBar>
#include <QBitmap>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScopedValueRollback>
#include <QScreen>
#include <QToolBar>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <QLayout>
#include <QWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <typeinfo>

const CFStringRef NSWindowWillCloseNotification = CFSTR("NSWindowWillCloseNotification");
const CFStringRef NSWindowDidBecomeKeyNotification = CFSTR("NSWindowDidBecomeKeyNotification");
const CFStringRef NSWindowDidBecomeMainNotification = CFSTR("NSWindowDidBecomeMainNotification");
const CFStringRef NSWindowFocusRelinquishNotification = CFSTR("NSWindowFocusRelinquishNotification");
const CFStringRef NSWindowFocusAcquiredNotification = CFSTR("NSWindowFocusAcquiredNotification");
const CFStringRef NSWindowDidMiniaturizeNotification = CFSTR("NSWindowDidMiniaturizeNotification");
const CFStringRef NSWindowDidDeminiaturizeNotification = CFSTR("NSWindowDidDeminiaturizeNotification");
const CFStringRef NSWindowWillMoveNotification = CFSTR("NSWindowWillMoveNotification");
const CFStringRef NSWindowDidMoveNotification = CFSTR("NSWindowDidMoveNotification");
const CFStringRef NSWindowDidChangeScreenNotification = CFSTR("NSWindowDidChangeScreenNotification");
const CFStringRef NSWindowContentUpdateNotification = CFSTR("NSWindowContentUpdateNotification");
const CFStringRef NSWindowWillStartLiveResizeNotification = CFSTR("NSWindowWillStartLiveResizeNotification");
const CFStringRef NSWindowDidEndLiveResizeNotification = CFSTR("NSWindowDidEndLiveResizeNotification");
const CFStringRef NSWindowDidEnterFullScreenNotification = CFSTR("NSWindowDidEnterFullScreenNotification");
const CFStringRef NSWindowDidChangeOcclusionStateNotification = CFSTR("NSWindowDidChangeOcclusionStateNotification");
const CFStringRef NSWindowDidExitFullScreenNotification = CFSTR("NSWindowDidExitFullScreenNotification");

namespace {

constexpr CFTypeID kWindowTypeID = 0x57494E44;   // 'WIND'
constexpr CGFloat kTitleBarHeight = 22;

// The screen holding the rectangle's centre; -1 when none does.
long screenIndexOfCentre(NSRect rect)
{
    const CGFloat x = NSMidX(rect), y = rect.origin.y + rect.size.height / 2;
    const std::vector<platform::ScreenFrames> all = platform::screens().screens();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const NSRect f = all[i].frame;
        if (x >= f.origin.x && x < f.origin.x + f.size.width && y >= f.origin.y && y < f.origin.y + f.size.height)
            return static_cast<long>(i);
    }
    return -1;
}

std::vector<NSWindow*> gOrder;   // live windows, front to back
NSWindow* gKey = nullptr;
NSWindow* gMain = nullptr;
NSWindow* gFocus = nullptr;
NSInteger gNextNumber = 1;
// The window manager's frame around a titled window (title bar and borders), as last seen on a
// shown window: none until one is known.
QMargins gDecoration;
// The window whose frame is being handed to its toolkit window: the toolkit's interim geometries
// (a new size limit resizing it before it moves) are not the window's frame.
const NSWindow* gPushingFrame = nullptr;
// Has the hides of the active window and the user's presses watched, for the activations they
// account for.
void watchActivations();

QPoint primaryScreenTopLeft()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().topLeft() : QPoint();
}

// The toolkit's client geometry of a content rectangle, and back.
QRect toolkitGeometry(NSRect content)
{
    const CGFloat flip = platform::mainScreenHeight();
    const QPoint origin = primaryScreenTopLeft();
    return QRect(origin.x() + qRound(content.origin.x), origin.y() + qRound(flip - content.origin.y - content.size.height),
                 qRound(content.size.width), qRound(content.size.height));
}

NSRect contentFromToolkit(const QRect& geometry)
{
    const CGFloat flip = platform::mainScreenHeight();
    const QPoint origin = primaryScreenTopLeft();
    return NSMakeRect(geometry.x() - origin.x(), flip - (geometry.y() - origin.y()) - geometry.height(),
                      geometry.width(), geometry.height());
}

QSize imageSize(NSRect content)
{
    return {std::max(0, qRound(content.size.width)), std::max(0, qRound(content.size.height))};
}

// The item's image as an icon of its own size; a null icon without an image.
QIcon iconOf(const NSToolbarItem* item)
{
    return platform::iconOfImage(item->image());
}

// Events after which a window's image may be needed again, or no longer.
bool changesWindowImages(QEvent::Type type)
{
    switch (type) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::UpdateRequest:
    case QEvent::WindowStateChange:
    case QEvent::ZOrderChange:
        return true;
    default:
        return false;
    }
}

// The toolkit window: paints the backing image and reports moves, resizes, activation and the
// close button to its window while the window is live. A document window shows the main menu in
// a menu bar above its content (hidden while there is no main menu); a window with a toolbar shows
// its items in a strip between the menu bar and the content.
class HostWidget final : public QWidget {
public:
    HostWidget(NSWindow* owner, bool withMenuBar) : owner_(owner)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_ShowWithoutActivating);
        watchActivations();
        if (withMenuBar) {
            menuBar_ = new QMenuBar(this);
            refreshMenuBar();
        }
    }

    void refreshMenuBar()
    {
        if (!menuBar_)
            return;
        platform::fillMainMenuBar(menuBar_);
        menuBar_->setHidden(!menuBarWanted_ || menuBar_->actions().isEmpty() ||
                            windowFlags().testFlag(Qt::FramelessWindowHint));
        menuBar_->setGeometry(0, 0, width(), menuBarHeight());
        placeToolBar();
        if (owner_)
            platform::layOutContentView(owner_);
    }
    void setMenuBarWanted(bool wanted)
    {
        if (wanted == menuBarWanted_)
            return;
        menuBarWanted_ = wanted;
        refreshMenuBar();
    }
    int menuBarHeight() const { return menuBar_ && !menuBar_->isHidden() ? menuBar_->sizeHint().height() : 0; }
    int toolBarHeight() const { return toolBar_ && !toolBar_->isHidden() ? toolBar_->sizeHint().height() : 0; }
    // The height of the bars above the content.
    int topHeight() const { return menuBarHeight() + toolBarHeight(); }

    // Fills the strip with the buttons of the shown items of the window's toolbar; a click sends
    // the item's action.
    void refreshToolBar()
    {
        NSToolbar* toolbar = owner_ ? owner_->toolbar() : nullptr;
        if (!toolbar && !toolBar_)
            return;
        if (!toolBar_) {
            toolBar_ = new QToolBar(this);
            toolBar_->setMovable(false);
            toolBar_->setAutoFillBackground(true);   // the window paints only its content
        }
        for (const CFRef<NSView*>& view : toolBarViews_)
            view->dropWidget_();
        toolBarViews_.clear();
        toolBar_->clear();
        items_.clear();
        if (toolbar) {
            const std::vector<NSToolbarItem*> shown = toolbar->visibleItems();
            const bool pictures = toolbar->displayMode() != NSToolbarDisplayModeLabelOnly &&
                                  std::any_of(shown.begin(), shown.end(), [](const NSToolbarItem* item) { return item->image(); });
            const bool labels = !pictures || toolbar->displayMode() != NSToolbarDisplayModeIconOnly;
            toolBar_->setToolButtonStyle(!pictures ? Qt::ToolButtonTextOnly
                                                   : labels ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
            const int iconSide = toolbar->sizeMode() == NSToolbarSizeModeSmall ? 24 : 32;
            toolBar_->setIconSize(QSize(iconSide, iconSide));
            for (NSToolbarItem* item : shown) {
                if (addStandardItem(item))
                    continue;
                if (NSView* view = item->view()) {
                    view->realizeWidget_(toolBar_);
                    QWidget* widget = view->widget_();
                    widget->setFixedSize(static_cast<int>(view->frame().size.width), static_cast<int>(view->frame().size.height));
                    items_.emplace_back(item, toolBar_->addWidget(widget));
                    toolBarViews_.push_back(CFRef<NSView*>::retain(view));
                    continue;
                }
                QAction* action = toolBar_->addAction(iconOf(item), platform::toQString(item->label()));
                action->setToolTip(platform::toQString(item->toolTip()));
                action->setEnabled(item->isEnabled());
                const CFRef<NSToolbarItem*> held = CFRef<NSToolbarItem*>::retain(item);
                QObject::connect(action, &QAction::triggered, action, [held] { held->performClick(); });
                items_.emplace_back(item, action);
            }
        }
        const bool hidden = !toolbar || !toolbar->isVisible();
        const bool hiding = hidden != toolBar_->isHidden();
        toolBar_->setHidden(hidden);
        placeToolBar();
        if (hiding && owner_)
            platform::layOutContentView(owner_);
    }
    // A separator line or a space for the standard identifiers; false for other items.
    bool addStandardItem(NSToolbarItem* item)
    {
        CFStringRef identifier = item->itemIdentifier();
        if (CFEqual(identifier, NSToolbarSeparatorItemIdentifier) || CFEqual(identifier, kHIToolbarSeparatorIdentifier)) {
            items_.emplace_back(item, toolBar_->addSeparator());
            return true;
        }
        const bool flexible = CFEqual(identifier, NSToolbarFlexibleSpaceItemIdentifier) ||
                              CFEqual(identifier, kHIToolbarFlexibleSpaceIdentifier);
        if (!flexible && !CFEqual(identifier, NSToolbarSpaceItemIdentifier) && !CFEqual(identifier, kHIToolbarSpaceIdentifier))
            return false;
        auto* space = new QWidget(toolBar_);
        if (flexible)
            space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        else
            space->setFixedWidth(16);
        items_.emplace_back(item, toolBar_->addWidget(space));
        return true;
    }
    // The button of a shown item, laid out; null when the item is not shown.
    QWidget* buttonOf(const NSToolbarItem* item) const
    {
        if (toolBar_ && toolBar_->layout())
            toolBar_->layout()->activate();
        for (const auto& [shown, action] : items_) {
            if (shown == item)
                return toolBar_->widgetForAction(action);
        }
        return nullptr;
    }

    void detach() { owner_ = nullptr; }
    NSWindow* owner() const { return owner_; }
    // Activation that the layer asks for; its activation event is then not taken for the user's.
    void requestActivation();
    // The window manager stacks a window as it maps it, by its own rules (one that does not take
    // the keyboard at once goes below the active window): once mapped, the windows are stacked
    // again in the program's order, unless a modal window is up, which must stay in front.
    void restackWhenExposed() { restackWhenExposed_ = true; }
    void restackIfFirstExposed();
    // The content's geometry; the bars go above it. A full-screen window covers its screen,
    // above the screen's panels and bars.
    void pushGeometry(const QRect& content, bool fullScreen)
    {
        const bool leaving = !fullScreen && windowState().testFlag(Qt::WindowFullScreen);
        if (leaving)   // first, so that the toolkit's restored geometry does not win
            setWindowState(windowState() & ~Qt::WindowFullScreen);
        setGeometry(content.adjusted(0, -topHeight(), 0, 0));
        if (fullScreen && !windowState().testFlag(Qt::WindowFullScreen))
            setWindowState(windowState() | Qt::WindowFullScreen);
    }
    // A borderless window has neither the window manager's frame nor a menu bar.
    void setBorderless(bool borderless)
    {
        if (borderless == windowFlags().testFlag(Qt::FramelessWindowHint))
            return;
        const bool shown = isVisible();
        setWindowFlag(Qt::FramelessWindowHint, borderless);   // hides the window
        if (menuBar_)
            refreshMenuBar();
        setVisible(shown);
    }
    // The window manager's frame around this window; none when it has none or is not shown.
    QMargins decoration() const
    {
        if (!isVisible() || windowFlags().testFlag(Qt::FramelessWindowHint) || !windowHandle())
            return {};
        return windowHandle()->frameMargins();
    }

    // Repaints the part of the content that changed (a rectangle of the backing image, in points).
    void updateContent(const QRect& area) { update(area.translated(0, topHeight())); }
    // A window that is not opaque takes the shape of its content again.
    void reshape();

protected:
    // Copies the backing image to the screen, made again first at the screen's pixel ratio.
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (owner_)
            owner_->performClose();
    }
    void moveEvent(QMoveEvent*) override
    {
        learnDecoration();
        adoptGeometry();
    }
    // A key while no widget of the window has the keyboard focus reaches the window's first
    // responder (the window itself when it keeps none), as a key in a view does.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!sendUnfocusedKey(event))
            QWidget::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (!sendUnfocusedKey(event))
            QWidget::keyReleaseEvent(event);
    }
    bool sendUnfocusedKey(QKeyEvent* event)
    {
        QWidget* focused = focusWidget();
        if (!owner_ || !NSWindow::isLive(owner_) || (focused && focused != this))
            return false;
        std::optional<OpaqueEventRef> record = platform::keyEventRecord(*event);
        if (!record)
            return false;
        owner_->sendEvent(NSEvent::eventWithEventRef(&*record));
        return true;
    }
    // A wheel that no view took (over the port of an older window) reaches the window as a scroll
    // event at its place in the content, as a wheel over a view does.
    void wheelEvent(QWheelEvent* event) override
    {
        if (!owner_ || !NSWindow::isLive(owner_)) {
            QWidget::wheelEvent(event);
            return;
        }
        constexpr double kDegreesPerLine = 15;   // one notch of 120 eighths of a degree is one line
        const QPointF lines = QPointF(event->angleDelta()) / 8.0 / kDegreesPerLine;
        const EventRef current = GetCurrentEvent();
        owner_->sendEvent(NSEvent::scrollWheelEventWithLocation(
            NSMakePoint(event->position().x(), height() - event->position().y()),
            platform::cocoaModifierFlagsOf(event->modifiers()), current ? current->time : 0, owner_->windowNumber(),
            lines.x(), lines.y()));
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (menuBar_)
            menuBar_->setGeometry(0, 0, width(), menuBarHeight());
        placeToolBar();
        learnDecoration();
        adoptGeometry();
        if (owner_)
            platform::layOutContentView(owner_);
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && owner_)
            activated();
        if (event->type() == QEvent::NativeGesture && magnify(static_cast<QNativeGestureEvent*>(event)))
            return true;
        if (event->type() == QEvent::UpdateRequest && owner_ && NSWindow::isLive(owner_) && !displaying_ &&
            platform::viewsNeedDisplay(owner_)) {
            const QScopedValueRollback guard(displaying_, true);
            owner_->displayIfNeeded();
        }
        const bool handled = QWidget::event(event);
        if (changesWindowImages(event->type()))
            platform::windowImagesChanged();
        return handled;
    }
    // A pinch that no view took reaches the window as a magnify event, as a wheel does.
    bool magnify(QNativeGestureEvent* event)
    {
        if (event->gestureType() != Qt::ZoomNativeGesture || !owner_ || !NSWindow::isLive(owner_))
            return false;
        const EventRef current = GetCurrentEvent();
        owner_->sendEvent(NSEvent::magnifyEventWithLocation(NSMakePoint(event->position().x(), height() - event->position().y()),
                                                           platform::cocoaModifierFlagsOf(event->modifiers()),
                                                           current ? current->time : 0, owner_->windowNumber(), event->value()));
        event->accept();
        return true;
    }
    void leaveEvent(QEvent* event) override
    {
        QWidget::leaveEvent(event);
        if (owner_)
            owner_->sendEvent(
                NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                    NSEventTypeMouseExited, {}, 0, 0, owner_->windowNumber(), nullptr, 0, 0, 0));
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange || !owner_)
            return;
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const bool was = old.testFlag(Qt::WindowMinimized);
        if (was != isMinimized())
            NSNotificationCenter::defaultCenter()->postNotificationName(
                was ? NSWindowDidDeminiaturizeNotification : NSWindowDidMiniaturizeNotification, owner_);
        if (old.testFlag(Qt::WindowFullScreen) != isFullScreen())
            NSNotificationCenter::defaultCenter()->postNotificationName(
                isFullScreen() ? NSWindowDidEnterFullScreenNotification : NSWindowDidExitFullScreenNotification, owner_);
        if (event->spontaneous() || !old.testFlag(Qt::WindowMaximized) == !isMaximized())
            return;
        if (windowHandle() && windowHandle()->handle())
            echoes_.requested(isMaximized());
        if (!requesting_ && isMaximized() && zoom_ == Zoom::idle)
            beginZoom();
    }
    // The window system's own reports of the state, before the widget takes them.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == windowHandle() && event->type() == QEvent::Expose) {
            platform::windowExposed(this);
            restackIfFirstExposed();
        }
        if (watched == windowHandle() && event->type() == QEvent::WindowStateChange && event->spontaneous()) {
            const bool maximized = windowHandle()->windowStates().testFlag(Qt::WindowMaximized);
            QMetaObject::invokeMethod(
                this, [self = QPointer<HostWidget>(this), maximized] {
                    if (self)
                        self->reported(maximized);
                }, Qt::QueuedConnection);
        }
        return false;
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (windowHandle() && windowHandle() != watched_) {
            watched_ = windowHandle();
            watched_->installEventFilter(this);
        }
    }

private:
    void reported(bool maximized);
    void beginZoom();
    void askToZoom();
    void request(Qt::WindowStates state)
    {
        QScopedValueRollback<bool> requesting(requesting_, true);
        setWindowState(state);
    }
    void adoptGeometry();
    void learnDecoration();
    void activated();
    // Takes the painted part of the backing image (points) with the shown subviews as the shape.
    void shapeToContent(QRegion shape);
    void placeToolBar()
    {
        if (toolBar_)
            toolBar_->setGeometry(0, menuBarHeight(), width(), toolBarHeight());
    }

    NSWindow* owner_;
    QMenuBar* menuBar_ = nullptr;
    bool menuBarWanted_ = true;
    QToolBar* toolBar_ = nullptr;
    std::vector<std::pair<const NSToolbarItem*, QAction*>> items_;
    std::vector<CFRef<NSView*>> toolBarViews_;   // the views of shown items, whose widgets the strip holds
    std::uint64_t request_ = 0;   // the number of the activation asked for and not yet had; 0 when none
    bool restackWhenExposed_ = false;
    // A maximising is asked about once, then either refused or approved and let stand.
    enum class Zoom { idle, restoring, asking, approved } zoom_ = Zoom::idle;
    bool shaping_ = false;   // rendering subviews for the shape sends them events that ask again
    bool displaying_ = false;   // the window's displayIfNeeded runs
    bool requesting_ = false;   // the state changes because the zoom asked for it
    platform::MaximizeEchoes echoes_;
    bool reported_ = false;   // maximised, as the window system last said
    QPointer<QWindow> watched_;
};

// The visible part of the screen holding the rectangle's centre (screen 0 when none); none without
// screens.
std::optional<NSRect> visibleFrameHolding(NSRect placed)
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    if (screens.empty())
        return std::nullopt;
    const CGFloat midX = placed.origin.x + placed.size.width / 2;
    const CGFloat midY = placed.origin.y + placed.size.height / 2;
    const auto holder = std::find_if(screens.begin(), screens.end(), [&](const platform::ScreenFrames& screen) {
        const NSRect& f = screen.frame;
        return midX >= f.origin.x && midX < f.origin.x + f.size.width && midY >= f.origin.y && midY < f.origin.y + f.size.height;
    });
    return (holder != screens.end() ? *holder : screens.front()).visibleFrame;
}

}  // namespace

struct NSWindow::Host {
    Host(NSWindow* owner, bool withMenuBar) : widget(new HostWidget(owner, withMenuBar)) {}
    ~Host()
    {
        if (!widget)
            return;
        widget->detach();
        widget->hide();
        widget->deleteLater();
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The toolkit window's reports, passed on to its window.
    static void moved(NSWindow* owner, NSRect content) { owner->adoptHostContentRect(content); }
    static void activated(NSWindow* owner) { owner->activatedByUser(); }
    static void restack(NSWindow* owner)
    {
        if (owner && owner->live_)
            owner->syncHostOrder();
    }
    static HostWidget* widgetOf(const NSWindow* owner) { return owner->host_ ? owner->host_->widget.data() : nullptr; }
    static void rescaled(NSWindow* owner) { owner->contentSizeChanged(); }
    static void refreshToolBar(NSWindow* owner)
    {
        if (HostWidget* host = widgetOf(owner)) {
            host->refreshToolBar();
            owner->syncHostGeometry();
            platform::layOutContentView(owner);
        }
    }
    // The new frame; the child windows move by as much as the origin.
    static void takeFrame(NSWindow* window, NSRect frame)
    {
        const CGFloat dx = frame.origin.x - window->frame_.origin.x;
        const CGFloat dy = frame.origin.y - window->frame_.origin.y;
        window->frame_ = frame;
        if (dx == 0 && dy == 0)
            return;
        for (NSWindow* child : window->children_)
            child->setFrameOrigin(NSMakePoint(child->frame_.origin.x + dx, child->frame_.origin.y + dy));
    }
    // A shown titled window lies with all of its toolkit window (the window manager's frame, the
    // bars and the content) inside the visible part of its screen, as it is shown or placed: moved
    // onto it, and a resizable one larger than that part made as much smaller, its top left kept,
    // down to its smallest content. Whether its content changed size.
    static bool keepFrameOnScreen(NSWindow* window)
    {
        if (!window->host_ || !window->visible_ || !(window->style_ & NSWindowStyleMaskTitled))
            return false;
        const NSRect content = window->contentRectForFrameRect(window->frame_);
        const QMargins around = gDecoration + QMargins(0, window->host_->widget->topHeight(), 0, 0);
        NSRect outer = NSMakeRect(content.origin.x - around.left(), content.origin.y - around.bottom(),
                                  content.size.width + around.left() + around.right(),
                                  content.size.height + around.top() + around.bottom());
        const std::optional<NSRect> visible = visibleFrameHolding(outer);
        if (!visible)
            return false;
        const NSSize room = visible->size;
        const CGFloat narrower = std::max<CGFloat>(0, outer.size.width - room.width);
        const CGFloat lower = std::max<CGFloat>(0, outer.size.height - room.height);
        NSRect frame = window->frame_;
        if ((window->style_ & NSWindowStyleMaskResizable) && (narrower > 0 || lower > 0)) {
            const CGFloat dw = content.size.width - std::max(window->contentMinSize_.width, content.size.width - narrower);
            const CGFloat dh = content.size.height - std::max(window->contentMinSize_.height, content.size.height - lower);
            frame = NSMakeRect(frame.origin.x, frame.origin.y + dh, frame.size.width - dw, frame.size.height - dh);
            outer = NSMakeRect(outer.origin.x, outer.origin.y + dh, outer.size.width - dw, outer.size.height - dh);
        }
        const NSPoint inside = keptOnScreen(outer.origin, outer.size);
        frame = NSOffsetRect(frame, inside.x - outer.origin.x, inside.y - outer.origin.y);
        if (frame == window->frame_)
            return false;
        const bool resized = frame.size != window->frame_.size;
        takeFrame(window, frame);
        return resized;
    }
    // A window hidden before the window manager has mapped it is hidden at the next turn of the
    // event loop, and not at all when shown again by then: a map, unmap and map in quick succession
    // can leave it unmapped by the window manager while the toolkit takes it for shown.
    static void showNatively(NSWindow* window, bool shown)
    {
        HostWidget* widget = window->host_->widget;
        QWindow* handle = widget->windowHandle();
        if (shown || !widget->isVisible() || !handle || handle->isExposed()) {
            if (shown && !(handle && handle->isExposed()))
                widget->restackWhenExposed();
            widget->setVisible(shown);
            return;
        }
        QTimer::singleShot(0, widget, [widget] {
            if (widget->owner() && !widget->owner()->visible_)
                widget->setVisible(false);
        });
    }
    // A borderless child window in front of its parent is the parent's transient (a tool window)
    // for the window manager, which then keeps it in front of the parent also when the parent is
    // full screen. The toolkit tells the window manager when the window is shown.
    static void keepTransientParent(NSWindow* window)
    {
        QWidget* host = window->host_->widget;
        QWindow* wanted = nullptr;
        const NSWindow* parent = window->parent_;
        if (parent && parent->host_ && window->style_ == NSWindowStyleMaskBorderless &&
            std::find(gOrder.begin(), gOrder.end(), window) < std::find(gOrder.begin(), gOrder.end(), parent))
            wanted = parent->host_->widget->windowHandle();
        if (host->windowFlags().testFlag(Qt::Tool) != (wanted != nullptr))
            host->setWindowFlag(Qt::Tool, wanted != nullptr);
        if (wanted && !host->windowHandle())
            host->winId();   // made now, to carry its parent from the start
        if (QWindow* handle = host->windowHandle(); handle && handle->transientParent() != wanted)
            handle->setTransientParent(wanted);
    }
    // A borderless window whose frame is a whole screen is that screen's full-screen window.
    static bool coversAScreen(const NSWindow* window)
    {
        if (window->style_ != NSWindowStyleMaskBorderless)
            return false;
        const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
        return std::any_of(screens.begin(), screens.end(),
                           [window](const platform::ScreenFrames& s) { return s.frame == window->frame_; });
    }
    static void decorationChanged()
    {
        for (NSWindow* window : gOrder) {
            if (keepFrameOnScreen(window))
                window->contentSizeChanged();
            window->syncHostGeometry();
        }
    }
    static void refreshMenuBars()
    {
        for (NSWindow* window : gOrder) {
            if (window->host_ && window->host_->widget) {
                window->host_->widget->refreshMenuBar();
                window->syncHostGeometry();
            }
        }
    }

    QPointer<HostWidget> widget;
};

namespace {

// The window manager moved or resized the window: the window takes the toolkit's geometry.
void HostWidget::adoptGeometry()
{
    if (owner_ && isVisible())
        NSWindow::Host::moved(owner_, contentFromToolkit(geometry().adjusted(0, topHeight(), 0, 0)));
}

// The frame that the window manager put around this window is taken as the frame of every titled
// window; when it changes, the shown windows are placed inside their screens again.
void HostWidget::learnDecoration()
{
    const QMargins seen = decoration();
    if (seen.isNull() || seen == gDecoration)
        return;
    gDecoration = seen;
    QMetaObject::invokeMethod(qApp, [] { NSWindow::Host::decorationChanged(); }, Qt::QueuedConnection);
}

// The pixels of the backing image that show, in points: those that its alpha mask keeps.
QRegion paintedPartOf(const QImage& image)
{
    const QImage logical = image.devicePixelRatio() == 1 ? image : image.scaled(image.deviceIndependentSize().toSize());
    return QRegion(QBitmap::fromImage(logical.createAlphaMask()));
}

void HostWidget::paintEvent(QPaintEvent* event)
{
    if (!owner_)
        return;
    if (CGrafPtr port = owner_->portIfMade()) {
        if (port->canvas->devicePixelRatio() != devicePixelRatioF())
            NSWindow::Host::rescaled(owner_);
        const QImage& image = port->canvas->image();
        if (image.isNull())
            return;
        const qreal ratio = image.devicePixelRatio();
        const QRect content(QPoint(0, topHeight()), image.deviceIndependentSize().toSize());
        const QRect area = event->rect() & content;
        QPainter(this).drawImage(area, image, QRectF(QPointF(area.topLeft() - content.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    } else {
        // Nothing has drawn into the backing image, which is then made at its first drawing: it
        // would hold only the content colour.
        const QSize size = imageSize(owner_->contentRectForFrameRect(owner_->frame()));
        if (size.isEmpty())
            return;
        QPainter(this).fillRect(event->rect() & QRect(QPoint(0, topHeight()), size), platform::qd::toQColor(owner_->contentColor()));
    }
    reshape();
    learnDecoration();
}

void HostWidget::reshape()
{
    if (!owner_ || owner_->isOpaque() || topHeight() != 0 || shaping_)
        return;
    const QScopedValueRollback guard(shaping_, true);
    if (CGrafPtr port = owner_->portIfMade()) {
        const QImage& image = port->canvas->image();
        if (!image.isNull())
            shapeToContent(paintedPartOf(image));
        return;
    }
    // A backing image not made yet would be filled with the content colour, which is opaque.
    const QSize size = imageSize(owner_->contentRectForFrameRect(owner_->frame()));
    if (!size.isEmpty())
        shapeToContent(QRegion(QRect(QPoint(), size)));
}

// The part of its parent that a shown subview covers: the pixels that a plain view without
// subviews paints (not opaque, it may leave some clear), the whole rectangle of any other.
QRegion shownPartOf(QWidget* child)
{
    const bool paintsItself = typeid(*child) == typeid(platform::ViewWidget) &&
                              !child->testAttribute(Qt::WA_OpaquePaintEvent) &&
                              child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
    if (!paintsItself || child->size().isEmpty())
        return child->geometry();
    QImage painted(child->size(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    child->render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
    const QImage touched = painted.createMaskFromColor(qRgba(0, 0, 0, 0), Qt::MaskInColor);
    return QRegion(QBitmap::fromImage(touched)).translated(child->pos());
}

// A window that is not opaque shows only its painted pixels and the shown subviews of its content
// view (of a plain view only what it paints), also on screens without compositing; with neither it
// shows nothing.
void HostWidget::shapeToContent(QRegion shape)
{
    const NSView* content = NSWindow_contentView(owner_);
    if (QWidget* contentWidget = content ? content->widget_() : nullptr) {
        for (QWidget* child : contentWidget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isHidden())
                shape += shownPartOf(child).translated(contentWidget->pos());
        }
    }
    if (shape.isEmpty())
        shape = QRegion(-1, -1, 1, 1);   // outside the window: nothing shows
    if (shape != mask())
        setMask(shape);
}


// A report of the window system that answers no request is the window manager's own change.
void HostWidget::reported(bool maximized)
{
    if (maximized == reported_)
        return;
    reported_ = maximized;
    if (echoes_.answers(maximized)) {
        if (zoom_ == Zoom::restoring && echoes_.settled() && !maximized)
            askToZoom();
        return;
    }
    if (!maximized)
        zoom_ = Zoom::idle;
    else if (zoom_ == Zoom::idle)
        beginZoom();
}

// The window goes back to its frame, and once the window manager has restored it its delegate is
// asked whether the maximising may go on.
void HostWidget::beginZoom()
{
    if (!owner_->delegate())
        return;
    zoom_ = Zoom::restoring;
    if (isMaximized())
        request(windowState() & ~Qt::WindowMaximized);
    if (echoes_.settled())
        askToZoom();
}

void HostWidget::askToZoom()
{
    zoom_ = Zoom::asking;
    const NSRect offered = contentFromToolkit(screen() ? screen()->availableGeometry() : geometry());
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<HostWidget>(this), offered] {
            if (!self)
                return;
            const bool approved = self->owner_ && self->owner_->delegate() &&
                                  self->owner_->delegate()->windowShouldZoom_toFrame(self->owner_, offered);
            self->zoom_ = approved ? Zoom::approved : Zoom::idle;
            if (approved)
                self->request(self->windowState() | Qt::WindowMaximized);
        },
        Qt::QueuedConnection);
}

// Requests for activation are numbered in the order the window system is sent them. When the
// program hides its active window (its own, a toolkit dialog's), the window manager gives the
// keyboard to a window of its own choosing (the one the hidden window hung from, or the one active
// before it), after the requests sent before the hide and before any sent after it. That activation,
// and a clicked window's own that comes after the program took the click and asked for another
// window, leave the program's key window active; any other activation without a request (Alt+Tab,
// a taskbar, a pager) is the user's choice and is followed.
std::uint64_t gRequests = 0;
// Set while the window manager's activation after a hide is due: the requests sent before it.
std::optional<std::uint64_t> gHideAfterRequest;
// The window last pressed in: the window manager activates it (unless it is active already), at
// times only after the program took the press and asked for another window, which then keeps the
// keys; the answer to a request sent after the press comes after that activation.
struct ClickFocus {
    QPointer<QWidget> window;
    std::uint64_t afterRequest = 0;
};
ClickFocus gClickFocus;

// Notes the hides of the active window; a press of the user's comes after any activation the
// window manager chose on one. The toolkit may let go of a window's activation as it hides it, so
// the window last activated is kept.
class ActivationWatch final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
            gHideAfterRequest.reset();
            if (type == QEvent::MouseButtonPress && watched->isWidgetType())
                gClickFocus = {static_cast<QWidget*>(watched)->window(), gRequests};
            return false;
        }
        if ((type != QEvent::WindowActivate && type != QEvent::Hide) || !watched->isWidgetType() ||
            !static_cast<QWidget*>(watched)->isWindow())
            return false;
        if (type == QEvent::WindowActivate) {
            lastActive_ = static_cast<QWidget*>(watched);
        } else if (watched == lastActive_) {
            lastActive_ = nullptr;
            gHideAfterRequest = gRequests;
        }
        return false;
    }

private:
    QPointer<QWidget> lastActive_;
};

void watchActivations()
{
    static ActivationWatch* const watch = [] {
        auto* made = new ActivationWatch(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(made);
        return made;
    }();
    (void)watch;
}

void HostWidget::requestActivation()
{
    // An active window hears of no activation that would answer the request.
    if (isActiveWindow()) {
        request_ = 0;
        return;
    }
    request_ = ++gRequests;
    activateWindow();
}

void HostWidget::activated()
{
    const std::uint64_t answered = std::exchange(request_, 0);
    const std::optional<std::uint64_t> hideDue = gHideAfterRequest;
    if (answered) {
        // The window manager took the hide before this request: its own choice came already.
        if (hideDue && answered > *hideDue)
            gHideAfterRequest.reset();
        if (answered > gClickFocus.afterRequest)
            gClickFocus = {};
        if (!NSApplication::isModalLoopRunning())
            NSWindow::Host::restack(owner_);
        return;
    }
    gHideAfterRequest.reset();
    const bool askedSinceClick = gClickFocus.window == this && gRequests > gClickFocus.afterRequest;
    gClickFocus = {};
    NSWindow* const key = NSWindow::keyWindow();
    HostWidget* const keyHost = key ? NSWindow::Host::widgetOf(key) : nullptr;
    if ((hideDue || askedSinceClick) && keyHost && keyHost != this && key->isVisible() && keyHost->isVisible())
        keyHost->requestActivation();
    else
        NSWindow::Host::activated(owner_);
}

void HostWidget::restackIfFirstExposed()
{
    if (!restackWhenExposed_ || !windowHandle()->isExposed())
        return;
    restackWhenExposed_ = false;
    if (!NSApplication::isModalLoopRunning())
        NSWindow::Host::restack(owner_);
}

}  // namespace

namespace {

// The title as the toolkit shows it: the toolkit marks an edited window at the placeholder "[*]",
// so a literal one is doubled and an edited window's title ends with one.
QString titleAsShown(CFStringRef title, bool edited)
{
    QString shown = platform::toQString(title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return edited ? shown + QStringLiteral("[*]") : shown;
}

}  // namespace

NSWindow::NSWindow(NSRect contentRect, NSWindowStyleMask style)
    : frame_(frameRectForContentRect_styleMask(contentRect, style)),
      style_(style),
      title_(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(""))),
      number_(gNextNumber++)
{
    placeAtFrontOfLevel();
    setNextResponder(NSApp);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        platform::installInputRecording();
        const bool documentWindow = (style_ & NSWindowStyleMaskTitled) && !(style_ & NSWindowStyleMaskUtilityWindow);
        host_ = std::make_unique<Host>(this, documentWindow);
        host_->widget->setBorderless(style_ == NSWindowStyleMaskBorderless);
        syncHostGeometry();
    }
}

NSWindow::NSWindow(double contentWidth, double contentHeight)
    : NSWindow(NSMakeRect(0, 0, contentWidth, contentHeight), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                                                   NSWindowStyleMaskMiniaturizable |
                                                                   NSWindowStyleMaskResizable)
{
}

NSWindow::~NSWindow()
{
    if (live_)
        leaveLayer();
}

CFTypeID NSWindow::typeID() const
{
    return kWindowTypeID;
}

NSWindow* NSWindow::fromWindowRef(WindowRef ref)
{
    if (!ref)
        return nullptr;
    for (NSWindow* window : gOrder) {
        if (window->windowRef_() == ref)
            return window;
    }
    return nullptr;
}

std::vector<NSWindow*> NSWindow::windows()
{
    return gOrder;
}

std::vector<NSWindow*> NSWindow::orderedWindows()
{
    std::vector<NSWindow*> shown;
    std::copy_if(gOrder.begin(), gOrder.end(), std::back_inserter(shown), [](const NSWindow* w) { return w->visible_; });
    return shown;
}

NSWindow* NSWindow::windowWithWindowNumber(NSInteger number)
{
    for (NSWindow* window : gOrder) {
        if (window->number_ == number)
            return window;
    }
    return nullptr;
}

NSWindow* NSWindow::keyWindow() { return gKey; }
NSWindow* NSWindow::mainWindow() { return gMain; }
NSWindow* NSWindow::userFocusWindow() { return gFocus; }

bool NSWindow::isLive(const NSWindow* window)
{
    return window && std::find(gOrder.begin(), gOrder.end(), window) != gOrder.end();
}

CGFloat NSWindow::titleBarHeight(NSWindowStyleMask style)
{
    return (style & NSWindowStyleMaskTitled) ? kTitleBarHeight : 0;
}

NSPoint NSWindow::convertBaseToScreen(NSPoint point) const
{
    const NSPoint origin = contentRectForFrameRect(frame_).origin;
    return NSMakePoint(origin.x + point.x, origin.y + point.y);
}

NSPoint NSWindow::convertScreenToBase(NSPoint point) const
{
    const NSPoint origin = contentRectForFrameRect(frame_).origin;
    return NSMakePoint(point.x - origin.x, point.y - origin.y);
}

NSRect NSWindow::convertRectToScreen(NSRect rect) const
{
    rect.origin = convertBaseToScreen(rect.origin);
    return rect;
}

NSRect NSWindow::contentRectForFrameRect_styleMask(NSRect frame, NSWindowStyleMask style)
{
    frame.size.height = std::max<CGFloat>(0, frame.size.height - titleBarHeight(style));
    return frame;
}

NSRect NSWindow::frameRectForContentRect_styleMask(NSRect content, NSWindowStyleMask style)
{
    content.size.height += titleBarHeight(style);
    return content;
}

void NSWindow::setFrame_display(NSRect frame, bool)
{
    frame.size.width = std::max<CGFloat>(0, frame.size.width);
    frame.size.height = std::max<CGFloat>(0, frame.size.height);
    const QSize before = imageSize(contentRectForFrameRect(frame_));
    Host::takeFrame(this, frame);
    Host::keepFrameOnScreen(this);
    if (imageSize(contentRectForFrameRect(frame_)) != before)
        contentSizeChanged();
    syncHostGeometry();
    rememberFrame();
}

void NSWindow::rememberFrame() const
{
    if (frameAutosaveName_)
        NSWindow_saveFrameUsingName(this, frameAutosaveName_.get());
}

namespace {

// Whether the pointer is on a shown toolkit window of ours, the window manager's frame included.
// A window manager takes the focus from the application while the user moves or resizes one of
// its windows: that is no deactivation.
bool pointerOnOwnWindow()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    const QPoint pointer = QCursor::pos();
    return std::any_of(gOrder.begin(), gOrder.end(), [&pointer](const NSWindow* window) {
        const QWidget* host = platform::hostWidgetOf(window);
        return host && host->isVisible() && host->frameGeometry().contains(pointer);
    });
}

}  // namespace

void NSWindow::applicationActiveChanged_(bool active)
{
    if (!active && pointerOnOwnWindow())
        return;
    for (NSWindow* window : windows()) {
        if (!window->hidesOnDeactivate_)
            continue;
        const CFRef<NSWindow*> keepAlive = CFRef<NSWindow*>::retain(window);
        if (!active && window->visible_) {
            window->hiddenByDeactivation_ = true;
            window->orderOut();
        } else if (active && window->hiddenByDeactivation_) {
            window->hiddenByDeactivation_ = false;
            window->orderFront();
        }
    }
}

void NSWindow::setFrameAutosaveName(CFStringRef name)
{
    frameAutosaveName_ = {};
    if (const std::optional<NSRect> stored = NSWindow_frameStoredUnderName(name))
        setFrame_display(*stored, true);
    if (name)
        frameAutosaveName_ = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, name));
}

void NSWindow::setFrameOrigin(NSPoint origin)
{
    NSRect moved = frame_;
    moved.origin = origin;
    setFrame_display(moved, false);
}

void NSWindow::setTitle(CFStringRef title)
{
    title_ = CFRef<CFStringRef>::adopt(title ? CFStringCreateCopy(nullptr, title) : CFStringCreateWithUTF8(""));
    if (host_)
        host_->widget->setWindowTitle(titleAsShown(title_.get(), host_->widget->isWindowModified()));
}

void NSWindow::setAlphaValue(CGFloat alpha)
{
    alpha_ = std::clamp<CGFloat>(alpha, 0, 1);
    if (!host_)
        return;
    if (auto* fade = host_->widget->findChild<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly))
        delete fade;
    host_->widget->setWindowOpacity(alpha_);
}

void NSWindow_animateAlphaValue(NSWindow* window, CGFloat alpha, double seconds)
{
    QWidget* host = platform::hostWidgetOf(window);
    const qreal shown = host ? host->windowOpacity() : 1;
    window->setAlphaValue(alpha);
    if (!host || !host->isVisible() || seconds <= 0 || shown == window->alphaValue())
        return;
    host->setWindowOpacity(shown);
    auto* fade = new QPropertyAnimation(host, "windowOpacity", host);
    fade->setDuration(static_cast<int>(seconds * 1000));
    fade->setStartValue(shown);
    fade->setEndValue(window->alphaValue());
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void NSWindow::setLevel(NSInteger level)
{
    level_ = level;
    placeAtFrontOfLevel();
    if (!host_)
        return;
    // A change of the toolkit window's flags or modality shows it anew, which ends a move that
    // the user has begun: only what changes is changed.
    QWidget* host = host_->widget;
    const bool onTop = level_ > NSNormalWindowLevel;
    const Qt::WindowModality modality = level_ == NSModalPanelWindowLevel ? Qt::ApplicationModal : Qt::NonModal;
    if (host->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop && host->windowModality() == modality)
        return;
    // A shown window whose modality stays is kept above others or let go of that in place, without
    // being unmapped and mapped again by the window manager.
    if (QWindow* handle = host->windowHandle(); handle && host->isVisible() && host->windowModality() == modality) {
        const Qt::WindowFlags flags = host->windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
        host->overrideWindowFlags(flags);
        handle->setFlags(flags);
        return;
    }
    host->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    host->setWindowModality(modality);
    host->setVisible(visible_ && live_);
}

// Order.

void NSWindow::place(std::size_t index)
{
    gOrder.erase(std::remove(gOrder.begin(), gOrder.end(), this), gOrder.end());
    gOrder.insert(gOrder.begin() + static_cast<std::ptrdiff_t>(std::min(index, gOrder.size())), this);
    std::stable_sort(gOrder.begin(), gOrder.end(), [](const NSWindow* a, const NSWindow* b) { return a->level_ > b->level_; });
    keepChildrenAboveParents();
    syncHostOrder();
}

// Child windows lie directly in front of their parent, in the order they were added.
void NSWindow::keepChildrenAboveParents()
{
    std::vector<NSWindow*> ordered;
    ordered.reserve(gOrder.size());
    std::function<void(NSWindow*)> emitWithChildren = [&](NSWindow* window) {
        for (NSWindow* child : window->children_) {
            if (child->level_ == window->level_ && std::find(gOrder.begin(), gOrder.end(), child) != gOrder.end())
                emitWithChildren(child);
        }
        ordered.push_back(window);
    };
    for (NSWindow* window : gOrder) {
        const NSWindow* parent = window->parent_;
        const bool placedByParent = parent && parent->level_ == window->level_ &&
                                    std::find(gOrder.begin(), gOrder.end(), parent) != gOrder.end();
        if (!placedByParent)
            emitWithChildren(window);
    }
    gOrder = std::move(ordered);
}

void NSWindow::placeAtFrontOfLevel()
{
    gOrder.erase(std::remove(gOrder.begin(), gOrder.end(), this), gOrder.end());
    const auto first = std::find_if(gOrder.begin(), gOrder.end(), [this](const NSWindow* w) { return w->level_ <= level_; });
    place(static_cast<std::size_t>(first - gOrder.begin()));
}

void NSWindow::setShown(bool shown)
{
    const bool changed = visible_ != shown;
    visible_ = shown;
    if (shown) {
        if (Host::keepFrameOnScreen(this))
            contentSizeChanged();
        syncHostGeometry();
    }
    if (host_ && shown)
        Host::keepTransientParent(this);
    if (host_)
        Host::showNatively(this, shown);
    if (shown) {
        syncHostOrder();
        platform::showContentView(this);
    }
    else
        handOverRoles();
    if (changed)
        NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowDidChangeOcclusionStateNotification, this);
}

void NSWindow::orderFront()
{
    if (!live_)
        return;
    placeAtFrontOfLevel();
    setShown(true);
}

void NSWindow::orderOut()
{
    if (live_)
        setShown(false);
}

void NSWindow::makeKeyAndOrderFront()
{
    orderFront();
    makeKeyWindow();
    makeMainWindow();
}

void NSWindow::orderWindow_relativeTo(NSWindowOrderingMode mode, NSInteger otherWindowNumber)
{
    if (!live_)
        return;
    if (mode == NSWindowOut) {
        NSWindow::orderOut();
        return;
    }
    NSWindow* other = otherWindowNumber == 0 ? nullptr : windowWithWindowNumber(otherWindowNumber);
    if (other == this)
        other = nullptr;
    if (mode == NSWindowAbove && !other) {
        placeAtFrontOfLevel();
    } else if (mode == NSWindowBelow && !other) {
        place(gOrder.size());
    } else {
        gOrder.erase(std::remove(gOrder.begin(), gOrder.end(), this), gOrder.end());
        const auto at = std::find(gOrder.begin(), gOrder.end(), other) - gOrder.begin();
        place(static_cast<std::size_t>(mode == NSWindowAbove ? at : at + 1));
    }
    setShown(true);
}

void NSWindow::addChildWindow_ordered(NSWindow* child, NSWindowOrderingMode place)
{
    if (!live_ || !child || child == this || !isLive(child))
        return;
    if (child->parent_ && child->parent_ != this)
        child->parent_->removeChildWindow(child);
    if (child->parent_ != this) {
        child->parent_ = this;
        children_.push_back(child);
    }
    if (child->visible_ && place != NSWindowOut)
        child->orderWindow_relativeTo(place, number_);
}

void NSWindow::removeChildWindow(NSWindow* child)
{
    if (!child || child->parent_ != this)
        return;
    child->parent_ = nullptr;
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void NSWindow::showInPlace()
{
    if (!live_)
        return;
    setShown(true);
    takeFreeRoles();
}

void NSWindow::select()
{
    if (!live_)
        return;
    placeAtFrontOfLevel();
    activatedByUser();
    if (gKey == this && host_ && visible_)
        host_->widget->requestActivation();
}

void NSWindow::bringToFront()
{
    if (live_)
        placeAtFrontOfLevel();
}

void NSWindow::sendBehind(NSWindow* other)
{
    if (!live_)
        return;
    if (other == this || !isLive(other)) {
        place(gOrder.size());
    } else {
        gOrder.erase(std::remove(gOrder.begin(), gOrder.end(), this), gOrder.end());
        place(static_cast<std::size_t>(std::find(gOrder.begin(), gOrder.end(), other) - gOrder.begin()) + 1);
    }
    handOverRoles();
}

// Roles.

namespace {

NSWindow*& holderOf(int role)
{
    return role == 0 ? gKey : role == 1 ? gMain : gFocus;
}

// Tells the main window that it has just become main, and everyone through the notifications.
void announceMain(const NSWindow* formerMain)
{
    if (gMain && gMain != formerMain) {
        gMain->becomeMainWindow();
        NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowDidBecomeMainNotification,
                                                                    static_cast<const void*>(gMain));
    }
}

void announceKey(const NSWindow* formerKey)
{
    if (gKey && gKey != formerKey)
        NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowDidBecomeKeyNotification,
                                                                    static_cast<const void*>(gKey));
}

// Tells the former user focus window, while still live, and the new one of a change of focus.
void announceFocus(const NSWindow* formerFocus)
{
    if (gFocus == formerFocus)
        return;
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    if (formerFocus && NSWindow::isLive(formerFocus))
        center->postNotificationName(NSWindowFocusRelinquishNotification, static_cast<const void*>(formerFocus));
    if (gFocus)
        center->postNotificationName(NSWindowFocusAcquiredNotification, static_cast<const void*>(gFocus));
}

}  // namespace

bool NSWindow::canBecomeKeyWindow() const
{
    if (carbonClass_ != 0)
        return level_ == NSNormalWindowLevel && carbonClass_ != kOverlayWindowClass;
    // A borderless window covering a screen is a full-screen window and takes the keys.
    return (style_ & (NSWindowStyleMaskTitled | NSWindowStyleMaskResizable)) != 0 || Host::coversAScreen(this);
}

bool NSWindow::canBecomeMainWindow() const
{
    return canBecomeKeyWindow() && !(style_ & NSWindowStyleMaskUtilityWindow) && level_ == NSNormalWindowLevel;
}

bool NSWindow::canTake(Role role) const
{
    return role == Role::Main ? canBecomeMainWindow() : canBecomeKeyWindow();
}

void NSWindow::makeKeyWindow()
{
    if (!live_ || !canBecomeKeyWindow())
        return;
    const NSWindow* formerKey = gKey;
    gKey = this;
    if (host_ && visible_)
        host_->widget->requestActivation();
    announceKey(formerKey);
}

void NSWindow::makeMainWindow()
{
    if (!live_ || !canBecomeMainWindow())
        return;
    const NSWindow* formerMain = gMain;
    gMain = this;
    announceMain(formerMain);
}

void NSWindow::setUserFocusWindow(NSWindow* window)
{
    const NSWindow* formerFocus = gFocus;
    gFocus = isLive(window) ? window : nullptr;
    announceFocus(formerFocus);
}

void NSWindow::takeFreeRoles()
{
    const NSWindow* formerKey = gKey;
    const NSWindow* formerMain = gMain;
    const NSWindow* formerFocus = gFocus;
    for (Role role : {Role::Key, Role::Main, Role::Focus}) {
        NSWindow*& holder = holderOf(static_cast<int>(role));
        if ((!holder || !holder->visible_) && canTake(role))
            holder = this;
    }
    announceKey(formerKey);
    announceMain(formerMain);
    announceFocus(formerFocus);
}

void NSWindow::handOverRoles()
{
    NSWindow* const formerKey = gKey;
    const NSWindow* formerMain = gMain;
    const NSWindow* formerFocus = gFocus;
    for (Role role : {Role::Key, Role::Main, Role::Focus}) {
        NSWindow*& holder = holderOf(static_cast<int>(role));
        if (holder != this)
            continue;
        const auto next = std::find_if(gOrder.begin(), gOrder.end(), [role](const NSWindow* w) {
            return w->visible_ && w->canTake(role);
        });
        holder = next == gOrder.end() ? nullptr : *next;
    }
    if (gKey != formerKey && gKey && gKey->host_ && gKey->visible_)
        gKey->host_->widget->requestActivation();
    announceKey(formerKey);
    announceMain(formerMain);
    announceFocus(formerFocus);
}

void NSWindow::activatedByUser()
{
    if (!live_)
        return;
    if (gOrder.empty() || gOrder.front() != this)
        placeAtFrontOfLevel();
    const NSWindow* formerKey = gKey;
    const NSWindow* formerMain = gMain;
    const NSWindow* formerFocus = gFocus;
    for (Role role : {Role::Key, Role::Main, Role::Focus}) {
        if (canTake(role))
            holderOf(static_cast<int>(role)) = this;
    }
    announceKey(formerKey);
    announceMain(formerMain);
    announceFocus(formerFocus);
}

// Closing.

void NSWindow::leaveLayer()
{
    NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowWillCloseNotification,
                                                                static_cast<const void*>(this));
    live_ = false;
    visible_ = false;
    gOrder.erase(std::remove(gOrder.begin(), gOrder.end(), this), gOrder.end());
    handOverRoles();
    if (sheetParent_)
        sheetParent_->sheet_ = nullptr;
    if (sheet_)
        sheet_->sheetParent_ = nullptr;
    sheet_ = sheetParent_ = nullptr;
    if (parent_)
        parent_->removeChildWindow(this);
    for (NSWindow* child : children_)
        child->parent_ = nullptr;
    children_.clear();
    mouseDownResponder_ = {};
    if (toolbar_)
        toolbar_->setWindow_(nullptr);
    host_.reset();
}

void NSWindow::close()
{
    if (!live_)
        return;
    // Those told of the closing may release the last references to the window (its document
    // closing with it); it stays alive until it has left the layer.
    const CFRef<NSWindow*> keepAlive = CFRef<NSWindow*>::retain(this);
    if (delegate_)
        delegate_->windowWillClose(this);
    leaveLayer();
    if (releasedWhenClosed_)
        CFAutorelease(this);
}

void NSWindow::performClose()
{
    if (!live_)
        return;
    if (!(style_ & NSWindowStyleMaskClosable)) {
        NSBeep();
        return;
    }
    if (delegate_ && !delegate_->windowShouldClose(this))
        return;
    close();
}

void NSWindow::beginSheet(NSWindow* sheet)
{
    if (!live_ || sheet_ || !isLive(sheet) || sheet == this)
        return;
    sheet_ = sheet;
    sheet->sheetParent_ = this;
    sheet->setShowsMainMenu(false);   // the window it hangs from carries the menus
    // Hangs from the top of the content area, centred across the window.
    const NSRect content = contentRectForFrameRect(frame_);
    const NSRect own = sheet->frame();
    const NSPoint hanging = NSMakePoint(content.origin.x + (content.size.width - own.size.width) / 2,
                                        content.origin.y + content.size.height - own.size.height);
    sheet->setFrameOrigin(keptOnScreen(hanging, own.size));
    sheet->makeKeyAndOrderFront();
}

// A window placed at origin moved into the visible part of the screen holding its centre (screen 0
// when none), so that none of its controls lie off the screen.
NSPoint NSWindow::keptOnScreen(NSPoint origin, NSSize size)
{
    const NSRect placed{origin, size};
    const std::optional<NSRect> visible = visibleFrameHolding(placed);
    return visible ? platform::originInside(placed, *visible) : origin;
}

void NSWindow::endSheet(NSWindow* sheet)
{
    if (!sheet || sheet_ != sheet)
        return;
    sheet_ = nullptr;
    sheet->sheetParent_ = nullptr;
    sheet->orderOut();
}

void NSWindow::setAssociatedObject(const void* key, CFTypeRef value)
{
    if (value)
        associated_[key] = CFRef<CFTypeRef>::retain(value);
    else
        associated_.erase(key);
}

CFTypeRef NSWindow::associatedObject(const void* key) const
{
    const auto found = associated_.find(key);
    return found == associated_.end() ? nullptr : found->second.get();
}

// The Carbon side.

CGrafPtr NSWindow::port()
{
    if (!port_) {
        port_ = std::make_unique<OpaqueGrafPtr>(imageSize(contentRectForFrameRect(frame_)),
                                                platform::qd::toQColor(contentColor_), backingScaleFactor());
        port_->window = this;
        port_->changed = [this](const QRect& area) {
            if (host_ && host_->widget)
                host_->widget->updateContent(area);
        };
        port_->globalTopLeft = [this] {
            const NSRect content = contentRectForFrameRect(frame_);
            const CGFloat flip = platform::mainScreenHeight();
            return QPoint(static_cast<int>(content.origin.x),
                          static_cast<int>(flip - content.origin.y - content.size.height));
        };
    }
    return port_.get();
}

void NSWindow::setContentColor(const RGBColor& color)
{
    contentColor_ = color;
    if (host_)
        host_->widget->update();
}

void NSWindow::setCarbonProperty(PropertyCreator creator, PropertyTag tag, std::vector<std::uint8_t> bytes)
{
    carbonProperties_[{creator, tag}] = std::move(bytes);
}

const std::vector<std::uint8_t>* NSWindow::carbonProperty(PropertyCreator creator, PropertyTag tag) const
{
    const auto found = carbonProperties_.find({creator, tag});
    return found == carbonProperties_.end() ? nullptr : &found->second;
}

// The toolkit window.

CGFloat NSWindow::backingScaleFactor() const
{
    if (host_ && host_->widget)
        return host_->widget->devicePixelRatioF();
    const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return gui ? gui->devicePixelRatio() : 1;
}

void NSWindow::contentSizeChanged()
{
    platform::layOutContentView(this);
    if (port_)
        port_->resize(imageSize(contentRectForFrameRect(frame_)), platform::qd::toQColor(contentColor_),
                      backingScaleFactor());
}

CGFloat NSWindow::barsAboveContentHeight() const
{
    return host_ && host_->widget ? host_->widget->topHeight() : 0;
}

NSWindowManagerFrame NSWindow_windowManagerFrame(const NSWindow* window)
{
    const NSWindowStyleMask style = window->styleMask();
    if (!(style & NSWindowStyleMaskTitled))
        return {};
    if (gDecoration.isNull())
        return {NSWindow::titleBarHeight(style), 0, 0, 0};
    return {static_cast<CGFloat>(gDecoration.top()), static_cast<CGFloat>(gDecoration.left()),
            static_cast<CGFloat>(gDecoration.bottom()), static_cast<CGFloat>(gDecoration.right())};
}

NSSize NSWindow_largestContentSizeOnScreen(const NSWindow* window)
{
    const NSRect content = window->contentRectForFrameRect(window->frame());
    const std::optional<NSRect> visible = visibleFrameHolding(content);
    if (!visible)
        return content.size;
    const NSWindowManagerFrame around = NSWindow_windowManagerFrame(window);
    const NSWindowStyleMask style = window->styleMask();
    // Neither the toolkit window nor the frame (its title bar over the content) reaches past the top.
    const CGFloat above = (style & NSWindowStyleMaskTitled)
                              ? std::max(around.top + window->barsAboveContentHeight(), NSWindow::titleBarHeight(style))
                              : 0;
    return NSMakeSize(std::max<CGFloat>(0, visible->size.width - around.left - around.right),
                      std::max<CGFloat>(0, visible->size.height - above - around.bottom));
}

void NSWindow::syncHostGeometry()
{
    if (!host_)
        return;
    const NSWindow* outer = gPushingFrame;
    gPushingFrame = this;
    syncHostSizeLimits();
    host_->widget->pushGeometry(toolkitGeometry(contentRectForFrameRect(frame_)), Host::coversAScreen(this));
    gPushingFrame = outer;
}

void NSWindow::setStyleMask(NSWindowStyleMask style)
{
    constexpr NSWindowStyleMask kChangeable = NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable;
    const QSize before = imageSize(contentRectForFrameRect(frame_));
    style_ = style == NSWindowStyleMaskBorderless ? style : (style_ & ~kChangeable) | (style & kChangeable);
    sizeLimited_ = true;
    if (host_)
        host_->widget->setBorderless(style_ == NSWindowStyleMaskBorderless);
    if (imageSize(contentRectForFrameRect(frame_)) != before)
        contentSizeChanged();
    syncHostGeometry();
}

void NSWindow::setIgnoresMouseEvents(bool ignores)
{
    ignoresMouseEvents_ = ignores;
    // The window takes the mouse from the toolkit and passes it below itself (sendEvent): a window
    // transparent for input would leave its presses to the window manager's frame around it. It
    // takes no focus from the window manager; nor does an overlay window, whose mouse comes and
    // goes with what lies under the pointer.
    const bool noFocus = ignores || carbonClass_ == kOverlayWindowClass;
    if (!host_ || host_->widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) == noFocus)
        return;
    host_->widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus, noFocus);   // hides the window
    host_->widget->setVisible(visible_ && live_);
}

void NSWindow::setContentMinSize(NSSize size)
{
    contentMinSize_ = size;
    sizeLimited_ = true;
    syncHostSizeLimits();
}

void NSWindow::setContentMaxSize(NSSize size)
{
    contentMaxSize_ = size;
    sizeLimited_ = true;
    syncHostSizeLimits();
}

void NSWindow::setContentResizeIncrements(NSSize increments)
{
    resizeIncrements_ = increments;
    sizeLimited_ = true;
    syncHostSizeLimits();
}

// The toolkit limits the user's resizing of windows given limits; the code's frames are set
// whatever the limits, so the limits always include the current size.
void NSWindow::syncHostSizeLimits()
{
    if (!host_ || !sizeLimited_)
        return;
    const QSize now = imageSize(contentRectForFrameRect(frame_));
    const int top = host_->widget->topHeight();
    auto toolkitSize = [](CGFloat value) { return static_cast<int>(std::clamp<CGFloat>(value, 0, QWIDGETSIZE_MAX)); };
    QSize low(toolkitSize(contentMinSize_.width), toolkitSize(contentMinSize_.height));
    QSize high(toolkitSize(contentMaxSize_.width), toolkitSize(contentMaxSize_.height));
    if (!(style_ & NSWindowStyleMaskResizable))
        low = high = now;
    low = low.boundedTo(now);
    high = high.expandedTo(now);
    const QSize minimum(low.width(), std::min(QWIDGETSIZE_MAX, low.height() + top));
    const QSize maximum(high.width(), std::min(QWIDGETSIZE_MAX, high.height() + top));
    const QSize increment(toolkitSize(resizeIncrements_.width), toolkitSize(resizeIncrements_.height));
    QWidget* widget = host_->widget;
    if (widget->minimumSize() != minimum)
        widget->setMinimumSize(minimum);
    if (widget->maximumSize() != maximum)
        widget->setMaximumSize(maximum);
    if (widget->sizeIncrement() != increment)
        widget->setSizeIncrement(increment);
}

void NSWindow::syncHostOrder()
{
    // The offscreen platform has no stacking to follow.
    if (!host_ || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    for (auto w = gOrder.rbegin(); w != gOrder.rend(); ++w) {
        if ((*w)->host_ && (*w)->visible_)
            (*w)->host_->widget->raise();
    }
}

namespace {

constexpr int kLiveResizeQuietMs = 300;   // a live resize ends when the size is kept this long

// A resize by the user or the window manager: the first of a run starts a live resize, which ends
// once the size has been kept for a moment.
void noteLiveResize(NSWindow* window)
{
    QWidget* host = platform::hostWidgetOf(window);
    if (!host)
        return;
    auto* quiet = host->findChild<QTimer*>(QStringLiteral("liveResizeEnd"), Qt::FindDirectChildrenOnly);
    if (!quiet) {
        quiet = new QTimer(host);
        quiet->setObjectName(QStringLiteral("liveResizeEnd"));
        quiet->setSingleShot(true);
        quiet->setInterval(kLiveResizeQuietMs);
        QObject::connect(quiet, &QTimer::timeout, host, [window] {
            if (NSWindow::isLive(window))
                NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowDidEndLiveResizeNotification, window);
        });
    }
    if (!quiet->isActive())
        NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowWillStartLiveResizeNotification, window);
    quiet->start();
}

}  // namespace

// The toolkit window was moved or resized: by the window manager, or as the window system placed
// what the layer asked for. Nothing changes when it lies where the frame says.
void NSWindow::adoptHostContentRect(NSRect content)
{
    if (gPushingFrame == this)
        return;
    const NSRect current = contentRectForFrameRect(frame_);
    if (toolkitGeometry(content) == toolkitGeometry(current))
        return;
    const NSPoint before = frame_.origin;
    const NSRect frame = frameRectForContentRect(content);
    if (frame.origin.x != before.x || frame.origin.y != before.y)
        NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowWillMoveNotification, this);
    Host::takeFrame(this, frame);
    const bool resized = imageSize(content) != imageSize(current);
    if (resized)
        contentSizeChanged();
    rememberFrame();
    // The user or the window manager resized the window: its owner lays out and redraws.
    if (resized) {
        noteLiveResize(this);
        NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("NSWindowDidResizeNotification"), this);
        if (carbonClass_ != 0 && live_)
            NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowContentUpdateNotification, this);
    }
    if (frame_.origin.x != before.x || frame_.origin.y != before.y) {
        NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowDidMoveNotification, this);
        if (screenIndexOfCentre(NSRect{before, frame_.size}) != screenIndexOfCentre(frame_))
            NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowDidChangeScreenNotification, this);
    }
}

bool NSWindow::isMiniaturized() const
{
    return host_ && host_->widget && host_->widget->isMinimized();
}

void NSWindow::deminiaturize()
{
    if (isMiniaturized())
        host_->widget->setWindowState(host_->widget->windowState() & ~Qt::WindowMinimized);
}

QWidget* platform::hostWidgetOf(const NSWindow* window)
{
    return window ? NSWindow::Host::widgetOf(window) : nullptr;
}

NSWindow* platform::windowHosting(const QObject* toolkitWindow)
{
    const auto hosts = [toolkitWindow](const NSWindow* window) {
        const HostWidget* host = NSWindow::Host::widgetOf(window);
        return host && host->windowHandle() == toolkitWindow;
    };
    const auto found = std::find_if(gOrder.begin(), gOrder.end(), hosts);
    return found == gOrder.end() ? nullptr : *found;
}

void platform::keyPressReached(const QObject* toolkitWindow)
{
    NSWindow* window = windowHosting(toolkitWindow);
    if (window && window != gKey && window->isVisible() && window->canBecomeKeyWindow())
        NSWindow::Host::activated(window);
}

// A subview of a non-opaque window's content view was shown, hidden, moved or resized: the
// window's shape follows at once (a window shaped to nothing gets no paint that could do it).
namespace {

struct ShapeBatch {
    int depth = 0;
    bool changed = false;
};
// The windows whose shape waits for the end of their batches.
std::map<const NSWindow*, ShapeBatch> gShapeBatches;

}  // namespace

void platform::contentSubviewChanged(NSView* view)
{
    NSWindow* window = view ? view->window() : nullptr;
    if (!window || window->isOpaque() || view->superview() != NSWindow_contentView(window))
        return;
    if (const auto batch = gShapeBatches.find(window); batch != gShapeBatches.end()) {
        batch->second.changed = true;
        return;
    }
    if (HostWidget* host = NSWindow::Host::widgetOf(window))
        host->reshape();
}

platform::ContentShapeBatch::ContentShapeBatch(NSWindow* window) : window_(window)
{
    ++gShapeBatches[window_].depth;
}

platform::ContentShapeBatch::~ContentShapeBatch()
{
    const auto batch = gShapeBatches.find(window_);
    if (--batch->second.depth > 0)
        return;
    const bool changed = batch->second.changed;
    gShapeBatches.erase(batch);
    if (!changed || !NSWindow::isLive(window_) || window_->isOpaque())
        return;
    if (HostWidget* host = NSWindow::Host::widgetOf(window_))
        host->reshape();
}

QRect platform::contentAreaOf(const NSWindow* window)
{
    const HostWidget* host = window ? NSWindow::Host::widgetOf(window) : nullptr;
    if (!host)
        return {};
    return QRect(0, host->topHeight(), host->width(), host->height() - host->topHeight());
}

void platform::refreshToolbarStrip(NSWindow* window)
{
    if (NSWindow::isLive(window))
        NSWindow::Host::refreshToolBar(window);
}

bool platform::toolbarItemScreenCentre(const NSToolbarItem* item, Point& where)
{
    NSWindow* window = item && item->toolbar() ? item->toolbar()->window() : nullptr;
    const HostWidget* host = NSWindow::isLive(window) ? NSWindow::Host::widgetOf(window) : nullptr;
    const QWidget* button = host ? host->buttonOf(item) : nullptr;
    if (!button || !button->isVisible())
        return false;
    const QPoint global = button->mapToGlobal(button->rect().center()) - primaryScreenTopLeft();
    where = Point{static_cast<SInt16>(global.y()), static_cast<SInt16>(global.x())};
    return true;
}

void NSWindow::setShowsMainMenu(bool shows)
{
    showsMainMenu_ = shows;
    if (HostWidget* widget = Host::widgetOf(this)) {
        widget->setMenuBarWanted(shows);
        syncHostGeometry();
    }
}

void NSWindow::setToolbar(NSToolbar* toolbar)
{
    if (toolbar_.get() == toolbar)
        return;
    if (toolbar_)
        toolbar_->setWindow_(nullptr);
    toolbar_ = CFRef<NSToolbar*>::retain(toolbar);
    if (toolbar)
        toolbar->setWindow_(this);
    platform::refreshToolbarStrip(this);
}

void platform::refreshMainMenuBars()
{
    NSWindow::Host::refreshMenuBars();
}

bool NSWindow_isDocumentEdited(const NSWindow* window)
{
    const QWidget* host = platform::hostWidgetOf(window);
    return host && host->isWindowModified();
}

void NSWindow_setDocumentEdited(NSWindow* window, bool edited)
{
    QWidget* host = platform::hostWidgetOf(window);
    if (!host || host->isWindowModified() == edited)
        return;
    host->setWindowTitle(titleAsShown(window->title(), edited));   // the placeholder first: the toolkit warns without it
    host->setWindowModified(edited);
}
