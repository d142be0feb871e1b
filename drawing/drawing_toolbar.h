// The drawing tool palette: one small floating window shared by every drawing view, holding the
// one drawing tool kit (its current tool, null for the selector, and the lock), a button per tool,
// a button for the inspector, one for temporary drawing and a close button. Choosing a tool makes
// it current and unlocked; choosing the current tool again locks it; after a use
// (KQToolKitDidFinishUsingCurrentTool) an unlocked tool falls back to the selector; hiding the
// palette returns to the selector. The tools' stored settings are seeded from the resource
// "DefaultDrawingToolSettings.plist" before the tools are made. In full screen the palette floats
// above the movie at its own remembered position ("KQDrawingToolbarFullScreenPositionKey").
// Main thread only.
#pragma once

#include "drawing/palette_look.h"
#include "drawing/sketchwork/tool_kit.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/info_panel_modes.h"
#include "ui/windows/window_bases.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class NSButton;
class NSView;

// Posted with the controller as object when the palette is shown or hidden.
extern const CFStringRef KQDrawingToolbarVisibilityDidChangeNotification;
extern const CFStringRef KQDrawingToolbarFullScreenPositionKey;

class KQDrawingToolbarWindow : public KQWindow {
public:
    explicit KQDrawingToolbarWindow(NSRect contentRect);
    // Only while the controller lets it, for a moment.
    bool canBecomeKeyWindow() const override;
    bool canBecomeMainWindow() const override { return canBecomeKeyWindow(); }
    // Dragged by its background.
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;

private:
    NSPoint initialLocation_{};
};

class KQDrawingToolbarWindowController : public KQPaletteWindowController,
                                         public KQInspectorFocusResponder,
                                         public KQFadable,
                                         public NSWindowDelegate {
public:
    // The one palette, made on first use; it lives to the end of the program.
    static KQDrawingToolbarWindowController* sharedDrawingToolbarController();
    // Stores each value of the defaults file under its key unless the user defaults hold one.
    static void loadToolDefaultsIfNecessary();
    // The tool title shown by the inspector, translated; "???" for a tool of another kind.
    static CFStringRef newCurrentToolName(const ZBTool* tool);

    KQDrawingToolbarWindowController();
    ~KQDrawingToolbarWindowController() override;

    ZBDrawingToolKit* toolkit() const { return toolkit_.get(); }
    bool isVisible() const;
    void setVisible(bool visible);
    // Left edge at the view's left edge, centred on it vertically.
    void positionInsideView(NSView* view);
    // Shows the palette beside the window (a movie's) when it would cover part of it, else where
    // it stands; then clear of the shown code buttons and the picture being coded where there is
    // room.
    void showBeside(NSWindow* window);
    bool drawingsAreTemporary() const { return drawingsAreTemporary_; }
    void setDrawingsAreTemporary(bool temporary);
    // Chooses or locks the tool (null: the selector).
    void selectTool(ZBDrawingTool* tool);
    bool canBecomeKeyAndMain() const { return canBecomeKeyAndMain_; }
    // The buttons with their tools, the selector's with null.
    void eachButtonAndTool(const std::function<void(NSButton* button, ZBDrawingTool* tool)>& block) const;
    // The button of the field name ("lineButton", "closeButton"); null for another name.
    NSButton* buttonNamed(const std::string& name) const;

    // What shows the current tool's title and settings in the inspector; nothing when unset.
    void setUpdateInspector(std::function<void(CFStringRef title, ZBFramedObject* settings)> update)
    {
        updateInspector_ = std::move(update);
    }
    void showInspector();
    void updateInspector();
    // The close button lights up while the mouse is over it.
    void mouseEntered(const NSEvent* event) override;
    void mouseExited(const NSEvent* event) override;
    bool isCloseButtonHovered() const;
    // The palette's inspector (properties_host.h), which shows the current tool's settings.
    NSObject* inspectorFocusOwner() override;

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    bool releasesSelfWhenWindowCloses() const override { return false; }
    // Closing the palette's window as its close box would (the Close command, a quit that closes
    // the windows one by one) hides the palette, as its own close button does: the window stays,
    // to be shown again.
    bool windowShouldClose(NSWindow* window) override;

    // The palette fades in full screen: its own window, out only while it is shown and the mouse
    // is over another window.
    NSWindow* windowForWindowFader(KQWindowFader* fader) override;
    bool windowFader_shouldFadeOutWithMouseOverWindow(KQWindowFader* fader, NSWindow* window) override;

private:
    void makeButtons(NSView* content);
    void currentToolDidChange();
    void toolWasUsed();
    void movieDidEnterFullScreen();
    void movieDidExitFullScreen();
    void setCloseButtonHovered(bool hovered);

    CFRef<ZBDrawingToolKit*> toolkit_;
    bool drawingsAreTemporary_ = false;
    NSPoint positionBeforeFullScreen_{};
    bool fading_ = false;   // in the window fader, while a movie is in full screen
    bool canBecomeKeyAndMain_ = false;
    struct ToolButton {
        NSButton* button;   // held by the content view
        ZBDrawingTool* tool;
    };
    std::vector<ToolButton> toolButtons_;
    std::vector<std::pair<std::string, NSButton*>> buttons_;   // held by the content view
    std::function<void(CFStringRef, ZBFramedObject*)> updateInspector_;
    std::vector<NSNotificationCenter::Token> observers_;
};
