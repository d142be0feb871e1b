// Inside the platform layer only: how a window hosts its content view's widgets.
#pragma once

class NSView;
class NSWindow;
class QObject;
class QWidget;
class QRect;

namespace platform {

// Makes the content view's widgets under the window's toolkit window once the window shows (and
// places them); nothing while the window is hidden or has no toolkit window.
void showContentView(NSWindow* window);
// The content view follows the window's content size and its widget the content area.
void layOutContentView(NSWindow* window);
// The window's toolkit window and the area of its content in it (below a menu bar); null and an
// empty area when the window has none.
QWidget* hostWidgetOf(const NSWindow* window);
QRect contentAreaOf(const NSWindow* window);
// The live window whose toolkit window is toolkitWindow (a QWindow); null when none.
NSWindow* windowHosting(const QObject* toolkitWindow);
// A key press reached the toolkit window: the window it hosts, when it can, becomes the key window
// as if activated. The toolkit may report the activation of another window after the window system
// has given this one the keyboard (a window shown as a menu closes), and keys go where it sends them.
void keyPressReached(const QObject* toolkitWindow);
// A subview of the content view of a window that is not opaque was shown, hidden, moved or
// resized: the window's shape (what of it shows) is made again at once.
void contentSubviewChanged(NSView* view);
// While one lives, such changes in the window make its shape again once, when the last one ends,
// instead of at each change (as while its content view's widgets are made).
class ContentShapeBatch {
public:
    explicit ContentShapeBatch(NSWindow* window);
    ~ContentShapeBatch();
    ContentShapeBatch(const ContentShapeBatch&) = delete;
    ContentShapeBatch& operator=(const ContentShapeBatch&) = delete;

private:
    NSWindow* window_;
};
// Whether a view of the window's content view tree is marked as needing display.
bool viewsNeedDisplay(const NSWindow* window);
// The window's toolbar strip shows its toolbar's items again (nothing without a toolkit window).
void refreshToolbarStrip(NSWindow* window);

}  // namespace platform
