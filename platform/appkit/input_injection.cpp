#include "platform/appkit/input_injection.h"

#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/events_qt.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <string_view>
#include <xcb/xcb.h>

// The toolkit's entry for keys of the window system, shortcuts first (exported for its test library).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text = QString(), bool autorepeat = false, ushort count = 1);
// The toolkit's entry for the mouse of the window system (exported for its test library).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                                      Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

namespace platform {

namespace {

struct KeyRange {
    int first;
    int last;
};
// The toolkit keys that have virtual key codes: printable ones, then the function and editing keys.
constexpr KeyRange kKeyRanges[] = {{Qt::Key_Space, Qt::Key_AsciiTilde}, {Qt::Key_Escape, Qt::Key_Launch0}};

Qt::KeyboardModifiers qtModifiersOf(UInt32 carbon)
{
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ControlModifier, carbon & cmdKey);
    modifiers.setFlag(Qt::ShiftModifier, carbon & shiftKey);
    modifiers.setFlag(Qt::AltModifier, carbon & optionKey);
    modifiers.setFlag(Qt::MetaModifier, carbon & controlKey);
    return modifiers;
}

std::optional<int> searchKeys(KeyRange range, UInt16 code, bool keypad)
{
    for (int key = range.first; key <= range.last; ++key) {
        if (macKeyCode(key, keypad) == code)
            return key;
    }
    return std::nullopt;
}

// The toolkit key of a virtual key code, and whether it is a keypad key.
std::optional<std::pair<int, bool>> qtKeyOf(UInt16 code)
{
    // The character a key types without Shift comes first: the key of "4", not of "$".
    for (const char typed : std::string_view(" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-=[]\\;',./`")) {
        if (macKeyCode(typed, false) == code)
            return std::pair{static_cast<int>(typed), false};
    }
    for (bool keypad : {false, true}) {
        for (KeyRange range : kKeyRanges) {
            if (const std::optional<int> key = searchKeys(range, code, keypad))
                return std::pair{*key, keypad};
        }
    }
    return std::nullopt;
}

QString textOf(int key, Qt::KeyboardModifiers modifiers)
{
    if (key < Qt::Key_Space || key > Qt::Key_AsciiTilde)
        return key == Qt::Key_Tab ? QStringLiteral("\t") : key == Qt::Key_Return ? QStringLiteral("\r") : QString();
    const QChar character(key);
    return modifiers.testFlag(Qt::ShiftModifier) ? QString(character) : QString(character.toLower());
}

// Whether the toolkit window takes the point: inside it and inside its shape, when it has one.
bool takesPoint(const QWidget* widget, QPoint global)
{
    return widget && widget->isVisible() && widget->geometry().contains(global) &&
           (widget->mask().isEmpty() || widget->mask().contains(widget->mapFromGlobal(global)));
}

// The toolkit window at the point; a shaped window lets the points it does not take through to the
// windows behind it, taken in the layer's order (one that ignores the mouse passes it on itself).
QWindow* windowAt(QPoint global)
{
    QWidget* widget = QApplication::topLevelAt(global);
    if (widget && !takesPoint(widget, global)) {
        widget = nullptr;
        for (const NSWindow* window : NSWindow::orderedWindows()) {
            QWidget* host = platform::hostWidgetOf(window);
            if (!window->ignoresMouseEvents() && takesPoint(host, global)) {
                widget = host;
                break;
            }
        }
    }
    return widget ? widget->windowHandle() : nullptr;
}

// The focus window while shown, else the toolkit window at the middle of the key window, else the
// focus window though hidden (a closed window may keep the focus).
QWindow* keyTarget()
{
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus->isVisible())
        return focus;
    const NSWindow* key = NSWindow::keyWindow();
    if (!key || !key->isVisible())
        return focus;
    const NSRect frame = key->frame();
    const double middleY = frame.origin.y + frame.size.height / 2;
    QWindow* middle = windowAt(QPoint(qRound(frame.origin.x + frame.size.width / 2), qRound(mainScreenHeight() - middleY)));
    return middle ? middle : focus;
}

