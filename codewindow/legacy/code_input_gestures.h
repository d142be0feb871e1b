// Mouse gestures in a legacy code window, followed from press to release: in the button area a
// press while coding, and in edit mode selecting, moving, the rubber band, resizing a plain
// button's edges and Option-dragging copies; in the ribbon the buttons that act while held (a new
// plain button dragged out of "Button", hotkeys shown while "Keys" is held, links shown while
// "Links" is held). Points are window coordinates (y down). The window view feeds the events and
// draws what the gesture shows; the model changes announce themselves. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"

#include <functional>

struct CodeInputClick {
    Point point{};
    bool command = false, shift = false, option = false, control = false;
    bool secondary = false;   // the right mouse button
    bool doubleClick = false;
};

// Size of the plain button dragged out of the ribbon.
inline constexpr SInt16 kNewButtonWidth = 105;
inline constexpr SInt16 kNewButtonHeight = 24;

class CodeInputGesture {
public:
    // What the gesture asks of the window around it.
    struct WindowActions {
        // The context menu of the button under the point (Control or right click).
        std::function<void(SInt32 button)> contextMenu;
        // The legacy code window under a window point of this window at release, for a copy by
        // dragging (the view converts through global coordinates); null drops nothing.
        std::function<Code_Input_class__*(Point point, Point* targetPoint)> dropTarget;
        // Opens the button editor on the button or switches the open one to it.
        std::function<void(SInt32 button)> editButton;
        // Whether a button editor is open.
        std::function<bool()> editorOpen;
        // The show/hide links menu of the links ribbon button.
        std::function<void()> linksMenu;
    };

    CodeInputGesture(Code_Input_class__& window, WindowActions actions);

    void mouseDown(const CodeInputClick& click);
    void mouseDragged(Point point);
    void mouseUp(Point point);

    // The rectangle the gesture shows while it runs (window coordinates): the new button being
    // dragged out of the ribbon, or the copies being dragged; empty otherwise.
    Rect ghost() const { return ghost_; }
    bool active() const { return kind_ != Kind::none; }

private:
    enum class Kind { none, move, band, resize, copy, newButton, keys, links, locked };

    void editPress(const CodeInputClick& click);
    void ribbonPress(const CodeInputClick& click);
    void finishMove();
    void dropCopies(Point point);
    void dropNewButton();
    void endHeld();

    Code_Input_class__& window_;
    WindowActions actions_;
    Kind kind_ = Kind::none;
    CodeInputClick press_{};
    Point last_{};
    SInt32 button_ = 0;
    SInt32 stateBefore_ = 0;
    SInt32 edge_ = 0;
    Rect startRect_{};
    bool moved_ = false;
    bool savedHideLinks_ = false;
    Rect ghost_{};
};