// The button is the one pressed, held (moves) or released; a move with no button is Qt::NoButton.
void sendMouse(QWindow* window, QEvent::Type type, QPoint global, Qt::KeyboardModifiers modifiers,
               Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local = window->mapFromGlobal(QPointF(global));
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, local, QPointF(global), changed, held, modifiers);
    QCoreApplication::sendEvent(window, &event);
}

// The toolkit key, modifiers and text of a virtual key code with classic modifiers.
struct ToolkitKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

std::optional<ToolkitKey> toolkitKeyOf(UInt16 code, UInt32 carbonModifiers)
{
    const std::optional<std::pair<int, bool>> key = qtKeyOf(code);
    if (!key)
        return std::nullopt;
    Qt::KeyboardModifiers modifiers = qtModifiersOf(carbonModifiers);
    modifiers.setFlag(Qt::KeypadModifier, key->second);
    return ToolkitKey{key->first, modifiers, textOf(key->first, modifiers)};
}

}  // namespace

bool injectKey(UInt16 code, UInt32 carbonModifiers, bool down)
{
    const std::optional<ToolkitKey> key = toolkitKeyOf(code, carbonModifiers);
    QWindow* target = keyTarget();
    if (!key || !target)
        return false;
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key->key, key->modifiers, key->text);
    QCoreApplication::sendEvent(target, &event);
    return true;
}

bool injectKeyStroke(UInt16 code, UInt32 carbonModifiers)
{
    return injectKey(code, carbonModifiers, true) && injectKey(code, carbonModifiers, false);
}

bool injectKeyStrokeThroughShortcuts(UInt16 code, UInt32 carbonModifiers)
{
    const std::optional<ToolkitKey> key = toolkitKeyOf(code, carbonModifiers);
    QWindow* target = keyTarget();
    if (!key || !target)
        return false;
    qt_handleKeyEvent(target, QEvent::KeyPress, key->key, key->modifiers, key->text);
    qt_handleKeyEvent(target, QEvent::KeyRelease, key->key, key->modifiers, key->text);
    return true;
}

bool injectMouseClick(Point where, UInt32 carbonModifiers)
{
    const QPoint global(where.h, where.v);
    QWindow* target = windowAt(global);
    if (!target)
        return false;
    const Qt::KeyboardModifiers modifiers = qtModifiersOf(carbonModifiers);
    sendMouse(target, QEvent::MouseButtonPress, global, modifiers);
    sendMouse(target, QEvent::MouseButtonRelease, global, modifiers);
    return true;
}

bool injectMouse(MouseStep step, Point where, UInt32 carbonModifiers, bool secondary)
{
    const QPoint global(where.h, where.v);
    QWindow* target = windowAt(global);
    if (!target)
        return false;
    static constexpr QEvent::Type kTypes[] = {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease};
    sendMouse(target, kTypes[static_cast<int>(step)], global, qtModifiersOf(carbonModifiers),
              secondary ? Qt::RightButton : Qt::LeftButton);
    return true;
}

bool injectMouseMove(Point where, UInt32 carbonModifiers)
{
    const QPoint global(where.h, where.v);
    QWindow* target = windowAt(global);
    if (!target)
        return false;
    sendMouse(target, QEvent::MouseMove, global, qtModifiersOf(carbonModifiers), Qt::NoButton);
    return true;
}

bool injectWindowSystemClick(MouseStep step, Point where)
{
    const QPoint global(where.h, where.v);
    QWindow* target = step == MouseStep::drag ? nullptr : windowAt(global);
    if (!target)
        return false;
    const bool press = step == MouseStep::press;
    const QPoint local = target->mapFromGlobal(global);
    xcb_button_press_event_t click{};
    click.response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
    click.detail = XCB_BUTTON_INDEX_1;
    click.event = static_cast<xcb_window_t>(target->winId());
    click.root_x = static_cast<int16_t>(global.x());
    click.root_y = static_cast<int16_t>(global.y());
    click.event_x = static_cast<int16_t>(local.x());
    click.event_y = static_cast<int16_t>(local.y());
    qintptr result = 0;
    if (QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), &click, &result))
        return true;
    qt_handleMouseEvent(target, local, global, press ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                        press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, Qt::NoModifier, 0);
    return true;
}

}  // namespace platform
